// The engine's side of a project load and save: which files the loader opens, the job
// state reset before a load, the settings reconciled and the log files set after it, and
// the work records brought up to date before a save.
#include "session/project_hooks.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "core/axis_table.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "core/run_report.h"
#include "core/status_items.h"
#include "gui_attach.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_pick_reference.h"
#include "gui_safemon.h"
#include "gui_status.h"
#include "motion/motion_record_buffer.h"
#include "ncdata/nc_word_registry.h"
#include "plat_files.h"
#include "sl_text_items.h"
#include "session/file_api.h"
#include "session/safe_monitor.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "tx_file_path.h"
#include "stockengine/stock_engine.h"
#include "work/work_cut.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr long kFileAsRegistered = 1;
constexpr long kFileMadeAbsolute = 0;

// Start-up flag whose path 6 names the work file the first work takes after a load.
constexpr int kFlagStartupWorkFile = 27;
constexpr int kStartupWorkFilePath = 6;

// Simulation-switch bits that mean something only with cutting on; the last of them only
// with the stock collision check on as well.
constexpr uint32_t kSimNeedsCollisionCheck = 0x80;
constexpr uint32_t kSimNeedsCutting = 0x4 | kSimStockCollisionCheck | kSimNeedsCollisionCheck;
constexpr long kSimSwitchSettings = 1;
constexpr long kFileSettings = 17;
constexpr uint32_t kReopenLastWorks = 0x2;
constexpr uint32_t kUseMasterModels = 0x4;

std::wstring g_projectFolder;

// Start-up files handed once to the project loader, in place of the project's own.
struct StartupFile {
    int32_t kind;
    int flag;
    int path;
    bool notInBatchMode;
};
constexpr StartupFile kStartupFiles[] = {
    {kPathMachineDefinition, 23, 2, true},
    {kPathToolFile, 24, 3, true},
    {kPathNcProgram, 25, 4, false},
};

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// A root, or a drive letter followed by a separator.
bool isAbsolutePath(const std::wstring& path)
{
    if (!path.empty() && isSeparator(path[0]))
        return true;
    return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && isSeparator(path[2]);
}

// The start-up file of a kind when it is still to be handed over; taking it uses it up.
bool takeStartupFile(int32_t kind, long index, std::wstring* out)
{
    StartupSettings& startup = engStartup();
    for (const StartupFile& f : kStartupFiles) {
        if (f.kind != kind || !startup.flag(f.flag))
            continue;
        if (f.notInBatchMode && startup.flag(kFlagBatchMode))
            return false;
        // The tool file of the start-up replaces the first channel's only.
        if (kind == kPathToolFile && index != 0)
            return false;
        startup.flags[f.flag] = 0;
        *out = startup.paths[f.path];
        return true;
    }
    return false;
}

// The master machine-model file, derived from the machine definition when the project
// names none; false when there is none to use.
bool masterModelFile(std::wstring* out)
{
    ProjectFiles& files = runOptions().files;
    if (!files.useMasterMsf)
        return false;
    if (files.masterMsf.empty()) {
        wchar_t definition[kRegistryPathChars];
        if (pathGetName(kPathMachineDefinition, 0, definition) != 0)
            return false;
        CTxFilePath split;
        split.SetPath(definition);
        std::wstring derived;
        split.ReplaceExtension(&derived, L".msf");
        if (!pathFits(derived.c_str()))
            return false;
        guiSetPrjMasterMsf(derived.c_str());
        pathSetName(kPathMachineModel, 0, derived.c_str(), kPathSetPath | kPathSetFolder);
    }
    *out = files.masterMsf;
    return true;
}

// The project keeps the relative-coordinate base as the status panel's texts: the point in
// texts 0 to 2 and the base kind in text 3. A project that kept no point leaves the
// relative pick as it is; one that did shows coordinates relative to it again.
constexpr int kRelativeKindText = 3;

void restoreRelativePick()
{
    std::vector<std::wstring> texts;
    if (guiGetStatItemPrj(nullptr, nullptr, &texts, nullptr) != 0 || texts.size() < kStatRelativeTexts)
        return;
    for (int axis = 0; axis < 3; ++axis)
        if (texts[static_cast<size_t>(axis)].empty())
            return;
    tagGUIPackParams pack{};
    pack.ints[0] = 1;
    pack.ints[1] = static_cast<int32_t>(std::wcstol(texts[kRelativeKindText].c_str(), nullptr, 10));
    for (int axis = 0; axis < 3; ++axis) {
        std::wstring number = texts[static_cast<size_t>(axis)];
        pack.dbls[axis] = slAtod(number.data());
    }
    guiSetRelativePick(&pack);
}

