// The MELDAS dialects through the run driver on tests/data/meldas_m.mch: the variable
// character of option D, calls by L/A with P repeats, M98 H and M99 H, the TYPE1 offset
// numbering, the work records without an external offset and their G10 forms.
#include <algorithm>
#include <string>
#include <vector>

#include "controllers/meldas_hooks.h"
#include "controllers/meldas_500l.h"
#include "controllers/meldas_m2a.h"
#include "ncdata/block_words.h"
#include "macro/program_flow.h"
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "data_machine_run.h"
#include "gui_macro_debugger.h"
#include "handlers/work_offsets.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_engine_values.h"
#include "macro/modal_calls.h"
#include "mchdef/mch_definition.h"
#include "tools/offset_memory.h"

namespace {

// Writes small NC programs, runs them under one of the dialects (MELDAS_M, MELDAS_M2A, NEDAC,
// NEDAC_M or the 500L lathe) and checks variables, moves, offsets and messages. The dialect is
// mostly chosen by swapping the MACRO line of one shared definition, so a table of cases can run
// the same program on several controllers. runWhole plays a program to its end; where the state
// between blocks matters, a test uses open and then step. Messages and tool offsets are global, so
// they are cleared wherever an earlier result would be counted.
class MeldasRun : public DataMachineRun {
protected:
    // Options such as D, TYPE1 or M98N follow the dialect's name in macroLine, since the whole
    // MACRO line is replaced.
    void loadMeldas(const std::string& macroLine = "MELDAS_M")
    {
        loadDataMachine("meldas_m.mch", {{"MACRO       MELDAS_M", "MACRO       " + macroLine}});
    }
    // Axis 0 is X, 1 is Y and 2 is Z. The value starts at 0.0, so a record the lookup fills in
    // nothing for reads as 0.
    static double workOffset(int record, int axis = 0)
    {
        double value = 0.0;
        workOffsetGetAxisValue(record, macroWorkOffsetAxisCode(static_cast<uint32_t>(axis)), &value);
        return value;
    }
    // The location of the first message with this code, or -1.
    static int32_t locationOf(long code)
    {
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == code)
                return n->msg.location;
        return -1;
    }
    // n is the offset number as the program writes it: G10 P3 is read back with n = 3.
    static double offset(OffsetTable table, int n)
    {
        double value = 0.0;
        toolGetOffset(table, n, false, &value);
        return value;
    }
    // Joins the texts of code 0, the report lines, so that find giving 0 means the report begins
    // with the searched item.
    static std::wstring reportText()
    {
        std::wstring text;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == 0)
                text += n->msg.text;
        return text;
    }
};

TEST_F(MeldasRun, OptionDMakesDTheVariableCharacter)
{
    loadMeldas("MELDAS_M D");
    // X takes D1 = 10 and Y takes 10 * 2 = 20. ABS[-3] is 3, and 3 AND 1 is 1 bit by bit, so D2
    // becomes 1 only if the letters D inside the names are left alone.
    runWhole("O1\nD1=10.\nG90 G01 XD1 Y[D1*2.] F500.\nD100=5\nD2=ABS[-3] AND 1\nM30\n");
    EXPECT_TRUE(reported().empty());
    const auto m = moves();
    ASSERT_FALSE(m.empty());
    EXPECT_DOUBLE_EQ(m.back()[1], 10.0);
    EXPECT_DOUBLE_EQ(m.back()[2], 20.0);
    EXPECT_EQ(variable(100), 5.0);
    EXPECT_EQ(variable(2), 1.0) << "the D of ABS... and AND stays a name letter";
    msgRebuildFilteredList(0);
    meldasPrintLocalVariables();
    EXPECT_EQ(reportText().find(L"   D 1="), 0u) << "first item";
}

// The same checks as under option D, with # in the program and in the report's first item.
TEST_F(MeldasRun, WithoutOptionDTheHashIsTheVariableCharacter)
{
    loadMeldas();
    runWhole("O1\n#1=4.\nG90 G01 X#1 Y0 F500.\nM30\n");
    EXPECT_TRUE(reported().empty());
    ASSERT_FALSE(moves().empty());
    EXPECT_DOUBLE_EQ(moves().back()[1], 4.0);
    msgRebuildFilteredList(0);
    meldasPrintLocalVariables();
    EXPECT_EQ(reportText().find(L"   # 1="), 0u);
}

