// A batch run in the window: the batch pane lists the file's lines with their results and
// follows the line that runs; a run the user stops holds the batch on its line with the
// window open; started without its file, the batch asks for one.
#include "gui/edition_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "filedlg/tx_file_dialog.h"
#include "file_dialog.h"
#include "framecmds/batch_commands.h"
#include "panes/batch_wnd.h"
#include "foundation/busy_flags.h"
#include "automation/batch_command.h"
#include "automation/tx_batch.h"
#include "mfc/qt/qt_view_peer.h"
#include "plat_text.h"

namespace {

namespace fs = std::filesystem;

class BatchPaneWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"job.mch", "job.tol"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
    }
    // The pane's dock as the window shows it.
    QTableView* paneView() const
    {
        for (QDockWidget* dock : peer_->Window()->findChildren<QDockWidget*>())
            if (dock->windowTitle() == QString::fromStdWString(frame_->CommandGroup<CBatchCommands>()->Pane()->GetWindowText()))
                return dock->isVisible() ? dock->findChild<QTableView*>() : nullptr;
        return nullptr;
    }
    // Starts the program with these arguments; false when it refused to start.
    bool StartBatch(std::vector<std::wstring> arguments)
    {
        app_.m_arguments = std::move(arguments);
        if (!app_.InitInstance())
            return false;
        frame_ = DynamicDownCast<CMainFrame>(app_.m_pMainWnd);
        peer_ = frame_ ? dynamic_cast<TxQtFramePeer*>(frame_->Peer()) : nullptr;
        return peer_ != nullptr;
    }
    TXBATCH::CTxBatch* runner() const { return frame_->Batch(); }
    // The program closes its window. Its quit, once it reached the pump, ends every event loop
    // Qt runs from then on: Qt's application loop run for a moment takes it, so that the next
    // test of this process has its loops again.
    bool waitForTheWindowToClose()
    {
        qt_->ProcessEventsFor(kJobTimeoutMs, [&] { return !frame_->GetSafeHwnd(); });
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        return !frame_->GetSafeHwnd();
    }
    // The program's exit status; the frame is gone then.
    int exitStatus()
    {
        frame_ = nullptr;
        return app_.ExitInstance();
    }
    // Started in batch mode without a file, the program asks for one; the user types
    // "chosen.txb" into its dialog and clicks the dialog's button (the filters shown are kept).
    void StartAndAnswerTheBatchFileDialog(QDialogButtonBox::StandardButton answer, const char* screenshot)
    {
        std::ofstream(data_.path() / "chosen.txb") << "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nEXIT\n";
        qt_->AddResponder(kTxFileDialogTemplate, [this, answer, screenshot](CDialogEx& dialog) {
            qt_->ProcessEventsFor(200);
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* box = files ? files->findChild<QDialogButtonBox*>() : nullptr;
            QPushButton* button = box ? box->button(answer) : nullptr;
            if (!button)
                return IDCANCEL;
            shownFilters_ = files->nameFilters();
            files->setDirectory(QString::fromStdString(data_.path().string()));
            qt_->ProcessEventsFor(300); // the folder is read in the background
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QStringLiteral("chosen.txb"));
            qt_->ProcessEventsFor(50);
            if (screenshot)
                EXPECT_TRUE(TxQtGrabWindow(*files, platFromUtf8(screenshot))) << screenshot;
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_FALSE(files->isVisible()) << "the button ended the dialog";
            if (answer != QDialogButtonBox::Open)
                return IDCANCEL;
            static_cast<CFileDialog&>(dialog).m_paths = {platFromUtf8((data_.path() / "chosen.txb").string())};
            return IDOK;
        });
        EXPECT_TRUE(StartBatch({L"-qor_%_", L"-batchmode"})) << "the window starts";
    }

    QStringList shownFilters_;
};

