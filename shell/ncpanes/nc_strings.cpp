// The texts of the NC panes and their dialogs by string id.
#include "ncpanes/nc_strings.h"

#include <mutex>

#include "string_table.h"
#include "tx_edit.h"

namespace {

#include "ncpanes/nc_strings.txres.inc"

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
