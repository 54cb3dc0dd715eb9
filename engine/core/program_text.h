// The interpreter's program text: one wide-character buffer holding the main program and
// the macro-library texts behind it, the loaders that fill it, and the cursor and block
// bounds with which the run driver walks it. Positions are indices into the buffer, so
// growing the buffer never invalidates them.
#pragma once

#include "core/engine_status.h"
#include <cstdint>
#include <string>
#include <vector>

// Loader results.
constexpr long kPrgOk = 0;
constexpr long kPrgBufferFull = -1050;

constexpr int32_t kLoadSerialLoading = -2;
constexpr int kMaxSubstitutionPairs = 16;
constexpr int kMaxTextFilters = 40;

// Character classes of the block scanner.
enum CharClass : uint8_t {
    kClassWordLetter = 10,
    kClassNumber = 11,
    kClassBlockEnd = 12,
    kClassOther = 13,
    kClassBlank = 14,
};

// Syntax characters (machine-definition settings; these are the defaults).
struct SyntaxChars {
    wchar_t endOfBlock = L'\n';
    wchar_t stopMark1 = 1; // breakpoint
    wchar_t stopMark2 = 2; // written by sub-program and macro calls
    wchar_t stopMark3 = 3; // written by loops
    wchar_t endMark = 0;
    wchar_t commentStart = L'(';
    wchar_t commentEnd = L')';
    wchar_t thirdStop = 0;
};

struct TextFilter {
    bool regex = false;
    std::wstring pattern;     // at most 128 characters
    std::wstring replacement; // at most 130 characters
};

struct TextSpan {
    int64_t start = 0;
    int64_t end = 0; // position of the block's end-of-block character
};

struct CursorRecord {
    int64_t cursor = 0;
    int64_t blockStart = 0;
    int64_t blockEnd = 0;
    wchar_t rememberedChar = 0;
    int64_t rememberedOffset = 0;
    int64_t rememberedColumn = 0;
};

// The motion-record file's name and a count of its changes: the record writer checks the
// name before every record it puts, and compares names only after a change.
class MotionRecordFile {
public:
    const std::wstring& name() const { return name_; }
    uint64_t changes() const { return changes_; }
    void set(std::wstring name)
    {
        name_ = std::move(name);
        ++changes_;
    }

private:
    std::wstring name_;
    uint64_t changes_ = 0;
};

struct ProgramText {
    std::vector<wchar_t> storage; // capacity in characters = storage.size()
    int64_t prgTextStart = 0; // the leading end mark, the slot before the first character
    int64_t programEnd = 0;
    int64_t ncProgramTextEnd = 0;   // the trailing end mark, one past the last character
    std::vector<TextSpan> libraries;
    bool prgMaclibLoaded = false;
    int32_t prgTextVersion = 0;
    int32_t prgLoadGeneration = 0;
    CursorRecord cursor;
    TextSpan currentBlock;
    int64_t currentCursor = 0;
    TextSpan readPointer;
    std::vector<std::pair<wchar_t, wchar_t>> substitutions;
    bool lineContinuation = false;
    wchar_t continuationChar = 0;
    std::vector<TextFilter> filters;
    std::vector<std::wstring> maclibFiles; // the macro-library list
    std::wstring programPath;              // the registered NC program path
    MotionRecordFile motionRecordFile;
    SyntaxChars syntax;
    uint8_t classes[256] = {};
    uint8_t blockEndChars[4] = {}; // the characters of class kClassBlockEnd (the four syntax
    size_t blockEndCount = 0;      // characters at most; 0: more), from the same table
    bool prepared = false;
};