// A comment line and enough of them that the list must scroll, two set-up lines (one with
// TABs between its words), a wait that holds the batch on its line, EXIT and a line after it.
TEST_F(BatchPaneWindow, ThePaneListsTheLinesWithTheirResultsAndFollowsTheLineThatRuns)
{
    const fs::path batch = data_.path() / "pane.txb";
    constexpr int kComments = 40;
    {
        std::ofstream out(batch);
        for (int line = 0; line < kComments; ++line)
            out << "# comment " << line << "\r\n";
        out << "LOADMACHINE job.mch\r\nLOADTOOLSET\tjob.tol\r\nWAITSEC 2\r\nEXIT\r\nLOADTOOLSET job.tol\r\n";
    }
    app_.m_arguments = {L"-qor_%_", L"-batchmode", L"-batch", platFromUtf8(batch.string())};
    ASSERT_TRUE(app_.InitInstance());
    frame_ = DynamicDownCast<CMainFrame>(app_.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    peer_ = dynamic_cast<TxQtFramePeer*>(frame_->Peer());
    ASSERT_NE(peer_, nullptr) << "the batch runs in the window";
    ASSERT_NE(frame_->CommandGroup<CBatchCommands>()->Pane(), nullptr);

    const int waitRow = kComments + 2;
    qt_->ProcessEventsFor(kJobTimeoutMs, [&] {
        return app_.m_pMainWnd == nullptr ||
               (frame_->Batch() && frame_->Batch()->GetCurrentIndex() == waitRow && (app_.UiBusyFlags & kBusyCountdown));
    });
    ASSERT_NE(app_.m_pMainWnd, nullptr) << "the batch ended before its wait";
    CBatchWnd& pane = *frame_->CommandGroup<CBatchCommands>()->Pane();
    CTxListCtrlEx& list = pane.List();
    ASSERT_EQ(list.GetItemCount(), kComments + 5) << "one row per line";

    struct Row {
        int row;
        int status;
        const wchar_t* line;
        const wchar_t* text;
    };
    const Row rows[] = {
        {0, TXBATCH::kStatusBlank, L"1", L"# comment 0"},
        {kComments, TXBATCH::kStatusDone, L"41", L"LOADMACHINE job.mch"},
        {kComments + 1, TXBATCH::kStatusDone, L"42", L"LOADTOOLSET job.tol"},
        {waitRow, TXBATCH::kStatusRunning, L"43", L"WAITSEC 2"},
        {kComments + 3, TXBATCH::kStatusReady, L"44", L"EXIT"},
        {kComments + 4, TXBATCH::kStatusSkipped, L"45", L"LOADTOOLSET job.tol"},
    };
    QTableView* view = paneView();
    ASSERT_NE(view, nullptr) << "the batch pane is shown";
    for (const Row& row : rows) {
        SCOPED_TRACE(platToUtf8(row.text));
        EXPECT_EQ(list.GetCellInfo(row.row, CBatchWnd::kColumnStatus).nImage, row.status);
        EXPECT_EQ(list.GetCellInfo(row.row, CBatchWnd::kColumnLine).strText, row.line);
        EXPECT_EQ(list.GetCellInfo(row.row, CBatchWnd::kColumnText).strText, row.text);
        // the window shows the same cells, each status with its picture
        QAbstractItemModel* model = view->model();
        EXPECT_EQ(model->data(model->index(row.row, CBatchWnd::kColumnText)).toString().toStdWString(), row.text);
        if (row.status != TXBATCH::kStatusBlank)
            EXPECT_FALSE(model->data(model->index(row.row, CBatchWnd::kColumnStatus), Qt::DecorationRole).isNull());
    }
    qt_->ProcessEventsFor(100);
    EXPECT_EQ(view->rowAt(0), list.GetTopIndex()) << "the window shows the rows the list scrolled to";
    if (const char* screenshot = std::getenv("TX_GUI_BATCH_PANE_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*peer_->Window(), platFromUtf8(screenshot))) << screenshot;
    }
    // scrolled to the line that runs
    EXPECT_GT(list.GetTopIndex(), 0);
    EXPECT_LE(list.GetTopIndex(), waitRow);
    EXPECT_GT(list.GetTopIndex() + list.GetCountPerPage(), waitRow);

    // the batch goes on from its wait to EXIT and closes the window
    EXPECT_TRUE(waitForTheWindowToClose());
    EXPECT_TRUE(frame_->Batch()->Finished());
}

// A program long enough to be stopped while it cuts: the box's top face to and fro.
void writeLongProgram(const fs::path& path)
{
    std::ofstream out(path);
    out << "O3000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X0 Y0 Z40. S1000 M03 M08\nG01 Z29. F3000\n";
    for (int row = 0; row < 15000; ++row)
        out << "G01 X" << (row % 2 ? "0." : "100.") << " Y" << (row % 80) << ".\n";
    out << "M30\n";
}

// The toolbar's Stop clicked during a CUT: the batch halts on that line, marked stopped in
// the batch pane, and the window stays open (the line after it not run, Run offered to go
// on); the user then closes the window, and the program ends as stopped: exit status 5,
// report line "0,0,5".
TEST_F(BatchPaneWindow, AStopOfTheUserHoldsTheBatchOnItsLineWithTheWindowOpen)
{
    writeLongProgram(data_.path() / "long.nc");
    const fs::path batch = data_.path() / "long.txb";
    std::ofstream(batch) << "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                            "CUT long.nc\nPRINT after\nEXIT\n";
    const fs::path report = data_.path() / "rep.txt";
    ASSERT_TRUE(StartBatch({L"-qor_%_", L"-batchmode", L"-batch", platFromUtf8(batch.string()), L"-batchmanager",
                            platFromUtf8(report.string())}));
    constexpr int kCutRow = 3;
    qt_->ProcessEventsFor(kJobTimeoutMs, [&] {
        return !frame_->GetSafeHwnd() || (app_.UiBusyFlags & kBusyContinuousRun) != 0;
    });
    ASSERT_TRUE(frame_->GetSafeHwnd()) << "the batch ended before its CUT ran";
    ASSERT_EQ(runner()->GetCurrentIndex(), kCutRow);
    qt_->ProcessEventsFor(500);

    QToolBar* bar = peer_->ToolBarOf(654);
    ASSERT_NE(bar, nullptr) << "the batch's toolbar";
    QToolButton *stop = nullptr, *run = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == QStringLiteral("&Stop"))
            stop = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (action->text() == QStringLiteral("&Run"))
            run = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    }
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);

    CBatchWnd& pane = *frame_->CommandGroup<CBatchCommands>()->Pane();
    qt_->ProcessEventsFor(kJobTimeoutMs, [&] {
        return !frame_->GetSafeHwnd() ||
               pane.List().GetCellInfo(kCutRow, CBatchWnd::kColumnStatus).nImage == TXBATCH::kStatusStopped;
    });
    ASSERT_TRUE(frame_->GetSafeHwnd()) << "the stopped batch closed the window";
    qt_->ProcessEventsFor(2000);
    ASSERT_TRUE(frame_->GetSafeHwnd()) << "the window waits for the user";
    EXPECT_EQ(pane.List().GetCellInfo(kCutRow, CBatchWnd::kColumnStatus).nImage, TXBATCH::kStatusStopped);
    EXPECT_EQ(pane.List().GetCellInfo(kCutRow + 1, CBatchWnd::kColumnStatus).nImage, TXBATCH::kStatusReady)
        << "the line after the CUT did not run";
    EXPECT_EQ(app_.m_nRunResult, kRunResultStopped);
    EXPECT_NE(paneView(), nullptr) << "the batch pane is shown";
    EXPECT_TRUE(run->isEnabled()) << "the user may go on";
    if (const char* screenshot = std::getenv("TX_GUI_BATCH_STOP_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*peer_->Window(), platFromUtf8(screenshot))) << screenshot;
    }

    peer_->Window()->close(); // the window's close box
    ASSERT_TRUE(waitForTheWindowToClose());
    EXPECT_EQ(exitStatus(), 5) << "stopped";
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.substr(line.rfind(',') + 1), "5") << line;
}

