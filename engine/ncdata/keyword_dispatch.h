// Keyword selection and dispatch: each finished word selects definitions of its address;
// after the scan the selected handlers run in the order of the address list, the modal
// function keeps a block without motion word moving, and the block ends with the controller.
#pragma once
#include "core/nc_word_defs.h"
#include "ncdata/block_words.h"

// A block that is not one of a line's motion word and axis words (see PlainMoveSlots).
constexpr int32_t kNoPlainMove = -1;

struct BlockSelection {
    kwHandler exclusiveHandler = nullptr;
    int16_t exclusiveMask = 0;
    int16_t runFirstMask = 0;
    int unknownCode = 0; // 1 unknown G-code, 2 unknown M-code
    bool statementRan = false;
    bool skipping = false;
    bool optionalSkipRan = false;
    // The definition index entry of the motion word of a block whose words only move the
    // path (its kept record says so); kNoPlainMove for any other block.
    int32_t plainMoveEntry = kNoPlainMove;
};

// What the handlers decided of a kept block's readiness from its words and from the states
// only blocks run in full, resets and definition reads change, under the count and serials it
// was decided under: the block's shape is met again and again, and those rarely change.
struct KeptDecision {
    uint64_t fullBlocks = ~uint64_t{0};
    uint64_t words = 0;
    const void* table = nullptr;
    const void* def = nullptr;
    int32_t definitions = 0;
    bool ready = false;
};

// The X, Y and Z words of a kept block of a line's motion word and those words alone.
struct KeptLineWords {
    bool present[3] = {};
    bool hasPoint[3] = {};
    int16_t negative[3] = {};
    double value[3] = {};
    mutable KeptDecision decision;
};

// A kept word's presence, sign and value, as its stored word would read.
struct KeptWord {
    int16_t present = 0;
    int16_t negative = 0;
    double value = 0.0;
};

// The X, Y, Z, I, J, K and R words of a kept block of an arc's motion word and those words
// alone, each written with a point, read by letter as the stored words would read.
struct KeptArcWords {
    static constexpr int kWords = 7;
    int8_t count = 0;
    // Whether the motion word's definition carries options (read by the arc as it moves);
    // the definitions stay as they are while the block is kept.
    bool motionOptions = true;
    uint32_t held = 0; // bit n: the block holds the word of letter A + n
    // slot[n]: where in words the (first) word of letter A + n lies, where held says so; an
    // arc asks for a dozen letters, so each is found without a search
    int8_t slot[26] = {};
    KeptWord words[kWords];
    mutable KeptDecision decision;
    void add(wchar_t letter, const KeptWord& word)
    {
        const uint32_t bit = uint32_t{1} << (letter - L'A');
        if (!(held & bit))
            slot[letter - L'A'] = count;
        held |= bit;
        words[count++] = word;
    }
    // The word of letter; an absent word for a letter the block does not hold (most that
    // an arc asks for).
    const KeptWord* word(wchar_t letter) const { return present(letter) ? &words[slot[letter - L'A']] : &kAbsent; }
    bool present(wchar_t letter) const
    {
        return letter >= L'A' && letter <= L'Z' && (held >> (letter - L'A') & 1);
    }
    static constexpr KeptWord kAbsent{};
};

// The reset's pass over a block whose words only move the path: its motion word's handler
// runs by a short way (a line's move as its handler does it in a state without conversions,
// corner engines or cycles; an arc's handler itself), and the axis words' handlers, which
// leave a word written with a point as it is, are marked as run without being called. A
// kept line (a line's motion word, X, Y, Z words and a feed word alone) moves without its
// words stored.
// The handlers install it; tests switch it off to compare it with the full handlers.
struct PlainMoveSlots {
    // Whether the handler is a move that the short way stands in for.
    bool (*isPlainMove)(kwHandler handler) = nullptr;
    // Whether the handler is that of an axis word of letter which it leaves as written, in
    // a block of the motion handler move.
    bool (*keepsAxisWord)(kwHandler move, kwHandler handler, wchar_t letter) = nullptr;
    // Whether the handler runs as itself in a block the short way runs (a feed word's).
    bool (*runsBeside)(kwHandler handler) = nullptr;
    // Whether the state and the block's words let the short way run the motion definition.
    bool (*ready)(const BlockWords& words, const KeywordDefinition& def) = nullptr;
    // The motion definition's handler as the short way runs it.
    kwHandler run = nullptr;
    // Whether the handler is a line's move (rapid or cutting feed).
    bool (*isLine)(kwHandler handler) = nullptr;
    // Whether the state lets a kept line block move without its words in the word tables
    // (see ncRunKeptLine); no state is changed.
    bool (*keptLineReady)(const KeptLineWords& words, const KeywordDefinition& def) = nullptr;
    // The line's move from the kept words, as the short way's handler moves it.
    long (*runKeptLine)(const KeptLineWords& words, AddressDefinition* address, KeywordDefinition* def) = nullptr;
    // Whether the state lets a kept arc block move without its words in the word tables
    // (see ncRunKeptArc); no state is changed.
    bool (*keptArcReady)(const KeptArcWords& words, const KeywordDefinition& def) = nullptr;
    // The arc's move from the kept words, as its handler moves it in that state.
    long (*runKeptArc)(const KeptArcWords& words, AddressDefinition* address, KeywordDefinition* def) = nullptr;
    // A kept line's feed word's handler on the word's value and point as written.
    long (*runKeptFeed)(double value, bool hasPoint, AddressDefinition* address, KeywordDefinition* def) = nullptr;
    // Whether the state and the stored words let a kept block's handlers run as the short
    // way runs them without the selection's bookkeeping: their moves read no definition
    // states and select none (no corner engine, compensation or cycle). axisWordsWritten:
    // every axis word is written with a point and is a number.
    bool (*storedReady)(const BlockWords& words, const KeywordDefinition& def, bool axisWordsWritten) = nullptr;
    bool enabled = true;
    // Whether a kept block of this shape runs without the scanner (tests compare it with the
    // scanner's replay).
    bool keptBlocksEnabled = true;
    // Whether the run (continuous or single block) runs such a block without the scanner and
    // the handler chain too (tests compare it with the full run).
    bool runBlocksEnabled = true;
    // Whether a kept arc moves without storing its words (tests compare it with the stored
    // words' way).
    bool keptArcsEnabled = true;
    uint64_t blocksRun = 0;  // blocks whose motion word went the short way
    uint64_t keptLines = 0; // of those, kept lines that ran without the word tables
    uint64_t keptArcs = 0;  // and kept arcs that did
    uint64_t runBlocks = 0; // blocks of the run that ran without the scanner and the chain
    uint64_t runKeptLines = 0; // of those, kept lines that ran without the word tables
    uint64_t runKeptArcs = 0;  // and kept arcs that did
};
PlainMoveSlots& ncPlainMoveSlots();

