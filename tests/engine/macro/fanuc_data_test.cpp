// Data services of the FANUC class: G10 work and tool offsets under each offset memory,
// offset answers for H and D, system variables and their read-only refusals, and the
// debugger's filters over the system table.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <utility>

#include "core/axis_table.h"
#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/nc_word_defs.h"
#include "engine/macro/macro_fixture.h"
#include "engine/ncdata/block_word_values.h"
#include "handlers/radius_comp.h"
#include "handlers/skip_move.h"
#include "handlers/tool_change.h"
#include "handlers/work_offsets.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_engine_values.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "ncdata/block_words.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "stockengine/stock_readings.h"
#include "tools/tool_files.h"
#include "tx_file.h"
#include "txl_magazine.h"

namespace {

using Word = BlockWordValue<true>;

// These tests call the controller object directly: they put words into the block-word store, call
// one method and read the result back through variables or engine state. No program is run, so
// nothing but SetUp and the test itself prepares the state. The print and ENTOOL tests further
// down build on this class.
class FanucDataTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        toolOffsetMemory() = OffsetMemory{};
        ncResetWorkOffsetState();
        ncModal() = ModalState{};
        mchDef().params.flags[kFlagD15] = 1;
        // the tool and the variables are engine-wide: another test's writes must not show here
        ncToolState() = ToolState{};
        // The parameter flag is set before the object is created, because the set of variables an
        // object offers follows its flags as well as its options. A test that changes the flag
        // therefore has to call use() again before it reads.
        use({});
        cnc_->FullReset();
    }
    void TearDown() override
    {
        // The option words live in the engine-wide selection, so without this the last set, for
        // example M98H, would still be selected in the next test.
        cncSelection().options.clear();
        EngineTest::TearDown();
    }
    // The controller line's option words, as a selection of the controller gives them.
    void use(std::vector<std::wstring> options, long id = 1)
    {
        // The options go both to the engine-wide selection and to the factory, so code that looks
        // at either sees the same words.
        cncSelection().options = options;
        // Assigning object_ destroys the previous controller, which leaves the old cnc_ dangling
        // until the next line takes the new pointer. object_ owns the controller and cnc_ is just
        // a typed view of it; the static_cast relies on the factory giving a FANUC class for the
        // ids used here.
        object_ = cncFanucClassFactory(id, options);
        cnc_ = static_cast<CNCFanucBase*>(object_.get());
    }
    static void words(std::initializer_list<Word> list) { setBlockWords(list); }
    void g10(std::initializer_list<Word> list)
    {
        // SetDataByG10 gets null for both arguments, so the words stored here are what it works
        // from. They stay in the store afterwards, which lets a test inspect them.
        words(list);
        cnc_->SetDataByG10(nullptr, nullptr);
    }
    vardats read(long number)
    {
        vardats v;
        // A failed expectation does not stop the test: the caller then gets a default vardats, and
        // the number in the message tells which variable was absent.
        EXPECT_TRUE(cnc_->ReadVariable(v, number)) << number;
        return v;
    }
    // Tells whether the table has an entry for the number, whatever it holds. It is used for
    // numbers that may be absent, where read() would record a failure.
    bool exists(long number)
    {
        vardats v;
        return cnc_->ReadVariable(v, number);
    }
    // The answer to an H or D word; NaN when the result record was left alone.
    double offsetAnswer(wchar_t letter, double number)
    {
        AddressDefinition address;
        address.letter = letter;
        words({{letter, number, false}});
        vardats result;
        // Zero cannot mark an untouched record, since it is a proper answer for an offset that was
        // never set, as for D9999 below. NaN can be told apart from any stored offset.
        result.value = std::nan("");
        cnc_->GetToolOffsetValue(&address, nullptr, &result);
        return result.value;
    }
    std::unique_ptr<CNC> object_;
    CNCFanucBase* cnc_ = nullptr;
};

