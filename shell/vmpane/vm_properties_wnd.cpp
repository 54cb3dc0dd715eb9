// The machine-model pane over the engine's model.
#include "vmpane/vm_properties_wnd.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <memory>

#include "foundation/shell_status.h"
#include "gui_messages.h"
#include "gui_pack_views.h"
#include "gui_vm.h"
#include "tx_format.h"
#include "vmpane/vm_comp_batch_add.h"
#include "vmpane/vm_mch_coord.h"
#include "vmpane/vm_move_axis.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_set_col_detail.h"
#include "vmpane/vm_setup_groups.h"

// Joins a component tree and a property grid over one engine model and runs the dialogs that
// change it. A selection passes through MakeCurrent, which sets the engine's current component
// before the grid reads it back. Structural changes go to the engine first, then UpdateTree
// rebuilds the tree from it. The moving-axis dialog is modeless, so its object and its open flag
// are tracked separately; the other dialogs are modal and live only inside OnPaneDialog.
const TxMessageMap* CVmPropertiesWnd::GetThisMessageMap()
{
    return msgmap::Chain<CVmPropertiesWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CVmPropertiesWnd::OnCreate>(),
    });
}

CVmPropertiesWnd::CVmPropertiesWnd(CVmPaneHost& host) : m_host(host) {}

CVmPropertiesWnd::~CVmPropertiesWnd()
{
    if (m_pMoveAxis && m_bMoveAxisOpen)
        AfxGetBackend().CloseModeless(*m_pMoveAxis);
}

int CVmPropertiesWnd::OnCreate(LPCREATESTRUCT)
{
    m_wndTree.FillTree(0);
    if (!m_wndProperty.Create(this, kVmPropertyGridId))
        return kShellFailed;
    // Must come before BuildGroups, which ends by asking the host whether a model is loaded;
    // without a host the grid counts as unloaded and hides its groups.
    m_wndProperty.Attach(&m_host, [this] { UpdateTree(); }, [this] { m_wndProperty.UpdateMachinePosition(); });
    m_wndProperty.BuildGroups();
    m_pWnd1 = &m_wndTree;
    m_pWnd2 = &m_wndProperty;
    return 0;
}

void CVmPropertiesWnd::UpdateTree()
{
    // Read before the items are deleted, since the selection goes with them.
    long keep = m_wndTree.SelectedComponent();
    if (guiIsSpecComp(keep) == 1)
        keep = 0;
    m_wndTree.DeleteAllItems();
    m_wndTree.FillTree(0);
    m_wndTree.SelectComponent(keep);
    m_wndProperty.UpdateProperty();
}

void CVmPropertiesWnd::MakeCurrent(long id)
{
    // While busy, neither the engine nor the grid follows the tree's selection; both stay on the
    // earlier component.
    if (m_host.Busy())
        return;
    // The grid asks the engine for its current component, so this has to precede UpdateProperty.
    guiSetCurVmCompID(id);
    m_wndProperty.UpdateProperty();
    guiSetHiLightVmComp();
    m_host.RedrawViews();
}

void CVmPropertiesWnd::OnTreeSelected(HTREEITEM item)
{
    if (!item || !m_wndTree.SelectItem(item))
        return;
    MakeCurrent(static_cast<long>(m_wndTree.GetItemData(item)));
}

void CVmPropertiesWnd::SelectComponent(long id)
{
    m_wndTree.SelectComponent(id);
    MakeCurrent(id);
}

void CVmPropertiesWnd::OnAddComponent()
{
    const long result = m_wndTree.AddComponent();
    if (result < 0)
        m_host.ShowErrorList();
    else
        SelectComponent(result);
    m_host.RedrawViews();
}

void CVmPropertiesWnd::AddComponentsFromFiles(const std::vector<std::wstring>& files, int kind)
{
    const long shapeCode = CVmCompBatchAdd::ShapeCodeOf(kind);
    if (!m_wndTree.GetSelectedItem() || shapeCode == 0)
        return;
    constexpr size_t kNameChars = 63;
    constexpr long kBoxCode = 8451, kPropertyName = 4;
    constexpr double kBoxSide = 100.0;
    long last = 0;
    for (const std::wstring& file : files) {
        last = m_wndTree.AddComponent();
        if (last < 0)
            continue;
        // The file name without folder and last extension: "door.left.stl" gives "door.left", cut
        // to 63 characters.
        const std::wstring name = std::filesystem::path(file).stem().wstring().substr(0, kNameChars);
        guiSetVmCompProperty(last, name.c_str(), kPropertyName);
        // Zeroed for each file, so the path stays terminated when wcsncpy fills all but the last
        // character.
        tagGUIPackParams shape{};
        const GuiPackShape s{shape};
        s.code() = static_cast<int32_t>(shapeCode);
        wcsncpy(s.file(), file.c_str(), kGuiPathChars - 1);
        if (const long status = guiSetVmCompShape(last, &shape); status < 0) {
            // Recorded here and shown once by ShowErrorList after the loop, so one bad file does
            // not stop the others.
            guiSetMessageID(status, 0);
            s.code() = kBoxCode;
            s.value(0) = s.value(1) = s.value(4) = kBoxSide;
            guiSetVmCompShape(last, &shape);
        }
    }
    m_host.ShowErrorList();
    if (last >= 0)
        SelectComponent(last);
    UpdateTree();
    m_host.RedrawViews();
}

