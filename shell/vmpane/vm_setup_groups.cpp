// One set-up group edited on a copy: its component, unit, form and points, with the
// component and the points in a preview.
#include "vmpane/vm_setup_groups.h"

#include <algorithm>
#include <iterator>

#include "gui_view.h"
#include "modal_host.h"
#include "string_table.h"
#include "tx_format.h"
#include "vmpane/vm_comp_select.h"
#include "vmpane/vm_strings.h"
#include "workdlg/setup_format.h"

namespace {

constexpr int kToolUnits = 12, kWorkUnits = 4;
// A COLORREF holds red in its lowest byte, so 0x0000FF is red, not blue.
constexpr COLORREF kPointColour = 0xFFFFFF, kHighlightColour = 0x0000FF;

using D = CVmSetSpec;
using S = CVmSetSpecSingle;
using R = CVmSetSpecRot;

#include "vmpane/vm_setup_groups.txres.inc"

constexpr int kStationListWidth = 120, kStationListHeight = 8 * CTxListCtrlEx::kRowHeight;

void setColour(long previewId, long index, COLORREF colour)
{
    guiSetPreviewPointColor(previewId, index, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The three edits from the first id: the triple's values shown, or a typed text taken into
// the triple when it is a number (other texts keep the value until they are).
void showTriple(CTxFormDialog& dialog, UINT first, const txpos& value)
{
    const double values[3] = {value.x, value.y, value.z};
    // The ids first, first + 1 and first + 2 have to belong to the x, y and z edits in that order.
    // readTriple and inTriple rest on the same numbering, so the controls of a triple must stay
    // consecutive.
    for (UINT i = 0; i < 3; ++i)
        dialog.Control(first + i).text = TxSetupNumberText(values[i]);
}
void readTriple(CTxFormDialog& dialog, UINT first, txpos& value)
{
    double* fields[3] = {&value.x, &value.y, &value.z};
    for (UINT i = 0; i < 3; ++i)
        TxReadWholeNumber(dialog.Control(first + i).text, *fields[i]);
}
bool inTriple(UINT id, UINT first) { return id >= first && id < first + 3; }

void showControls(CTxFormDialog& dialog, std::initializer_list<UINT> ids, bool shown)
{
    for (UINT id : ids)
        dialog.Control(id).visible = shown;
}

} // namespace

CVmSetSpecRotAngle::CVmSetSpecRotAngle()
    : TxDynamic<CVmSetSpecRotAngle, CTxFormDialog, "CVmSetSpecRotAngle">(IDD_VM_SET_SPEC_ROT_ANGLE)
{
}

BOOL CVmSetSpecRotAngle::OnInitDialog()
{
    m_strCount = TxFormatString(L"%ld", m_nCount);
    // Only the upper limit comes from a constant. The 2 is part of the text and has to be changed
    // by hand together with kLeast, which OnOK checks.
    Control(kLabel).text = VmText(20084) + TxFormatString(L" [ 2 - %ld ]", kMost);
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDD_VM_SET_SPEC_ROT_ANGLE).c_str());
    return TRUE;
}

void CVmSetSpecRotAngle::OnOK()
{
    UpdateData(true);
    // The number is read as a double, so fractions have to be refused separately: 2.5 becomes 2 in
    // the cast, differs from the value read and is rejected. On any refused text the dialog stays
    // open and m_nCount keeps its old value.
    double count = 0;
    if (!TxReadWholeNumber(m_strCount, count) || count != static_cast<double>(static_cast<long>(count)) ||
        count < kLeast || count > kMost)
        return;
    m_nCount = static_cast<long>(count);
    EndDialog(IDOK);
}

// Keeps a pointer to the caller's point, so typed values land directly in the dialog's m_info with
// no step to copy them back. Show and OnTyped use both pointers without a check and may run only
// after this.
void CVmSetSpecSingle::Create(txpos* point, CVmSetSpec* parent)
{
    m_pPoint = point;
    m_pParent = parent;
    parent->Control(kLabel).text = VmText(20066);
    showTriple(*parent, kX, *point);
}