// P names the program and L repeats it, as MELDAS programs are written; a block without P
// names it by L or A.
TEST_F(MeldasRun, G65NamesItsProgramByPAndRepeatsByL)
{
    struct Case {
        const char* call;
        size_t moves;
    };
    // O100 moves once per pass under G91, so the moves count the passes. L is a count only beside
    // P: L100 alone names O100 and runs it once, not a hundred times.
    const Case cases[] = {{"G65 P100 L3", 3}, {"G65 P100", 1}, {"G65 L100", 1}, {"G65 A100", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        loadMeldas();
        runWhole(std::string("O1\nG91\n") + c.call + "\nM30\nO100\nG01 X1. F100\nM99\n");
        EXPECT_EQ(moves().size(), c.moves);
        EXPECT_TRUE(reported().empty());
    }
}

// G65 P9100 X80. Y60. Z3. hands X, Y, Z to O9100 as #24, #25, #26 and moves nothing itself;
// a G65 without a program word is refused in words and its argument words move nothing.
TEST_F(MeldasRun, G65CallsWithArgumentsAndNeverMovesToThem)
{
    loadMeldas();
    runWhole("O1\nG90 G00 X0 Y0 Z50.\nG65 P9100 X80. Y60. Z3.\nM30\nO9100\n#100=#24\n#101=#25\n#102=#26\n"
             "G00 X#24 Y#25\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(variable(100), 80.0);
    EXPECT_EQ(variable(101), 60.0);
    EXPECT_EQ(variable(102), 3.0);
    const std::vector<std::vector<double>> m = moves();
    // The two moves are the opening G00 and the G00 inside O9100; a move by the G65 block itself
    // would make a third.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], (std::vector<double>{kMotionTypeRapid, 80.0, 60.0, 50.0})) << "Z3. is an argument, not a move";

    loadMeldas();
    runWhole("O1\nG90 G00 X0 Y0 Z50.\nG65 X80.\nM30\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgCallNoProgramWord});
    EXPECT_EQ(std::wstring(msgList()->first->msg.text), L"The call names no program.");
    EXPECT_EQ(moves().size(), 1u) << "the refused call makes no move";
}

TEST_F(MeldasRun, G66NamesItsProgramByPAndRepeatsByLAfterEachMove)
{
    struct Case {
        const char* registration;
        size_t moves; // two Y moves, then O100's X move once per call
    };
    // With P100 L2 each of the two Y moves is followed by two passes of O100: 2 + 2 * 2 = 6. A or
    // L alone gives one pass each, 2 + 2 = 4, and a bare G66 registers nothing. The X moves inside
    // O100 set off no further calls.
    const Case cases[] = {{"G66 P100 L2", 6}, {"G66 A100", 4}, {"G66 L100", 4}, {"G66", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registration);
        loadMeldas();
        runWhole(std::string("O1\nG91\n") + c.registration +
                 "\nG01 Y1. F100\nG01 Y1.\nG67\nG01 Y1.\nM30\nO100\nG01 X1.\nM99\n");
        // The Y move after G67 calls nothing and adds the one.
        EXPECT_EQ(moves().size(), c.moves + 1);
        EXPECT_TRUE(reported().empty());
    }
}

TEST_F(MeldasRun, G66KeepsOneProgramSlotPerProgramLetter)
{
    struct Case {
        const char* registrations;
        bool refused; // -2031 at the MELDAS location
        int32_t registered;
    };
    // What is refused is the same program under the same letter. L100 beside A100 or P100
    // registers twice although all name O100, while A100. is the same as A100 despite its point. A
    // refused or bare G66 leaves the count as it was.
    const Case cases[] = {{"G66 L100\nG66 A100\n", false, 2},
                          {"G66 A100\nG66 L100\n", false, 2},
                          {"G66 L100\nG66 L100\n", true, 1},
                          {"G66 A100\nG66 L101\nG66 A100.\n", true, 2},
                          {"G66 L100\nG66 P100\n", false, 2},
                          {"G66 P100\nG66 P100\n", true, 1},
                          {"G66 L100\nG66\n", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registrations);
        loadMeldas();
        const std::string program = std::string("O1\n") + c.registrations;
        open(program + "M30\n");
        msgRebuildFilteredList(0);
        // One step per line feed, the O1 line included, so the modal stack is read before M30
        // runs.
        step(static_cast<int>(std::count(program.begin(), program.end(), '\n')));
        EXPECT_EQ(timesReported(kMsgModalCallRegistered), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(locationOf(kMsgModalCallRegistered), msgLocation(kMeldasMessageFunction, 0));
        }
        EXPECT_EQ(ncModalCallStack().levels[ncModalCallStack().ncModalCallLevel].count, c.registered);
    }
    loadMeldas();
    // The latest registration is called first: X1. calls A100's O100, whose Y move calls L100's
    // O100, which makes three moves. Each G67 drops one registration, so two are needed before the
    // last X1. moves alone as the fourth.
    runWhole("O1\nG91\nG66 L100\nG66 A100\nG01 X1. F100\nG67\nG67\nG01 X1.\nM30\nO100\nG01 Y1.\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(moves().size(), 4u) << "the X move calls A100's O100, whose move calls L100's";
}

// Calls by code of the MELDAS and NEDAC stores: O9011 repeats P times, O9029 takes the S code
// whatever letter calls it, and a modal call by code runs the program its block names by L.
TEST_F(MeldasRun, CallsByCodeFollowTheMeldasRules)
{
    struct Case {
        const char* machine;
        const char* program;
        long variable;
        double value;
        size_t moves;
    };
    // G101 P2 adds 1 to #100 twice. M61 S300 reaches O9029, which copies the S value from #147.
    // G100 L200 gives X, then Y from O200, then X after G67, so 3 moves; without L there is no
    // program to call and the two X moves remain.
    const Case cases[] = {
        {"MELDAS_M", "G101 P2\n", 100, 2.0, 0},
        {"MELDAS_M", "G101\n", 100, 1.0, 0},
        {"MELDAS_M", "M61 S300\n", 101, 300.0, 0},
        {"NEDAC", "M61 S300\n", 101, 300.0, 0},
        {"MELDAS_M", "G100 L200\nG01 X1. F100\nG67\nG01 X1.\n", 100, 0.0, 3},
        {"MELDAS_M", "G100\nG01 X1. F100\nG67\nG01 X1.\n", 100, 0.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + ": " + c.program);
        // Adds three calls by code behind the G65 line: G100 for O9010, G101 for O9011 and M61 for
        // O9029. The dash makes the G100 call modal.
        loadDataMachine("meldas_m.mch", {{"MACRO       MELDAS_M", std::string("MACRO       ") + c.machine},
                                         {"CALL_SUBPRO_G65     G65", "CALL_SUBPRO_G65     G65\nCALLP9010  G100  -\n"
                                                                   "CALLP9011  G101\nCALLP9029  M61"}});
        runWhole(std::string("O1\nG91\n#100=0\n") + c.program +
                 "M30\nO9011\n#100=#100+1\nM99\nO9029\n#101=#147\nM99\nO200\nG01 Y1.\nM99\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(variable(c.variable), c.value);
        EXPECT_EQ(moves().size(), c.moves);
    }
}

// O9011 counts its passes and writes G101 itself: refused while G101 opened the level, a call
// once the level repeats under the M99's code (GMP lets a G code call inside an M-code level).
TEST_F(MeldasRun, ARepeatedLevelRunsUnderTheCodeOfItsReturn)
{
    struct Case {
        const char* machine;
        const char* call;
        double passes;
    };
    // MELDAS_M, G101 P2: the first pass makes #100 1 and its inner G101 is refused; the second
    // makes it 2 and its inner G101 calls O9011, which makes it 3. That new level was opened by
    // G101 again, so the chain ends there. The refusals leave no message.
    const Case cases[] = {
        {"MELDAS_M", "G101 P2", 3.0}, // the second pass calls O9011 once more
        {"NEDAC", "G101 L2", 3.0},
        {"FANUC_0M", "G101 L2", 2.0}, // the level keeps G101: both inner calls are refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        loadDataMachine("meldas_m.mch", {{"MACRO       MELDAS_M", std::string("MACRO       ") + c.machine},
                                         {"CALL_SUBPRO_G65     G65", "CALL_SUBPRO_G65     G65\nCALLP9011  G101\nNC_PARAM  GMP  1"}});
        runWhole(std::string("O1\n#100=0\n") + c.call + "\nM30\nO9011\n#100=#100+1\nG101\nM99\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(variable(100), c.passes);
    }
}

// M98 P200 L2 runs O200 twice; without P the program is A or L. The A word counts in the
// path's value scale (0: as written); M98 divides it back.
TEST_F(MeldasRun, M98TakesItsProgramFromPOrA)
{
    struct Case {
        double ncPathValueScale;
        const char* call;
        size_t moves;
    };
    // At 0.001, A0.2 gives 0.2 / 0.001 = 200, while A200 gives 200000 and finds nothing. The sign
    // of the scale makes no difference, and L200 is taken as written at any scale.
    const Case cases[] = {{0.0, "M98 P200 L2", 2}, {0.0, "M98 A200", 1}, {0.001, "M98 A0.2", 1},
                          {-0.001, "M98 A0.2", 1}, {0.001, "M98 A200", 0}, {0.001, "M98 L200", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        loadMeldas();
        // The scale is written to the first path below, so the running path has to be number 0 for
        // it to have an effect.
        ASSERT_EQ(pathFindByAxisSet(), 0);
        mchDef().machine.paths[0].ncPathValueScale = c.ncPathValueScale;
        runWhole(std::string("O1\nG91\n") + c.call + "\nM30\nO200\nG01 X1. F100\nM99\n");
        EXPECT_EQ(moves().size(), c.moves);
        EXPECT_EQ(reported().empty(), c.moves > 0) << "O200000 does not exist";
    }
}

TEST_F(MeldasRun, M98HRerunsTheRunningProgramFromTheSequence)
{
    loadMeldas();
    // O1 enters itself at N20, moves once, and M99 returns behind the M98 block. M30 then ends the
    // run before N20 is reached a second time, hence one move.
    runWhole("O1\nG91\nM98 H20\nM30\nN20 G01 X1. F100\nM99\n");
    EXPECT_EQ(moves().size(), 1u);
    EXPECT_TRUE(reported().empty());
    loadMeldas();
    open("O1\nM98 H30\nM30\n");
    msgRebuildFilteredList(0);
    // The second step runs the M98 block, whose search for N30 finds nothing.
    step(2);
    EXPECT_EQ(timesReported(kMsgNoSequence), 1);
    EXPECT_EQ(locationOf(kMsgNoSequence), msgLocation(kMeldasMessageFunction, 0));
}

TEST_F(MeldasRun, AProgramNumberOnlyAtABlockStartEndsASequenceSearch)
{
    loadMeldas();
    // The search for N20 has to pass the block that holds O7. If that O7 began another program,
    // the search would end there and the X move would not come.
    runWhole("O1\nG91\nM98 H20\nM30\nG04 X0 O7\nN20 G01 X1. F100\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(moves().size(), 1u) << "O7 in the middle of a block is no other program";
}

TEST_F(MeldasRun, M99HReturnsToTheSequenceAndLSetsNoCount)
{
    loadMeldas();
    // L2 runs O200 twice, giving two X moves, and the last M99 returns to N30 instead of the Y
    // block. The L5 beside H30 must not start a new count, or there would be more X moves.
    runWhole("O1\nG91\nM98 P200 L2\nG01 Y1. F100\nN30 G01 Z-1.\nM30\nO200\nG01 X1. F100\nM99 H30 L5\n");
    std::vector<std::vector<double>> m = moves();
    ASSERT_EQ(m.size(), 3u) << "two runs of O200, then N30 (the Y block is jumped over)";
    EXPECT_DOUBLE_EQ(m[2][3], m[1][3] - 1.0);
    EXPECT_DOUBLE_EQ(m[2][2], 0.0);
}

// The debugger lists each dialect's own locals and commons, named by its variable character.
TEST_F(MeldasRun, TheDebuggerListsTheDialectsVariablesByItsVariableCharacter)
{
    struct Case {
        const char* machine;
        int32_t firstLocal, lastLocal, firstCommon, lastCommon;
        const wchar_t* localName;
        std::vector<std::wstring> commonFilters; // the first two of six
    };
    // M2A turns the ranges round: its locals are #101 to #132 and its commons start at #1. The D
    // of an option shows in the names of the locals, while the filter texts keep the # in each
    // case.
    const Case cases[] = {{"MELDAS_M", 1, 99, 100, 999, L"#00001", {L"#00100 - #00199", L"#00500 - #00599"}},
                          {"MELDAS_M D", 1, 99, 100, 999, L"D00001", {L"#00100 - #00199", L"#00500 - #00599"}},
                          {"MELDAS_M2A D2", 101, 132, 1, 999, L"D00101", {L"#00001 - #00099", L"#00500 - #00599"}},
                          {"NEDAC", 1, 99, 100, 1140, L"#00001", {L"#00100 - #00199", L"#00500 - #00599"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        loadMeldas(c.machine);
        open("O1\nM30\n");
        const tagMDBGVar* locals = guiGetMacroLocal();
        ASSERT_FALSE(locals->rows.empty());
        EXPECT_EQ(locals->rows.front().number, c.firstLocal);
        EXPECT_EQ(locals->rows.back().number, c.lastLocal);
        EXPECT_EQ(locals->rows.front().name, c.localName);
        const tagMDBGVar* commons = guiInitMacroVar(1);
        EXPECT_EQ(commons->lowest, c.firstCommon);
        EXPECT_EQ(commons->highest, c.lastCommon);
        std::vector<std::wstring> filters;
        ASSERT_TRUE(guiGetMacroVarFilter(1, filters));
        ASSERT_EQ(filters.size(), 6u);
        EXPECT_EQ(std::vector<std::wstring>(filters.begin(), filters.begin() + 2), c.commonFilters);
    }
    loadMeldas("NEDAC_M");
    open("O1\nM30\n");
    EXPECT_TRUE(guiGetMacroLocal()->rows.empty()) << "NEDAC_M has no macro variables";
}

TEST_F(MeldasRun, Type1NumbersTheOffsetsOnTheHTable)
{
    loadMeldas("MELDAS_M TYPE1");
    // Assigning a vacant variable leaves the target vacant, so #101 and #102 show that #2001 and
    // #3011 have no value here. #1001 is the length offset of number 1.
    runWhole("O1\n#1001=2.5\n#101=#2001\n#102=#3011\nM30\n");
    EXPECT_EQ(offset(OffsetTable::Length, 1), 2.5);
    EXPECT_EQ(variable(1001), 2.5);
    EXPECT_FALSE(defined(101)) << "#2001 does not exist under TYPE1";
    EXPECT_FALSE(defined(102)) << "no date variables";
    loadMeldas();
    // Without TYPE1 the length offset window lies elsewhere: the write to #2401 is kept, the one
    // to #1001 is refused, and #5201 goes to record 0, which is G53.
    runWhole("O1\n#2401=1.25\n#1001=3\n#5201=7.\nM30\n");
    EXPECT_EQ(variable(2401), 1.25);
    EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 1) << "#1001 does not exist without TYPE1";
    EXPECT_EQ(workOffset(0), 7.0) << "#5201 is G53's X";
}

TEST_F(MeldasRun, PositionTriplesReadTheirOwnCells)
{
    loadMeldas();
    // G54 shifts X by 100, so X10. stands at 10 in work coordinates and at 110 in machine
    // coordinates. The programmed end and the work position agree because the move is finished
    // when they are read.
    runWhole("O1\n#5221=100.\nG54 G90 G01 X10. Y20. F500.\n#101=#5001\n#102=#5041\n#103=#5021\nM30\n");
    EXPECT_EQ(variable(101), 10.0) << "programmed end";
    EXPECT_EQ(variable(102), 10.0) << "work position";
    EXPECT_EQ(variable(103), 110.0) << "machine position";
}

// L2 P1-P6 are G54-G59 and L20 P1 is G54.1 P1, as the control numbers them; P0 (the
// external offset on the control) has no record here and sets nothing.
TEST_F(MeldasRun, G10SetsTheWorkRecordsWithoutAnExternalOffset)
{
    loadMeldas();
    // L2 takes P1 to P6 only, so P0, P7 and P-1 store nothing. L20 P1 goes to record 7, right
    // behind G59 in 6. With G55 selected, the G10 with only Y goes to record 2, and P3 with R sets
    // length offset 3.
    runWhole("O1\nG10 L2 P0 X10.\nG10 L2 P1 X15.\nG10 L2 P6 X20.\nG10 L2 P7 X30.\nG10 L2 P-1 X40.\n"
             "G10 L20 P1 X50.\nG55\nG10 Y5.\nG10 P3 R1.5\nM30\n");
    EXPECT_EQ(workOffset(1), 15.0) << "G54";
    EXPECT_EQ(workOffset(6), 20.0) << "G59";
    // Record 2 is listed for its X, which stays 0 although its Y is set to 5.
    EXPECT_EQ(workOffset(7), 50.0) << "G54.1P01";
    for (int record : {0, 2, 8, 55})
        EXPECT_EQ(workOffset(record), 0.0) << record;
    EXPECT_EQ(workOffset(2, 1), 5.0) << "G10 without L sets the current system, G55";
    EXPECT_EQ(offset(OffsetTable::Length, 3), 1.5);
}

TEST_F(MeldasRun, WorkCoordinateRequestsUseTheMeldasRecords)
{
    struct Case {
        const char* block;
        double record;
    };
    // G54 to G59 are records 1 to 6 and G54.1 Pn is 6 + n: P1 gives 7 and P48 gives 54. A fraction
    // is dropped, so P2.5 counts as P2 and gives 8. Below P1 or above P48 the number becomes -1,
    // no record.
    const Case cases[] = {{"G54", 1},          {"G59", 6},         {"G54.1 P1", 7}, {"G54.1 P48", 54},
                          {"G54.1 P49", -1},   {"G54.1 P2.5", 8},  {"G54.1 P0", -1}, {"G54.1 P-3", -1},
                          {"G54.1 P99999", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        loadMeldas();
        open(std::string("O1\n") + c.block + "\nM30\n");
        step(2);
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.record);
    }
    cncSetWorkCoordIndex(nullptr, nullptr);
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, -1) << "no external offset";
    auto name = [](int record) { return std::wstring(ncWorkOffsets().rows[static_cast<size_t>(record)].name.data()); };
    EXPECT_EQ(name(54), L"G54.1P48");
    EXPECT_EQ(name(1), L"G54");
    EXPECT_EQ(name(55), L"");
}

TEST_F(MeldasRun, M2AUnderD2ReadsBracketsInParenthesesAndCommentsInQuotes)
{
    loadMeldas("MELDAS_M2A D2");
    // Under D2 parentheses calculate, (1+2)*3 = 9, so comments stand in quotes and the open
    // parenthesis inside the first one must not count. D2/5 stores 5 because the block starts with
    // it; behind G90 the same form stores nothing.
    runWhole("O1\n\"a comment (\"\nD1=(1+2)*3 \"a comment\"\nD2/5\nG90 D3/5\nG90 G01 XD1 Y[D2] F500.\nM30\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(variable(1), 9.0) << "#1 is the first common";
    EXPECT_EQ(variable(2), 5.0) << "a slash assigns";
    EXPECT_FALSE(defined(3)) << "not after a G word";
    ASSERT_FALSE(moves().empty());
    EXPECT_DOUBLE_EQ(moves().back()[1], 9.0);
    EXPECT_DOUBLE_EQ(moves().back()[2], 5.0);
    loadMeldas("MELDAS_M2A");
    // Without D2 the roles change: parentheses hold the comment, and a lone quote inside it opens
    // nothing. #1 is a common and #101 a local.
    runWhole("O1\n(a comment \") #1=4\n#101=#1\nM30\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(variable(1), 4.0);
    EXPECT_EQ(variable(101), 4.0) << "#101 is the first local";
    EXPECT_FALSE(defined(81));
}

// On the shipped definition, whose code list refuses every G code it does not name: the
// G22 word is the block's and no error of its own.
TEST_F(MeldasRun, M2AG22BlocksHoldListsOfSettings)
{
    const std::string shipped = std::string(TX_MACHINES_DIR) + "/meldas_m2a.mch";
    ASSERT_EQ(guiFileOpenMch(std::wstring(shipped.begin(), shipped.end()).c_str()), 0);
    // The settings of the first G22 block follow each other directly or with spaces around them,
    // and each is stored. In the third block the list ends at the x, which is then read as a word
    // without a proper value.
    runWhole("O1\nG22 #500=1.5#501=-2 #502 = 3\nG22 #100=1\nG22 #5x=7\n#503=1\nM30\n");
    EXPECT_EQ(variable(500), 1.5);
    EXPECT_EQ(variable(501), -2.0);
    EXPECT_EQ(variable(502), 3.0);
    EXPECT_EQ(variable(503), 1.0);
    std::vector<long> errors;
    // Errors have codes below 0; a notice with a positive code would upset the exact comparison.
    for (long code : reported())
        if (code < 0)
            errors.push_back(code);
    EXPECT_EQ(errors, (std::vector<long>{kMsgMacroWriteRefused, kMsgBadWordValue}))
        << "#100 does not exist and the x that ends a list is a word of its own; G22 is no unknown code";
}

TEST_F(MeldasRun, M2AProgramNumbersAndDotCommentsAtTheBlockStart)
{
    loadMeldas("MELDAS_M2A");
    // The X5. behind O1234 is not run. An O. comment ends at its parenthesis, so Y2. moves;
    // without one it takes the rest of its own block only, so the Z block still moves.
    runWhole("O1\nO1234 G01 X5. F100\nO.comment) G01 Y2. F100\nO.open comment\nG01 Z-1. F100\nM30\n");
    EXPECT_EQ(ncCurrentProgramNumber(), 1234.0);
    const auto m = moves();
    ASSERT_EQ(m.size(), 2u) << "the O1234 block stops at its number";
    EXPECT_DOUBLE_EQ(m[0][1], 0.0);
    EXPECT_DOUBLE_EQ(m[0][2], 2.0);
    EXPECT_DOUBLE_EQ(m[1][3], -1.0) << "the block after an open O. comment runs";
}

// The statement request on texts outside any program: broken settings store nothing, and
// the position handed back never passes the text's end.
// M2A numbers the arguments of its own table (A #101, D #104, I #109, J #110, K #111) and
// gives each letter its first occurrence.
TEST_F(MeldasRun, M2AArgumentsTakeTheirOwnLocals)
{
    loadMeldas("MELDAS_M2A");
    runWhole("O1\nG65 L100 A1. I2. D3. J4. K5. I6.\nM30\nO100\n#1=#101\n#2=#109\n#3=#104\n#4=#110\n#5=#111\n"
             "#6=#112\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(variable(1), 1.0);
    EXPECT_EQ(variable(2), 2.0) << "I";
    EXPECT_EQ(variable(3), 3.0) << "D";
    EXPECT_EQ(variable(4), 4.0) << "J";
    EXPECT_EQ(variable(5), 5.0) << "K";
    EXPECT_FALSE(defined(6)) << "a second I makes no set";
}

TEST_F(MeldasRun, M2AG10ReadsNoLForm)
{
    struct Case {
        const char* machine;
        double g54, g55, h3;
    };
    // MELDAS_M obeys the L: L2 P1 sets G54, and the L10 block stores nothing. M2A passes over it:
    // X10. goes to the selected G55, and P3 with R1.5 sets length offset 3.
    for (const Case& c : {Case{"MELDAS_M2A", 0.0, 10.0, 1.5}, Case{"MELDAS_M", 10.0, 0.0, 0.0}}) {
        SCOPED_TRACE(c.machine);
        // The M2A case leaves 1.5 in offset 3, and the MELDAS_M case must find 0 there.
        toolOffsetMemory() = OffsetMemory{};
        loadMeldas(c.machine);
        runWhole("O1\nG55\nG10 L2 P1 X10.\nG10 L10 P3 R1.5\nM30\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(workOffset(1), c.g54);
        EXPECT_EQ(workOffset(2), c.g55) << "without L forms the block sets the current system";
        EXPECT_EQ(offset(OffsetTable::Length, 3), c.h3);
    }
}

TEST_F(MeldasRun, M2AStatementsOnBrokenTexts)
{
    loadMeldas("MELDAS_M2A");
    runWhole("O1\nM30\n");
    struct Case {
        const wchar_t* text;
        bool g22;
        long stored; // variable 1, or -1: nothing stored
        size_t end;  // where the request hands the text back
    };
    // #5x=1 stops at the x, position 2. #1=2#2= stores the 2 of its whole setting and still goes
    // on to the end, 7. The forty-digit number makes 1 + 40 + 2 = 43 characters and is passed
    // over. (O) X is consumed up to its closing parenthesis, 3, while (A) is handed back at its
    // start.
    const Case cases[] = {
        {L"#1=2", true, 2, 4},
        {L"#5x=1", true, -1, 2},
        {L"#=1=2", true, -1, 5},
        {L"#1=1=2", true, -1, 6},
        {L"#1=-", true, -1, 4},
        {L"#1234567890123456789012345678901234567890=1", true, -1, 43},
        {L"#1=2#2=", true, 2, 7},
        {L"O.no end", false, -1, 8},
        {L"(O no end", false, -1, 9},
        {L"(O) X", false, -1, 3},
        {L"(A)", false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        vardats none{};
        // Makes variable 1 vacant again, since a 2 stored by an earlier case would look like a
        // result of this one.
        meldasM2AState().WriteVariable(none, 1);
        // No block is parsed here, so the G22 that allows a list of settings is placed in the
        // block words by hand.
        BlockWord& g = ncBlockWords().at(L'G');
        g.present = c.g22 ? 1 : 0;
        g.value = 22.0;
        std::wstring text = c.text;
        StatementValue value;
        // The request returns the address where it stopped inside the text as a number; the
        // distance from the text's start is the position reached.
        auto* next = reinterpret_cast<wchar_t*>(
            hookMeldasM2A(kCncExecuteStatement, text.data(), &value, 0, nullptr, nullptr, 0));
        EXPECT_EQ(static_cast<size_t>(next - text.data()), c.end);
        EXPECT_EQ(defined(1) ? static_cast<long>(variable(1)) : -1, c.stored);
    }
}

TEST_F(MeldasRun, NedacKeepsTheExternalOffsetAndWideOffsetWindows)
{
    loadMeldas("NEDAC");
    // G54 is record 2 here, one higher than on MELDAS_M, and G54.1 Pn is 7 + n: P1 gives 8 and P48
    // gives 55. P49 would be 56 and must stay 0. #10005 reads the offset that #2005 has just set.
    runWhole("O1\n#5221=3.\n#2005=1.5\n#101=#10005\n#102=#3011\n#7001=6.\nG10 L20 P48 X2.\nG10 L20 P49 X4.\n"
             "IF[1EQ1] #103=1\nM30\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(workOffset(2), 3.0) << "#5221 is G54's X";
    EXPECT_EQ(variable(101), 1.5) << "#10005 reads offset 5";
    EXPECT_FALSE(defined(102)) << "no date variables";
    EXPECT_EQ(workOffset(8), 6.0) << "#7001 is G54.1 P1's X";
    EXPECT_EQ(workOffset(55), 2.0) << "G54.1 P48";
    EXPECT_EQ(workOffset(56), 0.0) << "no P49";
    EXPECT_EQ(variable(103), 1.0) << "IF needs no GOTO or THEN";
    loadMeldas("NEDAC F6W");
    // F6W moves the work offset variables: #2501 is now G54's X, and #5221 is refused, as is
    // #2801.
    runWhole("O1\n#2501=5.\n#5221=1.\n#2706=2.\n#2801=1.\nM30\n");
    EXPECT_EQ(workOffset(2), 5.0) << "#2501 is G54's X under F6W";
    EXPECT_EQ(workOffset(7, 2), 2.0) << "#2706 is G59's Z";
    EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 2) << "neither #5221 nor a fourth axis at #2801 under F6W";
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[8].name.data()), L"G54.1P01");
}

// NEDAC writes G54 as given even under G91 and the move after it keeps the old offset until
// G54 is selected again; the classic 0M adds in G91 and puts the offset in force at once.
TEST_F(MeldasRun, NedacG10SetsTheWorkSystemForItsNextSelection)
{
    struct Case {
        const char* machine;
        double stored, machineXAfterG10, machineXAfterSelection;
    };
    const Case cases[] = {{"NEDAC", 10.0, 0.0, 10.0}, {"FANUC_0M", 20.0, 20.0, 20.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        loadMeldas(c.machine);
        // The second G10 is still under G91. FANUC_0M adds, 10 + 10 = 20, and the next move to X0
        // already stands at machine X 20. NEDAC stores 10 both times; its move to X0 stays at
        // machine X 0, and only the repeated G54 brings it to 10.
        runWhole("O1\nG54 G90 G01 X0 Y0 F500.\nG91 G10 L2 P1 X10.\nG10 L2 P1 X10.\nG90 G01 X0 Y1.\n#101=#5021\n"
                 "G54\nG01 X0 Y2.\n#102=#5021\nM30\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(workOffset(2), c.stored) << "G54's X";
        EXPECT_DOUBLE_EQ(variable(101), c.machineXAfterG10);
        EXPECT_DOUBLE_EQ(variable(102), c.machineXAfterSelection);
    }
}

TEST_F(MeldasRun, NedacCallsForEveryBlock)
{
    loadDataMachine("meldas_m.mch", {{"MACRO       MELDAS_M", "MACRO       NEDAC"},
                                     {"CALL_CANCEL_G67     G67", "CALL_CANCEL_G67     G67\nCALL_MODAL_G661     G66.1"}});
    // X5. follows G67 and must call nothing; otherwise #100 would be 4 and #101 would be 5.
    runWhole("O1\n#100=0\nG66.1 P9400\nX1.\nX3.\nG67\nX5.\nM30\nO9400\n#100=#100+1\n#101=#24\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(variable(100), 3.0) << "at once, then for X1. and X3.";
    EXPECT_EQ(variable(101), 3.0) << "each block's words are the arguments";
}

TEST_F(MeldasRun, NedacMCallsAndEndsSubprogramsByThreeDigitMCodes)
{
    loadMeldas("NEDAC_M");
    // M123 calls O123 and M199 returns from it, giving the single move. M050 and M1 A2 neither
    // call a program nor leave a message.
    runWhole("O1\nG91\nM123\nM050\nM1 A2\nM30\nO123\nG01 X1. F100\nM199\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(moves().size(), 1u);
    EXPECT_FALSE(defined(4115)) << "no variable answers";
    struct Case {
        double g;
        double record;
    };
    // G54 to G61 give the record G - 52: 54 gives 2 and 61 gives 9. G53 is record 0. G62 and G54.1
    // are unknown to this dialect and give -1.
    for (const Case& c : {Case{53, 0}, Case{54, 2}, Case{59, 7}, Case{60, 8}, Case{61, 9}, Case{62, -1},
                          Case{54.1, -1}}) {
        // Setting the G code directly and then asking for the selection tests the numbering
        // without running a block.
        ncWorkOffsets().workGCode = c.g;
        cncSelectWorkCoordinate(nullptr, nullptr);
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.record) << c.g;
    }
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[9].name.data()), L"G61");
}

// A NEDAC_M M99 reads neither a count (L) nor a return sequence (P); NEDAC takes both.
TEST_F(MeldasRun, NedacMReturnsReadNoWords)
{
    struct Case {
        const char* machine;
        const char* program;
        size_t moves;
    };
    // L0 at the M99 ends NEDAC's repeats after one pass, while NEDAC_M makes all three. P50 sends
    // NEDAC from the X move straight to the Z move, 2 moves; NEDAC_M returns behind its call and
    // makes the Y move too, 3.
    const Case cases[] = {
        {"NEDAC_M", "M123 L3\nM30\nO123\nG01 X1. F100\nM99 L0\n", 3},
        {"NEDAC", "M98 P123 L3\nM30\nO123\nG01 X1. F100\nM99 L0\n", 1},
        {"NEDAC_M", "M123\nG01 Y1.\nN50 G01 Z-1.\nM30\nO123\nG01 X1. F100\nM99 P50\n", 3},
        {"NEDAC", "M98 P123\nG01 Y1.\nN50 G01 Z-1.\nM30\nO123\nG01 X1. F100\nM99 P50\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + ": " + c.program);
        loadMeldas(c.machine);
        runWhole(std::string("O1\nG91\n") + c.program);
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(moves().size(), c.moves);
    }
}

// With M98N, P200 N5 skips the Y move of O200 and makes 1 move; with L2 it makes 2. M98 N100
// without P enters the running program at its Z move. Without the option N5 picks no entry point,
// so all of O200 runs and makes 2. The option may also be written in small letters.
TEST_F(MeldasRun, NedacM98NEntersThePOrRunningProgramAtSequenceN)
{
    struct Case {
        const char* machine;
        const char* call;
        size_t moves;
    };
    // O200 moves Y, then X from N5; the running program moves Z from N100
    const Case cases[] = {{"NEDAC M98N", "M98 N100", 1}, {"NEDAC M98N", "M98 P200 N5", 1},
                          {"NEDAC m98n", "M98 P200 L2 N5", 2}, {"NEDAC M98N", "M98 P200", 2},
                          {"NEDAC", "M98 P200 N5", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + ": " + c.call);
        loadMeldas(c.machine);
        runWhole(std::string("O1\nG91 G01 F100\n") + c.call +
                 "\nM30\nN100 Z-1.\nM99\nO200\nY1.\nN5 X1.\nM99\n");
        EXPECT_EQ(moves().size(), c.moves);
        EXPECT_EQ(reported(), std::vector<long>{});
    }
    loadMeldas("NEDAC M98N");
    open("O1\nM98 N300\nM30\n");
    msgRebuildFilteredList(0);
    // The second step meets N300, which the running program does not have.
    step(2);
    EXPECT_EQ(timesReported(kMsgNoSequence), 1);
    EXPECT_EQ(locationOf(kMsgNoSequence), msgLocation(38, 0));
}

TEST_F(MeldasRun, NedacMG10DSetsTheDOffsetFromE)
{
    struct Case {
        const char* block;
        int offset;
        double value;
    };
    // E250 has no decimal point and counts in thousandths, 250 * 0.001 = 0.25, the same as E0.25.
    // D1999 is the last number that stores a value; D2000 and D0 store nothing, nor does D7
    // without an E.
    const Case cases[] = {{"G10 D5 E0.25", 5, 0.25}, {"G10 D6 E250", 6, 0.25}, {"G10 D1999 E1.", 1999, 1.0},
                          {"G10 D2000 E1.", 2000, 0.0}, {"G10 D0 E1.", 0, 0.0}, {"G10 D7", 7, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Each case must find zeros, since three of them expect that nothing was stored.
        toolOffsetMemory() = OffsetMemory{};
        // The second replacement widens D to four digits, which D1999 needs, and adds the E
        // address with three decimals.
        loadDataMachine("meldas_m.mch", {{"MACRO       MELDAS_M", "MACRO       NEDAC_M"}, {"D3H3", "D4E5.3H3"}});
        runWhole(std::string("O1\n") + c.block + "\nM30\n");
        if (c.offset != 2000) { // beyond the compensation numbers D2000 is reported by the D word itself
            EXPECT_EQ(reported(), std::vector<long>{});
        }
        EXPECT_EQ(offset(OffsetTable::Radius, c.offset), c.value);
        EXPECT_EQ(offset(OffsetTable::Length, c.offset), 0.0) << "the H table is not written";
    }
}

TEST_F(MeldasRun, AProgramEndOutsideTheMainProgramIsReportedAtTheDialectsLocation)
{
    struct Case {
        const char* machine;
        int32_t function;
    };
    // The same message carries the number of the dialect that reports it: 38 for NEDAC, 39 for
    // NEDAC_M.
    for (const Case& c : {Case{"NEDAC_M", 39}, Case{"NEDAC", 38}, Case{"MELDAS_M", kMeldasMessageFunction}}) {
        SCOPED_TRACE(c.machine);
        loadMeldas(c.machine);
        open("O1\nM99\n");
        step(1);
        ncCurrentProgramNumber() = 2; // as after a jump out of the main program's text
        // From here on the list can only hold what the M99 step reports.
        msgRebuildFilteredList(0);
        step(1);
        EXPECT_EQ(timesReported(kMsgReturnOutsideMain), 1);
        EXPECT_EQ(locationOf(kMsgReturnOutsideMain), msgLocation(c.function, 0));
    }
}

// A block with a G word names no program on MELDAS and NEDAC_M; NEDAC takes its O.
TEST_F(MeldasRun, AProgramNumberWithAGWordInItsBlock)
{
    struct Case {
        const char* machine;
        double number;
    };
    for (const Case& c : {Case{"MELDAS_M", 1}, Case{"NEDAC_M", 1}, Case{"NEDAC", 5}}) {
        SCOPED_TRACE(c.machine);
        loadMeldas(c.machine);
        open("O1\nO5 G90\nM30\n");
        // The second step runs the O5 block; a result of 1 is the number left by the O1 line.
        step(2);
        EXPECT_EQ(ncCurrentProgramNumber(), c.number);
    }
}

// NEDAC_M indexes a program by the whole part of its O: M123 finds "O123.7".
TEST_F(MeldasRun, NedacMIndexesProgramsByWholeNumbers)
{
    for (const char* header : {"O123.7", "O123"}) {
        SCOPED_TRACE(header);
        loadMeldas("NEDAC_M");
        runWhole(std::string("O1\nG91\nM123\nM30\n") + header + "\nG01 X1. F100\nM99\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(moves().size(), 1u);
    }
}

// Uses the MELDAS helpers on the lathe's own definition, which SetUp loads, so a test can run its
// program at once. The turning switch is global and goes off in TearDown before the base fixture
// closes, so that it does not reach the mill tests.
class Meldas500LRun : public MeldasRun {
protected:
    void SetUp() override
    {
        MeldasRun::SetUp();
        engState().turning = true; // a lathe's offsets hold diameters where turning halves them
        loadDataMachine("meldas_500l.mch");
        toolOffsetMemory().lathe = OffsetMemory::latheTables(); // other tests' values stay in the memory
    }
    void TearDown() override
    {
        engState().turning = false;
        MeldasRun::TearDown();
    }
    // Offset numbers start at 1 and the table at 0, so n must be at least 1.
    static double lathe(size_t table, size_t n) { return toolOffsetMemory().lathe[table][n - 1]; }
};

TEST_F(Meldas500LRun, G10L10WritesTheLatheTablesOfTheWordsGiven)
{
    // #101 to #104 are read before the U block and keep the first values; then U0.1 makes the X
    // value 1 + 0.1 = 1.1. P513 and P0 lie outside the forty numbers, and the L11 and L3 blocks do
    // not write these tables.
    runWhole("O1\nG10 L10 P3 X1. Z2. R0.4 Q3.\n#101=#2003\n#102=#2103\n#103=#2203\n#104=#2303\n"
             "G10 L10 P3 U0.1\nG10 L10 P513 X5.\nG10 L11 P1 X1.\nG10 L3 P1 X1.\nG10 L10 P0 X1.\n#105=#10003\n"
             "#106=#2041\nM30\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(variable(101), 1.0);
    EXPECT_EQ(variable(102), 2.0);
    EXPECT_EQ(variable(103), 0.4);
    EXPECT_EQ(variable(104), 3.0);
    EXPECT_DOUBLE_EQ(variable(105), 1.1) << "U adds, and #10003 reads the X table too";
    EXPECT_EQ(variable(2203), 0.4) << "R untouched by a block without R";
    EXPECT_EQ(variable(2303), 3.0);
    EXPECT_FALSE(defined(106)) << "forty numbers a table";
    // Number 1 is the one the L11 and L3 blocks name, so it must still be 0 in each table.
    for (size_t table = 0; table < kLatheTables; ++table)
        EXPECT_EQ(lathe(table, 1), 0.0) << table;
}

TEST_F(Meldas500LRun, G10L2SetsG53ToG59ByAbsoluteOrIncrementalWords)
{
    // W is the incremental Z word: 5 + 1 = 6 in G54. P0 stands for G53, and P7 is past G59 and
    // stores nothing.
    runWhole("O1\nG10 L2 P1 X100. Z5.\nG10 L2 P1 W1.\nG10 L2 P0 Z-3.\nG10 L2 P7 Z9.\nM30\n");
    EXPECT_EQ(workOffset(1, 0), 100.0) << "G54";
    EXPECT_EQ(workOffset(1, 2), 6.0);
    EXPECT_EQ(workOffset(0, 2), -3.0) << "G53";
    EXPECT_EQ(workOffset(7, 2), 0.0);
}

TEST_F(Meldas500LRun, WordValuesWrittenAsExpressions)
{
    // Z-[2.*3.] gives -6. S1=1500 sets the S value, which #4119 reads back. Z-7000 has no decimal
    // point and is no expression, so it counts in thousandths: -7.
    runWhole("O1\nG98 S500 M03\nG01 X10.+2. Z-[2.*3.] F100.\nS1=1500\n#101=#4119\nG01 Z-7000\nM30\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    const auto m = moves();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_DOUBLE_EQ(m[0][3], -6.0);
    EXPECT_DOUBLE_EQ(m[1][3], -7.0) << "a plain number keeps the least input increment";
    EXPECT_EQ(variable(101), 1500.0);
    std::wstring text = L"10.+2. Z1.";
    StatementValue value;
    auto* next = reinterpret_cast<wchar_t*>(hookMeldas500L(kCncExecuteStatement, text.data(), &value, 0, nullptr,
                                                           nullptr, 0));
    // The value 10.+2. takes six characters, and the request stops at the blank before Z1.
    EXPECT_EQ(next - text.data(), 6);
    EXPECT_EQ(value.value, 12.0);
    EXPECT_EQ(ncStatement().ncStatementOutcome, kStmtValue);
    // No value begins here, so the text must come back at its start.
    text = L"ZZ";
    EXPECT_EQ(reinterpret_cast<wchar_t*>(hookMeldas500L(kCncExecuteStatement, text.data(), &value, 0, nullptr, nullptr,
                                                        0)),
              text.data());
}

TEST_F(Meldas500LRun, M98CallsPLTimesFromSequenceH)
{
    // H5 enters O200 behind its W-5. block, so each of the three passes makes one move. M98 H7
    // runs O1 from N7 for the fourth, and M30 stops the run before N7 comes round again.
    runWhole("O1\nG98 S500 M03\nG01 F100.\nM98 P200 L3 H5\nM98 H7\nM30\nN7 W-1.\nM99\nO200\nW-5.\nN5 W-1.\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(moves().size(), 4u) << "three runs of O200 from N5, one of O1 from N7";
    runWhole("O1\nG98 S500 M03\nG65 P100 L2\nM30\nO100\nG01 W-1. F100.\nM99\n");
    EXPECT_EQ(moves().size(), 2u);
}

// The called program starts with locals of its own on every pass; the caller's come back.
TEST_F(Meldas500LRun, M98GivesTheSubprogramLocalsOfItsOwn)
{
    struct Case {
        const char* machine;
        const char* call;
    };
    for (const Case& c : {Case{"meldas_500l.mch", "M98 P200 L2"}, Case{"meldas_m.mch", "M98 P200 L2"}}) {
        SCOPED_TRACE(c.machine);
        loadDataMachine(c.machine);
        // Each pass finds #1 vacant and adds 1 to #100 before it sets #1 to 7. With the caller's 5
        // visible #100 would stay 0, and with the 7 kept between passes it would stop at 1.
        runWhole(std::string("O1\n#1=5.\n#100=0\n") + c.call +
                 "\n#101=#1\nM30\nO200\nIF[#1EQ#0]THEN #100=#100+1\n#1=7.\nM99\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(variable(100), 2.0) << "#1 is vacant at the start of both passes";
        EXPECT_EQ(variable(101), 5.0);
    }
}

TEST_F(Meldas500LRun, AModalCallByCodeRunsItsProgramAfterEachMove)
{
    loadDataMachine("meldas_500l.mch", {{"CALL_SUBPRO_G65     G65", "CALL_SUBPRO_G65     G65\nCALLP9010  G100  -"}});
    // G100 only registers the call; the two W moves before G67 each run O9010, the third does not.
    // O9010 makes no move, so 3 moves remain. Here the code's own program runs without an L in the
    // block.
    runWhole("O1\nG98 S500 M03\n#100=0\nG100\nG01 W-1. F100.\nW-1.\nG67\nW-1.\nM30\nO9010\n#100=#100+1\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_EQ(variable(100), 2.0) << "the lathe has no call for every block";
    EXPECT_EQ(moves().size(), 3u);
}

TEST_F(Meldas500LRun, TheLatheCycleCellIsClearedByAReset)
{
    runWhole("O1\nM30\n");
    // The request answers with the address of a cell that holds a pointer: the cell itself must
    // exist, but after the run it must hold null.
    auto* cell = reinterpret_cast<void**>(hookMeldas500L(kCncGetLatheCycle, nullptr, nullptr, 0, nullptr, nullptr, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, nullptr);
    EXPECT_EQ(hookMeldasM(kCncGetLatheCycle, nullptr, nullptr, 0, nullptr, nullptr, 0), 0) << "no cell on the mill";
}

} // namespace
