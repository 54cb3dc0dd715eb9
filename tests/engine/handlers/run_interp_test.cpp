// Interpreter paths through the run driver: programs loaded by the engine, prepared by
// treset_sw and run by contexec/blockexec on the FANUC-like fixture definition, with extra
// definition lines where a case needs a keyword the fixture does not bind.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "core/controller_select.h"
#include "core/engine_lock.h"
#include "core/macro_value_record.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_options.h"
#include "core/status_items.h"
#include "cycles/hole_cycles.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "handlers/axis_paths.h"
#include "handlers/length_comp.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_path_record.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "ncdata/block_parser.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"
#include "support/record_codes.h"

namespace {

// Message code the helpers below filter on; the message's detail holds the keyword that reportsOf
// compares.
constexpr long kNotBuilt = -9998;

// A copy of the two message fields, with the detail as its own string, so a report does not depend
// on the message node once it is collected.
struct Report {
    std::wstring detail;
    int32_t blockPosition;
};

// A test here loads a definition, opens a program, runs it with contexec or blockexec and then
// reads the engine's state through global accessors. That order matters: the program is prepared
// against the definition loaded at that moment, and open clears the records made up to its reset.
class RunInterp : public EngineTest {
protected:
    void TearDown() override
    {
        // Tests write work offsets, start points and the setting origin straight into these global
        // settings; without the reset a row set by one test would shift the positions of the next.
        ncProcessSettings() = ProcessSettings{};
        EngineTest::TearDown();
    }

    // The fixture definition with extra lines; replace swaps text of the fixture first.
    void loadDefinition(const std::string& extraLines = "", std::pair<std::string, std::string> replace = {})
    {
        // Each load starts from the fixture's own text, so extra lines and swaps of an earlier
        // case in a loop do not pile up.
        std::string definition = fixtureDefinitionBytes();
        // Swaps the first occurrence. The text must be in the fixture: a failed find gives npos,
        // and replace throws std::out_of_range for it.
        if (!replace.first.empty())
            definition.replace(definition.find(replace.first), replace.first.size(), replace.second);
        // The leading newline keeps the first extra line from joining the fixture's last one,
        // whether or not that ends in a newline.
        definition += "\n" + extraLines;
        // An ASSERT in a helper leaves the helper alone; the calling test goes on after the
        // recorded failure.
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
    }

    // Settings and definition have to be in place before this call, since the reset in it already
    // takes start values and offsets into the axis state.
    void open(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        takePosted();
        mofClearRecordedMotions();
    }

    // Runs on over the stops an error makes until the program ends.
    static void runToEnd()
    {
        // contexec comes back at each stop, so it is called again until the program has ended; the
        // bound of 8 turns a program that does not end into failed checks instead of a hang.
        for (int i = 0; i < 8 && !engRunState().mainProgramEnded; ++i)
            contexec();
    }

    static std::vector<Report> notBuiltReports()
    {
        std::vector<Report> out;
        // A missing list counts as an empty one, so a run without messages gives no reports.
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == kNotBuilt)
                out.push_back({n->msg.detail, n->msg.blockPosition});
        return out;
    }

    // Counts the reports whose whole detail equals the keyword; a detail that merely contains it
    // does not count.
    static int reportsOf(const std::wstring& keyword)
    {
        int count = 0;
        for (const Report& r : notBuiltReports())
            count += r.detail == keyword;
        return count;
    }

    // The argument is a bit mask with one bit per message kind, here the error bit alone.
    static long errorCount() { return msgCountKinds(1 << kMsgError); }

    // The last position of the motion state, which the tests compare with programmed coordinates
    // where no offset is in force.
    static txpos position() { return motPathMotion().lastPosition; }

    // Runs the program on in another thread while this one takes the engine lock again and
    // again to look, until the run ends or look says it has seen enough.
    template <typename Look>
    static void lookDuringARun(Look look)
    {
        // Written by the run's thread and read by the loop here without the engine lock, hence
        // atomic.
        std::atomic<bool> ended{false};
        std::thread run([&ended] {
            contexec();
            ended = true;
        });
        // The run may end between the test of ended and the lock, so look can be called once after
        // the end. Both callers therefore check running themselves before they count anything.
        for (bool seen = false; !ended && !seen;) {
            CEngineLock::Lock();
            // look runs with the lock held, so it may read engine state the running thread
            // changes.
            seen = look();
            CEngineLock::Unlock(false);
        }
        // The run is waited for even when look has seen enough: the thread holds a reference to
        // ended, and the callers read the final state afterwards.
        run.join();
    }

