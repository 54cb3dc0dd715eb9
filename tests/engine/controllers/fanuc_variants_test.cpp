// The FANUC-family dialects through the run driver: the same program reads and writes the
// numbers of the dialect its machine definition names.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controllers/fanuc_variants.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "engine/handlers/program_run_fixture.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "handlers/tool_change.h"
#include "handlers/machine_functions.h"
#include "handlers/turret_formats.h"
#include "core/nc_word_defs.h"
#include "core/run_state.h"
#include "stockengine/stock_readings.h"
#include "engine/ncdata/block_word_values.h"
#include "handlers/work_offsets.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_debug_requests.h"
#include "macro/macro_engine_values.h"
#include "macro/macro_values.h"
#include "macro/program_flow.h"
#include "macro/variable_list_slots.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_status_codes.h"
#include "support/record_codes.h"

namespace {

// Runs the same short programs under the FANUC-family dialects and compares the variables,
// offsets, messages and moves that result. A case table names the controllers and where they
// differ; loadController puts the controller's name into the machine definition and loads it, and
// runWhole executes the program text. Results are read as controller variables or straight from
// the engine's stores. Those stores are shared, so a test that relies on an empty one clears it
// after loading and before running. preferHook has to be set before loadController, since the load
// makes the selection.
class FanucVariantRun : public ProgramRun {
protected:
    void TearDown() override
    {
        // The preference is shared selection state and would otherwise carry over into the next
        // test.
        cncSelection().preferHook = false;
        ProgramRun::TearDown();
    }
    void loadController(const std::string& name, const std::string& options = {}, const std::string& lines = {})
    {
        // The pair replaces the text of the definition's MACRO line, so FANUC_0M with MEMORY_B
        // gives "MACRO       FANUC_0M MEMORY_B". The search text must match the definition's
        // spacing; lines holds further definition lines.
        loadMachine(lines, {{"MACRO       FANUC_CNC", "MACRO       " + name + (options.empty() ? "" : " " + options)}});
    }
    static double variable(long number, int* kind = nullptr)
    {
        // A vacant variable and a stored 0 can give the same value, so a caller that must tell
        // them apart passes kind, which is 0 for vacant.
        vardats v;
        cncReadVariable(&v, number);
        if (kind)
            *kind = v.kind;
        return v.value;
    }
    static const tagMessage* message(long code)
    {
        // Gives the first message with this code, or null when there is none. The pointer leads
        // into the list itself and lasts no longer than its node.
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == code)
                return &n->msg;
        return nullptr;
    }
    static bool defined(long number)
    {
        int kind = 0;
        variable(number, &kind);
        return kind != 0;
    }
    static double workOffsetX(int record)
    {
        // Starting from 0 makes a record that yields no value read as 0, which the tests use for
        // "not written".
        double x = 0.0;
        workOffsetGetAxisValue(record, macroWorkOffsetAxisCode(0), &x);
        return x;
    }
};

TEST_F(FanucVariantRun, EachDialectReadsAndWritesItsOwnNumbers)
{
    struct Case {
        const char* controller;
        int nonVolatileRecordOf500;
        bool takes250;   // #250 exists
        bool takesP49;   // G54.1 P49 exists
        bool takes4120;  // #4120 writable
    };
    const Case cases[] = {
        {"FANUC_CNC", 300, true, true, true},
        {"FANUC_16M", 0, false, false, false},
        {"FANUC_18M", 0, false, false, false},
        {"FANUC_T", 300, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // #500 lies in record 300 where the non-volatile block starts at #200 (500-200) and in
        // record 0 where it starts at #500. Both are cleared, so a 7 left by the previous dialect
        // cannot pass the check.
        ncMacroStore().nonVolatileCommons[0] = {};
        ncMacroStore().nonVolatileCommons[300] = {};
        // G54.1 P48 is record 7+48=55 and P49 is record 56. #7941 is the first number of the 48th
        // group of twenty from #7001: 7001+47*20.
        runWhole("O1\n#500=7\n#250=1\n#4120=5\nG10 L20 P48 X1.5\nG10 L20 P49 X2.5\n#100=#7941\nG54.1 P48\n"
                 "#101=#4130\n");
        EXPECT_EQ(ncMacroStore().nonVolatileCommons[c.nonVolatileRecordOf500].value, 7.0);
        EXPECT_EQ(workOffsetX(55), 1.5) << "G54.1 P48";
        EXPECT_EQ(workOffsetX(56), c.takesP49 ? 2.5 : 0.0) << "G54.1 P49";
        EXPECT_EQ(variable(100), 1.5) << "#7941 is the X of G54.1 P48";
        // The 16M refuses the stores into #250 and #4120, which makes two; FANUC_CNC takes both,
        // so none is expected. G10 P49 adds no refused write in either case.
        const long refused = (c.takes250 ? 0 : 1) + (c.takes4120 ? 0 : 1);
        EXPECT_EQ(timesReported(kMsgMacroWriteRefused), refused);
    }
}

TEST_F(FanucVariantRun, TheLatheDialectShowsTheLatheOffsetsAndAnswersTheHoleQuery)
{
    loadController("FANUC_T");
    toolOffsetMemory() = OffsetMemory{};
    // The two numbers fall into different lathe tables, 1 and 4, and their sum is 3.5-1.25=2.25.
    runWhole("O1\n#2701=3.5\n#2801=-1.25\n#100=#2701+#2801\n");
    EXPECT_EQ(toolOffsetMemory().lathe[1][0], 3.5);
    EXPECT_EQ(toolOffsetMemory().lathe[4][0], -1.25);
    EXPECT_EQ(variable(100), 2.25);
    // Starting at 1 makes sure the 0 checked below was written by the read.
    int kind = 1;
    variable(2365, &kind);
    EXPECT_EQ(kind, 0) << "no row past the 64 shown numbers";
    // The request has a text parameter, so the address of the 16-bit answer is passed in its
    // place.
    int16_t answer = 0;
    cncHookRequestText(kCncHoleDetailQuery, reinterpret_cast<wchar_t*>(&answer));
    EXPECT_EQ(answer, 1);
    EXPECT_NE(cncGetLatheCycle(), 0) << "the lathe keeps its cycle cell";
    loadController("FANUC_16M");
    EXPECT_EQ(cncGetLatheCycle(), 0);
}

TEST_F(FanucVariantRun, ThirtyIAndCncExServeByHookOnlyWhenPreferred)
{
    struct Case {
        const char* controller;
        bool preferHook;
    };
    for (const Case& c : {Case{"FANUC30i", false}, Case{"FANUC30i", true}}) {
        SCOPED_TRACE(std::string(c.controller) + (c.preferHook ? " hook" : " class"));
        cncSelection().preferHook = c.preferHook;
        loadController(c.controller);
        EXPECT_EQ(cncGetClassObject() == nullptr, c.preferHook);
        toolOffsetMemory() = OffsetMemory{};
        // #10001=2 goes to the tool offset while #8570 is off. With #8570=1 the same number names
        // the extended store, which takes the 5. Switching off shows the 2 again, and #8570=2
        // shows the 5, so values other than 1 switch it on too.
        runWhole("O1\n#10001=2\n#8570=1\n#10001=5\n#100=#10001\n#8570=0\n#101=#10001\n#8570=2\n#102=#10001\n"
                 "#103=#10002\n#104=#29999\n");
        EXPECT_EQ(variable(100), 5.0);
        EXPECT_EQ(variable(101), 2.0) << "the offset is untouched while #8570 is set";
        EXPECT_EQ(variable(102), 5.0);
        // the extended store holds plain numbers: an entry never written reads as 0, not null
        for (long number : {103, 104}) {
            int kind = 0;
            EXPECT_EQ(variable(number, &kind), 0.0) << number;
            EXPECT_NE(kind, 0) << "#" << number << " holds a defined 0";
        }
    }
    for (bool preferHook : {false, true}) {
        cncSelection().preferHook = preferHook;
        loadController("FANUC_CNCEX");
        EXPECT_EQ(cncGetClassObject() == nullptr, preferHook);
        // Hook and class must both accept #8100 as an ordinary variable that can be written.
        runWhole("O1\n#8100=1.5\n#100=#8100\n");
        EXPECT_EQ(variable(100), 1.5);
        EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 0);
    }
}

