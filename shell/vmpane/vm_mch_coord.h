// The three angles that turn the machine coordinate system, read from the machine model when
// the dialog opens and sent back on OK; Cancel leaves the model's angles as they were. The
// preview shows the turned axes as the angles are typed.
#pragma once
#include <string>

#include "gui_types.h"
#include "vmpane/vm_preview_dialog.h"

constexpr UINT IDD_VM_MCH_COORD = 732;

class CVmMchCoord : public TxDynamic<CVmMchCoord, CVmPreviewDialog, "CVmMchCoord"> {
public:
    static constexpr UINT kAngleX = 1756, kAngleY = 1757, kAngleZ = 1758, kLabelX = 1642, kLabelY = 1643,
                          kLabelZ = 1644, kAxesPreview = 1441;

    CVmMchCoord();
    BOOL OnInitDialog() override;
    // Refuses a field that is not a number (naming it); else the angles go to the model.
    void OnOK() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    // Where the turned X, Y and Z axes point (unit vectors) in the preview's figure.
    const txpos* TurnedAxes() const { return m_turned; }

    std::wstring m_strAngles[3];

private:
    void FillPoints(long previewId) override;

    double m_angles[3] = {};
    txpos m_turned[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
