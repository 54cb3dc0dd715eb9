// The list of the machine model's set-up groups: read once, edited as a table, sent back
// whole on OK.
#include "vmpane/vm_setup_groups.h"

#include "modal_host.h"
#include "tx_format.h"
#include "vmpane/vm_strings.h"

namespace {

constexpr int kToolUnits = 12, kWorkUnits = 4;
constexpr long kToolKind = 0, kWorkKind = 1;

using L = CVmSetSpecList;
#include "vmpane/vm_setup_group_list.txres.inc"

constexpr int kListWidth = 300, kListHeight = 10 * CTxListCtrlEx::kRowHeight;

} // namespace

const TxMessageMap* CVmSetSpecList::GetThisMessageMap()
{
    return msgmap::Chain<CVmSetSpecList, CTxFormDialog>({
        msgmap::OnMessage<&CVmSetSpecList::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CVmSetSpecList::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CVmSetSpecList::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

CVmSetSpecList::CVmSetSpecList()
    : TxDynamic<CVmSetSpecList, CVmPreviewDialog, "CVmSetSpecList">(IDD_VM_SET_SPEC_LIST)
{
}

CTxListCtrlEx* CVmSetSpecList::FormList(UINT id) { return id == kList ? &List(id) : nullptr; }

BOOL CVmSetSpecList::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDD_VM_SET_SPEC_LIST).c_str());
    // The preview is opened before ShowTable, which ends by showing the first group's component in
    // it.
    OpenPreview();
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, VmText(20340).c_str(), 70);
    list.InsertColumn(1, VmText(20148).c_str(), 40);
    list.InsertColumn(2, VmText(20330).c_str(), 90);
    list.SetClientSize(kListWidth, kListHeight);
    list.SetColumnWidthRatio({35, 20, 45});
    LoadGroups();
    ShowTable(0);
    return TRUE;
}

// Work units first, then tool units; a unit without a group is not listed.
void CVmSetSpecList::LoadGroups()
{
    m_groups.clear();
    // Loading counts as no change. OnOK writes to the engine only when an edit, an addition or a
    // deletion has set this flag since.
    m_bModified = 0;
    const std::pair<long, int> kinds[] = {{kWorkKind, kWorkUnits}, {kToolKind, kToolUnits}};
    for (const auto& [kind, units] : kinds)
        for (long unit = 0; unit < units; ++unit) {
            // The record is zeroed anew for each unit, so nothing read for one unit can show up in
            // the next. A result other than 0 leaves the unit out.
            tagGUIVmSetSpecInfo group{};
            if (guiGetSpecInfo(kind, unit, &group) == 0)
                m_groups.push_back(group);
        }
}

// Brings the buttons, the row count, the selection and the preview in line with m_groups, so it
// has to follow each change of the vector. With no groups left it turns off Edit and Delete and
// shows component 0.
void CVmSetSpecList::ShowTable(int row)
{
    const bool any = !m_groups.empty();
    Control(kEdit).enabled = any;
    Control(kDelete).enabled = any;
    CTxListCtrlEx& list = List(kList);
    list.SetItemCountEx(static_cast<int>(m_groups.size()));
    if (!any) {
        list.ClearSelection();
        ShowComponent(0);
        return;
    }
    // Callers may pass a row just outside the list. Deleting row 0 asks for row -1, which becomes
    // 0, the group that moved up.
    row = std::clamp(row, 0, static_cast<int>(m_groups.size()) - 1);
    list.SelectItem(row);
    ShowComponent(m_groups[static_cast<size_t>(row)].componentId);
}

std::wstring CVmSetSpecList::CellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_groups.size()))
        return {};
    const tagGUIVmSetSpecInfo& group = m_groups[static_cast<size_t>(row)];
    if (column == 0)
        return VmText(group.workUnit ? 1274 : 20117);
    // unitIndex counts from 0 and the text from 1, so index 0 reads TUD 1. For a work group the
    // cell stays empty.
    if (column == 1)
        return group.workUnit ? std::wstring() : TxFormatString(L"TUD %ld", static_cast<long>(group.unitIndex) + 1);
    return VmComponentName(group.componentId);
}

