// The work recorder: after a block whose trigger is in the mask, the stock of every work is
// saved as work files named after the record's number, the program and the trigger, into the
// data folder; the folder's index "workrecorder.xml" lists the records.
#include "session/work_recorder.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "gui_files.h"
#include "gui_work_recorder.h"
#include "macro/program_flow.h"
#include "ncdata/nc_program_list.h"
#include "plat_files.h"
#include "session/disk_space.h"
#include "session/plain_names.h"
#include "session/work_file_load.h"
#include "tx_file_path.h"
#include "tx_xml.h"
#include "tilestock/tile_cut_volume.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

// Takes numbered snapshots of the stock during a run and lets them be listed, loaded back and
// deleted. wrecBeforeBlock notes counters and flags, wrecAfterBlock compares them with the state
// after the block and gathers the triggers in pending, and wrecTakeRecord turns those into files
// and a list entry. All of it shares the one state behind recorder(). A data folder has to be set
// first, because the store made for it holds the list and wrecEnable does nothing without one. New
// records stay in memory until that store is destroyed.
constexpr const wchar_t* kIndexName = L"workrecorder.xml";
constexpr const wchar_t* kIndexRoot = L"WorkRecorder";
constexpr int32_t kMaxWorks = 8;
constexpr long kMaxRecords = 100;
constexpr long kMsgRecorderFull = -3050;
constexpr int32_t kFnRecorder = 441;

// Freeing the store (a new data folder, a project load, the process end) writes its index.
struct WorkRecordStore {
    std::vector<TxWorkRecord> records;
    std::wstring folder;
    // Largest record count for this folder, capped at kMaxRecords; -1 means not worked out yet.
    // Once found it is kept for the life of the store, so later changes in free space do not alter
    // it.
    long maxCount = -1;

    WorkRecordStore() = default;
    // A copy would have a destructor of its own and write the same index a second time, so the
    // store can be neither copied nor assigned.
    WorkRecordStore(const WorkRecordStore&) = delete;
    WorkRecordStore& operator=(const WorkRecordStore&) = delete;
    ~WorkRecordStore();
};

// The initial values are also the project defaults: wrecResetForProject assigns a fresh object, so
// a new setting needs its default here.
struct WorkRecorderState {
    long enabled = 0;
    long triggerMask = kWrecTriggerToolChange;
    long subProgramMode = 0;
    std::set<std::wstring> targets;
    // 0 outside a watched block, 1 in a continuous or single-block run, 2 in a pre-scan, which
    // marks triggers but takes no record.
    int32_t runFlag = 0;
    // Trigger bits seen but not yet recorded. Several may be set by one block; they share a single
    // record.
    long pending = 0;
    int32_t toolNumber = 0;
    std::wstring subProgramName; // of a sub-program trigger
    long position = 0;           // of the calling block of a sub-program trigger; 0: the current block
    // Records taken since the start of the run. File names show it plus one, so the first record
    // is 01.
    int32_t recordCounter = 0;
    // Index into the store's records, -1 for none. Deleting a record shifts the later ones, so
    // wrecDeleteRecord has to adjust it.
    long loadedRecord = -1;
    std::unique_ptr<WorkRecordStore> store;
    std::wstring programName;
    // what the block's triggers are seen against
    int32_t toolChangesBefore = 0;
    int16_t endedBefore = 0;
    int16_t rewindStopBefore = 0;
    int32_t callLevelBefore = 0;
    int64_t blockBefore = -1;
    std::vector<int64_t> callingBlocks; // per call level, the block that made the call from it
};

WorkRecorderState& recorder()
{
    static WorkRecorderState state;
    return state;
}

std::vector<WorkItem*> recordedWorks()
{
    // Works past the eighth are left out. Saving, naming and size estimation all use this order,
    // and wrecCountMax pairs entry i with file i of a saved record, so a changed order would pair
    // the wrong files.
    std::vector<WorkItem*> works;
    wrkForEachItem(kWrkKindWork, [&works](int32_t, WorkItem* item) {
        if (works.size() < static_cast<size_t>(kMaxWorks))
            works.push_back(item);
    });
    return works;
}

