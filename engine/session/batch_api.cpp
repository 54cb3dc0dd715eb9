// The exports that exist for the batch command runner. Each is a short sequence over the
// work model, the tool files and the file API; failures go to the message list.
#include <cwchar>
#include <string>
#include <vector>

#include "analysis/cut_graph.h"
#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "motion/motion_state.h"
#include "session/file_api.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "plat_text.h"
#include "tx_allocation_watch.h"
#include "tx_format.h"
#include "stockengine/stock_engine.h"
#include "tools/tool_files.h"
#include "plat_files.h"
#include "work/work_build.h"
#include "work/work_cut.h"
#include "work/work_units.h"

namespace {

constexpr long kBatchApiFunction = 108;
constexpr int kToolFileSite = 1;
constexpr int kBackupSaveSite = 3;
constexpr int kBackupLoadSite = 4;
constexpr const wchar_t* kBackupBaseName = L"TXwrk";
constexpr int kCutVolumeSite = 5;
constexpr int kAfterCutSite = 7;

std::vector<int32_t> listedWorks()
{
    std::vector<int32_t> works;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* item) { works.push_back(item->id); });
    return works;
}

// The file a work goes to after (or, copied, before) a cut: prefix + suffix for a single
// work, prefix + the work's number from 1 + suffix for several.
std::wstring workFileName(const wchar_t* prefix, const wchar_t* suffix, int32_t id, size_t works)
{
    std::wstring name = prefix ? prefix : L"";
    if (works > 1)
        name += std::to_wstring(id + 1);
    return name + (suffix ? suffix : L"");
}

// One work saved before a cut: its backup file and the work file it had then.
struct WorkBackup {
    int32_t id;
    std::wstring backup;
    std::wstring workFile;
};

// The works saved by the last backup, and the work model's change count then.
struct WorkBackups {
    std::vector<WorkBackup> works;
    uint64_t changeCount = 0;

    // True while the backups still hold exactly the listed works as they are.
    bool Current(const std::vector<int32_t>& ids) const
    {
        if (works.empty() || changeCount != wrkChangeCount() || works.size() != ids.size())
            return false;
        for (size_t i = 0; i < ids.size(); ++i)
            if (works[i].id != ids[i] || !platPathExists(works[i].backup.c_str()))
                return false;
        return true;
    }
};

WorkBackups& workBackups()
{
    static WorkBackups backups;
    return backups;
}

// The memory failures reported before the last cut's run began; more after it mean that
// run's stock may miss cuts.
int64_t& memoryFailuresBeforeRun()
{
    static int64_t failures = 0;
    return failures;
}

// The same for allocations that failed, said in words or not.
int64_t& failedAllocationsBeforeRun()
{
    static int64_t failures = 0;
    return failures;
}

void reportFailure(long number, long cause, int site, const std::wstring& detail)
{
    ncSetErrorText(detail.c_str());
    msgReport(number, cause, msgLocation(kBatchApiFunction, site), kMsgNoBlockPosition);
}

} // namespace

void guiBatchSetDetailString(const wchar_t* text) { ncSetErrorText(text); }

long guiBatchCountCuttableWorks()
{
    CEngineLockGuard lock;
    long count = 0;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* item) {
        if (!item->doNotCut)
            ++count;
    });
    return count;
}

int guiSaveOptimTolFile(long channel, const wchar_t* path)
{
    if (!path || !*path) {
        msgReport(kMsgSaveToolFileFailed, kMsgInvalidArgument, msgLocation(kBatchApiFunction, kToolFileSite),
                  kMsgNoBlockPosition);
        return static_cast<int>(kMsgInvalidArgument);
    }
    CEngineLockGuard lock;
    const long result = toolSaveOptimTolFile(channel, path);
    if (result < 0) {
        ncSetErrorText(path);
        msgReport(kMsgSaveToolFileFailed, result, msgLocation(kBatchApiFunction, kToolFileSite),
                  kMsgNoBlockPosition);
    }
    return static_cast<int>(result);
}

int guiBatchSetSaveOptTolFile(const wchar_t* path) { return guiSaveOptimTolFile(0, path); }

bool GetOptLengthOffset(long number, double* length)
{
    CEngineLockGuard lock;
    return toolOptimisedLength(0, number, length);
}

