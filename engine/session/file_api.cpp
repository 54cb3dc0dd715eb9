// The file exports of the engine: each checks and copies the caller's path, calls the code
// that does the work and turns a failure into one message with its fixed number.
#include "session/file_api.h"
#include "session/safe_monitor.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "analysis/cut_graph.h"
#include "analysis/hole_check.h"
#include "analysis/report_rows.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "mchdef/mch_definition.h"
#include "ncdata/nc_run_text.h"
#include "plat_text.h"
#include "session/definition_load.h"
#include "core/run_report.h"
#include "stockengine/stock_engine.h"
#include "tx_file_path.h"
#include "gridstock/iges_import.h"
#include "tilestock/tile_stock.h"
#include "tilestock/turn_slots.h"
#include "work/work_build.h"
#include "work/work_cut.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

// Checks a path handed in by the host, passes it to the engine code that reads or writes the file,
// and turns a failure into a message through reportFailure while still returning the inner code.
// Names travel through the path registry, so a later call finds what an earlier one registered.
// g_files holds the settings that outlive a call, such as the copy flag that shapes the next
// program save. guiFileSaveWrkForBatch, guiFileSaveCsvReport and guiFileOpenIgs take the engine
// lock themselves; the other functions here take none.
FileApiState g_files;

constexpr long kFileApiFunction = 332;
constexpr int kMasterCount = 8;
// In batch mode guiGetMasterModel leaves out works whose file name starts with this.
// engineGlobalInit ends the engine's work directory with the same text, so the two must stay
// equal.
constexpr const wchar_t* kTempWorkPrefix = L"_TXwrk_";
// The project's "use master models" switch among its file switches.
constexpr uint32_t kUseMasterModelsBit = 0x4;
// The options' "work file registered for each work" and the project's reopen switch are one.
constexpr uint32_t kReopenLastWorksBit = 0x2;

std::wstring copyPath(const wchar_t* path) { return path ? path : L""; }

// Start-up switch "asciistl": STL exports are written as text.
constexpr int kStartupAsciiStl = 20;

// Reports a failed export with the path as detail (when given) and the inner result as cause.
long reportFailure(long message, long result, int site, const wchar_t* detailPath)
{
    // Set before msgReport so that the message carries it. With a null path, the detail text left
    // by the inner code stays in place.
    if (detailPath)
        ncSetErrorText(detailPath);
    msgReport(message, result, msgLocation(kFileApiFunction, site), kMsgNoBlockPosition);
    // The inner result comes back unchanged, so a caller can report and return in one expression.
    return result;
}

bool pathsEqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // Only the spelling is compared, character by character. Two different spellings of one file,
    // such as a relative and an absolute path, count as different.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

} // namespace

FileApiState& fileApi() { return g_files; }

long engOpenFile(CTxFile& file, const wchar_t* path, int32_t openKind)
{
    // The kinds are tested in the order write, read-write, append, and a kind with none of these
    // bits is a plain read. With write and append both set, write wins and the flags start from
    // 0x1011.
    int flags = (openKind & kOpenWrite) ? 0x1011 : (openKind & kOpenReadWrite) ? 0x12 : (openKind & kOpenAppend) ? 0x3011 : 0x40;
    flags |= (openKind & kOpenText) ? kOpenText : 0x8000;
    if (path && pathFits(path) && file.Open(path, TxOpenModeFromFlags(flags)))
        return 0;
    // No message is reported here. The path and the cause location are left behind for the
    // caller's own report.
    ncSetErrorText(path ? path : L"");
    msgSetCauseLocation(msgLocation(351, 1));
    return kEngErrOpen;
}

