/*
 * Runs small programs with a recording function in the block parser's place and checks which
 * blocks reached it, in which run kind, and which messages and window posts came out. Most of the
 * run tests load a program, let treset_sw pre-scan it, clear the recorded blocks and only then
 * start contexec or blockexec, because the pre-scan goes through the same parser. The recording
 * state is global and is reset before each of these tests. Two smaller groups at the end check the
 * chunks that hold block records and the queue of blocks read ahead.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "core/engine_lock.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/core/engine_fixture.h"
#include "session/block_records.h"
#include "session/run_driver.h"

namespace {

using namespace std::chrono_literals;

// Block parser stand-in: records what it was given and in which run kind.
struct ParsedBlock {
    // A copy, so it can be compared after the run has moved on to other blocks.
    std::wstring text;
    int32_t runKind;
};
std::vector<ParsedBlock> g_parsed;
// Atomic because one test polls it while the run parses on another thread. g_parsed has no such
// protection, so read it only while no run is going on.
std::atomic<int> g_parseCount{0};
std::chrono::microseconds g_blockTime{0};
bool g_reportErrorOnM01 = false;

// Called for pre-scanned blocks as well as for those of a run; an effect meant for the run alone
// must test the run kind or be switched on after treset_sw.
long recordingParser(long request, const wchar_t* text, InsertedBlock&)
{
    EXPECT_EQ(request, 1211);
    g_parsed.push_back({text, engRunState().runKind});
    ++g_parseCount;
    if (g_blockTime.count())
        std::this_thread::sleep_for(g_blockTime);
    // Without the run-kind test the pre-scan, which is given the same text, would already throw
    // inside treset_sw.
    if (std::wstring(text) == L"THROW" && engRunState().runKind == kRunContinuous)
        throw std::runtime_error("handler failure");
    if (g_reportErrorOnM01 && std::wstring(text) == L"M01")
        msgReport(-2004, 0, msgLocation(12, 3), 0);
    return 0;
}

class RunDriverTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_parsed.clear();
        g_parseCount = 0;
        g_blockTime = 0us;
        g_reportErrorOnM01 = false;
        cncSelection().ncBlockParseCallback = recordingParser;
    }

    // Empties the whole record, other run kinds included, so a second call sees only what was
    // parsed after the first.
    std::vector<std::wstring> runTexts(int32_t kind)
    {
        std::vector<std::wstring> out;
        for (const auto& b : g_parsed)
            if (b.runKind == kind)
                out.push_back(b.text);
        g_parsed.clear();
        return out;
    }

    // Overwrites the character that ends the given block, counting from 1. A number beyond the
    // last block leaves the text as it is.
    void markBlockEnd(int blockNumber, wchar_t mark)
    {
        ProgramText& t = prgText();
        int seen = 0;
        for (int64_t i = t.prgTextStart + 1; i < t.ncProgramTextEnd; ++i)
            if (prgIsBlockEnd(t.storage[i]) && ++seen == blockNumber) {
                t.storage[i] = mark;
                return;
            }
    }
};

using Blocks = std::vector<std::wstring>;

TEST_F(RunDriverTest, RefusesToRunWithoutAMachineDefinition)
{
    ASSERT_EQ(prgOpenProgram(writeFile("G00\n").c_str()), 0);
    // Drops the posts made by opening the file, so the check for no posts below covers the refused
    // runs alone.
    takePosted();
    for (void (*run)() : {contexec, blockexec}) {
        guiResetMessage(0);
        run();
        ASSERT_EQ(guiGetMessageCount(4), 1);
        EXPECT_EQ(guiGetMessage(0)->code, -1004);
    }
    // The list is reset before each pass, so this is the message of blockexec, the last one tried.
    EXPECT_EQ(guiGetMessage(0)->location, msgLocation(110, 3));
    EXPECT_TRUE(takePosted().empty());
    EXPECT_EQ(g_parseCount, 0);
}

TEST_F(RunDriverTest, GuardsReportInTheirOrder)
{
    loadProgram("G00\n");
    engRunState().runBlocked = 1;
    contexec();
    EXPECT_EQ(guiGetMessage(0)->code, -3930);
    // Cleared so that the second refusal can come only from the rewind stop. The messages are not
    // reset in between, which is why that one is at index 1.
    engRunState().runBlocked = 0;
    runOptions().simSwitches |= kSimStopAtRewindStop;
    engRunState().rewindStopReached = 1;
    blockexec();
    EXPECT_EQ(guiGetMessage(1)->code, -3932);
    EXPECT_EQ(g_parseCount, 0);
}

TEST_F(RunDriverTest, ContinuousRunStopsBeforeABreakPointAndResumesThere)
{
    loadProgram("G00X0\nG01X1\nG01X2\nG01X3\nM30\n");
    treset_sw(0);
    g_parsed.clear();
    // The mark replaces the end of G01X2, the third block, and the run stops before that block:
    // two blocks run, and the next contexec starts with G01X2 instead of stopping at the mark
    // again.
    markBlockEnd(3, prgText().syntax.stopMark1);
    contexec();
    EXPECT_EQ(runTexts(kRunContinuous), (Blocks{L"G00X0", L"G01X1"}));
    contexec();
    EXPECT_EQ(runTexts(kRunContinuous), (Blocks{L"G01X2", L"G01X3", L"M30"}));
    const auto posted = takePosted();
    // Nothing was taken from the posts since the load, so earlier ones may be among them; hence
    // lower bounds, not exact counts.
    EXPECT_GE(countOf(posted, 1524), 2);
    EXPECT_GE(countOf(posted, 1525), 2);
    EXPECT_EQ(engRunState().runKind, kRunIdle);
    EXPECT_EQ(engRunState().running, 0);
}

TEST_F(RunDriverTest, StandardBreakPointRunsOneBlockAndLeavesNoMark)
{
    loadProgram("G00X0\nG01X1\nG01X2\n");
    treset_sw(0);
    g_parsed.clear();
    ASSERT_EQ(guiSetStdBreakPoint(16), 0);
    // Taken with the break point already set: equal text after each run shows that the run left no
    // stop mark behind.
    const std::wstring before(prgAt(1), prgAt(prgText().ncProgramTextEnd));
    for (const wchar_t* expected : {L"G00X0", L"G01X1"}) {
        contexec();
        EXPECT_EQ(runTexts(kRunContinuous), Blocks{expected});
        EXPECT_EQ(std::wstring(prgAt(1), prgAt(prgText().ncProgramTextEnd)), before);
    }
}

TEST_F(RunDriverTest, SingleBlocksRunInTurnAndPostTheEndOfRun)
{
    loadProgram("G00X0\nG01X1\n");
    treset_sw(0);
    g_parsed.clear();
    // Needed for the exact count below, one 1524 for each blockexec.
    takePosted();
    blockexec();
    blockexec();
    EXPECT_EQ(runTexts(kRunSingleBlock), (Blocks{L"G00X0", L"G01X1"}));
    EXPECT_EQ(countOf(takePosted(), 1524), 2);
}

TEST_F(RunDriverTest, AQueuedErrorStopsTheRunAfterItsBlock)
{
    loadProgram("G00\nM01\nG01\n");
    treset_sw(0);
    g_parsed.clear();
    g_reportErrorOnM01 = true;
    contexec();
    EXPECT_EQ(runTexts(kRunContinuous), (Blocks{L"G00", L"M01"}));
    EXPECT_EQ(guiGetErrorCount(), 1);
    // Four characters, G00 and its end of block, lie ahead of M01, which is the second block.
    EXPECT_EQ(guiGetMessage(0)->blockPosition, 4);
    EXPECT_EQ(guiGetMessage(0)->ibn, 2);
}

TEST_F(RunDriverTest, ACycleStopRequestStopsAndRaisesTheGuiStopFlag)
{
    loadProgram("G00\nG01\nG02\n");
    treset_sw(0);
    g_parsed.clear();
    *guiGetGuiStop() = 1;
    contexec();
    // The request is up before the run starts, yet one block is still run before the stop.
    EXPECT_EQ(runTexts(kRunContinuous).size(), 1u);
    EXPECT_EQ(guiGetGuiStopFlag(), 1);
    EXPECT_EQ(*guiGetGuiStop(), 0);
}

TEST_F(RunDriverTest, CallAndLoopMarksTurnBackIntoEndsOfBlock)
{
    loadProgram("G00\nG01\nG02\n");
    treset_sw(0);
    // Marked after treset_sw, so it is contexec that has to put the ends of block back.
    markBlockEnd(2, prgText().syntax.stopMark2);
    markBlockEnd(3, prgText().syntax.stopMark3);
    contexec();
    EXPECT_EQ(std::wstring(prgAt(1), prgAt(prgText().ncProgramTextEnd)), L"G00\nG01\nG02\n");
}

TEST_F(RunDriverTest, AFailureInsideABlockEndsTheRunAndReleasesTheLock)
{
    loadProgram("G00\nTHROW\nG01\n");
    treset_sw(0);
    g_parsed.clear();
    contexec();
    EXPECT_EQ(runTexts(kRunContinuous), (Blocks{L"G00", L"THROW"}));
    EXPECT_EQ(guiGetMessage(0)->code, -9998);
    EXPECT_EQ(engRunState().runKind, kRunIdle);
    // Called from another thread, since a recursive lock left held would still let this one
    // through.
    auto other = std::async(std::launch::async, [] { return guiSetAnimSlider(1); });
    ASSERT_EQ(other.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(other.get(), 0);
}

TEST_F(RunDriverTest, TimedRunsLogTheirSimulationTime)
{
    loadProgram("G00\n");
    treset_sw(0);
    engStartup().flags[kFlagSimTiming] = 1;
    contexec();
    // Cleared before the first assertion, which returns on failure and would leave timing on for
    // later tests.
    engStartup().flags[kFlagSimTiming] = 0;
    ASSERT_NE(guiGetMessage(0), nullptr);
    EXPECT_EQ(std::wstring(guiGetMessage(0)->text).rfind(L"simulation time(sec) = ", 0), 0u);
}

TEST_F(RunDriverTest, ProgressIsPostedAtMultiplesOfFivePercent)
{
    loadProgram("G00\nG01\nG02\n");
    treset_sw(0);
    RunState& run = engRunState();
    takePosted();
    const struct {
        double count;
        int posts;
    } cases[] = {{25, 1}, {27, 0}, {100, 1}, {0, 1}};
    // The order matters, as each case builds on the last: 25 posts, 27 is still in the step from
    // 25 to 30 and posts nothing, 100 posts, and falling back to 0 posts again.
    for (const auto& c : cases) {
        run.progressTotal = 100.0;
        run.progressCount = c.count;
        runPostProgress(false);
        const auto posted = takePosted();
        ASSERT_EQ(countOf(posted, 1527), c.posts) << c.count;
        if (c.posts) {
            EXPECT_EQ(posted.back().wParam, static_cast<WPARAM>(c.count));
        }
    }
    // No percentage can be formed from a total of 0, so nothing is posted even when the argument
    // is true.
    run.progressTotal = 0.0;
    runPostProgress(true);
    EXPECT_EQ(countOf(takePosted(), 1527), 0);
}

TEST_F(RunDriverTest, PreparationRunsOncePerLoadedProgram)
{
    loadProgram("G00\nG01\n");
    treset_sw(0);
    EXPECT_EQ(runTexts(kRunPreScan), (Blocks{L"G00", L"G01"}));
    // The program has not changed since its pre-scan, so this call parses nothing; loading another
    // one brings the pre-scan back.
    treset_sw(0);
    EXPECT_TRUE(runTexts(kRunPreScan).empty());
    loadProgram("G02\n");
    treset_sw(0);
    EXPECT_EQ(runTexts(kRunPreScan), Blocks{L"G02"});
}

TEST_F(RunDriverTest, RunStopsAtTheEndOfTheMainProgramBeforeTheLibraries)
{
    const std::wstring lib = writeFile("O9000\nM99\n", L"lib-");
    loadProgram("G00\nM30\n");
    prgText().maclibFiles = {lib};
    treset_sw(0);
    g_parsed.clear();
    contexec();
    // O9000 and M99 of the library must not show up here.
    EXPECT_EQ(runTexts(kRunContinuous), (Blocks{L"G00", L"M30"}));
}

TEST_F(RunDriverTest, PositionExtremesAreReportedWithTheirPoints)
{
    loadProgram("G00\n");
    treset_sw(0);
    runOptions().simSwitches |= kSimPositionExtremes;
    // Set by hand because the recording parser moves no axis.
    motRunExtents().minimum = {-1, -2, -3};
    motRunExtents().maximum = {4, 5, 6};
    blockexec();
    ASSERT_EQ(guiGetMessageCount(8), 2);
    EXPECT_STREQ(guiGetMessage(0)->text, L"Smallest programmed position X-1.000 Y-2.000 Z-3.000");
    EXPECT_EQ(guiGetMessage(1)->hasPosition, 1);
    EXPECT_EQ(guiGetMessage(1)->positionKind, -33);
    EXPECT_DOUBLE_EQ(guiGetMessage(1)->position.y, 5.0);
}

// While a long run goes on, a locked gui call made from another thread gets the lock
// between two blocks within a bounded wait, and the run then goes on.
TEST_F(RunDriverTest, ALockedGuiCallGetsTheLockBetweenTwoBlocks)
{
    std::string program;
    for (int i = 0; i < 2000; ++i)
        program += "G01X" + std::to_string(i) + "\n";
    loadProgram(program);
    treset_sw(0);
    // Set after treset_sw, so the pre-scan is not slowed down. The run's 2000 blocks then sleep at
    // least 0.4 s in all, long enough to be met halfway.
    g_blockTime = 200us;
    auto run = std::async(std::launch::async, contexec);
    while (g_parseCount < 2100) // the pre-scan took 2000
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(guiSetAnimSlider(3), 0);
    // Read as soon as the call returns: 4000, the pre-scan's 2000 plus the run's 2000, would mean
    // that the lock came free only at the end.
    const int blocksAtCall = g_parseCount;
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, 1s);
    EXPECT_LT(blocksAtCall, 4000); // the run had not finished
    EXPECT_EQ(runOptions().animSlider, 3);
    EXPECT_EQ(run.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(g_parseCount, 4000);
}

} // namespace

namespace {

class BlockRecordTest : public EngineTest {};

// Blocks fill chunks in order and go on in a new chunk when one is full; reading the
// chain gives every block back with its records.
TEST_F(BlockRecordTest, BlocksChainAcrossChunks)
{
    guiSetLsStackSize(10); // 100,000 records: 2.4 MB per block at most
    auto& buffer = engState().workBuffers[1];
    // The pattern tells where a block's bytes end: the last byte of 3 records is number 71 and
    // holds 71, that of 100,000 records is number 2,399,999 and holds 188.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(i % 251);
    // These land in header[1] to header[7], between the record count in header[0] and the position
    // in header[8].
    const int32_t middle[7] = {1, 2, 3, 4, 5, 6, 7};
    const int32_t counts[] = {3, 100000, 0, 100000, 5};
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_EQ(mofAppendBlockRecord(1, counts[i], middle, 1000 + i), kMofOk);
    // One record over the limit. Both refused calls must also leave the chain alone, as the
    // positions compared below show.
    EXPECT_EQ(mofAppendBlockRecord(1, 100001, nullptr, 0), kNcDataBadArgument);
    EXPECT_EQ(mofAppendBlockRecord(12, 1, nullptr, 0), kNcDataBadArgument);
    std::vector<int32_t> positions;
    mofForEachBlock(1, [&](const StoredBlock& b) {
        positions.push_back(b.header[8]);
        EXPECT_EQ(b.header[7], 7);
        // With a count of 0 the last-byte index would be -1.
        if (b.header[0] > 0) {
            EXPECT_EQ(b.records[0], 0);
            EXPECT_EQ(b.records[b.header[0] * 24 - 1], static_cast<uint8_t>((b.header[0] * 24 - 1) % 251));
        }
    });
    // a block without records is left out rather than read as the end of its chunk
    EXPECT_EQ(positions, (std::vector<int32_t>{1000, 1001, 1003, 1004}));
    mofFreeBlockBuffers(1);
    positions.clear();
    mofForEachBlock(1, [&](const StoredBlock& b) { positions.push_back(b.header[8]); });
    EXPECT_TRUE(positions.empty());
}

} // namespace

namespace {

class LookAheadTest : public EngineTest {};

// The look-ahead stacks blocks read ahead with their full text; the run then takes them
// from the queue in order, and releasing up to a block frees the nodes before it.
TEST_F(LookAheadTest, StackedBlocksKeepTheirWholeTextAndRunInOrder)
{
    const std::string longBlock = "G01X1(" + std::string(400, 'c') + ")";
    loadProgram("G00\n" + longBlock + "\nG02\nG03\n");
    int32_t status = 0;
    int64_t position = -1;
    // Nothing is stacked yet, so the run reads G00 from the text itself; the two look-ahead
    // fetches then stack the blocks behind it.
    const wchar_t* first = prgFetchNextBlock(kFetchRun, &status, &position, -1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(prgFetchNextBlock(kFetchLookAhead, &status, &position, -1), nullptr);
    ASSERT_NE(prgFetchNextBlock(kFetchLookAhead, &status, &position, 3), nullptr);
    auto& queue = lookAheadQueue().stackedBlocks;
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].text.size(), longBlock.size()); // never cut at 256 characters
    EXPECT_EQ(queue[1].text, L"G02");
    // The last argument picks a stacked block by its number: 3 gives G02 although the long block
    // is ahead of it, and 1 gives null because G00 was never stacked.
    EXPECT_EQ(std::wstring(prgFetchNextBlock(kFetchRun, &status, &position, 3)), L"G02");
    EXPECT_EQ(prgFetchNextBlock(kFetchRun, &status, &position, 1), nullptr);
    // Block 9 is not stacked, so the next unread block, G03, joins the queue.
    ASSERT_NE(prgFetchNextBlock(kFetchLookAhead, &status, &position, 9), nullptr); // reads on
    EXPECT_EQ(queue.size(), 3u);
    prgReleaseStackedBlocks(2);
    ASSERT_EQ(queue.size(), 2u);
    // The queue's recorded position has to follow its new front node.
    EXPECT_EQ(lookAheadQueue().blockPosition, queue[0].position);
    // With -1 the whole queue is emptied.
    prgReleaseStackedBlocks(-1);
    EXPECT_TRUE(queue.empty());
}

} // namespace
