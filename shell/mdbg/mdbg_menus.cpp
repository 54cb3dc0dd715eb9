// The macro debugger's menu resource.
#include "mdbg/mdbg_menus.h"

#include "string_table.h"

namespace {

// Texts entered by the panes and the recorder, which own them; the menus name them only.
constexpr UINT kTextColumnsFirst = 30100, kTextEdit = 30105, kTextDuplicate = 30106, kTextAdd = 30107,
               kTextDelete = 30108, kTextReload = 30109, kTextToWatch1 = 30111, kTextToWatch2 = 30112,
               kTextShowBlock = 30113, kTextRecorderTitle = 30120, kTextColumnsTitle = 30123,
               kTextVariableTitle = 33085, kTextBreakHere = 31000;
#include "mdbg/mdbg_menus.txres.inc"

constexpr TxMenuEntry kColumns[] = {{33175, kTextColumnsFirst},     {33176, kTextColumnsFirst + 1},
                                    {33177, kTextColumnsFirst + 2}, {33178, kTextColumnsFirst + 3},
                                    {33179, kTextColumnsFirst + 4}};
// Each pane takes out what it has no use for.
constexpr TxMenuEntry kContext[] = {{33180, kTextEdit},     {33182, kTextAdd},         {33181, kTextDuplicate},
                                    {33169, kTextDelete},   {33170, kTextReload},      {33319, kTextToWatch1},
                                    {33320, kTextToWatch2}};
constexpr TxMenuEntry kRecorder[] = {
    {33319, kTextToWatch1}, {33320, kTextToWatch2}, {33322, kTextShowBlock}, {33323, kTextBreakHere}};
// The first sub-menu is not one the debugger pops up.
constexpr TxSubMenu kSubMenus[] = {
    {0, {}}, {kTextColumnsTitle, kColumns}, {kTextVariableTitle, kContext}, {kTextRecorderTitle, kRecorder}};
constexpr TxMenuResource kMenus[] = {{IDR_MDBG_MENUS, kSubMenus}};

const bool g_entered = (AfxAddMenus(kMenus), true);

} // namespace

TxPopupMenu MdbgLoadSubMenu(int index)
{
    (void)g_entered;
    TxPopupMenu menu;
    TxLoadSubMenu(IDR_MDBG_MENUS, index, &menu);
    return menu;
}