ProgramText& prgText();
// The buffer by position. Code outside the loaders reads and writes the text through these
// (and through prgAt for a block's characters), never through the buffer itself.
bool prgHasBuffer();
int64_t prgCapacity();
wchar_t prgCharAt(int64_t position);
void prgSetCharAt(int64_t position, wchar_t c);
// The first block end at or after a position (bounded by the text end, which it returns
// when no block end comes first).
int64_t prgBlockEndFrom(int64_t position);
// The position of a character handed out by prgAt, or -1 for text outside the buffer.
int64_t prgPositionOf(const wchar_t* p);
// The characters of [from, to).
std::wstring prgTextRange(int64_t from, int64_t to);
// The text of the block the run driver fetches: it stays in place while the block runs,
// whatever else is read meanwhile (prgAt's text stays in place until the next read far off).
const wchar_t* prgAtFetched(int64_t position);
// The same for the block whose span the cursor found when it came into it.
const wchar_t* prgAtFetched(int64_t position, const TextSpan& block);
// Takes the block at `position` (its span found by the cursor) as the fetched one without
// reading it: prgAtFetched and prgAt then see it as if it had been read.
void prgFetchedInText(int64_t position, const TextSpan& block);

// A program of at least this many characters, all of them one byte wide, is held as bytes
// paged from a private file, a few megabytes of them resident whatever the program's length
// (the readers see wide characters decoded around the blocks they read). A shorter or wider
// program is held whole, four bytes a character.
constexpr int64_t kCompactTextFromChars = 1 << 20;
// Changes that limit (tests) and tells whether the loaded text is held as bytes.
void prgSetCompactTextFrom(int64_t chars);
int64_t prgCompactTextFrom();
bool prgTextIsCompact();
// Holds the text as wide characters again: before edits that move it.
void prgExpandText();
// Holds the given bytes (one character each, the end marks included) as the text, which the
// caller then lays out; the wide buffer is freed.
void prgHoldCompactText(const uint8_t* chars, int64_t count);
void mchInitCharClasses();
int prgCharClass(wchar_t c);
bool prgIsBlockEnd(wchar_t c);
bool prgIsEmpty();
// The text at a position (zero-terminated at the trailing end mark).
const wchar_t* prgAt(int64_t position);
// The characters of an object's block at a position of the run text, with the channel whose
// text it is (the one the interpreter runs: 0); null and channel -1 for a position outside
// the program's text (0: none).
const wchar_t* prgObjectAt(int64_t position, int32_t* channel);
wchar_t* prgAtMutable(int64_t position);

long prgBufferResize(int64_t capacity);
// 0 for a text file (no NUL in it), with its character count when asked.
long prgCheckTextFile(const wchar_t* path, int64_t* chars = nullptr);
// Loading a program drops the macro call stack; the session, which owns that stack's
// reset, installs it here when the engine library loads.
void prgSetCallStackReset(void (*reset)());
void prgResetCallStack();

long prgOpenProgram(const wchar_t* path);
long prgLoadProgramWithRecords(const wchar_t* path);
long prgLoadProgramFile(const wchar_t* path);
long prgLoadMaclib();
void prgFreeBuffer();

void prgFindBlockBounds();
// The word around the cursor: from the last word letter at or before it to the character
// before the next one, within the cursor's block (found when asked: the cursor moves with
// every block run, its word is read far more rarely).
TextSpan prgCursorWord();
// Makes the cursor record's block the current block and the read pointer.
void prgMakeCursorBlockCurrent();
long prgCursorToNextBlock();
long prgCursorToCurrentBlock();
// Puts the cursor on the first text character and makes that block current.
void prgCursorToTop();
// Makes the first block the one the next fetch reads (moving the cursor there only when
// force is set or it is elsewhere).
void prgRewindToTop(bool force);
// The executing block's text position, and its offset from the buffer start less one.
int64_t prgCurrentBlockText();
int32_t prgCurrentBlockOffset();
// Start of the block being run (the one the driver fetched last).
int64_t ncCurrentBlockPos();
// The block text from a position up to its end-of-block character, at most maxChars.
std::wstring prgBlockTextAt(int64_t position, size_t maxChars);
// The same into `text`, whose room is kept from block to block; false when the block is
// longer than the block buffer, and the copy holds only its first part.
bool prgCopyBlockText(std::wstring& text, int64_t position, size_t maxChars);
// The text of a block whose end is known (the cursor's block, say) into `text`, without
// looking for the end again; false as above.
bool prgCopyBlockSpan(std::wstring& text, const TextSpan& block);
