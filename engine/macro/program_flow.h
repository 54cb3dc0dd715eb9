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

struct FlowLevel {
    int32_t openLoops = 0;
    LoopRecord loops[kMaxOpenLoops];
};

FlowLevel& ncFlowLevel();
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
