// Engine start-up and tear-down: copying the host's start-up block, choosing the edition,
// bringing the global state up in its documented order and taking it down again.
#include <sys/sysinfo.h>

#include <cmath>
#include <cwchar>

#include "block_records.h"
#include "channel_tools.h"
#include "controller_select.h"
#include "controller_status.h"
#include "cut_colors.h"
#include "engine_lock.h"
#include "engine_state.h"
#include "gui_engine.h"
#include "lookahead_queue.h"
#include "mch_definition.h"
#include "nc_handlers.h"
#include "message_list.h"
#include "message_texts.h"
#include "plat_files.h"
#include "program_text.h"
#include "run_options.h"
#include "run_report.h"
#include "run_state.h"
#include "sim_reset.h"
#include "sl_color.h"
#include "sl_timing.h"
#include "status_items.h"
#include "stock_engine_slots.h"
#include "tile_stock.h"
#include "tool_files.h"
#include "work_units.h"

namespace {

// Pairs of a start-up flag number and the index of the text it announces: {13, 3} means flag 13
// says that texts[3] is filled in.
constexpr int kTextFlags[][2] = {{9, 1}, {11, 2}, {13, 3}, {28, 4}};
// The same pairing for the paths. The indices have gaps, and paths 12 and 13 are handled
// separately in guiInitParamFields.
constexpr int kPathFlags[][2] = {{8, 0},  {12, 1}, {23, 2}, {24, 3}, {25, 4},  {26, 5},
                                 {27, 6}, {38, 7}, {39, 9}, {40, 10}};
// The flags a host may read back through guiGetParamFieldU; any other number is answered with 0.
constexpr long kReturnedFlags[] = {16, 32, 33, 41, 42, 54, 55, 58, 71};
constexpr double kViewAngle = 0.8726646259971648; // 50 degrees

// Editions in the order their selectors are tested.
constexpr Edition kEditions[] = {
    {kFlagQor, kModeTileStock, L'Q', L"Qor"},
    {kFlagPelmor, kModeToolEdition, L'P', L"Pelmor"},
    {kFlagBrenmo, kModeGrid3Axis, L'B', L"Brenmo"},
    {kFlagKestal, kModeGridMultiAxis, L'K', L"Kestal"},
    {kFlagDravik, kModeTurning, L'D', L"Dravik"},
};

// Filled by guiInitParamFields and read by engineGlobalInit, so the host's block must be taken
// over before guiInitDll runs.
StartupSettings g_startup;
EngineState g_state;
RunState g_run;
LookAheadQueue g_lookAhead;
std::wstring g_initialModalBlock;

std::wstring cutTo(const wchar_t* text, size_t max)
{
    std::wstring copy(text);
    if (copy.size() > max)
        copy.resize(max);
    return copy;
}

// Copies a flagged text or path of the block; a failed copy clears the flag.
void copyFlagged(int flag, std::wstring* dest, const wchar_t* source, size_t width)
{
    // Without its flag the source is not read, and the destination stays empty from the reset in
    // guiInitParamFields.
    if (!g_startup.flag(flag))
        return;
    // The length is bounded by the array's width because a host may fill the array to its last
    // character, leaving no terminator.
    try {
        *dest = cutTo(std::wstring(source, wcsnlen(source, width)).c_str(), width);
    } catch (const std::bad_alloc&) {
        g_startup.flags[flag] = 0;
    }
}

void buildSubstitutionTable()
{
    g_state.substitutions.clear();
    const std::wstring& pairs = g_startup.texts[3];
    // The text is read two characters at a time, from and to. A missing or zero partner becomes a
    // space: "ABC" gives A to B and C to space. Pairs beyond kMaxSubstitutionPairs are ignored.
    for (size_t i = 0; i < pairs.size() && g_state.substitutions.size() < kMaxSubstitutionPairs; i += 2) {
        const wchar_t to = i + 1 < pairs.size() && pairs[i + 1] != 0 ? pairs[i + 1] : L' ';
        g_state.substitutions.emplace_back(pairs[i], to);
    }
    prgText().substitutions = g_state.substitutions;
}

void setDateToday() { slGetDateToday(g_state.dateText, std::size(g_state.dateText)); }

int engineGlobalInit()
{
    setDateToday();
    g_state.redraw = 1;
    g_state.machineModelHandle = -1;
    // The application data folder is the default, so guiSetAppDataPath has to be called before
    // guiInitDll for it to count. A flagged path 1 replaces it below.
    g_state.workBaseFolder = g_state.appDataFolder;
    if (g_startup.flag(kFlagSubstitution))
        buildSubstitutionTable();
    if (g_startup.flag(kFlagWorkBaseFolder))
        g_state.workBaseFolder = g_startup.paths[1];
    g_state.workDirectory = g_state.workBaseFolder;
    // The empty test must come first, since back() on an empty string is undefined. "/data/w" and
    // "/data/w/" both end up as "/data/w/_TXwrk_".
    if (g_state.workDirectory.empty() || g_state.workDirectory.back() != L'/')
        g_state.workDirectory += L'/';
    g_state.workDirectory += L"_TXwrk_";
    g_state.givenProgramFlag = g_startup.flag(kFlagBatchMode);
    // A program path counts only in batch mode with its own flag set; otherwise it is emptied, so
    // none is left from an earlier start.
    g_state.givenProgramPath =
        (g_startup.flag(kFlagBatchMode) && g_startup.flag(kFlagGivenProgram)) ? g_startup.paths[0] : L"";
    msgSwitches().noErrorQueue = g_startup.flag(kFlagNoErrorQueue);
    msgSwitches().kindPrefixes = g_startup.flag(kFlagBatchMode);
    msgSwitches().warningsOffAtStartup = g_startup.flag(kFlagWarningsOff);
    runOptions() = RunOptions{};
    g_state.turning = (g_state.modeFlags & kModeTurning) != 0;
    // Sine, cosine and their squares, in this order, computed once for the fixed view angle.
    g_state.viewAngleConstants = {std::sin(kViewAngle), std::cos(kViewAngle),
                                  std::sin(kViewAngle) * std::sin(kViewAngle),
                                  std::cos(kViewAngle) * std::cos(kViewAngle)};
    // Created only when there is none, so a repeated start without guiTermDll keeps the existing
    // map.
    if (!g_state.colorMap) {
        g_state.colorMap = slCreateColorMap();
        slColorMap(g_state.colorMap);
    }
    // This and the status items depend on the mode flags, which guiInitParamFields sets when it
    // picks the edition.
    cutColorInit(g_state.modeFlags);
    statCreateItems(g_state.modeFlags);
    g_run = RunState{};
    g_state.machineDefinitionState = 0;
    msgInitList();
    ncSetErrorText(L""); // a detail text left by an earlier engine must not reach the first message
    toolInitChannels(0);
    return engAllocWorkBuffers() ? kStartupOk : kStartupFailed;
}

} // namespace

