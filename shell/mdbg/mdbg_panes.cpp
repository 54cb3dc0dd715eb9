// The macro debugger's panes over the engine's variable, watch and call-stack lists.
#include "mdbg/mdbg_panes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cwctype>

#include "foundation/busy_flags.h"
#include "foundation/string_helpers.h"
#include "settings/option_record.h"
#include "app/txshell_app.h"
#include "string_table.h"
#include "panes/mdbg_file.h"
#include "tx_format.h"

namespace {

constexpr UINT kTextVarCommon = 183, kTextVarSystem = 184, kTextStack = 190, kTextLocal = 191, kTextWatch = 192,
               kTextName = 20327, kTextValue = 20533, kTextPrevious = 20597, kTextCall = 33084,
               kTextVariable = 33085, kTextInvalid = 40075;
// Button and menu texts.
constexpr UINT kTextColumnsFirst = 30100, kTextEdit = 30105, kTextDuplicate = 30106, kTextAdd = 30107,
               kTextDelete = 30108, kTextReload = 30109, kTextClearWatches = 30110, kTextToWatch1 = 30111,
               kTextToWatch2 = 30112, kTextJump = 30113, kTextRecorder = 30121;
#include "mdbg/mdbg_panes.txres.inc"

constexpr int kColumnWidth = 100, kStackColumnWidth = 200, kWatchColumnWidth = 200;
// Bits of m_wCmdFlags. ComputeCmdFlags, ComputeMenuFlags and the right-click handler set them, and
// the OnUpdate handlers test them to enable a command. kCmdFilter is the exception: it records
// that the engine listed filters, so recomputing the variable pane's other bits must keep it.
constexpr uint16_t kCmdAlways = 0x01, kCmdMany = 0x02, kCmdClearable = 0x04, kCmdEditable = 0x08, kCmdCopyable = 0x10,
                   kCmdFilter = 0x20;

// Null when there is no application object or it is of another class. Idle then answers true and
// Guarded false, so the panes work without a shell around them.
const CTxshellApp* shellApp() { return DynamicDownCast<CTxshellApp>(AfxGetApp()); }

// The number the typed text starts with, 0 when it starts with none.
double leadingNumber(const std::wstring& typed)
{
    // wcstod skips leading blanks and stops at the first character that cannot belong to a number:
    // "12.5abc" gives 12.5. For "abc" it leaves end at begin, which is how no number is told from
    // a typed 0.
    const wchar_t* begin = typed.c_str();
    wchar_t* end = nullptr;
    const double value = std::wcstod(begin, &end);
    return end == begin ? 0.0 : value;
}

// Recognizes the text MdbgValueText shows for a vacant variable, in upper or lower case, so ending
// an edit of a vacant cell unchanged is not taken for the number 0. Blanks are not trimmed: "
// <null>" does not match.
bool isNullText(const std::wstring& typed)
{
    if (typed.empty())
        return true;
    std::wstring lower = typed;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
    return lower == L"<null>";
}

// Extremes the controller cannot hold: an overflow is the largest double, an underflow 0.
double clampValue(double value)
{
    // Text such as "1e999" comes out of wcstod as infinity, which compares greater than DBL_MAX
    // and so lands here. At the other end 1e-310, a denormal below DBL_MIN, becomes 0.
    if (value > DBL_MAX)
        return DBL_MAX;
    if (value < -DBL_MAX)
        return -DBL_MAX;
    if (std::fabs(value) < DBL_MIN)
        return 0.0;
    return value;
}

// The length is bounded by the field size, so a fixed-size name that fills its field without a
// terminator is not read past its end.
std::wstring shortName(const wchar_t* name, size_t chars) { return {name, wcsnlen(name, chars)}; }

} // namespace

// The one spelling of a value for the variable, watch and call-stack lists. isNullText must go on
// recognizing the vacant text when it changes here.
std::wstring MdbgValueText(bool hasValue, double value)
{
    if (!hasValue)
        return L"<null>";
    std::wstring shown;
    FormatDoubleValue(shown, value);
    return shown;
}

// ---- the common base ---------------------------------------------------------------------

const TxMessageMap* CMdbgBasePane::GetThisMessageMap()
{
    return msgmap::Chain<CMdbgBasePane, CTxDockablePane>({
        msgmap::OnMessage<&CMdbgBasePane::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CMdbgBasePane::OnColumnChange>(UM_LIST_COLUMNCHANGE),
        msgmap::OnMessage<&CMdbgBasePane::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CMdbgBasePane::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CMdbgBasePane::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CMdbgBasePane::OnRightClick>(UM_LIST_RCLICK),
        msgmap::OnCommandRange<&CMdbgBasePane::OnColumns>(ID_MDBG_COLUMNS_FIRST, ID_MDBG_COLUMNS_LAST),
        msgmap::OnUpdateRange<&CMdbgBasePane::OnUpdateColumns>(ID_MDBG_COLUMNS_FIRST, ID_MDBG_COLUMNS_LAST),
        msgmap::OnCommand<&CMdbgBasePane::OnEditValue>(ID_MDBG_EDIT_VALUE),
        msgmap::OnUpdate<&CMdbgBasePane::OnUpdateEditValue>(ID_MDBG_EDIT_VALUE),
        msgmap::OnCommandRange<&CMdbgBasePane::OnToWatch>(ID_MDBG_TO_WATCH_FIRST, ID_MDBG_TO_WATCH_SECOND),
        msgmap::OnUpdateRange<&CMdbgBasePane::OnUpdateLoaded>(ID_MDBG_TO_WATCH_FIRST, ID_MDBG_TO_WATCH_SECOND),
    });
}

// Whether the user may act on the panes. The high halves of both flag words block, as does batch
// mode, but in the low half of UiBusyFlags only kBusyOneBlock counts; its other low bits leave the
// panes usable. The OnUpdate handlers use this to enable commands.
bool CMdbgBasePane::Idle()
{
    const CTxshellApp* app = shellApp();
    return !app || ((app->UiBusyFlags & (kBusyOneBlock | 0xFFFF0000)) == 0 && (app->UiViewFlags & 0xFFFF0000) == 0 &&
                    !app->m_dwBatchMode);
}

// Narrower than Idle: it looks at the one-block bit alone. Command handlers ask it again when they
// run, because the state may have changed since the command was enabled.
bool CMdbgBasePane::Guarded()
{
    const CTxshellApp* app = shellApp();
    return app && (app->UiBusyFlags & kBusyOneBlock);
}