TEST_F(FanucDataTest, ToolOffsetsFollowTheOffsetMemory)
{
    // One G10 block. With l at 0 the block is given without an L word, which is how the MEMORY_B16
    // case sets its geometry.
    struct Step {
        long l; // 0: no L word
        double p, r;
    };
    // In the first case L10 to L13 fill four separate values of offset 5, so H5 is 2.5 + 0.1 = 2.6
    // and D5 is 4 + 0.2 = 4.2. MEMORY_A has one value: L11 sets it, the later L10 with 9 leaves it
    // alone, and H and D both give 2.5. MEMORY_B shares geometry and wear between H and D, 3 + 0.5
    // = 3.5, and ignores L12. With the 16 options #2005 and #2205 change roles: geometry is read
    // at #2205.
    struct Case {
        const wchar_t* option;
        std::vector<Step> g10;
        std::vector<std::pair<long, double>> variables;
        double h5, d5; // answers to H5 and D5
    } cases[] = {
        {L"", {{10, 5, 2.5}, {11, 5, 0.1}, {12, 5, 4}, {13, 5, 0.2}},
         {{2005, 2.5}, {2205, 0.1}, {10005, 2.5}, {11005, 0.1}, {2405, 4}, {2605, 0.2}, {12005, 4}, {13005, 0.2}},
         2.6, 4.2},
        {L"MEMORY_A", {{11, 5, 2.5}, {10, 5, 9}}, {{2005, 2.5}, {10005, 2.5}}, 2.5, 2.5},
        {L"MEMORY_B", {{10, 5, 3}, {1, 5, 0.5}, {12, 5, 9}}, {{2005, 3}, {2205, 0.5}}, 3.5, 3.5},
        {L"MEMORY_B16", {{0, 5, 3}, {11, 5, 0.5}}, {{2205, 3}, {2005, 0.5}, {11005, 3}, {10005, 0.5}}, 3.5, 3.5},
        {L"MEMORY_C16", {{10, 5, 3}, {13, 5, 0.5}}, {{2205, 3}, {2405, 0.5}, {12005, 0.5}}, 3, 0.5},
        // the option words name the machine in any case, as for every dialect
        {L"memory_c16", {{10, 5, 3}, {13, 5, 0.5}}, {{2205, 3}, {2405, 0.5}, {12005, 0.5}}, 3, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Both the store and the controller are renewed for each case; otherwise offset 5 of the
        // previous case would add to the sums.
        toolOffsetMemory() = OffsetMemory{};
        use({c.option});
        for (const Step& s : c.g10) {
            if (s.l)
                g10({{L'L', double(s.l), false}, {L'P', s.p, false}, {L'R', s.r}});
            else
                g10({{L'P', s.p, false}, {L'R', s.r}});
        }
        // Several numbers lead to the same value, for example #2005 and #10005, so each alias is
        // checked and not just the first.
        for (const auto& [number, value] : c.variables)
            EXPECT_NEAR(read(number).value, value, 1e-12) << number;
        EXPECT_NEAR(offsetAnswer(L'H', 5), c.h5, 1e-12);
        EXPECT_NEAR(offsetAnswer(L'D', 5), c.d5, 1e-12);
    }
}

TEST_F(FanucDataTest, OffsetNumbersOutsideTheStoreAreRefused)
{
    // P2000 and P0 lie just outside the accepted range and P1999 is inside it. The refused blocks
    // carry R1 and the accepted one R7, so that the scan at the end can tell a stray write from
    // the intended one.
    g10({{L'L', 10, false}, {L'P', 2000, false}, {L'R', 1}});
    g10({{L'L', 11, false}, {L'P', 0, false}, {L'R', 1}});
    g10({{L'L', 10, false}, {L'P', 1999, false}, {L'R', 7}});
    EXPECT_EQ(offsetAnswer(L'H', 1999), 7.0);
    // Number 0, number 10000 and a letter other than H or D leave the result record as it was.
    // Answers reach further than G10 does: 9999 is still answered, though G10 already refuses
    // 2000.
    EXPECT_TRUE(std::isnan(offsetAnswer(L'H', 0)));
    EXPECT_TRUE(std::isnan(offsetAnswer(L'H', 10000)));
    EXPECT_TRUE(std::isnan(offsetAnswer(L'T', 5)));
    // The highest number's wear lies at the end of the store and is still answered.
    EXPECT_EQ(offsetAnswer(L'D', 9999), 0.0);
    for (const auto& v : toolOffsetMemory().geometry)
        if (v != 0.0 && v != 7.0)
            FAIL() << "an out-of-range G10 wrote " << v;
}

TEST_F(FanucDataTest, G10WithoutLSetsGeometryAndTheLWordReadsTheDefault)
{
    g10({{L'P', 5, false}, {L'R', 1.5}});
    EXPECT_EQ(read(2005).value, 1.5);
    // After the call the L word's value holds the default that was applied, while present stays 0,
    // so a later reader can still tell that the block had no L. The default depends on the memory:
    // 10 here, 11 for MEMORY_A.
    EXPECT_EQ(ncBlockWords().at(L'L').value, 10.0);
    EXPECT_EQ(ncBlockWords().at(L'L').present, 0);
    use({L"MEMORY_A"});
    g10({{L'P', 6, false}, {L'R', 2.5}});
    EXPECT_EQ(read(2006).value, 2.5);
    EXPECT_EQ(ncBlockWords().at(L'L').value, 11.0);
}

TEST_F(FanucDataTest, G10SetsWorkOffsetRecordsAbsoluteOrIncremental)
{
    // L2 P3 addresses the third standard offset. Each record takes 20 numbers from #5201, the
    // external one, so X is 5201 + 20 * 3 = 5261 and Z is two further on.
    g10({{L'L', 2, false}, {L'P', 3, false}, {L'X', 10}, {L'Z', -5}});
    EXPECT_EQ(read(5261).value, 10.0); // G56 X
    EXPECT_EQ(read(5263).value, -5.0);
    // In incremental mode the word is added to the stored value, 10 + 1 = 11. The mode is set back
    // at once because the blocks below expect absolute setting.
    ncModal().incrementalMode = 1;
    g10({{L'L', 2, false}, {L'P', 3, false}, {L'X', 1}});
    EXPECT_EQ(read(5261).value, 11.0);
    ncModal().incrementalMode = 0;
    g10({{L'L', 2, false}, {L'P', 0, false}, {L'Y', 2}});
    EXPECT_EQ(read(5202).value, 2.0); // EXOFS Y
    // In the record table the external offset comes first and the six standard ones follow, so
    // P300 of the additional offsets is record 300 + 7 = 307. As a variable it is 50 numbers per
    // record on from #101001.
    g10({{L'L', 20, false}, {L'P', 300, false}, {L'X', 4}});
    double x = 0;
    ASSERT_TRUE(workOffsetGetAxisValue(307, kAxisCodeX, &x));
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(read(101001 + 50 * 299).value, 4.0);
    g10({{L'L', 20, false}, {L'P', 301, false}, {L'X', 9}});
    g10({{L'L', 2, false}, {L'P', 7, false}, {L'X', 9}});
    // L21 sets the G54.2 records. P2 is one record past the first, by 20 numbers from #5521 or by
    // 50 from #117051, and B is the fifth element, hence the + 4.
    g10({{L'L', 21, false}, {L'P', 2, false}, {L'B', 30}});
    EXPECT_EQ(read(5521 + 20 + 4).value, 30.0); // G54.2 P2 B
    EXPECT_EQ(read(117051 + 50 + 4).value, 30.0);
    // 5201 + 20 * 6 is G59; one step further, #5341, has no entry, even after the block above that
    // named P7.
    EXPECT_FALSE(exists(5201 + 20 * 7)) << "no record after G59";
}

// A diameter word reaches G10 halved to its radius: a lathe halves the X offsets it applies,
// so there the offset keeps the diameter as written; elsewhere it keeps the radius.
TEST_F(FanucDataTest, G10TakesAnXInDiameterModeAsTheOffsetsAreApplied)
{
    for (const auto& [turning, x] : {std::pair{true, 20.0}, std::pair{false, 10.0}}) {
        ncLatheMachine() = turning ? 1 : 0;
        // X10. stands for a programmed diameter of 20 that was already halved. With turning on,
        // the offset must read 20 again; otherwise it stays 10.
        words({{L'L', 2, false}, {L'P', 1, false}, {L'X', 10}, {L'Z', 5}});
        // The flag is set after words() has filled the store. Z gets it too, to show that its
        // value of 5 is kept in both modes.
        ncBlockWords().at(L'X').diameterMode = 1;
        ncBlockWords().at(L'Z').diameterMode = 1;
        cnc_->SetDataByG10(nullptr, nullptr);
        // The flags and the lathe switch are engine-wide. They are cleared before the
        // expectations, so the variables are read in the normal mode and later tests do not
        // inherit them.
        ncBlockWords().at(L'X').diameterMode = ncBlockWords().at(L'Z').diameterMode = 0;
        ncLatheMachine() = 0;
        EXPECT_EQ(read(5221).value, x) << "turning " << turning;
        EXPECT_EQ(read(5223).value, 5.0) << "only X and U are diameter words";
    }
}

TEST_F(FanucDataTest, WorkOffsetVariablesReadAndWriteTheRecords)
{
    vardats v = vardatsNumber(12.5);
    // Writing the variable must reach the shared record table and not a copy inside the
    // controller, so the result is read there directly. G54 is record 2, after the external
    // offset.
    EXPECT_TRUE(cnc_->WriteVariable(v, 5221)); // G54 X
    double x = 0;
    ASSERT_TRUE(workOffsetGetAxisValue(2, kAxisCodeX, &x));
    EXPECT_EQ(x, 12.5);
    // The first additional offset can be reached through three number ranges. One write must show
    // in all of them, since they stand for the same record.
    EXPECT_TRUE(cnc_->WriteVariable(vardatsNumber(3), 7002)); // G54.1 P1 Y
    EXPECT_EQ(read(14002).value, 3.0);
    EXPECT_EQ(read(101002).value, 3.0);
    EXPECT_EQ(read(100301 + 50).value, 12.5); // G54 X again
    // #5230 would be the tenth element of the G54 record. It has no entry at all, which differs
    // from an entry that is vacant.
    EXPECT_FALSE(exists(5221 + 9)) << "elements past W read nothing";
}

TEST_F(FanucDataTest, TableVariantsFollowTheControllerAndParameters)
{
    // Controller id 31 offers the additional offsets at #7001 and #15001 but not at #14001, and
    // has no G54.2 range at #5521.
    use({}, 31);
    EXPECT_TRUE(exists(7001));
    EXPECT_TRUE(exists(15001));
    EXPECT_FALSE(exists(14001));
    EXPECT_FALSE(exists(5521));
    // With the flag off the offsets are laid out by axis: 100 numbers for each axis from #2500,
    // one for each record. G54 Z is therefore 2500 + 100 * 2 + 1 = 2701, and the fifth axis of G54
    // is #2901. These numbers would collide with tool offsets, and #2401 is indeed gone.
    mchDef().params.flags[kFlagD15] = 0;
    use({});
    ASSERT_TRUE(workOffsetSetAxisValue(1, kAxisCodeX, 1.5));
    ASSERT_TRUE(workOffsetSetAxisValue(2, kAxisCodeZ, -2.5));
    EXPECT_EQ(read(2500).value, 1.5);
    EXPECT_EQ(read(2701).value, -2.5);
    EXPECT_FALSE(exists(2401));
    use({L"F6W"});
    EXPECT_EQ(read(2500).value, 1.5);
    EXPECT_EQ(read(2901).value, 0.0) << "the fifth axis position";
    EXPECT_FALSE(exists(5221));
    // The flag is set again before the M98H object is created, as the axis layout would otherwise
    // carry over into this check.
    mchDef().params.flags[kFlagD15] = 1;
    use({L"M98H"});
    EXPECT_TRUE(exists(16001));
    EXPECT_FALSE(exists(12001));
    EXPECT_FALSE(exists(14001));
}

TEST_F(FanucDataTest, EngineValuesReadLiveAndReadOnlyOnesRefuseWrites)
{
    // Nearly every source gets its own values, so a variable wired to the wrong position or axis
    // gives a wrong number instead of passing by chance.
    ModalState& m = ncModal();
    m.programPos = {1, 2, 3};
    m.machinePos = {11, 12, 13};
    m.workPos = {21, 22, 23};
    m.toolLengthCompValue = {31, 32, 33};
    ncSkipPosition().absolute = {41, 42, 43};
    stkTouchPoint() = {51, 52, 53};
    m.feedModal = 250;
    m.spindleSpeedModal = 1200;
    m.programRotary = {61, 62, 63};
    ncRadiusComp().dCodeModal = 12;
    struct Case {
        long number;
        double value;
        bool writable;
    } cases[] = {{5001, 1, false},    {5002, 2, false},    {5003, 3, false},   {5021, 11, false},
                 {5022, 12, false},   {5023, 13, false},   {5042, 22, false},  {5043, 23, false},
                 {5061, 41, false},   {5062, 42, false},   {5063, 43, false},  {5076, 51, false},
                 {5077, 52, false},   {5078, 53, false},   {5081, 31, false},  {5082, 32, false},
                 {5083, 33, false},   {4109, 250, false},  {4119, 1200, false}, {4120, 0, true},
                 {4130, -1, true},    {4102, 62, false},   {4107, 12, false},  {2001, 0, true}};
    // Each row is read before it is written, because the write of 7 would change the writable
    // ones. The refused rows must report false.
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.number).value, c.value) << c.number;
        EXPECT_EQ(cnc_->WriteVariable(vardatsNumber(7), c.number), c.writable) << c.number;
    }
    EXPECT_EQ(read(5021).value, 11.0) << "a refused write changes nothing";
    ncBlockWords().at(L'X').diameterMode = 1;
    // #5041 is left out of the table above since it is read here with the diameter flag on: the
    // stored X of 21 is doubled to 42, while Y stays 22.
    EXPECT_EQ(read(5041).value, 42.0) << "diameter mode doubles X";
    EXPECT_EQ(read(5042).value, 22.0) << "only X is a diameter word";
    ncBlockWords().at(L'X').diameterMode = 0;
}

