// HEIDENHAIN conversational programs through the run driver on the B-head fixture: path
// blocks, TOOL CALL, labels and repeats, Q parameters and FN statements, PLANE, cycles and
// patterns, and what malformed blocks give.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controllers/conv_patterns.h"
#include "controllers/heid_hook.h"
#include "controllers/heid_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_options.h"
#include "core/tool_state.h"
#include "gui_engine.h"
#include "gui_work.h"
#include "core/work_offset_state.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/xyz_cancel.h"
#include "motion/axis_values.h"
#include "motion/motion_state.h"
#include "motion/rotary_step.h"
#include "gui_optimize.h"
#include "tools/offset_memory.h"
#include "engine/controllers/data_machine_run.h"
#include "macro/calc_heidenhain.h"
#include "macro/calc_variables.h"
#include "gui_macro_debugger.h"
#include "core/macro_value_record.h"
#include "support/record_codes.h"

namespace {

// A straight move under the length compensation that follows the tool axis (G43.1).
constexpr int kMultiAxisMove = kMultiAxisRecord;
// Tests look only at the last record with this code: its values[5] holds the length taken from the
// tool's offset, and its final value tells the kind of compensation.
constexpr int kLengthCompRecord = 4010;
// Expected as the final value of a length compensation record once a TOOL CALL has been followed
// by a straight move.
constexpr double kLengthCompAlongToolAxis = 1511;

// Loads the B-head mill for each test and turns the recorded motions into plain number rows. Tests
// that need another machine setting load the same file again with one line replaced.
class HeidenhainRun : public DataMachineRun {
protected:
    // The base set-up has to run first, because loading the machine builds on the fixture it
    // prepares.
    void SetUp() override
    {
        DataMachineRun::SetUp();
        loadDataMachine("heidenhain_mill.mch");
    }
    // The body goes between BEGIN and END without a separator, so it must end with a line break or
    // its last block would run into END PGM. Tests with several programs in one text call runWhole
    // or open themselves.
    void runProgram(const std::string& body) { runWhole("BEGIN PGM P1 MM\n" + body + "END PGM P1 MM\n"); }
    // Rounding to six decimals lets computed coordinates be compared with ==. Adding 0.0 turns a
    // negative zero into a plain one, so failure output does not show -0.
    static double rounded(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }
    // Straight moves and arcs: code, motion type and the first values (arcs: end U, V, centre
    // U, V, end W, turns).
    static std::vector<std::vector<double>> motions()
    {
        // Rows keep the order of recording but differ in shape: a straight move gives five numbers
        // with the motion type second, an arc gives seven with no motion type, so index 1 of an
        // arc row is its end U.
        std::vector<std::vector<double>> out;
        for (const MofRecord& r : mofRecordedMotions()) {
            // The first straight move after a TOOL CALL is recorded with the multi-axis code and
            // later ones with the line code, so both have to be collected for a path to be
            // complete.
            if (r.code == kLineRecord || r.code == kMultiAxisMove) {
                out.push_back({static_cast<double>(r.code), static_cast<double>(r.header.motionType), rounded(r.values[0]),
                               rounded(r.values[1]), rounded(r.values[2])});
            } else if (r.code % 100 == 12 && r.values.size() >= 6) {
                std::vector<double> arc = {static_cast<double>(r.code)};
                // Six values follow the code. The size check above keeps this loop inside the
                // record's values.
                for (int i = 0; i < 6; ++i)
                    arc.push_back(rounded(r.values[static_cast<size_t>(i)]));
                out.push_back(arc);
            }
        }
        return out;
    }
};

// Checks one small program from tool call to END PGM. The pole is (0, 0), so LP PR+10 PA+90 ends
// at (0, 10); CP IPA+720 makes two full turns back to that point while IZ-5 takes Z from -2 to -7.
TEST_F(HeidenhainRun, PathBlocksToolCallAndLabelRepeatsGiveTheirMoves)
{
    // The section LBL 1 is run once by falling into it and twice more by REP 2, so IX+1 gives X 1,
    // 2 and 3.
    runProgram("TOOL CALL 1 Z S2000\nL Z+50 FMAX\nL X+10 Y+0 FMAX\nL Z-2 F200\nCC X+0 Y+0\nLP PR+10 PA+90\n"
               "CP IPA+720 IZ-5 DR+\nLBL 1\nL IX+1 F300\nLBL 0\nCALL LBL 1 REP 2\n");
    // In the straight rows 5 is the rapid of FMAX and 3 a feed move. The arc row reads end (0,
    // 10), centre (0, 0), end W -7 and 2 turns.
    const std::vector<std::vector<double>> expected = {
        {kMultiAxisRecord, 5, 0, 0, 50},   {kLineRecord, 5, 10, 0, 50}, {kLineRecord, 3, 10, 0, -2}, {kLineRecord, 3, 0, 10, -2},
        {kArcCcwXYRecord, 0, 10, 0, 0, -7, 2}, {kLineRecord, 3, 1, 10, -7}, {kLineRecord, 3, 2, 10, -7}, {kLineRecord, 3, 3, 10, -7},
    };
    EXPECT_EQ(motions(), expected);
    EXPECT_EQ(reported(), std::vector<long>{});
    const std::vector<MofRecord> comp = recordsWithCode(kLengthCompRecord);
    ASSERT_FALSE(comp.empty());
    EXPECT_EQ(comp.back().values.back(), kLengthCompAlongToolAxis) << "G43.1 before the first move";
    EXPECT_TRUE(engRunState().mainProgramEnded) << "END PGM of the main program ends the run";
}

} // namespace

namespace {

// The axis letter decides the plane: X gives YZ, Z gives XY. The S word must reach the modal
// spindle speed, which shows that it went through the machine's own binding and was not just
// stored.
TEST_F(HeidenhainRun, ToolCallSelectsThePlaneByItsAxisAndRunsSThroughItsBinding)
{
    runProgram("TOOL CALL 3 X S1000\n");
    EXPECT_EQ(ncModal().planeCode, kPlaneYZ);
    EXPECT_EQ(heidState().toolAxis, L'X');
    EXPECT_EQ(ncModal().spindleSpeedModal, 1000.0);
    // TOOL DEF 7 comes after TOOL CALL 2, so a last tool of 2 shows that the definition did not
    // take over.
    runProgram("TOOL CALL 2 Z DL+0.2 DR-0.1\nTOOL DEF 7\n");
    EXPECT_EQ(ncModal().planeCode, kPlaneXY);
    EXPECT_EQ(heidState().toolCall.dr, -0.1) << "DL is passed over";
    EXPECT_EQ(heidState().lastTool, 2.0) << "TOOL DEF changes nothing";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// With a program named TOOLCALL in the text, TOOL CALL runs it; its own tool change carries
// the recorded TOOL CALL out at the end of that block, and the run comes back after the call.
TEST_F(HeidenhainRun, AToolCallProgramCarriesTheToolCallOut)
{
    // The replacement keeps the PROGRAM_END line and puts a CHANGE_TOOL line under it. Without
    // that binding the M6 inside TOOLCALL would not stand for a tool change on this machine.
    loadDataMachine("heidenhain_mill.mch", {{"PROGRAM_END         M30", "PROGRAM_END         M30\nCHANGE_TOOL M06"}});
    // MAIN comes first in the text and is the program that runs; TOOLCALL is reached only through
    // the TOOL CALL block. Its Z+100 move stands before M6, so it runs before the recorded call is
    // carried out.
    runWhole("BEGIN PGM MAIN MM\nTOOL CALL 4 Z S1000\nL X+1 Y+0 Z+5 FMAX\nEND PGM MAIN MM\n"
             "BEGIN PGM TOOLCALL MM\nL Z+100 FMAX\nM6\nEND PGM TOOLCALL MM\n");
    EXPECT_EQ(ncToolState().currentToolNumber, 4);
    EXPECT_EQ(ncModal().spindleSpeedModal, 1000.0) << "the TOOL CALL's S ran with the change";
    // The change program's move is a plain line record because the tool call has not yet taken
    // effect. The move after the return is the first one under the new tool and gets the
    // multi-axis code.
    const std::vector<std::vector<double>> expected = {{kLineRecord, 5, 0, 0, 100}, {kMultiAxisRecord, 5, 1, 0, 5}};
    EXPECT_EQ(motions(), expected) << "the change program's move, then the next block under G43.1";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// Covers what the number reader accepts: a sign in front or behind, exponents, Q references and an
// empty text, which reads as 0. Doubled points or signs and trailing letters are refused with a
// message number.
TEST_F(HeidenhainRun, NumbersReadWithExponentsQReferencesAndManyDecimals)
{
    // The point column is 1 for a written decimal point, but also for an exponent or a Q reference
    // without one: 15 gives 0, while 15E-1 and -Q5 give 1.
    struct Case {
        const wchar_t* text;
        bool ok;
        double value;
        int16_t point;
    } cases[] = {
        {L"1.5", true, 1.5, 1},      {L"15", true, 15, 0},         {L"-.5", true, -0.5, 1},
        {L"1.5E2", true, 150, 1},    {L"15E-1", true, 1.5, 1},     {L"+Q12", true, 0, 1},
        {L"-Q5", true, -7, 1},       {L"5-", true, -5, 0},         {L"", true, 0, 0},
        {L"0.1234567890123", true, 0.1234567890123, 1},            {L"1..5", false, 0, 0},
        {L"++1", false, 0, 0},       {L"1X", false, 0, 0},         {L"1E+-2", false, 0, 0},
    };
    // With Q5 at 7 the text -Q5 must read as -7. Q12 is not set here and counts as 0.
    calcSetVariable(5, 7);
    for (const Case& c : cases) {
        // Cleared before each text, so that a refused one has to set the error itself and cannot
        // pass on what an earlier case left behind.
        heidState().numberError = 0;
        HeidNumber n;
        EXPECT_EQ(heidReadNumber(c.text, &n), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(heidState().numberError, kMsgWordSyntax) << c.text;
            // A refused text promises nothing about the value, so only the error number is
            // checked.
            continue;
        }
        EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.point, c.point) << c.text;
    }
}

// Blanks and tabs separate items, quotes keep blanks together and may enclose an empty item, and a
// closing ~ marks a continuation even when it stands at the end of a comment.
TEST_F(HeidenhainRun, BlocksSplitIntoItemsCommentsAndContinuations)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> items;
        bool continuation;
    } cases[] = {
        {L"12 L X+10 R0 FMAX", {L"12", L"L", L"X+10", L"R0", L"FMAX"}, false},
        {L"L X+1 ;approach", {L"L", L"X+1"}, false},
        {L"Q200=2 ;SET-UP CLEARANCE ~", {L"Q200=2"}, true},
        {L"CYCL DEF 200 ~", {L"CYCL", L"DEF", L"200"}, true},
        {L"\tL\t\"a b\" \"\" X", {L"L", L"a b", L"", L"X"}, false},
    };
    for (const Case& c : cases) {
        // The split result lives in the shared state and is overwritten by the next split, so each
        // case reads its items before going on.
        ASSERT_TRUE(heidSplitBlock(c.text)) << c.text;
        std::vector<std::wstring> items;
        // itemCount leaves the comment out, which is why the expected lists show none although the
        // comment text can still be fetched.
        for (int32_t i = 0; i < heidState().itemCount; ++i)
            items.emplace_back(heidItem(i));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(heidState().continuation, c.continuation) << c.text;
    }
    ASSERT_TRUE(heidSplitBlock(L"L X+1 ;approach"));
    EXPECT_STREQ(heidItem(2), L";approach") << "the comment is a further, uncounted item";
}

