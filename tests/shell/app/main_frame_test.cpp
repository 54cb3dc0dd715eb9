// The main frame on its own queue with a manual clock: the status-bar timers, the job slot
// and its busy word, progress forwarding, deferred closing and the watchdog; and the routing
// of its messages through the command groups' parts of its map.
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "ncpanes/tarvex.h"
#include "plat_text.h"
#include "foundation/user_messages.h"
#include "plat_clock.h"
#include "shell/app/app_env.h"
#include "shell/app/frame_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace {

// A job's work that runs until the test lets it end. The gate is set before the job
// starts and replaced only after it has ended.
std::shared_future<void> g_gate;

class HeldProc : public TxDynamic<HeldProc, CTxThreadProc, "HeldProc"> {
public:
    void Run() override
    {
        if (g_gate.valid())
            g_gate.wait();
    }
};

class FrameOnClock : public AppFolders {
protected:
    void SetUp() override
    {
        platSetClock(&clock_);
        app_.m_dwBatchMode = kBatchFileNamed | kBatchModeOn;
        app_.UiBusyFlags = 0; // as after the start-up load
        app_.m_pMainWnd = &frame_;
        ASSERT_TRUE(frame_.CreateHandle());
        frame_.m_bRecordMessages = true;
    }
    void TearDown() override
    {
        release();
        waitForJobEnd(); // no worker may outlive the test
        pump();
        app_.m_pMainWnd = nullptr;
        frame_.DestroyWindow();
        platSetClock(nullptr);
    }
    void pump() { pumpQueue(); }
    void advance(int64_t ms)
    {
        clock_.Advance(ms);
        pump();
    }
    int paneProgress() const
    {
        return frame_.m_wndStatusBar.GetPaneProgress(frame_.m_wndStatusBar.CommandToIndex(ID_INDICATOR_JOB_PROGRESS));
    }
    std::wstring paneText() const
    {
        return frame_.m_wndStatusBar.GetPaneText(frame_.m_wndStatusBar.CommandToIndex(ID_INDICATOR_JOB_TEXT));
    }
    long handled(UINT message) const
    {
        return std::count(frame_.m_handledMessages.begin(), frame_.m_handledMessages.end(), message);
    }
    // Starts a job that holds the given busy bits until release().
    bool startHeldJob(DWORD busyFlags, BOOL notify, int busyWParam)
    {
        release_ = std::promise<void>();
        g_gate = release_.get_future().share();
        released_ = false;
        return frame_.StartJob(std::make_unique<CTxThreadAction>(&frame_, busyFlags, notify, busyWParam, 0),
                               HeldProc::RuntimeClass()) != FALSE;
    }
    void release()
    {
        if (!released_) {
            release_.set_value();
            released_ = true;
        }
    }
    void waitForJobEnd() { waitForFrameJob(frame_); }

    ManualClock clock_;
    CTxshellApp app_{L"/"};
    CMainFrame frame_;
    std::promise<void> release_;
    bool released_ = true;
};

TEST_F(FrameOnClock, JobWithoutPercentageStepsThePaneEvery200Ms)
{
    frame_.SendMessage(UM_THREAD_BUSY, 1, 1);
    std::vector<int> shown;
    for (int step = 0; step < 12; ++step) {
        advance(200);
        shown.push_back(paneProgress());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10}));
    // progress of the engine does not move a running indicator
    frame_.SendMessage(UM_THREAD_PROGRESS, 55, 0);
    EXPECT_EQ(paneProgress(), 10);
    frame_.SendMessage(UM_THREAD_BUSY, 1, 0);
    EXPECT_EQ(paneProgress(), -1);
    advance(400);
    EXPECT_EQ(paneProgress(), -1) << "the timer ends with the job";
}

TEST_F(FrameOnClock, CountdownShowsTheSecondsLeftAndGoesOnOnce)
{
    frame_.SetBatchCountdown(TRUE, 5);
    EXPECT_EQ(paneText(), L"5 seconds left");
    EXPECT_EQ(app_.UiBusyFlags & (kBusyOtherJob | kBusyCountdown), kBusyOtherJob | kBusyCountdown);
    std::vector<std::wstring> texts;
    std::vector<int> positions;
    for (int second = 0; second < 4; ++second) {
        advance(999);
        EXPECT_EQ(paneProgress(), second) << "a tick came early";
        advance(1);
        texts.push_back(paneText());
        positions.push_back(paneProgress());
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"4 seconds left", L"3 seconds left", L"2 seconds left",
                                                 L"1 seconds left"}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(handled(UM_BATCH_NEXT), 0);
    // the last second shows "0 seconds left" and ends the countdown in the same tick
    advance(1000);
    EXPECT_EQ(frame_.m_nProgress, 5);
    EXPECT_EQ(paneText(), L"");
    EXPECT_EQ(paneProgress(), -1);
    EXPECT_EQ(app_.UiBusyFlags & kBusyCountdown, 0u);
    advance(3000);
    EXPECT_EQ(handled(UM_BATCH_NEXT), 1);
}

