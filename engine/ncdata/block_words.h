// The words of the block being run: one record per character from blank to Z, with
// chains of extra records for the addresses that may repeat in a block, and the per-block
// flags, hooks and controller answers that the parser and the keyword handlers share.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/nc_word_defs.h"

constexpr int kBlockWordCount = 181;
constexpr int kPrimaryWordCount = 59; // " " (32) to "Z" (90)
constexpr int kWordTextChars = 64;
// A written minus zero keeps its sign as this value.
constexpr double kMinusZero = -1e-10;

struct BlockWord;
struct InsertedBlock;

// Whether a word was written in the block (0 absent). Setting it (or copying a present
// word) in one of the two block word tables notes the word in that table's touched set,
// so a new block clears only the words the last one touched and a copy of the present
// words visits only those.
// A word of the live table that a handler spent (ncdata/word_spending.h) reads absent for
// the rest of its block, while the table keeps it as written: the spent set beside the
// table answers for it. Setting the presence again takes the word back into the block.
class WordPresence {
public:
    WordPresence() = default;
    WordPresence(const WordPresence& other) : m_value(other) {}
    WordPresence& operator=(const WordPresence& other) { return *this = static_cast<int16_t>(other); }
    WordPresence& operator=(int16_t value)
    {
        m_value = value;
        if (value || s_anySpent)
            NoteWritten(value);
        return *this;
    }
    operator int16_t() const { return m_value && s_anySpent ? UnlessSpent() : m_value; }
    // The presence as the block wrote it, a spend disregarded.
    int16_t written() const { return m_value; }

private:
    friend struct SpentWords;
    void NoteWritten(int16_t value) const;
    int16_t UnlessSpent() const;
    int16_t m_value = 0;
    // Whether the live table's spent set holds a word: a presence reads its own flag alone
    // while none is spent (most blocks).
    static inline bool s_anySpent = false;
};

// A word's data but its presence and text. Its presence follows it, then the text, so
// that storing, clearing or copying a word without text touches one run of bytes.
struct BlockWordScalars {
    BlockWord* next = nullptr; // next occurrence of the same character
    int16_t hasPoint = 0;
    int16_t negative = 0;
    int32_t order = 0; // -1 for the word that selected the block's exclusive keyword
    uint8_t diameterMode = 0; // kept by the axis-mode handlers; the parser leaves it alone
    double value = 0.0;
    double written = 0.0; // the value as the block wrote it, before any handler scaled it
};

struct BlockWord : BlockWordScalars {
    BlockWord() = default;
    BlockWord(const BlockWord& other) = default;
    BlockWord& operator=(const BlockWord& other)
    {
        BlockWordScalars::operator=(other);
        std::copy(std::begin(other.text), std::end(other.text), text);
        present = other.present;
        return *this;
    }
    WordPresence present;
    wchar_t text[kWordTextChars] = {};
};

struct BlockWordTable {
    BlockWord words[kBlockWordCount];
    constexpr BlockWord& at(wchar_t c) { return words[c - 32]; }
    constexpr const BlockWord& at(wchar_t c) const { return words[c - 32]; }
};

// What a handler works out for a word of the block and hands to the handlers after it (a
// fixture offset's rotary word with its J added, a universal index head's scaled angle, an
// additional axis's mirrored word, a Y0 a mode switch adds for the move): one record per
// address, kept beside the live table, whose word stays as written. Every view of the live
// table (BlockWords) reads the target in place of its word while the word reads present (an
// added word: while it is not spent), so a spend hides it as it hides the word; the
// look-ahead keeps the targets with the table, and the next block starts with none. A caller
// that reaches the table itself (ncBlockWords) has the targets written into it first.
struct BlockTargets {
    BlockWord words[kPrimaryWordCount];
    uint64_t set = 0; // bit n: words[n] stands for the live table's record n
    // bit n: words[n] is a word a handler added to the block, read while the table's record
    // is not spent, written or not
    uint64_t added = 0;
    // Whether any target is set: a view reads its table alone while none is (most blocks).
    static inline bool s_any = false;
};

