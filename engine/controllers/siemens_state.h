// The SIEMENS dialect's shared state: the labels and programs of the loaded text, the
// structured control-flow levels of every call depth, the block state the end of a block
// acts on, the modal call, frames and the transformation, and the cycle parameters.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "macro/program_flow.h"
#include "sl_types.h"
#include "core/engine_status.h"

constexpr int32_t kControllerSiemens = 28;
constexpr int kSiemensLevelsPerDepth = 16;
constexpr size_t kSiemensLabelChars = 63;
constexpr size_t kSiemensProgramNameChars = 64;
constexpr size_t kSiemensStatementChars = 511;
constexpr size_t kSiemensModalTextChars = 512;
constexpr size_t kSiemensArgumentChars = 255;
constexpr size_t kSiemensOrientationChars = 127;

// Where the dialect's messages are reported.
constexpr int32_t kSiemensFlowFunction = 438;
constexpr int32_t kSiemensCallFunction = 437;
constexpr int32_t kSiemensCycleFunction = 436;

enum SiemensFlowCode : int32_t {
    kFlowIf = 1, kFlowElse = 2, kFlowEndif = 3, kFlowWhile = 4, kFlowEndwhile = 5,
    kFlowGoto = 6, kFlowGotob = 7, kFlowGotof = 8, kFlowRepeat = 9,
};

struct SiemensLevel {
    int32_t code = 0;
    int32_t count = 0;
    int64_t start = -1;     // the block that opened the level (or the REPEAT section's first)
    int64_t bodyStart = -1; // where another repetition begins
    int64_t end = -1;       // the block that closes the level
    int64_t returnPosition = -1;
};

struct SiemensLabel {
    std::wstring name;
    int64_t block = -1;
};

struct SiemensProgram {
    std::wstring name;
    int64_t block = -1;
};

enum SiemensModalKind : int32_t { kModalNone = 0, kModalProgram = 1, kModalCycle = 2 };

// The drilling cycle a CYCLE call or MCALL text filled in.
struct SiemensCycleParams {
    std::array<double, 26> d{};
    std::array<int32_t, 10> i{};
    std::array<std::wstring, 3> s;
    int32_t cycle = 0; // 0: no cycle waits
};

struct SiemensPatternParams {
    std::array<double, 14> d{};
    std::array<int32_t, 7> i{};
    std::wstring s0;
    int32_t code = 0; // 801, 10001 or 10002; 0 when the block made no pattern
};

// CYCLE800, the swivelled working plane: the call's arguments and where the swivel stands.
constexpr uint32_t kSwivelPending = 1, kSwivelReset = 2, kSwivelApplied = 0x10;
struct SiemensSwivel {
    int32_t retract = 0;
    std::wstring dataSet;
    int32_t swivelMode = 0;
    int32_t mode = 0;
    std::array<double, 9> d{}; // reference point, the three angles, zero point after the swivel
    int32_t direction = -1;
    double retractDistance = 0.0; // along the tool axis, retraction 5
    uint32_t flags = 0;
    txpos zeroShift{0, 0, 0}; // the zero point after the swivel, in the work's axes
};

struct SiemensState {
    std::vector<SiemensLabel> labels;
    std::vector<SiemensProgram> programs;
    std::array<std::vector<SiemensLevel>, kFlowLevels> levels;
    bool is828D = false;
    // block state
    std::wstring pendingCall;
    bool programNumberBlock = false;
    // the program names the program-number blocks gave, by call depth, and the main program's
    std::vector<std::wstring> programNames;
    std::wstring mainProgramName;
    bool orientationTested = false;
    bool repeatEnd = false;
    bool repeatPending = false;
    SiemensLevel pendingRepeat;
    // modal call
    int32_t modalKind = kModalNone;
    std::wstring modalText;
    // the call depth of the program an MCALL runs; -1 while no such program runs (the
    // program's own moves do not call it again)
    int32_t modalProgramDepth = -1;
    // the hole pattern an MCALL's program visits: the next point (-1 when none waits) and
    // whether the program's return asks the end of its block for that point
    int32_t patternNext = -1;
    bool patternResume = false;
    // frames and transformation
    uint16_t frameCommand = 0;
    bool frameAdditive = false;
    int32_t transformation = 0;
    int32_t lastOffsetType = -1;
    // cycles
    SiemensCycleParams cycle;
    SiemensPatternParams pattern;
    SiemensSwivel swivel;
};

SiemensState& siemensState();
std::vector<SiemensLevel>& siemensLevels(); // of the running call depth

// Text and blocks of the loaded program.
std::wstring siemensBlockText(int64_t blockStart);
int64_t siemensNextBlock(int64_t blockStart);
int64_t siemensPreviousBlock(int64_t blockStart);
// True when only blanks, a block skip "/n" and (when allowed) "N" with digits stand between
// the start of the block and the position; comments in brackets are skipped.
bool siemensAtBlockStart(const wchar_t* blockStart, const wchar_t* position, bool sequenceAllowed);
// Registers the program header or label of one block; 1 for a program header.
int siemensScanLabels(int64_t blockStart);
void siemensScanProgramText();
bool siemensIsLabel(const std::wstring& name);
bool siemensIsProgramChar(wchar_t c);

// Reports with the running block's text (and the suffix) as detail.
void siemensReport(long code, int32_t function, int32_t site, const std::wstring& suffix = L"");
// The words of a statement, split at blanks.
std::vector<std::wstring> siemensSplitItems(const std::wstring& statement);
// Evaluates a condition: true for a number of magnitude 1e-10 or more.
bool siemensCondition(const std::wstring& text);

// Control flow. Returns true when the statement was one of the flow keywords.
bool siemensControlFlow(int32_t code, const std::wstring& statement);
bool siemensOpenLevel(const SiemensLevel& level, bool jumpToBody);
void siemensCloseLevel(int32_t code);
int64_t siemensFindJumpTarget(const std::wstring& target, int32_t code);
// The flow keyword a text begins with (0 for none) and its length.
int32_t siemensFlowKeyword(const wchar_t* text, size_t* length);
void siemensResetFlow();

// A cycle argument's number (0 when empty or not a number) and its text without quotes.
double siemensArgumentValue(const std::wstring& text);
std::wstring siemensArgumentText(const std::wstring& text);
// -2004 at function 436 with the call as detail, except in the search run.
void siemensReportUndefined(int32_t site, const std::wstring& call);
// The working plane's two axes, then its normal (X, Y, Z in G17; Z, X, Y in G18; Y, Z, X in G19).
void siemensPlaneAxes(wchar_t axes[3]);
// Where the tool stands, as a set-position record (around a length-compensation switch).
void siemensPutCurrentPosition();
// CYCLE800's arguments: the swivel waits for the end of the block.
void siemensSwivelCall(const std::vector<std::wstring>& arguments);

// Calls by name: 0, or -1 after reporting -2512.
long siemensCallByName(const std::wstring& name, int32_t repeat);