    // Counts the recorded motions of one record code since the last clear; tests take the
    // difference of two calls to get the moves of a run.
    static int recordsOf(int code)
    {
        int count = 0;
        for (const MofRecord& r : mofRecordedMotions())
            count += r.code == code;
        return count;
    }
};

// ---- the engine lock during a run ------------------------------------------------------

// The window asks for the engine while a continuous run goes on: it is let in between two
// blocks, not kept out until the run has ended. The blocks move nothing, so no step of a
// move lets it in instead.
TEST_F(RunInterp, AThreadWaitingForTheEngineIsLetInBetweenTwoBlocksOfARun)
{
    // Every block but the last is an assignment to #100, so the variable tells how far the run has
    // come: a value from 1 to 19999 can be seen only while it is under way.
    loadDefinition();
    constexpr int kCounts = 20000;
    std::string program = "#100=0\n";
    for (int i = 0; i < kCounts; ++i)
        program += "#100=#100+1\n";
    open(program + "M30\n");
    // in between blocks once the run has counted and before it has counted to the end; the
    // lock taken before or after the run is asked for again
    bool inDuringTheRun = false;
    lookDuringARun([&inDuringTheRun] {
        // Zeroed first, so a read that fills in nothing leaves kind at 0 and the look does not
        // count.
        vardats counted{};
        cncReadVariable(&counted, 100);
        inDuringTheRun = engRunState().running == 1 && counted.kind && counted.value >= 1.0 && counted.value < kCounts;
        return inDuringTheRun;
    });
    // Checked after the join; the flag stays false if the lock was granted only before the first
    // count or after the last.
    EXPECT_TRUE(inDuringTheRun);
}

// The window reads the move mode between two blocks of a run: it shows the motion word of the
// block that ran last (the run makes its text only when it is read), and after the run the
// program's last motion word is written.
TEST_F(RunInterp, TheMoveModeReadDuringARunIsTheWordOfTheBlockRunLast)
{
    // Each G01 block ends at X1 and each G00 block at X0, so the position alone tells which motion
    // word should be shown at any moment between blocks.
    loadDefinition();
    std::string program = "G01X1.F100.\n";
    for (int i = 0; i < 40000; ++i) // long enough for the reader to get in on a loaded machine
        program += "G00X0.\nG01X1.\n";
    open(program + "G00X0.\nM30\n");
    const std::wstring rapid = statFormatAddressInt(L'G', 0, 10), line = statFormatAddressInt(L'G', 1, 10);
    int reads = 0, wrong = 0;
    bool firstRan = false; // before it, the word is the reset's
    lookDuringARun([&] {
        // Latches at the first X1. Until then X0 is the start position and says nothing about a
        // block that has run.
        firstRan = firstRan || position().x == 1.0;
        if (engRunState().running == 1 && firstRan) {
            // Formatting the item is the read under test: the text has to match the block run last
            // at the moment it is asked for.
            const std::wstring shown = ncFormatStatusItem(kStatMoveMode, nullptr);
            ++reads;
            wrong += shown != (position().x == 1.0 ? line : rapid);
        }
        // Not ending the look keeps the comparison going at many places of the run, until the run
        // itself ends.
        return false;
    });
    // Without a single read the count of wrong words would be 0 for no reason.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(wrong, 0);
    // The last motion block is G00X0., so the rapid word must be written out even if nobody read
    // it during the run.
    EXPECT_EQ(ncStatusInputs().moveAbsolute, rapid);
}

// ---- codes bound to IGNORE ---------------------------------------------------------------

