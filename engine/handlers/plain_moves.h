// What the reset's pass needs to run a block of a line's motion word and axis words the
// short way (ncdata's PlainMoveSlots): which axis handlers leave their words as written.
#pragma once
#include "core/nc_word_defs.h"
#include "ncdata/block_words.h"

// Whether the handler is the X, Y or Z word's own, on its own letter.
bool ncKeepsLinearAxisWord(kwHandler handler, wchar_t letter);
// Whether the block's X, Y and Z words are ones their handlers leave as they are (written
// with a point, in radius mode): those handlers then have nothing to do.
bool ncLinearAxisWordsAsWritten(const BlockWords& words);