std::wstring indexPath(const WorkRecordStore& store) { return pathCombine(store.folder, kIndexName); }

// The name of one work's file of a record; the work is named only when there are several.
std::wstring wrecWorkFileName(const std::wstring& name, const WorkItem* work)
{
    // With the name "01_MAIN_T5", a work called A gives "01_MAIN_T5_A.wrk", an unnamed work with
    // id 2 gives "01_MAIN_T5_2.wrk", and a null work gives "01_MAIN_T5.wrk".
    std::wstring file = name;
    if (work)
        file += L"_" + (work->name[0] ? std::wstring(work->name) : std::to_wstring(work->id));
    return file + L".wrk";
}

std::vector<std::wstring> splitNames(const std::wstring& joined)
{
    std::vector<std::wstring> names;
    size_t start = 0;
    // The end of the text counts as a last comma, which then moves start past the size and ends
    // the loop. Empty pieces are dropped: "a.wrk,,b.wrk" gives two names and an empty text gives
    // none.
    for (size_t comma; start <= joined.size(); start = comma + 1) {
        comma = joined.find(L',', start);
        if (comma == std::wstring::npos)
            comma = joined.size();
        if (comma > start)
            names.push_back(joined.substr(start, comma - start));
    }
    return names;
}

void reportFileFailure(long code, const std::wstring& path, int32_t site)
{
    ncSetErrorText(path.c_str());
    msgReport(code, 0, msgLocation(kFnRecorder, site), kMsgNoBlockPosition);
}

// Writes the index through a copy that replaces it only when complete: a failed write keeps
// the index that was there and says so. Without records no index remains.
void wrecSaveIndex(const WorkRecordStore& store)
{
    const std::wstring path = indexPath(store);
    if (store.records.empty()) {
        platRemoveFile(path.c_str());
        return;
    }
    // the index as an empty document of its root, so that only these records are written
    CTxXML document;
    document.m_rootName = kIndexRoot;
    document.Load(path.c_str());
    document.Clear();
    document.m_loaded = 1;
    for (size_t i = 0; i < store.records.size(); ++i) {
        wchar_t section[16];
        // Sections count from one, so record 0 is WORK01. wrecLoadIndex ignores these names and
        // takes the sections in document order, which is what keeps the records in sequence.
        std::swprintf(section, 16, L"WORK%02d", static_cast<int>(i + 1));
        const TxWorkRecord& r = store.records[i];
        document.WriteString(section, L"WorkFile", r.WorkFile.c_str());
        document.WriteString(section, L"MainProgramName", r.MainProgramName.c_str());
        document.WriteString(section, L"ProgramPos", std::to_wstring(r.ProgramPos).c_str());
    }
    if (document.Save(path.c_str()) != kTxXmlOk) {
        document.m_modified = 0;
        reportFileFailure(kEngErrOpen, path, 2);
    }
}

// Reads the index; a record naming a file outside the data folder is left out and reported.
void wrecLoadIndex(WorkRecordStore& store)
{
    store.records.clear();
    CTxXML document;
    document.m_rootName = kIndexRoot;
    document.Load(indexPath(store).c_str());
    for (CTxXMLSection& section : document.m_sections) {
        TxWorkRecord r;
        const CTxXMLKey* file = document.FindItem(&section, L"WorkFile");
        const CTxXMLKey* program = document.FindItem(&section, L"MainProgramName");
        const CTxXMLKey* pos = document.FindItem(&section, L"ProgramPos");
        r.WorkFile = file ? file->value : L"";
        r.MainProgramName = program ? program->value : L"";
        // A missing position becomes -1, which guiGetWorkRecorderLoadedObj treats as having no
        // place in the program.
        r.ProgramPos = pos ? std::wcstol(pos->value.c_str(), nullptr, 10) : -1;
        const std::vector<std::wstring> names = splitNames(r.WorkFile);
        // One bad name rejects the whole record, since these names are later joined to the folder
        // for loading and deleting. A section without any file name passes, because the test over
        // an empty list is true.
        if (std::all_of(names.begin(), names.end(), isPlainFileName)) {
            store.records.push_back(r);
        } else {
            reportFileFailure(kEngErrRead, r.WorkFile, 3);
        }
    }
    document.m_modified = 0;
}

