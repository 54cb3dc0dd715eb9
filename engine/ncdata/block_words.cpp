// The block word tables and their fixed chain layout.
#include "ncdata/block_words.h"

#include <algorithm>

namespace {

struct ChainLayout {
    wchar_t letter;
    int extra;
};

// Extra records per repeating address, in the order they follow record 60.
constexpr ChainLayout kChains[] = {{L'G', 19}, {L'M', 4}, {L'I', 9}, {L'J', 9}, {L'K', 9}, {L'Q', 9},
                                   {L'R', 29}, {L'E', 29}, {L'N', 1}, {L'T', 1}, {L',', 1}};
constexpr int kFirstExtra = 61;

struct Tables {
    Tables()
    {
        ncLinkWordChains(live);
        ncLinkWordChains(asRead);
    }
    BlockWordTable live;
    BlockWordTable asRead;
    BlockState state;
    StatementExchange statement;
};

Tables& tables()
{
    static Tables t;
    return t;
}

} // namespace

BlockWordTable& ncBlockWords() { return tables().live; }
BlockWordTable& ncBlockWordsAsRead() { return tables().asRead; }
BlockState& ncBlockState() { return tables().state; }
StatementExchange& ncStatement() { return tables().statement; }

void ncLinkWordChains(BlockWordTable& table)
{
    for (BlockWord& w : table.words)
        w.next = nullptr;
    int extra = kFirstExtra;
    for (const ChainLayout& c : kChains) {
        BlockWord* previous = &table.at(c.letter);
        for (int i = 0; i < c.extra; ++i, ++extra) {
            previous->next = &table.words[extra];
            previous = previous->next;
        }
    }
}

void ncClearBlockWords()
{
    for (BlockWord& w : ncBlockWords().words)
        w.present = 0;
}

void ncCopyWordTable(BlockWordTable& dst, const BlockWordTable& src)
{
    std::copy(std::begin(src.words), std::end(src.words), std::begin(dst.words));
    for (int i = 0; i < kBlockWordCount; ++i)
        if (src.words[i].next)
            dst.words[i].next = &dst.words[src.words[i].next - src.words];
}

void ncCopyPresentWords(BlockWordTable& dst, const BlockWordTable& src)
{
    for (int i = 0; i < kBlockWordCount; ++i) {
        const BlockWord& w = src.words[i];
        if (!w.present)
            continue;
        BlockWord* const keepNext = dst.words[i].next;
        dst.words[i] = w;
        dst.words[i].next = keepNext; // dst's own chain, linked in the same layout
    }
}