TEST_F(FanucDataTest, ParameterInputLastsUntilABlockWithG11)
{
    // L50 switches parameter input on, and the mode outlives the block. The end of a block with
    // G10 keeps it and the end of one with G11 clears it, so EndOfBlock depends on the words being
    // in place before it is called.
    g10({{L'L', 50, false}});
    EXPECT_EQ(ncParameterInputMode(), 1);
    InsertedBlock inserted;
    words({{L'G', 10, false}});
    cnc_->EndOfBlock(inserted);
    EXPECT_EQ(ncParameterInputMode(), 1);
    words({{L'G', 11, false}});
    cnc_->EndOfBlock(inserted);
    EXPECT_EQ(ncParameterInputMode(), 0);
}

TEST_F(FanucDataTest, SystemFiltersArePrunedAndSorted)
{
    std::vector<std::wstring> names;
    ASSERT_TRUE(cnc_->GetSystemVariableFilter(names));
    ASSERT_GE(names.size(), 5u);
    // The ranges overlap at 3000, so #3000 belongs to both of the first two filters. The numbers
    // in a name are the first and last of its range.
    EXPECT_EQ(names[0], L"#002001 - #003000");
    EXPECT_EQ(names[1], L"#003000 - #005000");
    EXPECT_EQ(names[2], L"#005001 - #006000");
    EXPECT_EQ(names[3], L"#007001 - #008000");
    EXPECT_EQ(names.back(), L"#117001 - #118000");
    // No variable of this machine falls into these ranges, so their filters must not be offered.
    for (const wchar_t* gone : {L"#006001 - #007000", L"#008001 - #009000", L"#151001 - #152000"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    names.clear();
    ASSERT_TRUE(cnc_->GetCommonVariableFilter(names));
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), L"#00100 - #00199");
}

