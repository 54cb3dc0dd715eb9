// The set-up's item list: cells answered from the set-up's rows, edits carried back at once.
#include "workdlg/set_wrkjig_list.h"

#include <cwchar>
#include <utility>

#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "workdlg/setup_format.h"
#include "workdlg/wcoord_select.h"

namespace {

// These are string table identifiers. The texts are loaded when needed, and EditCell compares an
// edited switch cell with the text of kTextOn, so the drop list and that comparison must use the
// same entry.
constexpr UINT kTextCaption = 29800, kTextCut = 29801, kTextCollision = 29802, kTextColour = 29817,
               kTextDelete = 1101, kTextCopy = 29803, kTextPlacement = 29804, kTextOn = 29805, kTextOff = 29806,
               kTextZero = 29807, kTextFromWorkCoord = 29808, kTextAddWorkCoord = 29809, kTextCopyPos = 29810,
               kTextPastePos = 29811, kTextTopToOrigin = 29812, kTextBottomToOrigin = 29813,
               kTextTopFromPos = 29814, kTextBottomFromPos = 29815;
using L = CSetWrkJigList;

#include "workdlg/set_wrkjig_list.txres.inc"

constexpr int kKindStock = 1, kKindJig = 2, kKindChuck = 3;
// Bits of m_nModeFlags, except kPlainModes, which is a mask that already contains kDisplayOnly
// (0x34 = 0x30 + 0x04). RotationEditable tests for bits outside it: 0x30 leaves none, while 0x32
// leaves 0x02 and so is not plain.
constexpr uint32_t kThreeAxisGrid = 0x01, kFiveAxisGrid = 0x02, kDisplayOnly = 0x04, kPlainModes = 0x34;
// wide enough for a position of four decimals and the words of the switches
constexpr int kNameWidth = 70, kPositionWidth = 80, kRotationWidth = 50, kSwitchWidth = 60;

// The twenty fixed colours of the system's default palette.
constexpr COLORREF kPalette[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                 0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// The reference overload lets EditCell write one coordinate in place, the const one only reads. An
// index other than 0 or 1 gives z, so callers must first bring the column down to 0..2.
double& axisOf(txpos& point, int axis) { return axis == 0 ? point.x : axis == 1 ? point.y : point.z; }
double axisOf(const txpos& point, int axis) { return axis == 0 ? point.x : axis == 1 ? point.y : point.z; }

} // namespace

// An unknown command gives an empty text. SetMenu puts these texts in the same order as
// m_menuCommands.
std::wstring TxPlacementText(UINT command)
{
    switch (command) {
    case L::kZero: return TxLoadString(kTextZero);
    case L::kFromWorkCoord: return TxLoadString(kTextFromWorkCoord);
    case L::kAddWorkCoord: return TxLoadString(kTextAddWorkCoord);
    case L::kCopyPos: return TxLoadString(kTextCopyPos);
    case L::kPastePos: return TxLoadString(kTextPastePos);
    case L::kTopToOrigin: return TxLoadString(kTextTopToOrigin);
    case L::kBottomToOrigin: return TxLoadString(kTextBottomToOrigin);
    case L::kTopFromPos: return TxLoadString(kTextTopFromPos);
    case L::kBottomFromPos: return TxLoadString(kTextBottomFromPos);
    default: return {};
    }
}

// Changes pos, and for kFromWorkCoord also rot, and returns true. False means that neither was
// touched: the chooser was cancelled, or the command is none of those handled here. kCopyPos and
// kPastePos fall in the second group, because they need a stored position that the caller must
// keep.
bool TxRunPlacementCommand(UINT command, txpos& pos, txpos& rot, const txpos& min, const txpos& max,
                           const CoordValueTable* coords, CWnd* parent)
{
    // The centre comes from the extents and the rotation alone; pos does not enter into it. That
    // is why the commands below can either replace pos or shift it by the same value.
    const auto centre = [&](long top) { return guiCalcCenterPosWJ(min, max, rot, top); };
    switch (command) {
    case L::kZero: pos = {0, 0, 0}; return true;
    case L::kFromWorkCoord:
    case L::kAddWorkCoord: {
        CWCoordSelect chooser(parent);
        if (coords)
            chooser.SetCoordItems(*coords);
        if (chooser.DoModal() != IDOK)
            return false;
        // Taking a coordinate replaces position and rotation together. Adding one sums the
        // positions axis by axis and leaves rot as it was: pos (10, 0, 5) with a chosen (100, 20,
        // 0) becomes (110, 20, 5).
        if (command == L::kFromWorkCoord) {
            pos = chooser.m_vPos;
            rot = chooser.m_vSecond;
        } else {
            pos = {pos.x + chooser.m_vPos.x, pos.y + chooser.m_vPos.y, pos.z + chooser.m_vPos.z};
        }
        return true;
    }
    case L::kTopToOrigin:
    case L::kBottomToOrigin: {
        const txpos c = centre(command == L::kTopToOrigin ? 1 : 0);
        // The old position is dropped, so running the command twice gives the same result. With a
        // centre of (10, 0, 50) the item goes to (-10, 0, -50), wherever it stood before.
        pos = {-c.x, -c.y, -c.z};
        return true;
    }
    case L::kTopFromPos:
    case L::kBottomFromPos: {
        const txpos c = centre(command == L::kTopFromPos ? 1 : 0);
        // Here the present position counts as the place where the face centre should come. From
        // pos (100, 0, 20) and centre (10, 0, 50) follows (90, 0, -30). Each further run subtracts
        // the centre again.
        pos = {pos.x - c.x, pos.y - c.y, pos.z - c.z};
        return true;
    }
    default: return false;
    }
}

// Left and right clicks share one handler, since both may change the selection on which the
// buttons depend.
const TxMessageMap* CSetWrkJigList::GetThisMessageMap()
{
    return msgmap::Chain<CSetWrkJigList, CTxFormDialog>({
        msgmap::OnMessage<&CSetWrkJigList::OnGetCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CSetWrkJigList::OnCanEditCell>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CSetWrkJigList::OnCellEdited>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CSetWrkJigList::OnCellClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CSetWrkJigList::OnCellClick>(UM_LIST_RCLICK),
        msgmap::OnMessage<&CSetWrkJigList::OnDeleteKey>(UM_LIST_DELETEKEY),
    });
}

CSetWrkJigList::CSetWrkJigList(Owner owner, CWnd* parent) : TxDynamic(IDD, parent), m_owner(std::move(owner)) {}

BOOL CSetWrkJigList::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    // The order matters: index 0 is "on" and index 1 is "off", and OnGetCellInfo picks the entry
    // from the item's inverted flags.
    m_arrOnOff = {TxLoadString(kTextOn), TxLoadString(kTextOff)};
    m_palette.assign(std::begin(kPalette), std::end(kPalette));
    CTxListCtrlEx& list = List();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Columns are inserted only into a list that has none, so initialising again does not double
    // them.
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(kColName, L"", kNameWidth);
        for (int i = 0; i < 3; ++i)
            list.InsertColumn(kColX + i, std::wstring(1, L"XYZ"[i]).c_str(), kPositionWidth);
        for (int i = 0; i < 3; ++i)
            list.InsertColumn(kColA + i, std::wstring(1, L"ABC"[i]).c_str(), kRotationWidth);
        list.InsertColumn(kColCut, TxLoadString(kTextCut).c_str(), kSwitchWidth);
        list.InsertColumn(kColCollision, TxLoadString(kTextCollision).c_str(), kSwitchWidth);
        list.InsertColumn(kColColor, TxLoadString(kTextColour).c_str(), kSwitchWidth);
    }
    list.m_aComboColumns = {kColCut, kColCollision};
    // The list gets pointers to m_arrOnOff and m_palette, not copies, so both must be filled in
    // place and live as long as the list uses them.
    list.m_aComboItems = {&m_arrOnOff, &m_arrOnOff};
    list.m_aColorColumns = {kColColor};
    list.m_aColorPalettes = {&m_palette};
    list.m_nColorColumns = 5;
    list.m_bCellFocus = TRUE;
    list.m_bTabEdit = 1;
    list.m_bDeleteNotify = TRUE;
    // Only the row count is given to the list; the cell contents are asked for through
    // OnGetCellInfo. The count must therefore follow every change in the size of m_arrItems.
    list.SetItemCountEx(static_cast<int>(m_arrItems.size()));
    SetMenu();
    UpdateButtons();
    return shown;
}