BOOL CMdbgBasePane::Create(const wchar_t* title, CWnd* parent, UINT id, int paneId)
{
    // Must be set before the window is made: WM_CREATE arrives inside the base Create, and the
    // OnCreate handlers already build titles and list ids from m_nPaneId.
    m_nPaneId = paneId;
    m_btnColumns = CTxDockableToolBarMenuButton(ID_MDBG_COLUMNS_BUTTON, MdbgLoadSubMenu(kMdbgColumnsMenu),
                                                static_cast<UINT>(m_nColumnCmd));
    return CTxDockablePane::Create(title, parent, id);
}

int CMdbgBasePane::CreateList(UINT listId)
{
    // The list holds no rows of its own. It is given a count and asks for its cells through
    // UM_LIST_CELLINFO, so it starts at count 0 until a copy of the engine's rows exists. Columns
    // are left to the caller.
    m_items.clear();
    m_wndList.Create(this, listId);
    m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_wndList.m_bCellFocus = TRUE;
    m_wndList.m_bTabEdit = 1;
    m_wndList.SetItemCountEx(0);
    m_pWnd1 = &m_wndList;
    return 0;
}

void CMdbgBasePane::CopyShown()
{
    // The engine's list is read under the lock and copied whole. Drawing, editing and menus then
    // work from m_items without touching the engine, and show the state of the last Refresh.
    CMdbgEngineLock lock;
    TakeRows(guiGetMacroVar(m_nPaneId));
}

// The order matters: copying sets m_nItemCount, the row count is derived from it, and the list is
// told last. Without a loaded program the copy is still made but the list shows no rows, so a
// filled m_items does not mean visible rows.
void CMdbgBasePane::Refresh()
{
    CopyShown();
    ComputeRowCount();
    m_wndList.SetItemCountEx(m_bLoaded ? m_nRows : 0);
}

void CMdbgBasePane::InitContents()
{
    m_wndList.SetItemCountEx(0);
    ReloadItems();
}

void CMdbgBasePane::ReloadItems() { Refresh(); }

void CMdbgBasePane::ComputeRowCount()
{
    // Rounds up so that a partly filled last row still counts: 7 items in 3 column pairs give 2 +
    // 1 = 3 rows. m_nColumnGroups must be at least 1, being the divisor.
    m_nRows = m_nItemCount / m_nColumnGroups + (m_nItemCount % m_nColumnGroups ? 1 : 0);
}

void CMdbgBasePane::RebuildColumns()
{
    // The count goes to 0 first, so that no cell is asked for while the columns no longer match
    // m_nColumnGroups. Columns are then deleted from the last one down, which leaves the indexes
    // of the remaining ones unchanged.
    m_wndList.SetItemCountEx(0);
    while (m_wndList.GetColumnCount() > 0)
        m_wndList.DeleteColumn(m_wndList.GetColumnCount() - 1);
    const std::wstring name = TxLoadString(kTextName), value = TxLoadString(kTextValue);
    // Pair p takes column 2p for the name and 2p + 1 for the value. ItemOfCell and the cell, edit
    // and focus handlers rely on even columns being names and odd ones values.
    for (int pair = 0; pair < m_nColumnGroups; ++pair) {
        m_wndList.InsertColumn(2 * pair, name.c_str(), kColumnWidth);
        m_wndList.InsertColumn(2 * pair + 1, value.c_str(), kColumnWidth);
    }
    ComputeRowCount();
    if (m_nRows > 0)
        m_wndList.EnsureVisible(0);
    m_wndList.SetItemCountEx(m_bLoaded ? m_nRows : 0);
    m_wndList.m_nFocusColumn = 1;
    Refresh();
}

void CMdbgBasePane::SetColumnGroups(int columnCmd)
{
    m_nColumnCmd = columnCmd;
    // Command ids run in step with the number of pairs: ID_MDBG_COLUMNS_FIRST gives 1 and the id
    // two above it gives 3. The ids must therefore stay consecutive. The same id also picks the
    // button's image.
    m_nColumnGroups = columnCmd - (ID_MDBG_COLUMNS_FIRST - 1);
    ComputeRowCount();
    RebuildColumns();
    m_btnColumns.SetImage(static_cast<UINT>(columnCmd));
}

int CMdbgBasePane::ItemOfCell(int row, int column) const
{
    if (row < 0 || column < 0)
        return kNoItem;
    // Items run down a pair before going on to the next. With 7 items in 3 pairs there are 3 rows:
    // row 0, column 3 is item 3 * 1 + 0 = 3, while row 1, column 4 gives 7 and is one of the blank
    // cells at the end. Both columns of a pair lead to the same item.
    const int index = m_nRows * (column / 2) + row;
    return index < m_nItemCount ? index : kNoItem;
}

void CMdbgBasePane::TakeRows(const tagMDBGVar* list)
{
    // A null list leaves the pane empty. The engine's order is kept and no row is skipped, because
    // WriteValue later hands the position in m_items back to the engine as the variable's index.
    m_items.clear();
    if (list)
        for (const tagMDBGVarItem& row : list->rows) {
            MdbgShownVar shown;
            shown.name = shortName(row.shortName, kMdbgShortNameChars);
            // Rows without a short name are shown under their full name. This name is also the
            // expression OnToWatch passes to a watch.
            if (shown.name.empty())
                shown.name = row.name;
            shown.flags = row.flags;
            shown.hasValue = row.get_value(shown.value);
            m_items.push_back(std::move(shown));
        }
    m_nItemCount = static_cast<int>(m_items.size());
}

bool CMdbgBasePane::ExchangeColumns(CMdbgFile& file, int type, bool load)
{
    constexpr int kMaxColumnGroups = 5;
    // Without a program nothing is read or written, so the stored layout is not overwritten by an
    // unloaded pane.
    if (!m_bLoaded)
        return false;
    if (!load)
        return file.MdbgSaveListColumns(type, m_nColumnGroups, nullptr);
    int columns = m_nColumnGroups;
    const bool read = file.MdbgLoadListColumns(type, columns, nullptr);
    // A stored count outside 1 to 5 falls back to one pair, which also keeps a 0 away from the
    // division in ComputeRowCount. When nothing could be read the present count stays, but the
    // rows and columns are rebuilt all the same.
    if (read)
        m_nColumnGroups = columns >= 1 && columns <= kMaxColumnGroups ? columns : 1;
    ReloadItems();
    // The inverse of the sum in SetColumnGroups: 2 pairs become the id one above
    // ID_MDBG_COLUMNS_FIRST, and SetColumnGroups turns that back into 2.
    SetColumnGroups(static_cast<int>(ID_MDBG_COLUMNS_FIRST - 1) + m_nColumnGroups);
    return read;
}

