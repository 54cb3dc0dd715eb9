// The example job opened in the window with the tile stock, ready for its set-up: the
// file dialogs answered from a list of paths, the engine's error lists collected.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filedlg/tx_file_dialog.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "shell/app/error_list_answers.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

class WorkSetUp : public StartingFrame {
protected:
    static constexpr int kTileStockEdition = 5, kGridStockEdition = 0;
    virtual int EditionFlag() const { return kTileStockEdition; }

    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[EditionFlag()] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        StartingFrame::SetUp();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        keepErrorLists(boxes_, errorTexts_, &errorLists_);
        frame_.RestoreLastState();
        waitForJobEnd();
        answers_ = {job_.file(L"job.prjx")};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
        ASSERT_EQ(app_.m_strProjectFile, job_.file(L"job.prjx"));
    }
    void TearDown() override
    {
        StartingFrame::TearDown();
        guiInitParamFields(tagGUIPackParams{});
    }
    // The set-up opened from its command; the hub is answered by `answer`.
    void openSetUp(std::function<void(CSetWrkJigDlg&)> answer)
    {
        boxes_.AddResponder(CSetWrkJigDlg::IDD, [answer](CDialogEx& dialog) {
            answer(dynamic_cast<CSetWrkJigDlg&>(dialog));
            return IDCANCEL;
        });
        frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
    }
    const TempFolder job_{"txshell-work-setup-"};
    std::vector<std::wstring> answers_;
    int errorLists_ = 0;
    std::wstring errorTexts_;
};

// The shape dialog of a new jig answered as a user gives it 140 x 100 x 20.
inline void answerJigUnderTheStock(HeadlessBackend& boxes)
{
    boxes.AddResponder(CSetWrkJigShape::IDD, [](CDialogEx& dialog) {
        auto& shape = dynamic_cast<CSetWrkJigShape&>(dialog);
        EXPECT_EQ(shape.m_nKind, 1) << "the jigs' shapes";
        shape.FormTyped(CSetWrkJigShape::kValue, L"140");
        shape.FormTyped(CSetWrkJigShape::kValue + 1, L"100");
        shape.FormTyped(CSetWrkJigShape::kValue + 2, L"20");
        shape.OnOK();
        return IDOK;
    });
}

// Then, on the jig's page under its tab, the user places it with its top on the example
// stock's bottom (at -20, -10, -20) and draws it in blue.
inline void typeJigUnderTheStock(CSetWrkJigDlg& setup)
{
    TxDialogForm* page = setup.FormChild(CSetWrkJigDlg::kItemPage);
    ASSERT_TRUE(page && setup.ShownJigPage()) << "the new jig's page stands under its tab";
    EXPECT_NE(page->FormState(CJigChuckDlg::kShapeText).text.find(L"140"), std::wstring::npos);
    page->FormTyped(CJigChuckDlg::kPosX, L"-20");
    page->FormTyped(CJigChuckDlg::kPosX + 1, L"-10");
    page->FormTyped(CJigChuckDlg::kPosX + 2, L"-20");
    page->FormColored(CJigChuckDlg::kColor, RGB(0, 0, 200));
}
