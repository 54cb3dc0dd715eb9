// Reading a batch file into the batch pane outside batch mode: the pane lists its lines with
// whether each parsed, and nothing of it runs; a cancelled choice keeps what the pane showed.
#include "interactive_frame.h"

#include <gtest/gtest.h>

#include "framecmds/batch_commands.h"
#include "panes/batch_wnd.h"
#include "foundation/busy_flags.h"
#include "automation/batch_command.h"
#include "automation/tx_batch.h"
#include "gui_messages.h"
#include "cmd_target.h"
#include "ncpanes/tx_message_dlg.h"

namespace {

class BatchLoading : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, files_); },
            TxResponderLife::Standing);
        boxes_.AddResponder(
            IDD_TX_MESSAGE,
            [this](CDialogEx& dialog) {
                for (const tagMessage* message : dynamic_cast<CTxMessageDlg&>(dialog).GetMessages())
                    errorTexts_ += std::wstring(message->text) + L" " + message->detail + L"\n";
                return IDOK;
            },
            TxResponderLife::Standing);
    }
    std::wstring batchFile(const char* name, const std::string& lines) const
    {
        const std::wstring path = platFromUtf8(data()) + L"/" + platFromUtf8(name);
        writeBytes(path, lines);
        return path;
    }
    std::vector<std::wstring> files_;
    std::wstring errorTexts_; // what the error lists shown held
};

TEST_F(BatchLoading, TheLinesAreListedWithTheirParseStatusAndNothingRuns)
{
    CBatchWnd* pane = frame_.CommandGroup<CBatchCommands>()->Pane();
    ASSERT_NE(pane, nullptr);
    pane->ShowPane(FALSE);
    batchFile("job.tol", "");
    files_ = {batchFile("loaded.txb", "# set-up\r\nLOADTOOLSET job.tol\r\nLOADTOOLSET gone.tol\r\nNOSUCHWORD 1\r\nEXIT\r\n")};
    ASSERT_TRUE(CCmdUIProbe::Query(frame_, ID_FILE_OPEN_BATCH).enabled);
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_BATCH);

    EXPECT_TRUE(pane->IsVisible()) << "the pane shows what was read";
    CTxListCtrlEx& list = pane->List();
    ASSERT_EQ(list.GetItemCount(), 5);
    const struct {
        int status;
        const wchar_t* text;
    } rows[] = {
        {TXBATCH::kStatusBlank, L"# set-up"},
        {TXBATCH::kStatusReady, L"LOADTOOLSET job.tol"},
        {TXBATCH::kStatusSyntaxError, L"LOADTOOLSET gone.tol"},
        {TXBATCH::kStatusSyntaxError, L"NOSUCHWORD 1"},
        {TXBATCH::kStatusReady, L"EXIT"},
    };
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.GetCellInfo(row, CBatchWnd::kColumnStatus).nImage, rows[row].status);
        EXPECT_EQ(list.GetCellInfo(row, CBatchWnd::kColumnText).strText, rows[row].text);
    }
    EXPECT_NE(errorTexts_.find(L"NOSUCHWORD"), std::wstring::npos) << "the lines that did not parse are listed\n"
                                                                   << platToUtf8(errorTexts_);
    pump();
    EXPECT_EQ(app_.UiBusyFlags, 0u) << "reading a batch runs none of it";
    EXPECT_EQ(frame_.Batch()->GetCurrent(), nullptr);

    // a second file replaces the first; a cancelled choice leaves the list alone
    files_ = {batchFile("other.txb", "EXIT\r\n")};
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_BATCH);
    EXPECT_EQ(list.GetItemCount(), 1);
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_BATCH);
    EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(BatchLoading, TheCommandIsOffWhileBusyInBatchModeAndInTwoEditions)
{
    const auto enabled = [this] { return CCmdUIProbe::Query(frame_, ID_FILE_OPEN_BATCH).enabled; };
    EXPECT_TRUE(enabled());
    app_.UiBusyFlags = kBusyHighBits;
    EXPECT_FALSE(enabled()) << "a run holds the GUI";
    app_.UiBusyFlags = 0;
    app_.m_dwBatchMode = kBatchFileNamed;
    EXPECT_FALSE(enabled()) << "a batch runs";
    app_.m_dwBatchMode = 0;
    for (DWORD edition : {kEditionPelmor, kEditionDravik}) {
        app_.m_dwEdition = edition;
        EXPECT_FALSE(enabled()) << edition;
    }
    app_.m_dwEdition = kEditionQor;
    EXPECT_TRUE(enabled());
}

} // namespace