bool isLoaderKind(int32_t kind)
{
    switch (kind) {
    case kPathMachineDefinition:
    case kPathToolFile:
    case kPathNcProgram:
    case kPathMachineModel:
    case kPathText:
    case kPathToolLibrary:
    case kPathHolderLibrary:
    case kPathAttachmentLibrary:
        return true;
    default:
        return false;
    }
}

// The registered file of a kind; false when the kind has no such slot.
bool registeredFile(int32_t kind, long index, std::wstring* out)
{
    if (kind == kPathMachineModel)
        return masterModelFile(out);
    if (takeStartupFile(kind, index, out))
        return true;
    if ((kind == kPathToolFile && (index < 0 || index > 11)) || (kind == kPathNcProgram && (index < 0 || index > 4)) ||
        (kind == kPathText && (index < 0 || index > 1)))
        return false;
    wchar_t path[kRegistryPathChars];
    pathGetName(kind, static_cast<int32_t>(index), path);
    *out = path;
    return true;
}

void copyOut(const std::wstring& path, wchar_t* dest)
{
    std::wmemcpy(dest, path.c_str(), path.size() + 1);
}

// Changes only the masked settings of a masked exchange type, as the project's pages do.
void setMaskedSetting(long type, uint32_t value, uint32_t mask)
{
    tagGUIPackParams params{};
    params.ints[0] = static_cast<int32_t>(value);
    params.ints[1] = static_cast<int32_t>(mask);
    guiSetSimSetting(type, &params, false);
}

void clearMotionRecords()
{
    pathFreeToolPathLists();
    if (recBuffer().allocated)
        recBufferAlloc(); // back to an empty buffer of the size it has
}

// Every magazine is emptied, every channel forgets its tool file and its index heads; the
// cursors of the tool interface pointed into the old magazines.
void resetToolMagazines()
{
    toolCurrentEntry() = nullptr;
    toolCurrentHolder() = nullptr;
    for (long channel = 0; channel < kToolChannels; ++channel) {
        pathSetName(kPathToolFile, static_cast<int32_t>(channel), L"", kPathEmptyPath);
        // the index heads are the job's too: a project whose machine names none must not
        // mount the last job's
        guiDeleteAllAttachlist(channel);
        if (!toolChannelRecord(channel).magazine)
            continue;
        toolCreateMagazine(channel);
        toolStationMatrices(channel);
    }
    toolBuildOffsetTables(ncCurrentPath());
}

void resetJobDefaults()
{
    const RunOptions defaults;
    RunOptions& o = runOptions();
    engState().turning = (engState().ncEngineModeFlags & kModeTurning) != 0;
    // The process positions and the initial-tool switch are the project's: a project that
    // sets none starts every path at the work zero, not where the last project started it.
    ProcessSettings& process = ncProcessSettings();
    const ProcessSettings start;
    process.settingOrigin = start.settingOrigin;
    process.pathStartXYZ = start.pathStartXYZ;
    process.pathStartUVW = start.pathStartUVW;
    process.referencePointXYZ = start.referencePointXYZ;
    process.axisInitialValue = start.axisInitialValue;
    process.axisReferenceValue = start.axisReferenceValue;
    process.initialToolFromMachine = start.initialToolFromMachine;
    o.files.masterModels.fill(std::wstring());
    o.files.masterMsf.clear();
    o.files.useMasterMsf = false;
    o.draw = defaults.draw;
    o.animSpeeds = defaults.animSpeeds;
    o.animSlider = defaults.animSlider;
    o.animWait = defaults.animWait;
    o.reportSwitches = defaults.reportSwitches;
    statApplyProjectItems(false);
}

void resetEngineSwitches()
{
    RunOptions& o = runOptions();
    o.files.viewSelection = ProjectFiles{}.viewSelection;
    // Only the debugging switches start afresh: the temporary environment settings come
    // from the user's settings file and hold outside any project.
    o.debug.switches[0] = o.debug.switches[1] = 0;
}

// Without a stock engine nothing can be cut, and master models have no stock to become.
void dropWhatNeedsAStockEngine()
{
    if (stkSlots().cut)
        return;
    setMaskedSetting(kSimSwitchSettings, 0, kSimCutting);
    setMaskedSetting(kFileSettings, 0, kReopenLastWorks | kUseMasterModels);
}

// The options that only mean something with cutting on, or with the stock collision check on.
void reconcileCuttingOptions()
{
    const uint32_t switches = runOptions().simSwitches;
    if (!(switches & kSimCutting))
        setMaskedSetting(kSimSwitchSettings, 0, kSimNeedsCutting);
    else if (!(switches & kSimStockCollisionCheck))
        setMaskedSetting(kSimSwitchSettings, 0, kSimNeedsCollisionCheck);
}