LRESULT CMdbgBasePane::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!IsOwnList(list) || !cell)
        return 0;
    const int index = ItemOfCell(cell->nItem, cell->nSubItem);
    if (index < 0)
        return 0;
    const MdbgShownVar& item = m_items[static_cast<size_t>(index)];
    // Name cells return before an edit kind is set, so a name cannot be edited. A value cell gets
    // one only when the engine marked its row writable.
    if (cell->nSubItem % 2 == 0) {
        cell->strText = item.name;
        return 0;
    }
    cell->strText = MdbgValueText(item.hasValue, item.value);
    if (item.flags & kMdbgRowChanged)
        cell->clrText = m_crChanged;
    if (item.flags & kMdbgRowWritable)
        cell->nEditKind = kListEditText;
    return 0;
}

LRESULT CMdbgBasePane::OnColumnChange(WPARAM list, LPARAM lParam)
{
    auto* change = reinterpret_cast<TXLISTCOLUMNCHANGE*>(lParam);
    if (!IsOwnList(list) || !change)
        return 0;
    int column = change->nNewColumn;
    // With the keyboard, going left from column 3 to name 2 moves on to value 1, and going right
    // from 1 to 2 moves on to 3. A mouse click on a name goes to the value at its right. Left from
    // 1 to 0 gives -1, which is brought back to 1 below; with 2 pairs anything from 4 up becomes
    // 3.
    if (column % 2 == 0) // the focus rests on the value of a pair
        column = !change->bByMouse && column < change->nOldColumn ? column - 1 : column + 1;
    if (column < 0)
        column = 1;
    if (column >= 2 * m_nColumnGroups)
        column = 2 * m_nColumnGroups - 1;
    change->nNewColumn = column;
    return 0;
}

LRESULT CMdbgBasePane::OnBeginEdit(WPARAM list, LPARAM)
{
    return IsOwnList(list) && Idle() && m_bLoaded ? 1 : 0;
}

LRESULT CMdbgBasePane::OnEndEdit(WPARAM list, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    // A null text means the edit was cancelled. Names, the even columns, take no input.
    if (!IsOwnList(list) || !info || !info->item.pszText || info->item.iSubItem % 2 == 0)
        return 0;
    const int index = ItemOfCell(info->item.iItem, info->item.iSubItem);
    if (index < 0)
        return 0;
    const std::wstring typed = info->item.pszText;
    // Text that does not start with a number counts as 0, so "abc" stores 0. "<null>" also parses
    // to 0; only the vacant flag passed to WriteValue tells the two apart, and only in panes whose
    // AllowVacant permits it.
    double value = leadingNumber(typed);
    if (ClampValue())
        value = clampValue(value);
    WriteValue(index, value, AllowVacant() && isNullText(typed));
    // Reads the rows back, so that the cell shows what the engine holds after the write and not
    // what was typed.
    Refresh();
    return 0;
}

LRESULT CMdbgBasePane::OnListClick(WPARAM list, LPARAM)
{
    if (!IsOwnList(list))
        return 0;
    // The context cell belongs to a right click. A left click drops it, and OnEditValue and
    // OnToWatch then have no target and do nothing.
    m_nContextRow = m_nContextColumn = -1;
    if (auto* self = DynamicDownCast<CMdbgVarWnd>(this))
        self->ComputeCmdFlags();
    return 0;
}

void CMdbgBasePane::TrackMenu(TxPopupMenu menu, const TXLISTCLICK& click)
{
    // Each entry is put to its OnUpdate handler, and disabled ones are taken out instead of shown
    // grey. The flags and the context cell must therefore be set before this call. If nothing is
    // left, no menu opens.
    std::erase_if(menu.commands, [this](const auto& entry) { return !CCmdUIProbe::Query(*this, entry.first, FALSE).enabled; });
    if (menu.commands.empty())
        return;
    if (const UINT chosen = TxTrackPopupMenu(menu, click.x, click.y))
        OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

LRESULT CMdbgBasePane::OnRightClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    m_nContextRow = m_nContextColumn = -1;
    auto* varPane = DynamicDownCast<CMdbgVarWnd>(this);
    // Other panes start from no flags. The variable pane is left out because clearing would lose
    // kCmdFilter; its ComputeCmdFlags resets the rest.
    if (!varPane)
        m_wCmdFlags = 0;
    if (!IsOwnList(list) || !click || ItemOfCell(click->nItem, click->nSubItem) < 0)
        return 0;
    m_nContextRow = click->nItem;
    // A click on a name means the value beside it: column 2 becomes 3. ItemOfCell gives the same
    // item for both, so the check above still holds for the moved cell.
    m_nContextColumn = click->nSubItem % 2 == 0 ? click->nSubItem + 1 : click->nSubItem;
    if (varPane)
        varPane->ComputeCmdFlags();
    m_wndList.SelectItem(click->nItem);
    const int index = ItemOfCell(m_nContextRow, m_nContextColumn);
    // Has to come after ComputeCmdFlags, which drops kCmdEditable. The bit says that the clicked
    // row is really selected and its variable writable, and OnUpdateEditValue needs it for the
    // menu entry.
    if (m_wndList.GetSelectedItem() == click->nItem && (m_items[static_cast<size_t>(index)].flags & kMdbgRowWritable))
        m_wCmdFlags |= kCmdEditable;
    TxPopupMenu menu = MdbgLoadSubMenu(kMdbgContextMenu);
    // The context menu is shared with the watch panes; these entries have no meaning on a
    // variable. Reload stays for the variable pane alone.
    for (UINT id : {ID_MDBG_ADD_WATCH, ID_MDBG_DUPLICATE_WATCH, ID_MDBG_DELETE_WATCH})
        TxRemoveMenuCommand(menu, id);
    if (!varPane)
        TxRemoveMenuCommand(menu, ID_MDBG_RELOAD);
    TrackMenu(std::move(menu), *click);
    return 0;
}

void CMdbgBasePane::OnColumns(UINT id)
{
    // Choosing the count already shown would rebuild the columns for nothing.
    if (Guarded() || static_cast<int>(id) == m_nColumnCmd)
        return;
    SetColumnGroups(static_cast<int>(id));
    if (auto* self = DynamicDownCast<CMdbgVarWnd>(this))
        self->ComputeCmdFlags();
}

