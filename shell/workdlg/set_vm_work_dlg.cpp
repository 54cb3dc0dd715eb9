// The machine-model settings of a stock.
#include "workdlg/set_vm_work_dlg.h"

#include "string_table.h"
#include "workdlg/setup_format.h"

namespace {

// Copies the caller's members into the controls when the dialog opens and back into the members on
// OK. The file mode is the exception: it follows the two choice buttons at each click, because it
// decides whether the path can be edited and browsed. Positions pass through text with four
// decimals.
constexpr UINT kTextCaption = 728, kTextItself = 20256, kTextStlFile = 2359, kTextNote = 2216,
               kTextNoteDetail = 2360, kTextPosition = 20333, kTextColor = 2257;
using D = CSetVmWorkDlg;

constexpr UINT kPositionLabel = 1856;
#include "workdlg/set_vm_work_dlg.txres.inc"

} // namespace

BOOL CSetVmWorkDlg::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    Control(kPathNote).text = TxLoadString(kTextNote) + L"(" + TxLoadString(kTextNoteDetail) + L")";
    for (int axis = 0; axis < 3; ++axis)
        Control(kPosX + static_cast<UINT>(axis)).text = TxSetupFormat("%.4f", m_dPos[axis]);
    Control(kPath).text = m_strPath;
    Control(kStlFile).checked = m_nFileMode == 1;
    Control(kItself).checked = m_nFileMode != 1;
    Control(kColor).color = m_crColor;
    // Reads the buttons back, so it has to come after both have been set.
    UpdateFileMode();
    return shown;
}

void CSetVmWorkDlg::UpdateFileMode()
{
    m_nFileMode = Control(kItself).checked ? 0 : 1;
    // the path stays as it was while the stock itself stands in the model
    Control(kPath).enabled = m_nFileMode == 1;
}

// The base class handles the click first, so that UpdateFileMode reads the buttons as the click
// left them.
void CSetVmWorkDlg::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kItself || id == kStlFile)
        UpdateFileMode();
}

void CSetVmWorkDlg::OnBrowse(UINT id)
{
    if (id != kPath || m_nFileMode != 1)
        return;
    // An empty answer from the chooser keeps the path already in the field.
    if (!m_chooseFile) {
        CTxFormDialog::OnBrowse(id);
    } else if (std::wstring chosen = m_chooseFile(Control(kPath).text); !chosen.empty()) {
        Control(kPath).text = chosen;
    }
    m_strPath = Control(kPath).text;
}

void CSetVmWorkDlg::OnOK()
{
    for (int axis = 0; axis < 3; ++axis)
        m_dPos[axis] = TxSetupNumber(Control(kPosX + static_cast<UINT>(axis)).text);
    // A colour of -1 in the control stands for no choice, and m_crColor keeps the caller's value.
    if (Control(kColor).color != static_cast<COLORREF>(-1))
        m_crColor = Control(kColor).color;
    m_strPath = Control(kPath).text;
    EndDialog(IDOK);
}
