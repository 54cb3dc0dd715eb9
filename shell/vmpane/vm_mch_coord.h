// The three angles that turn the machine coordinate system, read from the machine model when
// the dialog opens and sent back on OK; Cancel leaves the model's angles as they were.
#pragma once
#include <string>

#include "mfc/form_dialog.h"

constexpr UINT IDD_VM_MCH_COORD = 732;

class CVmMchCoord : public TxDynamic<CVmMchCoord, CTxFormDialog, "CVmMchCoord"> {
public:
    static constexpr UINT kAngleX = 1756, kAngleY = 1757, kAngleZ = 1758, kLabelX = 1642, kLabelY = 1643,
                          kLabelZ = 1644;

    CVmMchCoord();
    BOOL OnInitDialog() override;
    // Refuses a field that is not a number (naming it); else the angles go to the model.
    void OnOK() override;
    void DoDataExchange(TxFormExchange& exchange) override;

    std::wstring m_strAngles[3];
};
