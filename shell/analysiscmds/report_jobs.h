// The process report built on a worker thread under its progress dialog: the job hands the
// chosen options, decimals and item columns to the engine, which builds the report from
// the recorded run; cancelling asks the engine to stop and marks the build as cancelled.
#pragma once
#include "jobs/thread_jobs.h"
#include "foundation/shell_status.h"
#include "gui_types.h"
#include "tx_progress.h"

class CTxThreadReportProc : public TxDynamic<CTxThreadReportProc, CTxThreadProc, "CTxThreadReportProc"> {
public:
    // result = guiSetReportItem(first, second, block)
    void Run() override;

    long m_nFirst = 0;
    long m_nSecond = 0;
    tagGUIPackParams m_block{};
};

class CTxThreadReport : public CTxStdThreadAction {
public:
    // The options, the decimals and the caller's item block (kept by the caller).
    CTxThreadReport(CWnd* owner, long options, long decimals, tagGUIPackParams* block);

    BOOL Prepare() override;
    // The engine's answer once the job is done.
    int Result() const { return Proc() ? Proc()->m_nResult : kShellFailed; }

    long m_nFirst;
    long m_nSecond;
    tagGUIPackParams* m_pBlock;
};

class ReportSelectProgress : public TxDynamic<ReportSelectProgress, CTxProgress, "ReportSelectProgress"> {
public:
    using TxDynamic::TxDynamic;

    // Sets the engine's stop request, which the job polls; the dialog still closes when the
    // job reports its end.
    int OnCancelRequest() override;
    bool Cancelled() const { return m_bCancelled; }

private:
    bool m_bCancelled = false;
};

// Builds the process report under the progress dialog on parent: the dialog's result
// (IDOK when the job ran to its end, IDCANCEL when it could not start), with the engine's
// answer in *result and whether the user cancelled in *cancelled.
INT_PTR TxBuildReportWithProgress(CWnd* parent, long options, long decimals, tagGUIPackParams* block, int* result,
                                  bool* cancelled);
