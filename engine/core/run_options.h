// Run options and engine switches that the GUI sets and the run driver, the handlers and
// the reporter read: display mode, cutting, stops, skip levels, break-point mode, debug
// switches and the simulation switches exchanged with projects.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "gui_engine.h"
#include "sl_types.h"

constexpr int16_t kDisplayRun = 10;
constexpr int16_t kFastRun = 11;
constexpr int kSkipLevels = 9;

class CTxbasesettings {
public:
    virtual ~CTxbasesettings() = default;
    virtual void Initialise() {}
    virtual long Reserved() { return 0; }
};

class CTxDebugSettings : public CTxbasesettings {
public:
    void Initialise() override
    {
        switches.fill(0);
        value = 0;
        doubles.fill(0.0);
    }
    std::array<uint8_t, 11> switches{}; // switch n is switches[n - 1]
    int32_t value = 0;
    std::array<double, 3> doubles{};
};

constexpr int kMaxWatchPoints = 15;

// Coordinate watch points shown by the views.
struct WatchPoint {
    bool on = false;
    txpos position{0, 0, 0};
    std::wstring name; // at most 63 characters
};

constexpr int kMasterModelPaths = 8;

// Files of a project: master models, the master machine-model file and file switches.
struct ProjectFiles {
    uint32_t switches = 0; // settings type 17 bits 0x2 to 0x80
    std::array<std::wstring, kMasterModelPaths> masterModels;
    std::wstring masterMsf;  // at most 259 characters
    bool useMasterMsf = false;
    // 0 when settings type 17 bit 0x100 is set: a view that shows one work fits and turns
    // about that work; -1: every view fits and turns about all works.
    int32_t viewSelection = -1;
};

// Draw options of the settings exchange (type 5): the bits the project keeps, the arc
// segmentation of the motion display and the tool-show value they carry.
struct DrawOptions {
    uint32_t bits = 0;          // every bit except the arc segmentation and the tool show
    int16_t arcSegmentation = 0; // 0 coarse, 1 medium, 2 fine
    int32_t toolShow = 0;        // bits 1 to 32 of the tool display
};

// Machine milliseconds one frame of the playback shows at each speed level: the example
// job's two minutes take a minute at the slowest.
inline constexpr std::array<double, 5> kDefaultAnimSpeeds{200, 800, 3200, 12800, 51200};

// The run report's switches (settings type 22): the report's lines go to the message list
// instead of the report file; a reset (the rewind before a run) starts the report file, or
// the message log file, empty, so that each holds the last run only.
constexpr uint32_t kReportToMessages = 0x1, kReportNewAtReset = 0x2, kMessageLogNewAtReset = 0x4;

struct RunOptions {
    // Settings type 1 bits as last set. Jigs and chucks are checked from the start: a
    // verifier that let a tool pass through a chuck in silence until a switch was found
    // would report a crash-prone program as clean.
    uint32_t simSwitches = kSimDisplay | kSimJigCollision;
    std::array<double, 3> simDoubles{0.0, 0.1, 0.05};
    int16_t displayMode = kDisplayRun;
    int16_t opStop = 0;
    std::array<int16_t, kSkipLevels> skipLevels{};
    int32_t packedSkip = 0;
    int32_t macroHideSingle = 0;
    int32_t stdBreakPointMode = 0;
    int16_t breakPointSwitch = 0;
    int16_t errorsOnlySwitch = 0;
    bool toolChangeStop = false;
    int32_t animSlider = 4; // flat out until the window's slider says otherwise
    std::array<double, 5> animSpeeds = kDefaultAnimSpeeds;
    double animWait = 0.0;
    int32_t plotOutMode = 0;
    int16_t plotOutSwitch = 0;
    std::set<int32_t> runLines[2];
    // the line each set took last: a run adds the same tool or offset at every step, and
    // finds it there without waiting for the window's reading of the sets
    struct LastRunLine {
        static constexpr int64_t kNone = INT64_MIN;
        std::atomic<int64_t> line{kNone};
        LastRunLine() = default;
        LastRunLine(const LastRunLine& other) : line(other.line.load()) {}
        LastRunLine& operator=(const LastRunLine& other)
        {
            line = other.line.load();
            return *this;
        }
    };
    std::array<LastRunLine, 2> lastRunLine;
    CTxDebugSettings debug;
    double occDeflection = 0.0;
    double occAngle = 0.0;
    std::wstring occText;
    uint32_t optOutputs = 0;      // settings type 10 bits
    std::array<double, 3> optValues{};
    int32_t optToolSetting = 0;
    std::array<WatchPoint, kMaxWatchPoints> watchPoints{};
    int32_t watchPointCount = 0;
    bool watchDisplay = false;
    ProjectFiles files;
    uint32_t reportSwitches = 0;  // settings type 22: the kReport... bits below
    int32_t viewSize[2] = {0, 0}; // settings type 21
    DrawOptions draw;             // settings type 5
    bool stdBreakPointTemporaryStop() const { return stdBreakPointMode == 4; }
};

// Read many times a block, so reached without a call. Not constant-initialised: no static
// initialiser may read it.
extern RunOptions g_runOptions;
inline RunOptions& runOptions() { return g_runOptions; }

// Bits of the optimisation-output word (optOutputs) and the indexes of its three values.
constexpr uint32_t kOptFmt = 0x1, kOptT = 0x2, kOptZ = 0x4, kOptF = 0x8, kOptH = 0x10;
constexpr uint32_t kOptTapeout = 0x20, kOptPeriodout = 0x40, kOptNoCallMacro = 0x80, kOptNoAutoVerify = 0x100;
constexpr int kOptEdge = 0, kOptToolMargin = 1, kOptZRetract = 2;
bool runCuttingOn();
bool runStopAtRewindStop();
bool runPositionExtremesOn();
// Applies a standard break-point selection bit; false when none of the bits is present.
bool runApplyStdBreakPoint(int16_t selection);