StartupSettings& engStartup() { return g_startup; }
EngineState& engState() { return g_state; }
RunState& runState() { return g_run; }
LookAheadQueue& lookAheadQueue() { return g_lookAhead; }
std::wstring& initialModalBlock() { return g_initialModalBlock; }

void engPostToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a frame window, as in a headless run, the message is dropped.
    if (g_state.frame)
        PostMessageW(g_state.frame, message, wParam, lParam);
}

void engResetDefinitionDefaults()
{
    DialectSelection& d = cncSelection();
    d.rapidMoveSlot = kwRapidMove;
    d.radiusCompSlot = nullptr;
    // The slots are reset before the default controller is selected, and cncInitialise comes last
    // so that the request reaches the dialect just selected.
    d.storedCallbacks[0] = d.storedCallbacks[1] = nullptr;
    cncSelectDefaultController();
    cncInitialise();
}

bool engAllocWorkBuffers()
{
    const size_t bytes = static_cast<size_t>(g_state.lookAheadStackSize) * kWorkRecordBytes;
    try {
        for (auto& buffer : g_state.workBuffers)
            buffer.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector gives the memory back, which clear() need not do. After a
        // failure all buffers are empty, never just some of them.
        for (auto& buffer : g_state.workBuffers)
            std::vector<uint8_t>().swap(buffer);
        return false;
    }
    return true;
}