TEST_F(HeidenhainRun, BlocksBeyondTheItemTableAreSkippedWith2005)
{
    // The L and 128 words make 129 items, too many for the table. The second block fails in
    // another way: it has few items, but one of them is 302 characters long.
    std::string many = "L";
    for (int i = 0; i < 128; ++i)
        many += " X+1";
    const std::string longItem = "L X+" + std::string(300, '1');
    runProgram(many + "\n" + longItem + "\nL X+5 FMAX\n");
    EXPECT_EQ(reported(), (std::vector<long>{kMsgTooManyWords, kMsgTooManyWords}));
    // Both oversized blocks are dropped whole, with one message each and no partial move, and the
    // run goes on with the third.
    const std::vector<std::vector<double>> expected = {{kLineRecord, 5, 5, 0, 0}};
    EXPECT_EQ(motions(), expected);
}

TEST_F(HeidenhainRun, UnsupportedFunctionsWarnOncePerBlock)
{
    // CHF and RND stand alone here with no path block before them, hence the message; between two
    // path blocks they shape the corner. The last two entries, BLK FORM and a lower-case l, are
    // passed over without a message.
    struct Case {
        const char* block;
        std::vector<long> messages;
    } cases[] = {
        {"CHF 2", {kMsgBadWordValue}},   {"RND R5", {kMsgBadWordValue}},
        {"APPR XY X+1 Y+2", {kMsgBadWordValue}}, {"DEP", {kMsgBadWordValue}},
        {"TCPM F TCP", {kMsgBadWordValue}}, {"FUNCTION TCPM F TCP AXIS POS PATHCTRL AXIS", {kMsgBadWordValue}},
        {"BLK FORM 0.1 Z X+0 Y+0 Z-40", {}}, {"l X+20", {}},
    };
    for (const Case& c : cases) {
        runProgram(std::string(c.block) + "\n");
        EXPECT_EQ(reported(), c.messages) << c.block;
        // Checked for the silent entries too: no message must also mean no move, so the lower-case
        // l X+20 does not travel to X 20.
        EXPECT_EQ(motions().size(), 0u) << c.block;
    }
}

// Traces values through the statements: Q5 = 10 and Q6 = 11, then Q7 = 10 * 2 = 20 and Q8 = 20 - 5
// = 15. The move reads them back as X 10 and Y -11.
TEST_F(HeidenhainRun, QParametersAndFnStatements)
{
    runProgram("FN 0: Q5 = +10\nFN0: Q6 = +11\nQ7 = Q5 * 2 ;comment\nFN 2: Q8 = +Q7 - 5\nFN 30: Q9 = 1\n"
               "L X+Q5 Y-Q6 FMAX\nFN 9: IF +Q5 EQU +10 GOTO LBL 3\nQ10 = 1\nLBL 3\nFN 14: ERROR = 1000\n");
    EXPECT_EQ(calcGetVariable(5), 10.0);
    EXPECT_EQ(calcGetVariable(6), 11.0);
    EXPECT_EQ(calcGetVariable(7), 20.0);
    EXPECT_EQ(calcGetVariable(8), 15.0);
    EXPECT_EQ(calcGetVariable(10), 0.0) << "the jump passed over the assignment";
    // FN 30 is refused as a bad word and the run continues; FN 14 then raises the macro alarm. The
    // order of the messages is the order of the blocks.
    EXPECT_EQ(reported(), (std::vector<long>{kMsgBadWordValue, kMsgMacroAlarm}));
    const std::vector<std::vector<double>> expected = {{kLineRecord, 5, 10, -11, 0}};
    EXPECT_EQ(motions(), expected);
}

