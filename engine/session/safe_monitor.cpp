// The safe monitor's control: linking and recording, the capture of a block's error events,
// the snapshot of a record's A/B pair and the checkpoint decision after every block.
#include "session/safe_monitor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "gridstock/grid_model.h"
#include "handlers/machine_functions.h"
#include "gui_files.h"
#include "gui_safemon.h"
#include "nc_data.h"
#include "ncdata/nc_run_text.h"
#include "plat_files.h"
#include "plat_text.h"
#include "session/disk_space.h"
#include "session/plain_names.h"
#include "session/safemon_records.h"
#include "session/safemon_state.h"
#include "tx_file_path.h"
#include "work/work_cut.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kFnSnapshot = 273;

// An existing folder counts as success. mkdir creates one level only, so the parent must be there
// already; 0700 keeps the new folder to its owner.
bool makeFolder(const std::wstring& path)
{
    return platIsDirectory(path.c_str()) || mkdir(platToUtf8(path).c_str(), 0700) == 0;
}

// Mode 0 makes smonAfterBlock pass later blocks by. The records and the changed mark stay, so
// smonClose can still write them after a stop.
void stopMonitor()
{
    SafeMonState& s = smon();
    smonCloseStore();
    s.mode = 0;
    s.blockCount = 0;
}