TEST_F(FanucVariantRun, ALoopOfMovesRunsAlikeInEveryDialect)
{
    // The corners of a hexagon of radius 50 at steps of 60 degrees: #1=1 gives 50*cos60=25 and
    // 50*sin60=43.30127. Five decimals are enough for the tolerance of 1e-6.
    const double expected[6][2] = {{50, 0}, {25, 43.30127}, {-25, 43.30127}, {-50, 0}, {-25, -43.30127}, {25, -43.30127}};
    for (const char* controller : {"FANUC_CNC", "FANUC_16M", "FANUC_T", "FANUC30i", "FANUC_CNCEX", "ASAHI8450_CNC",
                                   "FANUC_0M", "YASNAC"}) {
        SCOPED_TRACE(controller);
        loadController(controller);
        runWhole("O1\nG90G01X0Y0Z0F500.\n#1=0\nWHILE[#1LT6]DO1\nG01 X[50.*COS[#1*60.]] Y[50.*SIN[#1*60.]] F500.\n"
                 "#1=#1+1\nEND1\nM30\n");
        std::vector<const MofRecord*> moves;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord)
                moves.push_back(&r);
        ASSERT_GE(moves.size(), 6u);
        // The opening G01 to the origin may leave a line record of its own, so just the last six,
        // those of the loop, are compared.
        moves.erase(moves.begin(), moves.end() - 6);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(moves[i]->values[0], expected[i][0], 1e-6) << i;
            EXPECT_NEAR(moves[i]->values[1], expected[i][1], 1e-6) << i;
        }
        EXPECT_TRUE(reported().empty());
    }
}

TEST_F(FanucVariantRun, TheAsahiHookRunsTheCustomProgramAfterAMachiningReturn)
{
    cncSelection().preferHook = true;
    for (const char* request : {"1", "0"}) {
        SCOPED_TRACE(request);
        loadController("ASAHI8450_CNC");
        ASSERT_EQ(cncSelection().cncDialectHook, hookAsahi8450);
        // #101 and #102 are set nowhere but in O8450.1, so a vacant #101 means that program did
        // not run. O2000 makes the machining move and its M99 is the return that triggers it.
        runWhole(std::string("O100\n#9000=") + request +
                 "\nG90G00X0Y0Z0\nM98P2000\nG00X1.\n#103=1\nM30\nO2000\nG00Y5.\nM99\n"
                 "O8450.1\n#101=#101+1\n#102=#5002\nM99\n");
        // The kind answers whether the program ran; a value of 1 then shows it ran once, as a
        // vacant #101 counts as 0 in #101+1.
        int ran = 0;
        const double runs = variable(101, &ran);
        EXPECT_EQ(ran, request[0] == '1' ? 1 : 0);
        if (ran) {
            EXPECT_EQ(runs, 1.0);
            EXPECT_EQ(variable(102), 5.0) << "after the sub-program's move";
        }
        EXPECT_EQ(variable(103), 1.0) << "the main program went on to its end";
        EXPECT_NEAR(ncModal().machinePos.x, 1.0, 1e-9);
    }
}

TEST_F(FanucVariantRun, OffsetAnswersAddTheDialectsSecondValue)
{
    struct Case {
        const char* controller;
        const char* option;
        const char* lines;
        int secondP; // the G10 P whose value H5 adds
        bool addsWear;
    } cases[] = {
        {"FANUC_0M", "MEMORY_B", "", 205, false},
        {"FANUC_0M", "", "", 205, false},
        {"FANUC_T", "", "", 205, false},
        {"FANUC_T", "", "CUTTER_OFFSET_COUNT 100\n", 105, false},
        {"FANUC_16M", "", "", 205, false},
        {"FANUC_16M", "MEMORY_B", "", 205, false},
        {"FANUC_CNC", "", "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.option + " " + c.lines);
        loadController(c.controller, c.option, c.lines);
        toolOffsetMemory() = OffsetMemory{};
        // Written after the memory is cleared and before the run, so H5 has 0.25 of wear that just
        // the FANUC_CNC case adds.
        toolSetOffset(OffsetTable::Length, 5, true, 0.25);
        // The second value sits a fixed distance above the H number: P205 for H5 with 200 offsets,
        // P105 when CUTTER_OFFSET_COUNT is 100. A secondP of 0 leaves the block out.
        const std::string second = c.secondP ? "G10L10P" + std::to_string(c.secondP) + "R0.1\n" : "";
        runWhole("O1\nG10L10P5R2.5\n" + second);
        setBlockWords<false>({{L'H', 5}});
        AddressDefinition address;
        address.letter = L'H';
        vardats answer;
        cncGetToolOffsetValue(&answer, &address, nullptr); // what H5 asks the dialect
        // G10 P5 gives 2.5. Adding the wear makes 2.75, adding the second value of 0.1 makes 2.6.
        EXPECT_NEAR(answer.value, c.addsWear ? 2.75 : 2.6, 1e-9);
    }
}

TEST_F(FanucVariantRun, TheClassicDialectKeepsItsSmallStore)
{
    loadController("FANUC_0M");
    toolOffsetMemory() = OffsetMemory{};
    // #200=1 is the one refused store. Reading #200 afterwards reports nothing and passes its
    // vacancy on to #101.
    runWhole("O1\n#100=0\nM98 P30123\n#200=1\n#101=#200\n#500=4\n#102=#500\nG10 L12 P5 R1.5\nM30\n"
             "O123\n#100=#100+1\nM99\n");
    EXPECT_EQ(variable(100), 3.0) << "P30123 runs O123 three times";
    int kind = 1;
    variable(101, &kind);
    EXPECT_EQ(kind, 0) << "#200 does not exist";
    EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 1);
    EXPECT_EQ(variable(102), 4.0);
    EXPECT_EQ(ncMacroStore().nonVolatileCommons[0].value, 4.0);
    double d = 0.0;
    ASSERT_TRUE(toolGetOffset(OffsetTable::Radius, 5, false, &d));
    EXPECT_EQ(d, 1.5) << "L12 writes the D table";
    EXPECT_EQ(toolOffsetMemory().radius[4], 1.5);
}

TEST_F(FanucVariantRun, YasnacSelectsWorkSetsAndItsOffsetOption)
{
    loadController("YASNAC", "BASIC_SP");
    ASSERT_EQ(cncSelection().cncDialectHook, hookYasnac);
    toolOffsetMemory() = OffsetMemory{};
    // A set holds six systems, so G56, record 4 in set 1, is record 4+6=10 in set 2. #7041 is the
    // third group of twenty from #7001, X of that same system.
    runWhole("O1\n#100=0\nG10 L2 P3 J2 X7.\n#101=#7041\n#2051=1.25\n#2001=0.5\nM98 P1234 L3\nG56 J2\n"
             "#102=#5221\nM30\nO1234\n#100=#100+1\nM99\n");
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, 10) << "G56 of set 2";
    EXPECT_EQ(workOffsetX(10), 7.0);
    EXPECT_EQ(variable(101), 7.0) << "#7041 is X of G56 in set 2";
    EXPECT_EQ(toolOffsetMemory().radius[0], 1.25) << "#2051 is D1 under BASIC_SP";
    EXPECT_EQ(toolOffsetMemory().geometry[1], 0.5) << "#2001 is H1";
    EXPECT_EQ(variable(100), 3.0) << "M98 P1234 L3 runs O1234 three times";
    EXPECT_TRUE(reported().empty());
    struct Case {
        const char* words;
        double record;
    } cases[] = {{"G54", 2}, {"G59 J27", 163}, {"G55 P0", 3}, {"G55 J28", -1}, {"G54 J2.", 8}};
    // The record is the system's own plus six for each set after the first: G59 J27 gives
    // 7+26*6=163 and G54 J2. gives 2+6=8. J28 is past the last set and gives -1, while P0 leaves
    // G55 at 3.
    for (const Case& c : cases) {
        runWhole(std::string("O1\n") + c.words + "\n");
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.record) << c.words;
    }
}