// This is the one call that writes the index. The body runs before the members are destroyed, so
// the records and the folder are still usable here.
WorkRecordStore::~WorkRecordStore() { wrecSaveIndex(*this); }

bool wrecNameIsFree(const WorkRecordStore& store, const std::wstring& name)
{
    // The name is tested for every work, because all files of a record share it: a single existing
    // file makes the name taken.
    const std::vector<WorkItem*> works = recordedWorks();
    for (const WorkItem* work : works) {
        const std::wstring file = wrecWorkFileName(name, works.size() >= 2 ? work : nullptr);
        if (platPathExists(pathCombine(store.folder, file).c_str()))
            return false;
    }
    return true;
}

std::wstring wrecUniqueName(const WorkRecordStore& store, const std::wstring& base)
{
    // Numbering starts again with each run, so names from earlier runs come up again. If
    // "01_MAIN_T5" is taken, "01_MAIN_T5(1)" is tried next, then "(2)", until no work's file
    // exists under the name.
    std::wstring name = base;
    for (int n = 1; !wrecNameIsFree(store, name); ++n)
        name = base + L"(" + std::to_wstring(n) + L")";
    return name;
}

long wrecSaveWorks(WorkRecordStore& store, const std::wstring& name, long pos)
{
    // Subtract results are collected before the first work is written. A failed save returns at
    // once and adds no list entry, while files already written for earlier works stay in the
    // folder; wrecUniqueName steps around them later.
    wrkCollectSubtractResults();
    const std::vector<WorkItem*> works = recordedWorks();
    std::wstring joined;
    long result = 0;
    for (const WorkItem* work : works) {
        const std::wstring file = wrecWorkFileName(name, works.size() >= 2 ? work : nullptr);
        result = guiFileSaveWrk(work->id, 0, pathCombine(store.folder, file).c_str());
        if (result < 0)
            return result;
        joined += (joined.empty() ? L"" : L",") + file;
    }
    store.records.push_back(TxWorkRecord{joined, recorder().programName, pos});
    return result;
}

// A work's file size stands for the room one record takes: its registered work file, or,
// for a stock built from a shape, its file in the last record saved.
long wrecCountMax(const WorkRecordStore& store)
{
    uint64_t freeBytes = 0;
    if (!diskFreeBytes(store.folder, &freeBytes))
        return kEngFailed;
    const std::vector<std::wstring> recorded =
        store.records.empty() ? std::vector<std::wstring>() : splitNames(store.records.back().WorkFile);
    const std::vector<WorkItem*> works = recordedWorks();
    std::vector<uint64_t> sizes;
    for (size_t i = 0; i < works.size(); ++i) {
        // The registered file is tried first, and the last record's file serves when that path is
        // empty or its size cannot be read. A work with neither adds no size; if no work has one,
        // wrecCountMaxFor reports failure.
        wchar_t path[kWrkPathChars];
        wrkGetWorkFilePath(works[i]->id, path);
        uint64_t size = 0;
        if ((path[0] && platFileSize(path, &size)) ||
            (i < recorded.size() && platFileSize(pathCombine(store.folder, recorded[i]).c_str(), &size)))
            sizes.push_back(size);
    }
    return wrecCountMaxFor(freeBytes, sizes.data(), sizes.size());
}

std::wstring triggerText(const WorkRecorderState& s)
{
    // Tool 5 together with a return from O1000 gives "T5_O1000". A stop trigger adds no text, so a
    // record caused by it alone has just number and program in its name.
    std::wstring text = (s.pending & kWrecTriggerToolChange) ? L"T" + std::to_wstring(s.toolNumber) : std::wstring();
    if (s.pending & kWrecTriggerSubProgram)
        text += (text.empty() ? L"" : L"_") + s.subProgramName;
    return text;
}

