#include "ncdata/scanned_blocks.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>

#include "core/engine_state.h"
#include "core/program_text.h"
#include "ncdata/block_words.h"
#include "ncdata/definition_index.h"
#include "ncdata/parser_context.h"

namespace {

// A few hundred shapes cover the repeated blocks of a program. A shape may go to either of
// two places its hash names, so that two shapes of one program that meet in one place
// (each then evicting the other on every pass of a loop) both stay; when both places are
// taken by others, the second gives way.
constexpr size_t kPlaces = 512;

struct Place {
    uint64_t hash = 0;
    int length = -1;
    wchar_t text[kScannedBlockChars] = {};
    ScannedBlock block;
};

// Which shape followed the last two last time: a shape may be followed by several others
// (a program's line to X5. by each of the Y steps of a pocket), the two before it mostly
// decide which. A pair's link may be taken by another pair: a guess is always checked.
constexpr size_t kLinks = 4096;

struct Store {
    ScanSettings settings;
    std::unique_ptr<Place[]> places;
    std::unique_ptr<KeptArc[]> arcs; // the kept arc record of each place's block
    // the places of the shapes last found or kept, the last one and the one before, -1 none
    int16_t previous = -1, last = -1;
    std::array<int16_t, kLinks> links;
};

// The pair's link: the two places mixed, so that pairs of a program seldom share one.
size_t linkOf(int16_t previous, int16_t last)
{
    const uint32_t mixed = static_cast<uint32_t>(previous + 1) * 0x9E3779B1u + static_cast<uint32_t>(last + 1) * 0x85EBCA77u;
    return (mixed >> 20) % kLinks;
}

// Inline: every block's look-up asks.
[[gnu::always_inline]] inline Store& store()
{
    static Store kept;
    return kept;
}

// The store for settings, emptied when they changed since it was filled.
Place* placesFor(const ScanSettings& settings)
{
    Store& s = store();
    if (!s.places || !(s.settings == settings)) {
        s.places = std::make_unique<Place[]>(kPlaces);
        s.arcs = std::make_unique<KeptArc[]>(kPlaces);
        s.settings = settings;
        s.previous = s.last = -1;
        s.links.fill(-1);
        scanned_blocks_detail::g_settled = {}; // filled under other settings than those found in force
    }
    return s.places.get();
}

// Notes the place as the shape that followed the last two; a shape looked for twice in a
// row (the run's way declined it and the scanner looks again) is one shape.
void follow(Store& s, const Place* places, const Place& p)
{
    const auto at = static_cast<int16_t>(&p - places);
    if (at == s.last)
        return;
    if (s.last >= 0)
        s.links[linkOf(s.previous, s.last)] = at;
    s.previous = s.last;
    s.last = at;
}

// A kept place's text ends with its NUL: one comparison finds the length and the characters.
bool holdsText(const Place& p, const wchar_t* text) { return std::wcscmp(p.text, text) == 0; }

// The place of the text among those the last two shapes were followed by last time and the
// last one (a shape looked for again); null when neither holds it.
const Place* guessed(const Store& s, const Place* places, const wchar_t* text)
{
    if (s.last < 0)
        return nullptr;
    const int16_t next = s.links[linkOf(s.previous, s.last)];
    if (next >= 0 && holdsText(places[next], text))
        return &places[next];
    return holdsText(places[s.last], text) ? &places[s.last] : nullptr;
}

size_t firstPlace(uint64_t hash) { return hash % kPlaces; }
size_t secondPlace(uint64_t hash) { return (hash >> 32) % kPlaces; }

bool holds(const Place& p, const ScannedBlockKey& key, const wchar_t* text)
{
    return p.hash == key.hash && p.length == key.length && std::wmemcmp(p.text, text, key.length) == 0;
}

const Place* findPlace(const Place* places, const ScannedBlockKey& key, const wchar_t* text)
{
    if (!key.valid())
        return nullptr;
    for (const Place* p : {&places[firstPlace(key.hash)], &places[secondPlace(key.hash)]})
        if (holds(*p, key, text))
            return p;
    return nullptr;
}

} // namespace

