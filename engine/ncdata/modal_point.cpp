// The modal function run at a pattern's point.
#include "ncdata/modal_point.h"

#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"

long ncRunModalFunctionAt(const ModalPoint& point)
{
    BlockWordTable& words = ncBlockWords();
    if (point.alone)
        for (BlockWord& w : words.words)
            w.present = 0;
    for (int n = 0; n < 2; ++n) {
        BlockWord& w = words.at(point.letters[n]);
        w.present = 1;
        w.hasPoint = 1;
        w.value = point.values[n];
    }
    const long result = ncRunModalFunction(ncCurrentBlockWords());
    for (wchar_t letter : point.absentAfter)
        words.at(letter).present = 0;
    return result;
}