// The name a sub-program call gives its program: the program address letter (a blank when
// the machine sets none), then the program's name or number.
std::wstring calledProgramName(const FlowLevel& caller)
{
    // A name takes precedence over a number. The number is held as a double and printed without
    // decimals, so letter O and 1000.0 give "O1000". Target names in the settings are compared
    // with exactly this form, letter included.
    const std::wstring& address = ncProgramNameSettings().address;
    const wchar_t letter = address.empty() ? L' ' : address[0];
    if (!caller.calledName.empty())
        return std::wstring(1, letter) + caller.calledName;
    wchar_t number[48];
    std::swprintf(number, 48, L"%lc%.0lf", static_cast<wint_t>(letter), caller.calledProgram);
    return number;
}

bool subProgramCounts(const WorkRecorderState& s, int32_t returnedFrom, const std::wstring& name)
{
    // Mode 0 accepts returns from the first call level, those called directly by the main program;
    // mode 1 accepts every level; mode 2 accepts the names in targets. Other values accept
    // nothing.
    switch (s.subProgramMode) {
    case 0:
        return returnedFrom <= 1;
    case 1:
        return true;
    case 2:
        return s.targets.count(name) > 0;
    default:
        return false;
    }
}

// A block that returned from a sub-program marks the trigger against the call it ended; the
// record keeps the calling block's place.
void markSubProgramReturn(WorkRecorderState& s)
{
    // A return shows as a smaller call depth than before the block. If one block drops several
    // levels, just the deepest call is marked.
    const int32_t level = ncCallDepth();
    if (!(s.triggerMask & kWrecTriggerSubProgram) || s.callLevelBefore <= 0 || level >= s.callLevelBefore)
        return;
    const size_t from = static_cast<size_t>(s.callLevelBefore - 1);
    const std::wstring name = calledProgramName(ncCallLevelRecord(s.callLevelBefore - 1));
    if (!subProgramCounts(s, s.callLevelBefore, name))
        return;
    s.pending |= kWrecTriggerSubProgram;
    s.subProgramName = name;
    // callingBlocks is indexed by the caller's level: going from depth 2 to 1 reads entry 1. A
    // call made from block 41 gives position 40. With no entry for that level the result is 0, and
    // wrecTakeRecord falls back to the current block.
    s.position = from < s.callingBlocks.size() ? static_cast<long>(s.callingBlocks[from]) - 1 : 0;
}

void noteCall(WorkRecorderState& s)
{
    // When depth goes from 0 to 1 in block 7, entry 0 becomes 7. The vector grows as needed and is
    // not shortened on return; the next call from the same level overwrites its entry. Levels
    // without a noted call hold -1.
    const int32_t level = ncCallDepth();
    if (level <= s.callLevelBefore)
        return;
    if (s.callingBlocks.size() < static_cast<size_t>(level))
        s.callingBlocks.resize(static_cast<size_t>(level), -1);
    s.callingBlocks[static_cast<size_t>(level - 1)] = s.blockBefore;
}

void wrecTakeRecord()
{
    WorkRecorderState& s = recorder();
    // A pre-scan leaves here with its triggers still pending; wrecResetForRun clears them when
    // recording is enabled.
    if (!s.pending || s.runFlag == 2 || !s.store)
        return;
    WorkRecordStore& store = *s.store;
    const long pos = s.position > 0 ? s.position : static_cast<long>(engRunState().fetchedBlock);
    // a called program's name is the program's own text: it must not lead out of the folder
    const std::wstring name =
        wrecUniqueName(store, plainFileNameOf(wrecRecordBaseName(s.recordCounter, s.programName, triggerText(s))));
    wrecSaveWorks(store, name, pos);
    ++s.recordCounter;
    // The marks must go once they are used, or the next block would take another record with the
    // same triggers.
    s.pending = 0;
    s.toolNumber = 0;
    s.position = 0;
    s.subProgramName.clear();
    // Working this out after the save lets wrecCountMax use the sizes of the files just written. A
    // negative result is not kept as final: the next request computes it again.
    if (store.maxCount < 0)
        store.maxCount = std::min(wrecCountMax(store), kMaxRecords);
    long full = 0;
    // The test follows the save, so the record that reaches the limit is kept: with a limit of
    // 100, the hundredth is saved and then recording switches off. Records read from the index
    // count too. The frame message carries 1 when full, otherwise 0.
    if (static_cast<long>(store.records.size()) >= store.maxCount) {
        ncSetErrorText(prgBlockTextAt(engRunState().fetchedBlock, std::wstring::npos).c_str());
        msgReport(kMsgRecorderFull, 0, msgLocation(kFnRecorder, 1), 0);
        s.enabled = 0;
        full = 1;
    }
    engPostToFrame(kWmWorkRecorded, 0, full);
}