ScanSettings ncScanSettings(wchar_t statementSign)
{
    const ParserSettings& p = ncParserSettings();
    const ParserDefinitions& d = ncParserDefinitions();
    const SyntaxChars& syntax = prgText().syntax;
    ScanSettings s;
    s.definitionLoad = engState().definitionLoadSerial;
    s.wordsSerial = d.serial;
    s.words = d.ncFunctionBindings;
    s.commentOpen = p.commentOpen;
    s.commentClose = p.commentClose;
    s.commentToEnd = p.commentToEnd;
    s.ignoredChar = p.ignoredChar;
    s.optionalSkipChar = p.optionalSkipChar;
    s.statementSign = statementSign;
    s.endOfBlock = syntax.endOfBlock;
    s.stopMark1 = syntax.stopMark1;
    s.stopMark2 = syntax.stopMark2;
    s.stopMark3 = syntax.stopMark3;
    return s;
}

ScannedBlockKey ncScannedBlockKey(const wchar_t* text)
{
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (int i = 0; i < kScannedBlockChars; ++i) {
        if (text[i] == 0)
            return {hash, i};
        hash = (hash ^ static_cast<uint32_t>(text[i])) * 1099511628211ull;
    }
    return {};
}

const ScannedBlock* ncFindScannedBlock(const ScanSettings& settings, const ScannedBlockKey& key, const wchar_t* text)
{
    const Place* p = findPlace(placesFor(settings), key, text);
    return p ? &p->block : nullptr;
}

namespace {

// Whether the settings in force are those of the kept ones: read where they are held, as
// ncScanSettings reads them, without gathering a copy first (every block of both passes
// asks; the fields hold no padding or floating point, so this is the bytes' comparison).
bool settingsInForce(const ScanSettings& kept, wchar_t statementSign)
{
    static_assert(sizeof(ScanSettings) == 64, "a field added to the settings is compared here too");
    const ParserSettings& p = ncParserSettings();
    const ParserDefinitions& d = ncParserDefinitions();
    const SyntaxChars& syntax = prgText().syntax;
    return kept.definitionLoad == engState().definitionLoadSerial && kept.wordsSerial == d.serial &&
           kept.words == d.ncFunctionBindings && kept.commentOpen == p.commentOpen &&
           kept.commentClose == p.commentClose && kept.commentToEnd == p.commentToEnd &&
           kept.ignoredChar == p.ignoredChar && kept.optionalSkipChar == p.optionalSkipChar &&
           kept.statementSign == statementSign && kept.endOfBlock == syntax.endOfBlock &&
           kept.stopMark1 == syntax.stopMark1 && kept.stopMark2 == syntax.stopMark2 &&
           kept.stopMark3 == syntax.stopMark3;
}

const ScannedBlock* findText(const Place* places, const wchar_t* text)
{
    Store& s = store();
    if (const Place* guess = guessed(s, places, text)) {
        follow(s, places, *guess);
        return &guess->block;
    }
    const Place* p = findPlace(places, ncScannedBlockKey(text), text);
    if (!p)
        return nullptr;
    follow(s, places, *p);
    return &p->block;
}

} // namespace

const ScannedBlock* ncFindScannedBlockText(const ScanSettings& settings, const wchar_t* text)
{
    return findText(placesFor(settings), text);
}

const ScannedBlock* ncFindScannedBlockText(wchar_t statementSign, const wchar_t* text)
{
    const Store& s = store();
    const Place* places = s.places && settingsInForce(s.settings, statementSign)
                              ? s.places.get()
                              : placesFor(ncScanSettings(statementSign));
    return findText(places, text);
}

namespace scanned_blocks_detail {
constinit SettledScan g_settled;
} // namespace scanned_blocks_detail

