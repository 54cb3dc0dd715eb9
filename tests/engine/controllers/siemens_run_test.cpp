// SIEMENS programs through the run driver on the 840D fixture: R parameters and "$" variables
// through the calculator, the structured control flow with its faults, calls by name and the
// work-offset names of the two flavours.
#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "controllers/conv_patterns.h"
#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "core/work_offset_state.h"
#include "cycles/hole_cycles.h"
#include "engine/controllers/data_machine_run.h"
#include "macro/calculator.h"
#include "gui_macro_debugger.h"
#include "gui_vm.h"
#include "motion/vm_link.h"
#include "macro/program_flow.h"
#include "motion/motion_state.h"
#include "tools/offset_memory.h"
#include "mchdef/mch_definition.h"
#include "core/axis_table.h"
#include "core/modal_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/pos_math.h"
#include "handlers/length_comp.h"
#include "plat_text.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "support/record_codes.h"

namespace {

// Runs SIEMENS programs on the 840D machine fixture and checks what a run leaves behind: the
// recorded moves, the R parameters, the reported message codes and the engine state. SetUp loads
// the machine; a test then runs a whole program, or opens one and steps through its blocks, and
// reads the results afterwards. The derived fixtures group the moves by hole or put a swivel
// machine in place of the plain one. Engine state is shared, so several tests put back by hand a
// trace level, a stroke, a radius offset or a run kind they changed.
class SiemensRun : public DataMachineRun {
protected:
    void SetUp() override
    {
        DataMachineRun::SetUp();
        loadDataMachine("siemens_840d.mch");
    }
    // M30 is joined straight to the body, so a body that isn't empty has to end with its own
    // newline: "R1=1" without one would become "R1=1M30". Programs with subprograms behind their
    // M30 go to runWhole instead.
    void runBody(const std::string& body) { runWhole(body + "M30\n"); }
    // A row of moves() holds the motion type, then X, Y and Z, so index 1 is the X of the end
    // point. A G00 to X50 Y-10 Z32 reads {5, 50, -10, 32} and gives 50 here.
    static std::vector<double> xs()
    {
        std::vector<double> out;
        for (const auto& m : moves())
            out.push_back(m[1]);
        return out;
    }
    // Builds WHILE loops one inside the other, loop i using R parameter i as its condition. The
    // body sets that parameter to 1 at once, so every loop runs a single pass. The openings grow
    // at the end and the ENDWHILEs at the front, with one move in the innermost body: whatever the
    // depth, a run that is accepted moves once, to X = 1*5 = 5.
    static std::string nested(int depth)
    {
        std::string open, close;
        for (int i = 1; i <= depth; ++i) {
            open += "R" + std::to_string(i) + "=0\nWHILE R" + std::to_string(i) + "<1\nR" + std::to_string(i) + "=1\n";
            close = "ENDWHILE\n" + close;
        }
        return open + "G01 X=R1*5 F100\n" + close;
    }
};

TEST_F(SiemensRun, AWhileLoopOverAnRParameterMovesThreeTimes)
{
    // The condition is tested before each pass: R1 = 0, 1, 2 gives X0, X10, X20, and R1 = 3 ends
    // the loop without a move. The move to X0 counts as a record too.
    runBody("R1=0\nWHILE R1<3\nG01 X=R1*10 Y0 F500\nR1=R1+1\nENDWHILE\n");
    EXPECT_EQ(xs(), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(variable(1), 3.0);
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(SiemensRun, AnAssignmentEndsBeforeTheNextAddressWord)
{
    // R1 becomes 1 and the same block moves to X1, the next one does so with 2. The last statement
    // sets R2 = 2*2 = 4 and then R3 = 4+1 = 5; had R3 been worked out from the old R2 of 0 it
    // would be 1.
    runBody("R1=0\nR1=R1+1 G01 X=R1 F100\nR1=R1+1 G01 X=R1\nR2=R1*2 R3=R2+1\n");
    EXPECT_EQ(xs(), (std::vector<double>{1, 2}));
    EXPECT_EQ(variable(3), 5.0) << "R parameters assign in order within a statement";
    EXPECT_EQ(reported(), std::vector<long>{});
    // The sum for X is 20+1*30 = 50 and has to stop at the blank before Y. Were Y-10. drawn into
    // the expression, the block would lose its Y word.
    runBody("R1=1\nG00 X=20+R1*30 Y-10. Z32.\n");
    ASSERT_EQ(moves().size(), 1u);
    EXPECT_EQ(moves()[0], (std::vector<double>{5, 50, -10, 32})) << "a signed number after a blank is a word";
}

TEST_F(SiemensRun, DiameterProgrammingHalvesTheXWords)
{
    // The same word X40. is programmed before, during and after DIAMON: it ends at 40, at 20 and
    // at 40 again, and X60. in between at 30.
    runBody("G01 X40. F100\nDIAMON\nG01 X40.\nG01 X60.\nDIAMOF\nG01 X40.\n");
    EXPECT_EQ(xs(), (std::vector<double>{40, 20, 30, 40}));
    EXPECT_EQ(reported(), std::vector<long>{});
    runBody("DIAMON\n");
    runBody("G01 X40. F100\n");
    EXPECT_EQ(xs(), std::vector<double>{40}) << "the next run starts without it";
}

// The corner words of a block shape its corner with the next move and are gone after it;
// CR= is the arc's radius, TURN= its extra full turns.
TEST_F(SiemensRun, CornerAndArcWordsShapeTheMoves)
{
    constexpr int kLine = kLineRecord, kArcCw = kArcCwXYRecord, kArcCcw = kArcCcwXYRecord;
    const auto count = [](int code) { return recordsWithCode(code).size(); };
    // The path has two corners, at X10 Y0 and at X10 Y10, but the corner word stands only in the
    // block that ends at the first. RND=2 therefore adds one arc to the three lines and CHF=2 one
    // further line, four in all. A word that stayed active would shape the second corner as well
    // and give two arcs or five lines. RND=0 leaves the corner as it is.
    struct Case {
        const char* body;
        size_t lines, arcs;
    } cases[] = {
        {"G01 X10. Y0. F100 RND=2.\nG01 X10. Y10.\nG01 X0. Y10.\n", 3, 1}, // the second corner stays sharp
        {"G01 X10. Y0. F100 CHF=2.\nG01 X10. Y10.\nG01 X0. Y10.\n", 4, 0},
        {"G01 X10. Y0. F100 RND=0\nG01 X10. Y10.\nG01 X0. Y10.\n", 3, 0},
    };
    for (const Case& c : cases) {
        runBody(std::string("G90 G00 X0. Y0. Z0.\n") + c.body);
        // The opening G00 leaves a line record of its own, which is taken off so that the table
        // counts what the G01 blocks make.
        EXPECT_EQ(count(kLine) - 1, c.lines) << c.body;
        EXPECT_EQ(count(kArcCw) + count(kArcCcw), c.arcs) << c.body;
        EXPECT_EQ(reported(), std::vector<long>{}) << c.body;
    }
    // Runs the blocks from the origin and returns the first six values of each clockwise arc
    // record in the XY plane. G03 arcs are not collected, so the blocks passed in use G02.
    const auto arcsOf = [this](const std::string& blocks, size_t n) {
        runBody("G90 G00 X0. Y0. Z0.\n" + blocks);
        std::vector<std::vector<double>> out;
        for (const MofRecord& r : recordsWithCode(kArcCw))
            out.emplace_back(r.values.begin(), r.values.begin() + 6);
        EXPECT_EQ(out.size(), n) << blocks;
        EXPECT_EQ(reported(), std::vector<long>{}) << blocks;
        // A failed EXPECT does not stop the test, and the callers index the result directly.
        // Padding with rows of zeros keeps turns[1] within the vector when fewer arcs came out
        // than expected.
        out.resize(n, std::vector<double>(6, 0.0));
        return out;
    };
    // The chord from X0 to X10 is 10 long, exactly twice the radius, so just one centre is
    // possible, X5 Y0. A larger CR would leave two candidates, one on either side of the chord.
    const auto byRadius = arcsOf("G02 X10. Y0. CR=5. F100\n", 1);
    EXPECT_NEAR(byRadius[0][kArcCentreU], 5.0, 1e-9) << "the centre halfway along the chord";
    EXPECT_NEAR(byRadius[0][kArcCentreV], 0.0, 1e-9);
    const auto turns = arcsOf("G02 X10. Y0. I5. J0. TURN=2 F100\nG02 X0. Y0. I-5. J0.\n", 2);
    // The record counts the turns in full: the arc itself plus the two extra ones of TURN=2 make
    // 3, and a plain arc has 1.
    EXPECT_EQ(turns[0][kArcTurns], 3.0);
    EXPECT_EQ(turns[1][kArcTurns], 1.0) << "the turns went with their block";
}

TEST_F(SiemensRun, IfElseAndJumps)
{
    // With R1=2 the first IF takes its ELSE and the second is skipped. R4 AND R1 joins 1 and 2,
    // both non-zero and so true, and the jump goes forward past R5=1. BACK is then passed with R7
    // = 1, 2 and 3; at 3 the condition R7<3 fails and the backward jump is not taken.
    runBody("R1=2\nIF R1==1\nR2=1\nELSE\nR2=2\nENDIF\nIF R1>5\nR3=1\nENDIF\nR4=1\n"
            "IF R4 AND R1 GOTOF SKIP\nR5=1\nSKIP: R6=1\nR7=0\nBACK: R7=R7+1\nIF R7<3 GOTOB BACK\n");
    EXPECT_EQ(variable(2), 2.0) << "the ELSE branch";
    EXPECT_EQ(variable(3), 0.0) << "a false IF without ELSE continues after ENDIF";
    EXPECT_EQ(variable(4), 1.0);
    EXPECT_EQ(variable(5), 0.0) << "jumped over";
    EXPECT_EQ(variable(6), 1.0);
    EXPECT_EQ(variable(7), 3.0);
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(SiemensRun, RepeatRunsItsSection)
{
    // The repeated section runs from LAB1 to the block before REPEAT. R1 is 1 when REPEAT is first
    // reached and P3 adds three, which gives 4.
    runBody("R1=0\nLAB1: R1=R1+1\nREPEAT LAB1 P3\nR2=R1\n");
    EXPECT_EQ(variable(2), 4.0) << "once on the way, then three times from the REPEAT";
    // Here the section lies behind the REPEAT, so ENDLABEL has to mark its end. R1 reaches 2 in
    // the two repeats, control returns to R9=1, and the normal pass through START makes it 3.
    runBody("R1=0\nREPEAT START P2\nR9=1\nSTART: R1=R1+1\nENDLABEL:\nR2=R1\n");
    EXPECT_EQ(variable(2), 3.0) << "START to ENDLABEL twice, then once more after the REPEAT block";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// The debugger's call stack lists the open levels of the running program, innermost first:
// a REPEAT with its own block, the WHILE with the block that opened it.
TEST_F(SiemensRun, DebuggerStackListsTheOpenLevels)
{
    open("R1=0\nWHILE R1<1\nLAB1: R2=R2+1\nG01 X=R2 F100\nREPEAT LAB1 P1\nR1=1\nENDWHILE\nM30\n");
    // The stack list is a snapshot: guiSetMacroStacks has to rebuild it before the entries are
    // read. The text behind the first '>' is kept; for a line without one, find gives npos, npos +
    // 1 wraps to 0 and the whole line is kept.
    const auto blocks = [] {
        guiSetMacroStacks();
        std::vector<std::wstring> out;
        for (int32_t i = 0; i < guiGetMacroStacks()->count; ++i) {
            const std::wstring line = guiGetMacroStacks()->entries[i].text;
            out.push_back(line.substr(line.find(L'>') + 1));
        }
        return out;
    };
    std::vector<std::vector<std::wstring>> seen;
    // Twelve steps are more than this program needs. The bound ends the test with a failed
    // comparison, not a hang, should the WHILE or the REPEAT fail to finish.
    for (int i = 0; i < 12 && !engRunState().mainProgramEnded; ++i) {
        // The snapshot is taken while the G01 block is current but has not run yet. That happens
        // twice: first with just the WHILE open, then inside the single repeat, where the REPEAT
        // level lies between the block and the WHILE.
        if (prgBlockTextAt(prgText().currentBlock.start, 20) == L"G01 X=R2 F100")
            seen.push_back(blocks());
        step();
    }
    const std::vector<std::vector<std::wstring>> expected = {
        {L"G01 X=R2 F100", L"WHILE R1<1"},
        {L"G01 X=R2 F100", L"REPEAT LAB1 P1", L"WHILE R1<1"},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(SiemensRun, SixteenLevelsOpenAndTheSeventeenthIsRefused)
{
    runBody(nested(16));
    EXPECT_EQ(xs(), std::vector<double>{5});
    EXPECT_EQ(reported(), std::vector<long>{});
    // One level more than the limit: the seventeenth WHILE is met a single time because each outer
    // loop makes one pass, hence one message.
    runBody(nested(17));
    EXPECT_EQ(timesReported(kMsgTooManyLoops), 1);
}

TEST_F(SiemensRun, FlowFaultsAreReported)
{
    // Each body is expected to give its message once; messages with other codes are not looked at
    // here. In the first body GOTOF searches forward only: the first jump finds BEHIND below it,
    // while the second stands after the label and finds nothing.
    struct Case {
        std::string body;
        long message;
    } cases[] = {
        {"GOTOF BEHIND\nBEHIND: R1=1\nGOTOF BEHIND\n", kMsgJumpTargetNotFound},
        {"GOTO NOWHERE\n", kMsgJumpTargetNotFound},
        {"REPEAT\n", kMsgJumpTargetNotFound},
        {"IF R1==0\nR2=1\n", kMsgMacroIfWithoutGoto},
        {"WHILE R1<1\nR1=1\n", kMsgMacroNoEnd},
        {"ENDWHILE\n", kMsgEndWithoutLoop},
        {"ELSE\n", kMsgEndWithoutLoop},
        {"L77\n", kMsgCallProgramNotFound},
    };
    for (const Case& c : cases) {
        runBody(c.body);
        EXPECT_EQ(timesReported(c.message), 1) << c.body;
    }
}

TEST_F(SiemensRun, ProgramsAreCalledByName)
{
    // The subprograms follow the M30 of the main program in the same text, each headed by the
    // program-number character and its name, and return with M17. L10 P2 runs twice and moves to
    // X1 and X2, then SUB_A sets R2 to 7.
    runWhole("R1=0\nL10 P2\nSUB_A\nM30\nOL10\nR1=R1+1\nG01 X=R1 F100\nM17\nOSUB_A\nR2=7\nM17\n");
    EXPECT_EQ(variable(1), 2.0);
    EXPECT_EQ(variable(2), 7.0);
    EXPECT_EQ(xs(), (std::vector<double>{1, 2}));
    EXPECT_EQ(reported(), std::vector<long>{});
    // a machine whose programs are headed by another program-number character
    loadDataMachine("siemens_840d.mch", {{"PROGRAM_NUMBER    O", "PROGRAM_NUMBER    E"}});
    // The header is now EL10 while the call still says L10: the character in front of the name is
    // taken from the machine definition and is not part of the name.
    runWhole("R1=0\nL10 P2\nM30\nEL10\nR1=R1+1\nM17\n");
    EXPECT_EQ(variable(1), 2.0);
    EXPECT_EQ(reported(), std::vector<long>{});
}

// The program-number block names the running program, by the text of its word: the main
// program's name stays while a called program's header names only its own level.
TEST_F(SiemensRun, TheProgramNumberBlockNamesTheRunningProgram)
{
    // programNames has one entry per call level, the main program at index 0. The entry that L10
    // wrote at index 1 is still there after its M17 and the end of the run, which is why two names
    // are found.
    runWhole("O1234\nL10\nR2=1\nM30\nOL10\nR1=1\nM17\n");
    const SiemensState& s = siemensState();
    EXPECT_EQ(s.mainProgramName, L"1234");
    ASSERT_EQ(s.programNames.size(), 2u);
    EXPECT_EQ(s.programNames[0], L"1234");
    EXPECT_EQ(s.programNames[1], L"L10");
    EXPECT_EQ(ncMainProgramNumber(), 0.0) << "the word's value: a name has none";
    EXPECT_EQ(variable(1), 1.0);
    EXPECT_EQ(reported(), std::vector<long>{});
    open("O77\nM30\n");
    EXPECT_EQ(siemensState().mainProgramName, L"") << "the search run names nothing";

    engRunState().ncTraceLevel = 2;
    runWhole("O1234\nR1=1\nM30\n");
    engRunState().ncTraceLevel = 0;
    // The trace lines carry message code 0, so a count by code could not tell them apart; they are
    // found by their text instead.
    int traced = 0;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        traced += n->msg.code == 0 && std::wstring(n->msg.text).find(L"O1234") != std::wstring::npos;
    EXPECT_EQ(traced, 1) << "the full trace shows the program-number block";
}

TEST_F(SiemensRun, SystemVariablesAndFunctions)
{
    // Starting from tool 0 makes sure that the 4 read from $P_TOOLNO comes from this program's T4
    // M06 and not from an earlier run.
    ncToolState().currentToolNumber = 0;
    runBody("T4 M06\n$P_UIFR[1,X,TR]=5\nR1=$P_UIFR[1,X,TR]\nR2=$P_UIFR[0,X,TR]\nR3=$P_TOOLNO\n$P_TOOLNO=9\n"
            "R4=$P_TOOLNO\nR5=ATAN2(1,1)\nR6=MINVAL(3,5)\nR7=BOUND(0,10,12)\nR8=POT(3)+1\n");
    EXPECT_EQ(variable(1), 5.0);
    // The frame index is one less than the row it lands in: $P_UIFR[1] is rows[2]. Index 0, read
    // into R2, is a different row and still holds 0 after the write.
    EXPECT_EQ(ncWorkOffsets().rows[2].coords[0], 5.0) << "set 2 is the first settable frame";
    EXPECT_EQ(variable(2), 0.0);
    EXPECT_EQ(variable(3), 4.0);
    EXPECT_EQ(variable(4), 4.0) << "assigning the tool number changes nothing";
    // Angles are in degrees: ATAN2 of two equal positive sides gives 45, not 0.785.
    EXPECT_DOUBLE_EQ(variable(5), 45.0);
    EXPECT_EQ(variable(6), 3.0);
    EXPECT_EQ(variable(7), 10.0);
    EXPECT_EQ(variable(8), 10.0) << "POT squares";
    EXPECT_EQ(reported(), std::vector<long>{});
    // concatenation binds before the comparison: a text, not a truth value
    EXPECT_EQ(calcEvaluate(L"\"A\" << 1 == 1").type, kCalcNone);
    // Plain arithmetic also binds before the comparison, and here it yields a truth value: 3==3 is
    // 1.
    EXPECT_EQ(calcEvaluate(L"1+2==3").value, 1.0);
}

TEST_F(SiemensRun, AResolvedEntryListStaysBounded)
{
    // R1 runs from 1 towards 1499, so a single variable text stands for a different frame index in
    // each pass. Whichever pass meets the limit first, one message has to appear for the run and
    // not one per pass.
    runBody("R1=1\nWHILE R1<1500\n$P_UIFR[R1,X,TR]=1\nR1=R1+1\nENDWHILE\n");
    EXPECT_EQ(timesReported(kMsgBadWordValue), 1) << "the overflow is reported once";
    runBody("R1=$P_NOSUCH\n");
    EXPECT_EQ(variable(1), 0.0) << "the statement fails";
}

TEST_F(SiemensRun, WorkOffsetNamesAndSelection)
{
    runBody("");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[6].name.data()), L"G505");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[7].name.data()), L"G506");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[8].name.data()), L"G507");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[100].name.data()), L"G599");
    // From G505 on, the set is the G number less 499: 505 is 6 and 599 is 100, the last one. G54
    // to G57 are sets 2 to 5, and 58 leads to the same set as 505. G53 and G153 select set 0, and
    // a number beyond the table, such as 600, gives -1.
    struct Case {
        double g;
        double set;
    } cases[] = {{53, 0}, {153, 0}, {54, 2}, {57, 5}, {505, 6}, {58, 6}, {506, 7}, {507, 8}, {599, 100}, {600, -1}};
    for (const Case& c : cases) {
        KeywordDefinition def;
        def.value = c.g;
        // The hook is called directly with the G number as the keyword's value, so the mapping is
        // tested without a program, a parser or a move.
        siemensHook(kCncSelectWorkCoordinate, nullptr, nullptr, 0, nullptr, &def, 0);
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.set) << c.g;
    }
    loadDataMachine("siemens_840d.mch", {{"SIEMENS  840D", "SIEMENS  828D"}});
    runBody("");
    // The 828D flavour gives rows 6 and 7 other names, G58 and G59, where the 840D has G505 and
    // G506.
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[6].name.data()), L"G58");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[7].name.data()), L"G59");
}

} // namespace