void CVmSetSpecSingle::Show(bool shown) { showControls(*m_pParent, {kLabel, kX, kY, kZ}, shown); }

bool CVmSetSpecSingle::OnTyped(UINT id)
{
    // False tells CVmSetSpec::FormTyped that the edit is not one of this page's, and the rotation
    // page is then asked.
    if (!inTriple(id, kX))
        return false;
    readTriple(*m_pParent, kX, *m_pPoint);
    m_pParent->RedrawPoints(0);
    return true;
}

// Needs a group whose baseIndex is already within the stations, because ShowValues uses it as an
// index unchecked. CVmSetSpec::OnInitDialog corrects it before calling this.
void CVmSetSpecRot::Create(tagGUIVmSetSpecInfo* group, CVmSetSpec* parent)
{
    m_pGroup = group;
    m_pParent = parent;
    const std::pair<UINT, UINT> labels[] = {
        {kCountLabel, 20084}, {kCentreLabel, 20102}, {kAxisLabel, 20336}, {kBaseLabel, 20066}};
    for (const auto& [id, text] : labels)
        parent->Control(id).text = VmText(text);
    ShowValues();
    m_nCurStation = group->baseIndex;
    CTxListCtrlEx& list = parent->List(kStations);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, VmText(20148).c_str(), 50);
    list.InsertColumn(1, VmText(2081).c_str(), 70);
    list.SetClientSize(kStationListWidth, kStationListHeight);
    BuildRowMap();
    if (!m_rowMap.empty())
        list.SelectItem(0);
    EnableByCount(static_cast<int>(m_rowMap.size()));
}

// The axis box offers the rotary directions; a group whose code is not one of them shows
// the first, and keeps its code until the user chooses.
void CVmSetSpecRot::ShowValues()
{
    showTriple(*m_pParent, kBase, m_pGroup->points[m_pGroup->baseIndex]);
    showTriple(*m_pParent, kCentre, m_pGroup->centre);
    showTriple(*m_pParent, kTilt, m_pGroup->tilt);
    std::vector<std::wstring> names;
    m_axisCodes.clear();
    for (const std::wstring& name : m_dirCtrl.Names()) {
        const long code = m_dirCtrl.GetCode(name);
        if (!m_dirCtrl.IsRotary(code))
            continue;
        // Name and code are added together, so entry i of the axis box always belongs to
        // m_axisCodes[i]. OnSelected turns the chosen index back into a code this way, and
        // skipping a direction has to skip both.
        names.push_back(name);
        m_axisCodes.push_back(code);
    }
    m_pParent->SetItems(kAxis, names);
    const auto at = std::find(m_axisCodes.begin(), m_axisCodes.end(), static_cast<long>(m_pGroup->rotationAxis));
    m_pParent->Control(kAxis).selection = at == m_axisCodes.end() ? 0 : static_cast<int>(at - m_axisCodes.begin());
}

void CVmSetSpecRot::Show(bool shown)
{
    showControls(*m_pParent,
                 {kBaseLabel, kBase, kBase + 1, kBase + 2, kCentreLabel, kCentre, kCentre + 1, kCentre + 2, kAxisLabel,
                  kAxis, kCountLabel, kStations, kDivide},
                 shown);
    // the tilt of the axis is kept, not edited
    showControls(*m_pParent, {kTilt, kTilt + 1, kTilt + 2}, false);
}