LRESULT CVmSetSpecList::OnCellInfo(WPARAM, LPARAM lParam)
{
    if (auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam))
        cell->strText = CellText(cell->nItem, cell->nSubItem);
    return 0;
}

LRESULT CVmSetSpecList::OnListClick(WPARAM, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A click changes only the previewed component. The row is checked because it comes with the
    // message and may lie outside the groups.
    if (click && click->nItem >= 0 && click->nItem < static_cast<int>(m_groups.size()))
        ShowComponent(m_groups[static_cast<size_t>(click->nItem)].componentId);
    return 0;
}

LRESULT CVmSetSpecList::OnDoubleClick(WPARAM, LPARAM)
{
    OnButton(kEdit);
    return 0;
}

void CVmSetSpecList::OnButton(UINT id)
{
    if (id == kEdit)
        EditGroup();
    else if (id == kAdd)
        AddGroup();
    else if (id == kDelete)
        DeleteGroup();
}

// The dialog works on its own copy in m_info, and the copy is taken back only on IDOK. After a
// cancel the caller's group is as it was, which lets EditGroup pass the element of m_groups
// itself.
bool CVmSetSpecList::RunGroupDialog(tagGUIVmSetSpecInfo& group)
{
    CVmSetSpec dialog;
    dialog.m_info = group;
    if (dialog.DoModal() != IDOK)
        return false;
    group = dialog.m_info;
    return true;
}

void CVmSetSpecList::EditGroup()
{
    // A double click comes here through OnButton without regard to the Edit button's state, so the
    // empty list has to be caught here as well.
    if (m_groups.empty())
        return;
    // With no row selected the first group is edited.
    const int row = std::max(List(kList).GetSelectedItem(), 0);
    if (!RunGroupDialog(m_groups[static_cast<size_t>(row)]))
        return;
    m_bModified = 1;
    ShowTable(row);
}

// A new group starts as a single point of tool unit 1 on no component.
void CVmSetSpecList::AddGroup()
{
    tagGUIVmSetSpecInfo group{};
    // The flag marks station 0 as in use, so FillPoints still draws that point if the user
    // switches the new group to a rotation set.
    group.used[0] = 1;
    if (!RunGroupDialog(group))
        return;
    // The group goes to the end of the list whatever its unit kind, and that row is then selected.
    // The order of work before tool units holds only for freshly loaded groups.
    m_groups.push_back(group);
    m_bModified = 1;
    ShowTable(static_cast<int>(m_groups.size()) - 1);
}

void CVmSetSpecList::DeleteGroup()
{
    const int row = List(kList).GetSelectedItem();
    if (row < 0 || row >= static_cast<int>(m_groups.size()))
        return;
    m_bModified = 1;
    m_groups.erase(m_groups.begin() + row);
    // The selection moves to the row above the deleted one, or stays at the top through the clamp
    // in ShowTable.
    ShowTable(row - 1);
}

void CVmSetSpecList::OnOK()
{
    // Every pair is compared once, and the first clash stops OK before anything is sent, leaving
    // the dialog open. Two groups with the same unit kind and index give 40097, and otherwise two
    // with the same group number give 40098. A work and a tool group may share index 2, since
    // their kinds differ.
    for (size_t i = 0; i < m_groups.size(); ++i)
        for (size_t k = i + 1; k < m_groups.size(); ++k) {
            const tagGUIVmSetSpecInfo& a = m_groups[i];
            const tagGUIVmSetSpecInfo& b = m_groups[k];
            const UINT clash = a.workUnit == b.workUnit && a.unitIndex == b.unitIndex ? 40097
                               : a.group == b.group                                  ? 40098
                                                                                     : 0;
            if (clash) {
                AfxMessageBox(VmText(clash).c_str(), MB_OK | MB_ICONWARNING, clash);
                return;
            }
        }
    if (m_bModified) {
        // The groups are sent between the init and the term call, the whole list each time and not
        // just the changed rows. Without a change the engine is not called.
        guiInitSetSpecInfo();
        for (tagGUIVmSetSpecInfo& group : m_groups)
            guiSetSpecInfo(&group);
        guiTermSetSpecInfo();
    }
    Close(IDOK);
}
