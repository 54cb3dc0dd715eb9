// Texts of the NC panes and their dialogs by string id.
#pragma once
#include "win_types.h"

constexpr UINT IDS_NC_PANE_TITLE = 20598;
constexpr UINT IDS_NC_FIND_WENT_ON = 20652;
constexpr UINT IDS_NC_NOTHING_FOUND = 40072;
constexpr UINT IDS_NC_LINES_MARKED = 20609;
constexpr UINT IDS_NC_PGNO_PANE_TITLE = 20599;
constexpr UINT IDS_NC_UNTITLED = 20603; // the tab of a program not loaded from a file
// Menu entries: each command's text has the command's id.
constexpr UINT IDS_NC_PGNO_SHOW = 33114;
constexpr UINT IDS_NC_PGNO_START_HERE = 33115;
constexpr UINT IDS_NC_STATUS_SETTINGS = 33172;
constexpr UINT IDS_NC_PANE_MENU = 20600;
// The menus of the program-number pane and of the status list.
constexpr UINT IDR_NC_PGNO_MENUS = 600;
constexpr UINT IDR_NC_STATUS_MENUS = 581;
constexpr int kNcItemMenu = 1; // the sub-menu of an item or a row

// Enters the texts and the menus (once).
void NcPaneAddStrings();