TEST_F(FanucDataTest, SystemListShowsOneFilterSortedWithoutDateAndTime)
{
    std::vector<std::wstring> names;
    cnc_->GetSystemVariableFilter(names);
    tagMDBGVar list;
    // filterIndex is a position in the pruned list of names, so the names have to be fetched
    // first. If the name were missing, the index would equal the size of the list, which
    // ListSystemVariables refuses, and the next assertion would stop the test.
    list.filterIndex = static_cast<int32_t>(std::find(names.begin(), names.end(), L"#003000 - #005000") - names.begin());
    ASSERT_TRUE(cnc_->ListSystemVariables(list));
    ASSERT_FALSE(list.rows.empty());
    // The strict comparison checks the order and also that no number is listed twice.
    for (size_t i = 1; i < list.rows.size(); ++i)
        EXPECT_LT(list.rows[i - 1].number, list.rows[i].number);
    for (const tagMDBGVarItem& row : list.rows) {
        EXPECT_NE(row.number, 3011);
        EXPECT_NE(row.number, 3012);
    }
    EXPECT_EQ(list.rows.front().number, 3000);
    EXPECT_STREQ(list.rows.front().shortName, L"#003000");
    EXPECT_TRUE(list.rows.front().flags & kMdbgRowWritable);
    // #4001-#4030 are one entry: the row after them starts a new group.
    auto after = std::find_if(list.rows.begin(), list.rows.end(), [](const auto& r) { return r.number == 4102; });
    ASSERT_NE(after, list.rows.end());
    EXPECT_EQ(after->groupSeparator, 1);
    tagMDBGVar none;
    // A request left at its defaults succeeds with no rows; an index one past the last filter
    // fails.
    EXPECT_TRUE(cnc_->ListSystemVariables(none));
    EXPECT_TRUE(none.rows.empty());
    none.filterIndex = static_cast<int32_t>(names.size());
    EXPECT_FALSE(cnc_->ListSystemVariables(none));
}

