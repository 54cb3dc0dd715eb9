// The frame's stock and drawing jobs (build, save, rebuild works and jigs, load a DXF or a shape
// file), each run on a worker thread.
#include "jobs/work_jobs.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "foundation/user_messages.h"
#include "foundation/shell_status.h"
#include "foundation/stock_savers.h"
#include "gui_dxf.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_modelcomp.h"
#include "gui_view.h"
#include "gui_work.h"
#include "jobs/job_host.h"
#include "jobs/job_strings.h"
#include "win_app.h"

namespace {

bool inBatch()
{
    const TxJobApp* app = txJobApp();
    return app && app->InBatchMode();
}

// After a job that changed the stock: what the views can show, the messages, the error
// list when the engine holds errors, and the views drawn again.
void afterStockChange()
{
    if (TxJobFrame* frame = txJobFrame())
        frame->AfterStockChange();
}

// A job owned by a dialog tells it its result before the job goes.
void sendResult(CWnd* owner, WPARAM busy, long result)
{
    if (owner && owner != AfxGetMainWnd() && owner->GetSafeHwnd())
        owner->SendMessage(UM_THREAD_RESULT, busy, static_cast<LPARAM>(result));
}

// The end of a job a dialog may own: the busy bits go, the views and the messages follow
// the stock, and an owner other than the frame hears the result with the busy word the job
// ended in.
BOOL endTellingOwner(CTxThreadAction& job)
{
    const TxJobApp* app = txJobApp();
    const DWORD busy = app ? app->BusyWord() : 0;
    const BOOL ended = job.CTxThreadAction::End();
    afterStockChange();
    sendResult(job.m_pOwner, busy, job.Proc() ? job.Proc()->m_nResult : -1);
    return ended;
}

constexpr int kFinishPlain = 0, kFinishReview = 3, kFinishErrorList = 4;

} // namespace

// ---- stock build ----------------------------------------------------------------------

void CTxThreadWorkProc::Run()
{
    const TxWorkBuild build{m_block};
    if (build.convert() != 1) {
        m_nResult = static_cast<int>(guiFileNewWrk());
        return;
    }
    long result = build.shapeCode() == kShapeCodeIges ? guiFileOpenIgs(build.shapeFile()) : guiConvertToWrk(&m_block);
    if (result == 0) {
        const long work = build.work();
        result = CSaveWrk().Write(work, build.savePath(), m_bBatch);
    }
    m_nResult = static_cast<int>(result);
}

CTxThreadWork::CTxThreadWork(CWnd* owner, const tagGUIPackParams& block, TxWorkBuildCounts counts)
    : CTxThreadAction(owner, kBusyStockBuild, TRUE, 1, IDS_JOB_STOCK_BUILD), m_block(block), m_counts(counts)
{
}

BOOL CTxThreadWork::Start()
{
    if (!m_pProc)
        return FALSE;
    auto& proc = static_cast<CTxThreadWorkProc&>(*m_pProc);
    proc.m_block = {};
    std::copy_n(m_block.ints, std::clamp(m_counts.ints, 0, 64), proc.m_block.ints);
    std::copy_n(m_block.dbls, std::clamp(m_counts.doubles, 0, 64), proc.m_block.dbls);
    std::copy_n(m_block.flags, std::clamp(m_counts.flags, 0, 96), proc.m_block.flags);
    for (int i = 0; i < std::clamp(m_counts.paths, 0, 16); ++i)
        std::wmemcpy(TxWorkBuild{proc.m_block}.path(i), TxWorkBuild{m_block}.path(i), kGuiPathChars);
    proc.m_bBatch = inBatch();
    return CTxThreadAction::Start();
}

BOOL CTxThreadWork::End()
{
    const BOOL ended = CTxThreadAction::End();
    afterStockChange();
    if (TxWorkBuild{m_block}.convert() == 1)
        sendResult(m_pOwner, 0, Result());
    return ended;
}

// ---- stock output ---------------------------------------------------------------------

