// What the reset's pass needs to run a block of a motion word and axis words the short way
// (ncdata's PlainMoveSlots): which axis handlers leave their words as written.
#pragma once
#include "core/nc_word_defs.h"
#include "ncdata/block_words.h"

// Whether the handler is the X, Y or Z word's own (with arcWords also the I, J, K or R
// word's), on its own letter.
bool ncKeepsPlainAxisWord(kwHandler handler, wchar_t letter, bool arcWords);
// Whether the block's X, Y and Z words (and with arcWords its I, J, K and R words) are ones
// their handlers leave as they are (written with a point; X, Y and Z in radius mode): those
// handlers then do nothing.
bool ncPlainAxisWordsAsWritten(const BlockWords& words, bool arcWords);
// Whether a kept X, Y or Z word (its point and value) is one its handler leaves as written,
// in the axis mode its letter's table record holds.
bool ncKeptAxisWordAsWritten(wchar_t letter, bool hasPoint, double value);
// The same for kept X, Y and Z words at once (bit i of letters: the word of letter X + i), each
// written with a point and a number.
bool ncKeptXyzAsWritten(unsigned letters);