TEST(VariableTableTest, NamedAccessAndRangeFilters)
{
    CNCSystemVariablesByNumber table;
    // The arguments are the first number and the count, so this entry covers 1 to 3 and its
    // storage has room for three values.
    VariableEntry& named = table.AddRange(1, 3, std::make_unique<CTxVarCustomVariable>(3, true), true);
    named.name = L"VZOFX";
    table.AddRange(0, 1, std::make_unique<CTxVarConstant>(4.0), false).name = L"VCONST";
    vardats v = vardatsNumber(2.5);
    EXPECT_TRUE(table.WriteByName(L"VZOFX", v, 2));
    vardats r;
    EXPECT_TRUE(table.ReadByName(L"VZOFX", r, 2));
    EXPECT_EQ(r.value, 2.5);
    EXPECT_TRUE(table.ReadByName(L"VZOFX", r, 7)) << "known name, index outside: vacant";
    EXPECT_EQ(r.kind, 0);
    EXPECT_FALSE(table.ReadByName(L"VZOFY", r, 1));
    // For named access the result tells whether the name is known, not whether a value was stored:
    // the constant still reads 4.0 afterwards. Index -3 shows that a single value is read whatever
    // index is given.
    EXPECT_TRUE(table.WriteByName(L"VCONST", v, 0)) << "a read-only name is found";
    EXPECT_TRUE(table.ReadByName(L"VCONST", r, -3));
    EXPECT_EQ(r.value, 4.0);

    // First number 100 and count 100 accept 100 to 199. IndexOf gives the distance from the first
    // number, 150 - 100 = 50.
    CVariableNumberRangeFilter filter(L"", 100, 100);
    EXPECT_TRUE(filter.AcceptsNumber(199));
    EXPECT_FALSE(filter.AcceptsNumber(200));
    uint32_t index = 0;
    ASSERT_TRUE(filter.range.IndexOf(150, index));
    EXPECT_EQ(index, 50u);
}