// The control knows the code and the verification has nothing to do for it: the block is
// accepted, alone or with words that still run as written.
TEST_F(RunInterp, ACodeBoundToIgnoreIsAcceptedAndTheRestOfItsBlockRuns)
{
    loadDefinition("IGNORE  G31\nIGNORE  G21\n");
    msgRebuildFilteredList(0);
    // Moves expected: the rapid to the start, X5. under the modal G00, and Y5. as a cut of length
    // 5. G21 alone adds none, which makes three line records and a cut length of 5.
    open("G90G00X0Y0Z10.\nG21\nG31X5.\nG21G01Y5.F100.\nM30\n");
    const int movesBefore = recordsOf(kLineRecord);
    runToEnd();
    EXPECT_TRUE(notBuiltReports().empty());
    EXPECT_EQ(errorCount(), 0);
    EXPECT_NEAR(position().x, 5.0, 1e-9) << "G31X5. moves with the modal G00";
    EXPECT_NEAR(position().y, 5.0, 1e-9);
    EXPECT_NEAR(motRunTotals().cutLength, 5.0, 1e-9) << "G21G01Y5. cuts";
    EXPECT_EQ(recordsOf(kLineRecord) - movesBefore, 3) << "no move from G21 alone";
}

// ---- G40 and G80 of a safety line ------------------------------------------------------

TEST_F(RunInterp, SafetyLineCancelsWithoutStoppingTheRun)
{
    loadDefinition();
    // The first block and G80G00X30. are rapids; X10 and X20 are cuts of 10 each, so the cut
    // length is 20 and the line records are four. The second line holds cancels and modal codes
    // without an axis word and adds no record.
    open("G90G00X0Y0Z10.\nG17G40G49G80G90\nG01X10.F100\nG80X20.\nG80G00X30.\nM30\n");
    const int movesBefore = recordsOf(kLineRecord);
    // One contexec has to reach M30: a stop at G40 or G80 would leave X short of 30.
    contexec();
    EXPECT_EQ(errorCount(), 0);
    EXPECT_NEAR(position().x, 30.0, 1e-9);
    EXPECT_NEAR(motRunTotals().cutLength, 20.0, 1e-9) << "G80 X20. moves with the modal G01";
    EXPECT_EQ(recordsOf(kLineRecord) - movesBefore, 4) << "one move per moving block, none from the cancel itself";
    // Cancelling with nothing in force still leaves the cancelled state and the G80 text behind,
    // as after a real cancel.
    EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelled);
    EXPECT_EQ(ncHoleCycleState().cycleText, L"G80");
    EXPECT_EQ(ncHoleCycleState().drillingAxis, 58);
}

// G40 is bound in turn to three cancel keywords. Each must run without an error and say its own
// information once.
TEST_F(RunInterp, EveryCompensationCancelRunsWhileNoneIsInForce)
{
    struct Case {
        const char* keyword;
        long information;
        const wchar_t* text;
    };
    // The first case swaps the fixture's keyword for itself and so tests the binding as it stands;
    // the trailing space keeps the keyword apart from the code that follows it.
    const Case cases[] = {{"RADIUS_COMP_CANCEL ", 9061, L"Cutter radius compensation cancelled"},
                          {"RADIUS_COMP_CANCEL_SEICOS ", 9061, L"Cutter radius compensation cancelled"},
                          {"NOSE_R_COMP_CANCEL ", 9028, L"Nose radius compensation cancelled"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        loadDefinition("", {"RADIUS_COMP_CANCEL ", c.keyword});
        msgRebuildFilteredList(0);
        open("G90G00X0Y0Z10.\nG40\nG00X5.\nM30\n");
        contexec();
        EXPECT_EQ(errorCount(), 0);
        EXPECT_NEAR(position().x, 5.0, 1e-9);
        int informations = 0;
        // Two cases share the code 9061, so a message left over from the case before would make
        // the count 2.
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == c.information) {
                ++informations;
                EXPECT_EQ(std::wstring(n->msg.text), c.text);
            }
        EXPECT_EQ(informations, 1);
        EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelled);
    }
}

