// The NC program pane in the program's window under X, used from the menus as a user does:
// the example project opened, One block ten times with the pane marking the block just run,
// a breakpoint set in the pane stopping the run inside the bolt-circle macro, the run on to
// M30, typing and undoing in the editor with the save question only after an edit, the
// find dialog walking the arc blocks, and renumbering that leaves the cut as it was.
#include "gui/qt_session.h"
#include "gui/gui_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QMainWindow>
#include <QTabWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QUrl>
#include <QTableWidget>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <iterator>

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "app/main_frame.h"
#include "automation/addin_manager.h"
#include "capture/capture_commands.h"
#include "framecmds/nc_pane_commands.h"
#include "printing/nc_print_commands.h"
#include "printing/nc_print_frame.h"
#include "printing/nc_print.h"
#include "printing/nc_print_setup.h"
#include "settings/option_record.h"
#include "app/txshell_view.h"
#include "gui_view.h"
#include "print_device.h"
#include "plat_image.h"
#include "filedlg/tx_file_dialog.h"
#include "gui_engine.h"
#include "app/txshell_app.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_status.h"
#include "gui_work_recorder.h"
#include "file_dialog.h"
#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_frame_peer.h"
#include "mfc/qt/qt_view_peer.h"
#include "nc_data.h"
#include "ncpanes/nc_arrange_dlg.h"
#include "ncpanes/nc_code_list.h"
#include "ncpanes/nc_find_dlg.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "panes/toolpath_out_dlg.h"
#include "options/sim_settings_sheet.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "plat_text.h"
#include "recorder/work_recorder_wnd.h"
#include "setupcmds/work_recorder_commands.h"
#include "shell/app/app_env.h"
#include "support/private_user_folders.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The window's dialog shown last (a modeless one stays among the top-level windows).
QDialog* lastShownDialog()
{
    QDialog* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            shown = dialog;
    return shown;
}

constexpr int kJobTimeoutMs = 120000;

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entry of that text clicked in the popup menu the next right click opens; the menu's
// entries as shown. The click comes once the menu is up (it runs its own event loop); the
// environment variable, when set, names a PNG of the menu.
struct MenuChoice {
    QStringList shown;
    bool clicked = false;
};
std::shared_ptr<MenuChoice> clickInNextMenu(const QString& entry, const char* screenshotVariable = nullptr)
{
    auto choice = std::make_shared<MenuChoice>();
    auto attempt = std::make_shared<std::function<void()>>();
    auto waits = std::make_shared<int>(0);
    *attempt = [choice, entry, attempt, waits, screenshotVariable] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++*waits < 10) // none came: the click offered no menu
                QTimer::singleShot(20, *attempt);
            return;
        }
        if (const char* screenshot = screenshotVariable ? std::getenv(screenshotVariable) : nullptr) {
            EXPECT_TRUE(TxQtGrabWindow(*menu, platFromUtf8(screenshot))) << screenshot;
        }
        for (QAction* action : menu->actions()) {
            choice->shown << action->text();
            if (action->text() == entry && action->isEnabled()) {
                choice->clicked = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    };
    QTimer::singleShot(20, *attempt);
    return choice;
}

// A right click with the pointer at a point of a scrolled widget's viewport, as the window
// system reports it after the button.
void rightClick(QAbstractScrollArea& area, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, area.viewport()->mapToGlobal(at));
    QApplication::sendEvent(area.viewport(), &event);
}

