// The optimisation run dialog.
#include "optimisation/processing_optimize_dlg.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_optimize.h"
#include "gui_report.h"
#include "gui_tools.h"
#include "afx_collections.h"
#include "gui_tools_views.h"
#include "string_table.h"
#include "nc_data.h"
#include "plat_text.h"

namespace {

using D = CProcessingOptimize;
constexpr UINT kTextTitle = 828, kTextFinishedTitle = 829, kTextOptimising = 45059, kTextVerifying = 2748,
               kTextFinished = 2747, kTextStop = 2749, kTextBackToProject = 45060, kTextOk = 21740,
               kTextBetweenRuns = 45062;
// The report's own texts of its buttons: save the optimised tool file, save as CSV.
constexpr UINT kTextSaveToolFile = 1074, kTextSaveReport = 1073;
// The report's own texts: written, open it now?, no program opened it.
constexpr UINT kTextWritten = 40017, kTextOpenIt = 40016, kTextNotOpened = 40074;
constexpr int kFileKindTools = 3, kFileKindReport = 13;
// ContinuousRunEnded passes the phase it read from the engine to RestoreRunOptions, so these
// numbers must agree with the phases in optimisation_run.cpp.
constexpr long kPhaseVerification = 2, kPhaseFinished = 3;
constexpr int16_t kRunBreakPoints = 2;
// A job of the frame runs: a run, or one of the modal jobs.
constexpr DWORD kRunningJobBits = 0x1 | 0x01FF0000;

#include "optimisation/processing_optimize_dlg.txres.inc"

// Gives YYYYMMDD_HHMMSS in local time, 15 characters, so the 32-byte buffer has room to spare. Two
// calls within one second give the same text.
std::wstring localTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    return platFromUtf8(text);
}

// A failed copy is ignored: the results stay where they were written.
void copyReplacing(const std::wstring& from, const std::wstring& to)
{
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::path(from), std::filesystem::path(to),
                               std::filesystem::copy_options::overwrite_existing, error);
}

// The folder handed over is the one the project file lies in, or empty when no project file is
// set.
std::wstring projectToolFile(const CTxshellApp& app)
{
    const std::wstring project = app.m_strProjectFile;
    const std::wstring folder = project.empty() ? std::wstring() : std::filesystem::path(project).parent_path().wstring();
    return txProjectLoadFile(kPrjFileTool, 0, folder);
}

} // namespace

CProcessingOptimize::CProcessingOptimize(TxFrameCore& core) : TxDynamic(IDD_PROCESSING_OPTIMIZE), m_core(core) {}

// Must run once per dialog, before the first run: a second call would save the replaced values as
// if they were the user's. ContinuousRunStarts calls it just for a newly made dialog, so the
// verification run still has the options from before the optimising run to go back to.
void CProcessingOptimize::SaveRunOptions()
{
    m_nOpStop = guiGetOpStop();
    m_nM00NoStop = guiGetM00NoStop();
    guiGetStdBreakPoint(&m_nStdBreakPoint);
    guiSetOpStop(0);
    guiSetM00NoStop(1);
    ResetStop();
    ResetDumstop();
    guiSetStdBreakPoint(kRunBreakPoints);
}

// The save buttons and OK stay disabled until UpdateState gets kVerificationEnded; until then
// stopping is the one action offered.
BOOL CProcessingOptimize::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    Control(kStatus).text = TxshellString(kTextOptimising);
    Control(kStop).enabled = true;
    for (UINT id : {kSaveToolFile, kSaveReport, kOk})
        Control(id).enabled = false;
    return result;
}

void CProcessingOptimize::UpdateState(int state)
{
    switch (state) {
    case kVerificationStarts:
        Control(kStatus).text = TxshellString(kTextVerifying);
        Control(kStop).enabled = true;
        break;
    case kVerificationEnded:
        for (UINT id : {kSaveToolFile, kSaveReport, kOk})
            Control(id).enabled = true;
        Control(kStop).enabled = false;
        Control(kStatus).text = TxshellString(kTextFinished);
        SetWindowText(TxshellString(kTextFinishedTitle).c_str());
        break;
    case kNoStop: Control(kStop).enabled = false; break;
    default: break;
    }
    // Reached for an unknown state too, which changes no control.
    ShowStatesAgain();
}

