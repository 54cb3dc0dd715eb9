// The FANUC hook serves G10, offset answers, work-coordinate selection and the debugger's
// variable groups with the class code: the same store, the same numbers.
#include <algorithm>
#include <initializer_list>

#include "controllers/fanuc_variable_lists.h"
#include "core/nc_word_defs.h"
#include "engine/controllers/fanuc_hook_fixture.h"
#include "engine/ncdata/block_word_values.h"
#include "handlers/work_offsets.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "ncdata/block_words.h"
#include "tools/offset_memory.h"

namespace {

// Sends requests straight to the FANUC hook without running a program, and checks the stores and
// variables behind them. SetUp sets the flag before cncInitialise and then empties the tool and
// work offsets, so a value that is read back comes from the test itself. words() supplies the
// block a request works on, and offsetAnswer and readVariable fetch the result.
class FanucDataHookTest : public FanucHookTest {
protected:
    void SetUp() override
    {
        FanucHookTest::SetUp();
        mchDef().params.flags[kFlagD15] = 1;
        cncInitialise();
        cncFullReset();
        toolOffsetMemory() = OffsetMemory{};
        ncResetWorkOffsetState();
    }
    using Word = BlockWordValue<false>;
    // The block's words: only these are present.
    static void words(std::initializer_list<Word> list) { setBlockWords(list); }
    static vardats offsetAnswer(wchar_t letter, double number)
    {
        // The address definition carries just the letter, so the number has to be found among the
        // block's words.
        words({{letter, number}});
        AddressDefinition address;
        address.letter = letter;
        vardats answer;
        cncGetToolOffsetValue(&answer, &address, nullptr);
        return answer;
    }
    static double readVariable(long number)
    {
        vardats v;
        cncReadVariable(&v, number);
        return v.value;
    }
};

TEST_F(FanucDataHookTest, G10AndOffsetAnswersGoThroughTheHook)
{
    ASSERT_EQ(cncGetClassObject(), nullptr);
    // L10 P4 sets offset 4, read back as #2004 and as the answer to H4. L2 P2 sets the second work
    // offset, G55.
    words({{L'L', 10}, {L'P', 4}, {L'R', 1.25, true}});
    cncSetDataByG10(nullptr, nullptr);
    words({{L'L', 2}, {L'P', 2}, {L'Y', 7.5, true}});
    cncSetDataByG10(nullptr, nullptr);
    EXPECT_EQ(readVariable(2004), 1.25);
    EXPECT_EQ(readVariable(5242), 7.5); // G55 Y
    const vardats answer = offsetAnswer(L'H', 4);
    EXPECT_EQ(answer.kind, 1);
    EXPECT_EQ(answer.value, 1.25);
}

TEST_F(FanucDataHookTest, TheHookTakesTheOffsetMemoryOfTheDefinition)
{
    // The option is given with the selection, and cncInitialise runs again afterwards so that the
    // variables follow memory A.
    cncSelectController(0, {L"MEMORY_A"});
    cncInitialise();
    words({{L'L', 11}, {L'P', 5}, {L'R', 2.5, true}});
    cncSetDataByG10(nullptr, nullptr);
    EXPECT_EQ(readVariable(2005), 2.5);
    vardats absent;
    cncReadVariable(&absent, 2201);
    EXPECT_EQ(absent.kind, 0) << "memory A has no wear variables";
    EXPECT_EQ(offsetAnswer(L'D', 5).value, 2.5) << "D reads the H table under memory A";
}

TEST_F(FanucDataHookTest, SelectionOfWorkCoordinatesGoesThroughTheHook)
{
    // G54.1 P counts on from record 7, so P300 gives 307. G54.2 counts on from there, so P8 gives
    // 315. P0 and P301 are out of range and give -1.
    struct Case {
        double g, p; // p < 0: no P word
        double index;
    } cases[] = {{53, -1, 0}, {56, -1, 4}, {54.1, 300, 307}, {54.1, 301, -1}, {54.1, 0, -1}, {54.2, 8, 315}};
    for (const Case& c : cases) {
        // Emptying the block first keeps the P of the previous case out of a case without one.
        words({});
        if (c.p >= 0)
            words({{L'P', c.p}});
        ncWorkOffsets().workGCode = c.g;
        cncSelectWorkCoordinate(nullptr, nullptr);
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.index) << c.g << " P" << c.p;
    }
    // The last case left 315, so the 1 has to come from this call.
    cncSetWorkCoordIndex(nullptr, nullptr);
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, 1);
}

TEST_F(FanucDataHookTest, VariableGroupsOfTheHookHoldOnlyRangesWithVariables)
{
    VariableRangeFilters filters;
    ASSERT_TRUE(ncVariableListSlot(1));
    ASSERT_TRUE(ncVariableListSlot(1)(filters));
    // One group per hundred from #100 to #999 makes nine.
    ASSERT_EQ(filters.size(), 9u);
    EXPECT_EQ(filters.front()->name, L"#00100 - #00199");
    EXPECT_EQ(filters.back()->name, L"#00900 - #00999");
    // The second list replaces the nine groups already in filters, as names[0] below shows.
    ASSERT_TRUE(ncVariableListSlot(2)(filters));
    std::vector<std::wstring> names;
    for (const auto& f : filters)
        names.push_back(f->name);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], L"#002001 - #003000");
    EXPECT_EQ(names[1], L"#003000 - #005000");
    EXPECT_EQ(names[2], L"#005001 - #006000");
    EXPECT_EQ(names[3], L"#007001 - #008000");
    EXPECT_EQ(names.back(), L"#115001 - #116000");
    // A thousand without variables gets no group at all, not an empty one.
    for (const wchar_t* gone : {L"#006001 - #007000", L"#008001 - #009000", L"#009001 - #010000"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    EXPECT_TRUE(filters[0]->AcceptsNumber(2500));
    EXPECT_FALSE(filters[0]->AcceptsNumber(3001));
}

} // namespace
