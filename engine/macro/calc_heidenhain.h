// The HEIDENHAIN vocabulary of the calculator: Q parameters, the operator levels and the
// program flow of labels, label calls with repeats, jumps and calls of programs by name,
// through a return stack of 48 frames.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kControllerHeidenhain = 25;
constexpr int kHdhCallFrames = 48;

// The block the statements run in and the one after it (-1: none); calls return to them.
void hdhSetReturnContext(int64_t blockPosition, int64_t nextPosition);
// Registers the labels and programs of one block; 1 for a BEGIN PGM block.
int hdhScanBlock(const wchar_t* blockText, int64_t blockPosition, int64_t nextPosition);
// Registers the labels and programs of the whole loaded program text.
void hdhScanProgramText();
// 0, or -1 when the program is unknown or every frame is in use.
long ncCallPushAndJump(const wchar_t* programName, int64_t callingBlock, int64_t nextBlock);
bool hdhProgramExists(const wchar_t* name);
int32_t hdhCallDepth();
// The block the call of a level was made from (level 0 the main program's call), -1 when
// that call is not open; the name of the program a level runs (0 the main program).
int64_t hdhCallingBlock(int32_t level);
std::wstring hdhLevelProgramName(int32_t level);
// Why the last call statement failed: 0, -2512 (unknown program), -2533 (unknown label),
// -2010 (stack full) or the malformed jump's code; the failing name for the detail.
long hdhLastCallFailure(std::wstring* name);