void CMdbgBasePane::OnUpdateColumns(CCmdUI* cmdUI)
{
    cmdUI->Enable(Idle() && m_bLoaded);
    cmdUI->SetCheck(static_cast<int>(cmdUI->m_nID) == m_nColumnCmd ? 1 : 0);
}

void CMdbgBasePane::OnEditValue()
{
    if (!Guarded() && m_nContextRow >= 0 && m_nContextColumn >= 0)
        m_wndList.BeginEditCell(m_nContextRow, m_nContextColumn);
}

void CMdbgBasePane::OnUpdateEditValue(CCmdUI* cmdUI) { cmdUI->Enable(Idle() && m_bLoaded && (m_wCmdFlags & kCmdEditable)); }

void CMdbgBasePane::OnToWatch(UINT id)
{
    // With no context cell both coordinates are -1 and ItemOfCell answers kNoItem, so this one
    // test also covers a command that comes without a right click.
    const int index = ItemOfCell(m_nContextRow, m_nContextColumn);
    if (Guarded() || index < 0)
        return;
    const int watch = static_cast<int>(id - ID_MDBG_TO_WATCH_FIRST);
    {
        CMdbgEngineLock lock;
        guiSetValueMacroWatch(watch, -1, m_items[static_cast<size_t>(index)].name);
    }
    // The watch pane is a different window that this one does not know. The frame is told which
    // watch list changed, by a posted message, so this handler finishes before the frame acts on
    // it.
    if (CWnd* owner = GetParent())
        owner->PostMessage(UM_MDBG_WATCH_ADDED, static_cast<WPARAM>(watch), 0);
}

void CMdbgBasePane::OnUpdateLoaded(CCmdUI* cmdUI) { cmdUI->Enable(Idle() && m_bLoaded); }

// ---- the local variables -------------------------------------------------------------------

const TxMessageMap* CMdbgLocalWnd::GetThisMessageMap()
{
    return msgmap::Chain<CMdbgLocalWnd, CMdbgBasePane>({
        msgmap::OnWmCreate<&CMdbgLocalWnd::OnCreate>(),
    });
}

int CMdbgLocalWnd::OnCreate(LPCREATESTRUCT)
{
    SetWindowText(TxLoadString(kTextLocal).c_str());
    // The list must exist before InitContents and RebuildColumns, which both work on it.
    CreateList(IDC_MDBG_LOCAL_LIST);
    InitContents();
    RebuildColumns();
    return 0;
}

void CMdbgLocalWnd::ReloadItems()
{
    {
        // The inner block ends the lock before the base reload, where CopyShown takes its own lock
        // to copy the new rows.
        CMdbgEngineLock lock;
        guiGetMacroLocal(); // the rows anew: a call brings its own set of locals
    }
    CMdbgBasePane::ReloadItems();
}

void CMdbgLocalWnd::WriteValue(int index, double value, bool vacant)
{
    CMdbgEngineLock lock;
    guiSetValueMacroLocal(index, value, vacant ? 1 : 0);
}

// ---- the common and system variables ---------------------------------------------------------

const TxMessageMap* CMdbgVarWnd::GetThisMessageMap()
{
    return msgmap::Chain<CMdbgVarWnd, CMdbgBasePane>({
        msgmap::OnWmCreate<&CMdbgVarWnd::OnCreate>(),
        msgmap::OnCommand<&CMdbgVarWnd::OnReload>(ID_MDBG_RELOAD),
        msgmap::OnUpdate<&CMdbgVarWnd::OnUpdateReload>(ID_MDBG_RELOAD),
        msgmap::OnUpdateRange<&CMdbgVarWnd::OnUpdateFilter>(ID_MDBG_FILTER_COMMON, ID_MDBG_FILTER_SYSTEM),
    });
}

int CMdbgVarWnd::OnCreate(LPCREATESTRUCT)
{
    SetWindowText(TxLoadString(m_nPaneId == 1 ? kTextVarCommon : kTextVarSystem).c_str());
    // The two variable panes get different filter commands through their pane id. Both map the
    // whole filter range, and OnUpdateFilter enables a pane's own command only.
    m_nFilterCmd = 33162 + m_nPaneId;
    CreateList(IDC_MDBG_VAR_LIST_BASE + static_cast<UINT>(m_nPaneId));
    InitContents();
    RebuildColumns();
    // Comes last because the flags depend on m_nItemCount, which the reload has just set.
    ComputeCmdFlags();
    return 0;
}

void CMdbgVarWnd::InitContents()
{
    m_wndList.SetItemCountEx(0);
    // The engine's variable list is initialized anew, so no filter counts as chosen any longer.
    // guiInitMacroVar has to run before ReloadItems, or the old rows would be copied again.
    m_nFilterSelection = -1;
    {
        CMdbgEngineLock lock;
        guiInitMacroVar(m_nPaneId);
    }
    ReloadItems();
}

void CMdbgVarWnd::ReloadItems() { CMdbgBasePane::ReloadItems(); }

void CMdbgVarWnd::ResetContents()
{
    InitContents();
    FillFilterCombo();
}

void CMdbgVarWnd::FillFilterCombo()
{
    // Cleared before asking, so that a failed listing leaves the filter disabled. m_aFilterNames
    // may then still hold older names, which is why FilterCombo tests this bit and not whether the
    // names are empty.
    m_wCmdFlags = static_cast<uint16_t>(m_wCmdFlags & ~kCmdFilter);
    std::vector<std::wstring> names;
    bool listed = false;
    {
        CMdbgEngineLock lock;
        listed = guiGetMacroVarFilter(m_nPaneId, names);
    }
    if (!listed)
        return;
    m_aFilterNames = std::move(names);
    m_nFilterSelection = -1;
    m_wCmdFlags |= kCmdFilter;
}

bool CMdbgVarWnd::ChooseFilter(int index)
{
    // The index comes from the combo box and is checked against the names last listed. A filter
    // the engine refuses leaves the selection and the rows as they were.
    if (!Idle() || !m_bLoaded || !(m_wCmdFlags & kCmdFilter) || index < 0 ||
        index >= static_cast<int>(m_aFilterNames.size()))
        return false;
    bool chosen = false;
    {
        CMdbgEngineLock lock;
        chosen = guiSetMacroVarFilter(m_nPaneId, index);
    }
    if (!chosen)
        return false;
    m_nFilterSelection = index;
    // The filter decides which variables the engine lists, so the rows are copied again, and the
    // flags follow because the new list may be empty.
    ReloadItems();
    ComputeCmdFlags();
    return true;
}