int guiInitParamFields(tagGUIPackParams params)
{
    g_startup = StartupSettings{};
    g_startup.modelMemoryMB = params.ints[0];
    g_startup.igesOption = params.ints[1];
    for (int i = 0; i < 4; ++i)
        g_startup.doubles[i] = params.dbls[i];
    // The flags must be in place before the texts and paths are copied, because copyFlagged tests
    // them and clears the one whose copy fails.
    for (int i = 0; i < 96; ++i)
        g_startup.flags[i] = params.flags[i];
    for (const auto& [flag, text] : kTextFlags)
        copyFlagged(flag, &g_startup.texts[text], params.texts[text], kGuiTextChars);
    for (const auto& [flag, path] : kPathFlags)
        copyFlagged(flag, &g_startup.paths[path], params.paths[path], kGuiPathChars);
    // Only one of the two test log paths is taken: path 12 when its flag is set, else path 13 if
    // the alternative flag is set.
    if (g_startup.flag(kFlagTestLog))
        copyFlagged(kFlagTestLog, &g_startup.paths[12], params.paths[12], kGuiPathChars);
    else
        copyFlagged(kFlagTestLogAlt, &g_startup.paths[13], params.paths[13], kGuiPathChars);
    // headless and batch hosts have no palette display: colour depth is always 24 bits
    g_state.editionLetter[0] = L'X';
    // The first edition whose selector is set wins, so with both the Brenmo and the Kestal flag
    // set the engine starts as Brenmo. With none set the letter stays X and the mode flags become
    // 0.
    for (const Edition& e : kEditions) {
        if (!g_startup.flag(e.selectorFlag))
            continue;
        g_state.editionLetter[0] = e.letter;
        std::wcsncpy(g_state.editionWord, e.word, 15);
        g_state.modeFlags = e.modeFlags;
        struct sysinfo info {};
        // The total is counted in units of mem_unit bytes and widened to 64 bits before
        // multiplying; the shift turns bytes into megabytes. For example, 4194304 units of 4096
        // bytes give 16384.
        if (sysinfo(&info) == 0)
            g_state.physicalMemoryMB = (static_cast<uint64_t>(info.totalram) * info.mem_unit) >> 20;
        return kStartupOk;
    }
    g_state.modeFlags = 0;
    return kStartupNoEdition;
}

void guiSetAppDataPath(const wchar_t* path)
{
    g_state.appDataFolder = path ? path : L"";
    // A folder that is not empty always ends with a slash, which guiTermDll relies on when it
    // appends "last.log" and "last.txt".
    if (!g_state.appDataFolder.empty() && g_state.appDataFolder.back() != L'/')
        g_state.appDataFolder += L'/';
}

int guiInitDll(long flags)
{
    langRegisterBuiltinTexts();
    engResetDefinitionDefaults();
    // A failure here does not stop the start-up: the remaining steps still run and the result
    // carries the failure to the caller.
    int result = engineGlobalInit();
    wrkSelectStockEngine();
    if (wrkCreateUnit(0) != 0)
        result = kStartupFailed;
    // At least one of bits 1 and 2 must be set, or the start-up reports failure. Bit 1 is tested
    // first, so with both set the manager mode is left alone.
    if (flags & 1) {
        // the view layer table arrives with the engine's 3D view
    } else if (flags & 2) {
        g_state.machineModelManagerMode = 1;
    } else {
        result = kStartupFailed;
    }
    g_state.initialised = true;
    return result;
}