// Batch mode without a batch file asks for one in the open dialog of batch files; the file
// chosen there runs to its EXIT, which closes the program.
TEST_F(BatchPaneWindow, BatchModeWithoutAFileRunsTheFileChosenInItsDialog)
{
    StartAndAnswerTheBatchFileDialog(QDialogButtonBox::Open, std::getenv("TX_GUI_BATCH_FILE_DIALOG_SCREENSHOT"));
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(waitForTheWindowToClose());
    EXPECT_TRUE(shownFilters_.contains(QStringLiteral("Batch files (*.txb)"))) << shownFilters_.join(',').toStdString();
    EXPECT_EQ(app_.m_strBatchFile, platFromUtf8((data_.path() / "chosen.txb").string()));
    ASSERT_NE(runner(), nullptr);
    EXPECT_TRUE(runner()->Finished()) << "the chosen batch ran to its EXIT";
    EXPECT_EQ(exitStatus(), kExitBatchCompleted);
}

// Cancel in that dialog closes the program with nothing run.
TEST_F(BatchPaneWindow, BatchModeWithoutAFileEndsWhenItsDialogIsCancelled)
{
    StartAndAnswerTheBatchFileDialog(QDialogButtonBox::Cancel, nullptr);
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(waitForTheWindowToClose());
    EXPECT_EQ(runner(), nullptr) << "no batch was read";
    EXPECT_EQ(exitStatus(), kRunResultNotRun) << "exit status 4: not run";
}

} // namespace