const ScannedBlock* ncFindKeptBlockText(bool settled, wchar_t statementSign, const wchar_t* text)
{
    Store& s = store();
    if (settled && s.places)
        return findText(s.places.get(), text);
    const ScannedBlock* found = ncFindScannedBlockText(statementSign, text);
    scanned_blocks_detail::g_settled = {ncFullBlockCount(), engState().definitionLoadSerial, ncParserDefinitions().serial,
                                        statementSign};
    return found;
}

void ncKeepScannedBlock(const ScanSettings& settings, const ScannedBlockKey& key, const wchar_t* text,
                        const ScannedBlock& block)
{
    if (!key.valid())
        return;
    Place* places = placesFor(settings);
    Place& first = places[firstPlace(key.hash)];
    Place& p = first.length < 0 || holds(first, key, text) ? first : places[secondPlace(key.hash)];
    p.hash = key.hash;
    p.length = key.length;
    std::wmemcpy(p.text, text, key.length);
    p.text[key.length] = 0; // a key's text is shorter than the place
    p.block = block;
    const auto place = static_cast<int16_t>(&p - places);
    p.block.place = place;
    Store& s = store();
    s.arcs[place] = KeptArc{};
    follow(s, places, p);
}

namespace {

// The definitions one kept word selected, each checked by check (the entry and its
// definition); false when the selection is not kept or an entry lies outside the index.
template <class Check>
bool eachEntry(const ScannedWord& w, const DefinitionIndex& index, Check check)
{
    if (w.selection.count < 0)
        return false;
    for (int k = 0; k < w.selection.count; ++k) {
        const int32_t entry = w.selection.entries[k];
        if (entry < 0 || static_cast<size_t>(entry) >= index.entries.size() || !check(entry, *index.entries[entry].def))
            return false;
    }
    return true;
}

// The entry of the block's one motion definition that the short way stands in for (found
// by code); kNoPlainMove when there is none or more than one.
int32_t plainMotionEntry(const ScannedBlock& block, const DefinitionIndex& index, const PlainMoveSlots& slots)
{
    int32_t motion = kNoPlainMove;
    int found = 0;
    for (int i = 0; i < block.count; ++i) {
        const ScannedWord& w = block.words[i];
        eachEntry(w, index, [&](int32_t entry, const KeywordDefinition& def) {
            if (w.selection.byCode && def.handler && slots.isPlainMove(def.handler)) {
                motion = entry;
                ++found;
            }
            return true;
        });
    }
    return found == 1 ? motion : kNoPlainMove;
}

} // namespace

int32_t ncPlainMoveEntryOf(const ScannedBlock& block)
{
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    if (!slots.isPlainMove || !slots.keepsAxisWord)
        return kNoPlainMove;
    const DefinitionIndex& index = ncDefinitionIndex();
    const int32_t motion = plainMotionEntry(block, index, slots);
    if (motion == kNoPlainMove)
        return kNoPlainMove;
    const kwHandler move = index.entries[motion].def->handler;
    const bool line = slots.isLine && slots.isLine(move);
    uint64_t letters = 0;
    for (int i = 0; i < block.count; ++i) {
        const ScannedWord& w = block.words[i];
        const int bit = static_cast<int>(w.letter) - 32;
        if (bit < 0 || bit >= 64 || (letters >> bit & 1))
            return kNoPlainMove; // a letter twice fills a second record, which the short way does not read
        letters |= uint64_t{1} << bit;
        // a line's short way moves the X, Y and Z words alone, while its handler's move also
        // reads a rotary or tool-axis word (one of an address without definitions among them)
        if (line && std::wcschr(L"ABCIJK", w.letter))
            return kNoPlainMove;
        // every other definition: none that takes the block or calls, no handler but an
        // axis word's the short way knows to leave the word as it is or one that runs beside
        const bool passive = eachEntry(w, index, [&](int32_t entry, const KeywordDefinition& def) {
            return !def.exclusive && !def.runFirst && !def.callFlags &&
                   (entry == motion || !def.handler || slots.keepsAxisWord(move, def.handler, w.letter) ||
                    (slots.runsBeside && slots.runsBeside(def.handler)));
        });
        if (!passive)
            return kNoPlainMove;
    }
    return motion;
}