TEST_F(HeidenhainRun, UnknownLabelsAndRunawayCallsAreReported)
{
    // REP 2 must not double the message: the missing label is reported once.
    runProgram("CALL LBL 7 REP 2\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgJumpTargetNotFound}) << "a label is no program";
    // The list is read right after this run, because the check needs the detail text of the
    // message just added.
    const MessageList* list = msgList();
    ASSERT_TRUE(list && list->last);
    EXPECT_NE(std::wstring(list->last->msg.detail).find(L"LBL 7"), std::wstring::npos) << "the label is named";
    runProgram("CALL PGM NOWHERE\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgCallProgramNotFound});
    // The section calls itself and has no LBL 0, so no call ever comes back and the depth grows
    // until the nesting limit stops it.
    runProgram("LBL 1\nCALL LBL 1\n");
    EXPECT_EQ(timesReported(-2010), 1) << "the 49th nested call";
}

// IF and GOTO written without FN 9 jump as FN 9 does; a jump the run cannot make is said.
TEST_F(HeidenhainRun, JumpsWithoutFnRunAndThoseThatCannotJumpAreSaid)
{
    struct Case {
        const char* program;
        // The X ends of the moves that ran, in order, which shows which blocks a jump passed over.
        std::vector<double> xs;
        std::vector<long> messages;
    };
    // The first two cases differ only in Q1, so the same IF jumps once and falls through once. In
    // the last three the jump cannot be made, and the run goes on with the next block after its
    // message.
    const Case cases[] = {
        {"Q1 = 0\nIF +Q1 EQU +0 GOTO LBL 3\nL X+11 FMAX\nLBL 3\nL X+12 FMAX\n", {12}, {}},
        {"Q1 = 1\nIF +Q1 EQU +0 GOTO LBL 3\nL X+11 FMAX\nLBL 3\nL X+12 FMAX\n", {11, 12}, {}},
        {"GOTO LBL 6\nL X+18 FMAX\nLBL 6\nL X+19 FMAX\n", {19}, {}},
        {"GOTO LBL 9\nL X+18 FMAX\n", {18}, {kMsgJumpTargetNotFound}},
        {"IF 1 LBL 3\nL X+11 FMAX\nLBL 3\n", {11}, {kMsgMacroIfWithoutGoto}},
        {"GOTO 3\nL X+11 FMAX\nLBL 3\n", {11}, {kMsgMacroGotoValue}},
    };
    for (const Case& c : cases) {
        runProgram(c.program);
        std::vector<double> xs;
        // The programs hold straight moves only, so index 2 of each row, after code and motion
        // type, is the end X.
        for (const std::vector<double>& m : motions())
            xs.push_back(m[2]);
        EXPECT_EQ(xs, c.xs) << c.program;
        EXPECT_EQ(reported(), c.messages) << c.program;
    }
}

TEST_F(HeidenhainRun, ProgramsCallEachOtherByName)
{
    // SUB is entered from the top, not through a label call, so its LBL 0 has no call to end and
    // END PGM SUB is what returns to MAIN.
    runWhole("BEGIN PGM MAIN MM\nCALL PGM SUB\nL X+2 FMAX\nEND PGM MAIN MM\n"
             "BEGIN PGM SUB MM\nLBL 1\nL X+1 FMAX\nLBL 0\nEND PGM SUB MM\n");
    const std::vector<std::vector<double>> expected = {{kLineRecord, 5, 1, 0, 0}, {kLineRecord, 5, 2, 0, 0}};
    EXPECT_EQ(motions(), expected);
    EXPECT_EQ(reported(), std::vector<long>{});
}

// The debugger's step over and step out count HEIDENHAIN's own call depth: stepping over a
// label call runs every pass, stepping out of the section stops where the call comes back.
TEST_F(HeidenhainRun, DebuggerStepsOverAndOutOfLabelCalls)
{
    // M30 stands before LBL 1, so the section is reached only through the call and REP 2 gives two
    // passes. Two blocks of IY+1 in two passes bring Y to 4.
    const std::string program = "BEGIN PGM P1 MM\nL X+1 Y+0 Z+0 FMAX\nCALL LBL 1 REP 2\nL X+9 FMAX\nL X+10 FMAX\nM30\n"
                                "LBL 1\nL IY+1 F100\nL IY+1 F100\nLBL 0\nEND PGM P1 MM\n";
    // Reads the start of the block that runs next. Ten characters are enough to tell the blocks
    // apart, and they cut L IY+1 F100 down to L IY+1 F10, the form used in the table below.
    const auto next = [] { return prgBlockTextAt(prgText().currentBlock.start, 10); };
    // Stepping over or out puts a stop mark into the program text itself. This looks for one still
    // standing there, since a mark left behind would change the text for later runs.
    const auto markLeft = [] {
        const ProgramText& t = prgText();
        return std::count(t.storage.begin(), t.storage.begin() + t.ncProgramTextEnd, t.syntax.stopMark2) > 0;
    };
    struct Case {
        const char* name;
        std::wstring stepFrom; // the block the step is set before
        bool out;
    } cases[] = {{"step over the call", L"CALL LBL 1", false}, {"step out of the section", L"L IY+1 F10", true}};
    // Each case opens the program afresh, so the depth, the position and the text start clean.
    // Both cases must end at the same block: stepping out from the first pass still runs the
    // second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(program);
        // Returns 0 while no call is open and 1 when a step has been set.
        EXPECT_EQ(guiMdbgSetStepOut(), 0) << "the main program has nothing to step out of";
        // The limit of 20 steps makes a block that never comes up fail at the assertion below
        // rather than loop for ever.
        for (int i = 0; i < 20 && next() != c.stepFrom; ++i)
            step();
        ASSERT_EQ(next(), c.stepFrom);
        EXPECT_EQ(c.out ? guiMdbgSetStepOut() : guiMdbgSetStepOver(), 1);
        contexec();
        EXPECT_EQ(next(), L"L X+9 FMAX") << "stopped where the call came back";
        EXPECT_EQ(hdhCallDepth(), 0);
        EXPECT_EQ(ncModal().programPos.y, 4.0) << "both passes ran";
        EXPECT_FALSE(markLeft());
        // Continuing from the stop must reach X 10, the last move before M30, which shows that the
        // removed mark left the blocks after it intact.
        contexec();
        EXPECT_EQ(ncModal().programPos.x, 10.0) << "the run goes on to its end";
    }
    runWhole(program);
    EXPECT_FALSE(markLeft()) << "a run without stepping leaves the text as it was";
}

// The debugger's call stack lists the open label and program calls, innermost first, each
// with the program it runs.
TEST_F(HeidenhainRun, DebuggerStackListsTheOpenCalls)
{
    // LBL 1 stands after END PGM SUB in the text, yet the stack must name SUB for it, because SUB
    // is the program that made the call.
    open("BEGIN PGM MAIN MM\nCALL PGM SUB\nL X+2 FMAX\nEND PGM MAIN MM\n"
         "BEGIN PGM SUB MM\nCALL LBL 1\nEND PGM SUB MM\nLBL 1\nL X+1 FMAX\nLBL 0\n");
    // The stacks have to be rebuilt before they are read; the entries are a snapshot and do not
    // follow the run by themselves.
    const auto lines = [] {
        guiSetMacroStacks();
        std::vector<std::wstring> out;
        for (int32_t i = 0; i < guiGetMacroStacks()->count; ++i)
            out.push_back(guiGetMacroStacks()->entries[i].text);
        return out;
    };
    // One step leaves the run before CALL PGM SUB with no call open, so the stack has a single
    // line for the current block.
    step();
    EXPECT_EQ(lines(), std::vector<std::wstring>{L"[CH1]  MAIN>CALL PGM SUB"});
    for (int i = 0; i < 10 && prgBlockTextAt(prgText().currentBlock.start, 10) != L"L X+1 FMAX"; ++i)
        step();
    const std::vector<std::wstring> inside = {L"[CH1]  SUB>L X+1 FMAX", L"[CH1]  SUB>CALL LBL 1",
                                              L"[CH1]  MAIN>CALL PGM SUB"};
    EXPECT_EQ(lines(), inside);
    // Three steps run the move, LBL 0 and END PGM SUB, which closes the label call and then the
    // program call.
    step(3);
    EXPECT_EQ(lines(), std::vector<std::wstring>{L"[CH1]  MAIN>L X+2 FMAX"}) << "both calls came back";
}

} // namespace

namespace {

constexpr int kRotationRecord = 4314;

// The rotation records: the second angle as recorded (negated) and the record's kind.
std::vector<std::pair<double, double>> rotations()
{
    // Order matters to the callers: a turned PLANE leaves two records, first the tilt with its
    // negated angle, then the tool orientation with the angle as it is.
    std::vector<std::pair<double, double>> out;
    for (const MofRecord& r : mofRecordedMotions())
        if (r.code == kRotationRecord)
            out.emplace_back(r.values[5] + 0.0, r.values[8]);
    return out;
}

TEST_F(HeidenhainRun, PlaneTiltsTheWorkingPlaneAndHandsTheRotaryPositionsToQ120)
{
    // A value no tilt here can give, so the check on Q121 below proves that PLANE wrote it.
    calcSetVariable(121, 99);
    // No move follows the PLANE, so the cancelled length compensation is still visible when the
    // run ends.
    runProgram("TOOL CALL 1 Z\nL Z+50 FMAX\nPLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\n");
    EXPECT_EQ(ncModal().lengthCompMode, kLengthCancelled) << "G49 first";
    const auto turned = rotations();
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].first, -45.0) << "ROTATE_ON with B 45";
    EXPECT_NE(turned[0].second, turned[1].second) << "then the tool-orientation record";
    EXPECT_EQ(calcGetVariable(121), ncModal().programRotary.y) << "Q121 is the B position reached";
    EXPECT_EQ(reported(), std::vector<long>{});

    // SPB+45 followed by the relative 10 gives 55: -55 in the tilt record and +55 in the
    // orientation record after it.
    runProgram("PLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\nPLANE RELATIV SPB+10 TURN\n");
    EXPECT_EQ(rotations().back().first, 55.0) << "the tool-orientation record holds the B reached";
    EXPECT_EQ(rotations()[rotations().size() - 2].first, -55.0) << "the relative angle adds up";

    // B is also moved by its own block before the reset, so RESET TURN has a real position to
    // bring back to 0. The stored relative angle has to go as well, or a later PLANE RELATIV would
    // add to it.
    runProgram("PLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\nL B+45 FMAX\nPLANE RESET TURN\n");
    EXPECT_EQ(ncModal().programRotary.y, 0.0) << "RESET TURN turns B back";
    EXPECT_EQ(calcGetVariable(120), 0.0);
    EXPECT_EQ(calcGetVariable(121), 0.0);
    EXPECT_EQ(heidState().relativeAngles[1], 0.0);

    // The angles are all zero, so this case isolates the compensation: PLANE switches it off even
    // without a tilt, and L Z+40 brings it back.
    runProgram("TOOL CALL 1 Z\nL Z+50 FMAX\nPLANE SPATIAL SPA+0 SPB+0 SPC+0 STAY\nL Z+40 FMAX\n");
    EXPECT_EQ(ncModal().lengthCompMode, kLengthCompToolAxis) << "the next straight move switches it on again";
}

