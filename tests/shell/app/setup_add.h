// The user's way to a new set-up item: the "   +" tab chosen, then the add page's button.
#pragma once
#include "workdlg/set_wrkjig_dlg.h"

inline void pressAdd(CSetWrkJigDlg& setup, UINT button)
{
    setup.FormSelected(CSetWrkJigDlg::kTabs, setup.AddTab());
    setup.AddPage().FormClicked(button);
}
