// Sessions of the program's window, one after another in one test: each started and its
// start-up load waited for, then closed as the user closes it, so that the next session
// starts from what the last one kept.
#pragma once
#include "gui/gui_window.h"
#include "gui/qt_session.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "mfc/qt/qt_frame_peer.h"
#include "support/private_user_folders.h"

constexpr int kJobTimeoutMs = 300000;

class WindowSessions : public QtTest, public PrivateUserFolders {
protected:
    // A session of the program: started, its start-up load waited for.
    void Start(std::vector<std::wstring> arguments = {L"-qor_%_"})
    {
        app_ = std::make_unique<CTxshellApp>(L"/");
        app_->m_arguments = std::move(arguments);
        ASSERT_TRUE(app_->InitInstance());
        frame_ = DynamicDownCast<CMainFrame>(app_->m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
        peer_ = dynamic_cast<TxQtFramePeer*>(frame_->Peer());
        ASSERT_NE(peer_, nullptr);
        // the start-up is over when the frame has closed the start-up window
        qt_->ProcessEventsFor(kJobTimeoutMs, [&] { return !app_->m_pSplash; });
        waitForJob();
    }
    void waitForJob()
    {
        qt_->ProcessEventsFor(kJobTimeoutMs, [&] { return !frame_->HasCurrentJob() && frame_->m_nStartupStep == 0; });
        qt_->ProcessEventsFor(100);
    }
    // The user closes the window (as its close box does): the program ends. The quit it
    // posts is the program's, taken here so that the test's event loop goes on.
    void Close()
    {
        frame_->SendMessage(WM_CLOSE);
        MSG quit;
        EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the window closed";
        app_->ExitInstance();
        app_.reset();
        frame_ = nullptr;
    }
    void TearDown() override
    {
        if (app_)
            app_->ExitInstance();
    }
    bool trigger(const char* text)
    {
        QAction* action = findAction(*peer_->Window(), QString::fromUtf8(text));
        qt_->ProcessEventsFor(50);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        qt_->ProcessEventsFor(100);
        return true;
    }
    QList<QMdiSubWindow*> children() const { return peer_->Client()->subWindowList(QMdiArea::CreationOrder); }
    // The user clicks into the view's window: it becomes the active one.
    void activate(int child)
    {
        peer_->Client()->setActiveSubWindow(children()[child]);
        qt_->ProcessEventsFor(100);
    }

    std::unique_ptr<CTxshellApp> app_;
    CMainFrame* frame_ = nullptr;
    TxQtFramePeer* peer_ = nullptr;
};