TEST_F(FrameOnClock, QueuedEngineProgressIsForwardedOnceWithTheValueInHand)
{
    ASSERT_TRUE(startHeldJob(kBusyContinuousRun, TRUE, 0));
    EXPECT_EQ(app_.UiBusyFlags & kBusyContinuousRun, kBusyContinuousRun);
    for (WPARAM percent : {10, 20, 30, 40, 50})
        frame_.PostMessage(WM_ENGINE_PROGRESS, percent, 0);
    pump();
    EXPECT_EQ(handled(WM_ENGINE_PROGRESS), 1);
    EXPECT_EQ(handled(UM_THREAD_PROGRESS), 1);
    EXPECT_EQ(paneProgress(), 10);

    release();
    waitForJobEnd();
    EXPECT_FALSE(frame_.HasCurrentJob());
    EXPECT_EQ(app_.UiBusyFlags & kBusyContinuousRun, 0u) << "the job's busy bits go with it";
    EXPECT_EQ(paneProgress(), -1);
}

TEST_F(FrameOnClock, OneJobAtATimeAndQuietJobsSendNoBusyMessages)
{
    ASSERT_TRUE(startHeldJob(kBusyOtherJob | 0x2, FALSE, 1));
    EXPECT_FALSE(frame_.m_wndMessage.IsPaneEnabled()) << "a busy GUI locks the message pane";
    EXPECT_FALSE(frame_.StartJob(std::make_unique<CTxThreadAction>(&frame_, 0x4), HeldProc::RuntimeClass()));
    EXPECT_EQ(app_.UiBusyFlags & 0x4, 0u) << "a refused job sets nothing";
    EXPECT_FALSE(frame_.ChangeBusyFlags(0, 0x2)) << "no change, no effect";
    release();
    waitForJobEnd();
    EXPECT_EQ(handled(UM_THREAD_BUSY), 0);
    EXPECT_EQ(handled(UM_THREAD_FINISHED), 1);
    EXPECT_TRUE(frame_.m_wndMessage.IsPaneEnabled());
    // a work object the class cannot make leaves no job and no busy bit
    EXPECT_FALSE(frame_.StartJob(std::make_unique<CTxThreadAction>(&frame_, 0x4), CObject::RuntimeClass()));
    EXPECT_FALSE(frame_.HasCurrentJob());
    EXPECT_EQ(app_.UiBusyFlags & 0x4, 0u);
}

TEST_F(FrameOnClock, BatchHasOnlyItsToolBarWhoseStopWorksWhileARunGoes)
{
    for (int i = 0; i < CMainFrame::kToolBarCount; ++i)
        EXPECT_EQ(frame_.m_wndToolBar[i].GetCount() > 0, i == CMainFrame::kBatchToolBar) << "toolbar " << i;
    CTxToolBarEx& bar = frame_.m_wndToolBar[CMainFrame::kBatchToolBar];
    EXPECT_EQ(bar.GetWindowText(), L"Batch");
    EXPECT_FALSE(bar.PressButton(ID_RUN_STOP)) << "nothing to stop";
    ASSERT_TRUE(startHeldJob(kBusyContinuousRun, TRUE, 0));
    EXPECT_TRUE(bar.PressButton(ID_RUN_STOP));
    EXPECT_EQ(frame_.m_pGuiStopFlag->load(), 1);
    frame_.m_pGuiStopFlag->store(0);
}

TEST_F(FrameOnClock, CloseWaitsForTheJobAndEndsTheBatchAsStopped)
{
    app_.m_nRunResult = kRunResultRunning;
    ASSERT_TRUE(startHeldJob(kBusyContinuousRun, TRUE, 0));
    frame_.PostMessage(WM_CLOSE);
    pump();
    EXPECT_NE(frame_.GetSafeHwnd(), nullptr) << "a running job keeps the frame open";
    EXPECT_EQ(frame_.m_pGuiStopFlag->load(), 1) << "the running job is asked to stop";
    release();
    waitForJobEnd();
    pump();
    EXPECT_EQ(frame_.GetSafeHwnd(), nullptr);
    EXPECT_EQ(app_.m_nRunResult, kRunResultStopped);
    frame_.m_pGuiStopFlag->store(0);
}

TEST_F(FrameOnClock, WatchdogClosesABatchThatStandsStill)
{
    app_.m_nRunResult = kRunResultRunning;
    frame_.SetTimer(kTimerWatchdog, 1000); // the frame starts it on creation in batch mode
    for (int second = 0; second < 29; ++second)
        advance(1000);
    EXPECT_NE(frame_.GetSafeHwnd(), nullptr);
    // a job keeps it open however long it takes
    ASSERT_TRUE(startHeldJob(kBusyContinuousRun, FALSE, 1));
    for (int second = 0; second < 40; ++second)
        advance(1000);
    EXPECT_NE(frame_.GetSafeHwnd(), nullptr);
    release();
    waitForJobEnd();
    for (int second = 0; second < 31; ++second)
        advance(1000);
    EXPECT_EQ(frame_.GetSafeHwnd(), nullptr);
    EXPECT_EQ(app_.m_nRunResult, kRunResultStopped);
}

} // namespace