// m_rowMap turns list rows into station indexes, as unused stations are left out. With pointCount
// 4 and used flags 1, 0, 1, 1 the rows 0, 1, 2 stand for stations 0, 2, 3. It has to be rebuilt
// whenever the flags change.
void CVmSetSpecRot::BuildRowMap()
{
    m_rowMap.clear();
    // The count comes from the group's data, so it is limited to the size of the arrays before it
    // is used as a loop bound.
    const int count = std::clamp(static_cast<int>(m_pGroup->pointCount), 0, kGuiVmSpecStations);
    for (int i = 0; i < count; ++i)
        if (m_pGroup->used[i] != 0)
            m_rowMap.push_back(i);
    m_pParent->List(kStations).SetItemCountEx(static_cast<int>(m_rowMap.size()));
}

// With fewer than two stations the list and the coordinate edits are disabled. The axis box and
// the divide button are left alone, so a group with one station can still be divided.
void CVmSetSpecRot::EnableByCount(int count)
{
    const bool enabled = count >= 2 && count <= kGuiVmSpecStations;
    m_pParent->List(kStations).EnableWindow(enabled);
    for (UINT first : {kBase, kCentre, kTilt})
        for (UINT i = 0; i < 3; ++i)
            m_pParent->Control(first + i).enabled = enabled;
}

// A new base point, centre or axis can move every station, so the preview is refilled as a whole,
// and only after the engine has calculated the group.
void CVmSetSpecRot::Recompute()
{
    guiCalcRotSetSpec(m_pGroup, -1);
    m_pParent->RedrawPoints(-1);
}

bool CVmSetSpecRot::OnTyped(UINT id)
{
    // The base edits write to the station baseIndex names, not to station 0. The new value has to
    // be in the group before Recompute reads it.
    if (inTriple(id, kBase))
        readTriple(*m_pParent, kBase, m_pGroup->points[m_pGroup->baseIndex]);
    else if (inTriple(id, kTilt))
        readTriple(*m_pParent, kTilt, m_pGroup->tilt);
    else if (inTriple(id, kCentre))
        readTriple(*m_pParent, kCentre, m_pGroup->centre);
    else
        return false;
    Recompute();
    return true;
}

bool CVmSetSpecRot::OnSelected(UINT id, int index)
{
    if (id != kAxis)
        return false;
    // An index outside the codes, such as -1 for no selection, keeps the present axis.
    if (index >= 0 && index < static_cast<int>(m_axisCodes.size())) {
        m_pGroup->rotationAxis = static_cast<int32_t>(m_axisCodes[static_cast<size_t>(index)]);
        Recompute();
    }
    return true;
}

bool CVmSetSpecRot::OnButton(UINT id)
{
    if (id != kDivide)
        return false;
    CVmSetSpecRotAngle ask;
    ask.m_nCount = static_cast<long>(m_rowMap.size());
    // The question comes only after a count has been accepted, because dividing replaces the
    // present stations and angles. Refusing either dialog leaves the group untouched.
    if (ask.DoModal() == IDOK && AfxMessageBox(VmText(40108).c_str(), MB_YESNO | MB_ICONQUESTION, 40108) == IDYES)
        Divide(ask.m_nCount);
    return true;
}

// Spreads count stations evenly over the full circle, starting from the present base point: a
// count of 4 gives 0, 90, 180 and 270 degrees. The count indexes the arrays unchecked, so the
// caller has to keep it within the stations; CVmSetSpecRotAngle limits it to kMost.
void CVmSetSpecRot::Divide(long count)
{
    tagGUIVmSetSpecInfo& group = *m_pGroup;
    // The base is copied before anything is reset, since it may sit at another station. If
    // baseIndex was 2, the point of station 2 becomes that of station 0, and setting baseIndex to
    // 0 first would lose it.
    const txpos base = group.points[group.baseIndex];
    const int slots = std::clamp(static_cast<int>(group.pointCount), 0, kGuiVmSpecStations);
    // Flags of the former division have to go first. Going from 6 stations to 4 would otherwise
    // leave stations 4 and 5 in use with their old angles.
    std::fill(group.used, group.used + slots, int16_t{0});
    group.baseIndex = 0;
    group.angles[0] = 0;
    group.points[0] = base;
    group.used[0] = 1;
    for (long i = 1; i < count; ++i) {
        group.angles[i] = static_cast<double>(i) * (360.0 / static_cast<double>(count));
        group.used[i] = 1;
    }
    m_nCurStation = 0;
    // The row map is read from the flags and the engine works on the angles, so both steps follow
    // the loop. The redraw comes after the calculation to show the new points.
    BuildRowMap();
    guiCalcRotSetSpec(m_pGroup, -1);
    m_pParent->RedrawPoints(-1);
    EnableByCount(static_cast<int>(count));
}