// One program session for the suite: the window started and the example project opened
// through File > Open project.
class NcPaneSession : public PrivateUserFolders {
public:
    NcPaneSession()
    {
        qt = scope.get();
        if (!qt)
            return;
        for (const char* name : {"job.mch", "job.nc", "job.tol", "job.prjx", "job.txb"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        app.m_arguments = {L"-qor_%_"};
        if (!app.InitInstance())
            return;
        frame = DynamicDownCast<CMainFrame>(app.m_pMainWnd);
        if (!frame || !waitForJob())
            return;
        peer = dynamic_cast<TxQtFramePeer*>(frame->Peer());
        answerFileDialog(data_.path() / "job.prjx");
        opened = peer && frame->NcPanes() && trigger("&Open project...") && waitForJob();
        qt->ScriptBox(IDS_SAVE_CHANGED_STOCK, IDNO, TxResponderLife::Standing);
    }
    ~NcPaneSession()
    {
        if (qt)
            qt->ScriptBox(IDS_SAVE_CHANGED_NC, IDNO, TxResponderLife::Standing);
        if (frame)
            app.ExitInstance();
    }
    bool waitForJob()
    {
        qt->ProcessEventsFor(kJobTimeoutMs, [&] { return !frame->HasCurrentJob() && frame->m_nStartupStep == 0; });
        qt->ProcessEventsFor(50);
        return !frame->HasCurrentJob();
    }
    bool trigger(const char* text)
    {
        QAction* action = findAction(*peer->Window(), QString::fromUtf8(text));
        EXPECT_NE(action, nullptr) << text;
        qt->ProcessEventsFor(50);
        EXPECT_TRUE(action && action->isEnabled()) << text;
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    bool run(const char* command) { return trigger(command) && waitForJob(); }
    // The next file dialog answered with that file.
    void answerFileDialog(const fs::path& file)
    {
        qt->AddResponder(kTxFileDialogTemplate, [path = platFromUtf8(file.string())](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {path};
            return IDOK;
        });
    }
    // A program of that text written and opened with File > Open an NC program in a new tab.
    bool openInANewTab(const fs::path& program, const char* text)
    {
        std::ofstream(program) << text;
        answerFileDialog(program);
        const bool opened = trigger("Open an NC program in a ne&w tab...");
        qt->ProcessEventsFor(100);
        return opened;
    }
    // The example's program as shipped in the channel again, whatever an earlier test left
    // there or wrote into the session's copy.
    void reopenExampleProgram()
    {
        for (int tab = pane().GetTabCount() - 1; tab > 0; --tab)
            pane().RemoveProgramTab(tab);
        pane().OpenFiles(0, {platFromUtf8((fs::path(TX_EXAMPLES_DIR) / "job.nc").string())});
        waitForJob();
    }
    // The first drilling block of the example's macro O9010; -1 when there is none.
    int drillLineOfTheMacro() const
    {
        for (int line = lineOf(L"O9010"); line >= 0 && line < buffer().GetLineCount(); ++line)
            if (buffer().GetLine(line).rfind(L"G01 Z", 0) == 0)
                return line;
        return -1;
    }
    CNcStatWnd& pane() const { return *frame->NcPanes()->GetPane(0); }
    CNcBuffer& buffer() const { return pane().GetDoc(0)->GetBuffer(); }
    CTarvex& view() const { return *pane().GetView(0); }
    // The NC pane's dock and its tabs as the window shows them.
    QTabWidget* tabs() const
    {
        for (QDockWidget* dock : peer->Window()->findChildren<QDockWidget*>())
            if (dock->windowTitle() == QString::fromStdWString(pane().GetWindowText()))
                return dock->findChild<QTabWidget*>();
        return nullptr;
    }
    // The NC pane's status list as the window shows it, or null.
    QTableWidget* statusList() const
    {
        for (QDockWidget* dock : peer->Window()->findChildren<QDockWidget*>())
            if (dock->windowTitle() == QString::fromStdWString(pane().GetWindowText()))
                return dock->findChild<QTableWidget*>();
        return nullptr;
    }
    // The text pane of that title, or null.
    QPlainTextEdit* textPane(const std::wstring& title) const
    {
        for (QDockWidget* dock : peer->Window()->findChildren<QDockWidget*>())
            if (dock->windowTitle() == QString::fromStdWString(title))
                return dock->findChild<QPlainTextEdit*>();
        return nullptr;
    }
    int lineOf(const std::wstring& start) const
    {
        for (int line = 0; line < buffer().GetLineCount(); ++line)
            if (buffer().GetLine(line).rfind(start, 0) == 0)
                return line;
        return -1;
    }
    std::wstring markedText() const { return buffer().GetLine(buffer().GetExecLine()); }
    static std::wstring blockInExecution()
    {
        wchar_t line[512] = {};
        guiStatNC_GetStatusLine(line, 512);
        return line;
    }
    std::wstring storeText() const
    {
        std::wstring all, line;
        for (int i = 0; CNcDataManager::GetInstance().GetLine(0, 0, i, line); ++i)
            all += line + L"\n";
        return all;
    }
    bool saveWork(const fs::path& path) { return guiFileSaveWrk(0, -1, platFromUtf8(path.string()).c_str()) >= 0; }

    QtScope scope;
    TxQtBackend* qt = nullptr;
    CTxshellApp app{L"/"};
    CMainFrame* frame = nullptr;
    TxQtFramePeer* peer = nullptr;
    bool opened = false;
};

class GuiNcPane : public SharedSessionTest<NcPaneSession> {
protected:
    void SetUp() override
    {
        if (!session_->qt)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(session_->opened);
    }
    NcPaneSession& s() { return *session_; }
};

TEST_F(GuiNcPane, TenOneBlockStepsLeaveTheMarkOnTheBlockJustRun)
{
    QTabWidget* tabs = s().tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_TRUE(tabs->tabText(0).contains(QStringLiteral("job.nc"))) << tabs->tabText(0).toStdString();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s().run("&One block")) << "step " << i;
        ASSERT_GE(s().buffer().GetExecLine(), 0);
        EXPECT_NE(s().blockInExecution().find(s().markedText()), std::wstring::npos)
            << platToUtf8(s().blockInExecution()) << " | " << platToUtf8(s().markedText());
    }
    EXPECT_EQ(s().markedText(), L"G01 Y8.") << "the tenth block of the example";
    s().qt->ProcessEventsFor(200);
    if (const char* screenshot = std::getenv("TX_GUI_NC_PANE_SCREENSHOT")) {
        EXPECT_TRUE(s().peer->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
}

// Program > Print the NC program: job.nc to a PDF file in two columns with the header set
// in the options, the pages rendered by pdftoppm; then the preview of the same program,
// paged through. (TX_GUI_PRINT_PREVIEW_SCREENSHOT names the preview's PNG.)
TEST_F(GuiNcPane, TheProgramPrintsToPdfInTwoColumnsWithItsHeader)
{
    const TempFolder out("nc-print-");
    const std::wstring pdf = out.file(L"job.pdf");
    TxOptionRecord& o = Options();
    o.ncPrintColumns = 2;
    o.ncPrintFontSize = 10;
    o.ncPrintSpaces = L"20:20:20:20:8:1";
    o.ncPrintHeader = {L"&[File]", L"", L"&[Page] / &[Pages]"};
    o.ncPrintFooter = {L"", L"", L""};
    // job.nc's tab, whatever tab an earlier test left current: more lines than one column holds
    const auto findJob = [&] {
        for (int tab = 0; tab < s().pane().GetTabCount(); ++tab)
            if (s().pane().GetDoc(tab)->GetBuffer().GetLineCount() > 60)
                return tab;
        return -1;
    };
    const int jobTab = findJob();
    ASSERT_GE(jobTab, 0);
    s().pane().SelectTab(jobTab);
    s().qt->AddResponder(kTxPrintDialogTemplate, [pdf](CDialogEx& dialog) {
        static_cast<CTxPrintDialog&>(dialog).m_choice.outputFile = pdf;
        return IDOK;
    });
    ASSERT_TRUE(s().trigger("&Print the NC program..."));
    s().qt->ProcessEventsFor(500);
    ASSERT_TRUE(fs::exists(platToUtf8(pdf)));
    EXPECT_EQ(bytesOf(platToUtf8(pdf)).substr(0, 5), "%PDF-");
    if (std::system("pdftoppm -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const std::string base = platToUtf8(out.file(L"page"));
    ASSERT_EQ(std::system(("pdftoppm -r 50 -png '" + platToUtf8(pdf) + "' '" + base + "'").c_str()), 0);
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".png")
            pages.push_back(entry.path());
    ASSERT_GE(pages.size(), 1u);
    std::sort(pages.begin(), pages.end());
    const std::string png = bytesOf(pages.front());
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(platReadPng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &width, &height, &rgba));
    // ink in a band: the header above the text, each column's half of the text area
    auto inked = [&](double left, double top, double right, double bottom) {
        int dark = 0;
        for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
            for (int x = static_cast<int>(left * width); x < static_cast<int>(right * width); ++x)
                dark += rgba[(static_cast<size_t>(y) * width + x) * 4] < 128;
        return dark;
    };
    const double margin = 20.0 / 297.0; // 20 mm of an A4 page's height
    EXPECT_GT(inked(0.0, margin, 1.0, margin + 0.02), 0) << "the header line";
    EXPECT_GT(inked(0.07, margin + 0.03, 0.49, 0.9), 0) << "the left column";
    EXPECT_GT(inked(0.52, margin + 0.03, 0.93, 0.9), 0) << "the right column";
    // the preview of the same program
    ASSERT_TRUE(s().trigger("Print pre&view of the NC program"));
    s().qt->ProcessEventsFor(300);
    TXNCPRINT::CNcPrintFrame* preview = s().frame->CommandGroup<CNcPrintCommands>()->PrintPreview();
    ASSERT_NE(preview, nullptr);
    const int total = preview->Preview()->m_nPages;
    EXPECT_EQ(static_cast<size_t>(total), pages.size()) << "the preview pages as the printer does";
    EXPECT_EQ(preview->Control(TXNCPRINT::CNcPrintFrame::kPageText).text, L"1 / " + std::to_wstring(total));
    EXPECT_FALSE(preview->Control(TXNCPRINT::CNcPrintFrame::kPrevious).enabled);
    EXPECT_EQ(preview->Control(TXNCPRINT::CNcPrintFrame::kNext).enabled, total > 1);
    ASSERT_NE(preview->Control(TXNCPRINT::CNcPrintFrame::kPage).image, nullptr);
    QDialog* shown = lastShownDialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isModal());
    if (const char* screenshot = std::getenv("TX_GUI_PRINT_PREVIEW_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*shown, platFromUtf8(screenshot))) << screenshot;
    }
    shown->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    s().qt->ProcessEventsFor(100);
}

// The print settings opened from the preview: what the user sets there reaches the layout
// and the option record. (TX_GUI_PRINT_SETUP_SCREENSHOT names the dialog's PNG.)
TEST_F(GuiNcPane, PrintSettingsFromThePreviewChangeTheLayout)
{
    Options().ncPrintColumns = 1;
    ASSERT_TRUE(s().trigger("Print pre&view of the NC program"));
    s().qt->ProcessEventsFor(300);
    TXNCPRINT::CNcPrintFrame* preview = s().frame->CommandGroup<CNcPrintCommands>()->PrintPreview();
    ASSERT_NE(preview, nullptr);
    const char* screenshot = std::getenv("TX_GUI_PRINT_SETUP_SCREENSHOT");
    s().qt->AddResponder(IDD_NC_PRINT_SETUP, [&](CDialogEx& dialog) {
        auto& setup = static_cast<TXNCPRINT::CNcPrintSetup&>(dialog);
        setup.FormSelected(TXNCPRINT::CNcPrintSetup::kColumns, 2);
        setup.FormTyped(TXNCPRINT::CNcPrintSetup::kSlotFirst + 4, L"Page &[Page] of &[Pages]");
        setup.ShowStatesAgain();
        if (screenshot) {
            QTest::qWait(150);
            if (QWidget* window = QApplication::activeModalWidget())
                EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
        }
        setup.OnOK();
        return IDOK;
    });
    preview->OnButton(TXNCPRINT::CNcPrintFrame::kSettings);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(Options().ncPrintColumns, 3);
    EXPECT_EQ(Options().ncPrintFooter[1], L"Page &[Page] of &[Pages]");
    EXPECT_EQ(preview->Preview()->Settings()->m_nColumns, 3);
    EXPECT_TRUE(preview->Preview()->Settings()->m_bFooter);
    AfxGetBackend().CloseModeless(*preview);
}

// The left edge of the text on a PDF's first page in millimetres (pdftotext's word boxes);
// -1 when it cannot be read.
double pdfTextLeft(const std::string& pdf, const std::string& boxes)
{
    if (std::system(("pdftotext -bbox -f 1 -l 1 '" + pdf + "' '" + boxes + "' 2>/dev/null").c_str()) != 0)
        return -1;
    std::ifstream in(boxes);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double left = -1;
    for (size_t at = text.find("<word xMin=\""); at != std::string::npos; at = text.find("<word xMin=\"", at + 1)) {
        const double x = std::atof(text.c_str() + at + 12);
        left = left < 0 ? x : std::min(left, x);
    }
    return left < 0 ? -1 : left * 25.4 / 72;
}

// Printer and paper from the preview: the printer dialog opens with the print settings'
// margins (20 mm) and a left margin of 45 mm set there moves the printed text to 45 mm from
// the paper's edge, and stays in the settings.
TEST_F(GuiNcPane, AMarginSetWithThePrinterAndPaperMovesThePrintedText)
{
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TxOptionRecord& o = Options();
    const std::wstring spaces = o.ncPrintSpaces;
    o.ncPrintColumns = 1;
    o.ncPrintSpaces = L"20:20:20:20:8:1";
    o.ncPrintHeader = {L"", L"", L""};
    o.ncPrintFooter = {L"", L"", L""};
    ASSERT_TRUE(s().trigger("Print pre&view of the NC program"));
    s().qt->ProcessEventsFor(300);
    TXNCPRINT::CNcPrintFrame* preview = s().frame->CommandGroup<CNcPrintCommands>()->PrintPreview();
    ASSERT_NE(preview, nullptr);
    QDialog* frame = lastShownDialog();
    ASSERT_NE(frame, nullptr);
    auto* pageSetup = frame->findChild<QPushButton*>(QString::number(TXNCPRINT::CNcPrintFrame::kPageSetup));
    ASSERT_NE(pageSetup, nullptr);
    // the user sets the left margin on the dialog's page properties and prints on
    QMarginsF shown(-1, -1, -1, -1);
    s().qt->SetPolicy(TxModalPolicy::Unattended);
    QTimer::singleShot(400, [&shown] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->printer()->pageLayout().margins(QPageLayout::Millimeter);
        dialog->printer()->setPageMargins(QMarginsF(45, 20, 20, 20), QPageLayout::Millimeter);
        dialog->accept();
    });
    pageSetup->click();
    s().qt->ProcessEventsFor(300);
    s().qt->SetPolicy(TxModalPolicy::Strict);
    EXPECT_NEAR(shown.left(), 20, 0.01);
    EXPECT_NEAR(shown.bottom(), 20, 0.01);
    EXPECT_EQ(preview->Preview()->Settings()->m_nMargin[0], 45);
    EXPECT_EQ(o.ncPrintSpaces, L"45:20:20:20:8:1");
    frame->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    s().qt->ProcessEventsFor(100);

    const TempFolder out("nc-margin-");
    const std::wstring pdf = out.file(L"job.pdf");
    s().qt->AddResponder(kTxPrintDialogTemplate, [pdf](CDialogEx& dialog) {
        static_cast<CTxPrintDialog&>(dialog).m_choice.outputFile = pdf;
        return IDOK;
    });
    ASSERT_TRUE(s().trigger("&Print the NC program..."));
    s().qt->ProcessEventsFor(500);
    EXPECT_NEAR(pdfTextLeft(platToUtf8(pdf), platToUtf8(out.file(L"boxes.html"))), 45, 1.0);
    o.ncPrintSpaces = spaces;
}

// A header or footer field's placeholder menu inserts at the caret the user left in the
// field, over the characters selected there, and leaves the caret after the placeholder.
TEST_F(GuiNcPane, PrintSettingsPlaceholdersGoWhereTheCaretIs)
{
    ASSERT_TRUE(s().trigger("Print pre&view of the NC program"));
    s().qt->ProcessEventsFor(300);
    TXNCPRINT::CNcPrintFrame* preview = s().frame->CommandGroup<CNcPrintCommands>()->PrintPreview();
    ASSERT_NE(preview, nullptr);
    using Setup = TXNCPRINT::CNcPrintSetup;
    QString afterCaret, afterSelection;
    int caretAfterCaret = -1, caretAfterSelection = -1;
    s().qt->AddResponder(IDD_NC_PRINT_SETUP, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        auto* field = window ? window->findChild<QLineEdit*>(QString::number(Setup::kSlotFirst + 4)) : nullptr;
        auto* menu = window ? window->findChild<QToolButton*>(QString::number(Setup::kFieldMenuFirst + 4)) : nullptr;
        if (!field || !menu || !menu->menu() || menu->menu()->actions().isEmpty()) {
            ADD_FAILURE() << "no footer field or its placeholder menu";
            return INT_PTR(IDCANCEL);
        }
        QAction* page = menu->menu()->actions().first();
        field->setFocus();
        field->selectAll(); // what an earlier test left there
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, "12345");
        page->trigger();
        s().qt->ProcessEventsFor(50);
        afterCaret = field->text();
        caretAfterCaret = field->cursorPosition();
        field->setSelection(2, 2); // "34"
        page->trigger();
        s().qt->ProcessEventsFor(50);
        afterSelection = field->text();
        caretAfterSelection = field->cursorPosition();
        return INT_PTR(IDCANCEL);
    });
    preview->OnButton(TXNCPRINT::CNcPrintFrame::kSettings);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(afterCaret, QStringLiteral("12345&[Page]"));
    EXPECT_EQ(caretAfterCaret, 12);
    EXPECT_EQ(afterSelection, QStringLiteral("12&[Page]5&[Page]"));
    EXPECT_EQ(caretAfterSelection, 9);
    AfxGetBackend().CloseModeless(*preview);
}