namespace {

// Whether the word, beside the motion entry move, is one of letters written with a point
// and a number, whose definitions have no handler but one that leaves the word as written.
bool keptAxisWord(const ScannedWord& w, const DefinitionIndex& index, const PlainMoveSlots& slots, kwHandler move,
                  const wchar_t* letters)
{
    if (!std::wcschr(letters, w.letter) || !w.hasPoint || w.value != w.value)
        return false;
    return eachEntry(w, index, [&](int32_t, const KeywordDefinition& def) {
        return !def.handler || slots.keepsAxisWord(move, def.handler, w.letter);
    });
}

// Whether a word selecting the motion entry selects nothing else that runs.
bool keptLineMotionWord(const ScannedWord& w, const DefinitionIndex& index, int32_t motion)
{
    bool selectsMotion = false;
    const bool passive = eachEntry(w, index, [&](int32_t entry, const KeywordDefinition& def) {
        selectsMotion = selectsMotion || entry == motion;
        return entry == motion || !def.handler;
    });
    return passive && selectsMotion && w.selection.byCode;
}

// Whether the word is an F word whose definitions each run beside the move or have no
// handler, one at least running beside it. Only F: a controller's end of block may read a
// feed word bound to another letter (an E word's last value) in the tables.
bool keptLineFeedWord(const ScannedWord& w, const DefinitionIndex& index, const PlainMoveSlots& slots)
{
    if (w.letter != L'F')
        return false;
    bool beside = false;
    const bool passive = eachEntry(w, index, [&](int32_t, const KeywordDefinition& def) {
        const bool runs = def.handler && slots.runsBeside && slots.runsBeside(def.handler);
        beside = beside || runs;
        return runs || !def.handler;
    });
    return passive && beside && slots.runKeptFeed;
}

// Notes word i's address, value and selections in kept.
template <int Words>
void keepSelections(KeptSelections<Words>& kept, int i, const ScannedWord& w, const DefinitionIndex& index)
{
    kept.addresses[i] = w.address;
    kept.values[i] = w.value;
    for (int k = 0; k < w.selection.count; ++k) {
        const int32_t entry = w.selection.entries[k];
        kept.entries[kept.entryCount++] = entry;
        if (w.selection.byCode && index.entries[entry].def->group) {
            kept.codeEntries[kept.codeCount] = entry;
            kept.codes[kept.codeCount++] = w.value;
        }
    }
}

// The entries in index order, each once, after every word was noted.
template <int Words>
void finishSelections(KeptSelections<Words>& kept, int wordCount, int32_t motion)
{
    kept.wordCount = static_cast<int8_t>(wordCount);
    kept.motionEntry = motion;
    std::sort(kept.entries, kept.entries + kept.entryCount);
    kept.entryCount = static_cast<int8_t>(std::unique(kept.entries, kept.entries + kept.entryCount) - kept.entries);
}

// The block's short way motion entry when it is a line's (line) or an arc's and the block
// has at most words words; kNoPlainMove otherwise.
int32_t keptMotionEntry(const ScannedBlock& block, bool line, int words)
{
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    if (block.plainMoveEntry == kPlainMoveUndecided)
        block.plainMoveEntry = ncPlainMoveEntryOf(block);
    const int32_t motion = block.plainMoveEntry;
    if (motion == kNoPlainMove || !slots.isLine || block.count > words ||
        slots.isLine(ncDefinitionIndex().entries[motion].def->handler) != line)
        return kNoPlainMove;
    return motion;
}

// Fills kept from a block of the motion word (of a line or an arc) and at most words words
// more, each one of letters, which keep takes, or one other takes (false from either: the
// block is not of the shape); false when the block is not one motion word and such words.
template <class Kept, class Keep, class Other>
bool fillKept(const ScannedBlock& block, Kept& kept, bool line, int words, const wchar_t* letters, Keep keep,
              Other other)
{
    const int32_t motion = keptMotionEntry(block, line, words + 1);
    if (motion == kNoPlainMove)
        return false;
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    const DefinitionIndex& index = ncDefinitionIndex();
    const kwHandler move = index.entries[motion].def->handler;
    bool motionWord = false;
    for (int i = 0; i < block.count; ++i) {
        const ScannedWord& w = block.words[i];
        if (keptAxisWord(w, index, slots, move, letters)) {
            if (!keep(w))
                return false;
        } else if (!motionWord && keptLineMotionWord(w, index, motion)) {
            motionWord = true;
        } else if (!other(w)) {
            return false;
        }
        keepSelections(kept, i, w, index);
    }
    finishSelections(kept, block.count, motion);
    return motionWord;
}

// Marks the kept entries the feed word selects with a handler (feedEntries).
void markFeedEntries(KeptLine& line, const ScannedWord& feed, const DefinitionIndex& index)
{
    const KeptSelections<KeptLine::kWords>& kept = line.kept;
    for (int k = 0; k < kept.entryCount; ++k) {
        const int32_t* selected = feed.selection.entries;
        if (index.entries[kept.entries[k]].def->handler &&
            std::find(selected, selected + feed.selection.count, kept.entries[k]) != selected + feed.selection.count)
            line.feedEntries |= uint16_t(1u << k);
    }
}

// The kept block's steps (see KeptSelections): beside marks the places whose handlers run
// beside the move.
template <int Words>
void decideSteps(KeptSelections<Words>& kept, const DefinitionIndex& index, uint16_t beside)
{
    for (int k = 0; k < kept.entryCount; ++k) {
        const KeywordDefinition& def = *index.entries[kept.entries[k]].def;
        if (!def.handler)
            continue;
        kept.handlers = true;
        if (def.group || kept.entries[k] == kept.motionEntry || (beside >> k & 1))
            kept.steps[kept.stepCount++] = static_cast<int8_t>(k);
    }
}

bool fillKeptLine(const ScannedBlock& block, KeptLine& line)
{
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    const DefinitionIndex& index = ncDefinitionIndex();
    KeptLineWords& words = line.words;
    const ScannedWord* feed = nullptr;
    const auto axis = [&words](const ScannedWord& w) {
        const int at = w.letter - L'X';
        words.present[at] = true;
        words.hasPoint[at] = true;
        words.negative[at] = w.sign < 0 ? 1 : 0;
        words.value[at] = w.value;
        return true;
    };
    const auto feedWord = [&](const ScannedWord& w) {
        if (feed || !keptLineFeedWord(w, index, slots))
            return false;
        feed = &w;
        return true;
    };
    if (!fillKept(block, line.kept, true, KeptLine::kWords - 1, L"XYZ", axis, feedWord))
        return false;
    if (feed) {
        line.feedValue = feed->value;
        line.feedHasPoint = feed->hasPoint;
        markFeedEntries(line, *feed, index);
    }
    decideSteps(line.kept, index, line.feedEntries);
    return words.present[0] || words.present[1] || words.present[2];
}

bool fillKeptArc(const ScannedBlock& block, KeptArc& arc)
{
    KeptArcWords& words = arc.words;
    const auto axis = [&words](const ScannedWord& w) {
        words.add(w.letter, {1, static_cast<int16_t>(w.sign < 0 ? 1 : 0), w.value});
        return true;
    };
    if (!fillKept(block, arc.kept, false, KeptArcWords::kWords, L"XYZIJKR", axis,
                  [](const ScannedWord&) { return false; }))
        return false;
    const DefinitionIndex& index = ncDefinitionIndex();
    decideSteps(arc.kept, index, 0);
    const auto& options = index.entries[arc.kept.motionEntry].def->options;
    words.motionOptions = std::any_of(options.begin(), options.end(), [](const auto& option) { return option[0] != 0; });
    return true;
}

// The record kept decided once: filled by fill, in state filled when it is of its shape.
// Inline: every kept block of the run asks.
template <class Kept, class Fill>
[[gnu::always_inline]] inline const Kept& decidedOnce(Kept& kept, typename Kept::State filled, Fill fill)
{
    if (kept.state == Kept::kUndecided) {
        Kept decided;
        decided.state = fill(decided) ? filled : Kept::kNone;
        kept = decided;
    }
    return kept;
}

} // namespace

