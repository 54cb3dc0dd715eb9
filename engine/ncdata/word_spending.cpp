// Spending a word of the block being run: its presence goes for the rest of the block.
#include "ncdata/word_spending.h"

#include "ncdata/block_words.h"

namespace {

BlockWord* liveWord(wchar_t c)
{
    return c >= L' ' && c < L' ' + kPrimaryWordCount ? &ncBlockWords().at(c) : nullptr;
}

} // namespace

void ncSpendWord(wchar_t c, int occurrence)
{
    BlockWord* w = liveWord(c);
    for (; w && occurrence > 0; --occurrence)
        w = w->next;
    if (w)
        w->present = 0;
}

void ncSpendEveryWord(wchar_t c)
{
    for (BlockWord* w = liveWord(c); w; w = w->next)
        w->present = 0;
}