TEST_F(GuiNcPane, ABreakpointInTheMacroStopsTheRunThereAndTheRunGoesOnToM30)
{
    const int drill = s().drillLineOfTheMacro();
    ASSERT_GT(drill, 0);
    s().view().GoToLine(drill, false);
    ASSERT_TRUE(s().trigger("&Breakpoint on or off"));
    EXPECT_EQ(CNcDataManager::GetInstance().IsBreakPoint(0, 0, drill), 1);
    ASSERT_TRUE(s().run("&Run"));
    int file = -1, line = -1;
    ASSERT_TRUE(CNcDataManager::GetInstance().GetExecLine(0, file, line));
    EXPECT_EQ(line, drill) << "the engine's current block";
    EXPECT_EQ(s().buffer().GetExecLine(), drill) << "the pane's mark";
    ASSERT_TRUE(s().trigger("&Clear breakpoints"));
    EXPECT_EQ(CNcDataManager::GetInstance().IsBreakPoint(0, 0, drill), 0);
    ASSERT_TRUE(s().run("&Run"));
    EXPECT_EQ(s().markedText(), L"M30");
}

// Saving the program writes it without its breakpoints' stop marks; the run still holds at
// the breakpoint afterwards. (The project's own copy of job.nc is the one saved.)
TEST_F(GuiNcPane, ABreakpointStillStopsTheRunAfterTheProgramIsSaved)
{
    for (int tab = s().pane().GetTabCount() - 1; tab > 0; --tab)
        s().pane().RemoveProgramTab(tab);
    s().answerFileDialog(s().data_.path() / "job.prjx");
    ASSERT_TRUE(s().run("&Open project..."));
    const int drill = s().drillLineOfTheMacro();
    ASSERT_GT(drill, 0);
    s().view().GoToLine(drill, false);
    ASSERT_TRUE(s().trigger("&Breakpoint on or off"));
    ASSERT_TRUE(s().trigger("Save NC program"));
    EXPECT_EQ(CNcDataManager::GetInstance().IsBreakPoint(0, 0, drill), 1) << "still drawn";
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&Run"));
    int file = -1, line = -1;
    ASSERT_TRUE(CNcDataManager::GetInstance().GetExecLine(0, file, line));
    EXPECT_EQ(line, drill) << "the run holds at the breakpoint";
    ASSERT_TRUE(s().trigger("&Clear breakpoints"));
    ASSERT_TRUE(s().run("&Run"));
    EXPECT_EQ(s().markedText(), L"M30");
    s().reopenExampleProgram();
}

TEST_F(GuiNcPane, TypingAndUndoingGiveTheProgramBackAndOnlyAnEditAsksToSave)
{
    // unchanged: closing asks nothing
    EXPECT_EQ(s().frame->QuerySaveNc(0), IDNO);
    const std::wstring loaded = s().storeText();
    QTabWidget* tabs = s().tabs();
    ASSERT_NE(tabs, nullptr);
    QWidget* editor = tabs->currentWidget() ? tabs->currentWidget()->focusProxy() : nullptr;
    ASSERT_NE(editor, nullptr);
    s().view().GoToLine(s().lineOf(L"G00 X40."), false);
    editor->setFocus();
    QTest::keyClicks(editor, "N5 ");
    s().qt->ProcessEventsFor(50);
    EXPECT_NE(s().storeText(), loaded);
    EXPECT_EQ(s().buffer().GetLine(s().lineOf(L"N5 ")), L"N5 G00 X40. Y40.");
    // an edit: the question comes, answered No
    s().qt->ScriptBox(IDS_SAVE_CHANGED_NC, IDNO);
    EXPECT_EQ(s().frame->QuerySaveNc(0), IDNO);
    EXPECT_EQ(s().qt->UnusedScripts(), 0u) << "the question was asked";
    for (int i = 0; i < 3 && s().storeText() != loaded; ++i)
        ASSERT_TRUE(s().trigger("&Undo"));
    EXPECT_EQ(s().storeText(), loaded) << "byte for byte";
    EXPECT_FALSE(s().pane().IsAnyTabModified());
}

