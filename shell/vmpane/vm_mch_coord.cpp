// The machine coordinate system's angles through the machine model's calls.
#include "vmpane/vm_mch_coord.h"

#include <array>
#include <cmath>
#include <numbers>

#include "gui_view.h"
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
    {D::kAxesPreview, K::Preview, 0, 0, 2, 4, 1},
};
// the texts are the pane's: the numbers name other texts in the program's table
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_VM_MCH_COORD, 0, kMchCoordItems}), true);

constexpr UINT kFields[3] = {D::kAngleX, D::kAngleY, D::kAngleZ};
constexpr UINT kLabels[3] = {D::kLabelX, D::kLabelY, D::kLabelZ};
constexpr UINT kLabelTexts[3] = {20586, 20587, 20588};
constexpr double kAxisLength = 100;
constexpr COLORREF kAxisColours[3] = {0x0000FF, 0x00C000, 0xFF0000}; // X red, Y green, Z blue
constexpr COLORREF kMachineAxesColour = 0x808080;
const wchar_t* const kAxisNames[3] = {L"X", L"Y", L"Z"};

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix times(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                out[r][c] += a[r][k] * b[k][c];
    return out;
}

// The turn about one axis (0 X, 1 Y, 2 Z) by degrees.
Matrix turnAbout(int axis, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    Matrix m{};
    m[axis][axis] = 1;
    m[i][i] = c;
    m[j][j] = c;
    m[i][j] = -s;
    m[j][i] = s;
    return m;
}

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
    TurnAxes();
    OpenPreview();
    return TRUE;
}

// The machine coordinate system is turned about X, then Y, then Z of the turned frame, as
// the model builds it from the angles.
void CVmMchCoord::TurnAxes()
{
    const Matrix m = times(times(turnAbout(0, m_angles[0]), turnAbout(1, m_angles[1])), turnAbout(2, m_angles[2]));
    for (int axis = 0; axis < 3; ++axis)
        m_turned[axis] = {m[0][axis], m[1][axis], m[2][axis]};
}

// The machine's own axes in grey at the origin; the turned ones as arrows, named at their
// tips.
void CVmMchCoord::FillPoints(long previewId)
{
    const auto rgb = [](COLORREF c) { return std::array<long, 3>{GetRValue(c), GetGValue(c), GetBValue(c)}; };
    const auto grey = rgb(kMachineAxesColour);
    guiCreatePreviewAxis(previewId, 0, grey[0], grey[1], grey[2], grey[0], grey[1], grey[2], grey[0], grey[1], grey[2]);
    for (int axis = 0; axis < 3; ++axis) {
        const txpos& d = m_turned[axis];
        const txpos tip{d.x * kAxisLength, d.y * kAxisLength, d.z * kAxisLength};
        guiSetPreviewArrow(previewId, axis, txpos{}, d, &kAxisLength, 0);
        const auto colour = rgb(kAxisColours[axis]);
        guiSetPreviewArrowColor(previewId, axis, colour[0], colour[1], colour[2]);
        guiCreatePreviewPoint(previewId, axis, &tip, kAxisNames[axis], 0);
        guiSetPreviewPointColor(previewId, axis, colour[0], colour[1], colour[2]);
    }
}

// A typed angle turns the preview at once; a text that is no number leaves it as it was.
void CVmMchCoord::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    for (int i = 0; i < 3; ++i)
        if (id == kFields[i] && TxReadWholeNumber(text, m_angles[i])) {
            TurnAxes();
            RefillPreview();
        }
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