void CVmSetSpecRot::CellInfo(TXLISTCELLINFO& cell) const
{
    if (cell.nItem < 0 || cell.nItem >= static_cast<int>(m_rowMap.size()))
        return;
    // The row is translated first, as it is not the station index once stations are missing. If
    // row 1 stands for station 2, the first column shows 3.
    const long station = m_rowMap[static_cast<size_t>(cell.nItem)];
    if (cell.nSubItem == 0) {
        cell.strText = TxFormatString(L"%ld", station + 1);
    } else {
        cell.strText = TxSetupNumberText(m_pGroup->angles[station]);
        cell.nFormat = 2;
    }
    // The base station's row is coloured in both columns, since this runs for each cell asked for.
    if (station == m_pGroup->baseIndex) {
        cell.clrBack = kBaseBack;
        cell.clrText = kBaseText;
    }
}

void CVmSetSpecRot::OnClick(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rowMap.size()))
        return;
    // The station is remembered as well as highlighted, because RedrawPoints takes it from here to
    // highlight the same point after a full redraw.
    m_nCurStation = m_rowMap[static_cast<size_t>(row)];
    m_pParent->HighlightPoint(m_nCurStation);
}

const TxMessageMap* CVmSetSpec::GetThisMessageMap()
{
    return msgmap::Chain<CVmSetSpec, CTxFormDialog>({
        msgmap::OnMessage<&CVmSetSpec::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CVmSetSpec::OnListClick>(UM_LIST_CLICK),
    });
}

CVmSetSpec::CVmSetSpec() : TxDynamic<CVmSetSpec, CVmPreviewDialog, "CVmSetSpec">(IDD_VM_SET_SPEC) {}

CTxListCtrlEx* CVmSetSpec::FormList(UINT id) { return id == CVmSetSpecRot::kStations ? &List(id) : nullptr; }

BOOL CVmSetSpec::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDD_VM_SET_SPEC).c_str());
    const std::pair<UINT, UINT> texts[] = {{kNameLabel, 20330}, {kUnitLabel, 20340}, {kFormLabel, 20081}};
    for (const auto& [id, text] : texts)
        Control(id).text = VmText(text);
    Control(kName).text = VmComponentName(m_info.componentId);
    Control(kName).readOnly = true;
    std::vector<std::wstring> tools, works;
    for (long n = 1; n <= kToolUnits; ++n)
        tools.push_back(TxFormatString(L"TUD %ld", n));
    for (long n = 1; n <= kWorkUnits; ++n)
        works.push_back(TxFormatString(L"WUD %ld", n));
    SetItems(kToolBox, tools);
    SetItems(kWorkBox, works);
    // The stored unit is brought into the range of its box: a negative one becomes 0 and one too
    // large becomes the last entry. The box of the other kind starts at its first entry.
    const int unit = std::max<int>(m_info.unitIndex, 0);
    Control(kToolBox).selection = m_info.workUnit ? 0 : std::min(unit, kToolUnits - 1);
    Control(kWorkBox).selection = m_info.workUnit ? std::min(unit, kWorkUnits - 1) : 0;
    // This has to come before m_rot.Create, which reads points[baseIndex] while it fills its
    // edits.
    if (m_info.baseIndex < 0 || m_info.baseIndex >= kGuiVmSpecStations)
        m_info.baseIndex = 0;
    ShowComponent(std::max<long>(m_info.componentId, 0));
    OpenPreview();
    // Both pages get addresses inside m_info and edit it in place, so m_info must not be moved or
    // replaced by another object while the dialog is open.
    m_single.Create(&m_info.points[0], this);
    m_rot.Create(&m_info, this);
    // UpdateState switches the pages only for form 0 or 1. With any other form code the single
    // page chosen here stays visible.
    m_single.Show(true);
    m_rot.Show(false);
    UpdateState();
    // a new work group keeps the first work unit: its box is not offered
    Control(kWorkBox).visible = false;
    return TRUE;
}