// A table whose filters overlap, repeat, wrap past the largest number and fall into gaps.
class OverlappingFilterTable : public CNCSystemVariablesByNumber {
public:
    // The entries cover 7, 50, 100 to 199, 300, 301 and 1000 to 5999; the one at 9000 has a count
    // of zero and covers nothing. They are added out of order on purpose of the lookup: pruning
    // has to find them by number all the same.
    void Build() override
    {
        AddRange(100, 100, std::make_unique<CTxVarCustomVariable>(100, true), true).name = L"VZOFX";
        AddRange(1000, 5000, std::make_unique<CTxVarCustomVariable>(5000, true), true).name = L"VTOFH";
        Add(std::make_unique<CVariableNumberArray>(std::vector<uint32_t>{7, 300, 301}),
            std::make_unique<CTxVarCustomVariable>(3, true), true);
        AddRange(50, 1, std::make_unique<CTxVarConstant>(1.0), false);
        AddRange(9000, 0, std::make_unique<CTxVarCustomVariable>(0, true), true);
        range(L"inside", 2500, 100);
        // The range 200 to 299 ends right before 300, so an end taken as inclusive by mistake
        // would keep this filter.
        range(L"gap", 200, 100);
        range(L"inside again", 2500, 100);
        range(L"over the first", 90, 20);
        // 6000 is the first number behind the range 1000 to 5999, and the filter after it starts
        // on the last number inside. Together they pin down that boundary.
        range(L"after the last", 6000, 100);
        range(L"the last", 5999, 1);
        range(L"array element", 301, 1);
        range(L"between array and single", 8, 42);
        // The end passes the largest 32-bit number: 0xFFFFFF00 + 0x200 wraps to 0x100, so the
        // range goes on from 0 to 255 and meets 7, 50 and 100 to 199. Comparing first and end
        // without regard to the wrap would drop it.
        range(L"wraps", 0xFFFFFF00u, 0x200);
        range(L"empty", 100, 0);
        range(L"at an empty entry", 8999, 2);
        // A named filter needs both a matching name and a number in range. VZOF matches the start
        // of VZOFX at 150 and is kept; VTOFD does not match VTOFH although all numbers fit; VTOF
        // matches, but no number from 6000 on exists.
        named(L"VZOF", 150, 11, L"VZOF");
        named(L"other name", 1000, 5000, L"VTOFD");
        named(L"name without numbers", 6000, 1000, L"VTOF");
        filters_.push_back(std::make_unique<CVariableSingleFilter>(L"Other"));
        named(L"any name", 2000, 1, L"");
        named(L"single number only", 50, 1, L"");
    }

private:
    void range(const wchar_t* name, uint32_t first, uint32_t count)
    {
        filters_.push_back(std::make_unique<CVariableNumberRangeFilter>(name, first, count));
    }
    void named(const wchar_t* name, uint32_t first, uint32_t count, const wchar_t* match)
    {
        filters_.push_back(std::make_unique<CVariableStringNumberRangeFilter>(name, first, count, match));
    }
};

