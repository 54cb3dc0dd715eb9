// Cutting a move into every work and saving one work's stock: the order of the works,
// skipped works, the collision switch of one work, the cutting-condition checks, and
// saves handed to the save slot or refused before it.
#include <fstream>
#include <iterator>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_options.h"
#include "motion/motion_state.h"
#include "engine/work/work_fixture.h"
#include "plat_text.h"
#include "work/work_cut.h"

namespace {

// Swaps the stock slots' cut and save functions for recorders, so the tests see what the work code
// passes to a slot and what it does with the answer. The fixture adds works 3 and 1 behind work 0
// and clears their states. A cut test then runs a move through wrkCutAllWorks and reads the
// recorded calls, the work states or the message list. A save test sets the result the fake
// returns and looks at the path and file it left.
struct CutCall {
    int32_t work;
    int16_t type;
    bool collisionCheck;
};
std::vector<CutCall> g_calls;
// No work has the id -1, so the recorder reports no change until a test names a work.
int32_t g_changedWork = -1;

// Returns 1 for the work named in g_changedWork and 0 for the others; wrkCutAllWorks marks a work
// modified on a nonzero answer.
int32_t recordCut(int32_t work, const StockCutMove& move)
{
    g_calls.push_back({work, move.motionType, move.checkCollisions});
    return work == g_changedWork;
}

std::wstring g_savedPath;
// SetUp does not reset this, so a test that changes it must put 0 back.
long g_saveResult = 0;

// Writes the file even when it is set to return a failure, so a test can tell that the slot was
// reached whatever the result.
long fakeSave(int32_t, const wchar_t* path)
{
    g_savedPath = path;
    std::ofstream(platToUtf8(path), std::ios::binary) << "saved";
    return g_saveResult;
}

std::string readAll(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WorkCutTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        g_calls.clear();
        g_changedWork = -1;
        stkSlots().cut = recordCut;
        stkSlots().save = fakeSave;
        // Added with the higher id first, so that list order (0, 3, 1) differs from id order (0,
        // 1, 3).
        for (int32_t id : {3, 1}) {
            tagWrkJigInterface r = boxRecord(id, 5, 5, 5);
            ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        }
        wrkForEachItem(kWrkKindWork, [](int32_t, WorkItem* w) { w->state = 0; });
    }
    const txpos a_{0, 0, 0}, b_{10, 0, 0};
};

TEST_F(WorkCutTest, EveryWorkIsCutInListOrderAndChangedOnesAreMarked)
{
    g_changedWork = 3;
    EXPECT_EQ(wrkCutAllWorks(kMotionTypeCutting, a_, b_), 0);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].work, 0);
    EXPECT_EQ(g_calls[1].work, 3);
    EXPECT_EQ(g_calls[2].work, 1);
    EXPECT_EQ(g_calls[1].type, kMotionTypeCutting);
    EXPECT_EQ(wrkFindWork(3)->state, kWrkStateModified);
    EXPECT_EQ(wrkFindWork(1)->state, 0u);
}

TEST_F(WorkCutTest, DoNotCutWorkIsSkippedAndKeepsItsState)
{
    wrkFindWork(3)->doNotCut = 1;
    // Were work 3 cut, the recorder would report a change and this state would be replaced;
    // finding it intact shows the skip.
    wrkFindWork(3)->state = kWrkStateSaved;
    g_changedWork = 3;
    wrkCutAllWorks(kMotionTypeRapid, a_, b_);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].work, 1);
    EXPECT_EQ(wrkFindWork(3)->state, kWrkStateSaved);
}