// Text of a block up to its end, without line ends or other control characters.
std::wstring blockText(int64_t position)
{
    std::wstring text = prgBlockTextAt(position, kSafeMonTextChars - 1);
    // Control characters become blanks instead of being dropped, so words parted by a tab stay
    // apart. Line ends turn into trailing blanks, which the loop below trims: "G1 X5\r\n" gives
    // "G1 X5".
    for (wchar_t& c : text)
        if (c < 0x20)
            c = L' ';
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

// The error events the block reported: messages with a number below 0 shown as warnings or
// errors. The first of them is captured for the record; the advice given before a cutting
// move (coolant, spindle, feed) yields to a collision or error of the same block.
void captureEvents()
{
    SafeMonState& s = smon();
    const MessageList* list = msgList();
    bool capturedAdvice = false;
    for (const MessageNode* n = list ? list->first : nullptr; n; n = n->next) {
        // Serials up to the mark set by smonBeforeBlock belong to earlier blocks.
        if (n->serial <= s.messageSerialBefore || n->msg.code >= 0 ||
            (n->msg.kind != kMsgWarning && n->msg.kind != kMsgError))
            continue;
        // The low 24 bits of the location are compared with the function that gives the advice;
        // the bits above them play no part.
        const bool advice = (n->msg.location & 0xFFFFFF) == kCutCheckFunction;
        // Counting goes on for later events, but the capture changes only from advice to something
        // else. With advice, collision, error the count is 3 and the collision stays captured,
        // because capturedAdvice is false by then.
        if (++s.eventCount == 1 || (capturedAdvice && !advice)) {
            capturedAdvice = advice;
            s.capturedCode = n->msg.code;
            s.capturedMessage = n->msg.text;
            s.capturedBlock = blockText(engRunState().fetchedBlock);
        }
    }
}

// A checkpoint that can't be taken ends the recording, since later B files would have no valid
// state to come from.
void smonCheckpoint()
{
    SafeMonState& s = smon();
    if (!s.store.Take(grdModel()))
        stopMonitor();
}

// Saves the A/B pair and adds the record; the pair's number, or 0 without a pair.
int32_t smonSnapshot()
{
    SafeMonState& s = smon();
    if (s.fileCounter == -1)
        return 0;
    // In the window modes the first event of a window saves a pair and arms the monitor. Further
    // events before the window closes get a record with pair number 0.
    if (s.mode == kSafeMonWindowByIbn || s.mode == kSafeMonWindowByBlocks) {
        if (s.armed) {
            smonAddRecord(0);
            return 0;
        }
        s.armed = true;
    } else if (s.mode == kSafeMonFirstErrors || s.mode == 5) {
        // Here blockCount is a number of pairs, not of blocks: with 3, a fourth event saves
        // nothing.
        if (s.fileCounter >= s.blockCount)
            return 0;
    } else if (s.mode != kSafeMonEveryError) {
        return 0;
    }
    const uint64_t needed = smonSnapshotBytes(grdModel());
    uint64_t freeBytes = 0;
    // More than twice the estimate must be free: if 100 MB are needed, exactly 200 MB free is
    // still refused. An estimate of 0 gives no pair either.
    if (needed == 0 || !diskFreeBytes(s.ncFolder, &freeBytes) || freeBytes <= 2 * needed)
        return 0;
    // Raised before the names are built, so both files and the record carry the same number,
    // starting at 1 after a reset.
    ++s.fileCounter;
    safemoninfo pair{};
    smonCopyField(pair.nc, kSafeMonNameChars, s.ncName);
    const std::wstring a = smonPairFile(pair, L'A', s.fileCounter);
    const std::wstring b = smonPairFile(pair, L'B', s.fileCounter);
    // A is the work as it stands after the block. A failed save is reported, yet B and the record
    // still follow.
    if (const long result = wrkSaveWorkFile(0, 0, a.c_str(), 1); result < 0)
        msgReport(kMsgSaveWorkFailed, result, msgLocation(kFnSnapshot, 1), kMsgNoBlockPosition);
    const bool fiveAxis = (engState().ncEngineModeFlags & kModeMaskGridStock) == kModeGridMultiAxis;
    // B comes from the store, that is from the last checkpoint, not from the current model. The
    // grid mode picks the writer, and a failed write must not leave a partial file behind.
    if ((fiveAxis ? smonWriteStoreWork5(b) : smonWriteStoreWork3(b)) != 0)
        platRemoveFile(b.c_str());
    smonAddRecord(s.fileCounter);
    if (s.mode == kSafeMonFirstErrors || s.mode == 5) {
        if (s.fileCounter >= s.blockCount)
            s.stop = true;
    } else if (s.mode != kSafeMonEveryError) {
        // Holds back the checkpoints until the window closes, so the store keeps the state from
        // before it.
        s.stop = true;
    }
    return s.fileCounter;
}

// Runs once at the start and then after each watched block. While stop is set the store keeps its
// older state; otherwise it moves on to the stock after this block.
void smonCheckpointStep()
{
    SafeMonState& s = smon();
    if (!s.store.IsOpen())
        return;
    if (s.armed && s.mode == kSafeMonWindowByIbn) {
        const int32_t ibn = engRunState().blockIndex;
        // The first armed step fixes the window's end. With blockCount 10 at index 100 the target
        // is 109, and when that is reached the next one is 119.
        if (s.targetIbn == -1) {
            s.interval = s.blockCount > 0 ? static_cast<int32_t>(s.blockCount) : kSafeMonDefaultBlocks;
            s.targetIbn = ibn + s.interval - 1;
        } else if (s.targetIbn == ibn) {
            s.targetIbn += s.interval;
            s.armed = false;
            s.stop = false;
            // Makes the next block save a pair even without an event, which arms the following
            // window.
            s.force = true;
            smonCheckpoint();
            return;
        }
    } else if (s.armed && s.mode == kSafeMonWindowByBlocks) {
        // The step after the arming block already counts, so that block is number 1 of the window.
        if (++s.windowCount == s.blockCount) {
            s.armed = false;
            s.windowCount = 0;
            s.stop = false;
            smonCheckpoint();
            return;
        }
    }
    if (!s.stop)
        smonCheckpoint();
}

struct ProgramCopy {
    std::wstring name;   // in the NC folder
    std::wstring source; // the program's file
    long slot = -1;      // its place in the program store, -1 for the run's own program
};

// The programs of the run: those of path 0 in the program store when the run executes one of
// them, else the run's own program.
std::vector<ProgramCopy> smonCollectProgramNames()
{
    // The slot is the index in the store, not the position in this list, because entries without a
    // usable path are skipped. If no listed program is the run's text, the whole list is dropped.
    std::vector<ProgramCopy> copies;
    CNcDataManager& store = CNcDataManager::GetInstance();
    const long count = store.GetFileCount(0, 0);
    bool runsOne = false;
    for (long i = 0; i < count; ++i) {
        const CNcData* data = store.GetNcData(0, i);
        std::wstring path;
        if (!data || !data->GetFileName(path))
            continue;
        runsOne = runsOne || data->IsRunText();
        CTxFilePath file;
        if (file.SetPath(path.c_str()))
            copies.push_back({file.GetFileName(), path, i});
    }
    if (runsOne)
        return copies;
    copies.clear();
    CTxFilePath file;
    if (file.SetPath(prgText().programPath.c_str()))
        copies.push_back({file.GetFileName(), prgText().programPath, -1});
    return copies;
}

// Programs of one file name from several folders are told apart by the folder's name.
void qualifyClashes(std::vector<ProgramCopy>& copies)
{
    // All clashes are marked before any name changes. Renaming while comparing would hide a third
    // program of the same name from the other two.
    std::vector<bool> clashes(copies.size(), false);
    for (size_t i = 0; i < copies.size(); ++i)
        for (size_t j = i + 1; j < copies.size(); ++j)
            if (copies[j].name == copies[i].name)
                clashes[i] = clashes[j] = true;
    for (size_t i = 0; i < copies.size(); ++i)
        if (clashes[i])
            copies[i].name = smonQualifiedName(copies[i].source);
}

bool copyProgram(const ProgramCopy& copy, const std::wstring& target)
{
    // In batch mode the file on disk is copied as it is.
    if (engStartup().flag(kFlagBatchMode))
        return platPathExists(copy.source.c_str()) && platCopyFile(copy.source.c_str(), target.c_str());
    // the text as it is held, unsaved edits included
    if (copy.slot >= 0)
        return CNcDataManager::GetInstance().OutPut(0, copy.slot, target.c_str()) == 0;
    return ncSaveProgramFile(target.c_str()) == 0;
}

// The NC copies of the run, each under its file name in the NC folder.
void smonCopyPrograms()
{
    // The two lists run in parallel, name and source at the same index. A program whose copy fails
    // is left out of both and doesn't stop the recording.
    SafeMonState& s = smon();
    s.ncCopyNames.clear();
    s.ncCopySources.clear();
    std::vector<ProgramCopy> copies = smonCollectProgramNames();
    qualifyClashes(copies);
    for (const ProgramCopy& copy : copies) {
        const std::wstring target = pathInFolder(s.ncFolder, copy.name);
        if (target.empty() || !copyProgram(copy, target))
            continue;
        s.ncCopyNames.push_back(copy.name);
        s.ncCopySources.push_back(copy.source);
    }
}

// Mode and blockCount are left alone, as guiSafeMon_Link has set them just before. A targetIbn of
// -1 means that no window end is fixed yet.
void resetRecording()
{
    SafeMonState& s = smon();
    s.fileCounter = s.lastSnapshot = s.windowCount = s.eventCount = 0;
    s.targetIbn = -1;
    s.armed = s.stop = s.force = false;
    s.capturedCode = 0;
    s.capturedBlock.clear();
    s.capturedMessage.clear();
}

// Needs a mode set by guiSafeMon_Link. Each failure after that check unlinks, so a refused start
// doesn't leave the monitor half on.
int smonStart(const std::wstring& programPath)
{
    SafeMonState& s = smon();
    resetRecording();
    if (s.mode <= 0)
        return 1;
    CTxFilePath file;
    if (programPath.empty() || !file.SetPath(programPath.c_str()) || !makeFolder(s.folder)) {
        guiSafeMon_UnLink();
        return 1;
    }
    s.ncName = file.GetStem();
    s.ncFolder = smonNcFolderOf(s.ncName);
    if (s.ncFolder.empty()) {
        guiSafeMon_UnLink();
        return 1;
    }
    if (platIsDirectory(s.ncFolder.c_str()))
        smonFreeRecords(2, s.ncName.c_str());
    else if (!makeFolder(s.ncFolder)) {
        guiSafeMon_UnLink();
        return 1;
    }
    smonRenumber();
    if (smonOpenStore() != 0) {
        guiSafeMon_UnLink();
        return 1;
    }
    smonCopyPrograms();
    // Takes the first checkpoint before any block runs, so an event in the very first block has a
    // state for its B file.
    smonCheckpointStep();
    // This mode starts its first window with the first block, whether or not that block reports
    // anything.
    if (s.mode == kSafeMonWindowByIbn)
        s.force = true;
    return 0;
}

} // namespace

