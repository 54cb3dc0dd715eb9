// A window test of one edition in a program of its own: the program started with the
// edition's switch in private user folders, the start-up load waited for, and the menu
// commands triggered by their texts.
#pragma once
#include "gui/gui_window.h"
#include "gui/qt_session.h"

#include <QAction>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "mfc/qt/qt_frame_peer.h"
#include "support/private_user_folders.h"

class EditionWindowTest : public QtTest, public PrivateUserFolders {
protected:
    static constexpr int kJobTimeoutMs = 300000;

    // Starts the program with the edition's switch ("-dravik_%_").
    void Start(const wchar_t* edition) { Start({std::wstring(edition)}); }
    // Starts the program with these arguments, the edition's switch among them.
    void Start(std::vector<std::wstring> arguments)
    {
        app_.m_arguments = std::move(arguments);
        ASSERT_TRUE(app_.InitInstance());
        frame_ = DynamicDownCast<CMainFrame>(app_.m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
        peer_ = dynamic_cast<TxQtFramePeer*>(frame_->Peer());
        ASSERT_NE(peer_, nullptr);
        ASSERT_TRUE(waitForJob());
    }
    void TearDown() override
    {
        if (frame_)
            app_.ExitInstance();
    }
    bool waitForJob()
    {
        qt_->ProcessEventsFor(kJobTimeoutMs, [&] { return !frame_->HasCurrentJob() && frame_->m_nStartupStep == 0; });
        return !frame_->HasCurrentJob();
    }
    // Whether the menu command of the text is there and enabled once the idle update ran.
    bool enabled(const char* text)
    {
        QAction* action = findAction(*peer_->Window(), QString::fromUtf8(text));
        qt_->ProcessEventsFor(50);
        return action && action->isEnabled();
    }
    bool trigger(const char* text)
    {
        if (!enabled(text))
            return false;
        findAction(*peer_->Window(), QString::fromUtf8(text))->trigger();
        return true;
    }
    // The stock's volume that View > Stock properties to the messages writes in the message
    // pane, or -1 without one.
    double stockVolume()
    {
        if (!trigger("Stock properties to the messages"))
            return -1;
        qt_->ProcessEventsFor(100);
        const std::wstring text = frame_->MessagePaneText();
        const size_t at = text.rfind(L"Stock volume ");
        return at == std::wstring::npos ? -1 : std::wcstod(text.c_str() + at + 13, nullptr);
    }

    CTxshellApp app_{L"/"};
    CMainFrame* frame_ = nullptr;
    TxQtFramePeer* peer_ = nullptr;
};