// Builds the command vector and the menu texts in step, because OnMenu receives just an index.
// Before a copy, index 4 is kTopToOrigin; afterwards it is kPastePos and the later commands move
// down by one.
void CSetWrkJigList::SetMenu()
{
    // the paste is offered once a position was copied
    m_menuCommands = {kZero, kFromWorkCoord, kAddWorkCoord, kCopyPos};
    if (m_bClipped)
        m_menuCommands.push_back(kPastePos);
    for (UINT command : {kTopToOrigin, kBottomToOrigin, kTopFromPos, kBottomFromPos})
        m_menuCommands.push_back(command);
    std::vector<std::wstring> texts;
    for (UINT command : m_menuCommands)
        texts.push_back(TxPlacementText(command));
    SetItems(kPlacement, std::move(texts));
}

// The selection is kept by row number, not by item: after a deletion the same number may stand for
// another item. If the number is past the new end, nothing is selected again. The buttons are
// updated last, when rows and selection agree.
void CSetWrkJigList::SetRows(std::vector<WRKJIGITEM> items)
{
    const int selected = List().GetSelectedItem();
    m_arrItems = std::move(items);
    List().SetItemCountEx(static_cast<int>(m_arrItems.size()));
    if (ValidRow(selected))
        List().SelectItem(selected);
    UpdateButtons();
}

