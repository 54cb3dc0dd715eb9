// The property grid of the machine-model pane: the machine's own properties when the
// engine's current component is the machine (id 0), else those of the current component.
// An edit goes to the engine at once; the grid keeps only a copy of what it last read.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gui_types.h"
#include "gui_vm.h"
#include "property_grid.h"

class CVmPaneHost;
class CVmShapeDlgProp;

constexpr UINT kVmPropertyGridId = 32904;

class CVmProperty : public TxDynamic<CVmProperty, CTxPropertyGridCtrl, "CVmProperty"> {
public:
    CVmProperty();
    // The pane's hooks: the tree rebuilt after a name change, the machine position read
    // again after a component edit.
    void Attach(CVmPaneHost* host, std::function<void()> rebuildTree, std::function<void()> refreshPosition);
    // The groups, built once.
    void BuildGroups();
    // Re-reads and shows the engine's current component or the machine; the engine status.
    long UpdateProperty();
    // Re-reads the machine positions of the current component.
    void UpdateMachinePosition();
    void OnPropertyChanged(CMFCPropertyGridProperty* property) override;

    // The leaf property of the id, null when none.
    CMFCPropertyGridProperty* FindProperty(DWORD_PTR id) const;
    long ShownComponent() const { return m_nCompId; }

private:
    // Every value of the last reading, or only the machine positions.
    void ShowValues(bool positionsOnly = false);
    void ApplyVisibility();
    // The value as the engine takes it; false when the typed text is refused (the user was
    // told why).
    bool EngineText(CMFCPropertyGridProperty& property, std::wstring& text);
    void Refuse(UINT message, const std::wstring& typed);
    // The shape the item's dialog confirmed, sent to the model.
    void ApplyShape(CVmShapeDlgProp& property);
    void SetShown(CMFCPropertyGridProperty& property, std::wstring value);

    CVmPaneHost* m_pHost = nullptr;
    std::function<void()> m_rebuildTree, m_refreshPosition;
    std::map<DWORD_PTR, std::wstring> m_shownValues; // what each property showed last, by id
    std::wstring m_strOptions[3];
    long m_nCompId = 0;
    tagGUIPackParams m_params{};
    std::unique_ptr<tagGUIVmCompProperty> m_pCompRecord;
    std::wstring m_strMachineName;
    double m_dValue102 = 0;
    int m_nIndex103 = 0;
    long m_nValue106 = 0;
    CMFCPropertyGridProperty* m_pMachineGroup = nullptr;
    CMFCPropertyGridProperty* m_pDisplayGroup = nullptr;
    CMFCPropertyGridProperty* m_pComponentGroup = nullptr;
    CMFCPropertyGridProperty* m_pPlacementGroup = nullptr;
    CMFCPropertyGridProperty* m_pPositionGroup = nullptr;
    CMFCPropertyGridProperty* m_pSetupPointGroup = nullptr;
};