bool ncKeptAxisWordsWritten(const ScannedBlock& block)
{
    if (block.axisWordsWritten < 0) {
        const auto written = [](const ScannedWord& w) {
            return !std::wcschr(L"XYZIJKR", w.letter) || (w.hasPoint && w.value == w.value);
        };
        block.axisWordsWritten = std::all_of(block.words, block.words + block.count, written) ? 1 : 0;
    }
    return block.axisWordsWritten == 1;
}

const KeptLine& ncDecideKeptLine(const ScannedBlock& block)
{
    return decidedOnce(block.keptLine, KeptLine::kLine, [&block](KeptLine& line) { return fillKeptLine(block, line); });
}

const KeptArc& ncKeptArcOf(const ScannedBlock& block)
{
    static const KeptArc none = [] {
        KeptArc arc;
        arc.state = KeptArc::kNone;
        return arc;
    }();
    if (block.place < 0)
        return none;
    return decidedOnce(store().arcs[block.place], KeptArc::kArc, [&block](KeptArc& arc) { return fillKeptArc(block, arc); });
}

WholeReplaySwitch& ncWholeReplaySwitch()
{
    static WholeReplaySwitch kept;
    return kept;
}

namespace {

// The record of the word table the word of letter takes when the block has stored `before`
// words of that letter already: the next of the letter's chain (a letter without one
// overwrites its record); -1 when the chain is full.
int16_t wordSlot(const BlockWordTable& table, wchar_t letter, int before)
{
    const BlockWord* record = &table.at(letter);
    if (record->next)
        for (int k = 0; k < before && record; ++k)
            record = record->next;
    return record ? static_cast<int16_t>(record - table.words) : int16_t{-1};
}

} // namespace