void CSetWrkJigList::GetItemData(int row, WRKJIGITEM& out) const
{
    // An invalid row leaves out as the caller passed it, so the caller must set it beforehand if
    // it reads it regardless.
    if (!ValidRow(row))
        return;
    const WRKJIGITEM& item = m_arrItems[static_cast<size_t>(row)];
    out.nKind = item.nKind;
    out.ptPos = item.ptPos;
    out.ptRot = item.ptRot;
    out.crColor = item.crColor;
    out.strName = item.strName;
    out.bNoCut = item.bNoCut;
    out.bNoCollision = item.bNoCollision;
}

void CSetWrkJigList::UpdateButtons()
{
    // All three controls need a selected row, but placement stays available where the set of items
    // is fixed. For example, flags 0x32 without a machine model disable delete and copy only; with
    // a machine model they are enabled again.
    const bool selected = ValidRow(List().GetSelectedItem());
    Control(kPlacement).enabled = selected;
    // where the set-up's items cannot be added or taken away, neither can they here
    const bool fixed = (m_nModeFlags & kThreeAxisGrid) || ((m_nModeFlags & kFiveAxisGrid) && !m_bMachineModel);
    Control(kDelete).enabled = selected && !fixed;
    Control(kCopy).enabled = selected && !fixed;
}

bool CSetWrkJigList::RotationEditable(const WRKJIGITEM& item, int column) const
{
    // a stock turns only where the engine has no other mode than the plain milling ones, and
    // never about A or B on a lathe; a chuck turns only about its spindle's axis
    const bool plainStock = !(m_nModeFlags & ~kPlainModes) && !m_bLathe;
    // This is the C column, the one rotation a chuck can have. A stock needs plainStock here too,
    // so on a lathe its C is closed along with A and B.
    if (column == kColA + 2)
        return item.nKind != kKindStock || plainStock;
    if (item.nKind == kKindChuck)
        return false;
    return item.nKind == kKindJig || plainStock;
}

bool CSetWrkJigList::CollisionShown(const WRKJIGITEM& item) const
{
    if (item.nKind == kKindStock)
        return true;
    // on the 5-axis grid jigs and chucks meet nothing without a machine model
    return !((m_nModeFlags & kFiveAxisGrid) && !m_bMachineModel);
}