// Derives the check marks, the enabled boxes, the visible page and the preview points from m_info
// alone. Handlers therefore change m_info first and call this afterwards.
void CVmSetSpec::UpdateState()
{
    const bool work = m_info.workUnit != 0;
    Control(kToolUnit).checked = !work;
    Control(kWorkUnit).checked = work;
    // A work unit has no choice of form; FormClicked has already set it to a single point when the
    // user switches to it.
    for (UINT id : {kSingle, kRotation, kToolBox})
        Control(id).enabled = !work;
    Control(kWorkBox).enabled = work;
    if (m_info.form == 0 || m_info.form == 1) {
        const bool single = m_info.form == 0;
        Control(kSingle).checked = single;
        Control(kRotation).checked = !single;
        m_single.Show(single);
        m_rot.Show(!single);
        RedrawPoints(single ? 0 : -1);
    }
    RedrawPreviewNow();
}

void CVmSetSpec::DrawPoint(long previewId, long index)
{
    // Labels count from 1 but leave out the first number: index 0 is P, index 1 is P2, index 2 is
    // P3.
    const std::wstring label = index == 0 ? std::wstring(L"P") : TxFormatString(L"P%ld", index + 1);
    guiCreatePreviewPoint(previewId, index, &m_info.points[index], label.c_str(), 0);
    // The colour depends on m_nHighlight, so a caller that changes the highlighted station has to
    // set it before drawing.
    setColour(previewId, index, index == m_nHighlight ? kHighlightColour : kPointColour);
}

// A single point shows point 0 only; a rotation set every station in use.
void CVmSetSpec::FillPoints(long previewId)
{
    // The old points are removed before drawing, or stations no longer in use would remain in the
    // preview.
    guiDestroyPreviewPoint(previewId, -1);
    if (m_info.form == 0) {
        DrawPoint(previewId, 0);
        return;
    }
    const int count = std::clamp(static_cast<int>(m_info.pointCount), 0, kGuiVmSpecStations);
    for (long i = 0; i < count; ++i)
        if (m_info.used[i] == 1)
            DrawPoint(previewId, i);
}

// A negative index refills the whole set, and another one redraws just that station. In the single
// form the index does not matter: everything is refilled and point 0 highlighted. Without a
// preview there is nothing to do, so the pages may call this at any time after Create.
void CVmSetSpec::RedrawPoints(long which)
{
    if (PreviewId() < 0)
        return;
    if (which < 0 || m_info.form == 0) {
        // Set before FillPoints, because DrawPoint compares each station with it to pick the
        // colour.
        m_nHighlight = m_info.form == 0 ? 0 : m_rot.CurrentStation();
        FillPoints(PreviewId());
    } else {
        DrawPoint(PreviewId(), std::min<long>(which, kGuiVmSpecStations - 1));
    }
    // This also repaints the preview, so the callers need no repaint of their own.
    HighlightPoint(m_nHighlight);
}

void CVmSetSpec::HighlightPoint(long index)
{
    if (index < 0 || index >= kGuiVmSpecStations)
        return;
    if (PreviewId() >= 0) {
        // The old point loses its colour before the new one gets it. In the reverse order,
        // highlighting the same station again would leave it in the plain colour.
        setColour(PreviewId(), m_nHighlight, kPointColour);
        setColour(PreviewId(), index, kHighlightColour);
    }
    m_nHighlight = index;
    RedrawPreviewNow();
}

