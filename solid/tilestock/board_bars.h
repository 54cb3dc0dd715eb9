// Rules of a board's bar vector: chains in ascending Z, each a start bar (class 0x20), any
// middle bars (0x30) and an end bar (0x10). Tidying, checking, sorted insertion, erasing.
#pragma once
#include "tilestock/bass_record.h"

// Codes of the first rule a bar list breaks (Y-board bars add 40 where the rule has a pair).
enum BassBoardRule : int {
    kBoardOk = 0,
    kBoardXEndsOpen = 11,
    kBoardZOrder = 12,
    kBoardAfterStart = 13,
    kBoardSignAfterStart = 14,
    kBoardAfterEnd = 15,
    kBoardAfterMiddle = 16,
    kBoardSignAfterMiddle = 17,
    kBoardWallSamePosition = 18,
    kBoardWallSign = 19,
    kBoardFirstNotStart = 21,
    kBoardYBoardOffset = 40,
    kBoardXAfterY = 51,
    kBoardOddWalls = 97,
    kBoardNoSolidFlag = 98,
    kBoardLastNotEnd = 99,
};

// Checks bars in order: an X-board group may be followed by a Y-board group.
int BassCheckBars(const BassBar* first, const BassBar* last);
int BassCheckBoardBars(const BassBarVector& bars);
// Tidies a board vector into well-formed chains in place, keeping its room.
void BassNormalizeBoardBars(BassBarVector& bars);
// The first bar in [first, last) whose Z is not below the key's.
BassBar* BassLowerBoundByHeight(BassBar* first, BassBar* last, const BassBar& key);
// Sorted insertion of one bar made of its word and the 12 bytes after it.
void BassInsertBar(BassBarVector& bars, const uint8_t data[12], uint32_t word);
// Removes the chain that spans height z, if any.
void BassEraseChainAt(BassBarVector& bars, uint32_t z);
