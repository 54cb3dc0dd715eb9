// A batch run in the window: the batch pane lists the file's lines with their results and
// follows the line that runs.
#include "gui/edition_window.h"

#include <QApplication>
#include <QDockWidget>
#include <QTableView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    qt_->ProcessEventsFor(kJobTimeoutMs, [&] { return !frame_->GetSafeHwnd(); });
    EXPECT_FALSE(frame_->GetSafeHwnd());
    EXPECT_TRUE(frame_->Batch()->Finished());
}

} // namespace