// Text copied in the editor reaches other programs and text they copied is pasted: both go
// through the desktop's clipboard, with the pasted line breaks made the program's own.
TEST_F(GuiNcPane, CopyAndPasteGoThroughTheDesktopsClipboard)
{
    QTabWidget* tabs = s().tabs();
    ASSERT_NE(tabs, nullptr);
    QWidget* editor = tabs->currentWidget() ? tabs->currentWidget()->focusProxy() : nullptr;
    ASSERT_NE(editor, nullptr);
    QClipboard* desktop = QGuiApplication::clipboard();
    ASSERT_NE(desktop, nullptr);
    const int line = s().lineOf(L"G00 X40.");
    s().view().GoToLine(line, false);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    s().qt->ProcessEventsFor(50);
    EXPECT_EQ(desktop->text().toStdWString(), s().buffer().GetLine(line)) << "copied to the desktop";
    desktop->setText(QStringLiteral("N7 "));
    s().view().GoToLine(line, false);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    s().qt->ProcessEventsFor(50);
    EXPECT_EQ(s().buffer().GetLine(line), L"N7 G00 X40. Y40.") << "pasted from the desktop";
}

// While a batch holds the program (the batch-mode word the command line's -batchmode sets),
// the editor's commands that change or run the program are not offered; without one they are.
TEST_F(GuiNcPane, TheEditorsCommandsWaitWhileABatchRuns)
{
    const auto offered = [&](UINT id) { return CCmdUIProbe::Query(s().view(), id).enabled != FALSE; };
    const UINT commands[] = {ncview::kRenumber, ncview::kToggleBreak, ncview::kExecHere, ncview::kFind};
    for (UINT id : commands)
        EXPECT_TRUE(offered(id)) << id;
    s().app.m_dwBatchMode = kBatchModeOn;
    for (UINT id : commands)
        EXPECT_FALSE(offered(id)) << id;
    s().app.m_dwBatchMode = 0;
}

TEST_F(GuiNcPane, TwoProgramsOfTheChannelShowAsTwoTabs)
{
    CNcDataManager& store = CNcDataManager::GetInstance();
    ASSERT_EQ(store.InsertData(0, 1), 0);
    ASSERT_EQ(store.InsertLine(0, 1, 0, L"O2000"), 1);
    s().pane().RebuildTabs(0);
    s().qt->ProcessEventsFor(100);
    QTabWidget* tabs = s().tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(s().pane().GetDoc(1)->GetBuffer().GetLine(0), L"O2000");
    s().pane().RemoveProgramTab(1);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(store.GetFileCount(0, 1), 1);
}

// File > Open in a new tab: the program gets a tab of its own and the channel still runs
// its first program, with the mark in that program's tab.
TEST_F(GuiNcPane, AProgramOpenedInANewTabShowsBesideTheFirstWhichStillRuns)
{
    ASSERT_TRUE(s().openInANewTab(s().data_.path() / "second.nc", "O2000\nG00 X0.\nM99\n"));
    QTabWidget* tabs = s().tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->tabText(1).contains(QStringLiteral("second.nc"))) << tabs->tabText(1).toStdString();
    EXPECT_EQ(s().pane().GetDoc(1)->GetBuffer().GetLine(0), L"O2000");
    EXPECT_EQ(CNcDataManager::GetInstance().GetFileCount(0, 1), 2);
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&One block"));
    int file = -1, line = -1;
    ASSERT_TRUE(CNcDataManager::GetInstance().GetExecLine(0, file, line));
    EXPECT_EQ(file, 0);
    EXPECT_EQ(s().markedText(), L"O1000") << "the first program's first block";
    EXPECT_NE(s().blockInExecution().find(s().markedText()), std::wstring::npos)
        << platToUtf8(s().blockInExecution()) << " | " << platToUtf8(s().markedText());
}

// A program of the same name from another folder, opened in a new tab beside the project's
// job.nc: both tabs then say which folder their program is from.
// (TX_GUI_NC_SAME_NAME_SCREENSHOT names the PNG of the tabs.)
TEST_F(GuiNcPane, TwoTabsOfTheSameNameShowTheirFolders)
{
    for (int tab = s().pane().GetTabCount() - 1; tab > 0; --tab)
        s().pane().RemoveProgramTab(tab);
    s().answerFileDialog(s().data_.path() / "job.prjx");
    ASSERT_TRUE(s().run("&Open project..."));
    fs::create_directories(s().data_.path() / "a");
    ASSERT_TRUE(s().openInANewTab(s().data_.path() / "a" / "job.nc", "O3000\nG00 X0.\nM99\n"));
    QTabWidget* tabs = s().tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    const std::string data = s().data_.path().string();
    EXPECT_EQ(tabs->tabText(0).toStdString(), "job.nc[" + data + "/]");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "job.nc[" + data + "/a/]");
    if (const char* screenshot = std::getenv("TX_GUI_NC_SAME_NAME_SCREENSHOT")) {
        // the pane widened so that both labels show whole
        for (QDockWidget* dock : s().peer->Window()->findChildren<QDockWidget*>())
            if (dock->isAncestorOf(tabs))
                s().peer->Window()->resizeDocks({dock}, {900}, Qt::Horizontal);
        s().qt->ProcessEventsFor(200);
        EXPECT_TRUE(TxQtGrabWindow(*tabs, platFromUtf8(screenshot))) << screenshot;
    }
    s().pane().RemoveProgramTab(1);
    s().qt->ProcessEventsFor(100);
}

// A channel's pane is offered by the Program menu only when the machine has that channel:
// the example's machine has one, so channel 3's item is greyed. Channel 1's pane, closed by
// the user, comes back from the menu as the same pane.
TEST_F(GuiNcPane, EachChannelsPaneOpensFromTheMenuAndComesBackAfterClosing)
{
    ASSERT_EQ(guiGetChCount(), 1);
    QAction* third = findAction(*s().peer->Window(), QStringLiteral("NC program pane, channel &3"));
    ASSERT_NE(third, nullptr);
    s().qt->ProcessEventsFor(50);
    EXPECT_FALSE(third->isEnabled()) << "a channel the machine lacks";
    EXPECT_EQ(s().frame->NcPanes()->GetPane(2), nullptr);

    CNcStatWnd* first = s().frame->NcPanes()->GetPane(0);
    ASSERT_NE(first, nullptr);
    QDockWidget* dock = nullptr;
    for (QDockWidget* candidate : s().peer->Window()->findChildren<QDockWidget*>())
        if (candidate->windowTitle() == QString::fromStdWString(first->GetWindowText()))
            dock = candidate;
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    dock->toggleViewAction()->trigger();
    s().qt->ProcessEventsFor(100);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(first->IsVisible());
    ASSERT_TRUE(s().trigger("NC program pane, channel &1"));
    s().qt->ProcessEventsFor(100);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(s().frame->NcPanes()->GetPane(0), first) << "the same pane";
    // channel 1 still runs its program
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&One block"));
    EXPECT_EQ(s().markedText(), L"O1000") << platToUtf8(s().blockInExecution());
}

