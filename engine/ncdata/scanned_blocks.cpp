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

Store& store()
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
        s.settings = settings;
        s.previous = s.last = -1;
        s.links.fill(-1);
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

bool holdsText(const Place& p, const wchar_t* text, size_t length)
{
    return static_cast<size_t>(p.length) == length && std::wmemcmp(p.text, text, length) == 0;
}

// The place of the text among those the last two shapes were followed by last time and the
// last one (a shape looked for again); null when neither holds it.
const Place* guessed(const Store& s, const Place* places, const wchar_t* text)
{
    if (s.last < 0)
        return nullptr;
    const size_t length = std::wcslen(text);
    const int16_t next = s.links[linkOf(s.previous, s.last)];
    if (next >= 0 && holdsText(places[next], text, length))
        return &places[next];
    return holdsText(places[s.last], text, length) ? &places[s.last] : nullptr;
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

const ScannedBlock* ncFindScannedBlockText(const ScanSettings& settings, const wchar_t* text)
{
    const Place* places = placesFor(settings);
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
    p.block = block;
    follow(store(), places, p);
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

// Whether word i of the block, beside the line's motion entry, is an X, Y or Z word written
// with a point whose definitions have no handler but one that leaves the word as written.
bool keptLineAxisWord(const ScannedWord& w, const DefinitionIndex& index, const PlainMoveSlots& slots, kwHandler move)
{
    if (w.letter < L'X' || w.letter > L'Z' || !w.hasPoint)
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

bool fillKeptLine(const ScannedBlock& block, KeptLine& line)
{
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    if (block.plainMoveEntry == kPlainMoveUndecided)
        block.plainMoveEntry = ncPlainMoveEntryOf(block);
    const int32_t motion = block.plainMoveEntry;
    const DefinitionIndex& index = ncDefinitionIndex();
    if (motion == kNoPlainMove || !slots.isLine || !slots.isLine(index.entries[motion].def->handler) ||
        block.count > KeptLine::kWords)
        return false;
    const kwHandler move = index.entries[motion].def->handler;
    bool motionWord = false, feedWord = false;
    int32_t feedSelected[WordSelection::kEntries] = {};
    int feedSelections = 0;
    for (int i = 0; i < block.count; ++i) {
        const ScannedWord& w = block.words[i];
        if (keptLineAxisWord(w, index, slots, move)) {
            const int axis = w.letter - L'X';
            line.words.present[axis] = true;
            line.words.hasPoint[axis] = true;
            line.words.negative[axis] = w.sign < 0 ? 1 : 0;
            line.words.value[axis] = w.value;
        } else if (!motionWord && keptLineMotionWord(w, index, motion)) {
            motionWord = true;
        } else if (!feedWord && keptLineFeedWord(w, index, slots)) {
            feedWord = true;
            line.feedValue = w.value;
            line.feedHasPoint = w.hasPoint;
            for (int k = 0; k < w.selection.count; ++k)
                if (const KeywordDefinition& def = *index.entries[w.selection.entries[k]].def; def.handler)
                    feedSelected[feedSelections++] = w.selection.entries[k];
        } else {
            return false;
        }
        line.addresses[i] = w.address;
        line.values[i] = w.value;
        for (int k = 0; k < w.selection.count; ++k) {
            const int32_t entry = w.selection.entries[k];
            line.entries[line.entryCount++] = entry;
            if (w.selection.byCode && index.entries[entry].def->group) {
                line.codeEntries[line.codeCount] = entry;
                line.codes[line.codeCount++] = w.value;
            }
        }
    }
    line.wordCount = static_cast<int8_t>(block.count);
    line.motionEntry = motion;
    std::sort(line.entries, line.entries + line.entryCount);
    line.entryCount = static_cast<int8_t>(std::unique(line.entries, line.entries + line.entryCount) - line.entries);
    for (int k = 0; k < line.entryCount; ++k)
        if (std::count(feedSelected, feedSelected + feedSelections, line.entries[k]))
            line.feedEntries |= uint16_t(1u << k);
    return motionWord && (line.words.present[0] || line.words.present[1] || line.words.present[2]);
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

const KeptLine& ncKeptLineOf(const ScannedBlock& block)
{
    KeptLine& line = block.keptLine;
    if (line.state == KeptLine::kUndecided) {
        KeptLine decided;
        decided.state = fillKeptLine(block, decided) ? KeptLine::kLine : KeptLine::kNone;
        line = decided;
    }
    return line;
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