bool CSetWrkJigList::ColorShown(const WRKJIGITEM& item) const
{
    // a cut stock's colours are its stock model's
    return item.nKind != kKindStock || (m_nModeFlags & kDisplayOnly);
}

// Asks the same handler that serves the list, so the text returned is exactly what the list is
// given to show.
std::wstring CSetWrkJigList::CellText(int row, int column)
{
    TXLISTCELLINFO cell;
    cell.nItem = row;
    cell.nSubItem = column;
    OnGetCellInfo(reinterpret_cast<WPARAM>(&List()), reinterpret_cast<LPARAM>(&cell));
    return cell.strText;
}

// Editability is derived from the cell's own answer rather than from a second set of rules, so
// display and edit permission cannot drift apart. OnCanEditCell relies on this.
bool CSetWrkJigList::CellEditable(int row, int column)
{
    TXLISTCELLINFO cell;
    cell.nItem = row;
    cell.nSubItem = column;
    OnGetCellInfo(reinterpret_cast<WPARAM>(&List()), reinterpret_cast<LPARAM>(&cell));
    return cell.nEditKind != kListEditNone && cell.bEnabled;
}

LRESULT CSetWrkJigList::OnGetCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &List() || !cell || !ValidRow(cell->nItem))
        return 0;
    const WRKJIGITEM& item = m_arrItems[static_cast<size_t>(cell->nItem)];
    const int column = cell->nSubItem;
    // The item flags say "no cut" and "no collision", so a set flag shows the "off" text at index
    // 1. The empty check covers a cell asked for before OnInitDialog has loaded the texts.
    const auto onOff = [this](int32_t off) { return m_arrOnOff.empty() ? std::wstring() : m_arrOnOff[off ? 1 : 0]; };
    // The kind and text are cleared first, so a cell that matches no case below, such as the cut
    // switch of a jig, stays blank and cannot be edited.
    cell->nEditKind = kListEditNone;
    cell->strText.clear();
    if (column == kColName) {
        cell->strText = item.strName;
        cell->nEditKind = kListEditText;
    } else if (column >= kColX && column < kColA) {
        cell->strText = TxSetupFormat("%.4f", axisOf(item.ptPos, column - kColX));
        cell->nEditKind = kListEditText;
    } else if (column >= kColA && column < kColCut) {
        cell->strText = TxSetupNumberText(axisOf(item.ptRot, column - kColA));
        cell->nEditKind = RotationEditable(item, column) ? kListEditText : kListEditNone;
    } else if (column == kColCut) {
        if (item.nKind == kKindStock) {
            cell->strText = onOff(item.bNoCut);
            cell->nEditKind = kListEditDropList;
        }
    } else if (column == kColCollision) {
        if (CollisionShown(item)) {
            cell->strText = onOff(item.bNoCollision);
            cell->nEditKind = kListEditDropList;
        }
    } else if (column == kColColor) {
        if (ColorShown(item)) {
            cell->strText = L" ";
            cell->clrBack = item.crColor;
            cell->nEditKind = kListEditColor;
            cell->nFormat = 1;
        }
    }
    return 0;
}

LRESULT CSetWrkJigList::OnCanEditCell(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &List() || !info)
        return 0;
    return CellEditable(info->item.iItem, info->item.iSubItem) ? 1 : 0;
}

LRESULT CSetWrkJigList::OnCellEdited(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    // An edit that ends without a text is ignored and the row keeps its value.
    if (reinterpret_cast<CWnd*>(wParam) == &List() && info && info->item.pszText)
        EditCell(info->item.iItem, info->item.iSubItem, info->item.pszText);
    return 0;
}