TxDockCombo CMdbgVarWnd::FilterCombo()
{
    TxDockCombo combo;
    combo.id = static_cast<UINT>(m_nFilterCmd);
    // The functions capture the pane and read its members when called, so the combo box follows
    // later changes of the filter list. The pane must outlive the combo box for the same reason.
    combo.items = [this] { return (m_wCmdFlags & kCmdFilter) ? m_aFilterNames : std::vector<std::wstring>{}; };
    combo.selection = [this] { return m_nFilterSelection; };
    combo.chosen = [this](int index) { ChooseFilter(index); };
    return combo;
}

void CMdbgVarWnd::OnUpdateFilter(CCmdUI* cmdUI)
{
    cmdUI->Enable(static_cast<int>(cmdUI->m_nID) == m_nFilterCmd && Idle() && m_bLoaded && (m_wCmdFlags & kCmdFilter));
}

void CMdbgVarWnd::ComputeCmdFlags()
{
    // Keeps kCmdFilter and builds the rest from nothing, which also drops a kCmdEditable left by
    // an earlier right click. kCmdClearable, needed for reload, is set when there is at least one
    // item.
    m_wCmdFlags = static_cast<uint16_t>((m_wCmdFlags & kCmdFilter) | kCmdAlways | (m_nItemCount > 0 ? kCmdClearable : 0));
}

std::vector<std::pair<UINT, std::wstring>> CMdbgVarWnd::ToolBarCommands() const
{
    return {{ID_MDBG_RELOAD, TxLoadString(kTextReload)}};
}

void CMdbgVarWnd::WriteValue(int index, double value, bool vacant)
{
    CMdbgEngineLock lock;
    guiSetValueMacroVar(m_nPaneId, index, value, vacant ? 1 : 0);
}

void CMdbgVarWnd::OnReload()
{
    if (Guarded())
        return;
    InitContents();
    ComputeCmdFlags();
}

void CMdbgVarWnd::OnUpdateReload(CCmdUI* cmdUI) { cmdUI->Enable(Idle() && m_bLoaded && (m_wCmdFlags & kCmdClearable)); }

// ---- the watches -----------------------------------------------------------------------------

const TxMessageMap* CMdbgWatchWnd::GetThisMessageMap()
{
    // Handles the list messages the base also maps, because the watch list has a hidden column, an
    // expression and a value in place of name and value pairs. Two shared commands change meaning
    // too: ID_MDBG_EDIT_VALUE edits the expression, and ID_MDBG_RELOAD empties the pane.
    return msgmap::Chain<CMdbgWatchWnd, CMdbgBasePane>({
        msgmap::OnWmCreate<&CMdbgWatchWnd::OnCreate>(),
        msgmap::OnMessage<&CMdbgWatchWnd::OnWatchCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CMdbgWatchWnd::OnWatchColumnChange>(UM_LIST_COLUMNCHANGE),
        msgmap::OnMessage<&CMdbgWatchWnd::OnWatchClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CMdbgWatchWnd::OnWatchEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CMdbgWatchWnd::OnWatchRightClick>(UM_LIST_RCLICK),
        msgmap::OnMessage<&CMdbgWatchWnd::OnDeleteKey>(UM_LIST_DELETEKEY),
        msgmap::OnCommand<&CMdbgWatchWnd::OnAddWatch>(ID_MDBG_ADD_WATCH),
        msgmap::OnCommand<&CMdbgWatchWnd::OnEditWatch>(ID_MDBG_EDIT_VALUE),
        msgmap::OnCommand<&CMdbgWatchWnd::OnDuplicate>(ID_MDBG_DUPLICATE_WATCH),
        msgmap::OnCommand<&CMdbgWatchWnd::OnDelete>(ID_MDBG_DELETE_WATCH),
        msgmap::OnCommand<&CMdbgWatchWnd::OnClear>(ID_MDBG_RELOAD),
        msgmap::OnUpdate<&CMdbgWatchWnd::OnUpdateFlag>(ID_MDBG_ADD_WATCH),
        msgmap::OnUpdate<&CMdbgWatchWnd::OnUpdateFlag>(ID_MDBG_EDIT_VALUE),
        msgmap::OnUpdate<&CMdbgWatchWnd::OnUpdateFlag>(ID_MDBG_DUPLICATE_WATCH),
        msgmap::OnUpdate<&CMdbgWatchWnd::OnUpdateFlag>(ID_MDBG_DELETE_WATCH),
        msgmap::OnUpdate<&CMdbgWatchWnd::OnUpdateFlag>(ID_MDBG_RELOAD),
    });
}

int CMdbgWatchWnd::OnCreate(LPCREATESTRUCT)
{
    // Pane ids count from 0 and titles from 1: pane 0 carries the number 1.
    SetWindowText((TxLoadString(kTextWatch) + std::to_wstring(m_nPaneId + 1)).c_str());
    m_strInvalid = TxLoadString(kTextInvalid);
    CreateList(IDC_MDBG_WATCH_LIST_BASE + static_cast<UINT>(m_nPaneId));
    // A column of width 0 comes first, so the expression is column 1 and the value column 2. The
    // cell, click and edit handlers test for exactly these numbers.
    m_wndList.InsertColumn(0, L"", 0);
    m_wndList.InsertColumn(1, TxLoadString(kTextName).c_str(), kWatchColumnWidth);
    m_wndList.InsertColumn(2, TxLoadString(kTextValue).c_str(), kWatchColumnWidth);
    m_wndList.m_nFocusColumn = 1;
    m_wndList.m_bDeleteNotify = TRUE;
    m_wndList.m_bDragEnabled = true;
    // an expression is dragged out as text, and a text dropped from anywhere becomes a watch;
    // nothing is taken while a run or a job holds the window
    m_wndList.m_dragText = [this](int row) { return GetDragText(row, 0); };
    m_wndList.m_dropAllowed = [] {
        const CTxshellApp* app = shellApp();
        return !app || (app->UiBusyFlags & kBusyGuiLocked) == 0;
    };
    m_wndList.m_dropText = [this](const std::wstring& dropped) {
        // DropText returns nothing, so the refusal is decided here, where the list can be told
        // that the text was not taken.
        if (!m_bLoaded)
            return false;
        DropText(dropped.c_str());
        return true;
    };
    m_wndList.m_nNoTrackColumn = 0;
    InitContents();
    return 0;
}