TEST_F(FanucVariantRun, EntoolDefinesToolNinetyNineByTheDialectsForm)
{
    struct Case {
        const char* controller;
        bool loads; // the short form defines the tool in the path's magazine
    } cases[] = {{"FANUC_16M", true}, {"FANUC_T", true}, {"FANUC_CNCEX", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // The file brings its own T99, a ball tool of other sizes, so the records below can show
        // which definition of tool 99 was used.
        ASSERT_EQ(toolLoadTolFile(0, writeFile("T1 FLAT 10 50 20\nT99 BALL 6 40 10\n", L"tol-").c_str(), 0), kToolOk);
        // Cleared so that a 99 afterwards must come from this run.
        ncToolState().currentToolNumber = 0;
        runWhole("O1\nT1 M06\nENTOOL BULLNOSE 10 50 20 2 0 0 0 3\nM30\n");
        EXPECT_EQ(ncToolState().currentToolNumber == 99, c.loads);
        // loading tool 99 puts the defined tool's data, in place of the magazine's T99
        long definitions = 0;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kToolDefinitionRecord && r.values[0] == 90003 * 1e8 + 99) {
                ++definitions;
                EXPECT_EQ(r.values[1], 10.0);
                EXPECT_EQ(r.values[2], 50.0);
                EXPECT_EQ(r.values[3], 20.0);
                EXPECT_EQ(r.values[6], 2.0) << "the corner radius";
            }
        // One definition record where the short form loads the tool. The CNCEX case must leave
        // none, neither for the new tool nor for the magazine's T99.
        EXPECT_EQ(definitions, c.loads ? 1 : 0);
        EXPECT_NE(txlExistToolList(toolChannelRecord(0).magazine, 1, L'T'), nullptr) << "the magazine's other tools stay";
        for (long code : reported())
            EXPECT_GE(code, 0) << "the statement's items are not read again as words";
        // The work file must be gone after the statement, also in the case that loads nothing.
        EXPECT_FALSE(std::filesystem::exists(platToUtf8(engState().engWorkFolder + L"__TMP_FOR_ENTOOL_.tol")));
    }
}

// A definition whose values make no tool (a cutting length above the tool's length) is said,
// and the tool in the spindle stays, on either form.
TEST_F(FanucVariantRun, AnEntoolThatMakesNoToolKeepsTheToolInPlace)
{
    // 0x1A is 26 and 0x1D is 29, the location numbers of the 16M and of FANUC_CNC.
    struct Case {
        const char* controller;
        long location;
    } cases[] = {{"FANUC_16M", 0x1A}, {"FANUC_CNC", 0x1D}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        ASSERT_EQ(toolLoadTolFile(0, writeFile("T1 FLAT 10 50 20\n", L"tol-").c_str(), 0), kToolOk);
        // T1 is put in the spindle first, so there is a tool that the failed definition could
        // wrongly replace.
        runWhole("O1\nT1 M06\nENTOOL BULLNOSE 10 0 50 2 0 0 0\nM30\n");
        ASSERT_NE(message(kTxlErrMillLine), nullptr);
        EXPECT_EQ(message(kTxlErrMillLine)->location, c.location);
        EXPECT_EQ(timesReported(kMsgToolNotInToolFile), 0);
        EXPECT_EQ(ncToolState().currentToolNumber, 1);
        EXPECT_NE(txlExistToolList(toolChannelRecord(0).magazine, 1, L'T'), nullptr);
        // The failed definition must not leave a half-made T99 in the magazine either.
        EXPECT_EQ(txlExistToolList(toolChannelRecord(0).magazine, 99, L'T'), nullptr);
    }
}

TEST_F(FanucVariantRun, AConeOfMinusNinetyDegreesIsRefused)
{
    loadController("FANUC_16M");
    runWhole("O1\nENTOOL TAPERED 10 0 50 -90 0 5 0\nM30\n");
    EXPECT_EQ(timesReported(kMsgEntoolCone), 1);
    // The low 24 bits hold 0x1A, the dialect's number 26, and the top byte holds the site, 1.
    EXPECT_EQ(message(kMsgEntoolCone)->location, 0x100001A) << "the 16M's location, site 1";
    EXPECT_NE(ncToolState().currentToolNumber, 99);
}

TEST_F(FanucVariantRun, EachDialectReportsAtItsOwnLocation)
{
    struct Case {
        const char* controller;
        int32_t function;
        bool valueInAlarmDetail; // the #3000 alarm's detail ends with the value
        bool entoolReports = true; // a short ENTOOL is refused (the CNCEX dialect skips it)
    } cases[] = {
        {"FANUC_CNC", 29, false}, {"FANUC_16M", 26, true}, {"FANUC_18M", 26, true},
        {"FANUC_T", 31, false},   {"FANUC_0M", 28, true},  {"YASNAC", 45, true},
        {"FANUC_CNCEX", 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // One run raises three reports: the #3000 alarm, a GOTO to a missing N99 and an ENTOOL
        // with too few values. The program must go on after each for the next to appear.
        runWhole("O1\n#3000=12\nGOTO99\nENTOOL FLAT 10\nM30\n");
        EXPECT_EQ(message(kNcDataBadArgument) != nullptr, c.entoolReports);
        // For the CNCEX dialect the third entry repeats the alarm code, because its short ENTOOL
        // reports nothing to look up.
        for (long code : {kMsgMacroAlarm, kMsgNoSequence, c.entoolReports ? kNcDataBadArgument : kMsgMacroAlarm}) {
            const tagMessage* m = message(code);
            ASSERT_NE(m, nullptr) << code;
            // The mask drops the site in the top byte, so the reports compare equal by dialect
            // number alone.
            EXPECT_EQ(m->location & 0xFFFFFF, c.function) << code;
        }
        EXPECT_EQ(variable(3000), 0.0);
        // The dialects flagged in the table follow the statement with its value, as in
        // "#3000=12:#3000=12.000000"; for the others that text must be missing.
        const std::wstring detail = message(kMsgMacroAlarm)->detail;
        EXPECT_EQ(detail.find(L"#3000=12:#3000=12.000000") != std::wstring::npos, c.valueInAlarmDetail) << detail;
    }
}

TEST_F(FanucVariantRun, TheSmallStoresEndTheirModalRowsAtGroupTwentyOne)
{
    struct Case {
        const char* controller;
        bool toGroup30;      // #4022-#4030
        bool stopAndMirror;  // #3006 and #3007
    } cases[] = {
        {"FANUC_CNC", true, true}, {"FANUC_16M", false, false}, {"FANUC_T", true, true},
        {"FANUC_0M", false, false}, {"YASNAC", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // No program is run: the rows exist as soon as the controller is loaded. #4021 is there in
        // each dialect and marks the end of the small stores' modal rows.
        EXPECT_TRUE(defined(4021));
        EXPECT_EQ(defined(4022), c.toGroup30);
        EXPECT_EQ(defined(4030), c.toGroup30);
        EXPECT_EQ(defined(3006), c.stopAndMirror);
        EXPECT_EQ(defined(3007), c.stopAndMirror);
    }
}

TEST_F(FanucVariantRun, UnderF6WTheSixteenMKeepsItsNamesAndXYZOffsets)
{
    loadController("FANUC_16M", "F6W");
    // Under F6W the work offsets are numbered by axis in hundreds and by system in units, so #2503
    // is the first axis and #2603 the second of the third system, G56. G10 P3 writes record 1+3=4.
    runWhole("O1\nG10 L2 P3 X7. Y8.\n#100=#2503\n#101=#2603\n#102=#5221\n");
    EXPECT_EQ(workOffsetX(4), 7.0);
    EXPECT_EQ(variable(100), 7.0) << "#2503 is X of G56";
    EXPECT_EQ(variable(101), 8.0) << "#2603 is Y of G56";
    EXPECT_FALSE(defined(102)) << "no #5221 row";
    EXPECT_FALSE(defined(2803)) << "X, Y and Z only";
    EXPECT_FALSE(defined(3005));
    // The extended systems follow the seven records before them: row 8 is P01, row 55 is 7+48 and
    // row 107 is 7+100.
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[8].name.data()), L"G54.1P01");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[55].name.data()), L"G54.1P48");
    loadController("FANUC_CNC");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[8].name.data()), L"G54.1P01");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[107].name.data()), L"G54.1P100");
}