long TxOpenFileByFlags(std::FILE** out, const wchar_t* path, int32_t openKind)
{
    // Same order of precedence as engOpenFile: write empties or creates the file, read-write needs
    // an existing one, append creates it when missing.
    std::string mode = (openKind & kOpenWrite) ? "w" : (openKind & kOpenReadWrite) ? "r+" : (openKind & kOpenAppend) ? "a" : "r";
    mode += (openKind & kOpenText) ? "t" : "b";
    // The letter t is no standard fopen mode, so it is taken off again: write with text goes from
    // "wt" to "w", write without text stays "wb".
    if (mode.back() == 't')
        mode.pop_back(); // text and binary streams are the same here
    *out = (path && pathFits(path)) ? std::fopen(platToUtf8(path).c_str(), mode.c_str()) : nullptr;
    // On success the caller owns the stream and must close it; on failure *out is null.
    if (*out)
        return 0;
    ncSetErrorText(path ? path : L"");
    msgSetCauseLocation(msgLocation(351, 1));
    return kEngErrOpen;
}

void guiSetPathName(tagGUIPackParams params)
{
    // The field may arrive filled to its last character. Ending it here keeps pathSetName from
    // reading past it.
    params.paths[0][kGuiPathChars - 1] = 0;
    pathSetName(params.ints[0], params.ints[1], params.paths[0], kPathSetPath | kPathSetFolder);
}

long guiGetPathName(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    return pathGetName(params->ints[0], params->ints[1], params->paths[0]);
}

void guiSetDirName(tagGUIPackParams params)
{
    params.paths[0][kGuiPathChars - 1] = 0;
    // Without kPathSetPath only the folder of this kind and index is set, whereas guiSetPathName
    // sets both.
    pathSetName(params.ints[0], params.ints[1], params.paths[0], kPathSetFolder);
}

long guiGetDirName(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    return pathGetFolder(params->ints[0], params->ints[1], params->paths[0]);
}

void guiSetBatchPathName(const wchar_t* path) { pathSetName(kPathBatch, 0, path, kPathSetPath | kPathSetFolder); }

void guiInitPathName()
{
    pathResetAll();
    // This list lives in the run options, not in the path registry, so it is cleared separately.
    runOptions().files.masterMsf.clear();
}

long guiGetWorkPathName(long work, wchar_t* out)
{
    if (work < 0) {
        // A negative work still yields an empty string, so a caller that ignores the result does
        // not read an unset buffer.
        if (out)
            out[0] = 0;
        return kEngFailed;
    }
    return pathGetName(kPathWorkFile, static_cast<int32_t>(work), out);
}

long guiGetMchPathName(wchar_t* out) { return pathGetName(kPathMachineDefinition, 0, out); }

void guiGetSafeMonPath(std::wstring& out) { out = g_files.safeMonPath; }

void guiSetSafeMonPath(const std::wstring& path)
{
    // The limit counts the closing zero. A path that is too long is ignored without a message and
    // the earlier one stays.
    if (path.size() < kRegistryPathChars)
        g_files.safeMonPath = path;
}

void guiGetMasterModel(wchar_t& useMasters, std::vector<std::wstring>& masters, wchar_t& reopenWorks,
                       std::vector<std::wstring>& works)
{
    const ProjectFiles& files = runOptions().files;
    useMasters = (files.switches & kUseMasterModelsBit) ? 1 : 0;
    masters.assign(files.masterModels.begin(), files.masterModels.end());
    reopenWorks = (files.switches & kReopenLastWorksBit) ? 1 : 0;
    // The list has kMasterCount entries whatever happens below, so that an entry's position is its
    // work number. A skipped work leaves an empty string instead of moving the later ones up.
    works.assign(kMasterCount, std::wstring());
    if (!reopenWorks)
        return;
    for (int i = 0; i < kMasterCount; ++i) {
        wchar_t path[kRegistryPathChars];
        // the standard stock is this engine's own file and goes when the process ends
        if (pathGetName(kPathWorkFile, i, path) != 0 || wrkIsStdStockName(path))
            continue;
        CTxFilePath split;
        split.SetPath(path);
        // rfind from position 0 is a starts-with test: "_TXwrk_1" is left out, "part_TXwrk_1" is
        // kept.
        if (engStartup().flag(kFlagBatchMode) && split.GetFileName().rfind(kTempWorkPrefix, 0) == 0)
            continue;
        works[i] = path;
    }
}

