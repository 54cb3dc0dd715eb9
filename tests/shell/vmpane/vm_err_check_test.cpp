// The machine model's load check over the example mill with a moving axis that moves nothing:
// the summary of the model with its warning colours, the check's messages with their details,
// the counts, and the text report written through the save dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "setupcmds/vm_err_check.h"
#include "gui_engine.h"
#include "gui_vm.h"
#include "integration/job_session.h"
#include "file_dialog.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

std::wstring examplePath(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

// The back-end goes in before the model is loaded and comes out first in TearDown, so the dialogs
// of the test meet this fixture's boxes throughout. googletest calls TearDown even when an ASSERT
// in SetUp has failed.
class LoadCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        AfxSetBackend(&backend_);
        ASSERT_GE(guiVmLoad(examplePath("mill3.msf").c_str()), 0);
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        guiVmUnload();
        guiTermDll();
    }
    // X moves nothing any more: the check lists what that leaves.
    void breakAxisX()
    {
        // The lookup answers 1 while the axis has a component. The deletion then goes by the
        // component id read here, not by a position. The check has to be run again afterwards and
        // must list at least one entry, because the test reads entry 0 and clicks row 0.
        tagGUIVmMoveAxisComp moved{};
        ASSERT_EQ(guiGetMoveAxisComp(0, &moved, 0), 1);
        ASSERT_EQ(guiDeleteMoveAxisComp(0, moved.component), 0);
        ASSERT_GE(guiVmErrCheck(), 1);
    }
    std::string cell(CVmErrCheck& dialog, UINT list, int row, int column)
    {
        return platToUtf8(dialog.FormList(list)->GetCellInfo(row, column).strText);
    }

    const TempFolder scratch_{"vm-err-check-"};
    HeadlessBackend backend_{TxModalPolicy::Unattended};
};

TEST_F(LoadCheck, TheSummaryTheMessagesAndTheReportShowWhatTheCheckFound)
{
    breakAxisX();
    // Both counts are taken before the dialog opens, since closing it empties the list they come
    // from. Argument 0 counts all entries, 1 the warnings and 2 the errors.
    const long listed = guiGetVmErrListCount(0), errors = guiGetVmErrListCount(2);
    const std::wstring report = scratch_.folder() + L"/vmload.txt";
    std::vector<std::wstring> lines;
    std::wstring firstLine;
    // The responder runs inside DoModal and leaves its findings in the locals captured by
    // reference; they are compared after the dialog has gone.
    backend_.AddResponder(IDD_VM_ERR_CHECK, [&](CDialogEx& shown) {
        auto& dialog = static_cast<CVmErrCheck&>(shown);
        using C = CVmErrCheck;
        EXPECT_EQ(dialog.FormList(C::kSummary)->GetItemCount(), 4);
        EXPECT_EQ(cell(dialog, C::kSummary, 0, 0), "Name");
        EXPECT_EQ(cell(dialog, C::kSummary, 1, 0), "Axes");
        // X still counts although it no longer moves anything, so the total stays at 3.
        EXPECT_EQ(cell(dialog, C::kSummary, 1, 1), "3");
        EXPECT_EQ(dialog.FormList(C::kSummary)->GetCellInfo(1, 1).clrText, kTxListColorUnset) << "three axes are enough";
        EXPECT_EQ(dialog.FormList(C::kMessages)->GetItemCount(), listed);
        EXPECT_EQ(dialog.Control(C::kErrors).text, std::to_wstring(guiGetVmErrListCount(2)));
        EXPECT_EQ(dialog.Control(C::kWarnings).text, std::to_wstring(guiGetVmErrListCount(1)));
        // The entry belongs to the engine's list, so its text is copied into firstLine while the
        // list is still filled.
        const tagGUIVmErrCheckMess* first = guiGetVmErrList(0);
        firstLine = std::wstring(first->text) + first->detail;
        dialog.FormList(C::kMessages)->Click(0, 0);
        EXPECT_EQ(dialog.Control(C::kDetail).text, std::wstring(first->text) + L"\r\n" + first->detail);
        // Writing the report opens the file dialog at once, so its responder has to be registered
        // before the button is pressed.
        backend_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& chooser) {
            EXPECT_NE(static_cast<CFileDialog&>(chooser).m_strInitialPath.find(L"vmload.txt"), std::wstring::npos);
            static_cast<CFileDialog&>(chooser).m_paths = {report};
            return IDOK;
        });
        dialog.OnButton(C::kWriteReport);
        lines = dialog.ReportLines();
        dialog.OnCancel();
        return IDCANCEL;
    });
    CVmErrCheck dialog;
    dialog.DoModal();
    EXPECT_EQ(guiGetVmErrListCount(0), 0) << "closing empties the engine's list";

    // Twelve fixed lines come before the messages: with 2 messages the report has 14 lines, the
    // first message at index 12.
    ASSERT_EQ(lines.size(), 12u + static_cast<size_t>(listed));
    EXPECT_EQ(lines[0].rfind(L"Output Time : ", 0), 0u);
    EXPECT_EQ(lines[1], L"");
    EXPECT_EQ(lines[2], L"Errors : " + std::to_wstring(errors));
    EXPECT_EQ(lines[5], L"<Information>");
    EXPECT_EQ(lines[7], L"Axes : 3");
    EXPECT_EQ(lines[11], L"<Check messages>");
    EXPECT_EQ(lines[12], firstLine) << "a message and its detail on one line";
    // Binary mode keeps the CR that getline leaves after it has taken the LF. The last line ends
    // with CR LF too, and that adds no empty line to the count.
    std::ifstream written(platToUtf8(report), std::ios::binary);
    ASSERT_TRUE(written.is_open());
    std::string line;
    size_t count = 0;
    while (std::getline(written, line)) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line " << count << " ends with CR LF";
        ++count;
    }
    EXPECT_EQ(count, lines.size());
}

} // namespace