// The B turns of the multi-axis records after the first rotation record.
std::vector<double> rotaryMoves()
{
    std::vector<double> out;
    // The first move after a TOOL CALL has the same code as a turn of the head. Waiting for the
    // first rotation record keeps that move out of the list.
    bool tilted = false;
    for (const MofRecord& r : mofRecordedMotions()) {
        tilted = tilted || r.code == kRotationRecord;
        if (tilted && r.code == kMultiAxisMove)
            out.push_back(std::round(r.values[4] * 1e6) / 1e6 + 0.0);
    }
    return out;
}

// CYCL DEF 19 tilts the working plane by each of its lines' spatial angles and leaves the
// head where it stands; the angles the head would need go to Q120 to Q122.
TEST_F(HeidenhainRun, TheWorkingPlaneCycleTiltsWithoutTurningTheHead)
{
    // There is no TOOL CALL, so the first move is a plain line record and the multi-axis record
    // counted below can only come from the move after the tilt.
    runProgram("L X+0 Y+0 Z+0 FMAX\nCYCL DEF 19.0 WORKING PLANE\nCYCL DEF 19.1 A+0 B+45 C+0\nL X+10 FMAX\n");
    std::vector<double> tilts;
    // Only the spatial tilt records count here; records of another kind are left out. The angle is
    // stored negated, so the sign is turned back for the comparison.
    for (const auto& [angle, kind] : rotations())
        if (kind == static_cast<double>(kRotationSpatial))
            tilts.push_back(-angle);
    EXPECT_EQ(tilts, (std::vector<double>{0, 45})) << "19.0 tilts by nothing, 19.1 by B 45";
    EXPECT_EQ(calcGetVariable(121), 45.0);
    EXPECT_EQ(ncModal().programRotary.y, 0.0) << "the head stays";
    EXPECT_EQ(recordsWithCode(kMultiAxisMove).size(), 1u) << "the next move restores the length compensation";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// Compares three results of each PLANE form: where B stands, what Q121 holds and which turns were
// recorded. With STAY, or with no mode word, Q121 gets 30 while B stays at 0.
TEST_F(HeidenhainRun, PlaneTurnAndMoveTurnTheHeadWhileStayOnlyComputes)
{
    struct Case {
        const char* plane;
        double b;                  // B reached
        double q121;               // Q121 afterwards
        std::vector<double> moves; // B turns recorded
    };
    // The moves column holds the amount turned, not the position: going from 45 to 55 adds a 10.
    // Repeating the same tilt records no second turn, because the head is already there.
    const Case cases[] = {
        {"PLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\n", 45, 45, {45}},
        {"PLANE SPATIAL SPA+0 SPB+45 SPC+0 MOVE\n", 45, 45, {45}},
        {"PLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\nPLANE RELATIV SPB+10 TURN\n", 55, 55, {45, 10}},
        {"PLANE SPATIAL SPA+0 SPB+30 SPC+0 STAY\n", 0, 30, {}},
        {"PLANE SPATIAL SPA+0 SPB+30 SPC+0\n", 0, 30, {}},
        {"PLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\nPLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\n", 45, 45, {45}},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a PLANE which failed to write Q121 would leave 99 and not
        // the last case's result.
        calcSetVariable(121, 99);
        runProgram(std::string("TOOL CALL 1 Z\nL Z+20 FMAX\n") + c.plane);
        EXPECT_NEAR(ncModal().programRotary.y, c.b, 1e-9) << c.plane;
        EXPECT_NEAR(calcGetVariable(121), c.q121, 1e-9) << c.plane;
        EXPECT_EQ(calcGetVariable(120), 0.0) << c.plane;
        EXPECT_EQ(rotaryMoves(), c.moves) << c.plane;
        EXPECT_EQ(reported(), std::vector<long>{}) << c.plane;
    }
}

// STAY tilts the plane and records the rotary positions of the tilt without turning the axes,
// so positioning them afterwards to Q120 to Q122 ends where TURN does, on a head and on a
// table (the table carries the work: without the record the later moves missed the tilt).
TEST_F(HeidenhainRun, StayThenPositioningEndsWhereTurnDoes)
{
    // The second program turns nothing with PLANE itself; its extra block moves B and C to the
    // values STAY has left in Q121 and Q122.
    const char* planes[] = {"PLANE SPATIAL SPA+0 SPB+30 SPC+0 TURN\n",
                            "PLANE SPATIAL SPA+0 SPB+30 SPC+0 STAY\nL B+Q121 C+Q122 FMAX\n"};
    for (const char* kinematics : {"SPN_B", "TABLE_ConB"}) {
        // Swaps the kinematics and keeps the rest of the machine. For SPN_B the replacement puts
        // back the same text.
        loadDataMachine("heidenhain_mill.mch", {{"MULTIAXIS   SPN_B", std::string("MULTIAXIS   ") + kinematics}});
        std::vector<std::vector<double>> ends;
        for (const char* plane : planes) {
            runProgram(std::string("TOOL CALL 1 Z\nL X+0 Y+0 Z+50 FMAX\n") + plane + "L X+10 Y+5 Z+20 FMAX\n");
            // Compared on the machine's axes, not in program coordinates, because a missed tilt
            // would still show the programmed X10 Y5 Z20 in the program's own frame.
            const auto& axes = axisValues().current;
            ends.push_back({rounded(axes[0]), rounded(axes[1]), rounded(axes[2]), rounded(axes[3])});
            EXPECT_EQ(reported(), std::vector<long>{}) << kinematics << " " << plane;
        }
        EXPECT_EQ(ends[1], ends[0]) << kinematics;
    }
}

} // namespace