// Puts the name of the last folder between stem and extension: for /jobs/left/ that is "(left)".
// Trailing slashes go first, or the part after the last slash would be empty. A path that can't be
// set gives an empty name.
std::wstring smonQualifiedName(const std::wstring& path)
{
    CTxFilePath file;
    if (!file.SetPath(path.c_str()))
        return std::wstring();
    std::wstring folder = file.GetDirectory();
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    while (!folder.empty() && folder.back() == L'/')
        folder.pop_back();
    const size_t slash = folder.rfind(L'/');
    const std::wstring parent = slash == std::wstring::npos ? folder : folder.substr(slash + 1);
    return file.GetStem() + L"(" + parent + L")" + file.GetExtension();
}

// One state for the whole monitor, made on first use. smonInit assigns new contents to the same
// object, so references to it stay valid.
SafeMonState& smon()
{
    static SafeMonState state;
    return state;
}

// Clears the old link first, so a refusal leaves the monitor off. It needs a grid stock without
// tile stock and a successful smonInit, and it doesn't start recording.
long guiSafeMon_Link(long mode, unsigned long blocks)
{
    SafeMonState& s = smon();
    s.mode = 0;
    s.blockCount = 0;
    const int32_t grid = engState().ncEngineModeFlags & kModeMaskGridStock;
    if (grid == 0 || (engState().ncEngineModeFlags & kModeMaskTileStock) || !s.initialised || mode <= 0)
        return 1;
    s.mode = mode;
    // For windows by blocks 10 becomes 9; the other modes take the number as given.
    s.blockCount = static_cast<long>(blocks) - (mode == kSafeMonWindowByBlocks ? 1 : 0);
    return 0;
}

