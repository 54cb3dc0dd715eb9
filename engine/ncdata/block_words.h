// The words of the block being run: one primary record per character " " to "Z" and the
// fixed chains of extra records for the addresses that may repeat in a block, plus the
// per-block flags that the keyword handlers and the parser share.
#pragma once
#include <array>
#include <cstdint>

constexpr int kBlockWordRecords = 181;
constexpr int kBlockWordPrimary = 59; // " " (32) to "Z" (90)
constexpr int kBlockWordTextChars = 64;

struct BlockWord {
    BlockWord* next = nullptr; // next occurrence of the same character
    int16_t present = 0;
    int16_t hasPoint = 0;
    int32_t order = 0;
    uint8_t diameterMode = 0; // 0 unset, 1 diameter, 2 radius; kept across blocks
    double value = 0.0;       // as written; never scaled by the least increment
    std::array<wchar_t, kBlockWordTextChars> text{};
    int16_t negative = 0;
};

struct BlockWordTable {
    std::array<BlockWord, kBlockWordRecords> words;
    BlockWordTable();
    BlockWordTable(const BlockWordTable& other);
    BlockWordTable& operator=(const BlockWordTable& other);
    // The primary record of address letter c (" " to "Z"); null for any other character.
    BlockWord* word(wchar_t c);
    const BlockWord* word(wchar_t c) const;
};

// Flags of the block being run.
struct BlockState {
    int16_t blockFlags = 0;
    int16_t moveDone = 0;                  // BlockMoveDone: the block's motion is taken care of
    std::array<int16_t, 6> bareAxisFlags{}; // U, V, W, X, Y, Z written without a number
    int16_t additionalAxisWordSeen = 0;
};

// Scanner settings of the machine definition that the word handlers read.
struct WordSettings {
    double leastIncrement = 0.001; // value of one unit of a number written without a point
};

BlockWordTable& ncBlockWords();
BlockWordTable& ncBlockWordsAsRead();
BlockState& ncBlockState();
WordSettings& ncWordSettings();

// Clears `present` of every record of the live table.
void ncClearBlockWords();
// Copies every record and relinks the chains of dst onto dst's own extra records.
void ncCopyWordTable(BlockWordTable& dst, const BlockWordTable& src);
// True when the primary record of c is present.
bool ncWordPresent(wchar_t c);