long TxWriteStock(int format, long work, const std::wstring& path, bool batch)
{
    const std::unique_ptr<CSaveWrk> saver = TxStockSaver(format, 0);
    return saver ? saver->Write(work, path, batch) : 0;
}

void CTxThreadWorkOutPutProc::Run() { m_nResult = static_cast<int>(TxWriteStock(m_nFormat, m_nStockId, m_strPath, m_bBatch)); }

CTxThreadWorkOutPut::CTxThreadWorkOutPut(CWnd* owner)
    : CTxThreadAction(owner, kBusyStockOutput, TRUE, 1, IDS_JOB_STOCK_OUTPUT)
{
}

int CTxThreadWorkOutPut::Finish()
{
    SendBusy(0);
    return m_pProc ? kFinishReview : kShellFailed;
}

// ---- works and jigs rebuild -----------------------------------------------------------

void CTxThreadWrkJigBuildProc::Run() { m_nResult = static_cast<int>(guiReBuildWJ()); }

CTxThreadWrkJigBuild::CTxThreadWrkJigBuild(CWnd* owner)
    : CTxThreadAction(owner, kBusyWorksRebuild, TRUE, 1, IDS_JOB_STOCK_BUILD)
{
}

int CTxThreadWrkJigBuild::Finish()
{
    SendBusy(0);
    if (!m_pProc)
        return kShellFailed;
    return guiGetErrorCount() > 0 ? kFinishErrorList : kFinishPlain;
}

BOOL CTxThreadWrkJigBuild::End()
{
    if (TxJobFrame* frame = txJobFrame())
        frame->AfterWorksRebuild();
    return CTxThreadAction::End();
}

// ---- DXF drawing ----------------------------------------------------------------------

void CTxThreadLoadDxfProc::Run() { m_nResult = static_cast<int>(guiLoadDxfDisplay(m_strPath.c_str(), m_bAllLayers ? 1 : 0)); }

CTxThreadLoadDxf::CTxThreadLoadDxf(CWnd* owner, std::wstring path, int allLayers)
    : CTxThreadAction(owner, kBusyDxfLoad, TRUE, 1, IDS_JOB_READ_FILE), m_strPath(std::move(path)), m_nAllLayers(allLayers)
{
}

BOOL CTxThreadLoadDxf::Start()
{
    if (!m_pProc)
        return FALSE;
    auto& proc = static_cast<CTxThreadLoadDxfProc&>(*m_pProc);
    proc.m_strPath = m_strPath;
    proc.m_bAllLayers = m_nAllLayers != 0;
    return CTxThreadAction::Start();
}

BOOL CTxThreadLoadDxf::End() { return endTellingOwner(*this); }

// ---- comparison stock ------------------------------------------------------------------

void CTxThreadWorkCompProc::Run()
{
    m_nResult = static_cast<int>(guiBuildWorkModelComp(m_strShape.c_str(), m_strWork.c_str()));
}

CTxThreadWorkComp::CTxThreadWorkComp(CWnd* owner, std::wstring shape, std::wstring work)
    : CTxThreadAction(owner, kBusyWorkCompare, TRUE, 1, IDS_JOB_STOCK_BUILD), m_strShape(std::move(shape)),
      m_strWork(std::move(work))
{
}

BOOL CTxThreadWorkComp::Start()
{
    if (!m_pProc)
        return FALSE;
    auto& proc = static_cast<CTxThreadWorkCompProc&>(*m_pProc);
    proc.m_strShape = m_strShape;
    proc.m_strWork = m_strWork;
    return CTxThreadAction::Start();
}

BOOL CTxThreadWorkComp::End() { return endTellingOwner(*this); }

// ---- STL view -------------------------------------------------------------------------

void CTxThreadReadViewSTEPProc::Run() { m_nResult = static_cast<int>(guiLoadSTLView(m_strPath.c_str())); }

