// The texts of the NC panes and their dialogs by string id.
#include "ncpanes/nc_strings.h"

#include <mutex>

#include "string_table.h"
#include "tx_edit.h"

namespace {

constexpr TxStringEntry kNcPaneStrings[] = {
    {IDS_NC_PANE_TITLE, L"NC program CH"},
    {IDS_NC_FIND_WENT_ON, L"The search went on into another program. Search again to go to the text found there."},
    {IDS_NC_NOTHING_FOUND, L"The text was not found."},
    {IDS_NC_LINES_MARKED, L"Lines with a breakpoint"},
    {IDS_NC_PGNO_PANE_TITLE, L"Program numbers"},
    {IDS_NC_UNTITLED, L"Untitled"},
    {IDS_NC_PGNO_SHOW, L"Show the program"},
    {IDS_NC_PGNO_START_HERE, L"Start the run here"},
    {IDS_NC_STATUS_SETTINGS, L"Status list settings..."},
    {IDS_NC_PANE_MENU, L"NC program"},
};

// The program-number pane's menus (the second one a program's) and the status list's (the
// second one a row's).
constexpr TxMenuEntry kPgnoProgramEntries[] = {{IDS_NC_PGNO_SHOW, IDS_NC_PGNO_SHOW},
                                               {IDS_NC_PGNO_START_HERE, IDS_NC_PGNO_START_HERE}};
constexpr TxMenuEntry kStatusRowEntries[] = {{IDS_NC_STATUS_SETTINGS, IDS_NC_STATUS_SETTINGS}};
constexpr TxSubMenu kPgnoSubMenus[] = {{IDS_NC_PGNO_PANE_TITLE, {}}, {IDS_NC_PGNO_PANE_TITLE, kPgnoProgramEntries}};
constexpr TxSubMenu kStatusSubMenus[] = {{IDS_NC_PANE_MENU, {}}, {IDS_NC_PANE_MENU, kStatusRowEntries}};
constexpr TxMenuResource kNcPaneMenus[] = {{IDR_NC_PGNO_MENUS, kPgnoSubMenus}, {IDR_NC_STATUS_MENUS, kStatusSubMenus}};

} // namespace

void NcPaneAddStrings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AfxAddStrings(kNcPaneStrings);
        AfxAddMenus(kNcPaneMenus);
    });
}