// A message double-clicked in the message pane shows its block in the program pane: the
// caret on the line the message names, in the program as loaded (the engine runs a copy).
// The example's one cancellation of the cutter radius compensation is its safety line's G40.
// (TX_GUI_NC_MESSAGE_SCREENSHOT names the PNG.)
TEST_F(GuiNcPane, AMessagePickedInTheMessagePaneShowsItsBlockInTheProgram)
{
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&Run"));
    const int safety = s().lineOf(L"G90 G17 G40");
    ASSERT_GT(safety, 0);
    const std::wstring messages = s().frame->MessagePaneText();
    ASSERT_EQ(messages.rfind(L"Cutter radius compensation cancelled\n", 0), 0u) << platToUtf8(messages);
    QPlainTextEdit* list = nullptr;
    for (QDockWidget* dock : s().peer->Window()->findChildren<QDockWidget*>())
        if (dock->windowTitle() == QString::fromStdWString(s().frame->m_wndMessage.GetWindowText()))
            list = dock->findChild<QPlainTextEdit*>();
    ASSERT_NE(list, nullptr);
    s().qt->ProcessEventsFor(100);
    ASSERT_TRUE(list->toPlainText().startsWith(QStringLiteral("Cutter radius"))) << list->toPlainText().toStdString();
    s().view().GoToLine(s().buffer().GetLineCount() - 1, false);
    const QPoint firstRow = list->cursorRect(QTextCursor(list->document()->findBlockByNumber(0))).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, firstRow);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().view().GetCaret().line, safety) << platToUtf8(s().buffer().GetLine(s().view().GetCaret().line));
    // the line stays highlighted while the message pane keeps the focus
    EXPECT_TRUE(s().view().IsShowingSelWithoutFocus());
    EXPECT_EQ(s().view().GetSelFrom().line, safety);
    if (const char* screenshot = std::getenv("TX_GUI_NC_MESSAGE_SCREENSHOT")) {
        EXPECT_TRUE(s().peer->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
}

// Run > Reset starts the next run afresh in the panes: the last run's messages go with their
// selection, the run mark goes back to where the program starts, and the next run lists its
// own messages once (TX_GUI_RESET_SCREENSHOT names the PNG of the window after the reset).
TEST_F(GuiNcPane, ResetTakesTheLastRunsMessagesAndItsRunMarkAway)
{
    ASSERT_TRUE(s().run("&Run"));
    ASSERT_EQ(s().markedText(), L"M30");
    CMessageWnd& messages = s().frame->m_wndMessage;
    const int oneRun = messages.GetTotalCount();
    ASSERT_GT(oneRun, 0) << "the example's run warns";
    messages.SelectMessage(0);
    ASSERT_NE(messages.SelectedMessage(), CMessageWnd::kNoMessageSelected);

    ASSERT_TRUE(s().run("R&eset"));
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(messages.GetTotalCount(), 0);
    EXPECT_EQ(messages.SelectedMessage(), CMessageWnd::kNoMessageSelected);
    QPlainTextEdit* shown = s().textPane(messages.GetWindowText());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->toPlainText().isEmpty()) << shown->toPlainText().toStdString();
    int file = -1, line = -1;
    ASSERT_TRUE(CNcDataManager::GetInstance().GetExecLine(0, file, line));
    EXPECT_EQ(line, 0) << "the engine's next block: the program's start";
    EXPECT_EQ(s().buffer().GetExecLine(), 0) << "the pane's mark: " << platToUtf8(s().markedText());
    if (const char* screenshot = std::getenv("TX_GUI_RESET_SCREENSHOT")) {
        EXPECT_TRUE(s().peer->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }

    ASSERT_TRUE(s().run("&Run"));
    EXPECT_EQ(messages.GetTotalCount(), oneRun) << "the second run's messages, once";
    EXPECT_EQ(s().markedText(), L"M30");
}

// A record the work recorder took at a tool change, double-clicked in its pane, loads the
// stock of then and shows the tool change's block in the program.
TEST_F(GuiNcPane, AWorkRecordDoubleClickedInItsPaneShowsItsToolChangeInTheProgram)
{
    const TempFolder records("work-records-");
    guiSetWorkRecorderDataPath(records.folder());
    guiSetWorkRecorderTrigger(kWrecTriggerToolChange, kWrecTriggerSubProgram | kWrecTriggerStop);
    guiEnableWorkRecorder();
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&Run"));
    guiDisableWorkRecorder();
    CWorkRecorderWnd* pane = s().frame->CommandGroup<CWorkRecorderCommands>()->Pane();
    ASSERT_NE(pane, nullptr);
    s().qt->ProcessEventsFor(100);
    ASSERT_EQ(pane->RecordCount(), 2) << "the pane reads the list again after each record";
    const int secondToolChange = s().lineOf(L"T3 M06");
    ASSERT_GT(secondToolChange, 0);
    s().view().GoToLine(0, false);
    pane->List().DoubleClick(1);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().view().GetCaret().line, secondToolChange)
        << platToUtf8(s().buffer().GetLine(s().view().GetCaret().line));
    guiWorkRecorderDeleteRecord(-1);
    guiSetWorkRecorderTrigger(0, kWrecTriggerToolChange);
}

TEST_F(GuiNcPane, FindWalksTheArcBlocksInOrderAndWraps)
{
    std::vector<int> arcs;
    for (int line = 0; line < s().buffer().GetLineCount(); ++line)
        if (s().buffer().GetLine(line).find(L"G03") != std::wstring::npos)
            arcs.push_back(line);
    ASSERT_EQ(arcs.size(), 4u);
    s().view().GoToLine(0, false);
    std::vector<int> found;
    s().qt->AddResponder(IDD_NC_FIND, [&](CDialogEx& dialog) {
        auto& find = static_cast<CNcFindReplace&>(dialog);
        find.FormTyped(CNcFindReplace::kText, L"G03");
        for (size_t i = 0; i <= arcs.size(); ++i) {
            find.OnOK();
            found.push_back(s().view().GetSelFrom().line);
        }
        return IDCANCEL;
    });
    ASSERT_TRUE(s().trigger("&Find..."));
    s().qt->ProcessEventsFor(100);
    ASSERT_EQ(found.size(), arcs.size() + 1);
    for (size_t i = 0; i < arcs.size(); ++i)
        EXPECT_EQ(found[i], arcs[i]) << i;
    EXPECT_EQ(found.back(), arcs.front());
}

// The find dialog stays open beside the editor: nothing is modal while it shows, each Find
// next selects the next arc block, and Close takes it away; it opens again where it was
// left. (TX_GUI_NC_FIND_SCREENSHOT names the PNG.)
TEST_F(GuiNcPane, TheFindDialogStaysOpenWhileTheEditorIsUsed)
{
    const int firstArc = [&] {
        for (int line = 0; line < s().buffer().GetLineCount(); ++line)
            if (s().buffer().GetLine(line).find(L"G03") != std::wstring::npos)
                return line;
        return -1;
    }();
    ASSERT_GT(firstArc, 0);
    s().view().GoToLine(0, false);
    ASSERT_TRUE(s().trigger("&Find..."));
    s().qt->ProcessEventsFor(100);
    ASSERT_NE(s().frame->NcPanes()->OpenFindDialog(), nullptr) << "open after the command returned";
    QDialog* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            shown = dialog;
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* text = shown->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, "G03");
    auto* next = shown->findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QStringLiteral("&Find next"));
    EXPECT_EQ(shown->findChild<QPushButton*>(QStringLiteral("cancel"))->text(), QStringLiteral("Close"));
    next->click();
    s().qt->ProcessEventsFor(50);
    EXPECT_EQ(s().view().GetSelFrom().line, firstArc);
    EXPECT_TRUE(shown->isVisible()) << "Find next leaves it open";
    // the editor is used meanwhile: the caret goes back to the top, the next find starts there
    s().view().GoToLine(0, false);
    next->click();
    s().qt->ProcessEventsFor(50);
    EXPECT_EQ(s().view().GetSelFrom().line, firstArc);
    // the user puts it elsewhere before closing it
    const QPoint leftAt(310, 220);
    shown->move(leftAt);
    s().qt->ProcessEventsFor(50);
    shown->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->NcPanes()->OpenFindDialog(), nullptr);
    EXPECT_EQ(s().frame->NcPanes()->FindDialogLeft(), leftAt.x());
    EXPECT_EQ(s().frame->NcPanes()->FindDialogTop(), leftAt.y());
    {
        CEnvFile kept; // the next start opens it there too
        ASSERT_TRUE(kept.Load(0));
        EXPECT_EQ(kept.FindDialogLeft(), leftAt.x());
        EXPECT_EQ(kept.FindDialogTop(), leftAt.y());
    }
    // a second opening makes a new dialog with the text last searched for, where the first was left
    ASSERT_TRUE(s().trigger("&Find..."));
    s().qt->ProcessEventsFor(100);
    ASSERT_NE(s().frame->NcPanes()->OpenFindDialog(), nullptr);
    EXPECT_EQ(s().frame->NcPanes()->OpenFindDialog()->GetSearchText(), L"G03");
    QDialog* again = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            again = dialog;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pos(), leftAt);
    if (const char* screenshot = std::getenv("TX_GUI_NC_FIND_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*again, platFromUtf8(screenshot))) << screenshot;
    }
}

