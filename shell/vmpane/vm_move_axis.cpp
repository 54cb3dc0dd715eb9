// The moving-axis dialog over the engine's axis slots.
#include "vmpane/vm_move_axis.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "gui_vm_views.h"
#include "string_table.h"
#include "tx_format.h"
#include "vmpane/vm_comp_select.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_properties_wnd.h"
#include "vmpane/vm_strings.h"
#include "workdlg/setup_format.h"

namespace {

constexpr UINT kTitle = IDD_VM_MOVE_AXIS, kLabelText = 20585, kCloseText = 20209, kAllZeroText = 2179,
               kAddText = 1524, kRemoveText = 1101, kZeroText = 32914, kUpText = 32915, kDownText = 32916;

using D = CVmMoveAxis;
#include "vmpane/vm_move_axis.txres.inc"

constexpr int kDirectionEntries = 32;
// What the engine reads as no direction, and a property the list does not have.
constexpr int kNoDirection = -1;
constexpr int kNoRow = -1;
// The lists open at these sizes (every axis slot and property row in sight); the form may
// give them more.
constexpr int kListWidth = 380, kAxisListHeight = 16 * CTxListCtrlEx::kRowHeight,
              kPropertyListHeight = 13 * CTxListCtrlEx::kRowHeight, kCompListHeight = 5 * CTxListCtrlEx::kRowHeight;
constexpr long kFirstRotaryCode = 7;
constexpr UINT IDS_LIMITS_INVERTED = 40099;

// The property list's rows: a heading (id 0) or a property with its label and help text.
struct PropertyLine {
    long id;
    UINT label;
    UINT help;
};
constexpr PropertyLine kPropertyRows[] = {
    {0, 20422, 0},
    {D::kLinearStep, 20423, 20425},
    {D::kRotaryStep, 20424, 20426},
    {0, 20334, 0},
    {D::kName, 20327, 20479},
    {D::kDirection, 20503, 20504},
    {D::kAngleA, IDS_VM_ANGLE_A, 20506},
    {D::kAngleB, IDS_VM_ANGLE_B, 20506},
    {D::kAngleC, IDS_VM_ANGLE_C, 20506},
    {D::kLimitOn, 20323, 20454},
    {D::kUpper, 20571, 20364},
    {D::kLower, 20572, 20365},
};

// The limit switch and the limits are the machine definition's while the engine takes them
// from there: shown, not edited.
bool limitFromDefinition(long id)
{
    return (id == D::kLimitOn || id == D::kUpper || id == D::kLower) && guiGetAxisLimitByMch();
}

std::wstring fixed(const wchar_t* format, double value) { return TxFormatString(format, value); }

// A typed number, or false after telling the user the text is not one.
bool readNumber(const std::wstring& text, double& value)
{
    if (TxReadWholeNumber(text, value))
        return true;
    VmRefuse(IDS_VM_NUMBER_REFUSED, text);
    return false;
}

} // namespace

CVmMoveDirCtrl::CVmMoveDirCtrl()
{
    auto block = std::make_unique<tagGUIPackParams>();
    const GuiMoveDirections dirs{*block};
    const GuiPackCounts count{*block};
    if (guiGetMoveDirType(block.get()) != 0)
        return;
    for (int k = 0; k < count.flags() && k < kDirectionEntries; ++k) {
        dirs.keyword(k)[kGuiTextChars - 1] = 0;
        m_names.emplace_back(dirs.keyword(k));
        m_codes.push_back(dirs.code(k));
        m_rotary.push_back(static_cast<int16_t>(dirs.rotary(k)));
    }
}

std::wstring CVmMoveDirCtrl::GetName(long code) const
{
    const auto at = std::find(m_codes.begin(), m_codes.end(), code);
    return at == m_codes.end() ? std::wstring() : m_names[static_cast<size_t>(at - m_codes.begin())];
}

long CVmMoveDirCtrl::GetCode(const std::wstring& name) const
{
    const auto at = std::find(m_names.begin(), m_names.end(), name);
    return at == m_names.end() ? kNoDirection : m_codes[static_cast<size_t>(at - m_names.begin())];
}

