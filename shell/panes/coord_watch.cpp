// The coordinate watch pane: the user's named points the views mark, mirrored from the
// engine's watch-point set and written back after every change.
#include "panes/coord_watch.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "modal_host.h"
#include "string_table.h"
#include "tx_edit.h"

namespace {

// Mirrors the engine's watch points in three parallel arrays, in which one row index addresses a
// point's flag, position and name. ReadFromPack fills the arrays and WriteToPack turns them back
// into a set; a change to a point alters the arrays and then goes through StoreToEngine, which
// resizes the list, replaces the engine's whole set and redraws the views. The list asks for its
// cells by message and is answered from the arrays. CoordWatchEditPoint takes the same way with a
// scratch pane, without touching its list.
constexpr long kWatchPointSetting = 9;
// Size of a name in the pack, its terminating zero included.
constexpr size_t kNameChars = 256;
// The axis columns are created 70 wide and set to 50 whenever AdjustLayout runs.
constexpr int kNameWidth = 100, kAxisWidth = 70, kAxisLaidOutWidth = 50;
constexpr int kColumnName = 0;

#include "panes/coord_watch.txres.inc"

std::unique_ptr<tagGUIPackParams> readWatchSet()
{
    // make_unique zeroes a plain structure, so fields the engine does not fill have a known value.
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(kWatchPointSetting, pack.get());
    return pack;
}

} // namespace

const TxMessageMap* CCoordWatch::GetThisMessageMap()
{
    return msgmap::Chain<CCoordWatch, CTxDockablePane>({
        msgmap::OnWmCreate<&CCoordWatch::OnCreate>(),
        msgmap::OnMessage<&CCoordWatch::OnGetItemText>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CCoordWatch::OnItemClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CCoordWatch::OnCanEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CCoordWatch::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CCoordWatch::OnDeleteKey>(UM_LIST_DELETEKEY),
        msgmap::OnMessage<&CCoordWatch::OnListContextMenu>(UM_LIST_RCLICK),
        msgmap::OnCommand<&CCoordWatch::OnAddPoint>(ID_WATCH_ADD_POINT),
        msgmap::OnUpdate<&CCoordWatch::OnUpdateEnableWhenIdle>(ID_WATCH_ADD_POINT),
        msgmap::OnCommand<&CCoordWatch::OnDeletePoint>(ID_WATCH_DELETE_POINT),
        msgmap::OnUpdate<&CCoordWatch::OnUpdateDeletePoint>(ID_WATCH_DELETE_POINT),
        msgmap::OnCommand<&CCoordWatch::OnShowPoints>(ID_WATCH_SHOW_POINTS),
        msgmap::OnUpdate<&CCoordWatch::OnUpdateShowPoints>(ID_WATCH_SHOW_POINTS),
        msgmap::OnCommand<&CCoordWatch::OnClearPoints>(ID_WATCH_CLEAR_POINTS),
        msgmap::OnCommand<&CCoordWatch::OnSetFromWorkCoord>(ID_WATCH_FROM_WORK_COORD),
        msgmap::OnUpdate<&CCoordWatch::OnUpdateEnableWhenIdle>(UM_LIST_CLICK),
    });
}

int CCoordWatch::OnCreate(LPCREATESTRUCT)
{
    SetWindowText(TxLoadString(kCoordWatchPaneTitle).c_str());
    m_wndList.Create(this, IDC_COORD_WATCH_LIST);
    m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_wndList.m_bDeleteNotify = TRUE;
    m_wndList.m_bTabEdit = 1;
    m_wndList.InsertColumn(0, L"Name", kNameWidth);
    // Columns 1 to 3 are X, Y and Z; OnGetItemText and OnEndEdit pick the coordinate by the same
    // numbers.
    for (int axis = 1; axis <= 3; ++axis)
        m_wndList.InsertColumn(axis, axis == 1 ? L"X" : axis == 2 ? L"Y" : L"Z", kAxisWidth);
    m_pWnd1 = &m_wndList;
    m_wndList.SetItemCountEx(0);
    // This also stores the set again, so creating the pane already writes to the engine and
    // redraws the views.
    CoordWatchFillList(false);
    return 0;
}

void CCoordWatch::AdjustLayout()
{
    CTxDockablePane::AdjustLayout();
    m_wndList.SetColumnWidth(0, kNameWidth);
    for (int axis = 1; axis <= 3; ++axis)
        m_wndList.SetColumnWidth(axis, kAxisLaidOutWidth);
}