bool wrecRecordInUse(const WorkRecordStore& store, const TxWorkRecord& record)
{
    const std::vector<WorkItem*> works = recordedWorks();
    for (const std::wstring& name : splitNames(record.WorkFile)) {
        const std::wstring path = pathCombine(store.folder, name);
        for (size_t i = 0; i < works.size(); ++i) {
            wchar_t registered[kWrkPathChars];
            wrkGetWorkFilePath(static_cast<int32_t>(i), registered);
            if (path == registered)
                return true;
        }
    }
    return false;
}

void wrecDeleteRecord(WorkRecordStore& store, size_t index)
{
    WorkRecorderState& s = recorder();
    for (const std::wstring& name : splitNames(store.records[index].WorkFile)) {
        // An empty path from pathInFolder means there is no file to remove; the list entry is
        // erased all the same.
        const std::wstring path = pathInFolder(store.folder, name);
        if (!path.empty())
            platRemoveFile(path.c_str());
    }
    store.records.erase(store.records.begin() + static_cast<long>(index));
    // Keeps loadedRecord on the same record: with 4 loaded, deleting 2 makes it 3, and deleting 4
    // itself makes it -1.
    if (s.loadedRecord == static_cast<long>(index))
        s.loadedRecord = -1;
    else if (s.loadedRecord > static_cast<long>(index))
        --s.loadedRecord;
}

// A record goes only while none of its files is a loaded work.
void wrecDeleteRecordChecked(WorkRecordStore& store, size_t index)
{
    if (index < store.records.size() && !wrecRecordInUse(store, store.records[index]))
        wrecDeleteRecord(store, index);
}

long wrecLoadRecord(const WorkRecordStore& store, const TxWorkRecord& record, bool keep)
{
    // The engine lock is held until every work of the record is loaded. The first name goes to
    // work 0, the second to work 1 and so on. A failure returns its code at once, with the earlier
    // works already replaced.
    CEngineLockGuard guard;
    long count = 0;
    int32_t work = 0;
    for (const std::wstring& name : splitNames(record.WorkFile)) {
        const std::wstring path = pathInFolder(store.folder, name);
        wchar_t remembered[kWrkPathChars];
        // Has to be read before the load, so that without keep the work's former file path can be
        // registered again. The work is then marked modified, since its stock came from the record
        // and not from that file.
        wrkGetWorkFilePath(work, remembered);
        const long code = loadWorkFileKeepingStock(work, path);
        if (!keep) {
            pathSetName(kPathWorkFile, work, remembered, remembered[0] ? kPathSetPath : kPathEmptyPath);
            if (WorkItem* item = wrkFindWork(work))
                wrkMarkModified(item);
        }
        if (code != 0)
            return code;
        ++count;
        ++work;
    }
    return count;
}

} // namespace

std::wstring wrecRecordBaseName(int32_t count, const std::wstring& program, const std::wstring& trigger)
{
    wchar_t number[16];
    // Count 0, program "MAIN" and trigger "T5" give "01_MAIN_T5". Two digits are the minimum
    // width, so count 99 gives "100".
    std::swprintf(number, 16, L"%02d", count + 1);
    return std::wstring(number) + L"_" + program + (trigger.empty() ? L"" : L"_" + trigger);
}

long wrecCountMaxFor(uint64_t freeBytes, const uint64_t* fileBytes, size_t count)
{
    uint64_t total = 0;
    // Sizes are cut to whole MiB with a floor of 1, which also keeps the divisor above zero. Files
    // of 3.5 MiB and 200 KiB count as 3 + 1 = 4, so 10240 MiB free allows 2560 records, before the
    // callers apply their cap.
    for (size_t i = 0; i < count; ++i)
        total += std::max<uint64_t>(fileBytes[i] >> 20, 1);
    return total > 0 ? static_cast<long>((freeBytes >> 20) / total) : kEngFailed;
}