// Writes one edited text into the row and reports it to the owner. The column ranges rely on the
// order name, X to Z, A to C, cut, collision, colour; a column inserted between them would send
// edits to the wrong field.
void CSetWrkJigList::EditCell(int row, int column, const std::wstring& text)
{
    if (!ValidRow(row) || column < kColName || column > kColColor)
        return;
    WRKJIGITEM& item = m_arrItems[static_cast<size_t>(row)];
    // Any text other than the "on" string counts as off in the two switch columns; the other
    // columns ignore this value.
    const bool on = text == TxLoadString(kTextOn);
    if (column == kColName) {
        item.strName = text;
    } else if (column < kColA) {
        axisOf(item.ptPos, column - kColX) = TxSetupNumber(text);
    } else if (column < kColCut) {
        axisOf(item.ptRot, column - kColA) = TxSetupNumber(text);
    } else if (column == kColCut) {
        // a stock that is not cut is left out of the collision checks too
        item.bNoCut = on ? 0 : 1;
        // Together with the collision case this keeps one rule for edits made here: a stock that
        // is not cut is not checked either. Switching the cut on again leaves the collision switch
        // alone, so "cut on, collision off" remains possible.
        if (!on)
            item.bNoCollision = 1;
    } else if (column == kColCollision) {
        // and a stock checked for collisions again is cut again
        item.bNoCollision = on ? 0 : 1;
        if (on)
            item.bNoCut = 0;
    } else {
        // The colour arrives as a decimal number in the COLORREF layout, with red in the low byte:
        // "255" is pure red. Text without a number gives 0, which is black.
        item.crColor = static_cast<COLORREF>(std::wcstol(text.c_str(), nullptr, 10));
    }
    // This comes last because the owner may answer by calling SetRows, which replaces m_arrItems
    // and would leave the item reference dangling.
    Changed(row, column == kColName);
}

void CSetWrkJigList::Changed(int row, bool nameChanged)
{
    if (m_owner.edited)
        m_owner.edited(row, nameChanged);
}

LRESULT CSetWrkJigList::OnCellClick(WPARAM wParam, LPARAM)
{
    if (reinterpret_cast<CWnd*>(wParam) == &List())
        UpdateButtons();
    return 0;
}

LRESULT CSetWrkJigList::OnDeleteKey(WPARAM wParam, LPARAM)
{
    // The key takes the button's path, so it is subject to the same selection and enabled checks.
    if (reinterpret_cast<CWnd*>(wParam) == &List())
        OnButton(kDelete);
    return 0;
}

void CSetWrkJigList::OnButton(UINT id)
{
    const int row = List().GetSelectedItem();
    if (!ValidRow(row))
        return;
    if (id == kDelete && Control(kDelete).enabled && m_owner.deleteRow) {
        m_owner.deleteRow(row);
        // The owner may have removed the row, so the selection is read afresh for the buttons.
        UpdateButtons();
        } else if (id == kCopy && Control(kCopy).enabled && m_owner.copyRow) {
        m_owner.copyRow(row);
    }
}

void CSetWrkJigList::OnMenu(UINT id, int index)
{
    if (id == kPlacement && index >= 0 && index < static_cast<int>(m_menuCommands.size()))
        RunPlacement(m_menuCommands[static_cast<size_t>(index)]);
}

void CSetWrkJigList::RunPlacement(UINT command)
{
    const int row = List().GetSelectedItem();
    if (!ValidRow(row))
        return;
    WRKJIGITEM& item = m_arrItems[static_cast<size_t>(row)];
    if (command == kCopyPos) {
        // Only the position is kept, not the rotation. It is a copy, so it can still be pasted
        // after the source row has changed or gone.
        m_ptClip = item.ptPos;
        // The menu needs rebuilding only at the first copy; later copies just overwrite the stored
        // position.
        if (!m_bClipped) {
            m_bClipped = true;
            SetMenu();
        }
        return; // nothing of the row changed
    }
    if (command == kPastePos) {
        if (!m_bClipped)
            return;
        item.ptPos = m_ptClip;
    } else if (!TxRunPlacementCommand(command, item.ptPos, item.ptRot, item.ptMin, item.ptMax, m_pCoordItems.get(),
                                      this)) {
        // A cancelled chooser ends here, so the owner is not told of a change that did not happen.
        return;
    }
    Changed(row, false);
}