namespace {

constexpr int kSetPositionRecord = 4703;

// The X, Y of the rapid moves.
std::vector<std::pair<double, double>> rapidPoints()
{
    // Multi-axis records are not counted, so a rapid straight after a TOOL CALL would be missing
    // here. The pattern tests therefore run without one.
    std::vector<std::pair<double, double>> out;
    for (const MofRecord& r : mofRecordedMotions())
        if (r.code == kLineRecord && r.header.motionType == kMotionTypeRapid)
            out.emplace_back(std::round(r.values[0] * 1e6) / 1e6 + 0.0, std::round(r.values[1] * 1e6) / 1e6 + 0.0);
    return out;
}

TEST_F(HeidenhainRun, ConsecutiveDatumShiftLinesShiftOnce)
{
    // 7.0, 7.1 and 7.2 follow one another and are gathered into one shift of X 10 and Y 5, so a
    // single set-position record is expected, not one for each line.
    runProgram("L X+20 Y+20 Z+0 FMAX\nCYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nCYCL DEF 7.2 Y+5\nL X+0 Y+0 FMAX\n");
    EXPECT_EQ(recordsWithCode(kSetPositionRecord).size(), 1u);
    EXPECT_EQ(ncCoordinateShift().coordinateShiftXYZ.x, 10.0);
    EXPECT_EQ(ncCoordinateShift().coordinateShiftXYZ.y, 5.0);
    EXPECT_EQ(ncCoordinateShift().coordinateShiftXYZ.z, 0.0);
    EXPECT_EQ(reported(), std::vector<long>{});
}

// A datum shift given in a tilted plane moves the origin along the tilted axes.
TEST_F(HeidenhainRun, ADatumShiftUnderATiltShiftsAlongTheTiltedAxes)
{
    // Without a tilt the shift of 10 and the move to X5 add up to machine X 15. After SPC+90 the
    // program's X axis lies along machine Y, so the same blocks end at Y 15.
    struct Case {
        const char* plane;
        txpos machine;
    } cases[] = {{"", {15, 0, 0}}, {"PLANE SPATIAL SPA+0 SPB+0 SPC+90 STAY\n", {0, 15, 0}}};
    for (const Case& c : cases) {
        open("BEGIN PGM P1 MM\nL X+0 Y+0 Z+0 FMAX\n" + std::string(c.plane) +
             "CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nL X+5 Y+0 FMAX\nEND PGM P1 MM\n");
        // Stops before L X+5, when the shift is in force but no move has followed. L X+0 at the
        // start does not match the five characters.
        for (int i = 0; i < 10 && prgBlockTextAt(prgText().currentBlock.start, 5) != L"L X+5"; ++i)
            step();
        EXPECT_NEAR(ncModal().programPos.x, -10.0, 1e-9) << c.plane << "the tool stays, its coordinates move";
        EXPECT_NEAR(ncModal().programPos.y, 0.0, 1e-9) << c.plane;
        step();
        EXPECT_NEAR(ncModal().machinePos.x, c.machine.x, 1e-9) << c.plane;
        EXPECT_NEAR(ncModal().machinePos.y, c.machine.y, 1e-9) << c.plane;
        EXPECT_NEAR(ncModal().machinePos.z, c.machine.z, 1e-9) << c.plane;
    }
}

TEST_F(HeidenhainRun, CycleDefinitionsAreReadOrRefused)
{
    // A cycle without its Q lines is refused at the definition, so no cycle is stored and the CYCL
    // CALL after it finds none.
    runProgram("CYCL DEF 200 DRILLING\nCYCL CALL\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgCycleValue}) << "a parameterised cycle needs its lines";
    EXPECT_EQ(heidState().lastCycle, 0);

    // Q999 is set to 4 beforehand. Inside the definition Q999=1 is dropped, so Q206=Q999 still
    // reads 4; a value of 1 would mean that the unknown parameter got through.
    runProgram("Q999=4\nCYCL DEF 200 DRILLING ~\nQ200 = 2 ;SET-UP CLEARANCE ~\nQ201=-20 ~\nQ999=1 ~\nQ206=Q999 ~\n"
               "Q1=5\nQ1=6\n");
    EXPECT_EQ(calcGetVariable(200), 2.0) << "blanks around = are joined away";
    EXPECT_EQ(calcGetVariable(201), -20.0);
    EXPECT_EQ(calcGetVariable(999), 4.0) << "a parameter the cycle does not accept is ignored";
    EXPECT_EQ(calcGetVariable(206), 4.0);
    EXPECT_EQ(calcGetVariable(1), 6.0) << "Q1=5 ended the definition; Q1=6 is an assignment";
    EXPECT_EQ(heidState().lastCycle, 200);

    // A datum number of 3.6 selects work offset 4, so the number is rounded and not cut off.
    runProgram("CYCL DEF 12 PGM CALL\nCYCL DEF 247 DATUM SETTING ~\nQ339=3.6 ;DATUM NUMBER\n");
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, 4.0);
    EXPECT_EQ(reported(), std::vector<long>{}) << "cycle 12 is ignored";
}

// Cycles the dialect does not know are ignored, or, with the user's cycle check on, refused
// unless the machine lists them; the stud cycles are refused either way.
TEST_F(HeidenhainRun, TheCycleCheckRefusesUnknownCyclesTheMachineDoesNotList)
{
    // Adds MILL to the names the machine lists as ignorable, next to cycle 12, which is listed
    // already. These two give the cases that pass even with the check on.
    loadDataMachine("heidenhain_mill.mch", {{"IGNORE_HHCYCLEDEF   12", "IGNORE_HHCYCLEDEF   12\nIGNORE_HHCYCLE MILL"}});
    struct Case {
        const char* cycle;
        bool check;
        bool refused;
    } cases[] = {
        {"CYCL DEF 13 ORIENTATION", false, false}, {"CYCL DEF 13 ORIENTATION", true, true},
        {"CYCL DEF 12 PGM CALL", true, false},     {"CYCL PROBE", false, false},
        {"CYCL PROBE", true, true},                {"CYCL MILL", true, false},
        {"CYCL DEF 256 RECTANGULAR STUD ~\nQ218=60 ~\nQ219=20", false, true},
        {"CYCL DEF 257 CIRCULAR STUD ~\nQ223=60 ~\nQ222=65", true, true},
    };
    for (const Case& c : cases) {
        // Zero-initialised, so the check flag is the only setting that can differ from its
        // default.
        tagGUIPackParams params{};
        params.flags[2] = c.check ? 1 : 0; // "EnableCheckHHCycle"
        guiSetTempEnvSetting(&params);
        // Cycle 200 is defined first. The 0 expected for the last cycle then shows that the later
        // cycle cleared it, whether that cycle was ignored or refused.
        runProgram("CYCL DEF 200 DRILLING ~\nQ201=-5\n" + std::string(c.cycle) + "\nCYCL CALL\n");
        const std::vector<long> expected = c.refused ? std::vector<long>{kMsgCycleValue} : std::vector<long>{};
        EXPECT_EQ(reported(), expected) << c.cycle << " check " << c.check;
        EXPECT_EQ(heidState().lastCycle, 0) << c.cycle << ": no cycle left for the call";
    }
    // The settings are global, so a zeroed set is put back; otherwise the cycle check would stay
    // on for the tests that follow.
    guiSetTempEnvSetting(std::make_unique<tagGUIPackParams>().get());
}

TEST_F(HeidenhainRun, CycleCallRunsTheDrillingCycleAtThePosition)
{
    runProgram("TOOL CALL 1 Z S2000\nL X+10 Y+10 Z+50 FMAX\nCYCL DEF 200 DRILLING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=150 ~\n"
               "Q202=5 ~\nQ203=+0 ~\nQ204=50\nCYCL CALL\n");
    size_t cuts = 0;
    // Cutting moves are counted under both codes, since a move under length compensation may carry
    // either. Rapids to and from the hole do not count.
    for (const MofRecord& r : mofRecordedMotions())
        cuts += (r.code == kLineRecord || r.code == kMultiAxisRecord) && r.header.motionType == kMotionTypeCutting;
    EXPECT_GE(cuts, 1u) << "the hole is drilled";
    EXPECT_EQ(reported(), std::vector<long>{});
}

// No cycle is defined before CYCL CALL PAT, so the call only visits the points, and the rapids are
// the pattern in its order of travel.
TEST_F(HeidenhainRun, PatternsGiveTheirPointsInOrder)
{
    using Points = std::vector<std::pair<double, double>>;
    struct Case {
        // D is a diameter: D+20 puts CIRC1 points at radius 10. STEP+30 gives (8.660254, 5) as the
        // second point, and without STEP two points lie 180 degrees apart. IY+6.5 counts from the
        // position before it: 33.5 + 6.5 = 40.
        const char* element;
        // Rows are travelled back and forth: PAT1 goes to X 20 on the first row and starts the
        // second one there. FRAME1 gives only the outline, so a 3 by 3 frame has 8 points without
        // (10, 10), and with NUMY1 it shrinks to one row.
        Points expected;
    } cases[] = {
        {"PAT1 (X+0 Y+0 DX+10 DY+20 NUMX3 NUMY2 ROT+0)", {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {10, 20}, {0, 20}}},
        {"FRAME1 (X+0 Y+0 DX+10 DY+10 NUMX3 NUMY3)",
         {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}, {0, 10}}},
        {"FRAME1 (X+0 Y+0 DX+10 DY+10 NUMX3 NUMY1)", {{0, 0}, {10, 0}, {20, 0}}},
        {"CIRC1 (X+0 Y+0 D+20 START+0 NUM4)", {{10, 0}, {0, 10}, {-10, 0}, {0, -10}}},
        {"PITCHCIRC1 (X+0 Y+0 D+20 START+0 STEP+30 NUM3)", {{10, 0}, {8.660254, 5}, {5, 8.660254}}},
        {"PITCHCIRC1 (X+0 Y+0 D+20 START+0 NUM2)", {{10, 0}, {-10, 0}}},
        {"ROW1 (X+10 Y+20 D+5 NUM4 ROT+0 Z+0)", {{10, 20}, {15, 20}, {20, 20}, {25, 20}}},
        {"PAT1 (X+0 Y+0 DX+10 NUMX2 NUMY1 ROT+90)", {{0, 0}, {0, 10}}},
        {"POS1 (X+25 Y+33.5 Z+0) ~\nPOS2 (X+15 IY+6.5 Z+0)", {{25, 33.5}, {15, 40}}},
        // an element of another kind ends the definition: the earlier points stay
        {"PAT1 (X+0 Y+0 DX+10 NUMX2 NUMY1)\nPATTERN DEF ~\nROW1 (X+0 Y+0 D+5 NUM2) ~\nCIRC1 (X+0 Y+0 D+20 NUM4)",
         {{0, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        runProgram(std::string("PATTERN DEF ~\n") + c.element + "\nCYCL CALL PAT\n");
        EXPECT_EQ(rapidPoints(), c.expected) << c.element;
        EXPECT_EQ(reported(), std::vector<long>{}) << c.element;
    }
}

TEST_F(HeidenhainRun, PatternCyclesMoveToClearanceAndVisitTheirPoints)
{
    using Points = std::vector<std::pair<double, double>>;
    struct Case {
        const char* definition;
        // The four points of cycle 221 go back and forth like PAT1. Cycle 220 takes Q244=20 as a
        // diameter and steps by Q247=90 from 0 to 270 degrees at radius 10.
        Points rapids; // the clearance move first
    } cases[] = {
        {"CYCL DEF 221 CARTESIAN PATTERN ~\nQ225=+0 ~\nQ226=+0 ~\nQ237=+10 ~\nQ238=+10 ~\nQ242=2 ~\nQ243=2 ~\n"
         "Q224=+0 ~\nQ203=+0 ~\nQ204=20\n",
         {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"CYCL DEF 220 POLAR PATTERN ~\nQ216=+0 ~\nQ217=+0 ~\nQ244=20 ~\nQ245=+0 ~\nQ246=+270 ~\nQ247=+90 ~\n"
         "Q241=4 ~\nQ203=+0 ~\nQ204=20\n",
         {{0, 0}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}}},
    };
    for (const Case& c : cases) {
        runProgram(c.definition);
        EXPECT_EQ(rapidPoints(), c.rapids) << c.definition;
        // The surface is 0 and the second clearance 20, and the tool ends at that height after the
        // last point.
        EXPECT_EQ(ncModal().programPos.z, 20.0) << "Q203 + Q204";
    }
}

// CYCL CALL POS: a tool below the surface Q203 goes up along the tool axis first, one above
// it moves in the plane first; then the cycle runs at the position.
TEST_F(HeidenhainRun, CycleCallAtAPositionMovesAlongTheToolAxisFirstFromBelowTheSurface)
{
    struct Case {
        const char* start;
        // The two moves made by the CYCL CALL POS itself. From Z-5 the tool rises to Z 2 before it
        // travels to (10, 10); from Z 50 it travels at that height and then comes down to 2.
        std::vector<std::vector<double>> firstMoves;
    } cases[] = {
        {"Z-5", {{kLineRecord, 5, 0, 0, 2}, {kLineRecord, 5, 10, 10, 2}}},
        {"Z+50", {{kLineRecord, 5, 10, 10, 50}, {kLineRecord, 5, 10, 10, 2}}},
    };
    for (const Case& c : cases) {
        runProgram(std::string("TOOL CALL 1 Z\nL X+0 Y+0 ") + c.start +
                   " FMAX\nCYCL DEF 200 ~\nQ200=2 ~\nQ201=-5 ~\nQ206=100 ~\nQ203=+0 ~\nQ204=10\n"
                   "CYCL CALL POS X+10 Y+10 Z+2 FMAX\n");
        const std::vector<std::vector<double>> moves = motions();
        // The slice below reads rows 1 and 2, so the run must stop here if there are too few. Row
        // 0 is the start move.
        ASSERT_GT(moves.size(), 3u) << c.start;
        EXPECT_EQ(std::vector<std::vector<double>>(moves.begin() + 1, moves.begin() + 3), c.firstMoves) << c.start;
        // Q203 is 0 and Q201 is -5, so a cutting move to Z -5 at (10, 10) is the bottom of the
        // hole.
        EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [](const std::vector<double>& m) {
            return m[1] == static_cast<double>(kMotionTypeCutting) && m[2] == 10 && m[3] == 10 && m[4] == -5;
        })) << c.start << ": the hole is drilled there";
    }
}

// M99 drills at the end of its block's move, also when the block works the end point out.
TEST_F(HeidenhainRun, M99DrillsWhereTheBlocksMoveEnds)
{
    // PR+10 PA+0 about the pole (0, 0) is the same end point as X+10 Y+0, so one check serves
    // both. Drilling at X 0 would mean that the cycle ran before the polar end point was known.
    for (const char* path : {"L X+10 Y+0 FMAX M99", "LP PR+10 PA+0 FMAX M99"}) {
        runProgram(std::string("TOOL CALL 1 Z\nL X+0 Y+0 Z+50 FMAX\nCC X+0 Y+0\n"
                               "CYCL DEF 200 ~\nQ200=2 ~\nQ201=-5 ~\nQ206=100 ~\nQ203=+0 ~\nQ204=10\n") +
                   path + "\n");
        const std::vector<std::vector<double>> moves = motions();
        EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [](const std::vector<double>& m) {
            return m[1] == static_cast<double>(kMotionTypeCutting) && m[2] == 10 && m[3] == 0 && m[4] == -5;
        })) << path;
        EXPECT_EQ(reported(), std::vector<long>{}) << path;
    }
}