void wrecSetProgramPath(const std::wstring& path)
{
    CTxFilePath file;
    recorder().programName = file.SetPath(path.c_str()) ? file.GetStem() : L"NewFile";
}

void wrecBeforeBlock()
{
    WorkRecorderState& s = recorder();
    const int32_t kind = engRunState().runKind;
    // runFlag stays 0 when recording is off or in another kind of run, and wrecAfterBlock then
    // does nothing.
    if (!s.enabled || !(kind == kRunContinuous || kind == kRunSingleBlock || kind == kRunPreScan))
        return;
    s.runFlag = kind == kRunPreScan ? 2 : 1;
    s.toolChangesBefore = ncToolState().toolChangeCountInt;
    s.endedBefore = engRunState().mainProgramEnded;
    s.rewindStopBefore = engRunState().rewindStopReached;
    s.callLevelBefore = ncCallDepth();
    s.blockBefore = engRunState().fetchedBlock;
}

namespace {

// Out of line: a run without the recorder passes it by after every block.
[[gnu::noinline]] void noteBlockRan(WorkRecorderState& s)
{
    const ToolState& tool = ncToolState();
    // The change counter is compared, not the tool number, so a counted change to the same number
    // still triggers. A change that leaves tool number 0 takes no record.
    if ((s.triggerMask & kWrecTriggerToolChange) && tool.toolChangeCountInt != s.toolChangesBefore &&
        tool.currentToolNumber > 0) {
        s.pending |= kWrecTriggerToolChange;
        s.toolNumber = tool.currentToolNumber;
    }
    const RunState& run = engRunState();
    // Only the step from clear to set counts, so a flag that stays set over several blocks
    // triggers once.
    if ((s.triggerMask & kWrecTriggerStop) &&
        ((run.mainProgramEnded && !s.endedBefore) || (run.rewindStopReached && !s.rewindStopBefore)))
        s.pending |= kWrecTriggerStop;
    markSubProgramReturn(s);
    noteCall(s);
    // Comes after all triggers are marked, so that a tool change and a return in one block end up
    // in one record.
    wrecTakeRecord();
    s.runFlag = 0;
}

} // namespace

void wrecAfterBlock()
{
    WorkRecorderState& s = recorder();
    // Tests runFlag and not enabled: a block that began while recording was on is still finished
    // if recording is switched off during it.
    if (s.runFlag)
        noteBlockRan(s);
}

void wrecResetForRun()
{
    WorkRecorderState& s = recorder();
    // The name is refreshed even with recording off, because guiGetWorkRecorderLoadedObj compares
    // it with the program of the loaded record.
    if (!prgText().programPath.empty())
        wrecSetProgramPath(prgText().programPath);
    if (!s.enabled)
        return;
    s.recordCounter = 0;
    s.runFlag = 0;
    s.pending = 0;
    s.toolNumber = 0;
    s.position = 0;
    s.subProgramName.clear();
}

void wrecResetForProject()
{
    // The assignment destroys the old store, which writes its index. The folder is gone afterwards
    // and must be set again before recording can be enabled.
    recorder() = WorkRecorderState{};
}

void wrecEnable(const std::wstring& programPath)
{
    WorkRecorderState& s = recorder();
    if (!s.store || s.store->folder.empty())
        return;
    s.enabled = 1;
    wrecSetProgramPath(programPath);
}

void guiEnableWorkRecorder()
{
    wchar_t path[kRegistryPathChars];
    pathGetName(kPathNcProgram, 0, path);
    wrecEnable(path);
}

void guiDisableWorkRecorder() { recorder().enabled = 0; }

void guiSetWorkRecorderDataPath(const std::wstring& path)
{
    WorkRecorderState& s = recorder();
    if (path.empty())
        return;
    // The old store must write its index before the new one reads: both may name the same folder,
    // and records taken since would otherwise be missing from the new list.
    s.store.reset();
    s.store = std::make_unique<WorkRecordStore>();
    s.store->folder = path;
    wrecLoadIndex(*s.store);
}

