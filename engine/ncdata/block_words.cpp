// The block word tables and their fixed chain layout.
#include "ncdata/block_words.h"

#include <algorithm>
#include "core/engine_status.h"
#include "core/modal_state.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/scanned_blocks.h"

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
    WordSet liveTouched;
    WordSet asReadTouched;
    WordSet liveSpent;
    BlockTargets targets;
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
void clearTouched(BlockWordTable& table, WordSet& touched)
{
    touched.ForEach([&](int i) { table.words[i].present = 0; });
    touched.Clear();
}

} // namespace

// The live table's spent set as the presence of its words reads it.
struct SpentWords {
    static void Clear()
    {
        tables().liveSpent.Clear();
        WordPresence::s_anySpent = false;
    }
    static void Note(int index)
    {
        tables().liveSpent.Note(index);
        WordPresence::s_anySpent = true;
    }
    static void Drop(int index) { tables().liveSpent.Drop(index); }
    // The live table's present words written into the as-read table (cleared when the
    // block began), each presence set as its setter would, without finding its table.
    static void CopyLiveAsRead()
    {
        Tables& t = tables();
        t.liveTouched.ForEach([&t](int i) {
            const BlockWord& w = t.live.words[i];
            const int16_t present = w.present;
            if (!present)
                return;
            BlockWord& dst = t.asRead.words[i];
            BlockWord* const keepNext = dst.next; // its own chain, linked in the same layout
            static_cast<BlockWordScalars&>(dst) = w;
            dst.next = keepNext;
            for (int k = 0; k < kWordTextChars; ++k)
                if (!(dst.text[k] = w.text[k]))
                    break;
            dst.present.m_value = present;
            t.asReadTouched.Note(i);
        });
    }
    static void SetPresent(int index)
    {
        tables().live.words[index].present.m_value = 1;
        tables().liveTouched.Note(index);
        if (WordPresence::s_anySpent)
            Drop(index);
    }
    static bool Has(int index) { return tables().liveSpent.Has(index); }
    // Copies src to dst with each presence as written, a spend disregarded.
    static void CopyAsWritten(BlockWordTable& dst, const BlockWordTable& src)
    {
        const bool anySpent = WordPresence::s_anySpent;
        WordPresence::s_anySpent = false;
        ncCopyWordTable(dst, src);
        WordPresence::s_anySpent = anySpent;
    }
    static void Save(SavedBlockWords& saved)
    {
        CopyAsWritten(saved.table, tables().live);
        saved.spent = tables().liveSpent;
        saved.anySpent = WordPresence::s_anySpent;
        saved.anyTarget = BlockTargets::s_any;
        if (saved.anyTarget) // a dozen kB: copied only when a handler set a target
            saved.targets = tables().targets;
    }
    static void Restore(const SavedBlockWords& saved)
    {
        Clear();
        CopyAsWritten(tables().live, saved.table);
        tables().liveSpent = saved.spent;
        WordPresence::s_anySpent = saved.anySpent;
        if (saved.anyTarget)
            tables().targets = saved.targets;
        else
            tables().targets.set = tables().targets.added = 0;
        BlockTargets::s_any = saved.anyTarget;
    }
};

namespace {

void clearTargets()
{
    if (!BlockTargets::s_any)
        return;
    tables().targets.set = tables().targets.added = 0;
    BlockTargets::s_any = false;
}

} // namespace

void WordPresence::NoteWritten(int16_t value) const
{
    Tables& t = tables();
    const auto at = reinterpret_cast<uintptr_t>(this);
    if (const int i = wordIndexIn(t.live, at); i >= 0) {
        if (value)
            t.liveTouched.Note(i);
        if (s_anySpent)
            SpentWords::Drop(i);
    } else if (const int j = wordIndexIn(t.asRead, at); j >= 0 && value) {
        t.asReadTouched.Note(j);
    }
}

int16_t WordPresence::UnlessSpent() const
{
    const int i = wordIndexIn(tables().live, reinterpret_cast<uintptr_t>(this));
    return i >= 0 && SpentWords::Has(i) ? 0 : m_value;
}

namespace {

// Writes each target into the live table as the handler that set it would have written it
// there, and drops the targets. A caller that reaches the table itself, to write a word or to
// copy the block (a modal call's saved words, the look-ahead's copy), finds the words the
// handlers before it worked out, and a write after a handler's value wins over it.
void settleTargets()
{
    Tables& t = tables();
    for (uint64_t bits = t.targets.set; bits; bits &= bits - 1) {
        const int i = __builtin_ctzll(bits);
        BlockWord& word = t.live.words[i];
        const BlockWord& target = t.targets.words[i];
        if (t.targets.added >> i & 1) {
            // an added word was written whole; a spend after it stays
            const bool spent = SpentWords::Has(i);
            BlockWord* const next = word.next;
            word = target;
            word.next = next;
            if (spent)
                SpentWords::Note(i);
        } else {
            word.value = target.value;
        }
    }
    clearTargets();
}

} // namespace