void guiSetMasterModel(wchar_t useMasters, wchar_t reopenWorks, const std::vector<std::wstring>& paths)
{
    ProjectFiles& files = runOptions().files;
    files.switches = useMasters ? (files.switches | kUseMasterModelsBit) : (files.switches & ~kUseMasterModelsBit);
    files.switches = reopenWorks ? (files.switches | kReopenLastWorksBit) : (files.switches & ~kReopenLastWorksBit);
    // Entries past the eighth are ignored, and a list shorter than eight leaves the remaining
    // works as they were registered.
    for (size_t i = 0; i < paths.size() && i < kMasterCount; ++i) {
        const std::wstring& entry = paths[i];
        const int32_t index = static_cast<int32_t>(i);
        // An empty entry or a file that does not exist clears the work's registered path, so that
        // no missing file is offered for reopening.
        if (!entry.empty() && TxFileExists(entry.c_str()))
            pathSetName(kPathWorkFile, index, entry.c_str(), kPathSetPath | kPathSetFolder);
        else
            pathSetName(kPathWorkFile, index, L"", kPathSetPath);
        // Unlike the registered path, the master model is stored even when its file does not
        // exist. With masters switched off the stored names stay as they are.
        if (useMasters && entry.size() < kRegistryPathChars)
            files.masterModels[i] = entry;
    }
}

long guiFileOpenMch(const wchar_t* path)
{
    // A path longer than the definition path buffer would name another file once cut.
    const long result = pathFits(path) ? mchReadFile(path) : kEngErrOpen;
    if (result == 0)
        return result;
    // a refused line is named by its number as well, so that the user finds it
    std::wstring where = path ? path : L"";
    if (const long line = mchDef().reader.lineNumber; line > 0)
        where += L":" + std::to_wstring(line);
    reportFailure(kMsgOpenMchFailed, result, 10, where.c_str());
    return result;
}

long guiGetMchErrorLine(wchar_t* out, long* line)
{
    if (!out || !line)
        return kEngFailed;
    MchReaderState& r = mchDef().reader;
    out[0] = 0;
    *line = 0;
    if (!r.errorLineFetched) {
        const size_t n = std::min(r.definitionPath.size(), kRegistryPathChars - 1);
        std::wmemcpy(out, r.definitionPath.data(), n);
        out[n] = 0;
        *line = r.lineNumber;
    }
    r.errorLineFetched = 1;
    return 0;
}

long guiFileOpenNc(long, wchar_t type, const wchar_t* path)
{
    long result;
    if (!pathFits(path)) {
        result = kEngErrOpen;
    } else if (type == 0 || type == 2) {
        result = prgOpenProgram(path);
        // A failed open clears the registered name, so the registry does not go on naming a
        // program that was not opened.
        pathSetName(kPathNcProgram, 0, result < 0 ? nullptr : path, result < 0 ? kPathEmptyPath : kPathSetPath);
        if (result >= 0)
            ncRunTextModified() = 0;
        if (result >= 0 && (engState().ncEngineModeFlags & kModeMaskGridStock))
            smonNoteProgramPath(0, path);
    } else if (type == 1) {
        // This type loads the file without touching the registered program name or the modified
        // mark.
        result = prgLoadProgramFile(path);
    } else {
        // An unknown type is refused without a message.
        return kEngFailed;
    }
    if (result < 0)
        reportFailure(kMsgOpenNcFailed, result, 3, path ? path : L"");
    return result;
}

