// The thickness check as a form: the thickness, the output work file and Start.
#include "analysisdlg/thick_dlg.h"

#include <cmath>
#include <cwchar>

#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_work.h"
#include "string_table.h"
#include "tx_file_path.h"
#include "tx_format.h"

namespace {

// Takes a thickness and an output work file, starts the check through m_services and gets the
// result back in CheckEnded. m_bRunning ties the handlers together: while it is set, OK, Browse
// and Cancel do nothing. A failed check leaves the form open with its values, and a successful one
// registers the output path with the engine and closes the dialog.
constexpr UINT kTitle = 590;
// The program has other texts under the Parts' ids: the dialog's own (21200 on).
constexpr UINT kTextThickness = 21200, kTextPath = 21201, kTextStart = 21202, kTextClose = 21203, kTextInvalid = 21204;

#include "analysisdlg/thick_dlg.txres.inc"

constexpr int kWorkFiles = 4;
constexpr double kLeastThickness = 1e-10;

} // namespace

std::wstring TxThickProposal(const std::wstring& lastWork, bool standardWork)
{
    if (lastWork.empty())
        return {};
    CTxFilePath path;
    path.SetPath(lastWork.c_str());
    return standardWork ? path.GetSiblingPath(L"Thick@.wrk") : path.AddFileNameSuffix(L"@");
}

CThick::CThick(TxAnalysisServices services, CWnd* parent) : TxDynamic(IDD, parent), m_services(std::move(services)) {}

std::wstring CThick::FormOkText() { return TxLoadString(kTextStart); }
std::wstring CThick::FormCancelText() { return TxLoadString(kTextClose); }

BOOL CThick::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    const double thickness = guiGetThickSetting();
    Control(kThickness).text =
        m_services.formatNumber ? m_services.formatNumber(thickness) : TxFormatString(L"%.4lf", thickness);
    tagGUIPackParams last{};
    const GuiRegisteredPath path{last};
    path.kind() = kWorkFiles;
    std::wstring lastWork;
    // On failure lastWork stays empty, which skips the standard-file test below and leaves the
    // path field empty.
    if (guiGetPathName(&last) == 0)
        lastWork = path.path();
    Control(kPath).text = TxThickProposal(lastWork, !lastWork.empty() && guiCheckStdWrk(lastWork.c_str()) != 0);
    return result;
}

void CThick::OnBrowse(UINT id)
{
    if (id != kPath || m_bRunning || !m_services.chooseSavePath)
        return;
    const std::wstring path = m_services.chooseSavePath(this, kWorkFiles, Control(kPath).text);
    if (!path.empty())
        Control(kPath).text = path;
}

void CThick::OnOK()
{
    if (m_bRunning)
        return;
    const double thickness = std::wcstod(Control(kThickness).text.c_str(), nullptr);
    const std::wstring& path = Control(kPath).text;
    // Text without a number reads as 0 from wcstod and is refused here together with negative and
    // vanishingly small values.
    if (thickness < 0 || std::fabs(thickness) <= kLeastThickness || path.empty()) {
        AfxMessageBox(TxLoadString(kTextInvalid).c_str(), MB_OK | MB_ICONERROR, kTextInvalid);
        return;
    }
    EnableInput(false);
    // Set before the start, so that a job ending inside the call has its CheckEnded clear the flag
    // last.
    m_bRunning = true;
    // The callback holds this, so the dialog must outlive the job; OnCancel sees to that by
    // refusing to close.
    if (!m_services.startThickness ||
        !m_services.startThickness(thickness, path, [this](long ended) { CheckEnded(ended); })) {
        m_bRunning = false;
        EnableInput(true);
    }
}

void CThick::CheckEnded(long result)
{
    m_bRunning = false;
    EnableInput(true);
    if (result < 0) {
        ShowStatesAgain();
        return;
    }
    tagGUIPackParams last{};
    const GuiRegisteredPath path{last};
    path.kind() = kWorkFiles;
    // copy adds no terminator: the zero-filled last supplies it, as at most kGuiPathChars - 1
    // characters are written.
    Control(kPath).text.copy(path.path(), kGuiPathChars - 1);
    guiSetPathName(last);
    if (m_services.redrawViews)
        m_services.redrawViews();
    EndDialog(IDOK);
    ShowStatesAgain();
}

// The check cannot be stopped once it runs: the dialog stays until it ends.
void CThick::OnCancel()
{
    if (!m_bRunning)
        EndDialog(IDCANCEL);
}

void CThick::EnableInput(bool enabled)
{
    // Only the two inputs are switched; the buttons' handlers test m_bRunning themselves.
    Control(kThickness).enabled = Control(kPath).enabled = enabled;
}