// The record a view reads for word, a record of a block word table: the block's target for
// it when word is the live table's and the target stands in for it, else word itself.
const BlockWord* ncBlockTargetSlow(const BlockWord* word);
inline const BlockWord* ncSeenWord(const BlockWord* word)
{
    return BlockTargets::s_any ? ncBlockTargetSlow(word) : word;
}
inline const BlockWord& ncSeenWord(const BlockWord& word) { return *ncSeenWord(&word); }
// Sets the value the handlers after this one read for the block's word of letter (a word
// of the live table, " " to "Z"), the table keeping the word as written.
void ncSetBlockTarget(wchar_t letter, double value);
// Adds the word of letter, value written with a point, to the block for the handlers after
// this one (the move a mode switch sends to a point), the table keeping the block as
// written; a spent word of the letter is taken back.
void ncAddBlockWord(wchar_t letter, double value);
// Sets the block's word of letter, as the handlers after this one read it, to content's
// presence, point, order, values, text and sign (a conversion's word moved to another letter),
// the table keeping the block as written; a spent word of the letter is taken back.
void ncSetBlockWord(wchar_t letter, const BlockWord& content);
// As ncSetBlockWord, the word taking content's diameter mode too (a word moved whole, as the
// polar conversion moves C onto Y).
void ncSetBlockWordWithMode(wchar_t letter, const BlockWord& content);
// A copy of the block's word of letter (" " to "Z") as the handlers so far left it: the
// live table's record with its target written in, as a caller of ncBlockWords() would find
// it, the table and the targets left as they are. Its presence counts a spend; its chain is
// the table's.
BlockWord ncBlockWordAsLeft(wchar_t letter);
// The live table's record of letter (" " to "Z") while no target stands in for it, so that
// reading it in place gives what ncBlockWordAsLeft would copy; null while one does.
const BlockWord* ncUntargetedWord(wchar_t letter);
// Drops every target: a handler that empties the block's words for words of its own.
void ncDropBlockTargets();

// Words that stand in for a table's own for one call, the table's other words hidden or
// not: a pattern's point handed to the modal function over the block's words, a corner
// engine's piece handed to the move handler, the end point and centre a dialect works out
// for its move. Each address is laid once at most, so room for every address of the table
// means an overlay never runs out, however many callers lay their words over one another's.
struct WordOverlay {
    static constexpr int kMaxWords = kPrimaryWordCount;
    // Lays a copy of own, the live table's word of letter, over it (the copy laid before,
    // if any) and returns the copy to change. A letter outside " " to "Z", which no reader
    // asks for, gets a scratch word that is not laid.
    BlockWord& lay(wchar_t letter, const BlockWord& own);
    BlockWord words[kMaxWords];
    wchar_t letters[kMaxWords] = {};
    // Whether the table's word of the letter was spent when the overlay was made: a spend
    // during the call hides the overlay's word too, as it would the table's.
    bool spentBefore[kMaxWords] = {};
    int count = 0;
    bool othersHidden = false;
    // The mode the words are read in (true incremental); none: the mode in force.
    std::optional<bool> incremental;
    // The distance mode in force for the call (true incremental): what the compensation,
    // the corner engines, the look-ahead and the records of the moves take as the program's
    // mode, whatever mode the words are read in; none: the modal state's. A caller that
    // moves to a point of its own in absolute terms while the program stays incremental
    // (the contour cancel) gives it.
    std::optional<bool> incrementalInForce;
};