// Works in two passes: the first walks the tool list and collects number and length, the second
// adds the offsets. Adding inside the walk would change the tool list while guiSetNextToolItem is
// still stepping through it.
long CProcessingOptimize::AddOptimisedLengthOffsets()
{
    constexpr long kChannel = 0, kFirst = 1, kNext = 2, kLengthOffsets = 5;
    constexpr uint32_t kLetterAndMilling = 0x2800000, kNumber = 0x1, kLengthOffsetValue = 0x200000, kCommit = 0;
    CArray<OffsetParam> found;
    const unsigned long maxOffset = guiGetMaxOffset();
    // The step is kFirst once and kNext after that, also after a continue; a non-zero return ends
    // the walk.
    for (long step = kFirst; guiSetNextToolItem(kChannel, step, 0, nullptr) == 0; step = kNext) {
        tagGUIPackParams item{};
        guiGetCurToollistData(kLetterAndMilling, &item, nullptr, nullptr, nullptr);
        if (GuiToolEntry{item}.letter() != L'T' || !GuiToolEntry{item}.isMill())
            continue;
        tagGUIPackParams number{};
        guiGetCurToollistData(kNumber, &number, nullptr, nullptr, nullptr);
        // the tool's own offset number is the tool's number
        const int32_t h = GuiToolEntry{number}.number();
        double length = 0;
        // Zero, negative numbers and the maximum itself are left out: with a maximum of 100,
        // numbers 1 to 99 pass. The sign is tested first, since a negative number cast to unsigned
        // would turn into a huge one. A tool without an optimised length is passed over.
        if (h <= 0 || static_cast<unsigned long>(h) >= maxOffset || !GetOptLengthOffset(h, &length))
            continue;
        if (guiExistToollist(kChannel, kLengthOffsets, h, nullptr) != -1)
            found.push_back({h, length});
    }
    long added = 0;
    for (const OffsetParam& offset : found) {
        // An offset that cannot be added is skipped and not counted; the rest still get their
        // turn.
        if (guiAddToollist(kChannel, kLengthOffsets, offset.number, nullptr) != 0)
            continue;
        tagGUIPackParams block{};
        GuiToolEntry{block}.hOffset() = offset.length;
        guiSetCurToollistData(kLengthOffsetValue, &block, nullptr, nullptr, nullptr);
        guiSetCurToollistData(kCommit, &block, nullptr, nullptr, nullptr);
        ++added;
    }
    return added;
}

// Runs between the two runs, and its order counts. The length offsets are added before the tool
// file is saved, and the report is written out before guiClearReport. The phase moves to
// verification last, so that the next ContinuousRunStarts takes the run as the verification run.
void CProcessingOptimize::FinishOptimisationPhase()
{
    AddOptimisedLengthOffsets();
    const long written = SaveOptimisationResults();
    CopyLastResults();
    CTxshellApp& app = m_core.App();
    if (written != 0) {
        app.ShowErrorList();
    } else {
        // Loads the file just saved, so the verification run cuts with the optimised tools; after
        // a failed save the tools in the engine stay as they are.
        if (guiLoadTolFile(0, m_strToolFile.c_str(), 0, 0) < 0)
            app.ShowErrorList();
        m_core.ToolFileLoaded(0);
    }
    guiTermReport(1);
    guiClearReport();
    // Switched on again by RestoreRunOptions when the verification run ends, and by OnOK.
    guiSetOptT(0); // the verification run does not optimise again
    SetOptVerifyStatus(kPhaseVerification);
    // nothing runs until the user starts the verification run: the line says so
    Control(kStatus).text = TxshellString(kTextBetweenRuns);
    Control(kStop).enabled = false;
    ShowStatesAgain();
}

// Returns the result of saving the tool file, 0 for success. Both files share one stem, so they
// carry the same time stamp even if the clock moves on between the two writes:
// <folder>/_opt_<stamp>.tol and .csv.
long CProcessingOptimize::SaveOptimisationResults()
{
    const CTxshellApp& app = m_core.App();
    std::wstring folder = app.m_szUserDataDir;
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    folder += app.m_strEditionName + L"/";
    const std::wstring stem = folder + L"_opt_" + localTimeStamp();
    // Kept now for the names OnButton proposes later; it is the project's own tool file, not the
    // optimised one.
    m_strProjectToolFile = projectToolFile(app);
    m_strToolFile = stem + L".tol";
    m_strReportFile = stem + L".csv";
    const long written = guiSaveOptimTolFile(0, m_strToolFile.c_str());
    if (written == 0)
        guiOutputCSVReport(m_strReportFile.c_str());
    return written;
}

// Needs the paths SaveOptimisationResults has set. If a source file was not written, the copy
// fails and the "lastopt" file of an earlier run stays in place.
void CProcessingOptimize::CopyLastResults() const
{
    const std::filesystem::path folder = std::filesystem::path(m_strToolFile).parent_path();
    copyReplacing(m_strReportFile, (folder / "lastopt.csv").wstring());
    copyReplacing(m_strToolFile, (folder / "lastopt.tol").wstring());
}