long guiBatchWrkAfterCut(int16_t save, const wchar_t* prefix, const wchar_t* suffix)
{
    if (!save)
        return 0;
    CEngineLockGuard lock;
    const std::vector<int32_t> works = listedWorks();
    // a stock that misses cuts would replace a good earlier file with a wrong one
    const bool incomplete = msgMemoryFailuresReported() > memoryFailuresBeforeRun() ||
                            txFailedAllocations() > failedAllocationsBeforeRun();
    long first = 0;
    for (const int32_t id : works) {
        const std::wstring name = workFileName(prefix, suffix, id, works.size());
        if (incomplete) {
            reportFailure(kMsgSaveWorkFailed, 0, kAfterCutSite,
                          name + L": memory ran out in this run, its stock may miss cuts; the file is left as it was");
            first = kMsgSaveWorkFailed;
            continue;
        }
        // the save replaces the file only once the new one is complete
        const long rc = guiFileSaveWrk(id, 0, name.c_str());
        if (rc < 0 && first == 0)
            first = rc;
    }
    return first;
}

void guiBatchWrkBackup()
{
    CEngineLockGuard lock;
    // the display-only edition keeps no stock that could be saved, so nothing is backed up
    if (!stkSlots().save)
        return;
    WorkBackups& backups = workBackups();
    const std::vector<int32_t> ids = listedWorks();
    // saving a tile stock takes long: backups of unchanged works are kept
    if (backups.Current(ids))
        return;
    backups.works.clear();
    backups.changeCount = wrkChangeCount();
    // the run number keeps two instances sharing the work folder off each other's backups
    const std::wstring base = platFolderOf(engState().workDirectory) + kBackupBaseName +
                              std::to_wstring(engState().runNo) + L"_";
    for (const int32_t id : ids) {
        wchar_t workFile[kWrkPathChars];
        wrkGetWorkFilePath(id, workFile);
        WorkBackup backup{id, base + std::to_wstring(id), workFile};
        platRemoveFile(backup.backup.c_str());
        if (const long rc = wrkSaveWorkFile(id, 0, backup.backup.c_str(), 1); rc < 0)
            reportFailure(kEngOperationFailed, rc, kBackupSaveSite, backup.backup);
        backups.works.push_back(std::move(backup));
    }
}

void guiBatchWrkRestore(int16_t copy, const wchar_t* prefix, const wchar_t* suffix)
{
    CEngineLockGuard lock;
    WorkBackups& backups = workBackups();
    // works unchanged since their backup are what loading it would give
    const bool changed = backups.changeCount != wrkChangeCount();
    const size_t count = backups.works.size();
    for (const WorkBackup& backup : backups.works) {
        if (!platPathExists(backup.backup.c_str()))
            continue; // its save failed and was reported
        if (changed) {
            const long rc = wrkLoadWorkFile(backup.id, backup.backup.c_str());
            wchar_t registered[kWrkPathChars];
            wrkGetWorkFilePath(backup.id, registered);
            if (rc != 0 || backup.backup != registered)
                reportFailure(kMsgOpenWorkFailed, rc != 0 ? rc : kEngErrRead, kBackupLoadSite, backup.backup);
        }
        if (copy) {
            const std::wstring name = workFileName(prefix, suffix, backup.id, count);
            if (!platReplaceFile(backup.backup.c_str(), name.c_str()))
                reportFailure(kMsgSaveWorkFailed, kEngErrCreate, kBackupSaveSite, name);
        }
    }
    for (const WorkBackup& backup : backups.works) {
        platRemoveFile(backup.backup.c_str());
        pathSetName(kPathWorkFile, backup.id, backup.workFile.c_str(), kPathSetPath);
    }
    backups.works.clear();
    memoryFailuresBeforeRun() = msgMemoryFailuresReported(); // the cut's run comes next
    failedAllocationsBeforeRun() = txFailedAllocations();
}

void guiBatchGetDate(wchar_t* buffer, long size)
{
    if (!buffer || size <= 0)
        return;
    const std::wstring text = TxFormatLocalTime(L"%Y/%m/%d %H:%M:%S");
    std::wcsncpy(buffer, text.c_str(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
}

void guiBatchGetCurrPos(txpos* position)
{
    if (!position)
        return;
    CEngineLockGuard guard;
    *position = motPathMotion().lastPosition;
}

void guiBatchReportCutVolume(const wchar_t* path)
{
    if (!path || !stkCutVolumeSwitch())
        return;
    std::wstring csv = path;
    const size_t dot = csv.rfind(L'.');
    const size_t slash = csv.rfind(L'/');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        csv.erase(dot);
    csv += L".csv";
    {
        CEngineLockGuard guard;
        const long result = graphSaveCsv(csv.c_str());
        if (result < 0)
            reportFailure(kMsgWriteFailed, result, kCutVolumeSite, csv);
    }
    guiBatchSetCutVolume(0);
    stkCutVolumeSwitch() = false;
}
