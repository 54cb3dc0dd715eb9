// The process sheet of a project opened in the window: its items are what Run > Report's
// selection offers as chosen, and a change made there comes back with File > Save project as.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysisdlg/report_dlg.h"
#include "app/main_frame.h"
#include "analysiscmds/report_select.h"
#include "list_ctrl_ex.h"
#include "plat_text.h"
#include "shell/app/work_setup_fixture.h"

namespace {

using ReportProject = WorkSetUp;

// The first column's texts in row order, so an index into the result is also the row number to
// click.
std::vector<std::wstring> rowsOf(CTxListCtrlEx& list)
{
    std::vector<std::wstring> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.push_back(list.GetCellInfo(row, 0).strText);
    return rows;
}

TEST_F(ReportProject, TheSheetsItemsReachTheSelectionAndItsChangeComesBackOnSave)
{
    const std::wstring sheet = job_.file(L"sheet.prjx");
    // The added line holds two comma lists parted by a space: "No,Tool", which the selection must
    // offer as chosen, and "No,TotalTime", which must come back unchanged.
    writeBytes(sheet, readBytes(job_.file(L"job.prjx")) + ".ProcessSheet.Item No,Tool No,TotalTime\r\n");
    answers_ = {sheet};
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
    waitForJobEnd();
    pump();
    ASSERT_EQ(app_.m_strProjectFile, sheet);

    std::vector<std::wstring> offered;
    // Set up before the command is sent, since the dialog is answered while SendMessage runs. The
    // offered items are read before the click below changes the list.
    boxes_.AddResponder(CReportSelect::IDD, [&](CDialogEx& dialog) {
        auto& select = dynamic_cast<CReportSelect&>(dialog);
        offered = rowsOf(select.List(CSelectItem::kChosen));
        CTxListCtrlEx& available = select.List(CSelectItem::kAvailable);
        const std::vector<std::wstring> names = rowsOf(available);
        const auto cutTime = std::find(names.begin(), names.end(), L"CutTime");
        EXPECT_NE(cutTime, names.end());
        available.Click(static_cast<int>(cutTime - names.begin()), 0);
        // The item joins the end of the chosen list, so No,Tool becomes No,Tool,CutTime.
        select.FormClicked(CSelectItem::kAddSelected);
        select.OnOK();
        return INT_PTR(IDOK);
    });
    boxes_.AddResponder(CReport::IDD, [](CDialogEx&) { return INT_PTR(IDOK); });
    frame_.SendMessage(WM_COMMAND, ID_REPORTS);
    // None left over means that both the selection and the report dialog came up.
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"No", L"Tool"})) << "the project's items";

    answers_ = {job_.file(L"saved.prjx")};
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    waitForJobEnd();
    const std::string saved = readBytes(job_.file(L"saved.prjx"));
    // The newline in front and the line end behind pin the whole line, so an extra item at either
    // end fails too.
    EXPECT_NE(saved.find("\n.ProcessSheet.Item No,Tool,CutTime No,TotalTime\r\n"), std::string::npos) << saved;
}

} // namespace