// The counterpart of SaveRunOptions, for a finished verification run as well as an abandoned
// optimisation.
void CProcessingOptimize::RestoreRunOptions(long phase)
{
    guiSetM00NoStop(m_nM00NoStop);
    guiSetOpStop(m_nOpStop);
    RestoreBreakPoint();
    guiSetOptT(1);
    guiSetStdBreakPoint(m_nStdBreakPoint);
    // With the phase at 3 KeepsRunUndrawn answers false, as it holds for phase 2 alone. For
    // another phase the status is left to the caller.
    if (phase == kPhaseVerification)
        SetOptVerifyStatus(kPhaseFinished);
}

void CProcessingOptimize::OnButton(UINT id)
{
    switch (id) {
    case kStop:
        if (m_core.App().UiBusyFlags & kRunningJobBits) {
            // The flag goes up before the stop is sent: SendMessage returns after the command is
            // handled, and ContinuousRunEnded tells a stop by the user from other endings by this
            // flag. It clears the flag itself.
            SetOptSuspendFlag(1);
            m_core.FrameWindow().SendMessage(WM_COMMAND, ID_RUN_STOP);
        }
        break;
    case kSaveToolFile: {
        const std::filesystem::path project(m_strProjectToolFile);
        // Proposes the project's tool file with the suffix before the extension: part.tol gives
        // part_opt.tol in the same folder. The report below keeps the stem and gives part.csv.
        const std::wstring proposed =
            project.empty() ? std::wstring()
                            : (project.parent_path() / (project.stem().wstring() + m_strSuffix + project.extension().wstring()))
                                  .wstring();
        SaveCopy(m_strToolFile, kFileKindTools, proposed);
        break;
    }
    case kSaveReport: {
        const std::wstring proposed =
            m_strProjectToolFile.empty() ? std::wstring()
                                         : std::filesystem::path(m_strProjectToolFile).replace_extension(".csv").wstring();
        SaveCopy(m_strReportFile, kFileKindReport, proposed);
        break;
    }
    case kOk: OnOK(); break;
    default: break;
    }
}

// The source stays where it is, so the same result can be saved several times under different
// names.
void CProcessingOptimize::SaveCopy(const std::wstring& from, int kind, const std::wstring& proposed)
{
    CTxFileDialog dialog(FALSE, this, kind, 0, FALSE, -1);
    dialog.LoadInitialFolder();
    if (!proposed.empty())
        dialog.SetInitialPath(proposed.c_str());
    if (dialog.DoModal() != IDOK || dialog.m_paths.empty())
        return;
    const std::wstring chosen = dialog.m_paths.front();
    copyReplacing(from, chosen);
    // Just the report is offered for opening; a tool file is done once copied.
    if (kind != kFileKindReport)
        return;
    const std::wstring question = TxshellString(kTextWritten) + L"\n" + TxshellString(kTextOpenIt);
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION, kTextOpenIt) == IDYES && !ShellOpenFile(chosen.c_str()))
        AfxMessageBox(kTextNotOpened, MB_OK | MB_ICONWARNING);
}

void CProcessingOptimize::OnOK()
{
    if (AfxMessageBox(kTextBackToProject, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    ReloadProjectToolFile(m_core);
    // Posted, not sent: the reset is handled after this method has returned, with the project's
    // tools loaded again and the dialog ended.
    m_core.FrameWindow().PostMessage(WM_COMMAND, ID_RUN_RESET);
    // Releases the hold ContinuousRunEnded placed on the results after the verification run.
    m_core.HoldRunResults(false);
    guiSetOptT(1);
    m_core.RedrawViews();
    OnCancel();
}

// Closing: the time-stamped results go, their two copies stay.
void CProcessingOptimize::OnCancel()
{
    EndDialog(IDCANCEL);
    m_core.SwitchRunRedraw(true); // closed between the runs: the views draw again
    std::error_code error;
    // The paths are empty when the dialog closes before the optimising run has finished. A file
    // that cannot be removed is left behind without a message.
    for (const std::wstring& path : {m_strToolFile, m_strReportFile})
        if (!path.empty())
            std::filesystem::remove(std::filesystem::path(path), error);
}

void ReloadProjectToolFile(TxFrameCore& frame)
{
    const std::wstring path = projectToolFile(frame.App());
    // Cut to leave room for the terminating null in a path buffer of kGuiPathChars. The temporary
    // string lives until the call returns, so the pointer holds.
    guiLoadTolFile(0, path.substr(0, kGuiPathChars - 1).c_str(), 0, 0);
    frame.ToolFileLoaded(0);
}