// Program > NC codes: the table beside the machine definition in a window of its own, its
// columns as the file's header orders them, open beside the program; asked again it comes to
// the front instead of a second one. (TX_GUI_NC_CODE_LIST_SCREENSHOT names the PNG.)
TEST_F(GuiNcPane, TheNcCodeListShowsTheMachinesTableBesideTheProgram)
{
    std::ofstream(s().data_.path() / "job.xml")
        << "<NcCodeList><Head><NameNcCode>Code</NameNcCode><NameFunction>Function</NameFunction>"
           "<NameGroup>Group</NameGroup><NameNote>Note</NameNote><PosNcCode>0</PosNcCode>"
           "<PosFunction>1</PosFunction><PosGroup>2</PosGroup><PosNote>3</PosNote><WidthFunction>170</WidthFunction><WidthNote>200</WidthNote></Head>"
           "<G00><NcCode>G00</NcCode><Function>Rapid traverse</Function><Group>01</Group><Note>positioning</Note></G00>"
           "<G01><NcCode>G01</NcCode><Function>Linear feed</Function><Group>01</Group></G01>"
           "<G03><NcCode>G03</NcCode><Function>Arc, counter-clockwise</Function><Group>01</Group><Note>I J or R</Note></G03>"
           "<G65><NcCode>G65</NcCode><Function>Macro call</Function><Group>00</Group><Note>P: program number</Note></G65>"
           "<M30><NcCode>M30</NcCode><Function>End of program</Function><Note>rewind</Note></M30></NcCodeList>";
    ASSERT_TRUE(s().trigger("NC &codes..."));
    s().qt->ProcessEventsFor(100);
    CNcCodeList* list = s().frame->CommandGroup<CNcPaneCommands>()->CodeList();
    ASSERT_NE(list, nullptr) << "open after the command returned";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    TxQtListView* table = nullptr;
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            if (auto* view = dialog->findChild<TxQtListView*>())
                table = view, window = dialog;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 5);
    ASSERT_EQ(table->model()->columnCount(), 4);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Function"));
    EXPECT_EQ(table->model()->index(3, 0).data().toString(), QStringLiteral("G65"));
    EXPECT_EQ(table->model()->index(3, 3).data().toString(), QStringLiteral("P: program number"));
    EXPECT_EQ(table->model()->index(4, 2).data().toString(), QString());
    ASSERT_TRUE(s().trigger("NC &codes..."));
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->CommandGroup<CNcPaneCommands>()->CodeList(), list) << "the open list, not a second one";
    if (const char* screenshot = std::getenv("TX_GUI_NC_CODE_LIST_SCREENSHOT")) {
        window->resize(620, 260);
        s().qt->ProcessEventsFor(100);
        EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
    }
    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->CommandGroup<CNcPaneCommands>()->CodeList(), nullptr);
}

TEST_F(GuiNcPane, RenumberedFromTenByTenTheProgramCutsTheSameWork)
{
    const fs::path before = s().data_.path() / "before.wrk", after = s().data_.path() / "after.wrk";
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&Run"));
    ASSERT_TRUE(s().saveWork(before));
    s().qt->AddResponder(IDD_NC_ARRANGE, [](CDialogEx& dialog) {
        auto& arrange = static_cast<CNArrange&>(dialog);
        arrange.FormTyped(CNArrange::kStart, L"10");
        arrange.FormTyped(CNArrange::kStep, L"10");
        if (arrange.Control(CNArrange::kRestart).checked)
            arrange.FormClicked(CNArrange::kRestart);
        arrange.OnOK();
        return IDOK;
    });
    ASSERT_TRUE(s().trigger("&Renumber..."));
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().buffer().GetLine(s().lineOf(L"N0010")), L"N0010G90 G17 G40 G80 G54");
    EXPECT_GE(s().lineOf(L"N0020"), 0);
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&Run"));
    EXPECT_NE(s().markedText().find(L"M30"), std::wstring::npos) << platToUtf8(s().markedText());
    ASSERT_TRUE(s().saveWork(after));
    EXPECT_EQ(bytesOf(before), bytesOf(after)) << "the same work file";
    EXPECT_FALSE(bytesOf(after).empty());
}

// Screenshots go to the folder as PNG files named from the template, at their own size.
static void saveScreenShotsAsPng(const TempFolder& out, const wchar_t* name)
{
    TxOptionRecord& o = Options();
    o.screenShotFolder = out.folder();
    o.screenShotFileName = name;
    o.screenShotFormat = 1;
    o.screenShotWidth = o.screenShotHeight = 100;
    o.screenShotSwitches = 0x1;
}

// View > Screenshot of the active view: the PNG holds exactly the pixels the view's own
// framebuffer reads back at its size.
TEST_F(GuiNcPane, AViewScreenshotIsTheViewsFramebuffer)
{
    const TempFolder out("view-shot-");
    saveScreenShotsAsPng(out, L"View");
    ASSERT_TRUE(s().run("&Run"));
    s().qt->ProcessEventsFor(200);
    ASSERT_TRUE(s().trigger("Screenshot of the active &view"));
    s().qt->ProcessEventsFor(100);
    const std::wstring saved = s().frame->CommandGroup<CCaptureCommands>()->LastScreenShot();
    ASSERT_EQ(saved, out.file(L"View.png"));
    const std::string png = bytesOf(platToUtf8(saved));
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(platReadPng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &width, &height, &rgba));
    auto* view = DynamicDownCast<CTxshellView>(s().frame->MDIGetActive());
    ASSERT_NE(view, nullptr);
    int viewWidth = 0, viewHeight = 0;
    view->Peer()->Size(&viewWidth, &viewHeight);
    EXPECT_EQ(width, viewWidth);
    EXPECT_EQ(height, viewHeight);
    struct Kept : PlatImageSink {
        bool Write(int, int, const uint8_t* p) override { return pixels.assign(p, p + size), true; }
        const std::string& Error() const override { return error; }
        size_t size = 0;
        std::vector<uint8_t> pixels;
        std::string error;
    } readBack;
    readBack.size = rgba.size();
    ASSERT_EQ(guiPrintTxView(view->m_lViewNo, &readBack, 0, width, height), 0);
    EXPECT_TRUE(readBack.pixels == rgba) << "pixel for pixel";
    // the window's own grab goes the same way
    ASSERT_TRUE(s().trigger("Screenshot of the &main window"));
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->CommandGroup<CCaptureCommands>()->LastScreenShot(), out.file(L"View_1.png"));
}

// View > Screenshot of a dragged rectangle: the window's frozen picture lies over the window,
// the left button dragged across it keeps that rectangle (the PNG is as large as the drag,
// whichever way it went, and holds the window's pixels there); a right click cancels and
// writes nothing.
TEST_F(GuiNcPane, ADraggedRectangleIsSavedAtTheDraggedSize)
{
    const TempFolder out("drag-shot-");
    saveScreenShotsAsPng(out, L"Dragged");
    const auto send = [](QWidget& overlay, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(overlay.mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&overlay, &event);
    };
    // the status bar's capture pane shows that a screenshot is being taken until it is done
    CMFCStatusBar& bar = s().frame->m_wndStatusBar;
    const int capturePane = bar.CommandToIndex(ID_INDICATOR_CAPTURE);
    int iconWhileDragging = CMFCStatusBar::kPaneIconNone;
    const auto drag = [&](QPoint from, QPoint to, Qt::MouseButton ending, const char* screenshot) {
        answerNextModal(
            QStringLiteral("TxCaptureDrag"),
            [=, &iconWhileDragging, &bar](QWidget& overlay) {
                iconWhileDragging = bar.GetPaneIcon(capturePane);
                send(overlay, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
                send(overlay, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
                send(overlay, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
                if (const char* path = screenshot ? std::getenv(screenshot) : nullptr) {
                    overlay.repaint();
                    QTest::qWait(50); // the X server shows the outline
                    EXPECT_TRUE(TxQtGrabWindow(overlay, platFromUtf8(path))) << path;
                }
                send(overlay, QEvent::MouseButtonRelease, ending, Qt::NoButton, to);
            });
        return s().trigger("Screenshot of a dra&gged rectangle");
    };
    const auto pngOf = [](const std::wstring& path, int* width, int* height, std::vector<uint8_t>* rgba) {
        const std::string png = bytesOf(platToUtf8(path));
        return platReadPng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), width, height, rgba);
    };

    ASSERT_TRUE(drag({900, 460}, {420, 140}, Qt::LeftButton, "TX_GUI_CAPTURE_DRAG_SCREENSHOT"));
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(iconWhileDragging, CMFCStatusBar::kPaneIconCapturing);
    EXPECT_EQ(bar.GetPaneIcon(capturePane), CMFCStatusBar::kPaneIconIdle);
    EXPECT_EQ(bar.GetPaneIcon(bar.CommandToIndex(ID_INDICATOR_ADDINS)), CMFCStatusBar::kPaneIconIdle) << "no add-ins in the test's settings";
    const std::wstring saved = s().frame->CommandGroup<CCaptureCommands>()->LastScreenShot();
    ASSERT_EQ(saved, out.file(L"Dragged.png"));
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(pngOf(saved, &width, &height, &rgba));
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 320);
    int windowWidth = 0, windowHeight = 0;
    std::vector<uint8_t> window;
    ASSERT_TRUE(s().peer->Grab(&windowWidth, &windowHeight, &window));
    size_t differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += !std::equal(&rgba[(static_cast<size_t>(y) * width + x) * 4], &rgba[(static_cast<size_t>(y) * width + x) * 4 + 3],
                                     &window[(static_cast<size_t>(y + 140) * windowWidth + x + 420) * 4]);
    EXPECT_LT(differing, static_cast<size_t>(width * height / 20)) << "the window's pixels from (420, 140)";

    ASSERT_TRUE(drag({10, 10}, {90, 50}, Qt::RightButton, nullptr));
    s().qt->ProcessEventsFor(100);
    EXPECT_TRUE(s().frame->CommandGroup<CCaptureCommands>()->LastScreenShot().empty()) << "cancelled";
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(out.file(L"Dragged_1.png"))));
}

