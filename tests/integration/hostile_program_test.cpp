// Hostile NC programs through the example job's engine (definition, tools, box stock,
// cutting on): typos, macro values out of range, endless loops and message floods each end
// with a message, in bounded time and memory, and never cut or skip a move silently.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/engine_texts.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_macro_debug.h"
#include "gui_messages.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "macro/macro_eval.h"
#include "motion/motion_state.h"
#include "ncdata/block_parser.h"
#include "plat_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "support/sanitizer_build.h"

namespace {

constexpr long kMsgZeroFeed = -6002;

// Every message of the list, one per line with its code.
std::string reportedMessages()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + "\n";
    return out;
}

// Every message of the list with a negative code, one per line.
std::string reportedErrors()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + " [" + platToUtf8(n->msg.detail) +
                   "]\n";
    return out;
}

int timesReported(long code)
{
    int times = 0;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        times += n->msg.code == code;
    return times;
}

bool reported(long code) { return timesReported(code) > 0; }

class HostileProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.empty());
        ASSERT_EQ(jobStartEngine(folder_, false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0) << reportedErrors();
        stockBefore_ = jobStockVolume();
    }
    void TearDown() override
    {
        guiTermDll();
    }

    // Writes the program beside the engine's data and opens it.
    void open(const std::string& program)
    {
        const std::wstring path = folder_ + L"hostile.nc";
        writeBytes(path, program);
        ASSERT_EQ(prgOpenProgram(path.c_str()), 0);
    }
    // Opens the program and runs it from a reset to its end.
    void run(const std::string& program)
    {
        open(program);
        treset_sw(0);
        contexec();
    }
    double removed() { return stockBefore_ - jobStockVolume(); }

    const ExampleJob job_{};
    const TempFolder scratch_{"hostile-program-"};
    const std::wstring& folder_ = scratch_.folder();
    double stockBefore_ = 0.0;
};

// One-line typos whose macro statement ends at the very end of the block: each is
// reported (the scan never reads past the block's end).
TEST_F(HostileProgram, StatementsEndingTheBlockAreReported)
{
    struct Case {
        const char* typo;
        long code;
    };
    const Case cases[] = {
        {"#24", kMsgNumberWithoutAddress},          {"#06", kMsgNumberWithoutAddress},
        {"#1=1#0", kMsgNumberWithoutAddress},       {"#10000000000", kMsgNumberWithoutAddress},
        {"#####1", kMsgMacroSyntax},                {"X#", kMsgMacroSyntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typo);
        run(std::string("G90 G00 X10. Y20. Z50.\n") + c.typo + "\nG00 X30.\nM30\n");
        EXPECT_TRUE(reported(c.code)) << reportedErrors();
        msgRebuildFilteredList(0);
    }
}