bool CVmMoveDirCtrl::IsRotary(long code) const
{
    const auto at = std::find(m_codes.begin(), m_codes.end(), code);
    return at != m_codes.end() && m_rotary[static_cast<size_t>(at - m_codes.begin())] != 0;
}

const TxMessageMap* CVmMoveAxis::GetThisMessageMap()
{
    return msgmap::Chain<CVmMoveAxis, CTxFormDialog>({
        msgmap::OnMessage<&CVmMoveAxis::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CVmMoveAxis::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CVmMoveAxis::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CVmMoveAxis::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CVmMoveAxis::OnListClick>(UM_LIST_RCLICK),
    });
}

CVmMoveAxis::CVmMoveAxis(CVmPropertiesWnd* owner)
    : TxDynamic<CVmMoveAxis, CTxFormDialog, "CVmMoveAxis">(IDD_VM_MOVE_AXIS), m_owner(owner),
      m_onOff{VmText(IDS_VM_ON), VmText(IDS_VM_OFF)}
{
}

BOOL CVmMoveAxis::Create(CWnd* parent)
{
    m_pParentWnd = parent;
    AfxGetBackend().ShowModeless(*this);
    return TRUE;
}

std::wstring CVmMoveAxis::FormOkText() { return VmText(kCloseText); }

CTxListCtrlEx* CVmMoveAxis::FormList(UINT id)
{
    return id == kAxisList || id == kCompList || id == kPropertyList ? &List(id) : nullptr;
}

BOOL CVmMoveAxis::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    m_axisProp = {};
    m_curAxis = 0;
    SetupAxisList();
    SetupCompList();
    SetupPropertyList();
    ReloadComponents();
    LoadAxisProperties();
    List(kAxisList).SelectItem(m_curAxis);
    guiSetShowMoveAxis(m_curAxis);
    return TRUE;
}

void CVmMoveAxis::ReadAxisList()
{
    m_bAxisListRead = guiGetMoveAxisList(&m_axisList) == 0;
    if (!m_bAxisListRead)
        m_axisList = {};
}

void CVmMoveAxis::SetupAxisList()
{
    CTxListCtrlEx& list = List(kAxisList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (UINT heading : {20335u, 20327u, 20434u, 20337u})
        list.InsertColumn(list.GetColumnCount(), VmText(heading).c_str(), 60);
    list.m_bCellFocus = TRUE;
    list.m_bTabEdit = 1;
    ReadAxisList();
    list.SetClientSize(kListWidth, kAxisListHeight);
    list.SetItemCountEx(m_bAxisListRead ? kGuiVmMoveAxes : 0);
    std::copy(std::begin(m_axisList.values), std::end(m_axisList.values), m_target.begin());
    list.SetColumnWidthRatio({20, 28, 27, 25});
}

void CVmMoveAxis::SetupCompList()
{
    CTxListCtrlEx& list = List(kCompList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, VmText(20330).c_str(), 30);
    for (const wchar_t* heading : {L"X", L"Y", L"Z"})
        list.InsertColumn(list.GetColumnCount(), heading, 30);
    list.m_bCellFocus = TRUE;
    list.m_bTabEdit = 1;
    list.SetClientSize(kListWidth, kCompListHeight);
    list.SetColumnWidthRatio({40, 20, 20, 20});
}

// The axis's properties as rows of a two-column list; a value cell is edited in place.
void CVmMoveAxis::SetupPropertyList()
{
    tagGUIPackParams block{};
    const GuiVmProperty vm{block};
    guiGetVmProperty(&block);
    m_linearStep = vm.linearStep();
    m_rotaryStep = vm.rotaryStep();
    CTxListCtrlEx& list = List(kPropertyList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, VmText(IDS_VM_PROPERTY).c_str(), 120);
    list.InsertColumn(1, VmText(IDS_VM_VALUE).c_str(), 120);
    list.m_bCellFocus = TRUE;
    list.m_aComboColumns = {1};
    list.SetItemCountEx(static_cast<int>(std::size(kPropertyRows)));
    list.SetClientSize(kListWidth, kPropertyListHeight);
    list.SetColumnWidthRatio({50, 50});
}

int CVmMoveAxis::PropertyRow(long id) const
{
    for (size_t row = 0; row < std::size(kPropertyRows); ++row)
        if (kPropertyRows[row].id == id)
            return static_cast<int>(row);
    return kNoRow;
}

void CVmMoveAxis::LoadAxisProperties()
{
    tagGUIVmMoveAxisProperty read{};
    if (guiGetMoveAxisProperty(m_curAxis, &read) == 0) {
        read.name[std::size(read.name) - 1] = 0;
        m_axisProp = read;
    }
}

std::wstring CVmMoveAxis::CellText(UINT list, int row, int column)
{
    TXLISTCELLINFO cell;
    cell.nItem = row;
    cell.nSubItem = column;
    if (list == kAxisList)
        FillAxisCell(cell);
    else if (list == kCompList)
        FillCompCell(cell);
    else
        FillPropertyCell(cell);
    return cell.strText;
}

LRESULT CVmMoveAxis::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!cell)
        return 0;
    const auto* list = reinterpret_cast<CTxListCtrlEx*>(wParam);
    if (list == &List(kAxisList))
        FillAxisCell(*cell);
    else if (list == &List(kCompList))
        FillCompCell(*cell);
    else if (list == &List(kPropertyList))
        FillPropertyCell(*cell);
    return 0;
}