CString CMdbgWatchWnd::GetDragText(int item, int)
{
    if (item < 0 || item >= m_nItemCount)
        return {};
    return m_watchItems[static_cast<size_t>(item)].text;
}

void CMdbgWatchWnd::InitContents()
{
    m_wndList.SetItemCountEx(0);
    {
        CMdbgEngineLock lock;
        guiInitMacroWatch(m_nPaneId);
    }
    ReloadItems();
}

void CMdbgWatchWnd::CopyShown()
{
    CMdbgEngineLock lock;
    const tagMDBGWatch* watch = guiGetMacroWatch(m_nPaneId);
    // Watches go to m_watchItems, not to the base's m_items. m_nItemCount includes the empty entry
    // row at the end: a count of 3 means two watches and the entry row at index 2. The tests
    // against m_nItemCount - 1 in this class rest on that.
    m_watchItems = watch ? watch->rows : std::vector<tagMDBGWatchItem>{};
    m_nItemCount = static_cast<int>(m_watchItems.size());
}

void CMdbgWatchWnd::Refresh()
{
    CopyShown();
    // One watch takes one row, so the base's division into column pairs has no part here.
    m_wndList.SetItemCountEx(m_bLoaded ? m_nItemCount : 0);
}

void CMdbgWatchWnd::ReloadItems() { Refresh(); }

CStringArray CMdbgWatchWnd::Expressions() const
{
    CStringArray texts;
    for (const tagMDBGWatchItem& item : m_watchItems)
        if (!(item.flags & kMdbgWatchNewEntry))
            texts.push_back(item.text);
    return texts;
}

void CMdbgWatchWnd::AddExpression(const std::wstring& expression)
{
    {
        CMdbgEngineLock lock;
        // Writing to the entry row, the last index, is what adds a watch. Text beyond
        // kMdbgWatchChars is cut off.
        guiSetValueMacroWatch(m_nPaneId, m_nItemCount - 1, expression.substr(0, kMdbgWatchChars));
    }
    ReloadItems();
}

void CMdbgWatchWnd::SelectRow(int row)
{
    m_wndList.ClearSelection();
    // A row outside the list leaves nothing selected, so callers may pass an index without
    // checking it first.
    if (row >= 0 && row < m_wndList.GetItemCount()) {
        m_wndList.SelectItem(row);
        m_wndList.EnsureVisible(row);
    }
}

void CMdbgWatchWnd::DropText(const wchar_t* dropped)
{
    if (!m_bLoaded || !dropped)
        return;
    // Taken before the call, because the reload inside AddExpression changes m_nItemCount. With
    // two watches the entry row is 2, and 2 is where the new expression stands afterwards.
    const int added = m_nItemCount - 1;
    AddExpression(dropped);
    SelectRow(added);
}

void CMdbgWatchWnd::DeleteSelected()
{
    const int row = m_wndList.GetSelectedItem();
    if (row < 0)
        return;
    if (row < m_nItemCount - 1) { // the empty entry row stays
        CMdbgEngineLock lock;
        guiSetDeleteFlagMacroWatch(m_nPaneId, row);
    }
    m_wndList.ClearSelection();
    ReloadItems();
    // The selection moves to the row above: deleting row 2 selects row 1. Deleting row 0 would
    // give -1 and is held at 0.
    SelectRow(std::max(row - 1, 0));
}

std::vector<std::pair<UINT, std::wstring>> CMdbgWatchWnd::ToolBarCommands() const
{
    return {{ID_MDBG_DELETE_WATCH, TxLoadString(kTextDelete)}, {ID_MDBG_RELOAD, TxLoadString(kTextClearWatches)}};
}

LRESULT CMdbgWatchWnd::OnWatchCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!IsOwnList(list) || !cell || cell->nItem < 0 || cell->nItem >= m_nItemCount)
        return 0;
    const tagMDBGWatchItem& item = m_watchItems[static_cast<size_t>(cell->nItem)];
    if (cell->nSubItem == 1) {
        cell->strText = item.text;
        cell->nEditKind = kListEditText;
    } else if (cell->nSubItem == 2 && !(item.flags & kMdbgWatchNewEntry)) {
        cell->strText = (item.flags & kMdbgWatchInvalid) ? m_strInvalid : MdbgValueText(item.defined != 0, item.value);
        if (item.flags & kMdbgRowChanged)
            cell->clrText = m_crChanged;
    }
    return 0;
}

LRESULT CMdbgWatchWnd::OnWatchColumnChange(WPARAM list, LPARAM lParam)
{
    if (auto* change = reinterpret_cast<TXLISTCOLUMNCHANGE*>(lParam); IsOwnList(list) && change)
        change->nNewColumn = 1;
    return 0;
}

LRESULT CMdbgWatchWnd::OnWatchClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (!IsOwnList(list) || !click)
        return 0;
    m_wCmdFlags = 0;
    // One click on the entry row opens the editor at once; existing watches are merely selected.
    if (click->nSubItem == 1 && click->nItem == m_nItemCount - 1 && m_nItemCount > 0)
        m_wndList.BeginEditCell(click->nItem, 1);
    return 0;
}

LRESULT CMdbgWatchWnd::OnWatchEndEdit(WPARAM list, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (!IsOwnList(list) || !info || !info->item.pszText || info->item.iSubItem != 1)
        return 0;
    const std::wstring typed = info->item.pszText;
    {
        CMdbgEngineLock lock;
        // What is typed is stored as an expression, with no conversion to a number as in the
        // variable panes. Typing into the entry row adds a watch, and the reload brings in the
        // rows as they are then.
        guiSetValueMacroWatch(m_nPaneId, info->item.iItem, typed.substr(0, kMdbgWatchChars));
    }
    ReloadItems();
    return 0;
}

void CMdbgWatchWnd::ComputeMenuFlags(int row)
{
    m_wCmdFlags = 0;
    // With two watches and the entry row, a click on row 0 allows add, edit, duplicate, delete and
    // clear. On row 2, the entry row, duplicate and delete are missing. Clear needs more than one
    // item, as the entry row alone leaves nothing to empty.
    if (m_wndList.GetSelectedItem() >= 0) {
        m_wCmdFlags |= kCmdAlways | kCmdEditable;
        if (row != m_nItemCount - 1)
            m_wCmdFlags |= kCmdMany | kCmdCopyable;
    } else {
        m_wCmdFlags |= kCmdMany;
    }
    if (m_nItemCount > 1)
        m_wCmdFlags |= kCmdClearable;
}

