// The frame's stock and drawing jobs: building a stock (new from the set-up, or from a shape
// file and saved as a work file), writing a stock out, rebuilding the works and jigs of the
// set-up, loading a DXF drawing into the views, and reading a shape file into the STL view
// under the progress dialog. Each runs one engine call on a worker; a failure leaves its
// messages in the engine's list, which the frame shows.
#pragma once
#include <string>

#include "jobs/thread_jobs.h"
#include "jobs/work_build_views.h"
#include "foundation/shell_status.h"
#include "gui_types.h"

// Busy bits of these jobs.
constexpr DWORD kBusyStockBuild = 0x80000002;
constexpr DWORD kBusyStockOutput = 0x80000004;
constexpr DWORD kBusyWorksRebuild = 0x80000200;
constexpr DWORD kBusyDxfLoad = 0x80004000;
constexpr DWORD kBusyWorkCompare = 0x80001000;

// The stock build's block is a TxWorkBuild; the shape code kShapeCodeIges reads an IGES file.
// The counts say how many integers, paths, doubles and flags are used.
constexpr int32_t kShapeCodeIges = 12928;
struct TxWorkBuildCounts {
    int ints = 0, paths = 0, doubles = 0, flags = 0;
};

class CTxThreadWorkProc : public TxDynamic<CTxThreadWorkProc, CTxThreadProc, "CTxThreadWorkProc"> {
public:
    void Run() override;
    std::wstring m_strSpare;
    tagGUIPackParams m_block{};
    bool m_bBatch = false;
};

class CTxThreadWork : public CTxThreadAction {
public:
    CTxThreadWork(CWnd* owner, const tagGUIPackParams& block, TxWorkBuildCounts counts);
    // Copies only the used entries of the block into the work object's.
    BOOL Start() override;
    BOOL End() override;
    int Result() const { return m_pProc ? m_pProc->m_nResult : kShellFailed; }

    tagGUIPackParams m_block{};
    TxWorkBuildCounts m_counts;
};

// Writes the work's stock as format 4 (work file), 8 (STL) or 12 (DXF), in a batch as well
// (its work file saved under the engine lock). The engine's result.
long TxWriteStock(int format, long work, const std::wstring& path, bool batch);

class CTxThreadWorkOutPutProc : public TxDynamic<CTxThreadWorkOutPutProc, CTxThreadProc, "CTxThreadWorkOutPutProc"> {
public:
    void Run() override;
    long m_nStockId = 0;
    std::wstring m_strPath;
    int m_nFormat = 4;
    bool m_bBatch = false;
};

class CTxThreadWorkOutPut : public CTxThreadAction {
public:
    explicit CTxThreadWorkOutPut(CWnd* owner);
    // The engine's messages are reviewed afterwards.
    int Finish() override;
};

class CTxThreadWrkJigBuildProc : public TxDynamic<CTxThreadWrkJigBuildProc, CTxThreadProc, "CTxThreadWrkJigBuildProc"> {
public:
    void Run() override;
};

class CTxThreadWrkJigBuild : public CTxThreadAction {
public:
    explicit CTxThreadWrkJigBuild(CWnd* owner);
    // The error list when the engine holds errors.
    int Finish() override;
    BOOL End() override;
};

class CTxThreadLoadDxfProc : public TxDynamic<CTxThreadLoadDxfProc, CTxThreadProc, "CTxThreadLoadDxfProc"> {
public:
    void Run() override;
    std::wstring m_strPath;
    bool m_bAllLayers = false;
};

class CTxThreadLoadDxf : public CTxThreadAction {
public:
    CTxThreadLoadDxf(CWnd* owner, std::wstring path, int allLayers);
    BOOL Start() override;
    BOOL End() override;

    std::wstring m_strPath;
    int m_nAllLayers;
};

// The comparison's own stock: a work file built from a shape file (grid stock only).
class CTxThreadWorkCompProc : public TxDynamic<CTxThreadWorkCompProc, CTxThreadProc, "CTxThreadWorkCompProc"> {
public:
    void Run() override;
    std::wstring m_strShape;
    std::wstring m_strWork;
};

class CTxThreadWorkComp : public CTxThreadAction {
public:
    CTxThreadWorkComp(CWnd* owner, std::wstring shape, std::wstring work);
    BOOL Start() override;
    // The engine's error list when it holds errors; the result to an owner other than the
    // frame.
    BOOL End() override;

    std::wstring m_strShape;
    std::wstring m_strWork;
};

class CTxThreadReadViewSTEPProc : public TxDynamic<CTxThreadReadViewSTEPProc, CTxThreadProc, "CTxThreadReadViewSTEPProc"> {
public:
    void Run() override;
    std::wstring m_strPath;
};

// Runs under the progress dialog that owns it.
class CTxThreadReadViewSTEP : public CTxStdThreadAction {
public:
    CTxThreadReadViewSTEP(CWnd* owner, UINT statusTextId, std::wstring path);
    BOOL Prepare() override;
    int Result() const { return m_pProc ? m_pProc->m_nResult : kShellFailed; }

    std::wstring m_strPath;
};

// Reads the shape file into the STL view under a progress dialog on parent: the engine's
// result, -1 when the job could not start.
int TxReadStlViewWithProgress(CWnd* parent, const std::wstring& path);

// Builds the attachment of the block anew in the open attachment preview: its solids from
// the values and shape files (a STEP file is tessellated, which takes a while).
class CTxThreadReadAttSTEPProc : public TxDynamic<CTxThreadReadAttSTEPProc, CTxThreadProc, "CTxThreadReadAttSTEPProc"> {
public:
    void Run() override;
    tagGUIPackParams m_block{};
};

// Runs under the progress dialog that owns it.
class CTxThreadReadAttSTEP : public CTxStdThreadAction {
public:
    CTxThreadReadAttSTEP(CWnd* owner, UINT statusTextId, const tagGUIPackParams& block);
    BOOL Prepare() override;
    int Result() const { return m_pProc ? m_pProc->m_nResult : kShellFailed; }

    tagGUIPackParams m_block{};
};

// The attachment preview rebuilt under a progress dialog on parent: the engine's result,
// kShellFailed when the job could not start.
int TxRebuildAttachmentWithProgress(CWnd* parent, const tagGUIPackParams& block);

// Builds a preview slot's shape from its block (a shape file is read and tessellated, which
// takes a while).
class CTxThreadCreatePreviewFacetProc
    : public TxDynamic<CTxThreadCreatePreviewFacetProc, CTxThreadProc, "CTxThreadCreatePreviewFacetProc"> {
public:
    void Run() override;
    long m_nPreview = -1;
    long m_nSlot = -1;
    tagGUIPackParams m_block{};
};

// Runs under the progress dialog that owns it.
class CTxThreadCreatePreviewFacet : public CTxStdThreadAction {
public:
    CTxThreadCreatePreviewFacet(CWnd* owner, long preview, long slot, const tagGUIPackParams& block);
    BOOL Prepare() override;
    int Result() const { return m_pProc ? m_pProc->m_nResult : kShellFailed; }

    long m_nPreview;
    long m_nSlot;
    tagGUIPackParams m_block{};
};

// The shape of the block built into the preview's slot under a progress dialog on parent:
// the engine's result, kShellFailed when the job could not start.
int TxCreatePreviewWithProgress(CWnd* parent, long preview, long slot, const tagGUIPackParams& block);
