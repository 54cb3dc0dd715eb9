// The set-up's stock dialogs answered as a user makes the first stock a bar of 42 by 50
// whose end face is at Z0 (the lathe example's bar): the shape dialog takes the cylinder's
// diameter and length, the stock dialog its position.
#pragma once
#include "modal_host.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

inline void answerBarSetUp(HeadlessBackend& boxes)
{
    constexpr UINT kCylinderButton = 1453;
    boxes.AddResponder(CSetWrkJigShape::IDD, [](CDialogEx& dialog) {
        auto& shape = dynamic_cast<CSetWrkJigShape&>(dialog);
        shape.FormClicked(kCylinderButton);
        shape.FormTyped(CSetWrkJigShape::kValue, L"42");
        shape.FormTyped(CSetWrkJigShape::kValue + 1, L"50");
        shape.OnOK();
        return IDOK;
    });
    boxes.AddResponder(CWorkDlg::IDD, [](CDialogEx& dialog) {
        auto& work = dynamic_cast<CWorkDlg&>(dialog);
        work.FormClicked(CWorkDlg::kShapeButton);
        work.FormTyped(CWorkDlg::kPosX + 2, L"-50");
        work.OnOK();
        return IDOK;
    });
}

// The hub answered as a user defines its first tab's stock (with the stock dialogs' own
// answers) and ends it with OK.
inline void answerHubDefiningTheFirstStock(HeadlessBackend& boxes)
{
    boxes.AddResponder(CSetWrkJigDlg::IDD, [](CDialogEx& dialog) {
        auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
        setup.FormClicked(CSetWrkJigDlg::kEditItem);
        setup.OnOK();
        return IDOK;
    });
}

// The hub's first tab defined as the bar.
inline void defineBar(HeadlessBackend& boxes, CSetWrkJigDlg& setup)
{
    answerBarSetUp(boxes);
    setup.FormClicked(CSetWrkJigDlg::kEditItem);
}
