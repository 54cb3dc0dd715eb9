// The engine's global state that start-up creates and tear-down frees: edition and mode
// flags, the host's start-up settings, folders, the frame window and the work buffers.
// Run, message and program-text state live in their own records (run_state.h, ...).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_status.h"
#include "core/made_at_first_use.h"
#include "plat_window.h"
#include "gui_batch.h"

struct tagColorMap;

// Start-up results and status codes of this file's calls (failure: kEngFailed).
constexpr int kStartupOk = 0;
constexpr int kStartupLowColourDepth = -9993;
constexpr int kStartupNoEdition = -9994;

constexpr long kGuiMajorVersion = 27;
constexpr int kWorkBufferCount = 48;
constexpr int kWorkRecordBytes = 24;
constexpr int kLookAheadStackUnit = 10000;

// Positions in the host's start-up parameter block that the engine reads: the numbers are
// the host's, fixed by the block's layout, so they never move.
enum StartupFlag : int {
    kFlagBrenmo = 0,
    kFlagKestal = 1,
    kFlagPelmor = 2,
    kFlagDravik = 3,
    kFlagQor = 5,
    kFlagBatchMode = 7,
    kFlagGivenProgram = 8,
    kFlagReturnText1 = 9,
    kFlagWorkBaseFolder = 12,
    kFlagSubstitution = 13,
    kFlagNoLengthComp = 14,
    kFlagTraceMode = 15,
    kFlagWarningsOff = 22,
    kFlagSimTiming = 29,
    kFlagInitProgram = 38,
    kFlagCuttingConditions = 42, // check the feed and spindle speed of every cutting move
    kFlagNoBackgroundImage = 50,
    kFlagSingleWorker = 51,
    kFlagTurnDivisionFine = 59, // the tile stock's turning revolves in 2° steps instead of 10°
    kFlagCutterPosition = 63, // the tool lists exchange a tool's explicit cutter position
    kFlagArcDivisionOne = 70,
    kFlagNoErrorQueue = 71,
    kFlagTestLog = 73,
    kFlagTestLogAlt = 74,
};

// The host's start-up settings as the engine copied them.
struct StartupSettings {
    std::array<int16_t, 96> flags{};
    int32_t modelMemoryMB = 0;  // integer 0: applied after the next project load
    int32_t igesOption = 0;     // integer 1
    std::array<double, 4> doubles{};
    std::array<std::wstring, 32> texts; // copied only when their flag is set
    std::array<std::wstring, 16> paths;
    bool flag(int n) const { return n >= 0 && n < 96 && flags[n] != 0; }
};

// Edition of a start-up selector.
struct Edition {
    int selectorFlag;
    int32_t modeFlags;
    wchar_t letter;
    const wchar_t* word;
};

struct EngineState {
    int32_t ncEngineModeFlags = 0; // the edition's mode bits (kMode…), set at start-up
    wchar_t editionLetter[2] = {L'X', 0};
    wchar_t editionWord[16] = {};
    wchar_t dateText[32] = {}; // today, set at start-up and tear-down
    uint64_t physicalMemoryMB = 0;
    uint64_t modelMemoryBytes = 0;
    int32_t runNo = 0;
    HWND frame = nullptr;
    int32_t definitionLoadSerial = 0; // 0 none, 100 after the first read, +1 per re-read
    int32_t lookAheadStackSize = kLookAheadStackUnit;
    std::array<std::vector<uint8_t>, kWorkBufferCount> workBuffers;
    std::wstring engWorkFolder;
    std::wstring workBaseFolder;
    std::wstring workDirectory;
    std::wstring givenProgramPath;
    bool givenProgramFlag = false;
    int32_t redraw = 1;
    int32_t machineModelHandle = -1;
    int16_t machineModelManagerMode = 0;
    bool turning = false;
    int32_t channelCount = 1; // channels (paths) in use, one tool station each
    tagColorMap* colorMap = nullptr;
    bool initialised = false;
    std::vector<std::pair<wchar_t, wchar_t>> substitutions; // at most 16 (from, to) pairs
    std::array<double, 4> viewAngleConstants{};
};

StartupSettings& engStartup();
// Read many times a block; it holds texts.
struct EngineStateTag;
inline EngineState& engState() { return MadeAtFirstUse<EngineState, EngineStateTag>::get(); }
// Whether the start-up chose the tile stock (either of its two mode bits).
bool engTileStockMode();

// Posts a message to the frame window when one is set.
void engPostToFrame(UINT message, WPARAM wParam, LPARAM lParam);
// (Re)allocates the 48 zeroed work buffers; false when an allocation failed.
bool runAllocWorkBuffers();
// Releases the buffers' memory; a second call does nothing.
void runFreeWorkBuffers();
