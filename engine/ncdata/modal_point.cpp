// The modal function run at a pattern's point.
#include "ncdata/modal_point.h"

#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"

namespace {

// The block's word of the letter with the point's value, written with a decimal point.
void overlayWord(WordOverlay& overlay, const BlockWord& own, wchar_t letter, double value, bool alone)
{
    BlockWord& w = overlay.lay(letter, own);
    w.present = 1;
    w.hasPoint = 1;
    w.value = value;
    if (alone)
        w.next = nullptr; // the address's repeats are the block's other words
}

} // namespace

long ncRunModalFunctionAt(const ModalPoint& point)
{
    BlockWordTable& table = ncBlockWords(); // read only: the point lays its words over it
    WordOverlay overlay;
    overlay.othersHidden = point.alone;
    overlay.incremental = point.incremental;
    for (int n = 0; n < 2; ++n)
        overlayWord(overlay, table.at(point.letters[n]), point.letters[n], point.values[n], point.alone);
    const long result = ncRunModalFunction(BlockWords(table, &overlay));
    for (wchar_t letter : point.absentAfter)
        ncMarkWordSpent(table.at(letter));
    return result;
}