TEST_F(HeidenhainRun, PatternPointsStopAtTheirLimit)
{
    // 1000 by 1000 asks for a million points. The list is filled up to the limit and kept, with
    // one message for the whole definition rather than one for each point left out.
    runProgram("PATTERN DEF ~\nPAT1 (X+0 Y+0 DX+1 DY+1 NUMX1000 NUMY1000)\n");
    EXPECT_EQ(patternPointCount(), kPatternPointLimit);
    EXPECT_EQ(reported(), std::vector<long>{kMsgPatternValues});
}

} // namespace

namespace {

constexpr int kScalingRecord = 4206;

TEST_F(HeidenhainRun, XyzCancelPutsNoScalingRecordInTheLookAheadPass)
{
    // Opening the program without running it gives ncXyzCancel the current block words it takes as
    // its argument.
    open("BEGIN PGM P1 MM\nEND PGM P1 MM\n");
    struct Case {
        int32_t runKind;
        size_t scalingRecords;
    } cases[] = {{kRunLookAheadScan, 0}, {kRunContinuous, 1}};
    for (const Case& c : cases) {
        mofClearRecordedMotions();
        // The run kind is shared state, so it is put back straight after the call and before
        // anything is checked.
        const int32_t kept = engRunState().runKind;
        engRunState().runKind = c.runKind;
        ncXyzCancel(ncCurrentBlockWords());
        engRunState().runKind = kept;
        EXPECT_EQ(recordsWithCode(kScalingRecord).size(), c.scalingRecords) << c.runKind;
    }
    // Cleared, so that the counts below hold only what the next two calls record: one 6512 from
    // the first and one 6408 from the second.
    mofClearRecordedMotions();
    ncXyzCancelMotion(43, 58, 57, 56, 0, 1, 2, 3);
    ncXyzCancelMotionB(43, 1, 2, 3);
    ASSERT_EQ(recordsWithCode(6512).size(), 1u);
    EXPECT_EQ(recordsWithCode(6512)[0].values[4], 112.0);
    // The second argument, 58, comes back here unchanged.
    EXPECT_EQ(recordsWithCode(6512)[0].values[8], 58.0);
    EXPECT_EQ(recordsWithCode(6408).size(), 1u);
}

// After its frame record the tool stays where it stands and the program sees it in the new
// frame: the set-position record of that position follows the frame record at once.
TEST_F(HeidenhainRun, XyzCancelMotionRecordsThePathsFrameAfterItsRecord)
{
    open("BEGIN PGM P1 MM\nEND PGM P1 MM\n");
    // The cases build on each other and must keep this order. The shift puts the standing tool at
    // (-10, 0); turning that frame by 90 degrees about Z then makes the same spot (0, 10).
    struct Case {
        const char* name;
        int frameCode;
        double x, y; // the program position afterwards
    } cases[] = {{"shifted 10 along X", 6408, -10, 0}, {"and then turned 90 about Z", 6512, 0, 10}};
    for (const Case& c : cases) {
        // Without clearing, the second case would also see the first one's two records and the
        // size check would fail.
        mofClearRecordedMotions();
        if (c.frameCode == 6408)
            EXPECT_EQ(ncXyzCancelMotionB(0, 10, 0, 0), 0) << c.name;
        else
            EXPECT_EQ(ncXyzCancelMotion(1, ':', '9', '8', 0, 90, 0, 0), 0) << c.name;
        const std::vector<MofRecord>& records = mofRecordedMotions();
        ASSERT_EQ(records.size(), 2u) << c.name;
        EXPECT_EQ(records[0].code, c.frameCode) << c.name;
        EXPECT_EQ(records[1].code, 4703) << c.name;
        EXPECT_NEAR(ncModal().programPos.x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(ncModal().programPos.y, c.y, 1e-9) << c.name;
    }
}

// A rapid turn of the head keeps its record's step unless the start-up block asks for rapid
// rotary division and the batch optimises: then the user's rotary step divides it.
TEST_F(HeidenhainRun, RapidTurnsTakeTheUserStepOnlyWhenDividedAndOptimising)
{
    // With both switches on, 45 degrees at 2.5 each make 18 steps. If either one is off, the count
    // stays at 3.
    struct Case {
        bool divide;
        int16_t optimise;
        int steps;
    } cases[] = {{false, 0, 3}, {false, 1, 3}, {true, 0, 3}, {true, 1, 18}};
    tagGUIPackParams params{};
    params.dbls[0] = 2.5; // "RotateDivideAngle"
    guiSetTempEnvSetting(&params);
    for (const Case& c : cases) {
        motRotaryStepSettings().divideRapid = c.divide;
        guiBatchSetOptimize(c.optimise);
        runProgram("TOOL CALL 1 Z\nL Z+20 FMAX\nPLANE SPATIAL SPA+0 SPB+45 SPC+0 TURN\n");
        // The recorded turn is 45 in each case: the division changes how the move is carried out,
        // not what is recorded.
        EXPECT_EQ(rotaryMoves(), std::vector<double>{45});
        EXPECT_EQ(motionExecState().stepCount, c.steps) << "divide " << c.divide << " optimise " << c.optimise;
    }
    // The divide switch, the optimise mode and the user's step outlive the test, so all three are
    // put back for the next one.
    motRotaryStepSettings().divideRapid = false;
    guiBatchSetOptimize(0);
    guiSetTempEnvSetting(std::make_unique<tagGUIPackParams>().get());
}

TEST_F(HeidenhainRun, RotaryStepAngles)
{
    // A step of 0 becomes 360 and 720 stays as it is when the user's setting is 0. A setting of
    // 2.5 replaces the step of 5, but 0.05 gives 1.2, so a very small setting is not taken
    // literally.
    struct Case {
        double step;
        int16_t type;
        int32_t code;
        double setting;
        double expected;
    } cases[] = {
        {0, kMotionTypeCutting, 1510, 0, 360}, {720, kMotionTypeCutting, 1517, 0, 720},
        {5, kMotionTypeCutting, 1517, 0.05, 1.2}, {5, kMotionTypeCutting, 1510, 0, 5},
        {5, kMotionTypeCutting, 1522, 2.5, 2.5},
    };
    for (const Case& c : cases) {
        tagGUIPackParams params{};
        params.dbls[0] = c.setting; // "RotateDivideAngle"
        guiSetTempEnvSetting(&params);
        // The function writes its result back through the pointer, so it gets a copy and the table
        // keeps the starting step for the failure message.
        double step = c.step;
        EXPECT_EQ(motRotaryStepAngle(&step, c.type, c.code), 0);
        EXPECT_EQ(step, c.expected) << c.step << " " << c.code;
    }
    guiSetTempEnvSetting(std::make_unique<tagGUIPackParams>().get());
}

} // namespace

namespace {

TEST_F(HeidenhainRun, CodesBoundToProgramsCallThemByName)
{
    // Binds M100 to the program named SUB by adding a line under PROGRAM_END. The M100 block then
    // acts as a call, so SUB's move to X 1 comes before MAIN's to X 2.
    loadDataMachine("heidenhain_mill.mch", {{"PROGRAM_END         M30", "PROGRAM_END         M30\nCALLBYGM  M100  SUB"}});
    runWhole("BEGIN PGM MAIN MM\nM100\nL X+2 FMAX\nEND PGM MAIN MM\nBEGIN PGM SUB MM\nL X+1 FMAX\nEND PGM SUB MM\n");
    const std::vector<std::vector<double>> expected = {{kLineRecord, 5, 1, 0, 0}, {kLineRecord, 5, 2, 0, 0}};
    EXPECT_EQ(motions(), expected);
    EXPECT_EQ(reported(), std::vector<long>{});
}

} // namespace

namespace {

// The hook answers requests by number. The program is only opened, so the values checked come from
// the requests and not from a run.
TEST_F(HeidenhainRun, HookRequestsReadQParametersOffsetsAndWorkCoordinates)
{
    open("BEGIN PGM P1 MM\nEND PGM P1 MM\n");
    calcSetVariable(7, 2.5);
    vardats v;
    // Request 3 reads the Q parameter whose number is passed in, here Q7, into v.
    hookHeidenhain(3, nullptr, &v, 7, nullptr, nullptr, 0);
    EXPECT_EQ(v.value, 2.5);
    hookHeidenhain(7005, nullptr, &v, 8, nullptr, nullptr, 0);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.value, 0.0) << "a parameter read for the first time is 0";