// Without a chooser service the work-coordinate command is missing here, and so from the context
// menu too, which is built from this list.
std::vector<std::pair<UINT, std::wstring>> CCoordWatch::ToolBarCommands() const
{
    std::vector<std::pair<UINT, std::wstring>> commands;
    for (UINT id : {ID_WATCH_ADD_POINT, ID_WATCH_DELETE_POINT, ID_WATCH_CLEAR_POINTS, ID_WATCH_FROM_WORK_COORD,
                    ID_WATCH_SHOW_POINTS})
        if (id != ID_WATCH_FROM_WORK_COORD || m_services.chooseWorkCoord)
            commands.emplace_back(id, TxLoadString(id));
    return commands;
}

LRESULT CCoordWatch::OnListContextMenu(WPARAM list, LPARAM click)
{
    const auto* at = reinterpret_cast<const TXLISTCLICK*>(click);
    if (!IsOwnList(list) || !at || at->nItem < 0)
        return 0;
    // the pane's commands, as far as they can be given now
    TxPopupMenu menu{TxLoadString(kCoordWatchPaneTitle), {}};
    for (auto& command : ToolBarCommands())
        if (CCmdUIProbe::Query(*this, command.first, FALSE).enabled)
            menu.commands.push_back(std::move(command));
    // A result of 0 means that nothing was chosen; any other id is then run through the pane's own
    // message map.
    const UINT chosen = TxTrackPopupMenu(menu, -1, -1);
    if (chosen)
        OnCmdMsg(chosen, CN_COMMAND, nullptr);
    return 0;
}

// ---- the set and the engine -------------------------------------------------------------

void CCoordWatch::ReadFromPack(const tagGUIPackParams& pack)
{
    // The arrays are replaced, not extended, so changes that were not stored are lost; the scratch
    // pane can be used repeatedly for the same reason.
    shown.clear(), points.clear(), names.clear();
    // Keeps the loop within 15 points whatever count the pack holds; a negative one reads as
    // empty.
    const int count = std::clamp(GuiPackCounts{pack}.ints(), 0, kMostWatchPoints);
    for (int i = 0; i < count; ++i) {
        shown.push_back(GuiSimWatchPoints{pack}.on(i));
        points.push_back({GuiPackPoints{pack}.coord(i, 0), GuiPackPoints{pack}.coord(i, 1), GuiPackPoints{pack}.coord(i, 2)});
        // wcsnlen bounds the read at 256 characters should the name have no terminator.
        const std::wstring name(GuiSimWatchPoints{pack}.name(i), wcsnlen(GuiSimWatchPoints{pack}.name(i), kNameChars));
        names.push_back(name.empty() ? defaultPointName : name);
    }
    // Any value but 1 counts as off, so the switch is written back as 0 or 1.
    showPoints = GuiSimWatchPoints{pack}.display() == 1 ? 1 : 0;
}

void CCoordWatch::WriteToPack(tagGUIPackParams* pack) const
{
    // Points beyond the fifteenth are not written, even if the arrays hold more.
    const size_t count = std::min(points.size(), static_cast<size_t>(kMostWatchPoints));
    GuiPackCounts{*pack}.ints() = static_cast<int32_t>(count);
    GuiSimWatchPoints{*pack}.display() = showPoints;
    for (size_t i = 0; i < count; ++i) {
        GuiSimWatchPoints{*pack}.on(i) = shown[i];
        GuiPackPoints{*pack}.coord(i, 0) = points[i].x, GuiPackPoints{*pack}.coord(i, 1) = points[i].y;
        GuiPackPoints{*pack}.coord(i, 2) = points[i].z;
        // Leaves room for the zero: a name of 300 characters is cut to 255 and terminated at index
        // 255.
        const size_t n = std::min(names[i].size(), kNameChars - 1);
        names[i].copy(GuiSimWatchPoints{*pack}.name(i), n);
        GuiSimWatchPoints{*pack}.name(i)[n] = 0;
    }
}

void CCoordWatch::CoordWatchFillList(bool insertOne)
{
    // the list holds no rows of its own: one row more (insertOne) or a row per point, its
    // count is the arrays' either way, set when the set is stored
    (void)insertOne;
    // Storing what was just read is not idle: the clamped count and the default names given to
    // unnamed points reach the engine this way.
    ReadFromPack(*readWatchSet());
    StoreToEngine();
}