void CVmMoveAxis::FillAxisCell(TXLISTCELLINFO& cell)
{
    if (cell.nItem < 0 || cell.nItem >= kGuiVmMoveAxes)
        return;
    const auto row = static_cast<size_t>(cell.nItem);
    const long direction = m_axisList.directions[row];
    switch (cell.nSubItem) {
    case 0:
        cell.strText = TxFormatString(L"%ld", static_cast<long>(cell.nItem + 1));
        cell.nFormat = 2;
        break;
    case 1:
        cell.strText = m_axisList.names[row];
        cell.nEditKind = kListEditText;
        break;
    case 2:
        cell.strText = m_dirCtrl.GetName(direction);
        cell.nFormat = 2;
        break;
    default:
        if (direction == 0)
            break;
        cell.strText = fixed(L"%.3lf", m_axisList.values[row]);
        cell.nFormat = 2;
        cell.nEditKind = kListEditText;
    }
}

void CVmMoveAxis::FillCompCell(TXLISTCELLINFO& cell)
{
    if (cell.nItem < 0 || cell.nItem >= static_cast<int>(m_comps.size()))
        return;
    const tagGUIVmMoveAxisComp& comp = m_comps[static_cast<size_t>(cell.nItem)];
    const double values[3] = {comp.position.x, comp.position.y, comp.position.z};
    if (cell.nSubItem == 0) {
        cell.strText = comp.name;
        return;
    }
    cell.strText = fixed(L"%.4lf", values[std::clamp(cell.nSubItem - 1, 0, 2)]);
    cell.nEditKind = kListEditText;
}

void CVmMoveAxis::FillPropertyCell(TXLISTCELLINFO& cell)
{
    if (cell.nItem < 0 || cell.nItem >= static_cast<int>(std::size(kPropertyRows)))
        return;
    const PropertyLine& row = kPropertyRows[static_cast<size_t>(cell.nItem)];
    if (row.id == 0) {
        cell.bBold = TRUE;
        cell.strText = cell.nSubItem == 0 ? VmText(row.label) : std::wstring();
        return;
    }
    cell.strTip = VmText(row.help);
    if (cell.nSubItem == 0) {
        cell.strText = VmText(row.label);
        return;
    }
    cell.nEditKind = kListEditText;
    switch (row.id) {
    case kLinearStep: cell.strText = TxSetupNumberText(m_linearStep); break;
    case kRotaryStep: cell.strText = TxSetupNumberText(m_rotaryStep); break;
    case kName: cell.strText = m_axisProp.name; break;
    case kDirection:
        cell.strText = m_dirCtrl.GetName(m_axisProp.direction);
        cell.nEditKind = kListEditDropList;
        List(kPropertyList).m_aComboItems = {&m_dirCtrl.Names()};
        break;
    case kLimitOn:
        cell.strText = m_onOff[m_axisProp.limitOn ? 0 : 1];
        cell.nEditKind = kListEditDropList;
        List(kPropertyList).m_aComboItems = {&m_onOff};
        break;
    case kUpper: cell.strText = TxSetupNumberText(m_axisProp.upper); break;
    case kLower: cell.strText = TxSetupNumberText(m_axisProp.lower); break;
    default: cell.strText = TxSetupNumberText(m_axisProp.angles[row.id - kAngleA]);
    }
    if (limitFromDefinition(row.id)) {
        cell.nEditKind = kListEditNone;
        cell.bEnabled = FALSE;
    }
}