// Resets the word tables, definition states, flags and duplicate rules for a new block.
void ncBeginBlock(long request);
// Counts the blocks run other than as a kept line or arc (every block the scanner reads, every
// kept block whose words are stored) and the engine's resets. A kept block's readiness that
// reads modal states only such blocks and resets change (the cycle and corner engine in
// force, the axis words' modes) is decided once while the count stays the same.
namespace keyword_dispatch_detail {
extern constinit uint64_t g_fullBlocks;
} // namespace keyword_dispatch_detail
// Inline: every kept block asks, several times.
inline uint64_t ncFullBlockCount() { return keyword_dispatch_detail::g_fullBlocks; }
inline void ncCountFullBlock() { ++keyword_dispatch_detail::g_fullBlocks; }
// Tells the next block's reset that definition states were set outside the selection by
// words (it then resets the states of every definition).
void ncNoteDefinitionStatesSet();
// The definition entries a word selected (entries of the parser's definition index), kept
// with the word so that the same word under the same definitions selects them again without
// the search. count -1: the selection ran a handler or fell outside the index, and the word
// searches again.
struct WordSelection {
    static constexpr int kEntries = 3;
    int8_t count = -1;
    bool byCode = false; // the word's value is a code of its address
    int32_t entries[kEntries] = {};
};

// Selection by one stored word; a non-zero result is a message that ends the block. With
// kept, what it selected is written there.
long ncSelectDefinitions(long request, AddressDefinition& address, BlockWord& word, BlockSelection& selection,
                         WordSelection* kept = nullptr);
// Selection by a word that selected kept before under the definitions in force (kept.count
// at least 0): the same states, groups and messages as the search gives.
void ncSelectKeptDefinitions(AddressDefinition& address, BlockWord& word, BlockSelection& selection,
                             const WordSelection& kept);
struct ScannedBlock;
// The selections of a kept block's words (ncWholeReplayOf found they may be made in one go),
// the block's words stored already: the same states, groups and messages as each word's
// kept selection in turn gives.
void ncSelectKeptBlock(const ScannedBlock& block, BlockSelection& selection);
struct KeptLine;
// The reset's pass or the run over a kept line block (see KeptLine) without storing its
// words: the flags, group codes, remembered handlers and move its full run leaves, with the
// line taken from the kept words, and the controller's end of block where it would act on
// the line. False (nothing changed) when the state asks for the block's full run.
bool ncRunKeptLine(const KeptLine& line, InsertedBlock& inserted);
struct KeptArc;
// The same for a kept arc block (see KeptArc).
bool ncRunKeptArc(const KeptArc& arc, InsertedBlock& inserted);
struct ScannedBlock;
// The reset's pass or the run over any other kept block of the short way's shape whose words
// are stored in one go: the word tables and block flags as its start and stored words leave
// them, the handlers as the short way runs them (in the run the motion word's own handler),
// and the end of the block, without the selection's bookkeeping (the definitions' states
// keep the last block's, see ncRunKeptLine). False when the state asks for the block's full
// run, which then stores the words again.
bool ncRunKeptStoredBlock(const ScannedBlock& known, const wchar_t* text, InsertedBlock& inserted);
// Everything after the scan, each handler given the block's words (the parse's view, which
// carries the block's inserted block); returns the continuation position. A handler that
// fails (a negative result) stops the block's handlers and its modal move.
const wchar_t* ncRunSelectedKeywords(const BlockWords& words, long request, const wchar_t* blockText,
                                     const BlockSelection& selection, const wchar_t* continuation);
// What a handler's result means for its block: 0 goes on; a negative result stops the
// block (the reset's search and the look-ahead, which only gather, never stop). A handler
// that fails says why with an error; when it posted none since errorsBefore, the stop is
// reported as the failure of the keyword (address and def, either may be null), so that no
// block stops unexplained.
long ncHandlerFailure(long result, int64_t errorsBefore, const AddressDefinition* address, const KeywordDefinition* def);
// Runs the modal function (the cycle in force, else the motion group's) on words as a block
// without a motion word of its own does; its result as ncHandlerFailure gives it.
long ncRunModalFunction(const BlockWords& words);
// The canned-cycle group's function as the current block found it (null when no cycle was
// modal), so that a cancel can tell whether a cycle was in force.
kwHandler ncCycleFunctionAtBlockStart();
// Runs the any-value definitions selected on the turning axis words; the first failure.
long ncApplyTurnAxisWordCallbacks(const BlockWords& words);