// The add-in pane's icon says whether add-ins are available: a folder and at least one
// kind of add-in bound; without either it shows the idle icon.
TEST_F(GuiNcPane, TheAddInPaneShowsWhetherAddInsAreAvailable)
{
    CTxAddInManager& addIns = *s().app.m_pAddIns;
    const std::wstring folder = addIns.folder;
    const uint32_t kinds = addIns.kindMask;
    CMFCStatusBar& bar = s().frame->m_wndStatusBar;
    const int pane = bar.CommandToIndex(ID_INDICATOR_ADDINS);
    const struct {
        const wchar_t* folder;
        uint32_t kinds;
        int icon;
    } cases[] = {
        {L"/tmp", kAddInLoadNc, CMFCStatusBar::kPaneIconAddIns},
        {L"/tmp", 0, CMFCStatusBar::kPaneIconIdle},
        {L"", kAddInLoadNc, CMFCStatusBar::kPaneIconIdle},
    };
    for (const auto& c : cases) {
        addIns.folder = c.folder;
        addIns.kindMask = c.kinds;
        s().frame->RefreshAddInIndicator();
        EXPECT_EQ(bar.GetPaneIcon(pane), c.icon) << platToUtf8(c.folder) << " " << c.kinds;
    }
    addIns.folder = folder;
    addIns.kindMask = kinds;
    s().frame->RefreshAddInIndicator();
}

// A right click on a program in the program numbers pane pops up its menu; Start the run
// here makes the run begin at that program: the first block One block runs after a reset
// is the bolt-circle macro's head O9010 (line 52 of job.nc) instead of the file's O1000
// (line 0). Chosen again the start goes back to the file's head.
TEST_F(GuiNcPane, StartHereFromAProgramsRightClickMenuStartsTheRunAtThatProgram)
{
    CNcPgnoWnd* numbers = s().frame->CommandGroup<CNcPaneCommands>()->ProgramNumberPane();
    ASSERT_NE(numbers, nullptr);
    if (!numbers->IsVisible())
        ASSERT_TRUE(s().trigger("Program n&umbers pane"));
    s().qt->ProcessEventsFor(100);
    QPlainTextEdit* text = s().textPane(numbers->GetWindowText());
    ASSERT_NE(text, nullptr);
    if (!text->toPlainText().contains(QStringLiteral("O9010"))) {
        s().reopenExampleProgram();
        s().qt->ProcessEventsFor(100);
    }
    const auto lineRect = [text](const QString& name) {
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            if (block.text().trimmed().endsWith(name))
                return text->cursorRect(QTextCursor(block)).center() + QPoint(20, 0);
        return QPoint(-1, -1);
    };
    ASSERT_TRUE(text->toPlainText().contains(QStringLiteral("O9010"))) << text->toPlainText().toStdString();
    const int macroHead = s().lineOf(L"O9010");
    ASSERT_GT(macroHead, 0);
    struct Case {
        const char* what;
        QString program;
        bool markedAfter;
        std::wstring firstBlock;
    } cases[] = {
        {"start here", QStringLiteral("O9010"), true, L"O9010 (BOLT CIRCLE)"},
        {"start here again", QStringLiteral("O9010"), false, L"O1000"},
    };
    for (const Case& c : cases) {
        auto choice = clickInNextMenu(QStringLiteral("Start the run here"), "TX_GUI_PGNO_MENU_SCREENSHOT");
        rightClick(*text, lineRect(c.program));
        s().qt->ProcessEventsFor(100);
        ASSERT_TRUE(choice->clicked) << c.what << ": " << choice->shown.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(choice->shown, (QStringList{QStringLiteral("Show the program"), QStringLiteral("Start the run here")}));
        EXPECT_EQ(text->toPlainText().contains(QStringLiteral("> O9010")), c.markedAfter) << c.what;
        ASSERT_TRUE(s().run("R&eset")) << c.what;
        ASSERT_TRUE(s().run("&One block")) << c.what;
        EXPECT_EQ(s().markedText(), c.firstBlock) << c.what;
        EXPECT_EQ(s().buffer().GetExecLine(), c.markedAfter ? macroHead : 0) << c.what;
    }
    // a channel's head line offers no menu
    auto none = clickInNextMenu(QStringLiteral("Start the run here"));
    rightClick(*text, text->cursorRect(QTextCursor(text->document()->begin())).center());
    s().qt->ProcessEventsFor(200);
    EXPECT_TRUE(none->shown.isEmpty());
    ASSERT_TRUE(s().run("R&eset"));
}

// A right click on a row of the channel's status list pops up its menu, whose entry opens
// the simulation settings on the status list's page.
TEST_F(GuiNcPane, AStatusRowsRightClickMenuOpensTheStatusListSettings)
{
    QTableWidget* rows = s().statusList();
    ASSERT_NE(rows, nullptr);
    s().qt->ProcessEventsFor(100);
    ASSERT_GT(rows->rowCount(), 0);
    int opened = 0;
    bool onStatusPage = false;
    s().qt->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
        auto& sheet = dynamic_cast<CSimSettingsPropSheet&>(dialog);
        ++opened;
        onStatusPage = sheet.GetActivePage() == &sheet.m_statPage;
        return IDCANCEL;
    });
    auto choice = clickInNextMenu(QStringLiteral("Status list settings..."), "TX_GUI_STATUS_MENU_SCREENSHOT");
    rightClick(*rows, rows->visualItemRect(rows->item(0, 0)).center());
    s().qt->ProcessEventsFor(300);
    ASSERT_TRUE(choice->clicked) << choice->shown.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(onStatusPage);
}

// The NC pane's status list as the X server shows it (the window's own pixels): the most
// common colour of each cell and whether its text colour is among its pixels.
struct ShownCell {
    std::array<int, 3> back{};
    bool hasText = false;
};
ShownCell shownCell(QMainWindow& window, QTableWidget& rows, int row, int column, std::array<int, 3> text)
{
    ShownCell cell;
    rows.scrollToItem(rows.item(row, column));
    QTest::qWait(100);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!TxQtGrabPixels(window, &width, &height, &rgba))
        return cell;
    const QRect rect = rows.visualItemRect(rows.item(row, column)).adjusted(1, 1, -1, -1);
    const QPoint at = rows.viewport()->mapTo(&window, rect.topLeft());
    std::map<std::array<int, 3>, int> counts;
    for (int y = at.y(); y < at.y() + rect.height() && y < height; ++y)
        for (int x = at.x(); x < at.x() + rect.width() && x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            ++counts[{p[0], p[1], p[2]}];
        }
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            cell.back = colour;
        }
    cell.hasText = counts.contains(text);
    return cell;
}

// Reset, then One block until a block changed a value and left another: the status list as
// it stands then (changed and kept are rows of each kind).
struct StatusAfterABlock {
    int changed = -1, kept = -1;
    size_t rows = 0;
};
StatusAfterABlock runUntilAValueChanged(NcPaneSession& session)
{
    StatusAfterABlock after;
    if (!session.run("R&eset"))
        return after;
    // the first blocks of the example set modes; a move changes some of the values
    for (int block = 0; block < 10 && (after.changed < 0 || after.kept < 0); ++block) {
        if (!session.run("&One block"))
            return {};
        session.qt->ProcessEventsFor(300);
        const std::vector<TxDockRow> status = session.pane().StatusRows();
        after = {-1, -1, status.size()};
        for (size_t i = 0; i < status.size(); ++i)
            (status[i].valueLook.normal.back == kNcStatHighlight ? after.changed : after.kept) = static_cast<int>(i);
    }
    return after;
}

// The list given room for its rows, as the user drags the bar above it.
void showEveryRow(QTableWidget& rows)
{
    if (auto* split = qobject_cast<QSplitter*>(rows.parentWidget()))
        split->setSizes({split->height() - rows.rowHeight(0) * (rows.rowCount() + 1), rows.rowHeight(0) * (rows.rowCount() + 1)});
}

constexpr std::array<int, 3> kShownBlue{58, 110, 165}, kShownGrey{180, 180, 180}, kShownRed{200, 0, 0},
    kShownLight{220, 220, 220}, kShownDarkRed{120, 0, 0};