void guiSetRunNo(long runNo) { g_state.runNo = static_cast<int32_t>(runNo); }

void guiSetFrameHwnd(HWND frame) { g_state.frame = frame; }

void guiTermDll()
{
    if (g_state.colorMap) {
        // The map is deselected before it is destroyed, so it is no longer the current one when
        // its memory goes.
        slColorMap(nullptr);
        slDestroyColorMap(g_state.colorMap);
        g_state.colorMap = nullptr;
    }
    setDateToday();
    cncReset();
    engFreeStockModels();
    wrkTermUnits();
    // The name is fetched before the log is closed and the file is copied afterwards, when nothing
    // more is written to it. An empty name means there is no log to keep.
    const std::wstring log = msgLogFileName();
    msgLogClose();
    if (!log.empty() && platPathExists(log.c_str()))
        platCopyFile(log.c_str(), (g_state.appDataFolder + L"last.log").c_str());
    runlogClose();
    const std::wstring report = runlogReportPath();
    if (!report.empty() && platPathExists(report.c_str()))
        platCopyFile(report.c_str(), (g_state.appDataFolder + L"last.txt").c_str());
    mchTermDefinition();
    toolFreeMagazinesFrom(0);
    prgFreeBuffer();
    for (int station = 0; station < kToolStations; ++station)
        mofFreeBlockBuffers(station);
    for (auto& buffer : g_state.workBuffers)
        std::vector<uint8_t>().swap(buffer);
    cutColorFree();
    statFreeControllerStatus();
    statFreeItems();
    msgTermList();
    g_lookAhead.reset();
    // Only texts and paths are dropped. The flags stay, so guiGetParamFieldU goes on answering
    // until the next guiInitParamFields.
    g_startup.texts = {};
    g_startup.paths = {};
    g_state.initialised = false;
    g_state.frame = nullptr;
    langFreeTexts();
}

void guiSetLsStackSize(long n)
{
    // Sizes 1 to 10 are multiples of the unit: 3 gives three units, while 0 or 11 falls back to
    // one.
    g_state.lookAheadStackSize = (n >= 1 && n <= 10) ? static_cast<int32_t>(n) * kLookAheadStackUnit
                                                     : kLookAheadStackUnit;
    // The buffers are refilled with zeros at the new size, so anything they held is lost.
    engAllocWorkBuffers();
}

long guiGetMajorVersion() { return kGuiMajorVersion; }

wchar_t guiGetParamFieldU(long number)
{
    for (long n : kReturnedFlags)
        if (n == number)
            return static_cast<wchar_t>(g_startup.flags[n]);
    return 0;
}

long guiGetParamFieldC(long number, wchar_t* buffer)
{
    // Only text 1 can be read back, and the caller's buffer must hold kGuiTextChars characters,
    // since wcsncpy pads the rest with zeros.
    if (number == 1 && g_startup.flag(kFlagReturnText1) && buffer) {
        std::wcsncpy(buffer, g_startup.texts[1].c_str(), kGuiTextChars - 1);
        // wcsncpy writes no terminator when the text fills the whole length, so the last character
        // is set explicitly.
        buffer[kGuiTextChars - 1] = 0;
    }
    return 0;
}

void guiSetParamFieldsAfterLoadPrj()
{
    // applied once, after the first project load; works take the tolerance when they exist
    if (g_startup.modelMemoryMB > 0) {
        // Widened before the shift, since 4096 MB or more would not fit in 32 bits; 512 MB gives
        // 536870912 bytes.
        g_state.modelMemoryBytes = static_cast<uint64_t>(g_startup.modelMemoryMB) << 20;
        // Zero marks the setting as used, so a later project load leaves the memory limit as it
        // is.
        g_startup.modelMemoryMB = 0;
    }
    g_startup.doubles[0] = 0.0;
}