    // Numbers from 0 to 315 are valid. The pair 315 and 316 marks the upper edge, and anything
    // outside the range is stored as -1.
    struct Case {
        double value;
        double expected;
    } cases[] = {{4, 4}, {315, 315}, {316, -1}, {-1, -1}};
    for (const Case& c : cases) {
        KeywordDefinition def;
        def.value = c.value;
        hookHeidenhain(kCncSelectWorkCoordinate, nullptr, nullptr, 0, nullptr, &def, 0);
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.expected) << c.value;
    }
    // The loop above ended with -1, so the 315 read next can only come from this request.
    hookHeidenhain(kCncSetWorkCoordIndex, nullptr, nullptr, 0, nullptr, nullptr, 0);
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, 315.0) << "the external offset entry";

    // the work coordinates are named by their numbers, the external offset "EXOFS"
    const std::pair<long, const wchar_t*> names[] = {{0, L"  0"}, {7, L"  7"}, {42, L" 42"}, {314, L"314"},
                                                    {315, L"EXOFS"}};
    // Checked in both directions, so a name always leads back to its entry. Numbers are padded
    // with blanks to three characters, and the padding is part of the name.
    for (const auto& [entry, name] : names) {
        EXPECT_EQ(std::wstring(guiGetWorkCoordName(entry)), name) << entry;
        EXPECT_EQ(guiGetWorkCoordIndex(name), entry) << entry;
    }
}

TEST_F(HeidenhainRun, MachineFunctionsOfPathBlocks)
{
    // L X+20 has no Y or Z word, so a hole at X 20 shows that M99 waited for the move instead of
    // drilling at X 10.
    runProgram("L X+10 Y+5 FMAX\nCYCL DEF 200 ~\nQ200=2 ~\nQ201=-5 ~\nQ206=100 ~\nQ203=+0 ~\nQ204=10\nL X+20 M99\n");
    bool drilledAtX20 = false;
    for (const MofRecord& r : mofRecordedMotions())
        drilledAtX20 |= r.code == kLineRecord && r.header.motionType == kMotionTypeCutting && r.values[0] == 20.0 &&
                        r.values[2] < 0.0;
    EXPECT_TRUE(drilledAtX20) << "M99 runs the last cycle at the end of the move";

    // M128 stands in the first block, and the mode is still on after the next one: it holds until
    // M129 ends it.
    runProgram("TOOL CALL 1 Z\nL Z+10 FMAX M128\nL X+5 FMAX\n");
    EXPECT_TRUE(heidState().tcpm);
    EXPECT_EQ(ncModal().lengthCompMode, kLengthComp5) << "L with TCPM switches LENGTH_COMP5_ON";
    runProgram("L Z+10 FMAX M129\n");
    EXPECT_FALSE(heidState().tcpm);

    // The M91 block leaves the start of the length compensation to the next move, which therefore
    // has the multi-axis code. Z stays at 100 there, since the block names only X.
    runProgram("TOOL CALL 1 Z\nL X+0 Y+0 Z+100 M91 FMAX\nL X+5 FMAX\n");
    const std::vector<std::vector<double>> machineThenTool = {{kLineRecord, 5, 0, 0, 100}, {kMultiAxisRecord, 5, 5, 0, 100}};
    EXPECT_EQ(motions(), machineThenTool) << "M91 moves without the length compensation, the next block with it";
}

} // namespace

