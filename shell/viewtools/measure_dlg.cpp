// The measuring window as a form: a tab control whose two pages hold the thickness inputs
// and the two elements, the Measure button, the result text and the list of the points
// the result involves.
#include "viewtools/measure_dlg.h"

#include <cmath>
#include <memory>

#include "gui_measure.h"
#include "gui_measure_views.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using M = CMeasureMain;
using T = CMeasureThick;
using E = CMeasureTwoElm;

// Runs the engine's thickness and two-element measurements from one window. The two page classes
// keep their inputs in the window's controls and reach them through m_window.
// MeasureFormatResultText ties it together: the visible page packs its controls into a block, the
// engine measures, and the answer goes to the result text and the point list. Points are shown
// relative to the setting origin but exchanged with the engine without that shift, while
// directions are never shifted. Changes of page, mode, element or kind also set the engine's pick
// attribute, which has to match the controls.
constexpr UINT kTextThickness = 20403, kTextGap = 20402, kTextTwoElements = 612, kTextMeasure = 20401,
               kTextClose = 20209, kTextFromFace = 20400, kTextTypedDirection = 20399, kTextPointMenu = 20410,
               kTextLine = 20377, kTextNoThickness = 20421, kTextNothing = 20407, kTextDistance = 20420,
               kTextAngle = 2081, kTextFirstPoint = 20343, kTextSecondPoint = 20344, kTextDifference = 20348;
// Texts of this window whose numbers the program already gives other words: its own (21300 on).
constexpr UINT kTextPointKind = 21300, kTextAxis = 21301, kTextPlaneKind = 21302, kTextPlaneXY = 21303,
               kTextPlaneZX = 21304, kTextPlaneYZ = 21305, kTextStandardPoint = 21306, kTextLastPick = 21307,
               kTextDirX = 21308, kTextDirY = 21309, kTextDirZ = 21310, kTextPointX = 21311, kTextPointY = 21312,
               kTextPointZ = 21313, kTextKind = 21314, kTextElement1 = 21315, kTextElement2 = 21316,
               kTextDirectionFrom = 21317;

#include "viewtools/measure_dlg.txres.inc"

// wide enough for the row names in the window's font
constexpr int kNameColumnWidth = 90, kListWidth = 345;

