// The SIEMENS controller hook (controller id 28) and the pieces of the dialect that the hook
// calls at a statement, after a move and at the end of a block.
#pragma once
#include <string>
#include <vector>
#include "core/controller_select.h"
#include "ncdata/block_words.h"

long siemensHook(long request, wchar_t* text, void* data, long number, void* word, void* definition, long extra);

// One statement offered by the block parser (request 6000): the position the parser goes on
// from, with the result in the statement exchange.
const wchar_t* siemensStatement(wchar_t* text, void* value, long pending);
// An MCALL armed: its program or cycle after a move.
void siemensModalAfterMove(const BlockWords& words);
// Frames and the transformation.
void siemensFrameUpdate(int code, bool additive);
void siemensApplyFrames(const BlockWords& words);
void siemensTransformation(int type);
void siemensOffsetValue(int type);
// Converts the orientation words of a block under TRAORI into the block inserted after it;
// true when the block was taken.
bool siemensOrientationWords(const wchar_t* blockText, InsertedBlock& inserted);
void siemensLengthCompCancel();
void siemensResetFrames();
// Cycles and hole patterns.
void siemensCycleCall(const std::wstring& callText);
int siemensParseCall(const std::wstring& callText, std::vector<std::wstring>* arguments);
void siemensHolesCall(const std::wstring& callText);
void siemensRunPattern(const BlockWords& words);
// The next point of a pattern whose points call the MCALL's program: the rapid move there and
// the call; false when no point is left.
bool siemensPatternCallNext();
void siemensDrillCycle(const BlockWords& words);
void siemensSwivelEnd();
// Whether the block's words moved an axis (an MCALL cycle then drills there).
bool siemensBlockMoved();
// The calculator's SIEMENS callbacks' resolved entries.
void siemensFreeSysVarEntries();
// Around a calculator statement: whether it named a "$" variable that does not exist.
void siemensBeginStatement();
bool siemensStatementFailed();
// Corner and turn words of the block.
void siemensClearCornerWords();
// -2004 at function 436: a text too long to be run whole.
void siemensReportTooLong();
