// Generic block parser: scans one block into the block word table, lets each word select
// the keyword definitions of its address and then runs the selected keyword handlers.
#pragma once
#include <cstdint>
#include "core/controller_select.h"
#include "core/engine_status.h"

// Parser messages.
constexpr long kMsgTooManyIntDigits = -2015;
constexpr long kMsgTooManyFracDigits = -2016;
constexpr long kMsgNoFractionAllowed = -2017;
constexpr long kMsgOpenComment = -2026;

// The handler result of OPTIONAL_SKIP that skips the rest of the block.
constexpr long kSkipRestOfBlock = 100;

// Parses and runs one block; what its statements, handlers and end of block insert goes to
// inserted. Returns where the run goes on: the block start, the position after a statement
// that ran, or null when a call or statement moved the program position.
const wchar_t* ncParseBlock(long request, const wchar_t* blockText, InsertedBlock& inserted);

// The text of the block being parsed (null between blocks): a statement may look back to
// its start.
const wchar_t* ncParsingBlockStart();

// Whether a statement ran in the block scanned last (its text is then not run again).
bool ncLastScanRanStatement();

// The block-parse callback of the run driver: 0 when the program position was moved,
// otherwise 1 + the offset of the continuation position from the block start.
long ncParseBlockWords(long request, const wchar_t* blockText, InsertedBlock& inserted);