// The index names a slot of the block, and the gui constants say which point or direction lies
// there.
txpos pointOf(const tagGUIPackParams& p, int i) { return GuiPackPoints{p}.get(i); }
void putPoint(tagGUIPackParams& p, int i, const txpos& v) { GuiPackPoints{p}.set(i, v); }
txpos minus(const txpos& a, const txpos& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
txpos plus(const txpos& a, const txpos& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// A point menu command's text: the axis presets keep the program's words for the axes.
std::wstring menuText(UINT command)
{
    // The axis commands serve as their own text ids, while the planes and the point sources have
    // separate texts. The letter after & is the item's access key. An unknown command gives an
    // empty text.
    switch (command) {
    case E::kFromStandardPoint: return TxLoadString(kTextStandardPoint);
    case E::kFromLastPick: return TxLoadString(kTextLastPick);
    case E::kAxisX: return TxLoadString(command) + L"(&X)";
    case E::kAxisY: return TxLoadString(command) + L"(&Y)";
    case E::kAxisZ: return TxLoadString(command) + L"(&Z)";
    case E::kPlaneXY: return TxLoadString(kTextPlaneXY) + L"(&L)";
    case E::kPlaneZX: return TxLoadString(kTextPlaneZX) + L"(&M)";
    case E::kPlaneYZ: return TxLoadString(kTextPlaneYZ) + L"(&N)";
    default: return {};
    }
}

} // namespace

// ---- thickness page -----------------------------------------------------------------------

bool CMeasureThick::GapMode() { return !m_window.Control(kThickMode).checked; }

void CMeasureThick::FillParams(tagGUIPackParams& p)
{
    const GuiMeasureThick thick{p};
    thick.throughAir() = GapMode() ? 1 : 0;
    thick.givenDirection() = m_window.Control(kDirectionMode).selection == 1 ? 1 : 0;
    // The direction is sent even when the face decides it; givenDirection tells the engine which
    // case holds. It is a vector, so no origin is added.
    putPoint(p, kGuiThickGivenDirection, m_window.ReadPoint(kDirection));
}

void CMeasureThick::ModeClicked()
{
    // The engine and the views are told the same attribute; changing only one would let picks and
    // display follow different modes.
    const long attribute = GapMode() ? kAttrGap : kAttrThick;
    guiSetPickAttr(attribute);
    if (m_window.Services().setViewsPickMode)
        m_window.Services().setViewsPickMode(PICKMODE_MEASURE | attribute);
}

void CMeasureThick::ToggleMode()
{
    // Read before the boxes change, because GapMode looks at kThickMode, which the next line
    // overwrites. Both boxes are written so that exactly one stays checked.
    const bool gap = GapMode();
    m_window.Control(kThickMode).checked = gap;
    m_window.Control(kGapMode).checked = !gap;
    ModeClicked();
}

void CMeasureThick::DirectionModeChanged()
{
    // The fields are only disabled, so a typed direction is still there when the user switches
    // back.
    const bool typed = m_window.Control(kDirectionMode).selection == 1;
    for (UINT i = 0; i < 3; ++i)
        m_window.Control(kDirection + i).enabled = typed;
}

void CMeasureThick::ShowDirection(const txpos& direction) { m_window.ShowPoint(kDirection, direction); }

void CMeasureThick::Shown()
{
    auto p = std::make_unique<tagGUIPackParams>();
    // The block must carry the current controls before the engine starts the page. ModeClicked
    // then replaces the attribute that the other page may have left.
    FillParams(*p);
    guiInitMeasureThick(p.get());
    ModeClicked();
}

// ---- two-element page ---------------------------------------------------------------------

int CMeasureTwoElm::Active() { return m_window.Control(kActive[1]).checked ? 1 : 0; }

void CMeasureTwoElm::SetActive(int element)
{
    // The pair always ends with one box checked; every nonzero element means the second.
    m_window.Control(kActive[0]).checked = element == 0;
    m_window.Control(kActive[1]).checked = element != 0;
}

long CMeasureTwoElm::Kind(int element)
{
    // The list index is used directly as the kind, so the order of the list's items matters. No
    // selection (-1) counts as a point.
    const int selection = m_window.Control(kKind[element]).selection;
    return selection >= kPointKind && selection <= kPlaneKind ? selection : kPointKind;
}

void CMeasureTwoElm::SetAttribute(long attribute)
{
    // Remembered because FillParams needs to know whether a line pick is still at its first stage.
    m_lAttr = attribute;
    guiSetPickAttr(attribute);
    if (m_window.Services().setViewsPickMode)
        m_window.Services().setViewsPickMode(PICKMODE_MEASURE | attribute);
}

// The order here is the order of the menu items: MenuChosen looks up the chosen index in the same
// vector that UpdateControls built the menu from.
std::vector<UINT> CMeasureTwoElm::EnableMenuCommands(long kind)
{
    switch (kind) {
    case kLineKind: return {kAxisX, kAxisY, kAxisZ};
    case kPlaneKind: return {kPlaneXY, kPlaneZX, kPlaneYZ};
    default: return {kFromStandardPoint, kFromLastPick};
    }
}

// Gives an axis by its direction and a plane by its normal, so the XY plane and the Z axis both
// give (0, 0, 1). The point becomes zero, which is the setting origin in shown coordinates. For
// other commands it returns false with both arguments untouched.
bool CMeasureTwoElm::PresetDirection(UINT command, txpos& point, txpos& direction)
{
    switch (command) {
    case kAxisX:
    case kPlaneYZ: direction = {1, 0, 0}; break;
    case kAxisY:
    case kPlaneZX: direction = {0, 1, 0}; break;
    case kAxisZ:
    case kPlaneXY: direction = {0, 0, 1}; break;
    default: return false;
    }
    point = {0, 0, 0};
    return true;
}

void CMeasureTwoElm::UpdateControls()
{
    const int active = Active();
    // Only the active element can be edited, and its direction only when it is a line or a plane,
    // as a point has none.
    for (int e = 0; e < 2; ++e) {
        const bool on = e == active;
        const long kind = Kind(e);
        m_window.Control(kKind[e]).enabled = on;
        m_window.Control(kPointMenu[e]).enabled = on;
        for (UINT i = 0; i < 3; ++i) {
            m_window.Control(kPoint[e] + i).enabled = on;
            m_window.Control(kDirection[e] + i).enabled = on && kind != kPointKind;
        }
        if (on) {
            // the menu offers only what the kind can take
            std::vector<std::wstring> items;
            for (UINT command : EnableMenuCommands(kind))
                items.push_back(menuText(command));
            m_window.SetItems(kPointMenu[e], std::move(items));
        }
    }
    // A plane is picked with the point attribute, like a point. For a line this also returns the
    // two-stage pick to its first stage.
    SetAttribute(Kind(active) == kLineKind ? kAttrLine : kAttrPoint);
}

void CMeasureTwoElm::FillParams(tagGUIPackParams& p)
{
    const GuiMeasureTwoElements two{p};
    // The fields hold coordinates relative to the origin, so it is added for the points: a shown X
    // of 10 with the origin at 100 is sent as 110. ShowPicked subtracts it again.
    const txpos origin = guiGetSettingOrigin();
    two.firstActive() = Active() == 0 ? 1 : 0;
    for (int e = 0; e < 2; ++e) {
        two.kind(e) = static_cast<int32_t>(Kind(e));
        putPoint(p, guiTwoElmPoint(e), plus(m_window.ReadPoint(kPoint[e]), origin));
        putPoint(p, guiTwoElmDirection(e), m_window.ReadPoint(kDirection[e]));
    }
    // a line is picked as an edge first, then along the element as a whole
    if (m_lAttr == kAttrLine)
        SetAttribute(kAttrLineTaken);
}

void CMeasureTwoElm::ShowPicked(const tagGUIPackParams& p)
{
    const txpos origin = guiGetSettingOrigin();
    // The element is fixed before SetActive moves on, so the picked point and direction land in
    // the fields of the element that was active for the pick.
    const int e = Active();
    m_window.ShowPoint(kPoint[e], minus(pointOf(p, guiTwoElmPoint(e)), origin));
    m_window.ShowPoint(kDirection[e], pointOf(p, guiTwoElmDirection(e)));
    // The next pick goes to the other element. UpdateControls must follow, since that element may
    // have another kind and so need another pick attribute.
    SetActive(1 - e);
    UpdateControls();
}

void CMeasureTwoElm::Shown()
{
    auto p = std::make_unique<tagGUIPackParams>();
    // This can move a line's attribute to its second stage. UpdateControls comes last and sets it
    // back, so the page starts with the first stage.
    FillParams(*p);
    guiInitMeasureTwoElm(p.get());
    UpdateControls();
}

void CMeasureTwoElm::ToggleElement()
{
    SetActive(1 - Active());
    UpdateControls();
}

void CMeasureTwoElm::MenuChosen(int element, int item)
{
    // Rebuilt from the kind so that the index means what the menu showed; an index outside it is
    // ignored.
    const std::vector<UINT> commands = EnableMenuCommands(Kind(element));
    if (item < 0 || item >= static_cast<int>(commands.size()))
        return;
    const UINT command = commands[static_cast<size_t>(item)];
    // Both are read first because a point command replaces only the point, and the old direction
    // is then written back unchanged.
    txpos point = m_window.ReadPoint(kPoint[element]);
    txpos direction = m_window.ReadPoint(kDirection[element]);
    if (!PresetDirection(command, point, direction)) {
        txpos machine{};
        if (command == kFromStandardPoint)
            machine = guiGetStdPoint();
        else if (guiStdPickGetPick(&machine) != 0)
            return; // nothing picked yet: the element keeps its point
        // Both point sources answer without the origin shift, so it is applied here before the
        // point is shown.
        point = minus(machine, guiGetSettingOrigin());
    }
    m_window.ShowPoint(kPoint[element], point);
    m_window.ShowPoint(kDirection[element], direction);
}

// ---- the window ---------------------------------------------------------------------------

const TxMessageMap* CMeasureMain::GetThisMessageMap()
{
    return msgmap::Chain<CMeasureMain, CTxFormDialog>({
        msgmap::OnMessage<&CMeasureMain::OnCellInfo>(UM_LIST_CELLINFO),
    });
}

CMeasureMain::CMeasureMain(TxViewToolServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

std::wstring CMeasureMain::FormCancelText() { return TxLoadString(kTextClose); }

std::wstring CMeasureMain::Format(double value) const
{
    return TxViewToolNumber(m_services, value);
}

txpos CMeasureMain::ReadPoint(UINT firstId)
{
    // Needs three consecutive control ids. The texts are the only store of these values, so a
    // later measurement uses the numbers as they were shown.
    return {TxLeadingNumber(Control(firstId).text), TxLeadingNumber(Control(firstId + 1).text),
            TxLeadingNumber(Control(firstId + 2).text)};
}

void CMeasureMain::ShowPoint(UINT firstId, const txpos& point)
{
    Control(firstId).text = Format(point.x);
    Control(firstId + 1).text = Format(point.y);
    Control(firstId + 2).text = Format(point.z);
}

BOOL CMeasureMain::OnInitDialog()
{
    // The base class comes first. The controls are filled next, and ShowPage(0) stays last because
    // it reads them to start the engine's measurement.
    CTxFormDialog::OnInitDialog();
    SetItems(kTabs, {TxLoadString(kTextThickness) + L" / " + TxLoadString(kTextGap), TxLoadString(kTextTwoElements)});
    Control(CMeasureThick::kThickMode).checked = true;
    SetItems(CMeasureThick::kDirectionMode, {TxLoadString(kTextFromFace), TxLoadString(kTextTypedDirection)});
    Control(CMeasureThick::kDirectionMode).selection = 0;
    ShowPoint(CMeasureThick::kDirection, {0, 0, 1});
    // With "from face" selected this disables the three direction fields, which keep the default
    // (0, 0, 1).
    m_thick.DirectionModeChanged();
    // The order must stay point, line, plane, as Kind takes the list index for the kind.
    const std::vector<std::wstring> kinds = {TxLoadString(kTextPointKind), TxLoadString(kTextLine) + L"(" + TxLoadString(kTextAxis) + L")",
                                             TxLoadString(kTextPlaneKind)};
    for (int e = 0; e < 2; ++e) {
        SetItems(CMeasureTwoElm::kKind[e], kinds);
        Control(CMeasureTwoElm::kKind[e]).selection = CMeasureTwoElm::kPointKind;
        ShowPoint(CMeasureTwoElm::kPoint[e], {0, 0, 0});
        ShowPoint(CMeasureTwoElm::kDirection[e], {0, 0, 0});
    }
    // Only the boxes are set here; the enabling of the fields and the pick attribute follow when
    // the second page is shown.
    m_twoElm.SetActive(0);
    Control(kResult).readOnly = true;
    CTxListCtrlEx& list = List(kPoints);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The columns are added only to a list without any, so running this again does not double
    // them.
    if (list.GetColumnCount() == 0) {
        // Integer division: (345 - 70) / 3 gives 91 for each of X, Y and Z.
        const int width = (kListWidth - 70) / 3;
        list.InsertColumn(0, L"", kNameColumnWidth);
        for (const wchar_t* axis : {L"X", L"Y", L"Z"})
            list.InsertColumn(list.GetColumnCount(), axis, width);
    }
    ShowPage(0);
    return TRUE;
}

void CMeasureMain::ShowPage(int page)
{
    // A page number other than 1 opens the thickness page. The page's Shown starts its measurement
    // in the engine each time, also when the same page is chosen again.
    Control(kTabs).selection = page == 1 ? 1 : 0;
    if (Page() == 0)
        m_thick.Shown();
    else
        m_twoElm.Shown();
}

void CMeasureMain::SetRows(std::vector<Row> rows)
{
    // The rows are stored before the count is announced, since the list asks OnCellInfo for texts
    // that come from m_rows.
    m_rows = std::move(rows);
    List(kPoints).SetItemCountEx(static_cast<int>(m_rows.size()));
}

LRESULT CMeasureMain::OnCellInfo(WPARAM, LPARAM info)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(info);
    // A request for a row that no longer exists after the list shrank is left unanswered.
    if (!cell || cell->nItem < 0 || cell->nItem >= static_cast<int>(m_rows.size()))
        return 0;
    const Row& row = m_rows[static_cast<size_t>(cell->nItem)];
    switch (cell->nSubItem) {
    case 0:
        cell->strText = row.name;
        cell->nFormat = 2;
        break;
    // The coordinates are kept as numbers and formatted only when asked for.
    case 1: cell->strText = Format(row.point.x); break;
    case 2: cell->strText = Format(row.point.y); break;
    case 3: cell->strText = Format(row.point.z); break;
    default: break;
    }
    return 0;
}

void CMeasureMain::OnCancel()
{
    // The flag covers both calls below, so code they reach can tell that the window is closing by
    // itself.
    m_bClosingItself = true;
    if (m_services.leavePickMode)
        m_services.leavePickMode();
    // Tested after leavePickMode, which may already have ended the dialog.
    if (!IsEnded())
        EndDialog(IDCANCEL);
    m_bClosingItself = false;
}

void CMeasureMain::OnButton(UINT id)
{
    if (id != kMeasure)
        return;
    // Apply 1 measures from the fields as they stand, without a pick. The views are redrawn
    // afterwards.
    MeasureFormatResultText(this, 1);
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CMeasureMain::OnMenu(UINT id, int item)
{
    for (int e = 0; e < 2; ++e)
        if (id == CMeasureTwoElm::kPointMenu[e])
            m_twoElm.MenuChosen(e, item);
}

void CMeasureMain::FormClicked(UINT id)
{
    // The base class goes first, because the pages read the state of the boxes back from the
    // controls.
    CTxFormDialog::FormClicked(id);
    if (id == CMeasureThick::kThickMode || id == CMeasureThick::kGapMode)
        m_thick.ModeClicked();
    else if (id == CMeasureTwoElm::kActive[0] || id == CMeasureTwoElm::kActive[1])
        m_twoElm.UpdateControls();
}

void CMeasureMain::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kTabs)
        ShowPage(index);
    else if (id == CMeasureThick::kDirectionMode)
        m_thick.DirectionModeChanged();
    else if (id == CMeasureTwoElm::kKind[0] || id == CMeasureTwoElm::kKind[1])
        m_twoElm.UpdateControls();
}