void removeIfFile(const std::wstring& path)
{
    if (platPathExists(path.c_str()) && !platIsDirectory(path.c_str()))
        platRemoveFile(path.c_str());
}

// True when one of the job's own files (machine definition, tool files, NC program) has
// the path: such a file is never taken for a log.
bool isJobFile(const std::wstring& path)
{
    wchar_t registered[kRegistryPathChars];
    const auto names = [&](int32_t kind, int32_t index) {
        return pathGetName(kind, index, registered) == 0 && path == registered;
    };
    if (names(kPathMachineDefinition, 0) || names(kPathNcProgram, 0))
        return true;
    for (int32_t channel = 0; channel < kToolChannels; ++channel)
        if (names(kPathToolFile, channel))
            return true;
    return false;
}

// The project's message log and run report sit beside it, named after it, started empty;
// a job file of the same name (an NC program "job.txt") is left alone.
void startProjectLogs(const std::wstring& projectPath)
{
    CTxFilePath split;
    if (!split.SetPath(projectPath.c_str()))
        return;
    std::wstring log;
    std::wstring report;
    split.ReplaceExtension(&log, L".log");
    split.ReplaceExtension(&report, L".txt");
    runlogClose();
    msgLogClose();
    if (!isJobFile(log)) {
        removeIfFile(log);
        guiSetLogFileName(log.c_str());
    }
    if (!isJobFile(report)) {
        removeIfFile(report);
        pathSetName(kPathText, 0, report.c_str(), kPathSetPath);
        runlogSetReportPath(report.c_str());
    }
}

void applyStartupWorkFile()
{
    const StartupSettings& startup = engStartup();
    if (!startup.flag(kFlagStartupWorkFile) || startup.paths[kStartupWorkFilePath].empty())
        return;
    int32_t first = -1;
    wrkForEachItem(kWrkKindWork, [&first](int32_t, WorkItem* work) {
        if (first < 0)
            first = work->id;
    });
    if (first >= 0)
        guiFileOpenWrk(first, startup.paths[kStartupWorkFilePath].c_str());
}

} // namespace

const std::wstring& prjRememberedFolder() { return g_projectFolder; }

long guiGetPrjLoadFile(long kind, long index, wchar_t* dest, const wchar_t* projectFolder)
{
    if (!dest)
        return kEngFailed;
    const int32_t pathKind = static_cast<int32_t>(kind);
    if (!isLoaderKind(pathKind))
        return kFileAsRegistered;
    std::wstring path;
    if (!registeredFile(pathKind, index, &path) || !pathFits(path.c_str())) {
        dest[0] = 0;
        return kEngFailed;
    }
    const std::wstring folder = projectFolder ? projectFolder : L"";
    if (path.empty() || isAbsolutePath(path) || folder.empty()) {
        copyOut(path, dest);
        return kFileAsRegistered;
    }
    const std::wstring absolute = pathCombine(folder, path);
    // Cut, the joined path would name another file.
    if (!pathFits(absolute.c_str())) {
        dest[0] = 0;
        return kEngFailed;
    }
    copyOut(absolute, dest);
    return kFileMadeAbsolute;
}

long guiInitLoadPrj()
{
    smonClose(1);
    msgLogClose();
    runlogClose();
    clearMotionRecords();
    resetToolMagazines();
    resetJobDefaults();
    {
        // The views and the cut reach the works from other threads.
        CEngineLockGuard guard;
        wrkDeleteUnit(-1);
    }
    resetEngineSwitches();
    // the project's own count, when it has one, follows from its settings section
    guiSafeMon_SetBlocks(kSafeMonDefaultBlocks);
    return 0;
}

long guiTermLoadPrj(const wchar_t* projectPath)
{
    dropWhatNeedsAStockEngine();
    reconcileCuttingOptions();
    const std::wstring path = projectPath ? projectPath : L"";
    if (!path.empty())
        startProjectLogs(path);
    restoreRelativePick();
    applyStartupWorkFile();
    if (!path.empty()) {
        g_projectFolder = pathFolderOf(path.c_str());
        ncSetWordRegistryPrefix(g_projectFolder);
    }
    CTxFilePath project;
    if (!path.empty() && (engState().ncEngineModeFlags & kModeMaskGridStock) && project.SetPath(path.c_str()))
        smonInit(g_projectFolder, project.GetStem());
    return 0;
}

long guiInitSavePrj()
{
    if (engState().ncEngineModeFlags & kModeMaskGridStock)
        smonRestoredProgramsForSave();
    smonClose(0);
    wrkSyncWorkResolution();
    return 0;
}
