// Spending a word of the block being run: the block's spent set takes it for the rest of
// the block; the word table keeps it as written.
#include "ncdata/word_spending.h"

#include "ncdata/block_words.h"

namespace {

// The live table's record, reached without writing the block's targets into the table: a
// spend writes no word, and a target goes with its spent word.
const BlockWordTable& liveTable() { return ncCurrentBlockWords().table(); }

const BlockWord* liveWord(wchar_t c)
{
    return c >= L' ' && c < L' ' + kPrimaryWordCount ? &liveTable().at(c) : nullptr;
}

} // namespace

void ncSpendWord(wchar_t c, int occurrence)
{
    const BlockWord* w = liveWord(c);
    for (; w && occurrence > 0; --occurrence)
        w = w->next;
    if (w)
        ncMarkWordSpent(*w);
}

void ncSpendEveryWord(wchar_t c)
{
    for (const BlockWord* w = liveWord(c); w; w = w->next)
        ncMarkWordSpent(*w);
}

void ncSpendBlock()
{
    for (const BlockWord& w : liveTable().words)
        if (ncSeenWord(w).present) // a word a handler added to the block too
            ncMarkWordSpent(w);
}

void ncTakeWordBack(wchar_t c)
{
    if (const BlockWord* w = liveWord(c))
        ncUnmarkWordSpent(*w);
}
