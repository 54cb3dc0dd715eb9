// The machine-model pane over the engine's model.
#include "vmpane/vm_properties_wnd.h"

#include "gui_vm.h"
#include "vmpane/vm_pane_host.h"

const TxMessageMap* CVmPropertiesWnd::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnWmCreate<&CVmPropertiesWnd::OnCreate>(),
    };
    static constexpr TxMessageMap map{&CTxDockablePane::GetThisMessageMap, entries};
    return &map;
}

int CVmPropertiesWnd::OnCreate(LPCREATESTRUCT)
{
    m_wndTree.FillTree(0);
    if (!m_wndProperty.Create(this, kVmPropertyGridId))
        return -1;
    m_wndProperty.Attach(&m_host, [this] { UpdateTree(); }, [this] { m_wndProperty.UpdateMachinePosition(); });
    m_wndProperty.BuildGroups();
    m_pWnd1 = &m_wndTree;
    m_pWnd2 = &m_wndProperty;
    return 0;
}

void CVmPropertiesWnd::UpdateTree()
{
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
    if (m_host.Busy())
        return;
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

void CVmPropertiesWnd::OnDeleteComponent()
{
    HTREEITEM selected = m_wndTree.GetSelectedItem();
    if (selected && guiDeleteVmComp(static_cast<long>(m_wndTree.GetItemData(selected))) == 0) {
        HTREEITEM parent = m_wndTree.GetParentItem(selected);
        for (HTREEITEM child = m_wndTree.GetChildItem(selected); child; child = m_wndTree.GetNextSiblingItem(child))
            m_wndTree.CopySubtree(child, parent ? parent : TVI_ROOT);
        m_wndTree.DeleteItem(selected);
    }
    UpdateTree();
    m_host.RedrawViews();
    SelectComponent(0);
}