// Changes only the unit kind, form and point count. The points, angles and used flags stay, so a
// user who goes from rotation to single and back finds the stations again; OnOK is what drops
// them.
void CVmSetSpec::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kToolUnit) {
        m_info.workUnit = 0;
    } else if (id == kWorkUnit) {
        m_info.workUnit = 1;
        // Going back to a tool unit does not restore the earlier form, so the group remains a
        // single point until the user chooses rotation.
        m_info.form = 0;
        m_info.pointCount = 1;
    } else if (id == kSingle) {
        m_info.form = 0;
        m_info.pointCount = 1;
    } else if (id == kRotation) {
        m_info.form = 1;
        m_info.pointCount = kGuiVmSpecStations;
    } else {
        // Other controls do not affect the state, and leaving here avoids a needless redraw.
        return;
    }
    UpdateState();
}

void CVmSetSpec::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    // The rotation page sees the edit only when the single page has not taken it, so each edit is
    // handled by one page at most.
    if (!m_single.OnTyped(id))
        m_rot.OnTyped(id);
}

void CVmSetSpec::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    m_rot.OnSelected(id, index);
}

void CVmSetSpec::OnButton(UINT id)
{
    if (id == kChoose)
        ChooseComponent();
    else
        m_rot.OnButton(id);
}

void CVmSetSpec::ChooseComponent()
{
    CVmCompSelect chooser;
    // The chooser starts at the present component, or at 0 when none is set. A cancel leaves name,
    // component and group number unchanged.
    if (chooser.DoModalSelect(std::max<long>(m_info.componentId, 0), 0) != IDOK)
        return;
    Control(kName).text = chooser.m_strSelName;
    m_info.componentId = static_cast<int32_t>(chooser.m_nSelId);
    // The group number has to follow the component, because the list dialog compares it on OK to
    // find two entries for the same group.
    m_info.group = static_cast<int32_t>(guiGetCompGroupNo(chooser.m_nSelId));
    ShowComponent(chooser.m_nSelId);
}

LRESULT CVmSetSpec::OnCellInfo(WPARAM, LPARAM lParam)
{
    if (auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam))
        m_rot.CellInfo(*cell);
    return 0;
}

LRESULT CVmSetSpec::OnListClick(WPARAM, LPARAM lParam)
{
    if (const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam))
        m_rot.OnClick(click->nItem);
    return 0;
}

void CVmSetSpec::OnOK()
{
    // A group without a component is refused and the dialog stays open. This is how a newly added
    // group, which starts at component 0, is kept out of the list until one is chosen.
    if (m_info.componentId <= 0) {
        AfxMessageBox(VmText(40095).c_str(), MB_OK | MB_ICONERROR, 40095);
        return;
    }
    // The unit is read from the box of the chosen kind only now, so m_info.unitIndex is out of
    // date while the dialog is open. No selection counts as the first unit.
    const int box = m_info.workUnit ? Control(kWorkBox).selection : Control(kToolBox).selection;
    m_info.unitIndex = static_cast<int16_t>(std::max(box, 0));
    if (Control(kSingle).checked) {
        // A group that was a rotation set before would otherwise carry its other stations along as
        // used. After this only station 0 is marked, in agreement with a point count of 1.
        std::fill(m_info.used + 1, m_info.used + kGuiVmSpecStations, int16_t{0});
        m_info.pointCount = 1;
        m_info.used[0] = 1;
        if (m_info.baseIndex != 0) {
            m_info.points[0] = m_info.points[m_info.baseIndex];
            m_info.seconds[0] = m_info.seconds[m_info.baseIndex];
            m_info.baseIndex = 0;
        }
    }
    Close(IDOK);
}
