// The words of the block being run: one record per character from blank to Z, with
// chains of extra records for the addresses that may repeat in a block, and the per-block
// flags, hooks and controller answers that the parser and the keyword handlers share.
#pragma once
#include <cstdint>

#include "core/nc_word_defs.h"

constexpr int kBlockWordCount = 181;
constexpr int kPrimaryWordCount = 59; // " " (32) to "Z" (90)
constexpr int kWordTextChars = 64;
// A written minus zero keeps its sign as this value.
constexpr double kMinusZero = -1e-10;

struct BlockWord {
    BlockWord* next = nullptr; // next occurrence of the same character
    int16_t present = 0;
    int16_t hasPoint = 0;
    int32_t order = 0; // -1 for the word that selected the block's exclusive keyword
    uint8_t diameterMode = 0; // kept by the axis-mode handlers; the parser leaves it alone
    double value = 0.0;
    wchar_t text[kWordTextChars] = {};
    int16_t negative = 0;
};

struct BlockWordTable {
    BlockWord words[kBlockWordCount];
    BlockWord& at(wchar_t c) { return words[c - 32]; }
};

// BlockFlags bits.
constexpr int16_t kBlockFlagEndPending = 0x01;
constexpr int16_t kBlockFlagHandlerRan = 0x10;

using BlockHook = void (*)(intptr_t, intptr_t);

// Indexes of bareAxisFlags: U, V, W, X, Y, Z.
constexpr int kBareAxisCount = 6;

struct BlockState {
    int16_t flags = 0;         // BlockFlags; cleared by the caller before each block
    int16_t moveDone = 0;      // BlockMoveDone; cleared by the run driver before each block
    int16_t bareAxisFlags[kBareAxisCount] = {};
    BlockHook preHook = nullptr;
    BlockHook postHook = nullptr;
    int16_t sequenceNumberSeen = 0;
    int16_t additionalAxisWordSeen = 0;
    // set by the machine-coordinate move handler; the block then runs the rapid move
    int16_t machineCoordMove = 0;
};

// The controller's answer to a possible macro statement (request 6000).
struct StatementValue {
    int16_t flag = 0;   // 0 no value; for result 14 the operator character
    double value = 0.0;
    int16_t integer = 0; // 1: the value counts as written without a decimal point
};

struct StatementExchange {
    int32_t result = 0;
    StatementValue value;
    wchar_t text[kWordTextChars] = {};
    // The word with digits the parser is still reading while it offers the statement (letter
    // 0: none), such as the M100 of "M100 ,V1=5."; set for the request only.
    wchar_t readingLetter = 0;
    double readingValue = 0.0;
};

// Statement results.
enum StatementResultCode : int32_t {
    kStmtNothing = 0,
    kStmtValue = 3,
    kStmtRan = 4,
    kStmtConsumedAfter = 7,
    kStmtText = 9,
    kStmtConsumedAt = 10,
    kStmtDigitsPlusValue = 11,
    kStmtEndWord = 12,
    kStmtOutputText = 13,
    kStmtOperator = 14,
    kStmtActAsG53 = 16,
    kStmtRanMoved = 6000,
    kStmtFailed = 6100,
};

BlockWordTable& ncBlockWords();
BlockWordTable& ncBlockWordsAsRead();
BlockState& ncBlockState();
StatementExchange& ncStatement();

// Links the chains of a table in the fixed layout.
void ncLinkWordChains(BlockWordTable& table);
void ncClearBlockWords();
// Copies every record and points the copies' chains at dst's own records.
void ncCopyWordTable(BlockWordTable& dst, const BlockWordTable& src);
// Copies only the present words into a table whose words are all absent: what a reader
// that tests `present` first can see of the full copy, at a fraction of its cost.
void ncCopyPresentWords(BlockWordTable& dst, const BlockWordTable& src);
