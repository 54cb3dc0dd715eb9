// The block word table: chains of extra records for repeatable addresses are laid out once,
// in a fixed order, so that a copy can relink them by position.
#include "block_words.h"

namespace {

struct ChainLayout {
    wchar_t letter;
    int extra;
};

// Extra records per repeatable address; records 59 and 60 stay unused.
constexpr ChainLayout kChains[] = {
    {L'G', 19}, {L'M', 4}, {L'I', 9}, {L'J', 9}, {L'K', 9}, {L'Q', 9},
    {L'R', 29}, {L'E', 29}, {L'N', 1}, {L'T', 1}, {L',', 1},
};
constexpr int kFirstExtraRecord = 61;

void linkChains(BlockWordTable& table)
{
    int next = kFirstExtraRecord;
    for (const ChainLayout& chain : kChains) {
        BlockWord* previous = table.word(chain.letter);
        for (int i = 0; i < chain.extra; ++i, ++next) {
            previous->next = &table.words[next];
            previous = previous->next;
        }
        previous->next = nullptr;
    }
}

} // namespace

static_assert(kFirstExtraRecord + 19 + 4 + 4 * 9 + 2 * 29 + 3 == kBlockWordRecords);

BlockWordTable::BlockWordTable() { linkChains(*this); }

BlockWordTable::BlockWordTable(const BlockWordTable& other) : words(other.words) { linkChains(*this); }

BlockWordTable& BlockWordTable::operator=(const BlockWordTable& other)
{
    ncCopyWordTable(*this, other);
    return *this;
}

BlockWord* BlockWordTable::word(wchar_t c)
{
    const int index = static_cast<int>(c) - 32;
    return index >= 0 && index < kBlockWordPrimary ? &words[index] : nullptr;
}

const BlockWord* BlockWordTable::word(wchar_t c) const
{
    const int index = static_cast<int>(c) - 32;
    return index >= 0 && index < kBlockWordPrimary ? &words[index] : nullptr;
}

BlockWordTable& ncBlockWords()
{
    static BlockWordTable table;
    return table;
}

BlockWordTable& ncBlockWordsAsRead()
{
    static BlockWordTable table;
    return table;
}

BlockState& ncBlockState()
{
    static BlockState state;
    return state;
}

WordSettings& ncWordSettings()
{
    static WordSettings settings;
    return settings;
}

void ncClearBlockWords()
{
    for (BlockWord& w : ncBlockWords().words)
        w.present = 0;
}

void ncCopyWordTable(BlockWordTable& dst, const BlockWordTable& src)
{
    if (&dst == &src)
        return;
    dst.words = src.words;
    linkChains(dst);
}

bool ncWordPresent(wchar_t c)
{
    const BlockWord* w = ncBlockWords().word(c);
    return w && w->present;
}
