// The words of plain blocks as the scanner read them, kept by block text: a program repeats
// a few block shapes many times, and both the reset's pass and the run read every block,
// so a block met before is taken from here instead of being read character by character.
// A plain block holds addresses, digits, signs, points and blanks only (no comment,
// statement, optional skip, text word or bare axis address), so its words follow from its
// text and the parser's settings alone; the store is emptied whenever those change. It
// holds a fixed number of shapes: memory does not grow with the program.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/engine_state.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/parser_context.h"

// One word of a plain block: its address, sign and value as the scanner stores them, the
// address definition its letter named and the definitions it selected (both stay valid
// while the settings the store was filled under hold).
struct ScannedWord {
    double value = 0.0;
    wchar_t letter = 0;
    int8_t sign = 0; // -1 minus, 1 plus or none
    bool hasPoint = false;
    AddressDefinition* address = nullptr;
    WordSelection selection;
};

constexpr int kScannedBlockWords = 16;
constexpr int kScannedBlockChars = 96;

constexpr int32_t kPlainMoveUndecided = -2;

// A kept block's words stored again in one go instead of word by word: the record of the
// word table each word goes to and, for the definitions they select, the entries (in index
// order, each once), the letters of their addresses, their run-first flags and how many
// selections the words make. A block qualifies when every word's selection is kept and
// selects no definition that takes the block, and every word finds a record (the stores are
// then plain writes).
struct WholeReplay {
    enum State : int8_t { kUndecided, kWordByWord, kWhole };
    State state = kUndecided;
    int8_t entryCount = 0;
    int8_t selections = 0;
    int16_t runFirstMask = 0;
    int16_t slots[kScannedBlockWords] = {};
    // bit i: word i selects a definition of a group, or is a G or M code that no
    // definition binds (the accepted codes are read each time)
    uint16_t grouped = 0, unbound = 0;
    uint64_t letters = 0;
    int32_t entries[kScannedBlockWords * WordSelection::kEntries] = {};
};

// The whole replay's switch (tests compare it with the word-by-word replay) and a count of
// the blocks it stored.
struct WholeReplaySwitch {
    bool enabled = true;
    uint64_t blocks = 0;
};
WholeReplaySwitch& ncWholeReplaySwitch();

// What a kept block's words leave besides their move, for a block that runs without
// storing them: the definition entries they select (in index order, each once), the group
// codes their code words set (in word order: entry and code) and their addresses, whose
// last value the block sets.
template <int Words>
struct KeptSelections {
    static constexpr int kEntries = Words * WordSelection::kEntries;
    int8_t entryCount = 0;
    int8_t codeCount = 0;
    int8_t wordCount = 0;
    int32_t motionEntry = kNoPlainMove;
    int32_t entries[kEntries] = {};
    int32_t codeEntries[kEntries] = {};
    double codes[kEntries] = {};
    AddressDefinition* addresses[Words] = {};
    double values[Words] = {};
    // What the block's run does with its entries, decided when it is kept: the places k in
    // entries whose handler runs (the motion word's and those beside it) or whose group
    // remembers its definition, in index order; every other entry's handler only marks the
    // block as one whose handlers ran (handlers: some entry has one).
    int8_t stepCount = 0;
    bool handlers = false;
    int8_t steps[kEntries] = {};
};

// A kept block that is a line's motion word and X, Y and Z words written with a point, each
// once, and at most one feed word (one whose definitions run beside a move, see
// PlainMoveSlots::runsBeside), nothing else: the reset's pass and the run can move it
// without storing its words (see ncRunKeptLine).
struct KeptLine {
    enum State : int8_t { kUndecided, kNone, kLine };
    static constexpr int kWords = 5;
    State state = kUndecided;
    KeptLineWords words;
    KeptSelections<kWords> kept;
    // bit k: kept.entries[k] is the feed word's, whose handler takes the feed word's value
    uint16_t feedEntries = 0;
    bool feedHasPoint = false;
    double feedValue = 0.0;
};

// A kept block that is an arc's motion word and X, Y, Z, I, J, K and R words written with a
// point, each once and nothing else: the reset's pass moves it without storing its words
// too (see ncRunKeptArc).
struct KeptArc {
    enum State : int8_t { kUndecided, kNone, kArc };
    State state = kUndecided;
    KeptArcWords words;
    KeptSelections<KeptArcWords::kWords + 1> kept;
};

struct ScannedBlock {
    int count = 0;
    ScannedWord words[kScannedBlockWords];
    // decided when first replayed
    mutable WholeReplay whole;
    // The entry of the block's motion word when the block is one that the reset's pass runs
    // the short way (see PlainMoveSlots), kNoPlainMove when it is not; decided when first
    // replayed.
    mutable int32_t plainMoveEntry = kPlainMoveUndecided;
    // decided when the reset's pass first meets it
    mutable KeptLine keptLine;
    // whether every X, Y, Z, I, J, K and R word is written with a point and is a number
    // (-1 undecided)
    mutable int8_t axisWordsWritten = -1;
    // Where the store keeps the block (-1: a block the store does not hold); its kept arc
    // record lies beside the store, out of the run's way.
    int16_t place = -1;
};

