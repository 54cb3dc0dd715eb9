// Working plane, the mappings of an XY program onto another plane, and the word conversion
// that every move runs while a mapping is in force.
#pragma once
#include "ncdata/block_words.h"

constexpr long kMsgPlaneChangeUnderComp = -2023;
constexpr long kMsgPlaneChangeInFrame = -2086;

// Working-plane codes of the conversational dialects.
constexpr long kPlaneCodeXY = 1100;
constexpr long kPlaneCodeZX = 1101;
constexpr long kPlaneCodeYZ = 1102;

// Selects the modal working plane from a plane code (1100 XY, 1101 ZX, 1102 YZ) or a modal
// plane value (10, 11, 13) as the G17/G18/G19 words would; other codes do nothing.
long ncSelectPlaneByCode(long code);

// Rewrites the block's X, Y, Z, I, J, K (and R for arcs) by the mapping in force; 1 when the
// mapping reverses the sense of rotation.
int ncApplyAxisConversion(const BlockWords& words, int forArc);