void CMeasureMain::ToggleElement()
{
    // Swaps the active element on the second page, or thickness and gap on the first, and then
    // shows the controls that this code changed.
    if (Page() == 1)
        m_twoElm.ToggleElement();
    else
        m_thick.ToggleMode();
    ShowStatesAgain();
}

void MeasureFormatResultText(CMeasureMain* window, int apply)
{
    if (!window)
        return;
    // Used for the listed points only; lengths and differences do not depend on it.
    const txpos origin = guiGetSettingOrigin();
    auto p = std::make_unique<tagGUIPackParams>();
    std::vector<CMeasureMain::Row> rows;
    if (window->Page() == 0) {
        window->Thick().FillParams(*p);
        const GuiMeasureThick thick{*p};
        // Read before the engine call, because the answer comes back in the same block.
        const int mode = thick.throughAir();
        thick.apply() = static_cast<int16_t>(apply);
        const long c = guiPickMeasureThick(p.get());
        // With 0 the earlier result and list stay as they are.
        if (c == 0)
            return;
        // With apply 0 the direction the engine used goes into the fields; with apply 1 the typed
        // one is left alone.
        if (apply == 0)
            window->Thick().ShowDirection(pointOf(*p, kGuiThickDirection));
        const txpos p1 = pointOf(*p, kGuiThickFirst), p2 = pointOf(*p, kGuiThickSecond);
        std::wstring result;
        if (c == 1) {
            // The length of the vector between the two points: (0, 0, 0) and (3, 4, 0) give 5.
            const txpos d = minus(p2, p1);
            result = TxLoadString(mode == 0 ? kTextThickness : kTextGap) + L" : " +
                     window->Format(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        } else {
            // Code 2 means a point without a thickness there; other codes give the text for
            // nothing found.
            result = TxLoadString(c == 2 ? kTextNoThickness : kTextNothing);
        }
        window->Control(CMeasureMain::kResult).text = result;
        // The first point is listed whatever the code, the second only when c is 1 and there is a
        // measured pair.
        rows.push_back({TxLoadString(kTextFirstPoint), minus(p1, origin)});
        if (c == 1)
            rows.push_back({TxLoadString(kTextSecondPoint), minus(p2, origin)});
    } else {
        window->TwoElm().FillParams(*p);
        const GuiMeasureTwoElements two{*p};
        // Taken before ShowPicked switches the active element, so it still tells which element
        // this pick was for.
        const bool second = two.firstActive() == 0;
        two.typed() = static_cast<int16_t>(apply);
        const long c = guiPickMeasureTwoElm(p.get());
        if (c <= 0)
            return;
        if (apply == 0)
            window->TwoElm().ShowPicked(*p);
        // A pick of the first element only fills its fields and moves on, leaving the earlier
        // result in place. The result appears with the second pick, or at once when the Measure
        // button passes apply 1.
        if (second || apply == 1) {
            const txpos q1 = pointOf(*p, kGuiTwoElmNearest1), q2 = pointOf(*p, kGuiTwoElmNearest2);
            std::wstring& result = window->Control(CMeasureMain::kResult).text;
            if (c == 2) {
                result = TxLoadString(kTextNoThickness);
            } else if (two.valueAlone() == 1) {
                // An angle has no pair of points, so rows stays empty and the list is cleared, as
                // it is for code 2.
                result = TxLoadString(kTextAngle) + L" : " + window->Format(two.value());
            } else {
                result = TxLoadString(kTextDistance) + L" : " + window->Format(two.value());
                rows.push_back({TxLoadString(kTextFirstPoint), minus(q1, origin)});
                rows.push_back({TxLoadString(kTextSecondPoint), minus(q2, origin)});
                // Not shifted, because the origin cancels out: X values 110 and 125 with the
                // origin at 100 are listed as 10 and 25, and their difference as 15.
                rows.push_back({TxLoadString(kTextDifference), minus(q2, q1)});
            }
            window->SetRows(std::move(rows));
        }
        // Needed after a first pick too, since ShowPicked has changed fields and the active
        // element.
        window->ShowStatesAgain();
        return;
    }
    window->SetRows(std::move(rows));
    window->ShowStatesAgain();
}