void CVmPropertiesWnd::OnDeleteComponent()
{
    HTREEITEM selected = m_wndTree.GetSelectedItem();
    if (selected && guiDeleteVmComp(static_cast<long>(m_wndTree.GetItemData(selected))) == 0) {
        HTREEITEM parent = m_wndTree.GetParentItem(selected);
        // The children are copied up before DeleteItem, which removes the whole subtree; without a
        // parent they go to the root.
        for (HTREEITEM child = m_wndTree.GetChildItem(selected); child; child = m_wndTree.GetNextSiblingItem(child))
            m_wndTree.CopySubtree(child, parent ? parent : TVI_ROOT);
        m_wndTree.DeleteItem(selected);
    }
    UpdateTree();
    m_host.RedrawViews();
    SelectComponent(0);
}


void CVmPropertiesWnd::FillAxisCombo()
{
    // A negative index means that no axis was chosen yet and counts as axis 0.
    const long previous = m_nJogAxis < 0 ? 0 : m_nJogAxis;
    m_axisChoices.clear();
    const CVmMoveDirCtrl directions;
    for (long axis = 0; axis < kGuiVmMoveAxes; ++axis) {
        tagGUIVmMoveAxisProperty property{};
        if (guiGetMoveAxisProperty(axis, &property) != 0 || property.direction <= 0)
            continue;
        // The engine's buffer is ended by force before it is read as a string.
        property.name[std::size(property.name) - 1] = 0;
        const std::wstring name = property.name[0] ? property.name : directions.GetName(property.direction);
        // The label counts from 1, the stored index from 0: index 2 named "Z" is listed as "3:Z".
        m_axisChoices.emplace_back(TxFormatString(L"%ld:%ls", axis + 1, name.c_str()), axis);
    }
    const bool listed = std::any_of(m_axisChoices.begin(), m_axisChoices.end(),
                                    [previous](const auto& choice) { return choice.second == previous; });
    // With axes 0 and 2 listed, a previous 2 stays and a previous 4 becomes 0; an empty list
    // leaves the previous index.
    m_nJogAxis = listed || m_axisChoices.empty() ? previous : m_axisChoices.front().second;
}

void CVmPropertiesWnd::Jog(long direction)
{
    if (m_nJogAxis < 0)
        return;
    guiVmJogMove(m_nJogAxis, direction);
    m_host.RedrawViews();
    m_host.ShowErrorList();
    m_wndProperty.UpdateMachinePosition();
    m_host.UpdateMessages();
}

void CVmPropertiesWnd::OpenMoveAxisDialog()
{
    if (MoveAxisDialog()) {
        AfxGetBackend().RaiseModeless(*m_pMoveAxis);
        return;
    }
    CloseMoveAxisDialog(); // one that ended without closing
    // The old object outlives its closing, so its window is closed before make_unique's result
    // replaces it.
    if (m_pMoveAxis)
        AfxGetBackend().CloseModeless(*m_pMoveAxis);
    m_pMoveAxis = std::make_unique<CVmMoveAxis>(this);
    m_bMoveAxisOpen = true;
    m_host.SetMoveAxisDialogShown(true);
    m_pMoveAxis->Create(this);
}

void CVmPropertiesWnd::OnPaneDialog(UINT id)
{
    if (id == kVmCmdMoveAxis) {
        OpenMoveAxisDialog();
    } else if (id == kVmCmdMchCoord) {
        CVmMchCoord dialog;
        if (dialog.DoModal() == IDOK)
            m_host.RedrawViews();
    } else if (id == kVmCmdColDetail) {
        CVmSetColDetail dialog;
        dialog.DoModal();
    } else if (id == kVmCmdBatchAdd) {
        CVmCompBatchAdd dialog;
        dialog.m_strFolder = m_strBatchFolder;
        if (dialog.DoModal() != IDOK)
            return;
        m_strBatchFolder = dialog.m_strFolder;
        AddComponentsFromFiles(dialog.m_arrFiles, dialog.m_nKind);
    } else if (id == kVmCmdSetSpec) {
        CVmSetSpecList dialog;
        if (dialog.DoModal() != IDOK)
            return;
        UpdateTree();
        m_host.RedrawViews();
    }
}

void CVmPropertiesWnd::CloseMoveAxisDialog()
{
    // Makes a second call harmless: the host is released and the axes are reread once per opening.
    // The dialog object itself stays in m_pMoveAxis until the next opening or the pane's end.
    if (!m_bMoveAxisOpen)
        return;
    m_bMoveAxisOpen = false;
    m_host.SetMoveAxisDialogShown(false);
    FillAxisCombo();
    m_host.RedrawViews();
}

CVmMoveAxis* CVmPropertiesWnd::MoveAxisDialog() const
{
    // The flag is set only after m_pMoveAxis is filled, so testing it first also guards the
    // pointer.
    return m_bMoveAxisOpen && !m_pMoveAxis->IsEnded() ? m_pMoveAxis.get() : nullptr;
}