TEST(VariableTableTest, PruningKeepsExactlyTheFiltersWithVariablesInOrder)
{
    // Build() is not called here: ncBuildVariableTable constructs the table and fills it. The
    // expected list keeps the order in which the filters were added, with both equal ranges, so
    // pruning neither sorts nor merges.
    auto table = ncBuildVariableTable<OverlappingFilterTable>();
    std::vector<std::wstring> names;
    table->GetFilterNames(names);
    const std::vector<std::wstring> kept = {L"inside", L"inside again", L"over the first", L"the last",
                                            L"array element", L"wraps", L"VZOF", L"Other", L"any name"};
    EXPECT_EQ(names, kept);
}

} // namespace

namespace {

class FanucPrintTest : public FanucDataTest {
protected:
    std::vector<std::wstring> printed(const wchar_t* statement)
    {
        cnc_->ExecuteStatement(const_cast<wchar_t*>(statement), nullptr, 0);
        std::vector<std::wstring> out;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->serial > seen_ && (seen_ = n->serial, n->msg.code == 0))
                out.push_back(n->msg.text);
        return out;
    }
    int32_t seen_ = -1;
};

TEST_F(FanucPrintTest, EnprintPrintsItemsAndKeepsProgramTextLiteral)
{
    cnc_->WriteVariable(vardatsNumber(2), 1);
    cnc_->WriteVariable(vardatsNumber(7), 3);
    // Variable 1 prints with a leading blank and four decimals. With #C at the end no line break
    // is printed, unlike in the next statement, whose last item is one.
    EXPECT_EQ(printed(L"ENPRINT ABC #1 #C"), (std::vector<std::wstring>{L" ABC", L" 2.0000"}));
    // Percent signs must come out as written and not act as a format. The unset variable 2 prints
    // as <null>, #D3 gives variable 3 as a bare integer, and an item that cannot be evaluated is
    // printed between question marks.
    EXPECT_EQ(printed(L"ENPRINT %n%s%ls #2 #D3 [1+1] #S2 #Q #1+"),
              (std::vector<std::wstring>{L" %n%s%ls", L" <null>", L"7", L" 2.0000", L"  ", L"  ", L" ??#1+?? ",
                                         L"\n"}));
}

} // namespace

