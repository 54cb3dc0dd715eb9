// The toolbar of a dockable pane: a toolbar whose commands and state requests go to the
// pane that holds it (its owner), at a fixed height the pane's layout keeps free.
#pragma once
#include "mfc/toolbar_ex.h"

class CTxDockableToolBar : public TxDynamic<CTxDockableToolBar, CTxToolBarEx, "CTxDockableToolBar"> {
public:
    static constexpr int kHeight = 26;
};