WholeReplay ncWholeReplayOf(const ScannedBlock& block)
{
    WholeReplay whole;
    whole.state = WholeReplay::kWordByWord;
    const DefinitionIndex& index = ncDefinitionIndex();
    const BlockWordTable& table = ncBlockWords();
    int seen[kPrimaryWordCount] = {};
    int selections = 0;
    for (int i = 0; i < block.count; ++i) {
        const ScannedWord& w = block.words[i];
        const int letter = static_cast<int>(w.letter) - 32;
        if (letter < 0 || letter >= kPrimaryWordCount || w.selection.count < 0)
            return whole;
        whole.slots[i] = wordSlot(table, w.letter, seen[letter]++);
        if (whole.slots[i] < 0)
            return whole;
        if (!w.selection.byCode && (w.letter == L'G' || w.letter == L'M'))
            whole.unbound |= uint16_t(1u << i);
        for (int k = 0; k < w.selection.count; ++k) {
            const int32_t entry = w.selection.entries[k];
            if (entry < 0 || static_cast<size_t>(entry) >= index.entries.size())
                return whole;
            const IndexedDefinition& e = index.entries[entry];
            const int bit = static_cast<int>(e.address->letter) - 32;
            if (e.def->exclusive || bit < 0 || bit >= 64)
                return whole;
            whole.runFirstMask |= e.def->runFirst;
            if (e.def->group)
                whole.grouped |= uint16_t(1u << i);
            whole.letters |= uint64_t{1} << bit;
            whole.entries[whole.entryCount++] = entry;
            ++selections;
        }
    }
    std::sort(whole.entries, whole.entries + whole.entryCount);
    whole.entryCount = static_cast<int8_t>(std::unique(whole.entries, whole.entries + whole.entryCount) - whole.entries);
    whole.selections = static_cast<int8_t>(selections);
    whole.state = WholeReplay::kWhole;
    return whole;
}