TEST_F(FanucVariantRun, TheLatheShowsItsSecondValuesAndItsTablesByNumber)
{
    struct Case {
        const char* option;
        long number;
        int table; // of the lathe tables, -1: no variable
        int index;
    } cases[] = {
        {"", 2001, 5, 0},        {"", 2165, -1, 0},       {"", 2264, 7, 63},       {"", 2065, -1, 0},
        {"", 10161, 5, 160},     {"", 11512, 6, 511},     {"", 15001, 1, 0},       {"", 16512, 4, 511},
        {"", 17002, 3, 1},       {"", 13512, 0, 511},     {"MEMORY_A", 10001, 1, 0}, {"MEMORY_A", 10161, -1, 0},
        {"MEMORY_A", 11160, 4, 159}, {"MEMORY_A", 12001, 3, 0}, {"MEMORY_A", 13160, 0, 159}, {"MEMORY_A", 13161, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " #" + std::to_string(c.number));
        loadController("FANUC_T", c.option);
        toolOffsetMemory() = OffsetMemory{};
        const std::string n = std::to_string(c.number);
        // One store and one read through the same number, after which the value must lie at the
        // exact table and index. #10161 is index 10161-10001=160 of table 5. MEMORY_A moves table
        // 1 from #15001 to #10001 and ends the tables at 160 entries, so #13160 exists and #13161
        // does not.
        runWhole("O1\n#" + n + "=1.5\n#100=#" + n + "\n");
        // A number without a variable gives one refusal for the store, and the read that follows
        // leaves #100 vacant.
        if (c.table < 0) {
            EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 1);
            EXPECT_FALSE(defined(100));
            continue;
        }
        EXPECT_EQ(toolOffsetMemory().lathe[static_cast<size_t>(c.table)][static_cast<size_t>(c.index)], 1.5);
        EXPECT_EQ(variable(100), 1.5);
        EXPECT_TRUE(reported().empty());
    }
}