// The block's words as a keyword handler reads them: read-only, by address character. A
// view of a word table, cheap to pass on to the helpers a handler calls; with an overlay,
// the overlay's words read in place of the table's. The view the parse hands the handlers
// carries the block's inserted block too, where a handler leaves a block to run after it.
class BlockWords {
public:
    explicit BlockWords(const BlockWordTable& table, const WordOverlay* overlay = nullptr,
                        InsertedBlock* inserted = nullptr)
        : m_table(&table), m_overlay(overlay), m_inserted(inserted)
    {
    }
    // The word of address c, or null for a character outside " " to "Z".
    const BlockWord* word(wchar_t c) const
    {
        if (c < L' ' || c >= L' ' + kPrimaryWordCount)
            return nullptr;
        const BlockWord* own = &m_table->words[c - L' '];
        return m_overlay ? overlaid(c, own) : ncSeenWord(own);
    }
    // True when the word of address c is present.
    bool present(wchar_t c) const
    {
        const BlockWord* w = word(c);
        return w && w->present;
    }
    // The table the view reads and the words laid over it (null: none).
    const BlockWordTable& table() const { return *m_table; }
    const WordOverlay* overlay() const { return m_overlay; }
    // The mode the words are read in when the overlay gives one.
    std::optional<bool> incremental() const { return m_overlay ? m_overlay->incremental : std::nullopt; }
    // The distance mode in force for the call when the overlay gives one.
    std::optional<bool> incrementalInForce() const { return m_overlay ? m_overlay->incrementalInForce : std::nullopt; }
    // The parsed block's inserted block; null for a view the parse did not hand out.
    InsertedBlock* insertedBlock() const { return m_inserted; }

private:
    const BlockWord* overlaid(wchar_t c, const BlockWord* own) const;
    const BlockWordTable* m_table;
    const WordOverlay* m_overlay;
    InsertedBlock* m_inserted;
};

// A copy of the words' overlay (none: an empty one) to lay more words over, for a call
// that hands on the words given with some of its own.
WordOverlay ncOverlayOf(const BlockWords& words);

// Whether the words' axis values are increments: the mode they are read in, else the mode
// in force.
bool ncWordsIncremental(const BlockWords& words);

// The distance mode in force for a move of the words: the one their overlay gives, else the
// modal state's (its incrementalMode value, 1 incremental).
int32_t ncDistanceModeInForce(const BlockWords& words);
inline bool ncIncrementalInForce(const BlockWords& words) { return ncDistanceModeInForce(words) == 1; }

// A set of records of a block word table, by index: the words of one of the two tables
// that may have been set present since its last clear (a superset of its present words),
// or the words of the live table a handler spent.
class WordSet {
public:
    void Note(int index) { m_bits[index >> 6] |= uint64_t{1} << (index & 63); }
    void Drop(int index) { m_bits[index >> 6] &= ~(uint64_t{1} << (index & 63)); }
    bool Has(int index) const { return m_bits[index >> 6] >> (index & 63) & 1; }
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (int chunk = 0; chunk < kChunks; ++chunk)
            for (uint64_t bits = m_bits[chunk]; bits; bits &= bits - 1)
                visit(chunk * 64 + __builtin_ctzll(bits));
    }
    void Clear()
    {
        for (uint64_t& b : m_bits)
            b = 0;
    }

private:
    static constexpr int kChunks = (kBlockWordCount + 63) / 64;
    uint64_t m_bits[kChunks] = {};
};

// BlockFlags bits.
constexpr int16_t kBlockFlagEndPending = 0x01;
constexpr int16_t kBlockFlagHandlerRan = 0x10;

using BlockHook = void (*)(intptr_t, intptr_t);

// Indexes of bareAxisFlags: U, V, W, X, Y, Z.
constexpr int kBareAxisCount = 6;

struct BlockState {
    int16_t ncBlockStatus = 0; // BlockFlags; cleared by the caller before each block
    int16_t moveDone = 0;      // ncBlockConsumed(); cleared by the run driver before each block
    int16_t bareAxisFlags[kBareAxisCount] = {};
    BlockHook blockPreHook = nullptr;
    BlockHook blockPostHook = nullptr;
    int16_t sequenceNumberSeen = 0;
    int16_t additionalAxisWordSeen = 0;
    // set by the machine-coordinate move handler; the block then runs the rapid move
    int16_t machineCoordMove = 0;
};

