// Spending a word of the block being run.
#pragma once

// Spends the block's word of address c: a handler that has taken the word for itself hands
// the handlers after it, the block's modal move and the look-ahead the block without it. The
// only way a handler takes a word out of its block; c outside " " to "Z" is ignored.
// occurrence counts the repeats of an address that may repeat in a block (0 the first).
void ncSpendWord(wchar_t c, int occurrence = 0);
// Spends every occurrence of the word of address c.
void ncSpendEveryWord(wchar_t c);
// Spends every word of the block: a handler that takes the whole block for itself.
void ncSpendBlock();
// Takes the first word of address c back into the block after a spend (a conversion that
// took it out for one move), as the block wrote it; a word not spent is left alone.
void ncTakeWordBack(wchar_t c);