// Where a block's text is looked up and then stored: its hash and length, none for a text
// too long to keep.
struct ScannedBlockKey {
    uint64_t hash = 0;
    int length = -1;
    bool valid() const { return length >= 0; }
};

// What steers the scan of a plain block besides its text: the definitions and their
// characters, the parser's special characters and the controller's statement sign. Every
// block looks its shape up under them, so they compare as one run of bytes: no padding.
struct ScanSettings {
    int64_t definitionLoad = 0;
    uint64_t wordsSerial = 0;
    const void* words = nullptr;
    wchar_t commentOpen = 0, commentClose = 0, commentToEnd = 0, ignoredChar = 0, optionalSkipChar = 0;
    wchar_t statementSign = 0;
    wchar_t endOfBlock = 0, stopMark1 = 0, stopMark2 = 0, stopMark3 = 0;
    bool operator==(const ScanSettings& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};
static_assert(std::has_unique_object_representations_v<ScanSettings>, "settings compared as bytes hold no padding");

// The settings in force; statementSign is the controller's.
ScanSettings ncScanSettings(wchar_t statementSign);

// The key of a block text (its characters up to the terminating NUL).
ScannedBlockKey ncScannedBlockKey(const wchar_t* text);
// The words of a block read before with the text of key, under the same settings; null
// when none is kept.
const ScannedBlock* ncFindScannedBlock(const ScanSettings& settings, const ScannedBlockKey& key, const wchar_t* text);
// The block's motion word entry when the short way may run it, else kNoPlainMove (its words
// must each select definitions the short way stands in for: one motion word's that the short
// way runs, and otherwise none with a handler but an axis word's that leaves it as written).
int32_t ncPlainMoveEntryOf(const ScannedBlock& block);
// Whether the block's axis words are all written with a point and are numbers (decided once).
bool ncKeptAxisWordsWritten(const ScannedBlock& block);
// What the block is as a kept line (see KeptLine), decided once under the definitions in force.
const KeptLine& ncDecideKeptLine(const ScannedBlock& block);
// Inline: every kept block of both passes asks, and all but its first reading find it decided.
inline const KeptLine& ncKeptLineOf(const ScannedBlock& block)
{
    return block.keptLine.state != KeptLine::kUndecided ? block.keptLine : ncDecideKeptLine(block);
}
// What the block is as a kept arc (see KeptArc), decided once under the definitions in force.
const KeptArc& ncKeptArcOf(const ScannedBlock& block);
// Whether the block's words may be stored in one go, with where each goes (see WholeReplay).
WholeReplay ncWholeReplayOf(const ScannedBlock& block);
// As ncFindScannedBlock, the key worked out only where needed: a block is first looked for
// where the block last found was followed the last time (a program's blocks come in the
// order they came before: a repeated pattern, the run after the reset's pass), and found
// there by its text alone.
const ScannedBlock* ncFindScannedBlockText(const ScanSettings& settings, const wchar_t* text);
// The same under the settings in force with the controller's statement sign.
const ScannedBlock* ncFindScannedBlockText(wchar_t statementSign, const wchar_t* text);
namespace scanned_blocks_detail {
// what the kept-block run last found the settings in force under; fullBlocks ~0: not yet
struct SettledScan {
    uint64_t fullBlocks = ~uint64_t{0};
    int64_t definitionLoad = 0;
    uint64_t wordsSerial = 0;
    wchar_t statementSign = 0;
};
extern constinit SettledScan g_settled;
} // namespace scanned_blocks_detail
// Whether the kept-block run may take the settings as they were when it last found them in
// force: no block ran in full, no run reset came (ncFullBlockCount), the definition and its
// words were not read again and the statement sign is the same. Every other writer of the
// settings runs inside a full block or a reset, so between kept blocks they hold. Inline:
// every kept block asks.
inline bool ncScanSettingsSettled(wchar_t statementSign)
{
    const scanned_blocks_detail::SettledScan& k = scanned_blocks_detail::g_settled;
    return k.fullBlocks == ncFullBlockCount() && k.statementSign == statementSign &&
           k.definitionLoad == engState().definitionLoadSerial && k.wordsSerial == ncParserDefinitions().serial;
}
// ncFindScannedBlockText for the kept-block run: the settings are compared only when not
// settled (ncScanSettingsSettled), and settled then.
const ScannedBlock* ncFindKeptBlockText(bool settled, wchar_t statementSign, const wchar_t* text);
// Keeps the words read from a plain block (replacing a shape kept in the same place).
void ncKeepScannedBlock(const ScanSettings& settings, const ScannedBlockKey& key, const wchar_t* text,
                        const ScannedBlock& block);