TEST_F(RunInterp, CommentLineUnderAModalCycleRunsNoHandler)
{
    // The comment line comes while G81 is modal and has no words of its own. A G81 handler run for
    // it and not built would show up in the reports; the rapid to Z50. then proves that the
    // program went on.
    loadDefinition();
    open("G90G00X0Y0Z10.\nG81X10.Z-5.R2.F100\n(DRILL)\nG00Z50.\nM30\n");
    runToEnd();
    EXPECT_EQ(reportsOf(L"G81"), 0);
    EXPECT_NEAR(position().z, 50.0, 1e-9);
}

// ---- definitions read again ----------------------------------------------------------

// The words select the bindings of the definition read last: the code the second read
// binds instead moves, and the code only the first read bound is unknown after it.
TEST_F(RunInterp, WordsSelectTheBindingsOfTheDefinitionReadLast)
{
    // One unknown-code message is expected where G01 is no longer bound, and none in the other
    // cases.
    const auto unknownCodes = [] {
        int count = 0;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            count += n->msg.code == kMsgUnknownCode;
        return count;
    };
    // The order of the cases matters: the first reads a definition with G01 as the cutting move,
    // and the two after it read one with G05 in its place. In the last case G01X30. makes no move,
    // so X stays at the 0 of the first block.
    const struct {
        bool rebound;
        const char* move;
        double x;
        int unknown;
    } cases[] = {
        {false, "G01X10.F100", 10.0, 0},
        {true, "G05X20.F100", 20.0, 0},
        {true, "G01X30.F100", 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        // The list of usable G codes, 0 and 2-99, leaves out 1 and takes in 5, so G01 is unknown
        // under the new definition while G05 moves to X20.
        if (c.rebound)
            loadDefinition("USABLE_CODE G 0 2-99\n",
                           {"CUTTING_MOVE        G01", "MODAL_GROUP 1 G05\nCUTTING_MOVE        G05"});
        else
            loadDefinition();
        msgRebuildFilteredList(0);
        open(std::string("G90G00X0Y0Z10.\n") + c.move + "\nM30\n");
        // The unknown code in the last case can stop the run, so a single contexec might not reach
        // M30.
        runToEnd();
        EXPECT_NEAR(position().x, c.x, 1e-9);
        EXPECT_EQ(unknownCodes(), c.unknown);
    }
}

// ---- program end ---------------------------------------------------------------------

TEST_F(RunInterp, ProgramEndStopsStepsUntilTheNextReset)
{
    for (const char* end : {"M02", "M30"}) {
        SCOPED_TRACE(end);
        loadDefinition();
        // The sub-program after the end moves to X50., which makes any step past M02 or M30
        // visible in the position.
        open(std::string("G90G00X0Y0Z10.\nG00X5.\n") + end + "\nO1000\nG00X50.\nM99\n");
        contexec();
        EXPECT_NEAR(position().x, 5.0, 1e-9);
        // Both kinds of step are tried after the end, the continuous run and the single block.
        contexec();
        blockexec();
        EXPECT_NEAR(position().x, 5.0, 1e-9) << "the sub-program after the end does not run";
        treset_sw(0);
        // Two single blocks from the start: the first goes to X0, the second to X5.
        blockexec();
        blockexec();
        EXPECT_NEAR(position().x, 5.0, 1e-9) << "a reset runs the program again from its start";
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(RunInterp, RewindStopRefusesFurtherRunsWhenTheUserAsksSo)
{
    loadDefinition();
    // With this bit set, the blockexec after the end must be answered by message -3932 when the
    // program ended with M30, but not when it ended with M02.
    runOptions().simSwitches |= kSimStopAtRewindStop;
    for (const char* end : {"M02", "M30"}) {
        SCOPED_TRACE(end);
        msgRebuildFilteredList(0);
        open(std::string("G90G00X0Y0Z10.\n") + end + "\n");
        contexec();
        blockexec();
        bool refused = false;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            refused = refused || n->msg.code == -3932;
        EXPECT_EQ(refused, std::string(end) == "M30") << "only the rewind stop M30 refuses";
    }
    // TearDown of this class puts back the process settings, not the run options, so the bit is
    // cleared here.
    runOptions().simSwitches &= ~kSimStopAtRewindStop;
}

// ---- axis set-up keywords and the additional axes --------------------------------------

TEST_F(RunInterp, AddressChangeSwitchesOnAndOffByKeyword)
{
    loadDefinition("CHANGEADDRESS_ON M50 Q X\nCHANGEADDRESS_OFF M51\n");
    // While the change is on, Q20. moves X to 20. The Q1. of the G65 call comes in that time too
    // and must not move X; after M51, Q30. must not either.
    open("G90G00X0Y0Z10.\nM50\nG00Q20.\nG65P9000Q1.\nM51\nG00Q30.\nM30\nO9000\nM99\n");
    contexec();
    EXPECT_NEAR(position().x, 20.0, 1e-9) << "Q reads as X while the change is on, Q stays Q after";
    EXPECT_EQ(ncParserSettings().addressChangeOn, 0);
}

TEST_F(RunInterp, CrossOptionOfTheAddressChangeHoldsUntilItIsSwitchedOff)
{
    loadDefinition("CHANGEADDRESS_ON M50 Q X\nCHANGEADDRESS_ON M52 Q X INTE_CROSS\nCHANGEADDRESS_OFF M51\n");
    // M52 sets the change with the cross option. M50, bound without the option, follows and must
    // not take it back, so both flags are 1 at the M00; M51 then clears it.
    open("M52\nM50\nM00\nM51\nM30\n");
    contexec();
    EXPECT_EQ(ncParserSettings().addressChangeOn, 1);
    EXPECT_EQ(ncParserSettings().addressChangeCross, 1);
    contexec();
    EXPECT_EQ(ncParserSettings().addressChangeCross, 0);
}

TEST_F(RunInterp, DiameterModeOfXIsSwitchedByKeyword)
{
    loadDefinition("SET_X_AXIS_DIA G107\nSET_X_AXIS_RADIUS G108\n");
    // The same X20. is programmed twice: after G107 it is a diameter and goes to 10, after G108 it
    // is a radius and goes to 20. M00 stops the run between them so that both can be checked.
    open("G90G00X0Y0Z10.\nG107\nG00X20.\nM00\nG108\nG00X20.\nM30\n");
    contexec();
    EXPECT_NEAR(position().x, 10.0, 1e-9) << "X20. as a diameter";
    contexec();
    EXPECT_NEAR(position().x, 20.0, 1e-9);
    treset_sw(0);
    // Three single blocks reach the first X20. again, the start block, G107 and the move.
    blockexec();
    blockexec();
    blockexec();
    EXPECT_NEAR(position().x, 10.0, 1e-9) << "each run starts without the mode of the last";
}

// Gives the tests a W axis parallel to Z in the fourth place, with W 5 in the G54 row. Two index
// orders meet here: work offset rows keep W at coords[8], while the axis value arrays go by slot,
// where W is 3.
class ParallelAxis : public RunInterp {
protected:
    void SetUp() override
    {
        RunInterp::SetUp();
        WorkOffsetTable& rows = ncProcessSettings().workOffsets;
        rows[2].coords[8] = 5.0; // G54 W
        loadDefinition("ADD_AXIS_1 W 4 Z_AXIS\nSELECT_WORK52 G52\nSELECT_WORK53 G53\n", {"K5.3", "K5.3W5.3"});
    }
};

// Follows one W axis through absolute, incremental and machine-coordinate words, checking the
// programmed value against the current one, which also contains the offsets.
TEST_F(ParallelAxis, WordSetsProgrammedAndCurrentValue)
{
    int x, y, z, a, b, c, u, v, w;
    EXPECT_EQ(ncGetAxisIndexes(&x, &y, &z, &a, &b, &c, &u, &v, &w), 9);
    // The indexes are listed with W after Z, which gives 0 to 8 in a row: the added axis takes
    // slot 3 and moves A, B, C, U and V up by one.
    EXPECT_EQ(std::vector<int>({x, y, z, w, a, b, c, u, v}), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ncAxisValues().axisSlotCodes[3], kAxisCodeW);
    EXPECT_EQ(ncAxisValues().axisSlotCodes[4], kAxisCodeA);
    ncCurrentPath() = 0;
    EXPECT_EQ(ncFindPathAxis(kAxisCodeZ), 2);
    // A exists among the indexes but is no axis of path 0, and -1 says so.
    EXPECT_EQ(ncFindPathAxis(kAxisCodeA), -1);

    open("G90G00X0Y0Z10.\nG52W1.\nG01W10.F100\nM00\nG91G01W10.\nM00\nG90G53W0\nM30\n");
    contexec();
    const AxisValues& values = ncAxisValues();
    EXPECT_DOUBLE_EQ(values.program[3], 10.0);
    EXPECT_DOUBLE_EQ(values.current[3], 16.0) << "row W 5 + local shift W 1 + 10";
    // W runs along Z, so its whole current value of 16 is passed on as a shift of Z.
    EXPECT_DOUBLE_EQ(values.parallelAxisShift.z, 16.0);
    // These flags count from 1: W, slot 3 in the value arrays, is marked at 4.
    EXPECT_EQ(values.axisMoved[4], 1);
    // The incremental W10. adds 10 to both values: 10 becomes 20 as programmed and 16 becomes 26
    // as current, with the offset of 6 unchanged.
    contexec();
    EXPECT_DOUBLE_EQ(values.program[3], 20.0) << "incremental W adds";
    EXPECT_DOUBLE_EQ(values.current[3], 26.0);
    contexec();
    EXPECT_DOUBLE_EQ(values.current[3], 0.0) << "a machine-coordinate block takes the word as it is";
}

TEST_F(ParallelAxis, ArcTakesTheAdditionalAxisWordToo)
{
    // A half circle about X5 Y0 from X0 to X10, with W going along in the same block: 10 as
    // programmed, 15 with the 5 of the G54 row.
    open("G90G00X0Y0Z10.\nG02X10.Y0I5.J0W10.F100\nM30\n");
    contexec();
    EXPECT_DOUBLE_EQ(ncAxisValues().program[3], 10.0);
    EXPECT_DOUBLE_EQ(ncAxisValues().current[3], 15.0);
    EXPECT_NEAR(position().x, 10.0, 1e-9);
}

TEST_F(ParallelAxis, StartAndReferenceValuesGoToTheBaseAxes)
{
    ProcessSettings& settings = ncProcessSettings();
    settings.referencePointXYZ[0] = {500, 400, 300};
    settings.pathStartXYZ[0] = {1, 2, 3};
    // The start value of W is the third member here, the z of a point that holds U, V and W.
    settings.pathStartUVW[0] = {0, 0, 9};
    // The last argument chooses the point: 101 takes the first reference point of the settings,
    // 104 the one set below for that number, and 200 gives zeros.
    const txpos none = ncSetAxisReferenceValues(0, settings, 200);
    EXPECT_EQ(none.x, 0.0);
    const txpos reference = ncSetAxisReferenceValues(0, settings, 101);
    EXPECT_EQ(reference.x, 500.0);
    EXPECT_EQ(reference.y, 400.0);
    EXPECT_EQ(reference.z, 300.0);
    EXPECT_EQ(settings.axisInitialValue[3], 9.0) << "the W axis starts at its U, V, W start value";
    EXPECT_EQ(settings.axisReferenceValue[0][3], 0.0) << "reference points are for the base axes";
    ncSetReferenceAxisValues(7, 8, 9, 104);
    const txpos fourth = ncSetAxisReferenceValues(0, settings, 104);
    EXPECT_EQ(fourth.x, 7.0);
    EXPECT_EQ(fourth.z, 9.0);

    open("G90G01W10.F100\nM30\n");
    // No block has run yet. The reset in open has put W at its start value 9, which reads as 4 in
    // the G54 frame with its W of 5.
    EXPECT_DOUBLE_EQ(ncAxisValues().program[3], 9.0 - 5.0) << "the run starts the W axis at its start value";
}

TEST_F(ParallelAxis, WorkOffsetSelectionPutsTheAxisIntoTheNewFrame)
{
    ncProcessSettings().workOffsets[3].coords[8] = 8.0; // G55 W
    // G55 moves nothing. W stands at 10 + 5 = 15 and stays there, while its programmed value is
    // worked out anew against the W 8 of the new row.
    open("G90G01W10.F100\nG55\nM30\n");
    contexec();
    EXPECT_DOUBLE_EQ(ncAxisValues().current[3], 15.0);
    EXPECT_DOUBLE_EQ(ncAxisValues().program[3], 7.0) << "15 - row W 8";
}

TEST_F(RunInterp, ReferenceReturnsTakeTheDefinitionsPointsAndMoveTheAdditionalAxes)
{
    ncProcessSettings().workOffsets[2].coords[8] = 5.0; // G54 W
    loadDefinition("ADD_AXIS_1 W 4 Z_AXIS\nMC_REF_POINT_W 100. 0 0 0\nSET_HOMEPOSITION 0 10. 20. 30.\nRETURN_TO_HP G30\n",
                   {"K5.3", "K5.3W5.3"});
    // G28W0. takes W to 100, which reads as 95 over the G54 row's 5. G30 is bound to the home
    // return here, so after the M00 X, Y and Z go to home position 0.
    open("G90G01W10.F100\nG28W0.\nM00\nG30\nM30\n");
    contexec();
    EXPECT_DOUBLE_EQ(ncAxisValues().current[3], 100.0) << "W at its reference point";
    EXPECT_DOUBLE_EQ(ncAxisValues().program[3], 95.0);
    contexec();
    EXPECT_EQ(ncModal().incrementalMode, 0) << "the home return reads its words as travels, the program stays absolute";
    EXPECT_NEAR(ncModal().machinePos.x, 10.0, 1e-9) << "home position 0 of the definition";
    EXPECT_NEAR(ncModal().machinePos.y, 20.0, 1e-9);
    EXPECT_NEAR(ncModal().machinePos.z, 30.0, 1e-9);
}

// ---- work offsets ---------------------------------------------------------------------

TEST_F(RunInterp, WorkOffsetAddsTheSettingOriginAndShowsTheRowName)
{
    ProcessSettings& settings = ncProcessSettings();
    // Three parts add up for X0 under G55: 5 from the common row, 100 from the G55 row and 7 from
    // the setting origin make 112.
    settings.workOffsets[1].coords[0] = 5.0; // common row
    settings.workOffsets[3].coords = {100, 0, -50};
    settings.settingOrigin = {7, 0, 0};
    loadDefinition("SELECT_WORK53 G53\n");
    settings.workOffsets[3].name = {L'F', L'I', L'X', L'T', L'U', L'R', L'E'};
    open("G90G00X0Y0Z10.\nG55\nG00X0\nM00\nG53X0\nM30\n");
    contexec();
    EXPECT_DOUBLE_EQ(ncWorkOffsets().workOffsetXYZ.x, 112.0);
    EXPECT_NEAR(ncModal().machinePos.x, 112.0, 1e-9);
    EXPECT_EQ(ncWorkOffsets().statusName, L"FIXTURE");
    // The level is kept in the frame of G55, whose row has Z -50, so it is the machine Z plus 50.
    EXPECT_DOUBLE_EQ(ncHoleCycleState().cycleInitialLevel, ncModal().machinePos.z + 50.0);
    contexec();
    EXPECT_NEAR(ncModal().machinePos.x, 0.0, 1e-9) << "G53 leaves the setting origin out";
}

// G54.2 P1 puts the fixture row in force turned with the table: row X30 with C at 90 degrees
// (centre 0) stands at Y30. A C move under it turns the offset along, so X0 Y0 is the turned
// work zero again; P0 gives the G54 row back unturned.
TEST_F(RunInterp, FixtureOffsetTurnsWithTheRotaryTable)
{
    ProcessSettings& settings = ncProcessSettings();
    settings.workOffsets[2].coords[0] = 10.0;  // G54
    settings.workOffsets[308].coords[0] = 30.0; // G54.2 P1
    loadDefinition("SELECT_WORK5FXO G54.2\nC_AXIS      C  4  +GC\n", {"J5.3K5.3", "J5.3K5.3C5.3"});
    struct Step {
        const char* block;
        txpos machine;
    };
    // Each block is paired with the machine position expected after it. Choosing a row or turning
    // C leaves X, Y and Z where they are; the next X0 Y0 shows the new offset. The fixture row
    // takes the place of the G54 row: X0Y0 goes to 0, 30 and not to 10, 30.
    const Step steps[] = {
        {"G90G54G00X0Y0Z10.", {10, 0, 10}}, {"C90.", {10, 0, 10}},         {"G54.2P1", {10, 0, 10}},
        {"G00X0Y0", {0, 30, 10}},           {"C180.", {0, 30, 10}},        {"G00X0Y0", {-30, 0, 10}},
        {"G54.2P0", {-30, 0, 10}},          {"G00X0Y0", {10, 0, 10}},
    };
    std::string program;
    for (const Step& s : steps)
        program += std::string(s.block) + "\n";
    open(program + "M30\n");
    for (const Step& s : steps) {
        // One block per step, so the loop must stay in line with the program: each step makes
        // exactly one program line.
        blockexec();
        const txpos p = ncModal().machinePos;
        EXPECT_NEAR(p.x, s.machine.x, 1e-9) << s.block;
        EXPECT_NEAR(p.y, s.machine.y, 1e-9) << s.block;
        EXPECT_NEAR(p.z, s.machine.z, 1e-9) << s.block;
    }
    EXPECT_EQ(ncModal().fixtureOffsetActive, 0);
    EXPECT_EQ(errorCount(), 0);
}

// ---- reference returns ----------------------------------------------------------------

std::vector<txpos> g_machinePointQueries;

// Stands in for a kinematics handler. It notes each machine point asked for in the vector above,
// since a plain function cannot capture, and answers with Z lowered by 50. Other commands leave
// out as it came.
txpos* shiftingKinematics(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    if (command == KIN_CMD_MACHINE_POINT) {
        g_machinePointQueries.push_back({*a, *b, *c});
        *out = {*a, *b, *c - 50.0};
    }
    return out;
}

// Runs a return to reference point 2 twice. Without the parameter the offset vector loses X and Z,
// the axes named in the G30 block, and keeps Y; with EVO 1 it stays whole.
TEST_F(RunInterp, SecondReferenceReturnMapsThroughTheKinematicsAndDropsTheOffsetVector)
{
    struct Case {
        const char* parameters;
        txpos offsetVectorAfter;
    };
    const Case cases[] = {{"", {0, 2, 0}}, {"NC_PARAM EVO 1\n", {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        loadDefinition(std::string("RETURN_TO_REFERNCE2 G30\n") + c.parameters);
        ncSetReferenceAxisValues(300, 200, 400, 102); // reference point 2
        open("G90G00X0Y0Z10.\nG30X0Z0\nM30\n");
        const KinHandler kept = kinEngine().slots[0];
        kinEngine().slots[0] = shiftingKinematics;
        // Set after open, so the reset cannot change it before the run.
        ncLengthComp().toolOffsetVector = {1, 2, 3};
        g_machinePointQueries.clear();
        contexec();
        kinEngine().slots[0] = kept;
        std::vector<MofRecord> moves;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord)
                moves.push_back(r);
        // Guards moves.back() and expects at least the rapid to the start and the return.
        ASSERT_GE(moves.size(), 2u);
        // The kinematics may be asked for other points as well, so it is enough that 300, 200, 400
        // is among them.
        const bool asked = std::any_of(g_machinePointQueries.begin(), g_machinePointQueries.end(), [](const txpos& q) {
            return q.x == 300.0 && q.y == 200.0 && q.z == 400.0;
        });
        EXPECT_TRUE(asked) << "reference point 2 went through the kinematics";
        const MofRecord& second = moves.back();
        EXPECT_NEAR(second.values[0], 300.0, 1e-9);
        // 400 less the 50 that the handler takes off; an unmapped return would end at 400.
        EXPECT_NEAR(second.values[2], 350.0, 1e-9) << "the reference point as the kinematics map it";
        const txpos& vector = ncLengthComp().toolOffsetVector;
        EXPECT_EQ(vector.x, c.offsetVectorAfter.x);
        EXPECT_EQ(vector.y, c.offsetVectorAfter.y);
        EXPECT_EQ(vector.z, c.offsetVectorAfter.z);
    }
}

} // namespace