LRESULT CMdbgWatchWnd::OnWatchRightClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (!IsOwnList(list) || !click || click->nItem < 0 || click->nItem >= m_nItemCount)
        return 0;
    // Selected first, because ComputeMenuFlags and the commands of the menu go by the list's
    // selection and not by the clicked cell.
    m_wndList.SelectItem(click->nItem);
    ComputeMenuFlags(click->nItem);
    TxPopupMenu menu = MdbgLoadSubMenu(kMdbgContextMenu);
    TxRemoveMenuCommand(menu, ID_MDBG_TO_WATCH_FIRST);
    TxRemoveMenuCommand(menu, ID_MDBG_TO_WATCH_SECOND);
    // here the shared entry empties the pane
    for (auto& [id, entry] : menu.commands)
        if (id == ID_MDBG_RELOAD)
            entry = TxLoadString(kTextClearWatches);
    TrackMenu(std::move(menu), *click);
    return 0;
}

LRESULT CMdbgWatchWnd::OnDeleteKey(WPARAM list, LPARAM)
{
    // The key arrives as a list message and not through an enabled command, so the state that
    // OnUpdateFlag would check is checked here.
    if (IsOwnList(list) && Idle() && m_bLoaded)
        DeleteSelected();
    return 0;
}

void CMdbgWatchWnd::OnAddWatch()
{
    if (!Guarded() && m_nItemCount > 0)
        m_wndList.BeginEditCell(m_nItemCount - 1, 1);
}

void CMdbgWatchWnd::OnEditWatch()
{
    if (const int row = m_wndList.GetSelectedItem(); !Guarded() && row >= 0)
        m_wndList.BeginEditCell(row, 1);
}

void CMdbgWatchWnd::OnDuplicate()
{
    const int row = m_wndList.GetSelectedItem();
    if (Guarded() || row < 0 || row >= m_nItemCount - 1)
        return;
    const int added = m_nItemCount - 1;
    // Passed as a string of its own, since AddExpression replaces m_watchItems during the call.
    AddExpression(std::wstring(m_watchItems[static_cast<size_t>(row)].text));
    SelectRow(added);
}

void CMdbgWatchWnd::OnDelete()
{
    if (!Guarded())
        DeleteSelected();
}

void CMdbgWatchWnd::OnClear()
{
    if (Guarded())
        return;
    ResetContents();
    SelectRow(0);
}

void CMdbgWatchWnd::OnUpdateFlag(CCmdUI* cmdUI)
{
    uint16_t needed = kCmdClearable;
    switch (cmdUI->m_nID) {
    case ID_MDBG_ADD_WATCH: needed = kCmdAlways; break;
    case ID_MDBG_EDIT_VALUE: needed = kCmdEditable; break;
    case ID_MDBG_DUPLICATE_WATCH: needed = kCmdCopyable; break;
    case ID_MDBG_DELETE_WATCH: needed = kCmdMany; break;
    default: break;
    }
    // the pane's own buttons act on the selection: their state follows it, not a right click
    if (cmdUI->m_nID == ID_MDBG_DELETE_WATCH || cmdUI->m_nID == ID_MDBG_RELOAD) {
        const int row = m_wndList.GetSelectedItem();
        const bool onWatch = row >= 0 && row < m_nItemCount - 1;
        // Delete needs a selected row above the entry row: with 3 items that is row 0 or 1. A
        // right click selects its row before the menu opens, so the same test serves the menu.
        cmdUI->Enable(Idle() && m_bLoaded && (cmdUI->m_nID == ID_MDBG_RELOAD ? m_nItemCount > 1 : onWatch));
        return;
    }
    cmdUI->Enable(Idle() && m_bLoaded && (m_wCmdFlags & needed));
}

// ---- the call stack --------------------------------------------------------------------------

const TxMessageMap* CMdbgWnd::GetThisMessageMap()
{
    // This pane derives from the dockable pane directly, having two fixed lists and no column
    // pairs. It borrows just the busy tests Idle and Guarded from CMdbgBasePane.
    return msgmap::Chain<CMdbgWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CMdbgWnd::OnCreate>(),
        msgmap::OnMessage<&CMdbgWnd::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CMdbgWnd::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CMdbgWnd::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnCommand<&CMdbgWnd::OnJump>(ID_MDBG_JUMP_TO_CALL),
        msgmap::OnUpdate<&CMdbgWnd::OnUpdateJump>(ID_MDBG_JUMP_TO_CALL),
        msgmap::OnCommand<&CMdbgWnd::OnRecorder>(ID_MDBG_RECORDER),
        msgmap::OnUpdate<&CMdbgWnd::OnUpdateRecorder>(ID_MDBG_RECORDER),
    });
}

