// The moving-axis dialog of the machine-model pane: the model's 15 axis slots in a list, the
// current axis's properties and the components it moves, and the hand moves of the model
// (typed axis values, a step up or down, to zero). Every edit goes to the engine at once;
// the dialog keeps no copy that must be saved.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "gui_vm.h"
#include "form_dialog.h"

class CVmPropertiesWnd;

constexpr UINT IDD_VM_MOVE_AXIS = 703;

// The engine's direction keywords ("NO_MOVE" to "-C_AXIS") with their codes and whether
// each is rotary.
class CVmMoveDirCtrl {
public:
    CVmMoveDirCtrl();
    virtual ~CVmMoveDirCtrl() = default;
    // The first name of the code, empty when none has it.
    std::wstring GetName(long code) const;
    // The code of the name (exact match), -1 when none has it.
    long GetCode(const std::wstring& name) const;
    const std::vector<std::wstring>& Names() const { return m_names; }
    bool IsRotary(long code) const;

private:
    std::vector<std::wstring> m_names;
    std::vector<long> m_codes;
    std::vector<int16_t> m_rotary;
};

class CVmMoveAxis : public TxDynamic<CVmMoveAxis, CTxFormDialog, "CVmMoveAxis"> {
public:
    static constexpr UINT kAxisList = 2331, kCompList = 2071, kPropertyList = 1004, kAllZero = 2179, kZero = 1086,
                          kStepDown = 2058, kStepUp = 2057, kAddComp = 1524, kRemoveComp = 1101, kLabel = 2335;
    // The rows of the property list, by the property id each edits.
    static constexpr long kLinearStep = 104, kRotaryStep = 105, kDirection = 300, kLimitOn = 301, kUpper = 302,
                          kLower = 303, kAngleA = 304, kAngleB = 305, kAngleC = 306, kName = 307;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    explicit CVmMoveAxis(CVmPropertiesWnd* owner = nullptr);

    // Shows the axis markers and opens the dialog beside the window.
    BOOL Create(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override { CloseDialog(); }
    void OnCancel() override { CloseDialog(); }
    void OnButton(UINT id) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;
    CTxListCtrlEx* FormList(UINT id) override;

    // Closes unless an axis with its limit switch on has limits that do not make a range
    // and the user keeps the dialog open to correct them.
    void CloseDialog();
    // 0 when the user chose to correct an axis's limits, else 1.
    int CheckLimits();
    // The axis becomes current: its properties, its components and its marker.
    void SelectAxis(int axis);
    void ReloadComponents();

    int CurrentAxis() const { return m_curAxis; }
    const std::vector<tagGUIVmMoveAxisComp>& Components() const { return m_comps; }
    const std::array<double, kGuiVmMoveAxes>& Targets() const { return m_target; }
    // The text of a cell of one of the three lists.
    std::wstring CellText(UINT list, int row, int column);
    // The property row of the id, -1 when the list has none.
    int PropertyRow(long id) const;

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnBeginEdit(WPARAM, LPARAM) { return 1; }
    LRESULT OnEndEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);

    void SetupAxisList();
    void SetupCompList();
    void SetupPropertyList();
    void FillAxisCell(TXLISTCELLINFO& cell);
    void FillCompCell(TXLISTCELLINFO& cell);
    void FillPropertyCell(TXLISTCELLINFO& cell);
    void ReadAxisList();
    void LoadAxisProperties();
    void ApplyPropertyChange(long id, const std::wstring& text);
    void EditAxisCell(int row, int column, const std::wstring& text);
    void EditCompCell(int row, int column, const std::wstring& text);
    // Sends the targets and refreshes what a hand move changes (withMessages: the message
    // pane's counts too).
    void MoveToTargets(bool withMessages);
    void StepCurrentAxis(UINT button);
    void AddComponent();
    void RemoveComponent();
    void PostToOwner(bool selectComponent, long id);

    CVmPropertiesWnd* m_owner;
    CVmMoveDirCtrl m_dirCtrl;
    tagGUIVmMoveAxisProperty m_axisProp{};
    tagGUIVmMoveAxisList m_axisList{};
    bool m_bAxisListRead = false;
    std::array<double, kGuiVmMoveAxes> m_target{};
    int m_curAxis = 0;
    double m_linearStep = 0, m_rotaryStep = 0;
    std::vector<tagGUIVmMoveAxisComp> m_comps;
    std::vector<std::wstring> m_onOff;
};