// A macro value out of the address's range or not a finite number stops its block with
// a message: the move is neither cut nor skipped silently, and the run's totals stay numbers.
TEST_F(HostileProgram, MacroValuesOutOfRangeStopTheirBlock)
{
    struct Case {
        const char* name;
        const char* setup; // blocks before the move; the move is "G01 X#1"
        long code;
    };
    const Case cases[] = {
        {"1e6", "#1=1000000", kMsgTooManyIntDigits},
        {"1e24", "#1=1000000000000*1000000000000", kMsgTooManyIntDigits},
        {"inf", "#2=1000000000000000000000000000000000000000\n#1=#2*#2*#2*#2*#2*#2*#2*#2*#2", kMsgMacroSyntax},
        {"NaN", "#1=ACOS[2]", kMsgMacroSyntax},
        {"inf in the word", "#1=[EXP[1000]]", kMsgMacroSyntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the tool plunges beside the stock, so only the refused move could cut
        run(std::string("G90 G17 G54\nT1 M06\nG00 X-20. Y40. Z40.\nG01 Z25. F300.\n") + c.setup +
            "\nG01 X#1 F1200.\nG00 Z40.\nM30\n");
        EXPECT_TRUE(reported(c.code)) << reportedErrors();
        EXPECT_NEAR(removed(), 0.0, 1e-6 * stockBefore_);
        EXPECT_TRUE(std::isfinite(motRunTotals().cutTime));
        EXPECT_TRUE(std::isfinite(motRunTotals().cutLength));
        msgRebuildFilteredList(0);
    }
}

// A refused value assigns nothing: the variable keeps the value it had, and the later
// moves that use it run as they would have without the refused block.
TEST_F(HostileProgram, RefusedValueLeavesTheVariableAsItWas)
{
    // with an E address, as on most lathes and many mills, "1.E308" reads as the word E308
    // after the value 1.: the block is refused, but its scan had already stored 1 in #1
    std::ifstream in(platToUtf8(jobExampleFiles().mch), std::ios::binary);
    std::string definition((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t address = definition.find("ADDRESS");
    ASSERT_NE(address, std::string::npos);
    definition.insert(definition.find_first_of("\r\n", address), "E5.3");
    JobFiles files = jobExampleFiles();
    files.mch = folder_ + L"job_e.mch";
    writeBytes(files.mch, definition);
    ASSERT_EQ(jobLoad(files, job_, jobCoarsestFineness()), 0) << reportedErrors();
    stockBefore_ = jobStockVolume();
    // as in a batch: an error does not stop the run, so the moves after it run
    msgSwitches().noErrorQueue = true;
    const char* refused[] = {"#1=1.E308*10.", "#1=ACOS[2]", "#1=[EXP[1000]]", "#1=1.E308*10. #2=1",
                             "#2=1 #1=1.E308*10."};
    for (const char* block : refused) {
        SCOPED_TRACE(block);
        stockBefore_ = jobStockVolume();
        // the tool stands beside the stock at X-20: only a changed #1 or #2 brings it in
        run(std::string("G90 G17 G54\nT1 M06\nG00 X-20. Y40. Z40.\nG01 Z25. F300.\n#2=-20.\n") + block +
            "\nG01 X#1 F1200.\nG01 X#2\nG01 Y#1\nG00 Z40.\nM30\n");
        EXPECT_NE(reportedErrors(), "");
        EXPECT_NEAR(removed(), 0.0, 1e-6 * stockBefore_) << reportedErrors();
        msgRebuildFilteredList(0);
    }
    msgSwitches().noErrorQueue = false;
}

// Within range the same move cuts what its length implies.
TEST_F(HostileProgram, MacroValueWithinRangeCutsItsSlot)
{
    run("G90 G17 G54\nT1 M06\nG00 X-20. Y40. Z40. S3000 M03 M08\nG01 Z25. F300.\n#1=120.\nG01 X#1 F1200.\nG00 Z40.\nM30\n");
    EXPECT_EQ(reportedErrors(), "");
    const double slot = job_.stockX * 2.0 * job_.toolRadius * (job_.stockZ - 25.0);
    EXPECT_NEAR(removed(), slot, slot * 0.02);
}

// Stops the run the way the GUI's stop button does, after a delay, from its own thread.
class DelayedStop {
public:
    explicit DelayedStop(std::chrono::milliseconds delay)
        : thread_([delay] {
              std::this_thread::sleep_for(delay);
              guiSetGuiStop(1);
          })
    {
    }
    ~DelayedStop() { thread_.join(); }

private:
    std::thread thread_;
};

constexpr const char* kEndlessLoop = "#1=0\nWHILE[#1EQ0]DO1\n#2=#2+1\nEND1\nM30\n";

// Endless loops without a move: the reset's pre-scan ends at its block limit and the run at
// its bound of blocks without a move, each with its message, and the user's stop is not
// needed (the run's stop flag stays down).
TEST_F(HostileProgram, EndlessLoopsEndThePreparationAndTheRunWithAMessage)
{
    for (const char* program : {kEndlessLoop, "N10 GOTO10\nM30\n"}) {
        SCOPED_TRACE(program);
        open(program);
        treset_sw(0);
        EXPECT_TRUE(reported(kTextPreScanBlockLimit)) << reportedMessages();
        contexec();
        EXPECT_TRUE(reported(kMsgRunLoopsWithoutMove)) << reportedMessages();
        EXPECT_EQ(guiGetGuiStopFlag(), 0);
        msgRebuildFilteredList(0);
    }
}

// The same with the settings' macro recorder on as the definition is loaded.
class HostileProgramRecorded : public HostileProgram {
protected:
    void SetUp() override
    {
        setRecorder(1);
        HostileProgram::SetUp();
    }
    void TearDown() override
    {
        HostileProgram::TearDown();
        setRecorder(0);
    }
    static void setRecorder(int16_t on)
    {
        tagGUIPackParams options{};
        GuiTempEnvSetting{options}.macroRecorder() = on;
        guiSetTempEnvSetting(&options);
    }
};

// A long loop that ends is no endless one: a million passes of three blocks run to the end.
TEST_F(HostileProgramRecorded, MillionPassLoopRunsToItsEnd)
{
    run("#1=0\nWHILE[#1LT1000000]DO1\n#1=#1+1\nEND1\nG90 G00 X-20. Y40. Z40.\nM30\n");
    EXPECT_FALSE(reported(kTextPreScanBlockLimit)) << reportedMessages();
    EXPECT_FALSE(reported(kMsgRunLoopsWithoutMove)) << reportedMessages();
    EXPECT_EQ(engRunState().mainProgramEnded, 1);
    // the macro recorder kept the loop's first blocks only, not three million of them
    MDBGRecords records;
    ASSERT_TRUE(guiGetMDBGRecords(records));
    EXPECT_GT(records.blocks.size(), 1000u);
    EXPECT_LT(records.blocks.size(), 100000u);
}

// Ten million blocks of a loop that moves and ends: the pre-scan stops at its bound without
// calling the program endless, and the run goes to the program's end without an error.
TEST_F(HostileProgram, TenMillionBlocksOfAFiniteLoopRunToTheirEnd)
{
#if defined(TX_ADDRESS_SANITIZED)
    GTEST_SKIP() << "tens of millions of blocks: the normal build runs them, the sanitizers would take too long";
#endif
    run("G90 G00 X-20. Y40. Z40.\n#1=0\nWHILE[#1LT2500000]DO1\nG00 X-10.\nX-20.\n#1=#1+1\nEND1\nM30\n");
    EXPECT_TRUE(reported(kTextPreScanBlockLimit)) << reportedMessages();
    EXPECT_EQ(reportedMessages().find("for ever"), std::string::npos) << reportedMessages();
    EXPECT_EQ(reportedErrors(), "");
    EXPECT_EQ(engRunState().mainProgramEnded, 1);
}

// A stop while the reset's pre-scan loops ends the pre-scan with a message and is kept
// for the run: the run stops after its first block.
TEST_F(HostileProgram, StopDuringThePreparationIsKeptForTheRun)
{
    open(kEndlessLoop);
    {
        DelayedStop stop(std::chrono::milliseconds(100));
        treset_sw(0);
    }
    EXPECT_TRUE(reported(kTextPreScanStopped)) << reportedMessages();
    EXPECT_FALSE(reported(kTextPreScanBlockLimit));
    contexec();
    EXPECT_EQ(guiGetGuiStopFlag(), 1);
    EXPECT_EQ(engRunState().blockCounter, 1);
}

// A feed of zero is reported once, where it is written: the move would cut in no time at all.
TEST_F(HostileProgram, ZeroFeedIsReportedOnce)
{
    run("G90 G17 G54\nT1 M06\nG00 X-20. Y40. Z40.\nG01 Z25. F0\nX10.\nM30\n");
    EXPECT_EQ(timesReported(kMsgZeroFeed), 1) << reportedErrors();
    EXPECT_TRUE(std::isfinite(motRunTotals().cutTime));
}

// A flood of tool-change notices: the list keeps its newest records within its capacity,
// counts the dropped ones, and the shown count that announces new messages keeps growing.
TEST_F(HostileProgram, MessageFloodKeepsTheListWithinItsCapacity)
{
    constexpr long kChanges = 100000;
    run("#1=0\nWHILE[#1LT" + std::to_string(kChanges / 2) + "]DO1\nT1 M06\nT3 M06\n#1=#1+1\nEND1\nM30\n");
    const MessageList& list = *msgList();
    EXPECT_EQ(reportedErrors(), "");
    EXPECT_LE(static_cast<long>(list.blocks.size()) * kMsgRecordsPerBlock, kMsgListCapacity);
    EXPECT_GE(msgCountShown(), kChanges - 1); // the first T1 may find T1 in the spindle
    EXPECT_GT(list.droppedRecords, 0);
    EXPECT_EQ(guiGetMessageTotalCount() - guiGetMessageCount(kMsgShowAll), list.droppedRecords);
    const long shown = guiGetMessageCount(kMsgShowAll);
    ASSERT_NE(guiGetMessage(0), nullptr);
    ASSERT_NE(guiGetMessage(shown - 1), nullptr);
    EXPECT_EQ(guiGetMessage(shown - 1), &list.last->msg);
    EXPECT_EQ(guiGetMessage(shown), nullptr);
}

} // namespace
