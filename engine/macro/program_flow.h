// Macro program flow over the loaded program text: WHILE/DO loops per call level, forward
// text search and jumps to sequence numbers. "Current" is the block the driver runs next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "core/engine_status.h"

#include "core/program_text.h"

constexpr int kMaxOpenLoops = 5;
constexpr int kFlowLevels = 33;

// Messages of the program flow.
constexpr long kMsgLoopNumberOpen = -2522;
// An element of a dialect's language that the engine reads but does not run.
constexpr long kMsgLanguageElementNotSupported = -2536;

struct LoopRecord {
    double number = 0.0;
    int64_t whileStart = 0; // the block holding WHILE/DO
    int64_t bodyStart = 0;
    int64_t loopEnd = 0;
};

// Call kinds of ncCallSubprogram.
enum CallKind : int16_t { kCallSubprogram = 0, kCallMacro = 1, kCallRepeat = 2 };

// Messages of calls and returns.
constexpr long kMsgCallNoProgramWord = -2511;
constexpr long kMsgCallDepthLimit = -2010;
constexpr long kMsgSubprogramDepthLimit = -2012;
constexpr long kMsgMacroDepthLimit = -2014;
constexpr long kMsgReturnOutsideMain = -2510;

// Modal kinds a call level remembers: how the program running above it was called.
constexpr int16_t kModalKindEveryBlock = 2;
constexpr int16_t kModalKindAfterMove = 4;

// Call flags of the calling word (upper half of its letter word).
constexpr uint16_t kCallFlagM98HForm = 0x1;     // a start sequence is sought again on repeats
constexpr uint16_t kCallFlagProgramFromL = 0x2; // M98H took the program number from L or A

// The word that made a call: its value and letter, with the call flags.
struct CallCode {
    double value = 0.0;
    wchar_t letter = 0;
    uint16_t flags = 0;
};

// One call level: the call made from it, and the loops of the program running at it.
struct FlowLevel {
    int32_t openLoops = 0;
    LoopRecord loops[kMaxOpenLoops];
    double programNumber = 0.0;    // the program running at this level
    std::wstring programName;      // its name, when a header or a call by name named it
    // The call made from this level.
    int16_t callKind = kCallSubprogram;
    int32_t repeatCount = 0;
    double calledProgram = 0.0;
    int64_t returnPosition = 0;   // the block after the calling block
    int64_t callingBlock = -1;    // the block that made the call
    CallCode callCode;
    int16_t modalKind = 0;        // kModalKindEveryBlock, kModalKindAfterMove or 0
    bool hasSequenceStart = false;
    double sequenceStart = 0.0;
    // An M99 of the program running at this level, put off to the end of its block.
    bool returnDeferred = false;
    void* deferredWord = nullptr;
    void* deferredDefinition = nullptr;
    bool rerunReturn = false;
    int32_t callId = 0; // serial of the call that entered this level (0 for the main program)
    std::wstring calledName; // the call made from this level named its program (OSP)
};

// One call to enter: the program word, the repeat word L, the kind and the calling word.
struct CallRequest {
    double program = 0.0;
    bool programPresent = true;
    double repeat = 0.0;
    bool repeatPresent = false;
    CallKind kind = kCallSubprogram;
    CallCode code;
    int16_t mode = 0; // bit 1: every-block call, bit 2: modal call after moves
    std::wstring programName; // when not empty the program is called by its name (O name)
};

// The level the running program is at (0: the main program).
FlowLevel& ncFlowLevel();
FlowLevel& ncCallLevelRecord(int32_t level);
// The number of the program running at the current level.
double& ncCurrentProgramNumber();
int32_t ncCallDepth();
void ncSetCallLevel(int32_t level);
void ncResetFlowLevels();
// Call depth limit, and the sub-program and macro depth limits; clamped to the levels that exist.
void ncSetCallDepthLimit(int32_t limit);
void ncSetCallKindLimits(int32_t subprogramLimit, int32_t macroLimit);
// Set when M99 ends the main program.
bool ncEndOfProgram();
// Empties every call level, loop and depth counter.
void ncResetProgramFlow();
// The main program's number and the running program's, as the program-number word sets them.
void ncSetProgramNumber(double number, const std::wstring& name = {});
double ncMainProgramNumber();

// Puts a call (stopMark2) or loop (stopMark3) stop mark on the end of the block the driver
// runs next, when that end is a plain end of block: the debugger's step out stops there.
void ncMarkNextBlockEnd(wchar_t mark);
// Makes the block at a position the one the driver runs next; returns its end.
int64_t ncJumpToText(int64_t position);

void ncLoopDo(double number);
long ncLoopWhile(double number);
long ncLoopEnd(double number);
void ncLoopDropLeft();
// Finds text after the current block's start (comments skipped); makes the block after the
// hit current and returns the position after the hit, or -1.
int64_t ncSearchText(const wchar_t* text);
// The word of a letter that opens a block, its number's integer part the value's: from the
// current block to the end of its program, then from the program's top; a negative value
// searches back from the current block for exactly its magnitude. Its position, or -1;
// nothing moves.
int64_t ncSearchSequenceTarget(wchar_t letter, double value);
// The same search, making the target's block current; its position, or -1.
int64_t ncGotoWord(wchar_t letter, double value);

// The label text at a position (after its letter): digits up to a letter, or a name, at
// most maxChars, ending at a blank, "(" or the block end.
std::wstring ncReadLabel(const wchar_t* text, size_t maxChars);
// Finds the block that opens with the letter and the label, before the current block
// (direction -1, the nearest) or from it on (+1), and makes it current; its start, or -1.
int64_t ncGotoLabel(wchar_t letter, const std::wstring& label, int direction);
// Enters a call level running the program; a macro call saves and clears the locals.
// 0, or -1 after reporting why not (a repeat count of 0 or less returns -1 silently).
long ncCallSubprogram(const CallRequest& call);
long ncCallSubprogram(double program, int32_t repeat, CallKind kind);
// Leaves the level back to the caller (restoring a macro caller's locals); at level 0 ends
// the main program.
// messageFunction: the location -2510 is reported at (0: the call flow's own).
long ncReturnFromSubprogram(int32_t messageFunction = 0);
// Keeps the arguments a macro call was entered with, for its repeats.
void ncKeepCallArguments();
// End-of-block test of the call made in single-block mode: true once, when the run is back
// at the level the call was made from; the marker is cleared whenever that level is reached.
bool ncCheckCallStepStop();