namespace {

TEST_F(HeidenhainRun, ArcsAboutTheCentreTangentialAndByRadius)
{
    // CT leaves (10, 0) in the direction of the move before it, along +X. Ending at (20, 10) puts
    // the centre at (10, 10) and runs counter-clockwise; ending at (20, -10) mirrors both. C
    // without a DR word runs counter-clockwise, and CP takes its radius and start angle from the
    // tool's position.
    struct Case {
        const char* program;
        std::vector<double> arc; // code, end U, V, centre U, V, end W, turns
    } cases[] = {
        {"L X+0 Y+0 Z+0 FMAX\nL X+10 F100\nCT X+20 Y+10\n", {kArcCcwXYRecord, 20, 10, 10, 10, 0, 1}},
        {"L X+0 Y+0 Z+0 FMAX\nL X+10 F100\nCT X+20 Y-10\n", {kArcCwXYRecord, 20, -10, 10, -10, 0, 1}},
        {"L X+10 Y+0 Z+0 FMAX\nCC X+0 Y+0\nC X+0 Y+10 F100\n", {kArcCcwXYRecord, 0, 10, 0, 0, 0, 1}},
        {"L X+10 Y+0 Z+0 FMAX\nCC X+0 Y+0\nC X+0 Y-10 DR- F100\n", {kArcCwXYRecord, 0, -10, 0, 0, 0, 1}},
        {"L X+10 Y+0 Z+0 FMAX\nCC X+0 Y+0\nCP IPA+90 F100\n", {kArcCcwXYRecord, 0, 10, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        runProgram(c.program);
        const auto all = motions();
        ASSERT_FALSE(all.empty()) << c.program;
        // The arc is the last block of each program, so the last row is the one to compare.
        EXPECT_EQ(all.back(), c.arc) << c.program;
        EXPECT_EQ(reported(), std::vector<long>{}) << c.program;
    }
}

} // namespace

namespace {

// A move's compensation starts take the tool's numbers as offset words of their own: RL the
// tool's radius (D), the first move after a TOOL CALL the tool's length (H) under G43.1.
TEST_F(HeidenhainRun, CompensationStartsTakeTheToolsOffsets)
{
    // Tool 1 takes entry 1 of both tables: radius 2 and length 30.
    toolSetOffset(OffsetTable::Radius, 1, false, 2.0);
    toolSetOffset(OffsetTable::Length, 1, false, 30.0);
    runProgram("TOOL CALL 1 Z\nL X+0 Y+0 Z+0 FMAX\nL X+10 Y+0 RL F100\nL X+20 Y+0\nL X+20 Y+10\nL X+30 Y+10 R0\n");
    // The offset memory is global. It is cleared before the first assertion, because a failing
    // ASSERT leaves the test at once and the offsets would stay for other tests.
    toolOffsetMemory() = OffsetMemory{};
    std::vector<std::vector<double>> cuts;
    for (const std::vector<double>& m : motions())
        if (m[1] == kMotionTypeCutting)
            cuts.push_back({m[2], m[3]});
    // Left of a path along +X is +Y, so the start moves to (10, 2). The path turns left at (20,
    // 0), and the two offset lines meet at (18, 2); the tool then follows X 18 up to Y 10 before
    // R0 leads to the programmed (30, 10).
    const std::vector<std::vector<double>> leftOfThePath = {{10, 2}, {18, 2}, {18, 10}, {30, 10}};
    EXPECT_EQ(cuts, leftOfThePath) << "the radius 2 of D1";
    const std::vector<MofRecord> comp = recordsWithCode(kLengthCompRecord);
    ASSERT_FALSE(comp.empty());
    EXPECT_EQ(comp.back().values.back(), kLengthCompAlongToolAxis);
    EXPECT_EQ(comp.back().values[5], 30.0) << "the length of H1";
    EXPECT_EQ(reported(), std::vector<long>{kInfoRadiusCompOn});
}

TEST_F(HeidenhainRun, BlocksReadAheadUnderRadiusCompensationRunOnce)
{
    toolSetOffset(OffsetTable::Radius, 1, false, 2.0);
    // Under RL the control reads following blocks in advance to find the offset corners. The start
    // (10, 0) lies at angle 0, so two blocks of IPA+90 must end at 180; a block counted while read
    // ahead and again when run would give more.
    runProgram("TOOL CALL 1 Z\nL X+10 Y+0 Z+0 FMAX\nCC X+0 Y+0\nL X+10 Y+0 RL F100\nLP PR+10 IPA+90\n"
               "LP PR+10 IPA+90\nL X+20 R0\n");
    toolOffsetMemory() = OffsetMemory{};
    EXPECT_EQ(heidState().pa, 180.0) << "each IPA counts once";
    EXPECT_EQ(reported(), std::vector<long>{kInfoRadiusCompOn});
}

} // namespace
namespace {

// The turn of the head keeps the tool tip where it stands: the turn's point is (10, 0, 20)
// expressed in the frame tilted by 45 degrees about Y.
TEST_F(HeidenhainRun, PlaneTurnKeepsTheToolTipWhereItStands)
{
    // Turning (10, 0, 20) by 45 degrees about Y gives X = (10 - 20) / sqrt 2 = -h and Z = (10 +
    // 20) / sqrt 2 = 3h, about -7.07 and 21.21.
    const double h = 10.0 / std::sqrt(2.0);
    const std::vector<double> expected = {rounded(-h), 0.0, rounded(3 * h), 45.0};
    for (const char* mode : {"TURN", "MOVE"}) {
        runProgram(std::string("TOOL CALL 1 Z\nL X+10 Z+20 FMAX\nPLANE SPATIAL SPA+0 SPB+45 SPC+0 ") + mode + "\n");
        std::vector<double> turn;
        // The first move after TOOL CALL has the same code but no B turn, so the non-zero test
        // picks out the turn of the head.
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kMultiAxisMove && r.values[4] != 0.0)
                turn = {rounded(r.values[0]), rounded(r.values[1]), rounded(r.values[2]), rounded(r.values[4])};
        EXPECT_EQ(turn, expected) << mode;
    }
}

} // namespace

namespace {

// RND R and CHF between two path blocks: the first block ends where the corner begins, the
// corner is an arc tangent to both (or a straight chamfer with its legs along them), and the
// second block starts where the corner ends.
TEST_F(HeidenhainRun, RndAndChfRoundAndChamferTheCornerBetweenTwoPathBlocks)
{
    struct Case {
        const char* path; // to X60 Y0, written or worked out about the pole
        const char* corner;
        std::vector<std::vector<double>> moves; // after the plunge
    };
    // With the corner at (60, 0) and radius 5 the first block stops at (55, 0), and the arc about
    // (55, 5) leads to (60, 5). The chamfer of 2 is a straight cut from (58, 0) to (60, 2).
    const std::vector<std::vector<double>> rounded = {
        {kLineRecord, 3, 55, 0, -2}, {kArcCcwXYRecord, 60, 5, 55, 5, -2, 1}, {kLineRecord, 3, 60, 30, -2}};
    const Case cases[] = {
        {"L X+60", "RND R5", rounded},
        {"L X+60", "CHF 2", {{kLineRecord, 3, 58, 0, -2}, {kLineRecord, 3, 60, 2, -2}, {kLineRecord, 3, 60, 30, -2}}},
        {"LP PR+60 PA+0", "RND R5", rounded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.corner);
        runProgram(std::string("CC X+0 Y+0\nL Z+50 FMAX\nL X+0 Y+0 FMAX\nL Z-2 F200\n") + c.path + "\n" + c.corner +
                   "\nL Y+30\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        std::vector<std::vector<double>> all = motions();
        // Three moves lead to the plunge and three make up the corner. The exact count also shows
        // that no full-length move to X 60 was recorded as well.
        ASSERT_EQ(all.size(), 6u);
        const std::vector<std::vector<double>> corner(all.begin() + 3, all.end());
        EXPECT_EQ(corner, c.moves);
    }
    // The only move before this RND runs along Z. It is refused with a single message, and the
    // move after it still runs.
    runProgram("L Z+50 FMAX\nRND R5\nL X+10 FMAX\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgBadWordValue}) << "a RND after no path block rounds nothing";
}

// CYCL DEF 8.1, 10.1 and 11.1 mirror, rotate and scale about the datum in force (after a
// datum shift 7); the next definition replaces the last. A classified cycle that does
// nothing (16) warns in words.
TEST_F(HeidenhainRun, MirrorRotationAndScaleCyclesMoveTheFollowingBlocks)
{
    struct Case {
        const char* cycles;
        txpos machine; // after L X+50 Y+10
    };
    // (50, 10) turned by 90 degrees gives (-10, 50), and a datum shift of X 10 before it moves the
    // result to (0, 50). ROT+0 and an 8.1 without axes cancel what the line before them set; they
    // do not add to it.
    const Case cases[] = {
        {"CYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\n", {-10, 50, 50}},
        {"CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nCYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\n", {0, 50, 50}},
        {"CYCL DEF 10.1 ROT+90\nCYCL DEF 10.1 ROT+0\n", {50, 10, 50}},
        {"CYCL DEF 8.0 MIRROR IMAGE\nCYCL DEF 8.1 X\n", {-50, 10, 50}},
        {"CYCL DEF 8.1 X Y\nCYCL DEF 8.1\n", {50, 10, 50}},
        {"CYCL DEF 11.0 SCALING\nCYCL DEF 11.1 SCL 0.5\n", {25, 5, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycles);
        // Z is positioned before the cycles and not named afterwards, so each case ends at machine
        // Z 50, the scaled one included.
        runProgram(std::string("L Z+50 FMAX\n") + c.cycles + "L X+50 Y+10 FMAX\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_NEAR(ncModal().machinePos.x, c.machine.x, 1e-9);
        EXPECT_NEAR(ncModal().machinePos.y, c.machine.y, 1e-9);
        EXPECT_NEAR(ncModal().machinePos.z, c.machine.z, 1e-9);
    }
    runProgram("L Z+50 FMAX\nCYCL DEF 16.0\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgHeidCycleNotCarriedOut});
    // The text is checked as well as the number, because the user has to learn from it that the
    // cycle had no effect.
    EXPECT_EQ(std::wstring(msgList()->first->msg.text), L"The cycle is read but not carried out: the run goes on without it.");
}

} // namespace
