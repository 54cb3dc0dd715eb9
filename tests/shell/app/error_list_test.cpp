// The error list after a run of the example job's machine: the engine's pending errors
// shown through the message dialog while the GUI's busy bits are put aside, the counter a
// run leaves negative turning an answer to go on into the engine's stop flag, and the
// answer to end the program closing the main frame.
#include <gtest/gtest.h>

#include <string>

#include "core/run_state.h"
#include "foundation/key_mouse_bind.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_files.h"
#include "support/scratch_folder.h"

namespace {

// Two macro typos: errors for the GUI.
constexpr const char* kFailingProgram = "O1234\nG90 G00 X10. Y20. Z50.\nN30 X#\nN40 Y#\nM30\n";
// The busy word after a one-block run that ended in errors.
constexpr DWORD kBusyAfterRun = 0x1000000 | 0x10000 | 0x1;

// What the dialog showed and what the application looked like meanwhile.
struct Seen {
    size_t messages = 0;
    BOOL allowCancel = FALSE;
    DWORD busy = 0;
};

class ErrorList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_ += line + L"\n"; });
        AfxSetBackend(&backend_);
        app_.m_pMainWnd = &frame_;
        ASSERT_TRUE(frame_.CreateHandle());
        guiSetGuiStopFlag(0);
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        app_.m_pMainWnd = nullptr;
        frame_.DestroyWindow();
        guiTermDll();
        EXPECT_EQ(unanswered_, L"");
    }
    // Runs the failing program from a reset to its end, leaving its errors pending.
    void runWithErrors()
    {
        const std::wstring path = scratch_.file(L"errors.nc");
        writeBytes(path, kFailingProgram);
        ASSERT_EQ(jobRun(path), 0);
        for (int stop = 0; stop < 4 && !engRunState().mainProgramEnded; ++stop)
            contexec(); // the run stops at each error
        pending_ = guiGetErrorCount();
        ASSERT_GE(pending_, 2) << "the run left too few errors to show";
    }
    void answer(INT_PTR result)
    {
        backend_.AddResponder(IDD_TX_MESSAGE, [this, result](CDialogEx& dialog) {
            const auto& shown = dynamic_cast<CTxMessageDlg&>(dialog);
            seen_ = {shown.GetMessages().size(), shown.AllowsCancel(), app_.UiBusyFlags};
            return result;
        });
    }
    // Removes a WM_CLOSE waiting for the frame; whether there was one.
    bool closePosted()
    {
        MSG msg;
        return PeekMessageW(&msg, frame_.GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
    }

    const TempFolder scratch_{"error-list-"};
    const ExampleJob job_{};
    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::wstring unanswered_;
    CTxshellApp app_{L"/"};
    CMainFrame frame_;
    Seen seen_;
    long pending_ = 0;
};

TEST_F(ErrorList, AnswerAfterARunDecidesStopAndClose)
{
    const struct {
        int counter;
        INT_PTR answer;
        int counterAfter;
        int16_t stopFlag;
        bool closes;
    } cases[] = {
        {-1, CTxMessageDlg::kContinue, 1, 1, false},
        {-2, CTxMessageDlg::kCancel, 2, 0, false},
        {0, CTxMessageDlg::kContinue, 0, 0, false},
        {3, CTxMessageDlg::kContinue, 3, 0, false},
        {-1, CTxMessageDlg::kEndProgram, 1, 0, true},
        {0, CTxMessageDlg::kEndProgram, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << ", answer " << c.answer);
        runWithErrors();
        guiSetGuiStopFlag(0);
        frame_.m_bClosePending = FALSE;
        app_.m_nErrorListCounter = c.counter;
        app_.UiBusyFlags = kBusyAfterRun;
        answer(c.answer);

        EXPECT_EQ(app_.ShowErrorList(), c.answer);
        EXPECT_EQ(seen_.messages, static_cast<size_t>(pending_));
        EXPECT_EQ(seen_.busy, kBusyAfterRun & 0xFFFF) << "bits 16 to 31 are cleared while the list is shown";
        EXPECT_TRUE(seen_.allowCancel);
        EXPECT_EQ(app_.UiBusyFlags, kBusyAfterRun);
        EXPECT_EQ(guiGetErrorCount(), 0) << "the shown errors leave the engine's queue";
        EXPECT_EQ(app_.m_nErrorListCounter, c.counterAfter);
        EXPECT_EQ(guiGetGuiStopFlag(), c.stopFlag);
        EXPECT_EQ(frame_.m_bClosePending != FALSE, c.closes);
        EXPECT_EQ(closePosted(), c.closes);
    }
}

TEST_F(ErrorList, CancelIsOfferedOnlyAfterARunOrJob)
{
    runWithErrors();
    app_.UiBusyFlags = 0x10000;
    answer(CTxMessageDlg::kContinue);
    app_.ShowErrorList();
    EXPECT_FALSE(seen_.allowCancel);
    EXPECT_EQ(seen_.busy, 0u);
    EXPECT_EQ(app_.UiBusyFlags, 0x10000u);
}

// A failed pick in a view shows the pending errors; a pick with a hit or none does not.
TEST_F(ErrorList, AFailedPickShowsTheErrors)
{
    runWithErrors();
    const struct {
        LPARAM result;
        bool shown;
    } cases[] = {{0, false}, {1, false}, {-1, true}};
    for (const auto& c : cases) {
        seen_ = {};
        if (c.shown)
            answer(CTxMessageDlg::kCancel);
        frame_.SendMessage(UM_VIEW_PICKED, 0, c.result);
        EXPECT_EQ(seen_.messages > 0, c.shown) << c.result;
    }
}

TEST_F(ErrorList, NothingShownWithoutMainWindowOrErrors)
{
    runWithErrors();
    app_.m_pMainWnd = nullptr;
    EXPECT_EQ(app_.ShowErrorList(), 0);
    EXPECT_GT(guiGetErrorCount(), 0) << "the errors wait for a window to show them";

    app_.m_pMainWnd = &frame_;
    answer(CTxMessageDlg::kContinue);
    EXPECT_EQ(app_.ShowErrorList(), CTxMessageDlg::kContinue);
    // nothing pending now: no dialog (the strict back-end would report one), result 1
    app_.m_nErrorListCounter = -1;
    EXPECT_EQ(app_.ShowErrorList(), CTxMessageDlg::kContinue);
    EXPECT_EQ(app_.m_nErrorListCounter, 1);
}

TEST_F(ErrorList, BatchWithoutAnAnswerGoesOn)
{
    runWithErrors();
    backend_.SetPolicy(TxModalPolicy::Unattended);
    std::wstring logged;
    backend_.SetLog([&logged](const std::wstring& line) { logged += line; });
    EXPECT_EQ(app_.ShowErrorList(), CTxMessageDlg::kContinue);
    EXPECT_NE(logged.find(L"dialog 570"), std::wstring::npos) << logged;
    EXPECT_FALSE(closePosted());
}

} // namespace