// After a block was run, the status list shows its rows bold in light grey on blue and the
// values the block changed on red; the row chosen with the arrow keys turns dark red on grey,
// and a changed value stays red in it (TX_GUI_NC_STATUS_SCREENSHOT names the PNG of the pane).
TEST_F(GuiNcPane, TheStatusListShowsItsColoursAndTheChangedValues)
{
    QTableWidget* rows = s().statusList();
    ASSERT_NE(rows, nullptr);
    const StatusAfterABlock after = runUntilAValueChanged(s());
    const int changed = after.changed, kept = after.kept;
    ASSERT_GE(changed, 0) << "a value the block changed";
    ASSERT_GE(kept, 0) << "a value it left";
    ASSERT_EQ(rows->rowCount(), static_cast<int>(after.rows));
    showEveryRow(*rows);
    QMainWindow& window = *s().peer->Window();
    const auto cell = [&](int row, int column, std::array<int, 3> text) {
        return shownCell(window, *rows, row, column, text);
    };
    ShownCell shown = cell(kept, 0, kShownLight);
    EXPECT_EQ(shown.back, kShownBlue);
    EXPECT_TRUE(shown.hasText) << "the name in light grey";
    EXPECT_EQ(cell(kept, 1, kShownLight).back, kShownBlue);
    EXPECT_EQ(cell(changed, 1, kShownLight).back, kShownRed) << "the changed value";
    EXPECT_TRUE(rows->item(kept, 0)->font().bold() && rows->item(changed, 1)->font().bold());
    // a click would refresh the values (and with them the marks): the keys choose the row
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Home, Qt::ControlModifier);
    for (int row = 0; row < changed; ++row)
        QTest::keyClick(rows, Qt::Key_Down);
    s().qt->ProcessEventsFor(200);
    if (const char* screenshot = std::getenv("TX_GUI_NC_STATUS_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*rows->parentWidget(), platFromUtf8(screenshot))) << screenshot;
    }
    shown = cell(changed, 0, kShownDarkRed);
    EXPECT_EQ(shown.back, kShownGrey) << "the selected row";
    EXPECT_TRUE(shown.hasText) << "its name in dark red";
    shown = cell(changed, 1, kShownLight);
    EXPECT_EQ(shown.back, kShownRed) << "the changed value, also selected";
    EXPECT_TRUE(shown.hasText);
    EXPECT_EQ(cell(kept, 0, kShownLight).back, kShownBlue) << "the other rows as they were";
}

// A click on a row of the status list has the engine read the values again: nothing changed
// since the block, so the value the block changed is no longer marked and shows on blue, its
// text as the engine has it.
TEST_F(GuiNcPane, AClickOnAStatusRowReadsTheValuesAgain)
{
    QTableWidget* rows = s().statusList();
    ASSERT_NE(rows, nullptr);
    const StatusAfterABlock after = runUntilAValueChanged(s());
    ASSERT_GE(after.changed, 0);
    ASSERT_GE(after.kept, 0);
    showEveryRow(*rows);
    QMainWindow& window = *s().peer->Window();
    ASSERT_EQ(shownCell(window, *rows, after.changed, 1, kShownLight).back, kShownRed);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(after.kept, 0)).center());
    s().qt->ProcessEventsFor(300);
    const ShownCell value = shownCell(window, *rows, after.changed, 1, kShownLight);
    EXPECT_EQ(value.back, kShownBlue) << "the value read again, unchanged";
    EXPECT_TRUE(value.hasText);
    const std::vector<TxDockRow> status = s().pane().StatusRows();
    ASSERT_EQ(rows->rowCount(), static_cast<int>(status.size()));
    EXPECT_EQ(rows->item(after.changed, 1)->text().toStdWString(), status[static_cast<size_t>(after.changed)].value);
}

// Three programs dragged from a file manager onto the NC pane (a drop of their files' URLs on
// the program's text): the first becomes the channel's program, the other two are appended
// to it, and the pane keeps its one tab.
TEST_F(GuiNcPane, ProgramsDroppedOnThePaneBecomeTheChannelsProgram)
{
    s().reopenExampleProgram();
    QTabWidget* tabs = s().tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    QList<QUrl> urls;
    const char* texts[] = {"O3100\nG00 X1.\n", "O3200\nG00 X2.\n", "O3300\nG00 X3.\nM30\n"};
    for (int i = 0; i < 3; ++i) {
        const fs::path file = s().data_.path() / ("dropped" + std::to_string(i) + ".nc");
        std::ofstream(file) << texts[i];
        urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
    }
    QWidget* page = tabs->currentWidget();
    ASSERT_NE(page, nullptr);
    QWidget* target = page->childAt(page->rect().center());
    target = target ? target : page;
    const QPoint at = target->rect().center();
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the pane takes the files";
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(s().waitForJob());
    s().qt->ProcessEventsFor(200);
    EXPECT_EQ(tabs->count(), 1) << "no tab added";
    const std::wstring program = s().storeText();
    const size_t first = program.find(L"O3100"), second = program.find(L"O3200"), third = program.find(L"O3300");
    EXPECT_EQ(first, 0u) << platToUtf8(program);
    EXPECT_TRUE(second != std::wstring::npos && third != std::wstring::npos && first < second && second < third)
        << platToUtf8(program);
    s().reopenExampleProgram();
}

// File > Print the tool path: the plot settings typed and ticked in their dialog (line width
// 3, one colour) and a PDF file chosen as the printer. The file holds one A4 page (4961 x
// 7016 pixels at 600 dots an inch) with the view's picture across its width, drawn at 2400
// pixels across and as high as the view's proportions make it; the engine keeps the
// settings, the tool path is drawn black.
TEST_F(GuiNcPane, TheToolPathPrintsAsTheViewsPictureOnAPdfPage)
{
    if (std::system("pdfimages -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    ASSERT_TRUE(s().run("R&eset"));
    ASSERT_TRUE(s().run("&Run"));
    const TempFolder out("toolpath-print-");
    const std::wstring pdf = out.file(L"toolpath.pdf");
    s().qt->AddResponder(CToolpathOut::IDD, [](CDialogEx&) {
        QTest::qWait(100);
        QWidget* form = QApplication::activeModalWidget();
        auto* mono = form ? form->findChild<QCheckBox*>(QString::number(CToolpathOut::kMono)) : nullptr;
        auto* width = form ? form->findChild<QLineEdit*>(QString::number(CToolpathOut::kWidth)) : nullptr;
        auto* ok = form ? form->findChild<QPushButton*>(QStringLiteral("ok")) : nullptr;
        EXPECT_TRUE(mono && width && ok);
        if (!mono || !width || !ok)
            return IDCANCEL;
        QTest::mouseClick(mono, Qt::LeftButton, {}, QPoint(8, mono->height() / 2));
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("3"));
        QTest::qWait(50);
        if (const char* screenshot = std::getenv("TX_GUI_TOOLPATH_PRINT_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        return IDCANCEL;
    });
    s().qt->AddResponder(kTxPrintDialogTemplate, [pdf](CDialogEx& dialog) {
        static_cast<CTxPrintDialog&>(dialog).m_choice.outputFile = pdf;
        return IDOK;
    });
    ASSERT_TRUE(s().trigger("&Print the tool path..."));
    s().qt->ProcessEventsFor(500);
    tagGUIPackParams plot{};
    guiGetPlotOutSetting(&plot);
    EXPECT_EQ(plot.ints[0], 3);
    EXPECT_EQ(plot.flags[0], 1);
    ASSERT_TRUE(fs::exists(platToUtf8(pdf)));
    const std::string list = platToUtf8(out.file(L"images.txt"));
    ASSERT_EQ(std::system(("pdfimages -list '" + platToUtf8(pdf) + "' > '" + list + "'").c_str()), 0);
    // page num type width height ...: one image, on page 1
    std::ifstream rows(list);
    std::string header, rule, page, number, type;
    int width = 0, height = 0, images = 0;
    std::getline(rows, header);
    std::getline(rows, rule);
    for (std::string row; std::getline(rows, row); ++images)
        std::istringstream(row) >> page >> number >> type >> width >> height;
    ASSERT_EQ(images, 1) << bytesOf(list);
    EXPECT_EQ(page, "1");
    auto* view = DynamicDownCast<CTxshellView>(s().frame->MDIGetActive());
    ASSERT_NE(view, nullptr);
    int viewWidth = 0, viewHeight = 0;
    view->Peer()->Size(&viewWidth, &viewHeight);
    ASSERT_GT(viewWidth * 7016, 4961 * viewHeight) << "a view wider than the page's proportions";
    EXPECT_EQ(width, 2400);
    EXPECT_NEAR(height, 2400.0 * viewHeight / viewWidth, 1.0);
    // the page's picture: black tool path lines, as the settings ask
    const std::string base = platToUtf8(out.file(L"picture"));
    ASSERT_EQ(std::system(("pdfimages -png '" + platToUtf8(pdf) + "' '" + base + "'").c_str()), 0);
    const std::string png = bytesOf(base + "-000.png");
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(platReadPng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &width, &height, &rgba));
    size_t black = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        black += rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
    EXPECT_GT(black, 1000u);
    tagGUIPackParams reset{};
    reset.ints[0] = 1;
    guiSetPlotOutSetting(&reset);
}

} // namespace
