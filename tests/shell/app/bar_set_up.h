// The set-up's first stock made a bar of 42 by 50 whose end face is at Z0 (the lathe
// example's bar): the shape dialog takes the cylinder's diameter and length, the stock's
// page under its tab its position.
#pragma once
#include <functional>

#include <gtest/gtest.h>

#include "modal_host.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

// The shape dialog answered with the bar.
inline void answerBarShape(HeadlessBackend& boxes)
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
}

// The user on the stock's page: the bar's shape, its end face at Z0.
inline void typeBar(CWorkDlg& work)
{
    work.FormClicked(CWorkDlg::kShapeButton);
    work.FormTyped(CWorkDlg::kPosX + 2, L"-50");
}

// The hub answered as a user defines its first tab's stock on its page (`define`, the bar
// unless told) and ends it with OK.
inline void answerHubDefiningTheFirstStock(HeadlessBackend& boxes, std::function<void(CWorkDlg&)> define = typeBar)
{
    boxes.AddResponder(CSetWrkJigDlg::IDD, [define](CDialogEx& dialog) {
        auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
        CWorkDlg* work = setup.ShownStockPage();
        EXPECT_NE(work, nullptr) << "the first stock's page under the first tab";
        if (work)
            define(*work);
        setup.OnOK();
        return IDOK;
    });
}

// The hub's first tab defined as the bar.
inline void defineBar(HeadlessBackend& boxes, CSetWrkJigDlg& setup)
{
    answerBarShape(boxes);
    ASSERT_NE(setup.ShownStockPage(), nullptr);
    typeBar(*setup.ShownStockPage());
}
