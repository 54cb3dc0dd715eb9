// The machine-model pane: the loaded model's component tree above the property grid of the
// selected item. It holds no model data: every list, name and value comes from the engine,
// every change goes back there, and the tree is rebuilt after each structural change.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dockable_pane.h"
#include "vmpane/vm_property.h"
#include "vmpane/vm_tree_ctrl.h"

class CVmPaneHost;
class CVmMoveAxis;

constexpr UINT kVmPaneId = 32824;
constexpr UINT kVmTreeId = 32903;
// The pane's dialogs by their command: the moving axes, the machine coordinate system and
// the collision checks inside a unit; the batch add of components from shape files; the
// set-up points of the units.
constexpr UINT kVmCmdMoveAxis = 32910, kVmCmdMchCoord = 32902, kVmCmdColDetail = 33206, kVmCmdBatchAdd = 33237,
                 kVmCmdSetSpec = 32909;

class CVmPropertiesWnd : public TxDynamic<CVmPropertiesWnd, CTxDockablePane, "CVmPropertiesWnd"> {
public:
    explicit CVmPropertiesWnd(CVmPaneHost& host);
    ~CVmPropertiesWnd() override;
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int OnCreate(LPCREATESTRUCT create);
    // Tree and grid read again, the selected component kept (a special one gives way to
    // the machine).
    void UpdateTree();
    // The user selected a tree item: it becomes the engine's current component unless the
    // window is busy.
    void OnTreeSelected(HTREEITEM item);
    // A component added under the selected item; deleting the selected one (its children
    // go to its parent).
    void OnAddComponent();
    void OnDeleteComponent();
    // One component per file under the selected item, named after the file, with the file
    // as its shape (a file the model cannot read gives a 100 mm cube); the last one made
    // becomes current. Nothing without a selected item or with an unknown kind.
    void AddComponentsFromFiles(const std::vector<std::wstring>& files, int kind);
    // The component selected in the tree, made current and highlighted (a message of the
    // pane's dialogs).
    void SelectComponent(long id);

    // The moving axes to jog (those that move), each as "n:name" with the axis index; the
    // chosen one kept when it is still listed, else the first.
    void FillAxisCombo();
    const std::vector<std::pair<std::wstring, long>>& AxisChoices() const { return m_axisChoices; }
    void SetJogAxis(long axis) { m_nJogAxis = axis; }
    long JogAxis() const { return m_nJogAxis; }
    // The jog axis moved one step (direction 1 or -1) or to 0; the engine reports what the
    // move met (a collision, a stroke limit) in its messages.
    void Jog(long direction);

    // The moving-axis dialog: opened once (a second call brings it to the front) and, when
    // it closes, the markers and the window's hold go and the jog axes are read again.
    void OpenMoveAxisDialog();
    // The pane's dialog of the command (kVmCmd...); the views are drawn again after a change
    // of the machine coordinate system.
    void OnPaneDialog(UINT id);
    void CloseMoveAxisDialog();
    // The open moving-axis dialog, null when none is open.
    CVmMoveAxis* MoveAxisDialog() const;

    CVmPaneHost& Host() { return m_host; }
    CVmTreeCtrl& Tree() { return m_wndTree; }
    const CVmTreeCtrl& Tree() const { return m_wndTree; }
    CVmProperty& Property() { return m_wndProperty; }
    const CVmProperty& Property() const { return m_wndProperty; }

    int m_bVmLoaded = 0;
    long m_nJogAxis = -1;

private:
    void MakeCurrent(long id);

    CVmPaneHost& m_host;
    CVmTreeCtrl m_wndTree;
    CVmProperty m_wndProperty;
    std::vector<std::pair<std::wstring, long>> m_axisChoices;
    std::unique_ptr<CVmMoveAxis> m_pMoveAxis;
    bool m_bMoveAxisOpen = false;
    std::wstring m_strBatchFolder; // the batch add's folder, kept after its OK
};