// The controller's answer to a possible macro statement (request 6000), and where the
// statement may leave a block to run after its own.
struct StatementValue {
    int16_t flag = 0;   // 0 no value; for result 14 the operator character
    double value = 0.0;
    int16_t integer = 0; // 1: the value counts as written without a decimal point
    InsertedBlock* insertedBlock = nullptr; // the parsed block's; null: a statement run outside a parse
};

struct StatementExchange {
    int32_t ncStatementOutcome = 0; // StatementResultCode, read by the parser after the request
    StatementValue value;
    wchar_t ncHeaderNameText[kWordTextChars] = {}; // a program or label name, or a statement's trace text
    // The word with digits the parser is still reading while it offers the statement (letter
    // 0: none), such as the M100 of "M100 ,V1=5."; set for the request only.
    wchar_t readingLetter = 0;
    double readingValue = 0.0;
};

// Statement results.
enum StatementResultCode : int32_t {
    kStmtNothing = 0,
    kStmtValue = 3,
    kStmtRan = 4,
    kStmtConsumedAfter = 7,
    kStmtText = 9,
    kStmtConsumedAt = 10,
    kStmtDigitsPlusValue = 11,
    kStmtEndWord = 12,
    kStmtOutputText = 13,
    kStmtOperator = 14,
    kStmtActAsG53 = 16,
    kStmtRanMoved = 6000,
    kStmtFailed = 6100,
};

// The live table and its spent set, as the look-ahead keeps them while it reads the blocks
// after the one being run.
struct SavedBlockWords {
    BlockWordTable table;
    WordSet spent;
    bool anySpent = false;
    BlockTargets targets;
    bool anyTarget = false;
};

// The live table for a caller that writes or copies it: the block's targets are written into
// it first (and dropped), so it holds the words as the handlers so far left them.
BlockWordTable& ncBlockWords();
BlockWordTable& ncBlockWordsAsRead();
// Read many times a block, so reached without a call; constant-initialised, hence safe to
// use from any static initialiser.
extern constinit BlockState g_blockState;
inline BlockState& ncBlockState() { return g_blockState; }
// The block-consumed flag: a handler that has done the block's move sets it, and after the
// handlers the parser then runs neither the move of the block's axis words nor the modal cycle.
inline int16_t& ncBlockConsumed() { return g_blockState.moveDone; }
StatementExchange& ncStatement();

// Links the chains of a table in the fixed layout.
void ncLinkWordChains(BlockWordTable& table);
void ncClearBlockWords();
// Clears the present flags of both block word tables (what a new block starts from).
void ncClearBothBlockWordTables();
// Writes the words of a kept block straight into the live table's records, word i into
// record slots[i], as storing each word did: its value as read and as written, point, sign,
// order and presence, no text; and each address's last value.
struct ScannedWord;
void ncStoreKeptWords(const ScannedWord* words, const int16_t* slots, int count);
// Whether any word of the block word table is present.
bool ncAnyBlockWordPresent();
// Spends word, a record of the live table: its presence reads absent until it is set again
// or the block ends; the table keeps the word as written.
void ncMarkWordSpent(const BlockWord& word);
// Takes a spent word, a record of the live table, back into the block: no word is written.
void ncUnmarkWordSpent(const BlockWord& word);
// Whether word, a record of the live table, is spent.
bool ncWordSpent(const BlockWord& word);
// Keeps the live table and its spent set; puts them back (each keeping its own chains).
void ncSaveBlockWords(SavedBlockWords& saved);
void ncRestoreBlockWords(const SavedBlockWords& saved);
// Copies every record and points the copies' chains at dst's own records.
void ncCopyWordTable(BlockWordTable& dst, const BlockWordTable& src);
// Copies only the present words into a table whose words are all absent: what a reader
// that tests `present` first can see of the full copy, at a fraction of its cost.
void ncCopyPresentWords(BlockWordTable& dst, const BlockWordTable& src);
