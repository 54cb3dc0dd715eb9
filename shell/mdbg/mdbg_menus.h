// The macro debugger's menus: one menu resource whose sub-menus are the panes' column-pair
// menu, the panes' shared context menu and the recorder's record and call menu.
#pragma once
#include "tx_edit.h"

constexpr UINT IDR_MDBG_MENUS = 630;
constexpr int kMdbgColumnsMenu = 1, kMdbgContextMenu = 2, kMdbgRecorderMenu = 3;
// The placeholder the column-pair menu button takes the place of on a pane's toolbar.
constexpr UINT ID_MDBG_COLUMNS_BUTTON = 33119;

// Sub-menu index of the debugger's menu resource with its texts; an empty menu when it has
// no such sub-menu.
TxPopupMenu MdbgLoadSubMenu(int index);