std::wstring guiGetWorkRecorderDataPath() { return recorder().store ? recorder().store->folder : std::wstring(); }

void guiSetWorkRecorderTrigger(long set, long clear)
{
    WorkRecorderState& s = recorder();
    // Clearing comes last and wins over setting: from mask 0, set 3 with clear 1 leaves 2.
    s.triggerMask = (s.triggerMask | set) & ~clear;
}

void guiSetWorkRecorderSubProgram(long mode, const std::vector<std::wstring>* names)
{
    WorkRecorderState& s = recorder();
    s.subProgramMode = mode;
    // A null list keeps the current targets, while an empty list removes them all.
    if (names)
        s.targets = std::set<std::wstring>(names->begin(), names->end());
}

void guiGetWorkRecorderSetting(TxWorkRecorderSettings& out)
{
    const WorkRecorderState& s = recorder();
    out.enabled = s.enabled;
    out.triggerMask = s.triggerMask;
    out.subProgramMode = s.subProgramMode;
    out.targetPrograms = s.targets;
}

void guiGetWorkRecorderRecords(std::vector<TxWorkRecord>& out)
{
    out = recorder().store ? recorder().store->records : std::vector<TxWorkRecord>();
}

long guiWorkRecorderLoadWork(long index, bool keep)
{
    WorkRecorderState& s = recorder();
    if (!s.store)
        return kEngFailed;
    if (index < 0 || index >= static_cast<long>(s.store->records.size()))
        return kEngFailed;
    const long result = wrecLoadRecord(*s.store, s.store->records[static_cast<size_t>(index)], keep);
    // The result is the number of works loaded. A record without files gives 0 and leaves the
    // previous loadedRecord in place.
    if (result > 0)
        s.loadedRecord = index;
    return result;
}

const wchar_t* guiGetWorkRecorderLoadedObj(int* out)
{
    const WorkRecorderState& s = recorder();
    if (!s.store || s.loadedRecord < 0 || s.loadedRecord >= static_cast<long>(s.store->records.size()))
        return nullptr;
    const TxWorkRecord& r = s.store->records[static_cast<size_t>(s.loadedRecord)];
    // A position makes sense only in the program it was recorded from, so another program's record
    // gives null. In every null case out is left unwritten.
    if (r.MainProgramName != s.programName || r.ProgramPos < 0)
        return nullptr;
    const wchar_t* at = prgAt(r.ProgramPos + 1);
    if (at && out)
        *out = 0;
    return at;
}

long guiGetWorkRecorderCountMax()
{
    WorkRecorderState& s = recorder();
    if (!s.store)
        return kEngFailed;
    if (s.store->maxCount < 0)
        s.store->maxCount = std::min(wrecCountMax(*s.store), kMaxRecords);
    return s.store->maxCount;
}

void guiWorkRecorderDeleteRecord(long index)
{
    WorkRecorderState& s = recorder();
    if (!s.store)
        return;
    WorkRecordStore& store = *s.store;
    // A negative index means all records. An index past the end is ignored by the checked delete.
    if (index >= 0) {
        wrecDeleteRecordChecked(store, static_cast<size_t>(index));
        return;
    }
    bool passedOver = false;
    // Erasing moves the next record into slot i, so i advances only past records that are kept
    // because a loaded work uses their file.
    for (size_t i = 0; i < store.records.size();) {
        if (wrecRecordInUse(store, store.records[i])) {
            passedOver = true;
            ++i;
        } else {
            wrecDeleteRecord(store, i);
        }
    }
    if (!passedOver)
        s.loadedRecord = -1;
}

void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& out)
{
    if (!prgText().programPath.empty()) {
        CTxFilePath file;
        file.SetPath(prgText().programPath.c_str());
        // Appends to the caller's list without clearing it; with no program open the list is left
        // as it was.
        out.push_back(file.GetStem());
    }
}

bool guiWorkRecorderExecInit() { return false; }