CTxThreadReadViewSTEP::CTxThreadReadViewSTEP(CWnd* owner, UINT statusTextId, std::wstring path)
    : CTxStdThreadAction(owner, TRUE, 1, statusTextId), m_strPath(std::move(path))
{
}

BOOL CTxThreadReadViewSTEP::Prepare()
{
    if (!CreateProc(CTxThreadReadViewSTEPProc::RuntimeClass()))
        return FALSE;
    static_cast<CTxThreadReadViewSTEPProc*>(Proc())->m_strPath = m_strPath;
    return TRUE;
}

int TxReadStlViewWithProgress(CWnd* parent, const std::wstring& path)
{
    CTxProgress progress(parent);
    auto* job = new CTxThreadReadViewSTEP(&progress, IDS_JOB_READ_FILE, path);
    if (!job->Prepare()) {
        delete job;
        return kShellFailed;
    }
    if (progress.DoModal(job) != IDOK || !progress.Action())
        return kShellFailed;
    return static_cast<CTxThreadReadViewSTEP*>(progress.Action())->Result();
}

// ---- attachment preview ----------------------------------------------------------------

namespace {

// A preview's shapes built by job under progress: the engine's result, kShellFailed when the
// job could not start. The views draw on the GUI thread only: the worker builds, the dialog
// draws afterwards.
template <class Job>
int runPreviewBuild(CTxProgress& progress, Job* job)
{
    if (!job->Prepare()) {
        delete job;
        return kShellFailed;
    }
    guiSetRedraw(0);
    const INT_PTR shown = progress.DoModal(job);
    guiSetRedraw(1);
    if (shown != IDOK || !progress.Action())
        return kShellFailed;
    return static_cast<Job*>(progress.Action())->Result();
}

} // namespace

void CTxThreadReadAttSTEPProc::Run() { m_nResult = guiSetPreviewIdxhead(&m_block, 1); }

CTxThreadReadAttSTEP::CTxThreadReadAttSTEP(CWnd* owner, UINT statusTextId, const tagGUIPackParams& block)
    : CTxStdThreadAction(owner, TRUE, 1, statusTextId), m_block(block)
{
}

BOOL CTxThreadReadAttSTEP::Prepare()
{
    if (!CreateProc(CTxThreadReadAttSTEPProc::RuntimeClass()))
        return FALSE;
    static_cast<CTxThreadReadAttSTEPProc*>(Proc())->m_block = m_block;
    return TRUE;
}

int TxRebuildAttachmentWithProgress(CWnd* parent, const tagGUIPackParams& block)
{
    CTxProgress progress(parent);
    return runPreviewBuild(progress, new CTxThreadReadAttSTEP(&progress, IDS_JOB_READ_FILE, block));
}

// ---- shape preview ---------------------------------------------------------------------

void CTxThreadCreatePreviewFacetProc::Run()
{
    m_nResult = static_cast<int>(guiCreatePreviewFacet(m_nPreview, m_nSlot, &m_block));
}

CTxThreadCreatePreviewFacet::CTxThreadCreatePreviewFacet(CWnd* owner, long preview, long slot,
                                                         const tagGUIPackParams& block)
    : CTxStdThreadAction(owner, TRUE, 1, IDS_JOB_READ_FILE), m_nPreview(preview), m_nSlot(slot), m_block(block)
{
}

BOOL CTxThreadCreatePreviewFacet::Prepare()
{
    if (!CreateProc(CTxThreadCreatePreviewFacetProc::RuntimeClass()))
        return FALSE;
    auto* proc = static_cast<CTxThreadCreatePreviewFacetProc*>(Proc());
    proc->m_nPreview = m_nPreview;
    proc->m_nSlot = m_nSlot;
    proc->m_block = m_block;
    return TRUE;
}

int TxCreatePreviewWithProgress(CWnd* parent, long preview, long slot, const tagGUIPackParams& block)
{
    CTxProgress progress(parent);
    return runPreviewBuild(progress, new CTxThreadCreatePreviewFacet(&progress, preview, slot, block));
}
