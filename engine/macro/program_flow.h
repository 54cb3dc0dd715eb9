// Macro program flow over the loaded program text: WHILE/DO loops per call level, forward
// text search and jumps to sequence numbers. "Current" is the block the driver runs next.
#pragma once
#include <cstdint>

constexpr int kMaxOpenLoops = 5;
constexpr int kFlowLevels = 33;

// Messages of the program flow.
constexpr long kMsgLoopNumberOpen = -2522;
constexpr long kMsgTooManyLoops = -2505;
constexpr long kMsgEndWithoutLoop = -2521;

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
constexpr long kMsgCallProgramNotFound = -2512;
constexpr long kMsgCallDepthLimit = -2010;
constexpr long kMsgReturnOutsideMain = -2510;

// One call level: the call made from it, and the loops of the program running at it.
struct FlowLevel {
    int32_t openLoops = 0;
    LoopRecord loops[kMaxOpenLoops];
    double programNumber = 0.0;    // the program running at this level
    int16_t callKind = kCallSubprogram; // of the call made from this level
    int32_t repeatCount = 0;
    double calledProgram = 0.0;
    int64_t returnPosition = 0;   // the block after the calling block
    bool localsSaved = false;
};

// The level the running program is at (0: the main program).
FlowLevel& ncFlowLevel();
int32_t ncCallLevel();
// Call depth limit; clamped to the levels that exist.
void ncSetCallDepthLimit(int32_t limit);
// Set when M99 ends the main program.
bool ncEndOfProgramReached();
void ncResetProgramFlow();

// Start of the block being run (the one the driver fetched last).
int64_t ncRunningBlockStart();
// Makes the block at a position the one the driver runs next; returns its end.
int64_t ncJumpToText(int64_t position);

void ncLoopDo(double number);
long ncLoopWhile(double number);
long ncLoopEnd(double number);
void ncLoopDropLeft();
// Finds text after the current block's start (comments skipped); makes the block after the
// hit current and returns the position after the hit, or -1.
int64_t ncSearchText(const wchar_t* text);
// Finds the block whose sequence word has this value (forward, then from the top) and makes
// it current; its start, or -1.
int64_t ncGotoWord(wchar_t letter, double value);

// Start of the program with this O number in the text, or -1.
int64_t ncFindProgram(double number);
// Enters a call level running the program; a macro call saves and clears the locals.
// 0, or -1 after reporting why not.
long ncCallSubprogram(double program, int32_t repeat, CallKind kind);
// Leaves the level: repeats the program while repeats remain, else returns to the caller.
long ncReturnFromSubprogram();