void CCoordWatch::StoreToEngine()
{
    // the list asks only for rows it was told of
    m_wndList.SetItemCountEx(static_cast<int>(points.size()));
    // Starts from an empty pack, so the set is rewritten as a whole and deleted points do not
    // linger.
    auto pack = std::make_unique<tagGUIPackParams>();
    WriteToPack(pack.get());
    guiSetSimSetting(kWatchPointSetting, pack.get(), false);
    // Redrawn only after the engine has the new set, so the views can show the change.
    if (m_services.redrawViews)
        m_services.redrawViews();
}

std::wstring CCoordWatch::NumberText(double value) const
{
    if (m_services.formatNumber)
        return m_services.formatNumber(value);
    // Without a formatting service four decimals are used: 1.23456 gives "1.2346".
    wchar_t buffer[64];
    std::swprintf(buffer, std::size(buffer), L"%.4lf", value);
    return buffer;
}

// ---- the list ---------------------------------------------------------------------------

LRESULT CCoordWatch::OnGetItemText(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // A row beyond the arrays is left unanswered; the arrays, not the list's count, decide what
    // exists.
    if (!IsOwnList(list) || !cell || cell->nItem < 0 || static_cast<size_t>(cell->nItem) >= points.size())
        return 0;
    const auto row = static_cast<size_t>(cell->nItem);
    cell->nEditKind = kListEditText;
    if (cell->nSubItem == kColumnName) {
        cell->strText = names[row];
        cell->bButton = TRUE;
        // The box in the name column is the point's own flag; the switch for all points is
        // showPoints.
        cell->nButtonState = shown[row] ? DFCS_CHECKED : 0;
        return 0;
    }
    const txpos& p = points[row];
    cell->strText = NumberText(cell->nSubItem == 1 ? p.x : cell->nSubItem == 2 ? p.y : p.z);
    cell->nFormat = 2;
    return 0;
}

LRESULT CCoordWatch::OnItemClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // Only a click on the box itself toggles, and only while nothing runs; clicks elsewhere in the
    // row leave the flags alone.
    if (IsOwnList(list) && click && click->bOnButton && click->nSubItem == kColumnName && click->nItem >= 0 &&
        static_cast<size_t>(click->nItem) < shown.size() && !Running() && Idle()) {
        int16_t& flag = shown[static_cast<size_t>(click->nItem)];
        // Normalises as it toggles: any nonzero flag becomes 0, and 0 becomes 1.
        flag = flag ? 0 : 1;
    }
    // Reached by every click, so even one that toggles nothing writes the set and redraws the
    // views.
    StoreToEngine();
    return 0;
}

LRESULT CCoordWatch::OnCanEdit(WPARAM list, LPARAM)
{
    // Answering 0 refuses the edit; OnEndEdit does not test for a run again.
    return IsOwnList(list) && !Running() && Idle() ? 1 : 0;
}

LRESULT CCoordWatch::OnEndEdit(WPARAM list, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    // The text pointer is null when an edit is cancelled; the arrays then stay as they are, though
    // the set is still stored.
    if (IsOwnList(list) && info && info->item.pszText && info->item.iItem >= 0 &&
        static_cast<size_t>(info->item.iItem) < points.size()) {
        const auto row = static_cast<size_t>(info->item.iItem);
        const std::wstring typed = info->item.pszText;
        if (info->item.iSubItem == kColumnName) {
            // An emptied name falls back to the default, the same rule ReadFromPack applies.
            names[row] = typed.empty() ? defaultPointName : typed;
        } else if (info->item.iSubItem >= 1 && info->item.iSubItem <= 3) {
            // read back through the number format: a typed coordinate keeps its decimals
            const double value = std::wcstod(NumberText(std::wcstod(typed.c_str(), nullptr)).c_str(), nullptr);
            // With the four-decimal format a typed 2.34567 is kept as 2.3457, so the stored value
            // is the one displayed. Text that does not start with a number gives 0.
            txpos& p = points[row];
            (info->item.iSubItem == 1 ? p.x : info->item.iSubItem == 2 ? p.y : p.z) = value;
        }
    }
    StoreToEngine();
    return 0;
}

LRESULT CCoordWatch::OnDeleteKey(WPARAM list, LPARAM)
{
    // A refused delete still stores the unchanged set; DeleteSelectedPoint does its own storing.
    if (IsOwnList(list) && !Running() && Idle())
        DeleteSelectedPoint();
    else
        StoreToEngine();
    return 0;
}

