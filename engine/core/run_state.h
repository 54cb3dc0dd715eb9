// Run state of the run driver: run kinds, stop flags, block counters, progress and the
// serials of the last preparation. Flags the GUI thread touches without the engine lock
// are atomics; everything else is used under the lock.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <cstdint>

// Run kinds.
enum RunKind : int32_t {
    kRunIdle = 0,
    kRunContinuous = 1201,
    kRunSingleBlock = 1202,
    kRunInitialModal = 1203,
    kRunLookAheadScan = 1204,
    kRunPreScan = 1205,
};
// Call levels the macro-debugger stepping keeps an id for.
constexpr int kStepLevels = 33;
// Look-ahead kinds set by the look-ahead while it reads ahead.
constexpr int32_t kLookAheadKindFirst = 1207;
constexpr int32_t kLookAheadKindStacked1 = 1208;
constexpr int32_t kLookAheadKindStacked2 = 1209;

// Window messages the engine posts to the frame.
constexpr unsigned kWmEngineMessages = 1524; // more messages are shown; a run ended
constexpr unsigned kWmEngineStatus = 1525;   // the NC status items changed
constexpr unsigned kWmEngineProgress = 1527; // progress in percent in wParam
constexpr unsigned kWmWorkRecorded = 1533;   // a work-recorder record was taken

// "Not set" for engine doubles.
constexpr double kNotSet = -999999.999999;

// An atomic flag that a state record can still be reset by assignment.
template <class T>
struct SharedFlag : std::atomic<T> {
    constexpr SharedFlag(T value = T()) : std::atomic<T>(value) {}
    SharedFlag(const SharedFlag& other) : std::atomic<T>(other.load()) {}
    SharedFlag& operator=(const SharedFlag& other)
    {
        this->store(other.load());
        return *this;
    }
    SharedFlag& operator=(T value)
    {
        this->store(value);
        return *this;
    }
};

struct RunState {
    SharedFlag<int32_t> runKind{kRunIdle};
    int32_t lookAheadKind = 0;
    int16_t ncTraceLevel = 0;
    SharedFlag<int32_t> running{0};
    int32_t cuttingRun = 0;
    int16_t programEnd = 0;
    int32_t errorStop = 0;
    int16_t ncSearchAlarm = 0;
    int16_t rewindStopReached = 0;
    int16_t mainProgramEnded = 0; // M02/M30 ran: nothing runs on until the next reset
    int64_t mainProgramEndBlock = 0; // run-buffer position of the block that ended it, 0: none
    int16_t programStopped = 0;   // M00/M01 stopped this run (not the user)
    int16_t runBlocked = 0;
    SharedFlag<int16_t> ncCycleStopRequest{0};
    SharedFlag<int16_t> engStopFlag{0};
    // Stops the user asked for through guiSetGuiStop; the pre-scan tells them from the
    // program's own stops, which raise the same request.
    SharedFlag<int32_t> guiStopCount{0};
    int16_t ncCycleExpansionMarker = 0;
    int16_t stepMode = 0;   // macro-debugger stepping: 1 step over, 2 step out
    int32_t stepLevel = 0;
    int32_t stepIds[kStepLevels] = {}; // per call level: the stepped call's id plus one
    int32_t blockCounter = 0;
    int32_t fetchedIndex = 0;
    int32_t blockIndex = 0; // IBN of the block being run
    int32_t fetchStatus = 0;
    int64_t fetchedBlock = -1;   // text position of the block last fetched, -1 none
    bool fetchedFromLookAhead = false;
    double progressTotal = -1.0; // -1: no progress reporting
    double progressCount = 0.0;
    int32_t lastNotifiedMessages = 0;
    int64_t temporaryStop = -1;  // position of a temporary stop mark 1, -1 none
    int32_t preparedLoadSerial = -1;
    int32_t preparedDefinitionState = -1;
    int32_t maclibSerial = -3;
    bool initialProgramRunning = false;
    bool insideBlock = false;
    int32_t fetchKind = 0;
    int32_t lastParseResult = 0;
};

// Inline, as every block's run-kind tests read it; constant-initialised, so reading it
// takes no guard.
inline RunState& engRunState()
{
    static constinit RunState run;
    return run;
}
// A pick or the hole check replayed the record file: the motion executor stands where the
// file ends, not where the program does, so no block runs until the simulation reset.
inline void holeCheckBlockRun() { engRunState().runBlocked = 1; }
// The main program's end code ran: nothing runs on, and the block that ended it is kept for
// the program pane (the current block has moved on behind it by the time the run stops).
void ncEndMainProgram();

// The run kind tests the interpreter and the tools share.
inline bool ncInPreScan() { return engRunState().runKind == kRunLookAheadScan; }     // handlers only record
inline bool ncInInitialModal() { return engRunState().runKind == kRunInitialModal; } // nothing is emitted
inline bool ncInSearchRun() { return engRunState().runKind == kRunPreScan; }
inline bool ncInDisplayingRun() // continuous or single-block run
{
    const int32_t kind = engRunState().runKind;
    return kind == kRunContinuous || kind == kRunSingleBlock;
}
