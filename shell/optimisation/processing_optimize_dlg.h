// The optimisation run dialog: a small modeless window that follows the automatic
// optimisation of the tile-stock editions. The first run optimises; when it ends the dialog
// keeps the optimised tool file and the machining report (time-stamped, and as "lastopt.tol"
// and "lastopt.csv" beside them in the per-user folder) and loads the optimised tools for the
// verification run; after that run the results can be saved elsewhere, and OK goes back to
// the project's own tools. Closing deletes the time-stamped files and keeps the two copies.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "form_dialog.h"

constexpr UINT IDD_PROCESSING_OPTIMIZE = 828;

class TxFrameCore;

class CProcessingOptimize : public TxDynamic<CProcessingOptimize, CTxFormDialog, "CProcessingOptimize"> {
public:
    static constexpr UINT kStop = 2749, kStatus = 2748, kSaveToolFile = 2752, kSaveReport = 2746, kOk = IDOK;
    // The states the frame hands over: a verification run starts, it has ended, stopping is
    // no longer possible.
    static constexpr int kVerificationStarts = 2, kVerificationEnded = 3, kNoStop = 5;

    // A length offset the optimisation found: the offset of a milling tool's number, with
    // the tool's optimised length.
    struct OffsetParam {
        int32_t number;
        double length;
    };

    explicit CProcessingOptimize(TxFrameCore& core);

    // The run options as the frame found them, given back at the end.
    void SaveRunOptions();
    BOOL OnInitDialog() override;
    void UpdateState(int state);
    // The optimisation run has ended: the results written and the optimised tools loaded for
    // the verification run.
    void FinishOptimisationPhase();
    // The saved run options back; in phase 2 the phase moves on to 3.
    void RestoreRunOptions(long phase);

    void OnButton(UINT id) override;
    void OnOK() override;
    void OnCancel() override;
    bool FormButtonShown(UINT) override { return false; }

    const std::wstring& OptimisedToolFile() const { return m_strToolFile; }
    const std::wstring& ReportFile() const { return m_strReportFile; }

    // Channel 0 gets a length offset for every milling tool with an optimised length whose
    // number has none yet (an existing one keeps its value); the number of offsets added.
    static long AddOptimisedLengthOffsets();

private:
    long SaveOptimisationResults();
    void CopyLastResults() const;
    void SaveCopy(const std::wstring& from, int kind, const std::wstring& proposed);

    TxFrameCore& m_core;
    int16_t m_nOpStop = 0;
    int16_t m_nM00NoStop = 0;
    int16_t m_nStdBreakPoint = 0;
    std::wstring m_strToolFile;
    std::wstring m_strReportFile;
    std::wstring m_strProjectToolFile;
    std::wstring m_strSuffix = L"_opt";
};

// The project's tool file loaded again for channel 0 (a run ended while the dialog was open
// but neither phase finished).
void ReloadProjectToolFile(TxFrameCore& frame);
