// The start-up window of the program in a real window: shown borderless while the program
// starts and loads, closed once the frame is up, and never shown with "-hidesplash".
#include "gui/gui_window.h"
#include "gui/qt_session.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "plat_text.h"
#include "support/private_user_folders.h"

namespace {

constexpr int kJobTimeoutMs = 300000;

class SplashWindow : public QtTest, public PrivateUserFolders {};

// The borderless top-level windows Qt shows now.
int shownBorderlessWindows(QWidget** last)
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (widget->windowFlags() & Qt::FramelessWindowHint)) {
            ++count;
            *last = widget;
        }
    return count;
}

TEST_F(SplashWindow, ShownWhileTheProgramStartsAndClosedOnceTheFrameIsUp)
{
    const struct {
        const wchar_t* hide; // a second switch, or null
        bool shown;
    } cases[] = {{nullptr, true}, {L"-hidesplash", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown ? "shown" : "-hidesplash");
        auto app = std::make_unique<CTxshellApp>(L"/");
        app->m_arguments = {L"-qor_%_"};
        if (c.hide)
            app->m_arguments.push_back(c.hide);
        ASSERT_TRUE(app->InitInstance());
        auto* frame = DynamicDownCast<CMainFrame>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // the start-up load runs: the window is there, in front only when it was asked for
        ASSERT_NE(app->m_pSplash, nullptr);
        ASSERT_NE(app->m_pSplash->Peer(), nullptr);
        EXPECT_EQ(app->m_pSplash->Peer()->IsVisible(), c.shown);
        EXPECT_EQ(app->m_pSplash->IsTopmost(), c.shown);
        QWidget* window = nullptr;
        EXPECT_EQ(shownBorderlessWindows(&window), c.shown ? 1 : 0);
        if (c.shown && window) {
            EXPECT_EQ(window->size(), QSize(576, 192));
            EXPECT_LT(window->windowOpacity(), 1.0);
            if (const char* shot = std::getenv("TX_GUI_SPLASH_SCREENSHOT")) {
                EXPECT_TRUE(app->m_pSplash->Peer()->Screenshot(platFromUtf8(shot))) << shot;
            }
        }

        qt_->ProcessEventsFor(kJobTimeoutMs, [&] { return !frame->HasCurrentJob() && frame->m_nStartupStep == 0; });
        ASSERT_FALSE(frame->HasCurrentJob());
        EXPECT_EQ(app->m_pSplash, nullptr) << "the frame closes it after the start-up load";
        qt_->ProcessEventsFor(50);
        EXPECT_EQ(shownBorderlessWindows(&window), 0);
        app->ExitInstance();
    }
}

} // namespace