long guiFileSaveNc(long, const wchar_t* path)
{
    // Name and modified mark are read before the save, because a save replaces the first and
    // clears the second. They serve the overwrite test and the copy case at the end.
    wchar_t remembered[kRegistryPathChars];
    pathGetName(kPathNcProgram, 0, remembered);
    const int16_t rememberedFlag = ncRunTextModified();
    const std::wstring target = copyPath(path);
    long result;
    if (!pathFits(path)) {
        result = kEngErrOpen;
    } else if (g_files.noOverwriteOpenedNc && pathsEqualIgnoringCase(target, remembered)) {
        // ncSaveProgramFile is not reached on this branch, so the detail text and the cause
        // location are set here.
        ncSetErrorText(target.c_str());
        msgSetCauseLocation(msgLocation(144, 2));
        result = kNcDataProtected;
    } else {
        pathSetName(kPathNcProgram, 0, target.c_str(), kPathSetPath);
        result = ncSaveProgramFile(target.c_str());
        if (result >= 0)
            ncRunTextModified() = 0;
    }
    if (result < 0)
        reportFailure(kMsgSaveNcFailed, result, 4, target.c_str());
    // With bit 0 set the save only writes a copy. If A.nc is open with changes and B.nc is
    // written, A.nc is registered again and still counts as modified. This runs after a failed
    // save as well.
    if (g_files.saveCopyFlag & 1) {
        pathSetName(kPathNcProgram, 0, remembered, kPathSetPath);
        ncRunTextModified() = rememberedFlag;
    }
    return result;
}

long guiIsFileModifyNc(long) { return ncRunTextModified() == 1 ? 1 : 0; }

void guiFileSetSaveFlag(wchar_t flag) { g_files.saveCopyFlag = static_cast<int16_t>(flag); }

long guiFileNewWrk()
{
    wrkResetAllWorks();
    treset_sw(1);
    return 0;
}

long guiFileSaveWrk(long work, long remember, const wchar_t* path)
{
    // Any nonzero remember is passed on as 1.
    const long result = wrkSaveWorkFile(static_cast<int32_t>(work), static_cast<int16_t>(remember != 0),
                                        path ? path : L"", 1);
    if (result < 0)
        return reportFailure(kMsgSaveWorkFailed, result, 6, path ? path : L"");
    // only a written file makes the work saved, so a failed save is never taken for one
    wrkSetWorkFlags(static_cast<int32_t>(work), 0, kWrkStateSaved);
    return result;
}

long guiFileSaveWrkForBatch(long work, long remember, const wchar_t* path)
{
    // guiFileSaveWrk takes no lock itself; the guard covers the write, the state change and the
    // failure report.
    CEngineLockGuard guard;
    return guiFileSaveWrk(work, remember, path);
}

long guiFileOpenWrk(long work, const wchar_t* path)
{
    const int32_t id = static_cast<int32_t>(work);
    // A missing path or a work without a stock entry is refused without a message, before anything
    // is loaded.
    if (!path || !*path || !wrkStockEntry(id))
        return kEngFailed;
    // the grid editions keep the stock they hold when the file is not one they can read
    if (const auto check = stkSlots().checkWorkFile)
        if (const long refused = check(path); refused != 0)
            return reportFailure(kMsgOpenWorkFailed, refused, 12, path);
    wrkLoadWorkFile(id, path);
    // A file that could not be read leaves the work on its shape (messages in the list);
    // the caller learns it too instead of a plain success.
    wchar_t registered[kWrkPathChars];
    // Success is read from the registry: the load counts only when the work is now registered
    // under exactly this path, letter case included.
    wrkGetWorkFilePath(id, registered);
    return std::wcscmp(registered, path) == 0 ? 0 : kEngErrRead;
}

long guiFileSaveWrkToStl(long work, const wchar_t* path)
{
    const auto exportStl = stkSlots().exportStl;
    if (!exportStl) // an edition without a stock has none to write
        return reportFailure(kMsgExportFailed, kEngFailed, 7, path);
    // Start-up flag 20 chooses text over binary output. Results of zero and above are all returned
    // as 0.
    const long result = exportStl(static_cast<int32_t>(work), path, engStartup().flag(kStartupAsciiStl));
    return result < 0 ? reportFailure(kMsgExportFailed, result, 7, path) : 0;
}

