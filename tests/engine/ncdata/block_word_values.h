// The block's words set directly, as a controller request finds them: only the given
// letters are present. A word is written with a decimal point unless it says otherwise;
// the default is the fixture's choice (BlockWordValue<true> or <false>).
#pragma once
#include <initializer_list>

#include "ncdata/block_words.h"

template <bool kPointByDefault>
struct BlockWordValue {
    wchar_t letter;
    double value;
    bool point = kPointByDefault;
};

template <bool kPointByDefault>
void setBlockWords(std::initializer_list<BlockWordValue<kPointByDefault>> list)
{
    for (BlockWord& w : ncBlockWords().words)
        w.present = 0;
    for (const BlockWordValue<kPointByDefault>& w : list) {
        BlockWord& b = ncBlockWords().at(w.letter);
        b.present = 1;
        b.value = w.value;
        b.hasPoint = w.point ? 1 : 0;
    }
}
