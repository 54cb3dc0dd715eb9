// What the window keeps from one session to the next: the user's views come back with
// their places, planes and shading, as many as there were; and a project opened later
// brings back the views it was saved with.
#include "gui/window_sessions.h"

#include <QAction>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_messages.h"
#include "gui_view.h"
#include "file_dialog.h"
#include "mfc/qt/qt_frame_peer.h"
#include "plat_text.h"
#include "settings_store.h"
#include "tooldlg/tool_setting_dlg.h"
#include "support/private_user_folders.h"

namespace {

TEST_F(WindowSessions, TheViewsComeBackWithTheirPlacesPlanesAndShading)
{
    const QRect moved(20, 30, 320, 240);
    long shadedSecond = 0;
    {
        SCOPED_TRACE("first session");
        Start();
        ASSERT_TRUE(trigger("Layout: three side by side"));
        ASSERT_EQ(children().size(), 3);
        activate(1);
        ASSERT_TRUE(trigger("Plane &2"));
        ASSERT_TRUE(trigger("S&haded"));
        shadedSecond = frame_->ViewAt(1)->m_lDispFlags & kDispShaded;
        activate(2);
        ASSERT_TRUE(trigger("Plane &1"));
        children()[0]->setGeometry(moved); // the user drags the first view's borders
        qt_->ProcessEventsFor(100);
        Close();
    }
    {
        SCOPED_TRACE("second session");
        Start();
        ASSERT_EQ(frame_->ViewCount(), 3u);
        ASSERT_EQ(children().size(), 3);
        EXPECT_EQ(children()[0]->geometry(), moved);
        EXPECT_EQ(frame_->ViewAt(1)->m_lPlane, 2);
        EXPECT_EQ(frame_->ViewAt(2)->m_lPlane, 1);
        EXPECT_EQ(frame_->ViewAt(1)->m_lDispFlags & kDispShaded, shadedSecond);
        EXPECT_EQ(guiGetShadeTxView(frame_->ViewAt(1)->m_lViewNo), shadedSecond) << "the engine draws it so";
        ASSERT_TRUE(trigger("Layout: one view"));
        Close();
    }
    {
        SCOPED_TRACE("a session after one with a single view");
        Start();
        EXPECT_EQ(frame_->ViewCount(), 1u) << "the views of the longer session before are not brought back";
        EXPECT_TRUE(children()[0]->isMaximized());
    }
}

// The toolbar buttons' texts that begin with the prefix, as the user reads them.
std::vector<QString> buttonTexts(QWidget& window, const QString& prefix)
{
    std::vector<QString> texts;
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->text().startsWith(prefix))
            texts.push_back(button->text());
    return texts;
}

// The layout and pane the toolbar's buttons repeat come back in the next session as the
// user chose them last; with nothing kept of them (settings from before they were kept), the
// layout button shows a layout of as many views as came back.
TEST_F(WindowSessions, TheLayoutAndPaneButtonsRepeatTheLastSessionsChoice)
{
    std::wstring kept;
    {
        SCOPED_TRACE("first session");
        Start();
        ASSERT_FALSE(buttonTexts(*peer_->Window(), "Layout:").empty());
        ASSERT_TRUE(trigger("Layout: four"));
        ASSERT_TRUE(trigger("&Coordinate watch pane"));
        kept = static_cast<TxFrameCore&>(*frame_).BarStateProfile() + L"TxSettings";
        Close();
    }
    const auto expectButtons = [this](const char* layout, const char* pane) {
        const std::vector<QString> layouts = buttonTexts(*peer_->Window(), "Layout:");
        ASSERT_FALSE(layouts.empty());
        for (const QString& text : layouts)
            EXPECT_EQ(text.toStdString(), layout);
        EXPECT_FALSE(buttonTexts(*peer_->Window(), pane).empty()) << "the panes button repeats " << pane;
    };
    {
        SCOPED_TRACE("second session");
        Start();
        EXPECT_EQ(frame_->ViewCount(), 4u);
        expectButtons("Layout: four", "Coordinate watch pane");
        Close();
    }
    ASSERT_TRUE(CTxSettingsStore().Remove(kept, L""));
    {
        SCOPED_TRACE("a session without the kept choices");
        Start();
        EXPECT_EQ(frame_->ViewCount(), 4u);
        expectButtons("Layout: four", "Tools pane");
        ASSERT_TRUE(trigger("Layout: one view"));
    }
}