namespace {

class FanucEntoolTest : public FanucDataTest {
protected:
    static std::wstring toolFileLine()
    {
        CTxFile file(932);
        std::wstring line;
        // A missing file leaves the line empty, so a comparison with the expected text fails
        // instead of reading stale data.
        if (file.OpenIfExists((engState().engWorkFolder + L"__TMP_FOR_ENTOOL_.tol").c_str()))
            file.ReadLine(line);
        file.Close();
        return line;
    }
    static tagToolMagazine* magazine() { return toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine; }
    void entool(const wchar_t* statement) { cnc_->ExecuteStatement(const_cast<wchar_t*>(statement), nullptr, 0); }
};

TEST_F(FanucEntoolTest, DefinesTool99FromTheStatement)
{
    entool(L"ENTOOL BULLNOSE 10 50 20 2 0 0 0 3");
    // BULLNOSE writes its first four numbers and the eighth, so the three zeros between them do
    // not appear. The four-value layout further down writes the first three and the eighth, where
    // [2*2] is evaluated to 4.
    EXPECT_EQ(toolFileLine(), L"T99 BULLNOSE 10.000000 50.000000 20.000000 2.000000 3.000000");
    ASSERT_NE(magazine(), nullptr);
    EXPECT_NE(txlExistToolList(magazine(), 99, L'T'), nullptr);
    EXPECT_EQ(ncToolState().currentToolNumber, 99);
    EXPECT_EQ(read(4400).value, 99.0);
    // Cone check passes for 30 degrees and 10: the diameter is raised to 2 r.
    entool(L"ENTOOL TAPERED 1 0 50 30 0 10 0");
    // The cone gives r = 10 * tan 30 = 5.7735, so the diameter of 1 becomes 11.547005. The 22
    // characters compared end with the blank after that number.
    EXPECT_EQ(toolFileLine().substr(0, 22), L"T99 TAPERED 11.547005 ");
    // Program text in the type name stays text; an unknown name takes the four-value layout.
    entool(L"ENTOOL %n%s 6 0 40 0 0 0 0 [2*2]");
    EXPECT_EQ(toolFileLine(), L"T99 %n%s 6.000000 0.000000 40.000000 4.000000");
}

TEST_F(FanucEntoolTest, TooFewItemsOrAContradictingConeLoadNothing)
{
    // A valid tool is loaded first, so that there is a magazine and a file line which a rejected
    // statement could wrongly replace.
    entool(L"ENTOOL FLAT 10 0 50 0 0 0 0");
    tagToolMagazine* before = magazine();
    const std::wstring line = toolFileLine();
    struct Case {
        const wchar_t* statement;
        long code;
    } cases[] = {{L"ENTOOL FLAT 10 0 50 0 0", kNcDataBadArgument}, {L"ENTOOL TAPERED 1 0 50 -80 0 10 0", kMsgEntoolCone}};
    for (const Case& c : cases) {
        // The counter is taken before the statement, and only messages numbered from it on are
        // searched, so a report from an earlier case cannot satisfy this one.
        const int32_t serial = msgList()->serialCounter;
        entool(c.statement);
        EXPECT_EQ(magazine(), before) << c.statement;
        EXPECT_EQ(toolFileLine(), line) << c.statement;
        bool reported = false;
        for (MessageNode* n = msgList()->first; n; n = n->next)
            reported |= n->serial >= serial && n->msg.code == c.code;
        EXPECT_TRUE(reported) << c.statement;
    }
}

} // namespace