long guiSafeMon_Record(long mode, unsigned long blocks)
{
    if (smon().mode > 0 || guiSafeMon_Link(mode, blocks) != 0)
        return 1;
    wchar_t path[kRegistryPathChars];
    pathGetName(kPathNcProgram, 0, path);
    return smonStart(path);
}

void guiSafeMon_UnLink() { stopMonitor(); }

unsigned long guiSafeMon_GetBlocks()
{
    SafeMonState& s = smon();
    // A setting of 0 or less is replaced by the default when it is read, and the default is kept.
    if (s.blocksSetting <= 0)
        s.blocksSetting = kSafeMonDefaultBlocks;
    return static_cast<unsigned long>(s.blocksSetting);
}

void guiSafeMon_SetBlocks(long blocks) { smon().blocksSetting = blocks; }

// Returns the estimated bytes of a snapshot. On failure it returns 0 and leaves both arguments
// untouched.
long guiSafeMon_GetSizeInfo(uint64_t& freeBytes, uint64_t& storeSize)
{
    std::wstring folder;
    uint64_t available = 0;
    if (smonAppFolder(&folder) != 0 || !diskFreeBytes(folder, &available))
        return 0;
    freeBytes = available;
    storeSize = smonStoreSize();
    return static_cast<long>(smonSnapshotBytes(grdModel()));
}

// Must run before the block, or captureEvents would take older messages for the block's own.
void smonBeforeBlock()
{
    const MessageList* list = msgList();
    smon().messageSerialBefore = list ? list->serialCounter : 0;
}

namespace {

// Out of line: a run without the monitor passes it by after every block.
[[gnu::noinline]] void watchBlockRan(SafeMonState& s)
{
    captureEvents();
    // A forced snapshot has no event of its own, so the message and code of an earlier one must
    // not get into its record.
    if (s.eventCount == 0 && s.force) {
        s.capturedBlock = blockText(engRunState().fetchedBlock);
        s.capturedMessage.clear();
        s.capturedCode = 0;
    }
    if (s.eventCount != 0 || s.force) {
        s.lastSnapshot = smonSnapshot();
        if (s.lastSnapshot == 0)
            s.stop = true;
        s.force = false;
    }
    // Has to come after the snapshot. A checkpoint taken first would already hold this block's
    // cut, and B would no longer show the stock before it.
    smonCheckpointStep();
}

} // namespace

void smonAfterBlock()
{
    SafeMonState& s = smon();
    const int32_t kind = engRunState().runKind;
    if (s.mode > 0 && !s.replaying && (kind == kRunContinuous || kind == kRunSingleBlock))
        watchBlockRan(s);
    // Cleared for unwatched blocks too, so the next capture starts counting at 0.
    s.eventCount = 0;
}

int smonInit(const std::wstring& projectFolder, const std::wstring& projectName)
{
    SafeMonState& s = smon();
    if (s.initialised)
        return 1;
    // The blocks setting survives the reset of the state. Records are freed before the assignment,
    // while the old state still refers to them.
    const long blocks = s.blocksSetting;
    smonFreeRecords(0, nullptr);
    s = SafeMonState{};
    s.blocksSetting = blocks;
    if (projectName.empty() || !isPlainFileName(projectName))
        return 1;
    s.folder = pathCombine(projectFolder, projectName);
    s.projectName = projectName;
    if (engStartup().flag(kFlagBatchMode))
        guiSetSafeMonPath(s.folder + L"/" + projectName + L".safemon");
    smonReadFile();
    s.changed = false;
    s.initialised = true;
    return 0;
}

void smonClose(int flag)
{
    SafeMonState& s = smon();
    if (s.initialised) {
        stopMonitor();
        // The changed mark stays set if the write fails. Writing must come before the records are
        // freed.
        if (s.changed && smonWriteFile() == 0)
            s.changed = false;
        smonFreeRecords(0, nullptr);
        s.programPaths.clear();
        s.initialised = false;
    }
    if (flag == 1)
        guiSetSafeMonPath(L"");
}

void smonRestoredProgramsForSave()
{
    SafeMonState& s = smon();
    if (!s.restored)
        return;
    // the project names the first program of the list kept around the replay, and no work
    // file: the replayed stock is no file the project could load again
    std::vector<std::wstring> programs;
    // With an empty list the program path stays as it is, while the work file is cleared in either
    // case.
    smonTakeProgramList(&programs);
    if (!programs.empty())
        pathSetName(kPathNcProgram, 0, programs.front().c_str(), kPathSetPath);
    pathSetName(kPathWorkFile, 0, nullptr, kPathEmptyPath);
}

void smonNoteProgramPath(int flag, const std::wstring& path)
{
    SafeMonState& s = smon();
    // Flag 0 starts a new list with this path; other values append to it.
    if (flag == 0)
        s.programPaths.clear();
    s.programPaths.push_back(path);
}
