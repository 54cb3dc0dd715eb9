// The block word tables and their fixed chain layout.
#include "ncdata/block_words.h"

#include <algorithm>
#include "core/engine_status.h"

namespace {

struct ChainLayout {
    wchar_t letter;
    int extra;
};

// Extra records per repeating address, in the order they follow record 60.
constexpr ChainLayout kChains[] = {{L'G', 19}, {L'M', 4}, {L'I', 9}, {L'J', 9}, {L'K', 9}, {L'Q', 9},
                                   {L'R', 29}, {L'E', 29}, {L'N', 1}, {L'T', 1}, {L',', 1}};
constexpr int kFirstExtra = 61;

constexpr void linkChains(BlockWordTable& table)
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

// Built at compile time, so reaching the tables costs no check that they exist.
struct Tables {
    constexpr Tables()
    {
        linkChains(live);
        linkChains(asRead);
    }
    BlockWordTable live;
    BlockWordTable asRead;
    TouchedWords liveTouched;
    TouchedWords asReadTouched;
    BlockState state;
    StatementExchange statement;
};

constinit Tables g_tables;

Tables& tables() { return g_tables; }

// The index of the word holding the flag at byte address at within table, or -1.
int wordIndexIn(const BlockWordTable& table, uintptr_t at)
{
    const auto first = reinterpret_cast<uintptr_t>(table.words);
    if (at < first || at - first >= sizeof(table.words))
        return kNoIndex;
    return static_cast<int>((at - first) / sizeof(BlockWord));
}

// Clears the present flags of the touched words of table.
void clearTouched(BlockWordTable& table, TouchedWords& touched)
{
    touched.ForEach([&](int i) { table.words[i].present = 0; });
    touched.Clear();
}

} // namespace

void WordPresence::NoteTouched() const
{
    Tables& t = tables();
    const auto at = reinterpret_cast<uintptr_t>(this);
    if (const int i = wordIndexIn(t.live, at); i >= 0)
        t.liveTouched.Note(i);
    else if (const int j = wordIndexIn(t.asRead, at); j >= 0)
        t.asReadTouched.Note(j);
}

BlockWordTable& ncBlockWords() { return tables().live; }
const BlockWords& ncCurrentBlockWords()
{
    static const BlockWords live(tables().live);
    return live;
}
BlockWordTable& ncBlockWordsAsRead() { return tables().asRead; }
BlockState& ncBlockState() { return tables().state; }
StatementExchange& ncStatement() { return tables().statement; }

void ncLinkWordChains(BlockWordTable& table) { linkChains(table); }

void ncClearBlockWords()
{
    Tables& t = tables();
    clearTouched(t.live, t.liveTouched);
}

void ncClearBothBlockWordTables()
{
    Tables& t = tables();
    clearTouched(t.live, t.liveTouched);
    clearTouched(t.asRead, t.asReadTouched);
}

bool ncAnyBlockWordPresent()
{
    Tables& t = tables();
    bool any = false;
    t.liveTouched.ForEach([&](int i) { any = any || t.live.words[i].present; });
    return any;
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
    auto copy = [&](int i) {
        const BlockWord& w = src.words[i];
        if (!w.present)
            return;
        BlockWord* const keepNext = dst.words[i].next;
        dst.words[i] = w;
        dst.words[i].next = keepNext; // dst's own chain, linked in the same layout
    };
    Tables& t = tables();
    if (&src == &t.live) {
        t.liveTouched.ForEach(copy);
        return;
    }
    for (int i = 0; i < kBlockWordCount; ++i)
        copy(i);
}