TEST_F(FanucVariantRun, TheClassicCallTakesSetValuesAsWritten)
{
    struct Case {
        const char* controller;
        double i; // #4 of I1
    } cases[] = {{"FANUC_CNC", 0.001}, {"FANUC_16M", 0.001}, {"FANUC_0M", 1.0}, {"YASNAC", 0.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // I, J and R arrive as #4, #5 and #18. I1 has no decimal point and counts as one
        // increment, 0.001, except in FANUC_0M, which passes a plain 1. J2. and R3. carry a point
        // and are alike everywhere.
        runWhole("O1\nG65 P9000 I1 J2. R3.\nM30\nO9000\n#100=#4\n#101=#5\n#102=#18\nM99\n");
        EXPECT_DOUBLE_EQ(variable(100), c.i);
        EXPECT_EQ(variable(101), 2.0);
        EXPECT_EQ(variable(102), 3.0);
        EXPECT_TRUE(reported().empty());
    }
}

TEST_F(FanucVariantRun, TheSixteenMStartsM98AtHAloneAndKeepsPWhole)
{
    struct Case {
        const char* controller;
        const char* options;
        const char* m98Options;
        const char* call;
        double counted;
    } cases[] = {
        {"FANUC_16M", "M98H", "", "M98 P200 H20", 1},   {"FANUC_16M", "M98H", "", "M98 P200 Q20", 11},
        {"FANUC_CNC", "M98H", "", "M98 P200 Q20", 1},   {"FANUC_16M", "M98H", "", "M98 H30", 100},
        {"FANUC_16M", "", "", "M98 P200 H20", 11},      {"FANUC_16M", "", " l4p4", "M98 P30200", 0},
        {"FANUC_CNC", "", " l4p4", "M98 P30200", 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.options + c.m98Options + ": " + c.call);
        loadMachine({}, {{"MACRO       FANUC_CNC", std::string("MACRO       ") + c.controller + " " + c.options},
                         {"CALL_SUBPRO_M98     M98", std::string("CALL_SUBPRO_M98     M98") + c.m98Options}});
        // The total tells where the call began: O200 from its start adds 10+1=11, from N20 just 1,
        // and N30 of the main program adds 100. P30200 is O200 three times, 33, for FANUC_CNC,
        // while the 16M looks for a program 30200 and adds nothing. GOTO99 keeps the main program
        // from running into N30 after the call.
        runWhole(std::string("O1\n#100=0\n") + c.call + "\nGOTO99\nN30 #100=#100+100\nM99\nN99 M30\n"
                 "O200\n#100=#100+10\nN20 #100=#100+1\nM99\n");
        EXPECT_EQ(variable(100), c.counted);
        // Depth 0 at the end shows that the M99 of each call was matched, also when H30 calls into
        // the main program itself.
        EXPECT_EQ(ncCallDepth(), 0);
    }
}

TEST_F(FanucVariantRun, YasnacConsumesItsSwitchAndPrintStatements)
{
    loadController("YASNAC");
    // #100=1 stands after the whole series, so it is reached only if none of the statements before
    // it stops the program.
    runWhole("O1\n#100=0\nGON\nGOF\nHON\nHOF\nSETVN 500[ABC]\nPOPEN\nDPRNT[X#1]\nPCLOS\n"
             "IF[#100EQ0]#101=2\n#100=1\nM30\n");
    EXPECT_EQ(variable(100), 1.0);
    EXPECT_EQ(variable(101), 2.0) << "a true IF goes on with the text after it";
    EXPECT_TRUE(reported().empty()) << "no statement reports, and a plain IF is no fault here";
    struct Case {
        const char* controller;
        const char* block;
        bool statement; // consumed as a statement, not read as words
    } cases[] = {{"YASNAC", "HON", true}, {"FANUC_0M", "SETVN 500[ABC]", false}, {"FANUC_CNC", "SETVN 500[ABC]", true},
                 {"FANUC_0M", "DPRNT[X]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.block);
        loadController(c.controller);
        // The statement call takes text it may write to, so the literal is copied into a buffer,
        // widened, and ended with a zero.
        std::vector<wchar_t> text(c.block, c.block + std::strlen(c.block));
        text.push_back(0);
        // A returned position other than the start means the text was consumed. The same position
        // means it is left to be read as words.
        EXPECT_EQ(cncExecuteStatement(text.data(), nullptr, 0) != text.data(), c.statement);
    }
}

TEST_F(FanucVariantRun, YasnacSetsDataByQAndNumbersTenCodePrograms)
{
    loadController("YASNAC", "BASIC_SP");
    toolOffsetMemory() = OffsetMemory{};
    // J2 adds six records and J3 twelve, so P3 J2 is record 4+6=10 and P0 J3 is 2+12=14. The D
    // table is indexed from 0, so P1 and P2 are entries 0 and 1, while the H table is indexed by
    // the number itself.
    runWhole("O1\nG10 Q2 P3 J2 X5.\nG10 Q2 P0 X9.\nG10 L2 P0 J3 X4.\nG10 Q1 P1 R2.5\nG10 L12 P2 R1.\n"
             "G10 P3 R0.5\nM30\n");
    EXPECT_EQ(workOffsetX(10), 5.0) << "Q2 is L2: G56 of set 2";
    EXPECT_EQ(workOffsetX(2), 0.0) << "Q2 with P0 names no system";
    EXPECT_EQ(workOffsetX(14), 4.0) << "L2 with P0 is G54, here of set 3";
    EXPECT_EQ(toolOffsetMemory().radius[0], 2.5) << "Q1 writes the D table";
    EXPECT_EQ(toolOffsetMemory().radius[1], 1.0);
    EXPECT_EQ(toolOffsetMemory().geometry[3], 0.5) << "no L is L10";
    EXPECT_TRUE(reported().empty());
    struct Case {
        const char* controller;
        bool callsNineThousandTen;
    } cases[] = {{"FANUC_CNC", true}, {"FANUC_0M", true}, {"YASNAC", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // Both codes are defined for each dialect, so a difference in the result lies in the
        // dialect and not in the machine definition.
        loadController(c.controller, "", "CALLP9010  G100\nCALLP9001  M50\n");
        // Under YASNAC G100 finds no program to call. It leaves #101 at 0 and gives one report,
        // and the run goes on to M30.
        runWhole("O1\n#100=0\n#101=0\nM50\nG100\nM30\nO9001\n#100=1\nM99\nO9010\n#101=1\nM99\n");
        EXPECT_EQ(variable(100), 1.0) << "M50 calls O9001";
        EXPECT_EQ(variable(101), c.callsNineThousandTen ? 1.0 : 0.0);
        EXPECT_EQ(timesReported(kMsgCallNoProgramWord), c.callsNineThousandTen ? 0 : 1);
    }
}

TEST_F(FanucVariantRun, TheClassicStoreShowsSixAxesAndTakesTheClockRows)
{
    struct Case {
        const char* controller;
        bool seventhAxis; // #5207
        bool clockTakesStore;
    } cases[] = {{"FANUC_CNC", true, false}, {"FANUC_0M", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // #5206 is read to show that the sixth axis has a row; the store into #3011 is refused by
        // one dialect and taken by the other.
        runWhole("O1\nG10 L2 P1 X3.\n#100=#5221\n#3011=5\n#101=#5206\nM30\n");
        EXPECT_EQ(variable(100), 3.0) << "#5221 is X of G54";
        EXPECT_TRUE(defined(5206));
        EXPECT_EQ(defined(5207), c.seventhAxis);
        EXPECT_EQ(timesReported(kMsgMacroWriteRefused), c.clockTakesStore ? 0 : 1) << "a store into the date row";
        // The date is held as year, month and day in one number, so a date in this century is
        // above 20000000. The stored 5 would fail this.
        EXPECT_GT(variable(3011), 20000000.0) << "the next read takes the clock again";
    }
}

// YASNAC keeps no date or time: #3011 and #3012 read as vacant and a store finds no variable.
TEST_F(FanucVariantRun, YasnacHasNoDateOrTimeVariables)
{
    loadController("YASNAC");
    // Reading the two numbers reports nothing and leaves #101 and #102 vacant; just the store is
    // refused.
    runWhole("O1\n#101=#3011\n#102=#3012\n#3012=5\nM30\n");
    EXPECT_FALSE(defined(101));
    EXPECT_FALSE(defined(102));
    EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 1) << "a store into #3012";
}

TEST_F(FanucVariantRun, G10L2WritesTheWorkOffsetsTheDialectNumbersFromP)
{
    // record 1 is the external offset, 2-7 are G54-G59; the 0M has no P0 and no P7
    struct Case {
        const char* controller;
        double external, g54;
    } cases[] = {{"FANUC_CNC", 77.0, 3.0}, {"FANUC_0M", 0.0, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // P0 addresses record 1, P1 record 2, and P7 would fall on record 8. That record must stay
        // 0 under both dialects, so a P past 6 may not spill into the extended systems.
        runWhole("O1\nG10 L2 P0 X77.\nG10 L2 P1 X3.\nG10 L2 P7 X9.\nM30\n");
        EXPECT_EQ(workOffsetX(1), c.external);
        EXPECT_EQ(workOffsetX(2), c.g54);
        EXPECT_EQ(workOffsetX(8), 0.0) << "P7 is past G59";
    }
}

TEST_F(FanucVariantRun, TheClassicReturnGoesToItsPSequence)
{
    loadController("FANUC_0M");
    // M99 P50 goes to N50 and skips the block that adds 10, so the result is 1. A plain return
    // would give 11.
    runWhole("O1\n#100=0\nM98 P200\n#100=#100+10\nN50 #100=#100+1\nM30\nO200\nM99 P50\n");
    EXPECT_EQ(variable(100), 1.0);
    EXPECT_TRUE(reported().empty());
}

TEST_F(FanucVariantRun, OnlyTheNewerStoresCallForEveryBlock)
{
    struct Case {
        const char* controller;
        double calls;
    } cases[] = {{"FANUC_CNC", 3}, {"FANUC_16M", 3}, {"YASNAC", 3}, {"FANUC_0M", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller, "", "CALL_MODAL_G661     G66.1\n");
        // G66.1 calls O9400 at its own block and again for X1. and X3. G67 ends it, so X5. adds
        // nothing and the total is 3. The 0M never calls.
        runWhole("O1\n#100=0\nG66.1 P9400\nX1.\nX3.\nG67\nX5.\nM30\nO9400\n#100=#100+1\nM99\n");
        EXPECT_EQ(variable(100), c.calls) << "at once, then for X1. and X3.";
    }
}

TEST_F(FanucVariantRun, TheClassicDebuggerGroupsAreTheThousandsHoldingSystemRows)
{
    struct Case {
        const char* controller;
        std::vector<std::wstring> groups;
    } cases[] = {
        {"FANUC_0M", {L"#02001 - #03000", L"#04001 - #05000", L"#05001 - #06000"}},
        {"MELDAS_M", {L"#02001 - #03000", L"#04001 - #05000", L"#05001 - #06000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        VariableRangeFilters filters;
        ASSERT_TRUE(ncVariableListSlot(2)(filters));
        std::vector<std::wstring> names;
        for (const auto& f : filters)
            names.push_back(f->name);
        // The whole list is compared, so an extra group such as the 3000s fails the test as well
        // as a missing one.
        EXPECT_EQ(names, c.groups);
        ASSERT_TRUE(ncVariableListSlot(1)(filters));
        // Six groups fit #100-#199 and the five hundreds from #500 to #999; the second one must
        // start at #500.
        ASSERT_EQ(filters.size(), 6u);
        EXPECT_EQ(filters[1]->name, L"#00500 - #00599");
    }
}

TEST_F(FanucVariantRun, TheMacroTraceReportsTheLocalsAProgramIsEnteredWith)
{
    struct Case {
        const char* controller;
        size_t lineBreaks; // ending the last line
    } cases[] = {{"FANUC_CNC", 2}, {"FANUC_T", 1}, {"FANUC_0M", 1}, {"YASNAC", 1}};
    cncSelection().preferHook = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        open("O1\nG65 P9000 I1. R2.\nM30\nO9000\nM99\n");
        // The level is set between opening and running, so the listing covers the run and not the
        // opening, and it is put back to 0 afterwards.
        engRunState().ncTraceLevel = 1;
        msgRebuildFilteredList(0);
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
        engRunState().ncTraceLevel = 0;
        std::vector<std::wstring> lines;
        // Trace lines carry code 0. The "#" keeps the ones that list variables and drops other
        // traced text.
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == 0 && std::wstring(n->msg.text).find(L"#") != std::wstring::npos)
                lines.push_back(n->msg.text);
        ASSERT_EQ(lines.size(), 10u) << "five lines at O1 and five at O9000";
        EXPECT_EQ(lines[0].substr(0, 19), L"   # 1=null        ") << "depth 0: three blanks";
        EXPECT_EQ(lines[5].substr(0, 20), L"    # 1=null        ") << "depth 1: one blank more";
        // I1. of the G65 block arrives as #4 and R2. as #18, so the second listing is taken after
        // the arguments were stored.
        EXPECT_NE(lines[5].find(L"# 4=1.000       "), std::wstring::npos);
        EXPECT_NE(lines[7].find(L"#18=2.000"), std::wstring::npos);
        const std::wstring& last = lines[9];
        // Counts the line breaks after the last other character. With one break the last such
        // character is at size-2, and size-(size-2)-1 gives 1.
        EXPECT_EQ(last.size() - last.find_last_not_of(L'\n') - 1, c.lineBreaks);
    }
}

TEST_F(FanucVariantRun, ACodeInsideItsOwnMacroMovesAsTheDialectSays)
{
    struct Case {
        const char* controller;
        const char* block; // inside the code's own program
        bool moves;
    } cases[] = {
        {"FANUC_CNC", "M50 X5.", false}, // no ordinary M50: no modal move
        {"FANUC_16M", "M50 X5.", true},  // nothing marked, nothing held back
        {"FANUC_T", "M50 X5.", false},
        {"FANUC_0M", "M50 X5.", true},
        {"FANUC_CNC", "G100 X5.", false},
        {"FANUC_16M", "G100 X5.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + ": " + c.block);
        loadController(c.controller, "", "CALLP9010  G100\nCALLP9001  M50\n");
        const bool m = c.block[0] == 'M';
        // The caller leaves G01 active at X0 and calls the code's program, O9001 for M50 and O9010
        // for G100. That program repeats the code together with X5., so the final X shows whether
        // the axis word still moved.
        runWhole(std::string("O1\nG90 G01 X0 Y0 Z0 F100.\n") + (m ? "M50" : "G100") + "\nM30\nO" + (m ? "9001" : "9010") +
                 "\n" + c.block + "\nM99\n");
        EXPECT_NEAR(ncModal().machinePos.x, c.moves ? 5.0 : 0.0, 1e-9);
    }
}

TEST_F(FanucVariantRun, YasnacBracketsKeepTheFormOfTheirNumber)
{
    // For YASNAC a bracket with a whole number counts in increments like a plain word, so X[10] is
    // 0.01 and X[10.] is 10. The other two take the bracket's value as it is, 10.
    struct Case {
        const char* controller;
        const char* word;
        double x;
    } cases[] = {{"YASNAC", "X[10]", 0.01}, {"YASNAC", "X[10.]", 10.0}, {"YASNAC", "X10", 0.01},
                 {"FANUC_0M", "X[10]", 10.0}, {"FANUC_CNC", "X[10]", 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.word);
        loadController(c.controller);
        runWhole(std::string("O1\nG90 G00 ") + c.word + "\nM30\n");
        EXPECT_NEAR(ncModal().machinePos.x, c.x, 1e-9);
    }
}

// The debugger's system-variable list names each number as the dialect writes it.
std::vector<std::wstring> g_listedNames;
// Both vectors are filled by collectName and must be cleared before a list is requested, or rows
// of the previous dialect stay in front.
std::vector<int32_t> g_listedNumbers;
// Receives one row of a variable list per call. Name and number are added together, so equal
// indexes belong together as long as both vectors are cleared together; the common-list test
// clears and uses just the numbers.
long collectName(int16_t*, void*, int16_t*, const wchar_t* name, int32_t* number, double*)
{
    g_listedNames.emplace_back(name);
    g_listedNumbers.push_back(*number);
    return 0;
}

TEST_F(FanucVariantRun, TheSystemListNamesNumbersWithTheDialectsDigits)
{
    struct Case {
        const char* controller;
        const wchar_t* name2001;
    } cases[] = {{"FANUC_CNC", L"#002001"}, {"FANUC_T", L"#002001"}, {"FANUC_16M", L"#02001"},
                 {"FANUC_0M", L"#02001"},   {"YASNAC", L"#02001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        cncSelection().preferHook = true; // the list the debugger asks the hook for
        loadController(c.controller);
        runWhole("O1\n#2001=1.5\n");
        ASSERT_NE(cncSelection().cncDialectHook, nullptr);
        g_listedNames.clear();
        g_listedNumbers.clear();
        cncSelection().cncDialectHook(kCncListSystemVariables, nullptr, nullptr, 0, nullptr, nullptr,
                            static_cast<long>(reinterpret_cast<intptr_t>(&collectName)));
        // The position of 2001 among the numbers is also the index of its name. The check for end
        // has to come before that index is used.
        const auto at = std::find(g_listedNumbers.begin(), g_listedNumbers.end(), 2001);
        ASSERT_NE(at, g_listedNumbers.end());
        EXPECT_EQ(g_listedNames[static_cast<size_t>(at - g_listedNumbers.begin())], c.name2001);
    }
}

// The debugger's common list: #100-#199, then the dialect's non-volatile block, and under
// CNCEX its #8000-#9999 block as well.
TEST_F(FanucVariantRun, TheCommonListShowsTheDialectsBlocks)
{
    struct Case {
        const char* controller;
        int32_t nonVolatileFirst, nonVolatileLast;
        bool extraBlock;
    } cases[] = {{"FANUC_CNC", 200, 1140, false}, {"FANUC_16M", 500, 1140, false}, {"FANUC_0M", 500, 999, false},
                 {"YASNAC", 500, 1140, false},    {"FANUC_CNCEX", 200, 1140, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        cncSelection().preferHook = true;
        loadController(c.controller);
        runWhole("O1\nM30\n");
        g_listedNumbers.clear();
        cncSelection().cncDialectHook(kCncListCommonVariables, nullptr, nullptr, 0, nullptr, nullptr,
                            static_cast<long>(reinterpret_cast<intptr_t>(&collectName)));
        // The comparison covers order, gaps and ends of the list. FANUC_CNC gives 100 numbers from
        // #100 and 941 from #200 to #1140; CNCEX adds 2000 more.
        std::vector<int32_t> expected;
        for (int32_t n = 100; n <= 199; ++n)
            expected.push_back(n);
        for (int32_t n = c.nonVolatileFirst; n <= c.nonVolatileLast; ++n)
            expected.push_back(n);
        // The flag is part of the loop condition, so without the extra block the loop adds
        // nothing.
        for (int32_t n = 8000; c.extraBlock && n <= 9999; ++n)
            expected.push_back(n);
        EXPECT_EQ(g_listedNumbers, expected);
    }
}

// While #8570 is set the 30i's system list starts with the 20000 numbers of its extended store.
TEST_F(FanucVariantRun, TheThirtyISystemListLeadsWithTheExtendedStoreWhileSwitchedOn)
{
    for (const char* program : {"O1\n#8570=1\n#10001=5.\n", "O1\n#8570=0\n"}) {
        // Index 9 is the digit after "#8570=": three characters for "O1" and its line break, then
        // six for "#8570=".
        const bool on = program[9] == '1';
        SCOPED_TRACE(on ? "on" : "off");
        cncSelection().preferHook = true;
        loadController("FANUC30i");
        runWhole(program);
        g_listedNames.clear();
        g_listedNumbers.clear();
        cncSelection().cncDialectHook(kCncListSystemVariables, nullptr, nullptr, 0, nullptr, nullptr,
                            static_cast<long>(reinterpret_cast<intptr_t>(&collectName)));
        // With the switch on, more than 20000 rows are required, since the ordinary system
        // variables follow the extended ones. This also makes the indexes used below valid.
        ASSERT_GT(g_listedNumbers.size(), on ? 20000u : 0u);
        EXPECT_EQ(g_listedNumbers.front() == 10000, on);
        if (on) {
            // The extended store starts at 10000, so entry 19999 is number 29999, its last.
            EXPECT_EQ(g_listedNumbers[19999], 29999);
            EXPECT_EQ(g_listedNames[1], L"#010001");
        }
    }
}

// The turning lathe (diameter X) under the lathe dialect: #5081 and #5082 follow the
// turning offset the T word selects.
class FanucTLatheRun : public LatheRun {
protected:
    void loadLathe(const char* controller)
    {
        // Opened in binary mode so that the bytes, line ends included, are copied unchanged apart
        // from the controller's name.
        std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/fanuc_lathe.mch", std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        const std::string from = "MACRO       FANUC_CNC";
        // If the definition lacks this text, find gives npos and replace throws std::out_of_range,
        // so a changed lathe file shows up here.
        bytes.replace(bytes.find(from), from.size(), std::string("MACRO       ") + controller);
        ASSERT_EQ(guiFileOpenMch(writeFile(bytes, L"mch-").c_str()), 0);
    }
    static vardats variable(long number)
    {
        vardats v;
        cncReadVariable(&v, number);
        return v;
    }
};

TEST_F(FanucTLatheRun, TheCurrentToolOffsetFollowsTheTWord)
{
    struct Case {
        const char* tWord;
        double x, z; // #5081 (diameter), #5082
    } cases[] = {{"T0203", 2.0, -5.0}, {"T0201", 0.5, 1.25}, {"T0200", 0.0, 0.0}, {"T0299", 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tWord);
        loadLathe("FANUC_T");
        // Offsets 1 and 3 are filled with different values, so the result shows which one the last
        // two digits of the T word chose.
        ToolOffsetTable::set(3, TurningColumn::X, 2.0);
        ToolOffsetTable::set(3, TurningColumn::Z, -5.0);
        ToolOffsetTable::set(1, TurningColumn::X, 0.5);
        ToolOffsetTable::set(1, TurningColumn::Z, 1.25);
        // T0203 comes first in each case, so T0200 and T0299 have to drop an offset already in
        // force: 2.0 and -5.0 must become 0. The closing store into #5081 is the one refusal
        // expected.
        runWhole(std::string("O1\nG00X20.Z5.\nT0203\n") + c.tWord + "\n#100=#5081\n#101=#5082\n#5081=1.\nM30\n");
        EXPECT_NEAR(variable(100).value, c.x, 1e-12);
        EXPECT_NEAR(variable(101).value, c.z, 1e-12);
        EXPECT_EQ(variable(100).kind, 1);
        EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 1) << "the rows are read only";
    }
}

// M08 calls O9001, whose own M08 the nesting rule refuses: the dialects that mark the
// code's other definitions then switch the coolant on, the others leave it off.
TEST_F(FanucVariantRun, ARefusedCodeRunsItsOrdinaryFunctionWhereTheDialectMarksIt)
{
    struct Case {
        const char* controller;
        int16_t coolant;
    } cases[] = {{"FANUC_16M", 1}, {"FANUC_0M", 1}, {"YASNAC", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller, "", "CALLP9001  M08\n");
        // Cleared after the load, so a 1 at the end must come from the M08 of this run.
        ncMachineFunctions().ncCoolantState = 0;
        runWhole("O1\nM08\nM30\nO9001\nM08\nM99\n");
        EXPECT_EQ(ncMachineFunctions().ncCoolantState, c.coolant);
        EXPECT_TRUE(reported().empty());
    }
}

// #5061-#5063 give where the last skip move ended (work), #5076-#5078 the grid stock's last
// touch point; the lathe dialect has no touch rows. All of them are read only.
TEST_F(FanucVariantRun, ThePositionTriplesShowTheSkipEndAndTheTouchPoint)
{
    struct Case {
        const char* controller;
        bool touchRows;
    } cases[] = {{"FANUC_CNC", true}, {"FANUC_16M", true}, {"FANUC_0M", true}, {"YASNAC", true}, {"FANUC_T", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller, "", "SKIP_MOVE   G31\n");
        // Put in directly, so the rows can be checked without a stock to touch.
        stkTouchPoint() = {1.5, -2.5, 3.5};
        // Nothing stops the G31 move, so it ends at its target and #5061-#5063 give 12, -3 and 4.
        runWhole("O1\nG90 G00 X0 Y0 Z10.\nG31 X12. Y-3. Z4. F100.\n#101=#5061\n#102=#5062\n#103=#5063\n"
                 "#104=#5076\n#105=#5077\n#106=#5078\n#5061=1.\n#5076=1.\nM30\n");
        EXPECT_NEAR(variable(101), 12.0, 1e-9);
        EXPECT_NEAR(variable(102), -3.0, 1e-9);
        EXPECT_NEAR(variable(103), 4.0, 1e-9);
        EXPECT_EQ(defined(104), c.touchRows);
        if (c.touchRows) {
            EXPECT_EQ(variable(104), 1.5);
            EXPECT_EQ(variable(105), -2.5);
            EXPECT_EQ(variable(106), 3.5);
        }
        // One refusal for #5061 and one for #5076. Under the lathe dialect #5076 does not exist,
        // and the store into it is refused all the same.
        EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 2);
    }
}

// A definition that numbers its axes shows every axis at #5001 + axis - 1 (and the long
// numbers): X, Y, Z their positions, the rotary C its rotary values (G53 sets its machine
// angle), the additional W its own; an axis without a value, or no axis at that number, has
// no variable. SKIP_NOCOMP makes the skip's work position the one without length
// compensation.
TEST_F(FanucVariantRun, NumberedAxesShowTheirPositionsPerAxis)
{
    // H1 holds 10 and G43 puts it in force before the skip move, which makes the work Z and the
    // programmed Z 4 differ. #5001=1. is the one store meant to be refused.
    const std::string program = "O1\nG10L10P1R10.\nG90 G00 X1. Y2. Z30. W7.\nG53 C45.\nG43 H1 Z30.\n"
                                "G31 X12. Y-3. Z4. F100.\n#5001=1.\nM30\n";
    struct Row {
        long number;
        double value;
    } rows[] = {{5001, 12.0},   {5002, -3.0},  {5003, 4.0},    {5004, 45.0},   {5005, 7.0},   {100001, 12.0},
                {100005, 7.0},  {5021, 12.0},  {5024, 45.0},   {5025, 7.0},    {100055, 7.0}, {5041, 12.0},
                {5044, 45.0},   {5045, 7.0},   {5061, 12.0},   {100152, -3.0}, {151001, 12.0}, {151003, 4.0},
                {151101, 12.0}, {5081, 0.0},   {100201, 0.0}};
    for (const bool noComp : {false, true}) {
        SCOPED_TRACE(noComp ? "SKIP_NOCOMP 1" : "compensated skip");
        // ADD_AXIS_1 gives the machine W as axis 5, and the format text gains W5.3 so that W7. in
        // the program has a number form.
        loadMachine(std::string("SKIP_MOVE   G31\nSELECT_WORK53 G53\nADD_AXIS_1 W 5 Z_AXIS\n") + (noComp ? "NC_PARAM SKIP_NOCOMP 1\n" : ""),
                    {{"K5.3", "K5.3W5.3"}});
        runWhole(program);
        for (const Row& r : rows)
            EXPECT_NEAR(variable(r.number), r.value, 1e-9) << r.number;
        // The work Z is read back and not written as a constant. #5083 must equal its distance
        // from the programmed 4, and #5063 is 4 or the work Z depending on SKIP_NOCOMP.
        const double workZ = variable(5043);
        EXPECT_NE(workZ, 4.0) << "the length offset is in force";
        EXPECT_NEAR(variable(5063), noComp ? 4.0 : workZ, 1e-9);
        EXPECT_NEAR(variable(5083), workZ - 4.0, 1e-9) << "the length compensation of Z";
        // #5006 would be a sixth axis, which this machine lacks. #5064 and #5084 would belong to
        // C, which has no value in those groups.
        for (long absent : {5006L, 5015L, 5064L, 5084L, 151004L})
            EXPECT_FALSE(defined(absent)) << absent;
        EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 1);
    }
}

// YASNAC's ATAN takes its arguments inside its bracket: ATAN[a/b] is the angle of (b, a); the
// other dialects' ATAN[a]/[b] is refused rather than read as atan(a) / b.
TEST_F(FanucVariantRun, YasnacAtanTakesItsQuotientInsideTheBracket)
{
    struct Case {
        const char* controller;
        const char* expression;
        double value; // NAN: the expression fails with -2514
    } cases[] = {
        {"YASNAC", "ATAN[1/1]", 45.0},        {"YASNAC", "ATAN[-1/-1]", -135.0},
        {"YASNAC", "ATAN[#110/-1]", 135.0},   {"YASNAC", "ATAN[1]", 45.0},
        {"YASNAC", "ATAN[-1]/[-1]", NAN},     {"YASNAC", "ATAN[1,1]", NAN},
        {"YASNAC", "ATAN[1+1]", NAN},         {"YASNAC", "ATAN[[1]/1]", NAN},
        {"FANUC_CNC", "ATAN[-1]/[-1]", -135.0}, {"FANUC_CNC", "ATAN[[-1]/[-1]]", 45.0},
        {"FANUC_0M", "ATAN[1,1]", 45.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.expression);
        loadController(c.controller);
        // #110 is set to 1 for the case with a variable in the quotient: ATAN[#110/-1] is the
        // angle of (-1, 1), 135 degrees. Dividing first would lose the quadrant, as the 45 of
        // FANUC_CNC's ATAN[[-1]/[-1]] shows.
        runWhole(std::string("O1\n#110=1.\n#100=") + c.expression + "\nM30\n");
        // NAN equals nothing, itself included, so the failing cases have to be found with isnan.
        // They leave #100 vacant and give one report.
        if (std::isnan(c.value)) {
            EXPECT_FALSE(defined(100));
            EXPECT_EQ(timesReported(kMsgMacroAtanForm), 1);
            continue;
        }
        EXPECT_NEAR(variable(100), c.value, 1e-9);
        EXPECT_TRUE(reported().empty());
    }
}

// A #3000 alarm in the reset's search run ends that run at the alarm block, as the run
// itself would stop there: the later block's store never happens in it.
TEST_F(FanucVariantRun, AMacroAlarmEndsTheSearchRun)
{
    struct Case {
        const char* controller;
        int recordOf500;
    } cases[] = {{"FANUC_CNC", 300}, {"FANUC_16M", 0}, {"FANUC_0M", 0}, {"YASNAC", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // Cleared before open(), because the search run happens there. No run follows, so the 1
        // checked below was stored by the search itself.
        ncMacroStore().nonVolatileCommons[static_cast<size_t>(c.recordOf500)] = {};
        open("O1\n#500=1.\n#3000=5\n#500=2.\nM30\n");
        EXPECT_EQ(ncMacroStore().nonVolatileCommons[static_cast<size_t>(c.recordOf500)].value, 1.0);
        EXPECT_EQ(engRunState().ncSearchAlarm, 0) << "cleared once the search run is over";
    }
}

// Only the newer stores have the face calls and the programs from O9040 on; YASNAC keeps the
// machine's table of programs by code (CALLBYGM), the small and classic stores have neither.
TEST_F(FanucVariantRun, TheLaterCallsByCodeRunWhereTheDialectHasThem)
{
    struct Case {
        const char* controller;
        bool table, later;
    } cases[] = {{"FANUC_CNC", true, true}, {"FANUC30i", true, true}, {"YASNAC", true, false},
                 {"FANUC_16M", false, false}, {"FANUC_T", false, false}, {"FANUC_0M", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // G120 calls O9500 through the table, G130 calls O9600 as a face call and M60 calls O9040.
        // The three variables start at 0, so a call the dialect lacks leaves its 0 behind.
        loadController(c.controller, "", "CALLBYGM  G120  O9500\nCALL_FACE_XP  G130  9600\nCALLP9040  M60\n");
        runWhole("O1\n#100=0\n#101=0\n#102=0\nG120 C2.\nG130 C3.\nM60\nM30\nO9500\n#100=#3\nM99\n"
                 "O9600\n#101=#3\nM99\nO9040\n#102=1\nM99\n");
        EXPECT_EQ(variable(100), c.table ? 2.0 : 0.0) << "the table's O9500";
        EXPECT_EQ(variable(101), c.later ? 3.0 : 0.0) << "the face call's O9600";
        EXPECT_EQ(variable(102), c.later ? 1.0 : 0.0) << "O9040";
    }
}

// A modal-called program's M99 returns once the rest of its block has run: the block's move
// is made inside the macro, and the caller goes on after its own move.
TEST_F(FanucVariantRun, AModalCallReturnsAfterTheRestOfItsM99Block)
{
    for (const char* controller : {"FANUC_CNC", "FANUC_16M", "FANUC_0M", "YASNAC"}) {
        SCOPED_TRACE(controller);
        loadController(controller);
        // The macro adds Y1. incrementally in its M99 block, so two calls bring Y to 2. If M99
        // returned before that move, Y would stay 0. G90 is written again before X30. because the
        // macro switched to G91.
        runWhole("O1\nG90 G01 X0 Y0 Z0 F100.\n#100=0\nG66 P9100\nX10.\nX20.\nG67\nG90 X30.\nM30\n"
                 "O9100\n#100=#100+1\nG91 Y1. M99\n");
        EXPECT_EQ(variable(100), 2.0) << "one call after each of the two moves";
        EXPECT_NEAR(ncModal().programPos.x, 30.0, 1e-9);
        EXPECT_NEAR(ncModal().programPos.y, 2.0, 1e-9) << "each M99 block's move ran in its macro";
        EXPECT_TRUE(reported().empty());
    }
}

// The J-set scheme reads its own option words only: under F6W #5221 stays the X of G54 in set
// 1 and #2501 no work offset.
TEST_F(FanucVariantRun, YasnacIgnoresTheNewerStoresOptionWords)
{
    loadController("YASNAC", "F6W");
    // P1 without a J is G54 of set 1, which #5221 shows. If F6W were obeyed, #2501 would give the
    // same 7 and #5221 would be vacant.
    runWhole("O1\nG10 L2 P1 X7.\n#100=#5221\n#101=#2501\nM30\n");
    EXPECT_EQ(variable(100), 7.0);
    EXPECT_FALSE(defined(101));
}

// Under M98H a call that starts at a sequence number of another program makes that program
// current in the newer store; the CNCEX dialect keeps the caller's number.
TEST_F(FanucVariantRun, AnM98HJumpMakesTheCalledProgramCurrentWhereTheDialectSays)
{
    struct Case {
        const char* controller;
        double current;
    } cases[] = {{"FANUC_CNC", 200}, {"FANUC_CNCEX", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller, "M98H");
        // #4115 is the number of the current program. It is read at N20 inside O200 and again
        // after the return, where it must be 1 whichever number the jump made current.
        runWhole("O1\nM98 P200 H20\n#100=#4115\nM30\nO200\nN10 #101=1\nN20 #102=#4115\nM99\n");
        EXPECT_EQ(variable(102), c.current);
        EXPECT_EQ(variable(100), 1.0) << "back in the caller";
        EXPECT_FALSE(defined(101)) << "the call started at N20";
    }
}

// The 30i's #8000-#8999 hold doubles, 0 (never null) until written; a full reset zeroes them,
// #8570 too, so the next program reads #10001 as the tool offset again.
TEST_F(FanucVariantRun, ThirtyIKeepsItsEightThousandsUntilAFullReset)
{
    for (bool preferHook : {false, true}) {
        SCOPED_TRACE(preferHook ? "hook" : "class");
        cncSelection().preferHook = preferHook;
        loadController("FANUC30i");
        toolOffsetMemory() = OffsetMemory{};
        // 2.5 goes to the tool offset, as #8570 is still 0. Once it is 1, the 4 goes to the
        // extended store under the same number and the offset keeps its 2.5, which the second
        // program reads.
        runWhole("O1\n#10001=2.5\n#100=#8001\n#8001=3.\n#101=#8001\n#8570=1\n#10001=4.\n#102=#10001\nM30\n");
        EXPECT_TRUE(defined(100));
        EXPECT_EQ(variable(100), 0.0);
        EXPECT_EQ(variable(101), 3.0);
        EXPECT_EQ(variable(102), 4.0);
        EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 0);
        runWhole("O2\n#103=#8001\n#104=#8570\n#105=#10001\nM30\n"); // a new program: a full reset
        // The kind is checked along with the value, because a vacant variable could also give 0
        // and the reset must leave a number behind.
        for (long number : {103, 104}) {
            int kind = 0;
            EXPECT_EQ(variable(number, &kind), 0.0) << number;
            EXPECT_NE(kind, 0) << "#" << number << " holds a defined 0";
        }
        EXPECT_EQ(variable(105), 2.5) << "the switch is off again";
    }
}

} // namespace
