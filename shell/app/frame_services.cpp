// What the frame hands the dialogs its command groups open: the analysis services, and the
// hole report's detail mode, which borrows the frame's show elements while the report is open.
#include "app/main_frame.h"

#include "analysisdlg/analysis_services.h"
#include "jobs/sim_jobs.h"
#include "app/txshell_app.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/user_messages.h"
#include "settings/env_file.h"

// Gives the analysis dialogs their way back into the frame as a set of callbacks. The image size
// and the edition are copied when AnalysisServices runs, while the number format is read again at
// each call. Callbacks that capture the frame must not be called once it is gone. The hole-detail
// callback leads to ShowHoleDetail, which saves the show-elements word on entry and takes its
// detail bits back from it on exit, so an entry needs a matching exit.
TxAnalysisServices CMainFrame::AnalysisServices()
{
    TxAnalysisServices services;
    services.largeImages = App().m_bAltImageSet != FALSE;
    services.showErrors = [this] { App().ShowErrorList(); };
    services.holeDetailShown = [this](bool shown) { ShowHoleDetail(shown); };
    services.chooseSavePath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kind, proposal);
    };
    services.chooseOpenPath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(TRUE, parent, kind, proposal);
    };
    services.startModelComp = [this](std::function<void(long)> ended) {
        // With a job already running the test stops here: no job is made, ended is not handed on
        // and the dialog gets false.
        return !m_pCurrentJob && StartJob(std::make_unique<CTxThreadModelComp>(this, std::move(ended)),
                                          CTxThreadModelCompProc::RuntimeClass());
    };
    services.startThickness = [this](double thickness, const std::wstring& path, std::function<void(long)> ended) {
        return !m_pCurrentJob && StartJob(std::make_unique<CTxThreadThick>(this, thickness, path, std::move(ended)),
                                          CTxThreadThickProc::RuntimeClass());
    };
    services.updateMessages = [this] { m_wndMessage.UpdateMessages(); };
    services.refreshFiles = [this] { RefreshFilePane(); };
    services.openFile = [](const std::wstring& path) { return ShellOpenFile(path.c_str()) != FALSE; };
    services.numberFormat = [this] { return App().m_strNumberFormat; };
    services.edition = App().m_dwEdition;
    services.redrawViews = [this] { RedrawViews(); };
    services.formatNumber = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, FALSE);
        return text;
    };
    services.formatTrimmed = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, TRUE);
        return text;
    };
    services.storeHoleCompTolerance = [](const std::wstring& tolerance) {
        // The writer holds tolerance by reference, so it has to run before SaveGroup returns.
        CEnvFile().SaveGroup(
            [&tolerance](CEnvGroupWriter& writer) { CEnvFile::PutHoleCompTolerance(writer, tolerance); });
    };
    services.showSourceLine = [this](int kind) { SendMessage(UM_SHOW_SOURCE_LINE, 1, kind); };
    services.storeHoleCoord = [](long choice) {
        CEnvFile().SaveGroup([choice](CEnvGroupWriter& writer) { CEnvFile::PutHoleReportCoord(writer, choice); });
    };
    return services;
}

// The hole cycle's moves show without the tool path that would hide them; the show choice
// the user had comes back with the report's end.
void CMainFrame::ShowHoleDetail(bool shown)
{
    constexpr DWORD kHoleDetailBits = kDrawShowTool | kDrawShowHolder | kDrawShowAttachments;
    // A second call with the same state would otherwise save the detail word over the user's own,
    // and the way back would be lost.
    if (shown == m_bHoleDetailShown)
        return;
    m_bHoleDetailShown = shown;
    if (shown) {
        m_dwShowElementsBeforeDetail = m_dwShowElements;
        m_dwShowElements = (m_dwShowElements & ~kDrawShowAttachments) | kDrawShowTool | kDrawShowHolder;
    } else {
        // Just the three detail bits come back; others changed meanwhile stay. Tool off and
        // attachments on beforehand become tool on and attachments off during the report, then off
        // and on again.
        m_dwShowElements = (m_dwShowElements & ~kHoleDetailBits) | (m_dwShowElementsBeforeDetail & kHoleDetailBits);
    }
    UpdateShowElements(kToolShowBits);
    RedrawViews();
}