std::vector<size_t> CCoordWatch::SelectedRows() const
{
    const int row = m_wndList.GetSelectedItem();
    // No selection gives a negative row, and a selection may point past the arrays; both come back
    // as an empty vector, so the callers' loops do nothing.
    if (row < 0 || static_cast<size_t>(row) >= points.size())
        return {};
    return {static_cast<size_t>(row)};
}

// ---- the pane's commands ----------------------------------------------------------------

void CCoordWatch::OnAddPoint()
{
    // Refused before any array grows, since WriteToPack would drop a sixteenth point.
    if (points.size() >= static_cast<size_t>(kMostWatchPoints)) {
        AfxMessageBox(IDS_WATCH_POINTS_FULL, MB_OK);
        return;
    }
    // All three arrays must grow together, or a row would address different points; the new one
    // starts shown at the origin.
    names.push_back(defaultPointName);
    shown.push_back(1);
    points.push_back({0, 0, 0});
    StoreToEngine();
}

void CCoordWatch::DeleteSelectedPoint()
{
    // Erasing while walking the rows works because SelectedRows returns at most one; with several,
    // each erase would shift the later indices.
    for (size_t row : SelectedRows()) {
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(row));
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(row));
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(row));
    }
    StoreToEngine();
}

void CCoordWatch::OnDeletePoint() { DeleteSelectedPoint(); }

void CCoordWatch::OnClearPoints()
{
    // Resets the selected point to the origin and the default name; the row itself and its shown
    // flag remain.
    for (size_t row : SelectedRows()) {
        points[row] = {0, 0, 0};
        names[row] = defaultPointName;
    }
    StoreToEngine();
}

void CCoordWatch::OnSetFromWorkCoord()
{
    txpos origin{0, 0, 0};
    std::wstring name;
    // A cancelled chooser returns false and leaves the point alone. The chosen position is copied
    // once, so the point does not follow later changes of the work coordinate.
    if (m_services.chooseWorkCoord && m_services.chooseWorkCoord(&origin, &name))
        for (size_t row : SelectedRows()) {
            points[row] = origin;
            names[row] = name.empty() ? defaultPointName : name;
        }
    StoreToEngine();
}

void CCoordWatch::OnShowPoints()
{
    showPoints = showPoints ? 0 : 1;
    // Only the switch is changed in the set the engine has now; the pane's arrays are not written,
    // unlike in StoreToEngine.
    auto pack = readWatchSet();
    GuiSimWatchPoints{*pack}.display() = showPoints;
    guiSetSimSetting(kWatchPointSetting, pack.get(), false);
    if (m_services.redrawViews)
        m_services.redrawViews();
}

// With no idle service set, Idle answers true and the command stays enabled.
void CCoordWatch::OnUpdateEnableWhenIdle(CCmdUI* cmdUI) { cmdUI->Enable(Idle()); }

// Needs a selected row as well, since there is nothing to delete without one.
void CCoordWatch::OnUpdateDeletePoint(CCmdUI* cmdUI) { cmdUI->Enable(Idle() && !SelectedRows().empty()); }

void CCoordWatch::OnUpdateShowPoints(CCmdUI* cmdUI)
{
    cmdUI->Enable(Idle());
    cmdUI->SetCheck(showPoints ? 1 : 0);
}

long CoordWatchEditPoint(const std::wstring& name, double x, double y, double z, CCoordWatch& scratch)
{
    auto pack = readWatchSet();
    // Tested on the engine's own count before reading: with 15 points the new one would become the
    // sixteenth, which WriteToPack leaves out.
    if (GuiPackCounts{*pack}.ints() >= kMostWatchPoints) {
        AfxMessageBox(IDS_WATCH_POINTS_FULL, MB_OK);
        return kShellFailed;
    }
    // Replaces whatever the scratch pane held from an earlier call, so the new point is appended
    // to the engine's current set.
    scratch.ReadFromPack(*pack);
    scratch.shown.push_back(1);
    scratch.points.push_back({x, y, z});
    scratch.names.push_back(name);
    // Turns the common switch on, so the added point is not hidden by an earlier choice to show
    // none.
    scratch.showPoints = 1;
    auto out = std::make_unique<tagGUIPackParams>();
    scratch.WriteToPack(out.get());
    // A pane on display does not learn of the point here. CoordWatchFillList has to reread the set
    // there before its next StoreToEngine, which writes the whole set from that pane's own arrays.
    guiSetSimSetting(kWatchPointSetting, out.get(), false);
    if (scratch.m_services.redrawViews)
        scratch.m_services.redrawViews();
    return 0;
}