LRESULT CVmMoveAxis::OnEndEdit(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (!info || !info->item.pszText)
        return 0;
    const std::wstring text = info->item.pszText;
    const auto* list = reinterpret_cast<CTxListCtrlEx*>(wParam);
    if (list == &List(kAxisList))
        EditAxisCell(info->item.iItem, info->item.iSubItem, text);
    else if (list == &List(kCompList))
        EditCompCell(info->item.iItem, info->item.iSubItem, text);
    else if (list == &List(kPropertyList) && info->item.iItem >= 0 &&
             info->item.iItem < static_cast<int>(std::size(kPropertyRows)))
        ApplyPropertyChange(kPropertyRows[static_cast<size_t>(info->item.iItem)].id, text);
    return 0;
}

// What the engine reads for a property: a direction's code, a switch as -1 or 0, a checked
// number in the C locale, a name as typed.
void CVmMoveAxis::ApplyPropertyChange(long id, const std::wstring& typed)
{
    if (limitFromDefinition(id))
        return;
    std::wstring text = typed;
    double value = 0;
    if (id == kDirection)
        text = std::to_wstring(m_dirCtrl.GetCode(typed));
    else if (id == kLimitOn)
        text = typed == m_onOff[0] ? L"-1" : L"0";
    else if (id != kName) {
        if (!readNumber(typed, value))
            return;
        text = TxFormatString(L"%.6f", value);
    } else if (typed.empty()) {
        VmRefuse(IDS_VM_NAME_REFUSED, typed);
        return;
    }
    if (id == kLinearStep || id == kRotaryStep) {
        guiSetVmProperty(text.c_str(), id);
        (id == kLinearStep ? m_linearStep : m_rotaryStep) = value;
    } else {
        guiSetMoveAxisProperty(m_curAxis, text.c_str(), id);
        LoadAxisProperties();
        ReadAxisList();
    }
    if (m_owner)
        m_owner->Host().RedrawViews();
}

void CVmMoveAxis::EditAxisCell(int row, int column, const std::wstring& text)
{
    if (row < 0 || row >= kGuiVmMoveAxes)
        return;
    if (column == 1) {
        if (text.empty()) {
            VmRefuse(IDS_VM_NAME_REFUSED, text);
            return;
        }
        guiSetMoveAxisProperty(row, text.c_str(), kName);
        ReadAxisList();
        SelectAxis(row);
        return;
    }
    double value = 0;
    if (column != 3 || m_axisList.directions[static_cast<size_t>(row)] == 0 || !readNumber(text, value))
        return;
    // the value goes at the list's three decimals
    m_target[static_cast<size_t>(row)] = TxSetupNumber(fixed(L"%.3lf", value));
    MoveToTargets(true);
}

void CVmMoveAxis::EditCompCell(int row, int column, const std::wstring& text)
{
    double value = 0;
    if (row < 0 || row >= static_cast<int>(m_comps.size()) || column < 1 || column > 3 || !readNumber(text, value))
        return;
    tagGUIVmMoveAxisComp& comp = m_comps[static_cast<size_t>(row)];
    (column == 1 ? comp.position.x : column == 2 ? comp.position.y : comp.position.z) = value;
    guiSetMoveAxisComp(m_curAxis, &comp);
}

void CVmMoveAxis::MoveToTargets(bool withMessages)
{
    guiVmManualMove(m_target.data(), nullptr);
    ReadAxisList();
    if (!m_owner)
        return;
    m_owner->Property().UpdateMachinePosition();
    m_owner->Host().RedrawViews();
    if (withMessages)
        m_owner->Host().UpdateMessages();
}

