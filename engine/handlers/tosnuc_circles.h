// The TOSNUC circle-cutting cycle of the circle keywords: one circle with a lead-in quarter
// arc, or a pocket of several radii and depth steps cut inside or outside.
#pragma once
#include <cstdint>

#include "core/nc_word_defs.h"

// Pockets of more radii or depth levels than this are refused: a tiny step would otherwise
// put millions of circles for one block.
constexpr long kTosnucMaxPasses = 10000;

// Checks the block's words and cuts the cycle for motion code 5020 (clockwise) or 5021;
// -1 when a word is refused (message -2531 with the word's tag) and nothing is cut.
long ncTosnucCircleWords(const BlockWords& words, int32_t motionCode, const KeywordDefinition* def);