int CMdbgWnd::OnCreate(LPCREATESTRUCT)
{
    SetWindowText(TxLoadString(kTextStack).c_str());
    m_stackVars.clear();
    m_wndStackList.Create(this, IDC_MDBG_STACK_LIST);
    m_wndStackList.SetExtendedStyle(m_wndStackList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_wndStackList.InsertColumn(0, TxLoadString(kTextCall).c_str(), kStackColumnWidth);
    m_wndStackList.m_bDblClkNotify = TRUE;
    m_wndStackList.SetItemCountEx(0);
    m_wndVarList.Create(this, IDC_MDBG_STACK_VAR_LIST);
    m_wndVarList.SetExtendedStyle(m_wndVarList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_wndVarList.InsertColumn(0, TxLoadString(kTextVariable).c_str(), kColumnWidth);
    m_wndVarList.InsertColumn(1, TxLoadString(kTextPrevious).c_str(), kColumnWidth);
    m_wndVarList.InsertColumn(2, TxLoadString(kTextValue).c_str(), kColumnWidth);
    m_wndVarList.SetItemCountEx(0);
    m_pWnd1 = &m_wndStackList;
    m_pWnd2 = &m_wndVarList;
    m_nSplit = kSplitTwo;
    m_dRatio1 = 0.5;
    // Last, because it sets the row counts of both lists, which must exist by then.
    Refresh();
    return 0;
}

void CMdbgWnd::Refresh()
{
    m_stackEntries.clear();
    m_stackVars.clear();
    {
        CMdbgEngineLock lock;
        if (const tagMDBGStack* stack = guiGetMacroStacks(); stack && stack->entries)
            m_stackEntries.assign(stack->entries, stack->entries + stack->count);
        // The variables are a linked list reached through a pointer to its head, and either
        // pointer may be null. The records are copied into a vector so that rows can be found by
        // index.
        tagMDBGStackVarItem** head = guiGetMacroStackVars();
        for (const tagMDBGStackVarItem* item = head ? *head : nullptr; item; item = item->next) {
            m_stackVars.push_back(*item);
            m_stackVars.back().next = nullptr; // the engine's record may go at the next block
        }
    }
    m_wndStackList.SetItemCountEx(m_bLoaded ? static_cast<int>(m_stackEntries.size()) : 0);
    m_nStackVarCount = static_cast<int>(m_stackVars.size());
    m_wndVarList.SetItemCountEx(m_bLoaded ? m_nStackVarCount : 0);
    // The rows have been replaced, so an earlier click no longer stands for a known entry. Jump
    // stays disabled until a row is clicked again.
    m_bStackSelected = false;
}

void CMdbgWnd::UpdateContents()
{
    guiSetMacroStacks();
    Refresh();
}

void CMdbgWnd::ResetContents()
{
    {
        CMdbgEngineLock lock;
        // Calls and their variables are kept in separate engine lists and both must be emptied,
        // otherwise Refresh would copy the remaining one back into the pane.
        guiResetMacroStacks();
        guiResetMacroStackVars();
    }
    Refresh();
}

std::vector<std::pair<UINT, std::wstring>> CMdbgWnd::ToolBarCommands() const
{
    std::vector<std::pair<UINT, std::wstring>> buttons{{ID_MDBG_JUMP_TO_CALL, TxLoadString(kTextJump)}};
    // the recorder is offered only where the settings switch it on
    if (Options().macroRecorder == 1)
        buttons.emplace_back(ID_MDBG_RECORDER, TxLoadString(kTextRecorder));
    return buttons;
}

void CMdbgWnd::OnUpdateRecorder(CCmdUI* cmdUI) { cmdUI->Enable(Options().classicNc != 1); }

std::vector<std::wstring> CMdbgWnd::StackLines()
{
    std::vector<std::wstring> lines;
    // Goes through the list's own cell query, so the result is the text on display: nothing while
    // no program is loaded, even if m_stackEntries still holds a copy.
    for (int row = 0; row < m_wndStackList.GetItemCount(); ++row)
        lines.push_back(m_wndStackList.GetCellInfo(row, 0).strText);
    return lines;
}

std::vector<std::vector<std::wstring>> CMdbgWnd::StackVarRows()
{
    std::vector<std::vector<std::wstring>> rows;
    for (int row = 0; row < m_wndVarList.GetItemCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < 3; ++column)
            rows.back().push_back(m_wndVarList.GetCellInfo(row, column).strText);
    }
    return rows;
}

LRESULT CMdbgWnd::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!cell || cell->nItem < 0)
        return 0;
    // The sender passes its own address in the first parameter, which is how one handler serves
    // both lists.
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &m_wndStackList) {
        if (cell->nItem < static_cast<int>(m_stackEntries.size()) && cell->nSubItem == 0)
            cell->strText = shortName(m_stackEntries[static_cast<size_t>(cell->nItem)].text, kMdbgStackLineChars);
        cell->strTip = cell->strText;
        return 0;
    }
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &m_wndVarList || cell->nItem >= m_nStackVarCount)
        return 0;
    const tagMDBGStackVarItem& item = m_stackVars[static_cast<size_t>(cell->nItem)];
    switch (cell->nSubItem) {
    case 0: cell->strText = shortName(item.name, kMdbgShortNameChars); break;
    // A kind of 0 marks a value as vacant. The previous and the current value each have their own,
    // so a variable set for the first time shows <null> beside its new value.
    case 1: cell->strText = MdbgValueText(item.previousKind != 0, item.previousValue); break;
    case 2:
        cell->strText = MdbgValueText(item.kind != 0, item.value);
        if (item.flags & kMdbgStackVarChanged)
            cell->clrText = m_crChanged;
        break;
    default: break;
    }
    return 0;
}

LRESULT CMdbgWnd::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &m_wndStackList && click && click->nItem >= 0)
        m_bStackSelected = true;
    return 0;
}

LRESULT CMdbgWnd::OnDoubleClick(WPARAM list, LPARAM row)
{
    // Here the second parameter is the row number itself, not a click record as in OnListClick. A
    // double click passes no OnUpdate handler, so it checks the same state as OnUpdateJump.
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &m_wndStackList && CMdbgBasePane::Idle() && m_bLoaded)
        JumpToStackEntry(static_cast<int>(row));
    return 0;
}

void CMdbgWnd::AdjustLayout()
{
    LayOutChildren();
    m_wndStackList.SetColumnWidth(0, GetClientWidth());
}

bool CMdbgWnd::JumpToStackEntry(int row)
{
    // only a row the list shows: a pane with no program keeps its copy but shows none of it
    if (row < 0 || row >= static_cast<int>(m_stackEntries.size()) || row >= m_wndStackList.GetItemCount())
        return false;
    {
        CMdbgEngineLock lock;
        // Anything but 0 means the engine did not take the entry. No source is shown then, and the
        // selection flag stays, so the command remains available.
        if (guiSetMacroStackObj(row) != 0)
            return false;
    }
    if (CWnd* main = GetParent())
        main->SendMessage(UM_MDBG_SHOW_SOURCE, 1, kMdbgShowStackEntry);
    m_bStackSelected = false;
    return true;
}

void CMdbgWnd::OnRecorder()
{
    // the frame keeps the one recorder window
    if (CWnd* main = GetParent())
        main->SendMessage(WM_COMMAND, ID_MDBG_RECORDER, 0);
}

void CMdbgWnd::OnJump()
{
    // Only the one-block state is tested again here; the other conditions were checked by
    // OnUpdateJump when the button was enabled, and JumpToStackEntry checks the row.
    if (CMdbgBasePane::Guarded())
        return;
    const int row = m_wndStackList.GetSelectedItem();
    if (row >= 0)
        JumpToStackEntry(row);
}

void CMdbgWnd::OnUpdateJump(CCmdUI* cmdUI) { cmdUI->Enable(CMdbgBasePane::Idle() && m_bLoaded && m_bStackSelected); }
