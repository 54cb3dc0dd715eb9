// The components each mounted item of a unit is checked against inside the unit's own group:
// one list per item kind (work, fixture, tool, holder, attachment) and unit. The dialog reads
// every list once, the user replaces the shown one by ticking components of the unit's group,
// and OK sends all of them back in one call.
#pragma once
#include <string>
#include <vector>

#include "gui_vm.h"
#include "form_dialog.h"

constexpr UINT IDD_VM_SET_COL_DETAIL = 736;

class CVmSetColDetail : public TxDynamic<CVmSetColDetail, CTxFormDialog, "CVmSetColDetail"> {
public:
    static constexpr UINT kKind = 1761, kUnit = 1762, kList = 2071, kChoose = 1679, kLabel = 2380;
    static constexpr long kWorkUnit = 0x10000000, kToolUnit = 0x20000000;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CVmSetColDetail();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    CTxListCtrlEx* FormList(UINT id) override;

    // The kind code of the chosen item kind, the unit kind it belongs to, the unit index of
    // the chosen unit entry (-1 for none).
    long KindCode();
    static long UnitKindOf(long kindCode);
    long UnitIndex();
    // The units offered for the kind's unit kind, by index.
    const std::vector<long>& Units() const { return m_units; }
    // The shown list's component names.
    const std::vector<std::wstring>& Names() const { return m_names; }
    const tagGUIVmSameGrpCol& Record() const { return m_record; }
    // The unit's components chosen in the component chooser over its group (multi-select).
    void ChooseComponents();

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    void FillUnits();
    void ReloadList();
    // The record's entry of the kind and unit, -1 for none.
    int EntryOf(long kindCode, long unit) const;

    tagGUIVmSameGrpCol m_record{};
    std::vector<long> m_units;
    std::vector<std::wstring> m_names;
};
