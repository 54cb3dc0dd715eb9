// The support package from the window: the consent dialog, the job that gathers and packs
// the files on the worker thread, and the program's side of what the package collects.
#pragma once
#include <string>
#include <vector>

#include "jobs/thread_jobs.h"
#include "automation/support_package.h"
#include "form_dialog.h"

class TxFrameCore;

constexpr DWORD kBusySupportPackage = 0x80000020;
constexpr UINT IDS_JOB_SUPPORT_PACKAGE = 20116;
// The save dialog's file kind: ZIP archives.
constexpr int kKindSupportArchive = 26;

// Asks whether the system's version may go into the package; OK stores the answer in the
// options and the settings file ("GatherOSVersion" of "Common").
class CTxGatherUserSystemDataDlg
    : public TxDynamic<CTxGatherUserSystemDataDlg, CTxFormDialog, "CTxGatherUserSystemDataDlg"> {
public:
    static constexpr UINT IDD = 822;
    static constexpr UINT kConsent = 2740, kExplanation = 27000;

    explicit CTxGatherUserSystemDataDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(TxFormExchange& exchange) override;

    bool m_bConsent = false;
};

// The shape files the job's items read, listed before the job starts.
struct SupportShapeFiles {
    std::vector<std::wstring> workJig;      // works, jigs, chucks and jaws
    std::vector<std::wstring> attachments;  // the attachment list's heads
    std::vector<std::wstring> machineModel; // the machine model's components, innermost first
};

// The shape files of the kinds listed: the engine's items, attachment list and machine model.
SupportShapeFiles TxListSupportShapes(const std::vector<int>& kinds);

// The program's files for the package: the engine's paths and writers, the project saved
// through the application, and the shape files listed.
SupportPackageSources TxEngineSupportSources(const std::wstring& projectPath, const std::wstring& savedProject,
                                             const SupportShapeFiles& shapes);

class CTxThreadZipProc : public TxDynamic<CTxThreadZipProc, CTxThreadProc, "CTxThreadZipProc"> {
public:
    void Run() override;
    SupportPackageRequest m_request;
    std::wstring m_strProject;      // the current project
    std::wstring m_strSavedProject; // its copy saved before the job; empty when none
    SupportShapeFiles m_shapes;
    std::wstring m_strProblem;
};

class CTxThreadZip : public CTxThreadAction {
public:
    CTxThreadZip(CWnd* owner, std::vector<int> kinds);
    // Asks where the archive goes; FALSE (the job does not start) on cancel.
    BOOL Start() override;
    // Says how the package went.
    BOOL End() override;

    std::vector<int> m_kinds;
};

// The support package of the content kinds: the consent dialog, then the packing job; true
// when the job started (false: a job is current, no kind is known or the user cancelled).
bool TxStartSupportPackage(TxFrameCore& frame, const std::vector<int>& kinds);