// A project saved while two views were open: opened in a window of one view, its two views
// come back, each turned as it was when the project was saved.
TEST_F(WindowSessions, AProjectOpenedBringsBackTheViewsItWasSavedWith)
{
    Start();
    ASSERT_TRUE(trigger("Layout: two side by side"));
    ASSERT_EQ(frame_->ViewCount(), 2u);
    const long second = frame_->ViewAt(1)->m_lViewNo;
    ASSERT_EQ(guiSetPlaneTxView(second, 2), 0);
    wchar_t saved[512] = {};
    ASSERT_GT(guiGetPostureTxView(second, saved, 512), 0);
    const std::wstring project = platFromUtf8((data_.path() / "two_views").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    ASSERT_TRUE(trigger("Save project &as..."));
    waitForJob();

    ASSERT_TRUE(trigger("Layout: one view"));
    ASSERT_EQ(frame_->ViewCount(), 1u);
    const std::wstring file = project + L".prjx";
    qt_->AddResponder(kTxFileDialogTemplate, [file](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {file};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project..."));
    waitForJob();
    ASSERT_EQ(frame_->ViewCount(), 2u);
    EXPECT_EQ(children().size(), 2);
    wchar_t restored[512] = {};
    ASSERT_GT(guiGetPostureTxView(frame_->ViewAt(1)->m_lViewNo, restored, 512), 0);
    EXPECT_EQ(std::wstring(restored), std::wstring(saved));
}

// The Messages pane's category buttons in the window: each shows its count, and pressing
// one hides that kind's messages from the pane and shows them again
// (TX_GUI_MESSAGE_BUTTONS_SCREENSHOT names the PNG of the window).
TEST_F(WindowSessions, TheMessagesPanesCategoryButtonsFilterItsMessages)
{
    Start();
    guiResetMessage(0);
    guiSetMessage(0, 0, 108, 0, 1, L"a note for the pane");
    guiSetMessageID(-2506, 0); // an error
    frame_->m_wndMessage.UpdateMessages();
    QDockWidget* messages = nullptr;
    for (QDockWidget* dock : peer_->Window()->findChildren<QDockWidget*>())
        if (dock->windowTitle() == QString::fromStdWString(frame_->m_wndMessage.GetWindowText()))
            messages = dock;
    ASSERT_NE(messages, nullptr);
    qt_->ProcessEventsFor(100);
    const auto button = [messages](const char* name) -> QAction* {
        for (QAction* action : messages->findChild<QToolBar*>()->actions())
            if (action->text().endsWith(QString::fromUtf8(name)))
                return action;
        return nullptr;
    };
    const auto shown = [messages] { return messages->findChild<QPlainTextEdit*>()->toPlainText(); };
    ASSERT_NE(button("Messages"), nullptr);
    EXPECT_EQ(button("Messages")->text(), QStringLiteral("1 Messages"));
    EXPECT_EQ(button("Errors")->text(), QStringLiteral("1 Errors"));
    EXPECT_EQ(button("Warnings")->text(), QStringLiteral("0 Warnings"));
    EXPECT_TRUE(button("Messages")->isChecked());
    ASSERT_TRUE(shown().contains(QStringLiteral("a note for the pane")));

    if (const char* screenshot = std::getenv("TX_GUI_MESSAGE_BUTTONS_SCREENSHOT")) {
        EXPECT_TRUE(peer_->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    button("Messages")->trigger();
    qt_->ProcessEventsFor(100);
    EXPECT_FALSE(button("Messages")->isChecked());
    EXPECT_FALSE(shown().contains(QStringLiteral("a note for the pane"))) << shown().toStdString();
    EXPECT_FALSE(shown().isEmpty()) << "the error stays";
    button("Messages")->trigger();
    qt_->ProcessEventsFor(100);
    EXPECT_TRUE(shown().contains(QStringLiteral("a note for the pane")));
}

// The Messages pane's own commands in the window: a click selects a message, Next and
// Previous step the selection (the row marked in the pane) and Clear empties the list
// (TX_GUI_MESSAGE_STEP_SCREENSHOT names the PNG of the window).
TEST_F(WindowSessions, TheMessagesPaneStepsThroughItsMessagesAndClearsThem)
{
    Start();
    // no program opened: the NC pane's one tab, where a program can be typed, is named
    QStringList ncTabs;
    for (QDockWidget* dock : peer_->Window()->findChildren<QDockWidget*>())
        if (dock->windowTitle().startsWith(QStringLiteral("NC program")))
            if (auto* tabs = dock->findChild<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    ncTabs << tabs->tabText(i);
    EXPECT_EQ(ncTabs, QStringList{QStringLiteral("Untitled")});
    guiResetMessage(0);
    for (const wchar_t* text : {L"first note", L"second note", L"third note"})
        guiSetMessage(0, 0, 108, 0, 1, text);
    frame_->m_wndMessage.UpdateMessages();
    QDockWidget* messages = nullptr;
    for (QDockWidget* dock : peer_->Window()->findChildren<QDockWidget*>())
        if (dock->windowTitle() == QString::fromStdWString(frame_->m_wndMessage.GetWindowText()))
            messages = dock;
    ASSERT_NE(messages, nullptr);
    messages->show();
    qt_->ProcessEventsFor(100);
    const auto button = [messages](const char* name) -> QAction* {
        for (QAction* action : messages->findChild<QToolBar*>()->actions())
            if (action->text() == QString::fromUtf8(name))
                return action;
        return nullptr;
    };
    // a button is pressed as the user presses it: a click on its place in the pane's toolbar
    const auto press = [messages, &button](const char* name) {
        QToolBar* bar = messages->findChild<QToolBar*>();
        QWidget* place = bar->widgetForAction(button(name));
        ASSERT_NE(place, nullptr) << name << " is hidden behind the toolbar's arrow";
        QTest::mouseClick(place, Qt::LeftButton);
    };
    auto* text = messages->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    const auto markedLine = [text] {
        const QList<QTextEdit::ExtraSelection> marks = text->extraSelections();
        return marks.size() == 1 ? marks.front().cursor.blockNumber() : -1;
    };
    for (const char* name : {"Previous", "Next", "Clear", "Mark its place", "Hide the mark", "Show its block"})
        ASSERT_NE(button(name), nullptr) << name;
    EXPECT_FALSE(button("Next")->isEnabled()) << "nothing is selected yet";
    EXPECT_TRUE(button("Clear")->isEnabled());

    const QPoint firstRow = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(0))).center();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, firstRow);
    qt_->ProcessEventsFor(100);
    EXPECT_EQ(frame_->m_wndMessage.SelectedMessage(), 0);
    EXPECT_EQ(markedLine(), 0);
    ASSERT_TRUE(button("Next")->isEnabled());
    press("Next");
    press("Next");
    qt_->ProcessEventsFor(100);
    EXPECT_EQ(frame_->m_wndMessage.SelectedMessage(), 2);
    EXPECT_EQ(markedLine(), 2);
    press("Next"); // the last row stays
    press("Previous");
    qt_->ProcessEventsFor(100);
    EXPECT_EQ(markedLine(), 1);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("second note")));
    if (const char* screenshot = std::getenv("TX_GUI_MESSAGE_STEP_SCREENSHOT")) {
        EXPECT_TRUE(peer_->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }

    button("Clear")->trigger(); // behind the toolbar's arrow at this width: what its menu entry does
    qt_->ProcessEventsFor(100);
    EXPECT_EQ(guiGetMessageTotalCount(), 0);
    EXPECT_TRUE(text->toPlainText().isEmpty()) << text->toPlainText().toStdString();
    EXPECT_EQ(markedLine(), -1);
    EXPECT_FALSE(button("Clear")->isEnabled());
}

// Started by another program only to edit the tool list it hands over: the tool settings
// open by themselves, and closing them ends the program without asking about the tools.
// (Last of the file: the program's end stops the test's event loop too.)
TEST_F(WindowSessions, AToolListHandedOverOpensTheToolSettingsAndClosingThemEndsTheProgram)
{
    const std::wstring tools = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.tol");
    int shown = 0;
    std::wstring listed;
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        ++shown;
        auto& setting = dynamic_cast<CToolSetting&>(dialog);
        listed = setting.RowItem(0) ? setting.CellText(0, 0) : L"";
        return IDOK;
    });
    app_ = std::make_unique<CTxshellApp>(L"/");
    app_->m_arguments = {L"-qor_%_", L"-fm_in_tp", L"(" + tools + L")"};
    ASSERT_TRUE(app_->InitInstance());
    frame_ = DynamicDownCast<CMainFrame>(app_->m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    const HWND window = frame_->GetSafeHwnd();
    qt_->ProcessEventsFor(kJobTimeoutMs, [&] { return !IsWindow(window); });
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(listed.empty()) << "the handed tools are listed";
    EXPECT_FALSE(IsWindow(window)) << "the program ended";
    EXPECT_TRUE(app_->m_shownBoxes.empty()) << "no question about the tools";
}

} // namespace