BlockWordTable& ncBlockWords()
{
    if (BlockTargets::s_any)
        settleTargets();
    return tables().live;
}
namespace {
const BlockWords g_liveWords(tables().live);
const bool g_liveWordsInstalled = (ncInstallCurrentBlockWords(g_liveWords), true);
} // namespace
BlockWordTable& ncBlockWordsAsRead() { return tables().asRead; }
constinit BlockState g_blockState;
StatementExchange& ncStatement() { return tables().statement; }

void ncLinkWordChains(BlockWordTable& table) { linkChains(table); }

void ncClearBlockWords()
{
    Tables& t = tables();
    // the spent set first: a presence cleared while none is spent is a plain store
    SpentWords::Clear();
    clearTouched(t.live, t.liveTouched);
    clearTargets();
}

void ncClearBothBlockWordTables()
{
    ncClearBlockWords();
    Tables& t = tables();
    clearTouched(t.asRead, t.asReadTouched);
}

void ncStoreKeptWords(const ScannedWord* words, const int16_t* slots, int count)
{
    BlockWordTable& table = ncBlockWords(); // the live table, its targets settled
    for (int i = 0; i < count; ++i) {
        const ScannedWord& w = words[i];
        BlockWord& record = table.words[slots[i]];
        record.value = record.written = w.value;
        record.hasPoint = w.hasPoint ? 1 : 0;
        SpentWords::SetPresent(slots[i]);
        record.order = i;
        record.negative = w.sign < 0 ? 1 : 0;
        record.text[0] = 0;
        w.address->lastValue = w.value;
    }
}

void ncMarkWordSpent(const BlockWord& word)
{
    const BlockWordTable& live = tables().live;
    if (&word >= live.words && &word < live.words + kBlockWordCount)
        SpentWords::Note(static_cast<int>(&word - live.words));
}

void ncUnmarkWordSpent(const BlockWord& word)
{
    const BlockWordTable& live = tables().live;
    if (&word >= live.words && &word < live.words + kBlockWordCount)
        SpentWords::Drop(static_cast<int>(&word - live.words));
}

bool ncWordSpent(const BlockWord& word)
{
    const BlockWordTable& live = tables().live;
    return &word >= live.words && &word < live.words + kBlockWordCount && SpentWords::Has(static_cast<int>(&word - live.words));
}

const BlockWord* BlockWords::overlaid(wchar_t c, const BlockWord* own) const
{
    static const BlockWord absent;
    for (int n = 0; n < m_overlay->count; ++n)
        if (m_overlay->letters[n] == c)
            return m_overlay->spentBefore[n] || !ncWordSpent(*own) ? &m_overlay->words[n] : &absent;
    return m_overlay->othersHidden ? &absent : ncSeenWord(own);
}

const BlockWord* ncBlockTargetSlow(const BlockWord* word)
{
    Tables& t = tables();
    const int i = wordIndexIn(t.live, reinterpret_cast<uintptr_t>(word));
    if (i < 0 || i >= kPrimaryWordCount || !(t.targets.set >> i & 1))
        return word;
    const bool shown = t.targets.added >> i & 1 ? !SpentWords::Has(i) : word->present != 0;
    return shown ? &t.targets.words[i] : word;
}

namespace {

// The block's target for the live table's word of letter, made from the word on first use;
// null for a letter outside " " to "Z".
BlockWord* targetFor(wchar_t letter)
{
    if (letter < L' ' || letter >= L' ' + kPrimaryWordCount)
        return nullptr;
    Tables& t = tables();
    const int i = letter - L' ';
    if (!(t.targets.set >> i & 1)) {
        t.targets.words[i] = t.live.words[i];
        t.targets.set |= uint64_t{1} << i;
        BlockTargets::s_any = true;
    }
    return &t.targets.words[i];
}

} // namespace

void ncSetBlockTarget(wchar_t letter, double value)
{
    if (BlockWord* w = targetFor(letter))
        w->value = value;
}

namespace {

// The target of letter made an added word, its spent word taken back; null beyond " " to "Z".
BlockWord* addedTargetFor(wchar_t letter)
{
    BlockWord* w = targetFor(letter);
    if (!w)
        return nullptr;
    const int i = letter - L' ';
    tables().targets.added |= uint64_t{1} << i;
    SpentWords::Drop(i);
    return w;
}

} // namespace

void ncAddBlockWord(wchar_t letter, double value)
{
    if (BlockWord* w = addedTargetFor(letter)) {
        w->present = 1;
        w->hasPoint = 1;
        w->value = value;
    }
}