void CVmMoveAxis::OnButton(UINT id)
{
    switch (id) {
    case kStepDown:
    case kStepUp:
    case kZero: StepCurrentAxis(id); break;
    case kAllZero:
        m_target.fill(0.0);
        MoveToTargets(false);
        break;
    case kAddComp: AddComponent(); break;
    case kRemoveComp: RemoveComponent(); break;
    default: break;
    }
}

// A step is the linear or the rotary jog step by the axis's direction; an axis that does not
// move takes none.
void CVmMoveAxis::StepCurrentAxis(UINT button)
{
    ReadAxisList();
    const long direction = m_axisList.directions[static_cast<size_t>(m_curAxis)];
    if (direction == 0)
        return;
    std::copy(std::begin(m_axisList.values), std::end(m_axisList.values), m_target.begin());
    const double step = direction < kFirstRotaryCode ? m_linearStep : m_rotaryStep;
    double& value = m_target[static_cast<size_t>(m_curAxis)];
    value = button == kZero ? 0.0 : button == kStepUp ? value + step : value - step;
    MoveToTargets(true);
}

void CVmMoveAxis::AddComponent()
{
    CVmCompSelect chooser;
    if (chooser.DoModalSelect(0, 0) != IDOK || chooser.m_nSelId <= 0)
        return;
    tagGUIVmMoveAxisComp added{};
    added.component = static_cast<int32_t>(chooser.m_nSelId);
    guiSetMoveAxisComp(m_curAxis, &added);
    ReloadComponents();
}

void CVmMoveAxis::RemoveComponent()
{
    const int row = List(kCompList).GetSelectedItem();
    if (row < 0 || row >= static_cast<int>(m_comps.size()))
        return;
    guiDeleteMoveAxisComp(m_curAxis, m_comps[static_cast<size_t>(row)].component);
    ReloadComponents();
}

void CVmMoveAxis::ReloadComponents()
{
    m_comps.clear();
    for (long k = 0;; ++k) {
        tagGUIVmMoveAxisComp comp{};
        if (guiGetMoveAxisComp(m_curAxis, &comp, k) <= 0)
            break;
        comp.name[std::size(comp.name) - 1] = 0;
        m_comps.push_back(comp);
    }
    CTxListCtrlEx& list = List(kCompList);
    list.SetItemCountEx(static_cast<int>(m_comps.size()));
    if (!m_comps.empty())
        list.SelectItem(0);
    PostToOwner(true, m_comps.empty() ? 0 : m_comps.front().component);
}

void CVmMoveAxis::PostToOwner(bool selectComponent, long id)
{
    if (m_owner && selectComponent)
        m_owner->SelectComponent(id);
}

void CVmMoveAxis::SelectAxis(int axis)
{
    if (axis < 0 || axis >= kGuiVmMoveAxes)
        return;
    m_curAxis = axis;
    List(kAxisList).SelectItem(axis);
    LoadAxisProperties();
    ReloadComponents();
    guiSetShowMoveAxis(m_curAxis);
    if (m_owner)
        m_owner->Host().RedrawViews();
}

LRESULT CVmMoveAxis::OnListClick(WPARAM wParam, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (!click || click->nItem < 0)
        return 0;
    const auto* list = reinterpret_cast<CTxListCtrlEx*>(wParam);
    if (list == &List(kAxisList))
        SelectAxis(click->nItem);
    else if (list == &List(kCompList) && click->nItem < static_cast<int>(m_comps.size()))
        PostToOwner(true, m_comps[static_cast<size_t>(click->nItem)].component);
    return 0;
}

int CVmMoveAxis::CheckLimits()
{
    for (long axis = 0; axis < kGuiVmMoveAxes; ++axis) {
        tagGUIVmMoveAxisProperty property{};
        if (guiGetMoveAxisProperty(axis, &property) != 0 || property.limitOn == 0 || property.lower < property.upper)
            continue;
        const std::wstring text = VmText(IDS_LIMITS_INVERTED) + TxFormatString(L" [%ld]", axis + 1);
        if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION, IDS_LIMITS_INVERTED) == IDYES)
            return 0;
    }
    return 1;
}

void CVmMoveAxis::CloseDialog()
{
    if (CheckLimits() == 0)
        return;
    EndDialog(IDOK);
    if (m_owner)
        m_owner->CloseMoveAxisDialog();
}