long guiFileSaveWrkToDxf(long, const wchar_t* path)
{
    // Outside the turning edition nothing is written and 0 is returned, so 0 alone does not prove
    // that a file exists.
    if (!(engState().ncEngineModeFlags & kModeTurning))
        return 0;
    const long result = path && pathFits(path) ? wrkSaveAsDxf(path) : kEngErrOpen;
    return result < 0 ? reportFailure(kMsgExportFailed, result, 8, path ? path : L"") : 0;
}

wchar_t guiCheckStdWrk(const wchar_t* path) { return wrkIsStdStockName(path) ? 1 : 0; }

long guiIsModifiedStock(long work)
{
    const WorkItem* item = wrkFindWork(static_cast<int32_t>(work));
    // The saved mark outweighs the modified one: a work that carries both is reported as
    // unmodified.
    return item && (item->state & kWrkStateModified) && !(item->state & kWrkStateSaved) ? 1 : 0;
}

long guiFileSaveCsvGraph(const wchar_t* path)
{
    const long result = path && pathFits(path) ? graphSaveCsv(path) : kEngErrOpen;
    return result < 0 ? reportFailure(kMsgWriteFailed, result, 11, path ? path : L"") : result;
}

long guiFileSaveCsvReport(long type, long value, const wchar_t* path)
{
    if (type < 0 || type > 3)
        return 0;
    CEngineLockGuard guard;
    long result = kEngErrOpen;
    // Types 0 and 1 both go to reportWriteCsv, which receives the type; value matters only for the
    // hole report, type 2.
    if (path && pathFits(path))
        result = type == 2 ? holeWriteCsvReport(path, value)
                 : type == 3 ? reportWriteCsvColumns(path)
                             : reportWriteCsv(type, path);
    // No path is given as detail here, so whatever detail text is already set goes with the
    // message.
    return result < 0 ? reportFailure(kMsgWriteFailed, result, 9, nullptr) : result;
}

long guiFileOpenIgs(const wchar_t* path)
{
    if (!path || !*path || !pathFits(path))
        return kEngFailed;
    CEngineLockGuard guard;
    tagWrkJigInterface record{};
    record.id = 0;
    // The record asks for work 0 and must come back still naming it; otherwise there is no work to
    // load into.
    if (wrkGetWorkParam(&record) != 0 || record.id != 0)
        return kEngFailed;
    const long result = wrkLoadIgesAsWork(path, record.prec);
    // the grid may have taken a coarser pitch to fit its memory: the work keeps what it got
    const auto builtPitch = stkSlots().builtPitch;
    // Without a builtPitch slot the pitch is 0.0, and the work's own precision stands.
    const double pitch = builtPitch ? builtPitch() : 0.0;
    // If the work asked for 0.1 and the grid was built at 0.25, the work's precision becomes 0.25.
    // Differences within the slack are ignored, and a finer pitch never changes the work.
    if (result >= 0 && pitch > record.prec + kIgesPitchSlack) {
        record.prec = pitch;
        wrkSetWorkParam(record.unit, &record);
    }
    return result;
}

void guiFileCloseForReadOnly(long kind, long flag)
{
    if (kind == kPathText && flag == 0) {
        runlogReopen();
        runlogClose();
        return;
    }
    if (kind != kPathMessageLog)
        return;
    msgLogClose();
    const std::wstring& name = msgLogFileName();
    if (name.empty())
        return;
    // Opening for append and closing at once creates the log when it is missing and leaves
    // existing content as it is.
    if (std::FILE* f = std::fopen(platToUtf8(name).c_str(), "a"))
        std::fclose(f);
}
