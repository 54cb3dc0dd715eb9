// Texts of the NC panes and their dialogs by string id.
#pragma once
#include "win_types.h"

constexpr UINT IDS_NC_PANE_TITLE = 20598;
constexpr UINT IDS_NC_FIND_WENT_ON = 20652;
constexpr UINT IDS_NC_NOTHING_FOUND = 40072;
constexpr UINT IDS_NC_LINES_MARKED = 20609;
constexpr UINT IDS_NC_PGNO_PANE_TITLE = 20599;
constexpr UINT IDS_NC_UNTITLED = 20603; // the tab of a program not loaded from a file

// Enters the texts (once).
void NcPaneAddStrings();