namespace {

// Adds a view of the recorded moves by hole, so that a drilling test can compare positions and
// depths without knowing how many strokes a cycle makes.
class SiemensCycles : public SiemensRun {
protected:
    // The lowest Z and the last Z of the moves, per hole: a hole starts with a rapid move
    // in the plane.
    struct Hole {
        double x, y, bottom, last;
    };
    // Opens an entry whenever X or Y differs from the last entry by more than 1e-6, whatever the
    // type of the move. The start position and plain moves of the program therefore count as
    // entries too. Moves to (0,0,10), (10,0,10), (10,0,-5), (10,0,10) give two: the first with
    // bottom and last 10, the second with bottom -5 and last 10. Two holes drilled in a row at one
    // point would merge into one.
    static std::vector<Hole> holes()
    {
        std::vector<Hole> out;
        for (const auto& m : moves()) {
            if (out.empty() || std::fabs(m[1] - out.back().x) > 1e-6 || std::fabs(m[2] - out.back().y) > 1e-6)
                out.push_back({m[1], m[2], m[3], m[3]});
            out.back().bottom = std::min(out.back().bottom, m[3]);
            out.back().last = m[3];
        }
        return out;
    }
};

TEST_F(SiemensCycles, AModalCycleDrillsEachHoleOfACircle)
{
    // Six holes on a radius of 20 with no step angle given are spread 60 degrees apart: the second
    // lies at 20*cos 60 = 10 and 20*sin 60 = 17.3205. The expected values are rounded to four
    // decimals, hence the wider tolerance of 1e-4 for X and Y. Entry 0 is the start, so hole k is
    // h[k + 1].
    runBody("G90 G00 X0 Y0 Z10\nMCALL CYCLE81(10,0,2,-20)\nHOLES2(0,0,20,0,0,6)\nMCALL\nG00 X50\n");
    const std::vector<Hole> h = holes();
    ASSERT_EQ(h.size(), 8u) << "the start, six holes and the move after MCALL";
    const double expected[6][2] = {{20, 0}, {10, 17.3205}, {-10, 17.3205}, {-20, 0}, {-10, -17.3205}, {10, -17.3205}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(h[k + 1].x, expected[k][0], 1e-4) << k;
        EXPECT_NEAR(h[k + 1].y, expected[k][1], 1e-4) << k;
        EXPECT_NEAR(h[k + 1].bottom, -20.0, 1e-9) << k;
        EXPECT_NEAR(h[k + 1].last, 10.0, 1e-9) << k;
    }
    EXPECT_NEAR(h[7].bottom, 10.0, 1e-9) << "MCALL alone cancels";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// The program an MCALL names runs after each move of the caller, not after its own moves,
// until MCALL alone cancels it.
TEST_F(SiemensCycles, AModalProgramRunsAfterEachMove)
{
    // L10 is called after G00 X10. and G01 X20., but not after R5=1, which moves nothing, and not
    // after its own two Z moves, or it would call itself without end. That makes R1 = 2. The move
    // to X30. comes after the cancel and stays at Z10.
    runWhole("G90 G00 X0 Y0 Z10.\nMCALL L10\nG00 X10.\nG01 X20. F100\nR5=1\nMCALL\nG00 X30.\nM30\n"
             "OL10\nR1=R1+1\nG01 Z-5. F100\nG00 Z10.\nM17\n");
    EXPECT_EQ(variable(1), 2.0);
    const std::vector<Hole> h = holes();
    ASSERT_EQ(h.size(), 4u);
    const double expected[4][2] = {{0, 10}, {10, -5}, {20, -5}, {30, 10}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(h[k].x, expected[k][0]) << k;
        EXPECT_EQ(h[k].bottom, expected[k][1]) << k;
        EXPECT_EQ(h[k].last, 10.0) << k;
    }
    EXPECT_EQ(moves().size(), 8u) << "four moves of the caller, two of each call";
    EXPECT_EQ(reported(), std::vector<long>{});
    runBody("MCALL NOPROG\nG00 X10\n");
    EXPECT_EQ(timesReported(kMsgCallProgramNotFound), 1);
}

// A program held by MCALL runs at each point of a hole pattern, one call per point, and the
// caller goes on after the last one.
TEST_F(SiemensCycles, AModalProgramRunsAtEachPointOfAPattern)
{
    // The pattern starts at X0 with 10 to the first hole and 10 between the holes, so the points
    // are X10, X20 and X30. No hole lies at X0 itself.
    runWhole("G90 G00 X0 Y0 Z10.\nMCALL L10\nHOLES1(0,0,0,10.,10.,3)\nMCALL\nR2=1\nG00 X50.\nM30\n"
             "OL10\nR1=R1+1\nG01 Z-5. F100\nG00 Z10.\nM17\n");
    EXPECT_EQ(variable(1), 3.0);
    EXPECT_EQ(variable(2), 1.0) << "the caller goes on after the pattern";
    const std::vector<Hole> h = holes();
    ASSERT_EQ(h.size(), 5u) << "the start, three holes and the move after MCALL";
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(h[k + 1].x, 10.0 + 10.0 * k, 1e-9) << k;
        EXPECT_NEAR(h[k + 1].y, 0.0, 1e-9) << k;
        EXPECT_EQ(h[k + 1].bottom, -5.0) << k;
        EXPECT_EQ(h[k + 1].last, 10.0) << k;
    }
    EXPECT_EQ(h[4].x, 50.0);
    EXPECT_EQ(h[4].bottom, 10.0) << "MCALL alone cancels";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// A pattern with more holes than the point list holds, or wider than the machine's widest
// stroke, is refused whole with one message and drills nothing (52 million holes at 10 mm
// ran for minutes, each hole failing).
TEST_F(SiemensCycles, PatternsBeyondThePointListOrTheStrokeAreRefused)
{
    // The first three patterns run without a stroke, so the number of holes alone refuses them;
    // the second has no spacing and thus no width at all. 120 holes at 10 mm span 1190 mm, too
    // wide for a stroke of 1000. The last pattern runs from X-440 to X450, within -500 to 500, and
    // is drilled: 90 holes and the start make 91 entries.
    const struct {
        const char* pattern;
        double stroke; // of X, 0: none
        bool refused;
    } cases[] = {
        {"HOLES1(0,0,0,10.,10.,52222222)", 0, true},
        {"HOLES1(0,0,0,10.,0.,70000)", 0, true},
        {"HOLES2(0,0,20,0,0,70000)", 0, true},
        {"HOLES1(0,0,0,10.,10.,120)", 1000, true},
        {"HOLES1(-450,0,0,10.,10.,90)", 1000, false},
    };
    for (const auto& c : cases) {
        AxisRecord& x = mchDef().axes.axisRecords[1];
        // The stroke is written into the shared machine definition, into the record of X. The copy
        // goes back right after the run, before the checks, so that the next case and later tests
        // find the machine unchanged.
        const AxisRecord kept = x;
        x.limitSet = c.stroke > 0;
        x.limitMin = -c.stroke / 2;
        x.limitMax = c.stroke / 2;
        runWhole(std::string("G90 G00 X0 Y0 Z10.\nMCALL CYCLE81(10,0,2,-5)\n") + c.pattern + "\nMCALL\nM30\n");
        x = kept;
        if (c.refused) {
            EXPECT_EQ(reported(), std::vector<long>{kMsgPatternValues}) << c.pattern;
            EXPECT_EQ(holes().size(), 1u) << c.pattern << ": only the start";
        } else {
            EXPECT_EQ(reported(), std::vector<long>{}) << c.pattern;
            EXPECT_EQ(holes().size(), 91u) << c.pattern;
        }
    }
}

TEST_F(SiemensCycles, CallsParseIntoTheirLayout)
{
    std::vector<std::wstring> args;
    EXPECT_EQ(siemensParseCall(L"CYCLE81(10, 0,2,-20)", &args), 81);
    EXPECT_EQ(args, (std::vector<std::wstring>{L"10", L"0", L"2", L"-20"}));
    EXPECT_EQ(siemensParseCall(L"CYCLE84(1,\"A, B\",3)", &args), 84);
    EXPECT_EQ(args[1], L"\"A, B\"") << "a quoted argument keeps its comma and blank";
    // A quote or a bracket that is not closed and an argument of 300 characters refuse the whole
    // call with -1, where a good call returns its cycle number.
    EXPECT_EQ(siemensParseCall(L"CYCLE81(1,\"2)", &args), -1);
    EXPECT_EQ(siemensParseCall(L"CYCLE81(1,(2", &args), -1);
    EXPECT_EQ(siemensParseCall(L"CYCLE81(" + std::wstring(300, L'1') + L")", &args), -1);
    runLastBlock("G90 G00 X0 Y0 Z10\n", "CYCLE81(10,0,2,-20)");
    ASSERT_FALSE(moves().empty());
    double bottom = 10.0;
    for (const auto& m : moves())
        bottom = std::min(bottom, m[3]);
    EXPECT_EQ(bottom, -20.0) << "depth d3 - d1";
}

// CYCLE85 bores in at its feed and draws back at its retract feed, not the other way round.
TEST_F(SiemensCycles, BoringFeedsInAndOutAtItsTwoFeeds)
{
    // The last two arguments are the feeds, 100 in and 500 out, against a programmed feed of 300.
    // After the cycle 100 is left as the modal feed; with the two swapped, 500 would be found
    // here.
    runLastBlock("G90 G00 X0 Y0 Z10\nG01 F300\n", "CYCLE85(10,0,2,-20,0,0,100,500)");
    EXPECT_EQ(ncModal().feedModal, 100.0) << "the feed into the hole";
    EXPECT_EQ(ncHoleCycleState().cycRetractFeed, 0.0) << "the retract feed holds for the cycle only";
    double bottom = 10.0;
    for (const auto& m : moves())
        bottom = std::min(bottom, m[3]);
    EXPECT_EQ(bottom, -20.0);
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(SiemensCycles, IgnoredAndUndefinedCycles)
{
    // This number is passed over quietly: no move and no message, unlike the calls below, which
    // are reported.
    runLastBlock("G90 G00 X0 Y0 Z10\n", "CYCLE999(1,2,3)");
    EXPECT_TRUE(moves().empty());
    EXPECT_EQ(reported(), std::vector<long>{});
    // the refused call is named once: by its block, or after the block that made it
    const struct {
        const char* before;
        const char* block;
        const wchar_t* detail;
    } refused[] = {
        {"", "CYCLE12(1,2)", L"CYCLE12(1,2)"},
        {"", "N20 HOLES7(1,2)", L"N20 HOLES7(1,2)"},
        {"MCALL CYCLE12(1,2)\n", "G00 X20", L"G00 X20:CYCLE12(1,2)"},
    };
    // Comparing the whole list also proves that there is one message per case. The MCALL case is
    // reported by the block G00 X20 with the call behind a colon, because a modal cycle is not run
    // until a move asks for it.
    for (const auto& c : refused) {
        runLastBlock(std::string("G90 G00 X0 Y0 Z10\n") + c.before, c.block);
        std::vector<std::wstring> details;
        for (const MessageNode* n = msgList()->first; n; n = n->next)
            if (n->msg.code == kMsgBadWordValue)
                details.emplace_back(n->msg.detail);
        EXPECT_EQ(details, std::vector<std::wstring>{c.detail}) << c.block;
    }
    runLastBlock("G90 G00 X0 Y0 Z10\n", "CYCLE81(1,\"2)");
    EXPECT_EQ(reported(), std::vector<long>{kMsgBadWordValue});
}

} // namespace

namespace {

TEST_F(SiemensRun, FrameCommandsPutTheirRecords)
{
    runLastBlock("G90 G00 X0 Y0 Z0\n", "TRANS X10");
    const auto translation = recordsWithCode(6408);
    ASSERT_EQ(translation.size(), 1u);
    EXPECT_EQ(std::vector<double>(translation[0].values.begin(), translation[0].values.begin() + 3),
              (std::vector<double>{10, 0, 0}));
    EXPECT_TRUE(moves().empty()) << "the words are the frame's, not a move";
    // The cancel is told apart by its record: a different code with -1 as its first value, and no
    // translation record beside it.
    runLastBlock("G90 G00 X0 Y0 Z0\n", "TRANS");
    ASSERT_FALSE(recordsWithCode(4206).empty());
    EXPECT_EQ(recordsWithCode(4206).back().values[0], -1.0) << "TRANS alone cancels";
    EXPECT_TRUE(recordsWithCode(6408).empty());
    runLastBlock("G90 G00 X0 Y0 Z0\nG18\n", "ROT RPL=30");
    const auto rotation = recordsWithCode(6512);
    ASSERT_EQ(rotation.size(), 1u);
    EXPECT_EQ(std::vector<double>(rotation[0].values.begin(), rotation[0].values.begin() + 3),
              (std::vector<double>{0, 30, 0}))
        << "about Y, the normal of the ZX plane";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// The frames move where the program's points are cut: the tool's machine position after
// each block of a program run block by block.
TEST_F(SiemensRun, FramesMoveTheProgramsPoints)
{
    // The position is the one expected after the block ran; a frame block changes the frame but
    // leaves the tool where it is. TRANS and ROT replace the frame, ATRANS and AROT build on it.
    // After TRANS X10. and AROT Z90., the point X10 Y0 turns to (0,10) and is shifted to (10,10).
    // AROT RPL=90. brings the turn to 180 degrees, so ATRANS X5. moves the zero the other way,
    // from 10 to 5.
    struct Case {
        const char* block;
        txpos machine;
    } cases[] = {
        {"G90 G00 X0. Y0. Z0.", {0, 0, 0}},
        {"TRANS X10. Y5.", {0, 0, 0}},
        {"G01 X0. Y0. F100", {10, 5, 0}},
        {"G01 X20.", {30, 5, 0}}, // the frame stays for the blocks that follow
        {"ATRANS X5.", {30, 5, 0}},
        {"G01 X0. Y0.", {15, 5, 0}},
        {"ROT Z90.", {15, 5, 0}}, // replaces the translations
        {"G01 X10. Y0.", {0, 10, 0}},
        {"TRANS X10.", {0, 10, 0}},
        {"AROT Z90.", {0, 10, 0}}, // turns about the translated zero
        {"G01 X10. Y0.", {10, 10, 0}},
        {"G01 X0. Y10.", {0, 0, 0}},
        {"AROT RPL=90.", {0, 0, 0}},
        {"G01 X10. Y0.", {0, 0, 0}},
        {"ATRANS X5.", {0, 0, 0}}, // along the axes the frame turned
        {"G01 X0. Y0.", {5, 0, 0}},
        {"TRANS", {5, 0, 0}},
        {"G01 X10. Y0.", {10, 0, 0}},
        {"G18", {10, 0, 0}},
        {"ROT RPL=90.", {10, 0, 0}},
        {"G01 X10. Y0. Z0.", {0, 0, -10}},
        {"G01 X0. Z10.", {10, 0, 0}},
        {"ROT", {10, 0, 0}},
        {"G01 X0. Z10.", {0, 0, 10}},
        {"G17", {0, 0, 10}},
        {"TRANS X10.", {0, 0, 10}},
        {"TRAFOOF", {0, 0, 10}}, // resets the frame too
        {"G01 X0. Y0. Z0.", {0, 0, 0}},
    };
    std::string program;
    for (const Case& c : cases)
        program += std::string(c.block) + "\n";
    open(program + "M30\n");
    // A step runs one block and the table is also the source of the program, so the order of its
    // rows is the order of the blocks. A row added in the middle changes the frame for all the
    // rows after it.
    for (const Case& c : cases) {
        step();
        const txpos at = motPathMotion().lastPosition;
        EXPECT_NEAR(at.x, c.machine.x, 1e-9) << c.block;
        EXPECT_NEAR(at.y, c.machine.y, 1e-9) << c.block;
        EXPECT_NEAR(at.z, c.machine.z, 1e-9) << c.block;
    }
    EXPECT_EQ(reported(), std::vector<long>{});
    runBody("TRANS X10.\nAROT RPL=30.\n");
    runBody("G01 X1. F100\n");
    EXPECT_NEAR(motPathMotion().lastPosition.x, 1.0, 1e-9) << "the next run starts without the frame";
    EXPECT_NEAR(motPathMotion().lastPosition.y, 0.0, 1e-9);
}

// A solid-angle rotation with one angle turns as the rotation about that axis does; the
// two angles turn about the plane's first axis, then its turned second one.
TEST_F(SiemensRun, SolidAnglesTurnAsRotationsDo)
{
    // Moves 10 along each axis in turn under the given frame and returns the nine machine
    // coordinates of the three ends. Together they fix the shift and the turn of the frame, so two
    // frames with equal results act alike on every point.
    const auto endsOf = [this](const std::string& frame) {
        open("G90 G00 X0. Y0. Z0.\n" + frame + "\nG01 X10. Y0. Z0. F100\nG01 X0. Y10. Z0.\nG01 X0. Y0. Z10.\nM30\n");
        // Two steps cover the start block and a frame of one line; each newline inside the frame
        // text adds a block. "G18\nROTS Z30." has one newline and needs three steps, after which
        // the next step is the first of the three moves.
        step(2 + static_cast<int>(std::count(frame.begin(), frame.end(), '\n')));
        std::vector<double> ends;
        for (int k = 0; k < 3; ++k) {
            step();
            const txpos at = motPathMotion().lastPosition;
            ends.insert(ends.end(), {at.x, at.y, at.z});
        }
        EXPECT_EQ(reported(), std::vector<long>{}) << frame;
        return ends;
    };
    struct Case {
        const char* solid;
        const char* same;
    } cases[] = {
        {"ROTS X30.", "ROT X30."},
        {"ROTS Y30.", "ROT Y30."},
        {"ROTS X30. Y20.", "ROT X30.\nAROT Y20."},
        {"TRANS X5.\nAROTS Y20.", "TRANS X5.\nAROT Y20."},
        {"G18\nROTS Z30.", "G18\nROT Z30."},
    };
    for (const Case& c : cases) {
        const std::vector<double> solid = endsOf(c.solid), same = endsOf(c.same);
        ASSERT_EQ(solid.size(), same.size());
        for (size_t k = 0; k < solid.size(); ++k)
            EXPECT_NEAR(solid[k], same[k], 1e-9) << c.solid << " value " << k;
    }
}

TEST_F(SiemensRun, TraoriAppliesItsTypeOnceAndRefusesMixedOrientationWords)
{
    runBody("TRAORI\n");
    // The type applied last is 0 after TRAORI alone, 1 once a block with A2, B2 and C2 has run,
    // and -1 after TRAFOOF, when nothing is applied.
    EXPECT_EQ(siemensState().lastOffsetType, 0);
    siemensTransformation(1);
    EXPECT_EQ(siemensState().lastOffsetType, 0) << "TRAORI twice: the type is applied once";
    runBody("TRAORI\nG01 X1. A2=0 B2=0 C2=1 F100\n");
    EXPECT_EQ(xs(), std::vector<double>{1}) << "the block runs rewritten to I=, J=, K=";
    EXPECT_EQ(siemensState().lastOffsetType, 1);
    EXPECT_EQ(reported(), std::vector<long>{});
    // A2 and C3 belong to two different ways of giving the tool direction; together in one block
    // they give a syntax message.
    runBody("TRAORI\nG01 X1 A2=0 C3=1 F100\n");
    EXPECT_EQ(timesReported(kMsgWordSyntax), 1);
    runBody("TRAORI\nTRAFOOF\n");
    EXPECT_EQ(siemensState().transformation, 0);
    EXPECT_EQ(siemensState().lastOffsetType, -1);
}

} // namespace

namespace {

TEST_F(SiemensRun, OverlongTextsAreReportedNotCut)
{
    // Three texts that are too long in different places: a statement with 600 blanks inside its
    // sum, a modal call with an argument of 520 digits, and a direct call with one of 300. Cut
    // short, a sum or a number would still be readable and run with a wrong value, so a message
    // and no move are demanded.
    const std::string longSum = "R1=1" + std::string(600, ' ') + "+1\n";
    const std::string longCall = "MCALL CYCLE81(" + std::string(520, '1') + ")\n";
    const std::string longArgument = "CYCLE81(" + std::string(300, '1') + ")\n";
    for (const std::string& body : {longSum, longCall, longArgument}) {
        runBody(body);
        EXPECT_EQ(reported(), std::vector<long>{kMsgBadWordValue}) << body.substr(0, 20);
        EXPECT_TRUE(moves().empty());
    }
    EXPECT_EQ(variable(1), 0.0) << "the long statement did not run";
    EXPECT_EQ(siemensState().modalKind, kModalNone);
}

TEST_F(SiemensRun, AnUndefinedCycleIsQuietInTheSearchRun)
{
    runBody("");
    msgRebuildFilteredList(0);
    const int32_t kind = engRunState().runKind;
    // The run kind is switched by hand to the search run and put back straight after the call. The
    // same call made twice then differs in nothing else, which shows that the run kind decides
    // whether it is reported.
    engRunState().runKind = kRunPreScan;
    siemensCycleCall(L"CYCLE12(1,2)");
    engRunState().runKind = kind;
    EXPECT_EQ(reported(), std::vector<long>{});
    siemensCycleCall(L"CYCLE12(1,2)");
    EXPECT_EQ(reported(), std::vector<long>{kMsgBadWordValue});
}

} // namespace

namespace {

// The radius compensation reads blocks ahead: their statements run once, when the block runs.
TEST_F(SiemensRun, StatementsReadAheadRunOnce)
{
    toolSetOffset(OffsetTable::Radius, 1, false, 5.0);
    // R1 goes to 1 and then 2, so the moves aim at X21 and Y22. A statement run both while reading
    // ahead and when its block is due would leave R1 above 2.
    runBody("G90 G00 X0 Y0\nG41 D1 G01 X10. Y10. F100\nR1=R1+1 G01 X=20+R1\nR1=R1+1 G01 Y=20+R1\nG40 G01 X50.\n");
    EXPECT_EQ(variable(1), 2.0);
    toolSetOffset(OffsetTable::Radius, 1, false, 0.0);
}

} // namespace

namespace {

// CYCLE800 on the 840D fixture given a swivel head B on a rotary table C.
class SiemensSwivelRun : public SiemensRun {
protected:
    void SetUp() override
    {
        // Calls the base fixture and passes over SiemensRun::SetUp, which would first load the
        // plain 840D machine.
        DataMachineRun::SetUp();
        loadSwivelMachine();
    }
    // Edits the machine file by replacing text. Each replacement repeats the text it matched,
    // since the Z_AXIS row and the RAPIDRATE row have to stay. The lines in more are put directly
    // before RAPIDRATE, so they must end with a newline. The reference point 100 200 300 is where
    // the retraction tests expect the tool.
    void loadSwivelMachine(const std::string& more = "")
    {
        loadDataMachine("siemens_840d.mch", {{"Z_AXIS      Z  3  +GZ", "Z_AXIS      Z  3  +GZ\nB_AXIS      B  4  +GB\n"
                                                                       "C_AXIS      C  5  +GC\nMULTIAXIS   SPN_B 0 0 0 1 1 1 0"},
                                             {"RAPIDRATE", "MACHINE_REFERENCE_POINT  100 200 300\n" + more + "RAPIDRATE"}});
    }
    // Where the tilted frame's axis goes, in machine directions.
    static txpos axisOfFrame(const txpos& axis)
    {
        const Affine4& f = ncPathToolState().frameMatrix;
        // Mapping both the origin and the tip and taking the difference removes the shift of the
        // frame and leaves its direction. Rounding to nine decimals clears remainders such as the
        // cosine of 90 degrees, which allows exact comparison, and adding 0.0 turns a negative
        // zero into a plain one.
        const txpos o = affineApply(f, {0, 0, 0}), p = affineApply(f, axis);
        return {std::round((p.x - o.x) * 1e9) / 1e9 + 0.0, std::round((p.y - o.y) * 1e9) / 1e9 + 0.0,
                std::round((p.z - o.z) * 1e9) / 1e9 + 0.0};
    }
    // Writes a CYCLE800 block with the angles a and b acting axis by axis in the order X, Y, Z, a
    // third angle of 0 and no zero point. Direction 0 tilts the frame without turning the head.
    // The distance matters for retraction 5.
    static std::string swivel(double a, double b, int direction, int retraction = 0, double distance = 0)
    {
        return "CYCLE800(" + std::to_string(retraction) + ",\"TC1\",0,57,0,0,0," + std::to_string(a) + "," + std::to_string(b) + ",0,0,0,0," +
               std::to_string(direction) + "," + std::to_string(distance) + ")\n";
    }
};

// The zero point after the swivel moves the program zero along the swivelled axes, until the
// swivel is cancelled or replaced.
TEST_F(SiemensSwivelRun, TheZeroPointMovesAlongTheSwivelledAxes)
{
    // The same 30 degree swivel as below, with 10 as the Z of the zero point after it. Programmed
    // zero must then lie 10 further along the tilted Z axis, about 5 in X and 8.66 in Z.
    const std::string withZero = "CYCLE800(0,\"TC1\",0,57,0,0,0,0,30,0,0,0,10,0,0)\n";
    const std::string move = "G01 X0 Y0 Z0 F100\n";
    const auto lastMove = [] { return ncModal().machinePos; }; // where the move put the tool
    runBody("G00 X5. Y5. Z5.\n" + swivel(0, 30, 0) + move);
    const txpos plain = lastMove();
    runBody("G00 X5. Y5. Z5.\n" + withZero + move);
    const txpos shifted = lastMove();
    const txpos z = axisOfFrame({0, 0, 1});
    EXPECT_NEAR(shifted.x - plain.x, 10 * z.x, 1e-6);
    EXPECT_NEAR(shifted.y - plain.y, 10 * z.y, 1e-6);
    EXPECT_NEAR(shifted.z - plain.z, 10 * z.z, 1e-6);
    EXPECT_NE(shifted.x, plain.x);
    EXPECT_EQ(reported(), std::vector<long>{});
    runBody("G00 X5. Y5. Z5.\n" + withZero + swivel(0, 30, 0) + move);
    EXPECT_EQ(lastMove().x, plain.x) << "the next swivel replaces the zero point";
    runBody("G00 X5. Y5. Z5.\n" + withZero + "CYCLE800()\n" + move);
    EXPECT_EQ(lastMove().x, 0.0) << "cancelled with the swivel";
    EXPECT_EQ(lastMove().z, 0.0);
}

// The tool leaves the work before the frame turns: each retraction a rapid move of its own,
// to the machine's reference point or up the tool axis.
TEST_F(SiemensSwivelRun, TheToolRetractsBeforeTheFrameTurns)
{
    constexpr double kRapid = 5; // the motion type of a rapid line
    // All cases start at X10 Y20 Z5. Retraction 1 goes up to the reference Z, 2 then goes on to
    // the reference X and Y in a second move, and 5 climbs its distance, 5+15 = 20. The path is
    // straight up although the swivel asks for 30 degrees, because the frame has not turned yet.
    struct Case {
        int retraction;
        double distance;
        std::vector<std::vector<double>> ends; // X, Y, Z of the rapid moves after the start
    } cases[] = {
        {0, 0, {}},
        {1, 0, {{10, 20, 300}}},
        {2, 0, {{10, 20, 300}, {100, 200, 300}}},
        {5, 15, {{10, 20, 20}}},
    };
    for (const Case& c : cases) {
        runBody("G00 X10. Y20. Z5.\n" + swivel(0, 30, 0, c.retraction, c.distance));
        std::vector<std::vector<double>> ends;
        // Rapid moves that end at the start point are left out, the opening G00 among them, so
        // only the retractions remain.
        for (const auto& m : moves())
            if (m[0] == kRapid && (std::fabs(m[1] - 10) > 1e-9 || std::fabs(m[2] - 20) > 1e-9 || std::fabs(m[3] - 5) > 1e-9))
                ends.push_back({m[1], m[2], m[3]});
        EXPECT_EQ(ends, c.ends) << c.retraction;
        EXPECT_EQ(reported(), std::vector<long>{}) << c.retraction;
    }
    runBody("G00 X10. Y20. Z5.\nCYCLE800(1,\"TC1\",0,0,0,0,0,0,45,0,0,0,0,-1,0)\n");
    EXPECT_EQ(moves().size(), 1u) << "a swivel that cannot run does not retract either";
}

// A length compensation along the tool axis is off while the tool retracts and the frame
// turns, and on again with its offset afterwards.
TEST_F(SiemensSwivelRun, TheToolAxisCompensationIsLiftedAroundTheSwivel)
{
    // Whether a set-position record comes before the first move of the block.
    const auto positionBeforeMoving = [] {
        // The first record of either kind decides; other records before it are passed over, and a
        // block with neither counts as no.
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kSetPositionRecord || r.code == kLineRecord)
                return r.code == kSetPositionRecord;
        return false;
    };
    const std::string compensated = "G00 X10. Y20. Z5.\nT3 H3\nTRAORI\nTRAFOOF\n";
    for (const bool cancel : {false, true}) {
        // The first run shows that the prepared blocks leave the compensation on and gives its
        // offset number. The same blocks are then run again with the swivel or its cancel as the
        // last block, which has to end in that state.
        runBody(compensated);
        ASSERT_EQ(ncModal().lengthCompMode, kLengthCompToolAxis);
        const int32_t offset = ncLengthComp().lengthOffsetNumber;
        runLastBlock(compensated, cancel ? "CYCLE800(1,\"0\")" : swivel(0, 30, 0, 1));
        EXPECT_EQ(ncModal().lengthCompMode, kLengthCompToolAxis) << cancel;
        EXPECT_EQ(ncLengthComp().lengthOffsetNumber, offset) << cancel;
        EXPECT_TRUE(positionBeforeMoving()) << "the position without the compensation before the retraction";
        EXPECT_EQ(reported(), std::vector<long>{}) << cancel;
    }
    runLastBlock("G00 X10. Y20. Z5.\n", swivel(0, 30, 0, 1));
    EXPECT_FALSE(positionBeforeMoving()) << "without a compensation the retraction comes first";
}

// Retraction 4 runs up the tool axis until the first linear axis reaches its stroke; it
// needs the machine model, without which the tool retracts in Z to the reference point.
TEST_F(SiemensSwivelRun, RetractionFourRunsUpTheToolAxisToTheStrokes)
{
    loadSwivelMachine("AXIS_LIMIT_MINMAX 3 -100. 80.\n");
    const auto retractedZ = [this] {
        runBody("G00 X10. Y20. Z5.\n" + swivel(0, 30, 0, 4));
        // Row 0 is the move to the start, row 1 the retraction. With no retraction an empty row is
        // returned, so the comparison fails without reading past the end.
        const auto ends = moves();
        return ends.size() >= 2 ? ends[1] : std::vector<double>{};
    };
    EXPECT_EQ(retractedZ(), (std::vector<double>{5, 10, 20, 300})) << "no machine model";
    ASSERT_GE(vmLoadModel(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    const std::vector<double> withModel = retractedZ();
    // The model is shared, so it is unloaded before the result is checked: a failing check then
    // cannot leave it loaded for later tests.
    guiClearVmErrList();
    vmUnloadModel();
    EXPECT_EQ(withModel, (std::vector<double>{5, 10, 20, 80})) << "up to the Z stroke";
}

// With the frame swivelled the tool axis leans: retraction 4 stops where the first stroke
// comes, retraction 5 after its distance, both along that axis in machine directions.
TEST_F(SiemensSwivelRun, TheRetractionFollowsALeaningToolAxis)
{
    loadSwivelMachine("AXIS_LIMIT_MINMAX 1 -60. 60.\nAXIS_LIMIT_MINMAX 3 -100. 80.\n");
    ASSERT_GE(vmLoadModel(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    struct Run {
        txpos start, end, axis;
    };
    const auto retract = [this](int mode, double distance) {
        // The first swivel leans the frame without moving. The second has the same angles and adds
        // the retraction, which therefore starts with the axis already leaning. Two steps reach
        // the start position and the third one is the retraction; as both swivels are equal, the
        // axis read afterwards is the one it followed.
        open("G00 X10. Y20. Z5.\n" + swivel(0, 45, 0) + swivel(0, 45, 0, mode, distance) + "M30\n");
        step(2);
        Run r;
        r.start = ncModal().machinePos;
        step();
        r.end = ncModal().machinePos;
        r.axis = axisOfFrame({0, 0, 1});
        return r;
    };
    const Run toStroke = retract(4, 0), byDistance = retract(5, 10);
    guiClearVmErrList();
    vmUnloadModel();
    // The length of the move along the tool axis, as the dot product with the unit axis.
    // Multiplied by the axis again it must give back the X and Z of the move, which rules out any
    // sideways part.
    const auto along = [](const Run& r) {
        return (r.end.x - r.start.x) * r.axis.x + (r.end.y - r.start.y) * r.axis.y + (r.end.z - r.start.z) * r.axis.z;
    };
    for (const Run& r : {toStroke, byDistance}) {
        ASSERT_GT(std::fabs(r.axis.x), 0.5) << "the frame leans by 45 degrees";
        EXPECT_NEAR(r.end.x - r.start.x, along(r) * r.axis.x, 1e-6);
        EXPECT_NEAR(r.end.y - r.start.y, 0.0, 1e-9);
        EXPECT_NEAR(r.end.z - r.start.z, along(r) * r.axis.z, 1e-6);
    }
    const Run& r = toStroke;
    // The way to each stroke measured along the leaning axis. Leaning towards +X from X10 Z5 it is
    // 50/0.7071 = 70.7 to X60 and 75/0.7071 = 106.1 to Z80, so X stops the tool. The assertion on
    // axis.x above also keeps this division away from zero.
    const double toX = ((r.axis.x > 0 ? 60.0 : -60.0) - r.start.x) / r.axis.x, toZ = (80.0 - r.start.z) / r.axis.z;
    EXPECT_NEAR(along(r), std::min(toX, toZ), 1e-6) << "the nearer stroke stops it";
    EXPECT_NEAR(along(byDistance), 10.0, 1e-6);
}

TEST_F(SiemensSwivelRun, TheToolTurnsNormalToTheSwivelledPlane)
{
    runBody("G00 Z50\n" + swivel(0, 45, 1));
    // The amount alone is checked because the same plane can be reached with the head tilted to
    // either side.
    EXPECT_NEAR(std::fabs(ncModal().programRotary.y), 45.0, 1e-9) << "the head tilts by the angle";
    const txpos z = axisOfFrame({0, 0, 1});
    EXPECT_NEAR(std::fabs(z.x), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(z.z, std::sqrt(0.5), 1e-9);
    EXPECT_EQ(reported(), std::vector<long>{});
    EXPECT_TRUE(siemensState().swivel.flags & kSwivelApplied);

    runBody("G00 Z50\n" + swivel(0, 45, 1) + "CYCLE800()\n");
    EXPECT_EQ(axisOfFrame({0, 0, 1}).z, 1.0) << "CYCLE800 without arguments cancels the swivel";
    EXPECT_FALSE(siemensState().swivel.flags & kSwivelApplied);

    runBody("G00 Z50\n" + swivel(0, 30, 0));
    EXPECT_EQ(ncModal().programRotary.y, 0.0) << "direction 0 tilts the frame only";
    EXPECT_NEAR(axisOfFrame({0, 0, 1}).z, std::cos(30 * std::acos(-1.0) / 180), 1e-9);
}

// Axis by axis, each rotation turns about the axes the ones before it left.
TEST_F(SiemensSwivelRun, AnglesActAxisByAxis)
{
    // The B turn alone sends Z to bOfZ, and the frame of the A turn is then applied to that
    // direction. The combined swivel must give the same vector: A acts on the result of B, as it
    // does when B turns about axes A has already moved.
    runBody(swivel(0, 90, 0));
    const txpos bOfZ = axisOfFrame({0, 0, 1});
    runBody(swivel(90, 0, 0));
    const txpos aOfBOfZ = axisOfFrame(bOfZ);
    runBody(swivel(90, 90, 0));
    const txpos both = axisOfFrame({0, 0, 1});
    EXPECT_EQ(both.x, aOfBOfZ.x);
    EXPECT_EQ(both.y, aOfBOfZ.y);
    EXPECT_EQ(both.z, aOfBOfZ.z);
    EXPECT_NE(both.x, 0.0) << "about fixed axes Z would end on the Y axis";
    EXPECT_EQ(reported(), std::vector<long>{});
    runBody("CYCLE800(0,\"TC1\",0,0,0,0,0,0,45,0,0,0,0,-1,0)\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgBadWordValue}) << "an axis order naming no axis is not run";
}

// Solid and projection angles name the plane another way; each gives the frame that the
// equivalent turns axis by axis give, so the two are compared axis by axis of the frame.
TEST_F(SiemensSwivelRun, SolidAndProjectionAnglesGiveTheirPlanes)
{
    // Taken two bits at a time from the low end, with 1, 2, 3 for X, Y, Z, the orders spell their
    // names: 57 = 1 + 2*4 + 3*16 is X, Y, Z, and 27 = 3 + 2*4 + 1*16 is Z, Y, X.
    constexpr int kSolid = 0x40, kProjection = 0x80, kXYZ = 57, kZYX = 27, kZXY = 39;
    const auto call = [](int mode, double a, double b, double c) {
        return "CYCLE800(0,\"TC1\",0," + std::to_string(mode) + ",0,0,0," + std::to_string(a) + "," + std::to_string(b) +
               "," + std::to_string(c) + ",0,0,0,0,0)\n";
    };
    using Frame = std::array<txpos, 3>;
    // Runs the plane selection and one swivel with direction 0, then returns where the frame's
    // three axes point. Whole frames can be compared this way, including a twist about the normal
    // that the normal alone would not show.
    const auto frameOf = [&](const std::string& plane, int mode, double a, double b, double c) {
        runBody(plane + call(mode, a, b, c));
        EXPECT_EQ(reported(), std::vector<long>{}) << mode;
        return Frame{axisOfFrame({1, 0, 0}), axisOfFrame({0, 1, 0}), axisOfFrame({0, 0, 1})};
    };
    const auto expectAxis = [](const txpos& got, const txpos& want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-9) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9) << what;
        EXPECT_NEAR(got.z, want.z, 1e-9) << what;
    };
    const auto expectSame = [&](const Frame& got, const Frame& want, const char* what) {
        for (size_t k = 0; k < 3; ++k)
            expectAxis(got[k], want[k], std::string(what) + ", axis " + std::to_string(k));
    };
    expectSame(frameOf("", kSolid, 30, 40, 0), frameOf("", kZYX, 30, 40, 0), "solid: about Z, then the turned Y");
    expectSame(frameOf("", kProjection, 30, 0, 0), frameOf("", kXYZ, 30, 0, 0), "one projection angle");
    expectSame(frameOf("G18\n", kProjection, 25, 0, 0), frameOf("G18\n", kZXY, 25, 0, 0), "in the ZX plane about Z");

    // With both angles the plane holds X turned as Y alone would turn it, and Y turned as X
    // alone would turn it: the turned X is the first, the normal is square to both.
    const auto dot = [](const txpos& a, const txpos& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    // Angles of 30 and 20 are set against two separate frames with one turn each. The normal must
    // be square to the X of one and the Y of the other, and the two lower bounds of 0.1 make sure
    // it really leans both ways.
    const Frame both = frameOf("", kProjection, 30, 20, 0);
    const Frame aboutY = frameOf("", kXYZ, 0, 20, 0), aboutX = frameOf("", kXYZ, 30, 0, 0);
    expectAxis(both[0], aboutY[0], "the turned X");
    EXPECT_NEAR(dot(both[2], aboutY[0]), 0.0, 1e-9);
    EXPECT_NEAR(dot(both[2], aboutX[1]), 0.0, 1e-9);
    EXPECT_GT(std::fabs(both[2].x), 0.1);
    EXPECT_GT(std::fabs(both[2].y), 0.1);
    // The third angle turns that plane about its normal.
    const Frame turned = frameOf("", kProjection, 30, 20, 15);
    expectAxis(turned[2], both[2], "the normal stays");
    // Turning within the plane leaves the angle between the old and the new X equal to the third
    // angle, so their product is cos 15.
    EXPECT_NEAR(dot(turned[0], both[0]), std::cos(15 * std::acos(-1.0) / 180), 1e-9);
}

TEST_F(SiemensRun, AToolIsSelectedByItsName)
{
    constexpr long kMsgToolChangeTrace = 9075;
    ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol").c_str(), 0), 0);
    tagToolList* ball = txlGetToolAttr(toolChannelRecord(0).magazine, 2);
    ASSERT_NE(ball, nullptr);
    // The name in T="..." is compared with the comment text of the tools. Writing it into tool 2
    // of the loaded file makes 2 the number that $P_TOOLNO must return.
    std::wcsncpy(ball->comment, L"BALL10", kTxlCommentChars);
    runBody("T=\"BALL10\" M06\nR1=$P_TOOLNO\n");
    EXPECT_EQ(variable(1), 2.0);
    EXPECT_EQ(reported(), std::vector<long>{kMsgToolChangeTrace}) << "the tool change's trace line only";
    // Blanks around the equals sign are accepted. The first change puts tool 2 in, so the 0 shows
    // that an unknown name selects tool 0 and does not keep the old tool.
    runBody("T=\"BALL10\" M06\nT = \"NOSUCH\" M06\nR2=$P_TOOLNO\n");
    EXPECT_EQ(variable(2), 0.0) << "no tool has the name: tool 0";
}

TEST_F(SiemensRun, TrafoofPutsTheCurrentPositionAroundItsCompensation)
{
    runBody("G00 X10 Y20 Z30\nTRAORI\nTRAFOOF\n");
    const auto positions = recordsWithCode(4703);
    ASSERT_GE(positions.size(), 2u);
    // The last two set-position records agree in X and Z: the position is stated again after the
    // compensation is changed, and it is still the same point. The assertion before ensures that
    // the second to last record exists.
    EXPECT_EQ(positions.back().values[0], positions[positions.size() - 2].values[0]);
    EXPECT_EQ(positions.back().values[2], positions[positions.size() - 2].values[2]);
    runBody("G00 X10 Y20 Z30\nTRAORI\n");
    const size_t withoutTrafoof = recordsWithCode(4703).size();
    EXPECT_EQ(positions.size(), withoutTrafoof + 4) << "its two besides those of G49 and G43.1";
}

} // namespace
