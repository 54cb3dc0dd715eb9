// The machine coordinate system's angles through the machine model's calls.
#include "vmpane/vm_mch_coord.h"

#include <array>

#include "gui_view.h"
#include "gui_vm.h"
#include "vmpane/vm_strings.h"
#include "workdlg/setup_format.h"

namespace {

using D = CVmMchCoord;
#include "vmpane/vm_mch_coord.txres.inc"
// the texts are the pane's: the numbers name other texts in the program's table

constexpr UINT kFields[3] = {D::kAngleX, D::kAngleY, D::kAngleZ};
constexpr UINT kLabels[3] = {D::kLabelX, D::kLabelY, D::kLabelZ};
constexpr UINT kLabelTexts[3] = {20586, 20587, 20588};
constexpr double kAxisLength = 100;
constexpr COLORREF kAxisColours[3] = {0x0000FF, 0x00C000, 0xFF0000}; // X red, Y green, Z blue
// The preview's figure slots and the machine model's axis kinds shown in them.
constexpr long kTurnedSlot = 0, kMachineSlot = 1, kTurnedAxes = 0x08, kMachineAxes = 0x10;
const wchar_t* const kAxisNames[3] = {L"X", L"Y", L"Z"};

} // namespace

CVmMchCoord::CVmMchCoord()
    : TxDynamic<CVmMchCoord, CVmPreviewDialog, "CVmMchCoord">(IDD_VM_MCH_COORD, kAxesPreview)
{
}

BOOL CVmMchCoord::OnInitDialog()
{
    txpos angles{};
    if (guiGetVmMchAxisAngle(&angles) != 0)
        angles = {};
    const double values[3] = {angles.x, angles.y, angles.z};
    for (int i = 0; i < 3; ++i) {
        m_strAngles[i] = TxSetupNumberText(values[i]);
        m_angles[i] = values[i];
        Control(kLabels[i]).text = VmText(kLabelTexts[i]);
    }
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDD_VM_MCH_COORD).c_str());
    OpenPreview();
    return TRUE;
}

// The machine model's two axis figures: its own axes, and the machine coordinate system
// turned by the angles as the model turns it; the turned arms are named at their tips.
void CVmMchCoord::FillPoints(long previewId)
{
    const auto rgb = [](COLORREF c) { return std::array<long, 3>{GetRValue(c), GetGValue(c), GetBValue(c)}; };
    guiCreatePreviewVmAxis(previewId, kTurnedSlot, kTurnedAxes);
    guiCreatePreviewVmAxis(previewId, kMachineSlot, kMachineAxes);
    const txpos angles{m_angles[0], m_angles[1], m_angles[2]};
    guiSetPreviewVmAxisRotate(previewId, kTurnedSlot, &angles);
    guiGetPreviewAxisArms(previewId, kTurnedSlot, m_turned); // the names stand where the model turned the arms
    for (int axis = 0; axis < 3; ++axis) {
        const txpos& d = m_turned[axis];
        const txpos tip{d.x * kAxisLength, d.y * kAxisLength, d.z * kAxisLength};
        guiCreatePreviewPoint(previewId, axis, &tip, kAxisNames[axis], 0);
        const auto colour = rgb(kAxisColours[axis]);
        guiSetPreviewPointColor(previewId, axis, colour[0], colour[1], colour[2]);
    }
}

// A typed angle turns the preview at once; a text that is no number leaves it as it was.
void CVmMchCoord::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    for (int i = 0; i < 3; ++i)
        if (id == kFields[i] && TxReadWholeNumber(text, m_angles[i]))
            RefillPreview();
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
    Close(IDOK);
}
