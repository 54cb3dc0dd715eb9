// The STEP tessellation dialog.
#include "workdlg/shape_file_option.h"

#include <numbers>

#include "gui_engine.h"
#include "modal_host.h"
#include "string_table.h"
#include "workdlg/setup_format.h"
#include "tx_math.h"

namespace {

constexpr UINT kTextCaption = 31200, kTextStandard = 124, kTextFine = 20262, kTextUser = 20022,
               kTextDeflection = 31201, kTextAngle = 2081, kTextDegrees = 20074, kTextNegative = 40111,
               kTextAngleTooLarge = 40112;
// Coarser than this the facets of a round face show as flats a user takes for the part's own.
constexpr double kLargestAngle = kPi / 6;
using D = CShapeFileOption;

#include "workdlg/shape_file_option.txres.inc"

std::wstring shown(double value) { return TxSetupFormat("%.4f", value); }

} // namespace

CShapeFileOption::CShapeFileOption(std::wstring path, CWnd* parent) : TxDynamic(IDD, parent), m_strPath(std::move(path))
{
}

BOOL CShapeFileOption::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    Control(kDeflectionUnit).text = L"mm";
    m_dDefaultDeflection = 0.0;
    guiGetOCCDeflection(m_strPath.c_str(), m_dDefaultDeflection);
    m_dDefaultAngle = kDefaultAngleDegrees;
    Control(kDefault).checked = true;
    Control(kFine).checked = Control(kUser).checked = false;
    ShowValues(m_dDefaultDeflection, m_dDefaultAngle, false);
    return shown;
}

void CShapeFileOption::ShowValues(double deflection, double angleDegrees, bool editable)
{
    Control(kDeflection).text = shown(deflection);
    Control(kAngle).text = shown(angleDegrees);
    Control(kDeflection).readOnly = Control(kAngle).readOnly = !editable;
}

void CShapeFileOption::OnDefaultTolerance() { ShowValues(m_dDefaultDeflection, m_dDefaultAngle, false); }

void CShapeFileOption::OnFineTolerance() { ShowValues(m_dDefaultDeflection * 0.5, m_dDefaultAngle / 3.0, false); }

void CShapeFileOption::OnUserTolerance()
{
    // the user starts from the preset last shown
    Control(kDeflection).readOnly = Control(kAngle).readOnly = false;
}

void CShapeFileOption::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (!Control(id).checked)
        return;
    if (id == kDefault)
        OnDefaultTolerance();
    else if (id == kFine)
        OnFineTolerance();
    else if (id == kUser)
        OnUserTolerance();
}

void CShapeFileOption::OnOK()
{
    m_dDeflection = TxSetupTypedNumber(Control(kDeflection).text);
    m_dAngle = TxSetupTypedNumber(Control(kAngle).text) * kPi / 180.0;
    if (m_dDeflection < 0 || m_dAngle < 0) {
        AfxMessageBox(kTextNegative, MB_ICONERROR);
        return;
    }
    if (m_dAngle > kLargestAngle) {
        AfxMessageBox(kTextAngleTooLarge, MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
