// The preset values of the tool parameters: the dialog that edits the 20 values the engine
// keeps for one parameter, and the drop-down lists of the tool dialogs' number fields that
// offer those values.
#pragma once
#include <array>
#include <span>

#include "form_dialog.h"
#include "toolparts/tool_services.h"

class CToolParams : public TxDynamic<CToolParams, CTxFormDialog, "CToolParams"> {
public:
    static constexpr UINT IDD = 558;
    static constexpr UINT kHeading = 1004, kList = 1838;
    static constexpr int kValues = 20;

    explicit CToolParams(CWnd* parent = nullptr, const TxToolServices& services = TxNoToolServices());

    BOOL OnInitDialog() override;
    // The values go to the engine (a parameter it does not keep is refused there), then
    // the dialog ends; Cancel stores nothing.
    void OnOK() override;
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    long m_nParam = 1;
    std::array<double, kValues> m_dValues{};

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnBeginEdit(WPARAM list, LPARAM info);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);

    const TxToolServices& m_services;
};

// The preset dialog on the parameter's presets as the engine holds them: true when it
// ended with OK, stored (the lists of the parameter then fill again).
bool TxEditPresets(long parameter, CWnd* parent, const TxToolServices& services);

// The parameter's presets as the combo box's list, each shown value once, in their order;
// the text typed in the box stays. Nothing changes when the parameter has no presets.
void FillPresetCombo(long parameter, CTxFormDialog& form, UINT combo);

// A number field whose list offers its parameter's presets, filled at its first drop-down.
struct TxPresetField {
    UINT id;
    long parameter;
    bool filled = false;
};
// The field of the id; null for none of them.
TxPresetField* TxFindPresetField(std::span<TxPresetField> fields, UINT id);
// The first drop-down of a field fills its list; true when the id is one of the fields.
bool TxPresetDroppedDown(CTxFormDialog& form, std::span<TxPresetField> fields, UINT id);
// The fields of the parameter fill their lists again at their next drop-down.
void TxClearPresetFlags(std::span<TxPresetField> fields, long parameter);