namespace {

bool sameKey(const TxMsgMapEntry& a, const TxMsgMapEntry& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case TxMsgKind::Message:
        return a.message == b.message;
    case TxMsgKind::Registered:
        return a.registered == b.registered;
    case TxMsgKind::Command:
    case TxMsgKind::Update:
        return a.firstId <= b.lastId && b.firstId <= a.lastId;
    }
    return false;
}

} // namespace

// The frame asks its command groups one after another, then looks a message up part by
// part of its own map, so an entry that a group or part adds for a message or command
// another one already takes would never be reached.
// The document commands' states come from their group, asked by the frame's routing: idle
// commands need a window free of runs and jobs, the stock's need an edition that saves stocks.
TEST_F(FrameOnClock, TheDocumentCommandsFollowTheWindowsStateThroughTheirGroup)
{
    constexpr DWORD kEditionWithoutStockSave = 0x4, kJobRunning = 0x10000;
    struct Case {
        const char* state;
        DWORD busy, edition;
        bool idleCommands, stockCommands;
    };
    const Case cases[] = {
        {"idle", 0, 0, true, true},
        {"a job runs", kJobRunning, 0, false, false},
        {"an edition without stock saving", 0, kEditionWithoutStockSave, true, false},
    };
    app_.m_dwBatchMode = 0;
    for (const Case& c : cases) {
        app_.UiBusyFlags = c.busy;
        app_.m_dwEdition = c.edition;
        for (UINT id : {ID_FILE_CLOSE_NC, ID_FILE_SAVE_NC, ID_REPORTS})
            EXPECT_EQ(CCmdUIProbe::Query(frame_, id).enabled, c.idleCommands) << c.state << ", command " << id;
        for (UINT id : {ID_FILE_SAVE_STOCK, ID_FILE_SAVE_STOCK_STL, ID_WORK_SETUP})
            EXPECT_EQ(CCmdUIProbe::Query(frame_, id).enabled, c.stockCommands) << c.state << ", command " << id;
    }
    app_.UiBusyFlags = 0;
}

TEST(FrameRouting, NoMessageOrCommandIsTakenByTwoCommandGroups)
{
    const TxMessageMap* base = CMDIFrameWndEx::GetThisMessageMap();
    std::vector<const TxMessageMap*> parts;
    for (const TxMessageMap* map = CMainFrame::GetThisMessageMap(); map && map != base; map = map->base())
        parts.push_back(map);
    ASSERT_GT(parts.size(), 1u);
    ASSERT_EQ(parts.back()->base(), base);
    CMainFrame frame;
    ASSERT_FALSE(frame.CommandGroups().empty());
    const TxMessageMap* groupBase = CCmdTarget::GetThisMessageMap();
    for (const std::unique_ptr<CFrameCommandGroup>& group : frame.CommandGroups()) {
        ASSERT_EQ(group->GetMessageMap()->base(), groupBase);
        parts.push_back(group->GetMessageMap());
    }
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            for (const TxMsgMapEntry& a : parts[i]->entries)
                for (const TxMsgMapEntry& b : parts[j]->entries)
                    EXPECT_FALSE(sameKey(a, b)) << "parts " << i << " and " << j << " both take message "
                                                << a.message << ", ids " << a.firstId << "-" << a.lastId;
}

namespace {

// Whether a map or one of its bases takes the command with an entry of that kind.
bool mapTakes(const TxMessageMap* map, TxMsgKind kind, UINT id)
{
    for (; map; map = map->base ? map->base() : nullptr)
        for (const TxMsgMapEntry& entry : map->entries)
            if (entry.kind == kind && entry.firstId <= id && id <= entry.lastId)
                return true;
    return false;
}

} // namespace

// A command group the frame does not own leaves its menu commands unanswered and their
// items greyed, with nothing else failing: each command of the menus has a handler on the
// frame's route (its groups, then its own map), in the view's or the NC editor's map, or in
// the application's, which a command no window takes reaches last.
TEST(FrameRouting, EveryMenuCommandReachesAHandler)
{
    CMainFrame frame;
    for (const TxMenuCommand& command : FrameMenuCommands()) {
        if (command.id == 0)
            continue;
        const bool taken = frame.CommandGroupsTake(command.id, CN_COMMAND, nullptr, true) ||
                           mapTakes(CMainFrame::GetThisMessageMap(), TxMsgKind::Command, command.id) ||
                           mapTakes(CTxshellView::GetThisMessageMap(), TxMsgKind::Command, command.id) ||
                           mapTakes(CTarvex::GetThisMessageMap(), TxMsgKind::Command, command.id) ||
                           mapTakes(CTxshellApp::GetThisMessageMap(), TxMsgKind::Command, command.id);
        EXPECT_TRUE(taken) << "menu command " << command.id << " (" << platToUtf8(std::wstring(command.text))
                           << ") has no handler";
    }
}