void ncSetBlockWord(wchar_t letter, const BlockWord& content)
{
    BlockWord* w = addedTargetFor(letter);
    if (!w)
        return;
    // the word's diameter mode and its chain stay the table's
    const uint8_t mode = w->diameterMode;
    BlockWord* const next = w->next;
    *w = content;
    w->diameterMode = mode;
    w->next = next;
}

void ncSetBlockWordWithMode(wchar_t letter, const BlockWord& content)
{
    ncCountFullBlock(); // the axis mode kept blocks read may change
    ncSetBlockWord(letter, content);
    if (letter >= L' ' && letter < L' ' + kPrimaryWordCount)
        tables().targets.words[letter - L' '].diameterMode = content.diameterMode;
}

void ncDropBlockTargets() { clearTargets(); }

namespace {
// Copies a word with its text through the terminator: every block copies the words it wrote,
// and the text's whole array made each copy a block move of 300 bytes. The copy's text is
// read up to its terminator (the parser writes a word's text the same way over the record's
// earlier one).
void copyWordToTerminator(BlockWord& dst, const BlockWord& src)
{
    static_cast<BlockWordScalars&>(dst) = src;
    for (int i = 0; i < kWordTextChars; ++i)
        if (!(dst.text[i] = src.text[i]))
            break;
    dst.present = src.present;
}
} // namespace

BlockWord ncBlockWordAsLeft(wchar_t letter)
{
    Tables& t = tables();
    const int i = letter - L' ';
    // The copy takes the text through its terminator over a cleared record, which leaves no
    // stale characters after it: a whole-record copy went through a second copy of its 300
    // bytes (its presence shares the fields' padding), and every axis word of a block asks.
    BlockWord word;
    copyWordToTerminator(word, t.live.words[i]);
    if (!(t.targets.set >> i & 1))
        return word;
    const BlockWord& target = t.targets.words[i];
    if (t.targets.added >> i & 1) {
        // as settleTargets writes it: the whole record, a spend after it kept
        BlockWord* const next = word.next;
        word = target;
        word.next = next;
        if (SpentWords::Has(i))
            word.present = 0;
    } else {
        word.value = target.value;
    }
    return word;
}

const BlockWord* ncUntargetedWord(wchar_t letter)
{
    Tables& t = tables();
    const int i = letter - L' ';
    return t.targets.set >> i & 1 ? nullptr : &t.live.words[i];
}

BlockWord& WordOverlay::lay(wchar_t letter, const BlockWord& own)
{
    for (int n = 0; n < count; ++n)
        if (letters[n] == letter)
            return words[n];
    if (letter < L' ' || letter >= L' ' + kPrimaryWordCount || count >= kMaxWords) {
        static BlockWord scratch;
        scratch = ncSeenWord(own);
        return scratch;
    }
    const int n = count++;
    words[n] = ncSeenWord(own); // the word as the block's handlers read it
    letters[n] = letter;
    spentBefore[n] = ncWordSpent(own);
    return words[n];
}

WordOverlay ncOverlayOf(const BlockWords& words) { return words.overlay() ? *words.overlay() : WordOverlay{}; }

void ncSaveBlockWords(SavedBlockWords& saved) { SpentWords::Save(saved); }
void ncRestoreBlockWords(const SavedBlockWords& saved) { SpentWords::Restore(saved); }

bool ncAnyBlockWordPresent()
{
    Tables& t = tables();
    // an added word reads its own presence while it is not spent
    auto shown = [&](int i) -> bool {
        if (i < kPrimaryWordCount && (t.targets.added >> i & 1))
            return t.targets.words[i].present.written() && !SpentWords::Has(i);
        return t.live.words[i].present;
    };
    bool any = false;
    t.liveTouched.ForEach([&](int i) { any = any || shown(i); });
    if (!any && BlockTargets::s_any)
        for (int i = 0; i < kPrimaryWordCount && !any; ++i)
            any = (t.targets.added >> i & 1) && shown(i);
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
        copyWordToTerminator(dst.words[i], w);
        dst.words[i].next = keepNext; // dst's own chain, linked in the same layout
    };
    Tables& t = tables();
    if (&src == &t.live && &dst == &t.asRead) {
        SpentWords::CopyLiveAsRead();
        return;
    }
    if (&src == &t.live) {
        t.liveTouched.ForEach(copy);
        return;
    }
    for (int i = 0; i < kBlockWordCount; ++i)
        copy(i);
}

bool ncWordsIncremental(const BlockWords& words) { return words.incremental().value_or(ncModal().incrementalMode == 1); }

int32_t ncDistanceModeInForce(const BlockWords& words)
{
    const std::optional<bool> given = words.incrementalInForce();
    return given ? (*given ? 1 : 0) : ncModal().incrementalMode;
}