TEST_F(WorkCutTest, CollisionCheckIsOffOnlyForTheWorkThatAsksForIt)
{
    wrkFindWork(3)->noCollisionCheck = 1;
    // With the switch off, works 0 and 1 must stay unchecked too. Work 1 comes after work 3, so it
    // also shows that one work's exemption does not carry over to the next.
    for (const bool switchOn : {true, false}) {
        SCOPED_TRACE(switchOn ? "check switched on" : "check switched off");
        g_calls.clear();
        if (switchOn)
            runOptions().simSwitches |= kSimStockCollisionCheck;
        else
            runOptions().simSwitches &= ~kSimStockCollisionCheck;
        wrkCutAllWorks(kMotionTypeCutting, a_, b_);
        ASSERT_EQ(g_calls.size(), 3u);
        EXPECT_EQ(g_calls[0].collisionCheck, switchOn);
        EXPECT_FALSE(g_calls[1].collisionCheck);
        EXPECT_EQ(g_calls[2].collisionCheck, switchOn);
        EXPECT_EQ((runOptions().simSwitches & kSimStockCollisionCheck) != 0, switchOn) << "the switch stays as set";
    }
}

// Asked once per cutting move, on its last step: an arc cut in a hundred steps gave a
// hundred messages.
TEST_F(WorkCutTest, CuttingConditionsAreCheckedForCuttingMovesOnly)
{
    engStartup().flags[42] = 1;
    ncModal().feedModal = 0;
    ncModal().spindleSpeedModal = 1000;
    msgContext().sequenceNumber = 10;
    msgRebuildFilteredList(0);
    // The last-step flag is already set for the rapid move, so only its motion type can keep it
    // silent.
    motStepState().flagWord = kStepFlagLast;
    wrkCutAllWorks(kMotionTypeRapid, a_, b_);
    EXPECT_EQ(msgCountKinds(kMsgShowAll), 0);
    motStepState().flagWord = 0;
    wrkCutAllWorks(kMotionTypeCutting, a_, b_);
    EXPECT_EQ(msgCountKinds(kMsgShowAll), 0) << "a step before the move's last";
    motStepState().flagWord = kStepFlagLast;
    wrkCutAllWorks(kMotionTypeCutting, a_, b_);
    ASSERT_NE(msgList()->first, nullptr);
    EXPECT_EQ(msgList()->first->msg.code, -1200);
    EXPECT_EQ(msgCountKinds(kMsgShowAll), 1);
}

// The slot writes the target itself, through its own temporary file, so that the bytes
// are written once; the save passes the slot's result on.
TEST_F(WorkCutTest, SaveHandsTheTargetToTheSlotAndPassesItsResultOn)
{
    const std::wstring path = tempFolder_ + L"w.wrk";
    files_.push_back(path);
    for (long result : {0L, -6L}) {
        g_saveResult = result;
        // Cleared so that the second round cannot pass on the first round's path.
        g_savedPath.clear();
        EXPECT_EQ(wrkSaveWorkFile(0, 0, path.c_str(), 0), result);
        EXPECT_EQ(g_savedPath, path);
        EXPECT_EQ(readAll(path), "saved");
    }
    g_saveResult = 0;
}

TEST_F(WorkCutTest, SaveRefusals)
{
    struct Case {
        int32_t id;
        std::wstring path;
        long result;
    };
    const std::wstring good = tempFolder_ + L"x.wrk";
    const Case cases[] = {
        {0, tempFolder_ + L"no-such-folder/x.wrk", kEngErrCreate},
        {8, good, kEngFailed}, // beyond the per-work tables
        {5, good, kEngFailed}, // no such work
    };
    // The fake would create the file if it were called, so a missing file shows the refusal came
    // first. In the missing folder no file could appear anyway; there the result tells, as the
    // fake would return 0.
    for (const Case& c : cases) {
        EXPECT_EQ(wrkSaveWorkFile(c.id, 0, c.path.c_str(), 0), c.result);
        EXPECT_FALSE(platPathExists(c.path.c_str()));
    }
}

TEST_F(WorkCutTest, MinimumTolerance)
{
    // The smallest value sits on the middle work of the list, so taking just the first or last one
    // would fail.
    wrkFindWork(0)->shape.prec = 0.3;
    wrkFindWork(3)->shape.prec = 0.05;
    wrkFindWork(1)->shape.prec = 0.1;
    EXPECT_EQ(wrkGetMinTolerance(), 0.05);
    wrkDeleteUnit(-1);
    // None of the works had 0.2: it is the fallback once they are deleted.
    EXPECT_EQ(wrkGetMinTolerance(), 0.2);
}

} // namespace
