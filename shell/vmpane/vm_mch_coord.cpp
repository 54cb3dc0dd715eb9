// The machine coordinate system's angles through the machine model's calls.
#include "vmpane/vm_mch_coord.h"

#include "gui_vm.h"
#include "vmpane/vm_strings.h"
#include "workdlg/setup_format.h"

namespace {

using D = CVmMchCoord;
using K = TxFormKind;
constexpr TxFormItem kMchCoordItems[] = {
    {D::kLabelX, K::Label, 0, 0, 0}, {D::kAngleX, K::Edit, 0, 0, 1},
    {D::kLabelY, K::Label, 0, 1, 0}, {D::kAngleY, K::Edit, 0, 1, 1},
    {D::kLabelZ, K::Label, 0, 2, 0}, {D::kAngleZ, K::Edit, 0, 2, 1},
};
// the texts are the pane's: the numbers name other texts in the program's table
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_VM_MCH_COORD, 0, kMchCoordItems}), true);

constexpr UINT kFields[3] = {D::kAngleX, D::kAngleY, D::kAngleZ};
constexpr UINT kLabels[3] = {D::kLabelX, D::kLabelY, D::kLabelZ};
constexpr UINT kLabelTexts[3] = {20586, 20587, 20588};

} // namespace

CVmMchCoord::CVmMchCoord() : TxDynamic<CVmMchCoord, CTxFormDialog, "CVmMchCoord">(IDD_VM_MCH_COORD) {}

BOOL CVmMchCoord::OnInitDialog()
{
    txpos angles{};
    if (guiGetVmMchAxisAngle(&angles) != 0)
        angles = {};
    const double values[3] = {angles.x, angles.y, angles.z};
    for (int i = 0; i < 3; ++i) {
        m_strAngles[i] = TxSetupNumberText(values[i]);
        Control(kLabels[i]).text = VmText(kLabelTexts[i]);
    }
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDD_VM_MCH_COORD).c_str());
    return TRUE;
}

void CVmMchCoord::DoDataExchange(TxFormExchange& exchange)
{
    for (int i = 0; i < 3; ++i)
        exchange.Text(kFields[i], m_strAngles[i]);
}

void CVmMchCoord::OnOK()
{
    UpdateData(true);
    double values[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!TxReadWholeNumber(m_strAngles[i], values[i])) {
            VmRefuse(IDS_VM_NUMBER_REFUSED, m_strAngles[i]);
            return;
        }
    txpos angles{values[0], values[1], values[2]};
    guiSetVmMchAxisAngle(&angles);
    EndDialog(IDOK);
}
