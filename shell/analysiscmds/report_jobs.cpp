// The process report built on a worker thread under its progress dialog; cancelling asks the
// engine to stop and marks the build as cancelled.
#include "analysiscmds/report_jobs.h"

#include "jobs/job_strings.h"
#include "gui_engine.h"
#include "gui_report.h"

void CTxThreadReportProc::Run() { m_nResult = static_cast<int>(guiSetReportItem(m_nFirst, m_nSecond, &m_block)); }

CTxThreadReport::CTxThreadReport(CWnd* owner, long options, long decimals, tagGUIPackParams* block)
    : CTxStdThreadAction(owner, TRUE, 1, IDS_JOB_REPORT), m_nFirst(options), m_nSecond(decimals), m_pBlock(block)
{
}

BOOL CTxThreadReport::Prepare()
{
    if (!CreateProc(CTxThreadReportProc::RuntimeClass()))
        return FALSE;
    auto* proc = static_cast<CTxThreadReportProc*>(Proc());
    proc->m_nFirst = m_nFirst;
    proc->m_nSecond = m_nSecond;
    if (m_pBlock)
        proc->m_block = *m_pBlock;
    return TRUE;
}

int ReportSelectProgress::OnCancelRequest()
{
    *guiGetGuiStop() = 1;
    m_bCancelled = true;
    return 1;
}

INT_PTR TxBuildReportWithProgress(CWnd* parent, long options, long decimals, tagGUIPackParams* block, int* result,
                                  bool* cancelled)
{
    ReportSelectProgress progress(parent);
    auto* job = new CTxThreadReport(&progress, options, decimals, block);
    if (!job->Prepare()) {
        delete job;
        return IDCANCEL;
    }
    const INT_PTR shown = progress.DoModal(job);
    *result = progress.Action() ? static_cast<CTxThreadReport*>(progress.Action())->Result() : -1;
    *cancelled = progress.Cancelled();
    return shown;
}
