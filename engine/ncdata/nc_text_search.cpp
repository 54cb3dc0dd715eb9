// Program text searches that do not run the text: the next program header, and the word
// a jump goes to. Comments are stepped over; a target behind an optional skip that is
// switched on is not found; another program's header ends a search.
#include "ncdata/nc_text_search.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>
#include <vector>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/nc_word_defs.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/text_scan.h"
#include "mchdef/mch_definition.h"
#include "ncdata/nc_program_list.h"
#include "ncdata/nc_run_text.h"
#include "core/engine_status.h"

namespace {

constexpr size_t kBlockDetailChars = 255;

const ProgramText& text()
{
    static const ProgramText& t = prgText();
    return t;
}
wchar_t at(int64_t i) { return i < 0 ? 0 : prgCharAt(i); }

bool isBlockEnd(wchar_t c)
{
    const SyntaxChars& x = text().syntax;
    return c == 0 || c == x.endOfBlock || c == x.stopMark1 || c == x.stopMark2 || c == x.stopMark3;
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Without a program address in the machine definition, "O" and ":" head programs.
const wchar_t* programAddresses()
{
    const std::wstring& address = ncProgramNameSettings().address;
    return address.empty() ? L"O:" : address.c_str();
}

bool isProgramAddress(wchar_t c) { return c != 0 && std::wcschr(programAddresses(), c) != nullptr; }

// The program addresses of one walk, looked up once.
struct AddressSet {
    const wchar_t* chars = programAddresses();
    bool has(wchar_t c) const
    {
        for (const wchar_t* a = chars; *a; ++a)
            if (*a == c)
                return c != 0;
        return false;
    }
};

bool numberRead() { return std::fabs(cncSelection().ncAddressNumber - kNcValueNotSet) > 1e-9; }

// Asks the dialect whether a program number follows the address at i. With no dialect, or
// for a header whose dialect reads no number there (its hook does not answer the request),
// a number written directly after the address counts.
bool readsProgramNumber(int64_t i, bool header = false)
{
    wchar_t* at = const_cast<wchar_t*>(prgAt(i));
    cncSelection().ncAddressNumber = kNcValueNotSet;
    if (cncDialectAnswers())
        cncAddressNumericText(at);
    if ((header || !cncDialectAnswers()) && !numberRead() && isDigit(at[1]))
        cncSelection().ncAddressNumber = scanReadNumberAt(at + 1);
    return numberRead();
}


bool skipSwitchAllows(int level)
{
    const auto& levels = runOptions().skipLevels;
    bool anyOn = false;
    for (int16_t on : levels)
        anyOn = anyOn || on != 0;
    return !anyOn || levels[static_cast<size_t>(level - 1)] == 0;
}

// The character before the letter lets it start a word the run would read.
bool forwardCandidate(int64_t i)
{
    const wchar_t before = at(i - 1);
    if (isBlank(before) || isBlockEnd(before) || before == text().syntax.commentEnd)
        return true;
    if (before == L'/')
        return skipSwitchAllows(1);
    if (before >= L'1' && before <= L'9' && at(i - 2) == L'/')
        return skipSwitchAllows(before - L'0');
    return false;
}

bool nameMatches(const AddressTarget& target, int64_t i, bool checkFollower)
{
    const size_t length = std::wcslen(target.name);
    for (size_t k = 0; k < length; ++k)
        if (at(i + 1 + static_cast<int64_t>(k)) != target.name[k])
            return false;
    if (!checkFollower || length == 0)
        return true;
    const wchar_t last = target.name[length - 1];
    const wchar_t next = at(i + 1 + static_cast<int64_t>(length));
    if (isDigit(last))
        return !isDigit(next);
    return !isDigit(next) && !(next >= L'A' && next <= L'Z');
}

bool numberFollows(int64_t i)
{
    const wchar_t c = at(i + 1);
    return isDigit(c) || c == L'+' || c == L'-' || c == L'.';
}

// The word at i opens its block: only blanks, or a skip mark ("/" or "/n") after blanks,
// stand before it.
bool startsItsBlock(int64_t i)
{
    int64_t before = i - 1;
    if (at(before) >= L'1' && at(before) <= L'9' && at(before - 1) == L'/')
        before -= 2;
    else if (at(before) == L'/')
        before -= 1;
    return ncAtBlockStart(before) == 1;
}

// Whether the candidate letter at i is the target. Forwards a number matches by its integer
// part and a name must not run on; backwards the number must be equal and only an N name
// is checked for running on.
bool targetAt(const AddressTarget& target, int64_t i, bool forward)
{
    if (target.blockStartOnly && !startsItsBlock(i))
        return false;
    if (target.name)
        return nameMatches(target, i, forward || target.letter == L'N');
    if (!numberFollows(i))
        return false;
    const double number = scanReadNumberAt(prgAt(i + 1));
    return forward ? std::trunc(number) == std::trunc(target.value) : number == target.value;
}

bool atOtherProgram(wchar_t c, int64_t i, int* programBoundary)
{
    if (!isProgramAddress(c) || !readsProgramNumber(i))
        return false;
    if (programBoundary)
        *programBoundary = 1;
    return true;
}

// The places where a forward search for numbers of one letter stops, so that a run jumping
// back through a long program does not read it from the jump to its end and from the top
// for every jump: every letter that may start a word with a number after it (by the
// integer part of that number) and every other program's header. Built by the walk the
// search makes, so both agree; built again once the text, its edits, the dialect that
// reads program numbers or the program addresses are others.
struct ForwardStops {
    wchar_t letter = 0;
    int64_t capacity = -1;
    int64_t prgTextStart = -1, ncProgramTextEnd = -1, edits = -1;
    int32_t prgTextVersion = 0;
    int32_t controllerId = 0;
    CncHook hook = nullptr;
    bool dialect = false;
    std::wstring addresses;
    std::vector<std::pair<double, int64_t>> targets; // (integer part, position), sorted
    std::vector<int64_t> boundaries;                 // in text order

    bool describes(wchar_t l) const
    {
        const ProgramText& t = text();
        return letter == l && capacity == prgCapacity() && prgTextStart == t.prgTextStart && ncProgramTextEnd == t.ncProgramTextEnd &&
               prgTextVersion == t.prgTextVersion && edits == ncRunTextEditCount() &&
               controllerId == cncSelection().controllerId && hook == cncSelection().cncDialectHook &&
               dialect == cncDialectAnswers() && addresses == programAddresses();
    }
};

ForwardStops& forwardStops()
{
    static ForwardStops stops;
    return stops;
}

// The letter may start a word under some setting of the skip switches.
bool mayStartWord(int64_t i)
{
    const wchar_t before = at(i - 1);
    return isBlank(before) || isBlockEnd(before) || before == text().syntax.commentEnd || before == L'/' ||
           (before >= L'1' && before <= L'9' && at(i - 2) == L'/');
}

const ForwardStops& stopsFor(wchar_t letter)
{
    ForwardStops& x = forwardStops();
    if (x.describes(letter))
        return x;
    const ProgramText& t = text();
    x.letter = letter;
    x.capacity = prgCapacity();
    x.prgTextStart = t.prgTextStart;
    x.ncProgramTextEnd = t.ncProgramTextEnd;
    x.prgTextVersion = t.prgTextVersion;
    x.edits = ncRunTextEditCount();
    x.controllerId = cncSelection().controllerId;
    x.hook = cncSelection().cncDialectHook;
    x.dialect = cncDialectAnswers();
    x.addresses = programAddresses();
    x.targets.clear();
    x.boundaries.clear();
    const wchar_t open = t.syntax.commentStart;
    const AddressSet addresses;
    for (int64_t i = 0; i < t.ncProgramTextEnd; ++i) {
        const wchar_t c = prgCharAt(i);
        if (c != open && c != letter && !addresses.has(c))
            continue; // most characters: nothing the search stops at
        if (c == open && c != 0) {
            while (i + 1 < t.ncProgramTextEnd && at(i + 1) != t.syntax.commentEnd && !isBlockEnd(at(i + 1)))
                ++i;
            continue;
        }
        if (c == letter) {
            if (mayStartWord(i) && numberFollows(i)) {
                const double number = std::trunc(scanReadNumberAt(prgAt(i + 1)));
                if (!std::isnan(number)) // NaN equals no value
                    x.targets.emplace_back(number, i);
            }
            continue;
        }
        if (addresses.has(c) && readsProgramNumber(i))
            x.boundaries.push_back(i);
    }
    std::sort(x.targets.begin(), x.targets.end());
    return x;
}

// Whether the stops answer this search as the walk would: a number of a letter that is no
// program address, from a block start (where no comment is open) to at most the text end.
bool stopsAnswer(const AddressTarget& target, int64_t start, int64_t end)
{
    return !target.name && std::isfinite(target.value) && !isProgramAddress(target.letter) && start >= 0 &&
           end <= text().ncProgramTextEnd && (start == 0 || isBlockEnd(at(start - 1)));
}

int64_t findByStops(const AddressTarget& target, int64_t start, int64_t end, int* programBoundary)
{
    const ForwardStops& x = stopsFor(target.letter);
    const double key = std::trunc(target.value);
    auto b = std::lower_bound(x.boundaries.begin(), x.boundaries.end(), start);
    const int64_t limit = std::min(end, b != x.boundaries.end() ? *b : end);
    for (auto it = std::lower_bound(x.targets.begin(), x.targets.end(), std::make_pair(key, start));
         it != x.targets.end() && it->first == key && it->second < limit; ++it)
        if (forwardCandidate(it->second) && (!target.blockStartOnly || startsItsBlock(it->second)))
            return it->second;
    if (b != x.boundaries.end() && *b < end && programBoundary)
        *programBoundary = 1;
    return kNoIndex;
}

} // namespace

void ncReportOpenComment(int64_t blockStart)
{
    std::wstring detail;
    for (int64_t i = blockStart; !isBlockEnd(at(i)) && detail.size() < kBlockDetailChars; ++i)
        detail += at(i);
    ncSetErrorText(detail.c_str());
    const MsgAtBlockScope atTheBlock(static_cast<int32_t>(blockStart - text().prgTextStart - 1));
    msgReport(kMsgCommentOpenAtEnd, 0, 0, 0);
}

int64_t ncProgramBoundaryBefore(wchar_t letter, int64_t position)
{
    if (isProgramAddress(letter) || position < 0)
        return kLetterIsProgramAddress;
    const ForwardStops& x = stopsFor(letter);
    auto b = std::upper_bound(x.boundaries.begin(), x.boundaries.end(), position);
    return b == x.boundaries.begin() ? kNoIndex : *(b - 1);
}

int ncAtBlockStart(int64_t position)
{
    if (position < 0)
        return 0;
    int64_t i = position;
    while (i > 0 && isBlank(at(i)))
        --i;
    return isBlockEnd(at(i)) ? 1 : 0;
}

namespace {

// Where the block before the one at blockStart starts; -1 at the start of the text.
int64_t previousBlockStart(int64_t blockStart)
{
    const int64_t first = text().prgTextStart;
    if (blockStart - 1 <= first)
        return kNoIndex;
    int64_t i = blockStart - 2;
    while (i >= first && !isBlockEnd(at(i)))
        --i;
    return i + 1;
}

// What the block at start holds for the header test: nothing but blanks and comments, the
// tape mark, or an end of program (M02, M30 or M99).
enum class BlockKind { Empty, ProgramEnd, Other };

BlockKind blockKindAt(int64_t start)
{
    const SyntaxChars& x = text().syntax;
    bool empty = true;
    for (int64_t i = start; i < text().ncProgramTextEnd && !isBlockEnd(at(i)); ++i) {
        const wchar_t c = at(i);
        if (c == x.commentStart && c != 0) {
            while (i + 1 < text().ncProgramTextEnd && at(i + 1) != x.commentEnd && !isBlockEnd(at(i + 1)))
                ++i;
            continue;
        }
        if (isBlank(c))
            continue;
        if (c == L'%' && empty)
            return BlockKind::ProgramEnd;
        empty = false;
        if (c == L'M' && isDigit(at(i + 1))) {
            const double code = scanReadNumberAt(prgAt(i + 1));
            if (code == 2.0 || code == 30.0 || code == 99.0)
                return BlockKind::ProgramEnd;
        }
    }
    return empty ? BlockKind::Empty : BlockKind::Other;
}

// A program letter of the definition that also calls programs (the L of a 7M) heads a
// program only where a program starts: first in the text, after the tape mark or after the
// block that ended the program before. Elsewhere the same word is a call.
bool startsProgramAt(int64_t blockStart)
{
    for (int64_t b = previousBlockStart(blockStart); b >= 0; b = previousBlockStart(b)) {
        const BlockKind kind = blockKindAt(b);
        if (kind != BlockKind::Empty)
            return kind == BlockKind::ProgramEnd;
    }
    return true;
}

bool isDefinitionProgramLetter(wchar_t c)
{
    return c != 0 && !isProgramAddress(c) && mchDef().words.ncProgramAddressLetters.find(c) != std::wstring::npos;
}

// The header test of a block's first word at i.
bool headsProgram(const AddressSet& addresses, int64_t blockStart, int64_t i)
{
    const wchar_t c = prgCharAt(i);
    if (addresses.has(c))
        return readsProgramNumber(i, true);
    return isDefinitionProgramLetter(c) && readsProgramNumber(i) && startsProgramAt(blockStart);
}

} // namespace

int64_t prgNextProgramHeader(int64_t position)
{
    const SyntaxChars x = text().syntax;
    const int64_t end = text().ncProgramTextEnd;
    const AddressSet addresses;
    const auto blockEnd = [&x](wchar_t c) {
        return c == 0 || c == x.endOfBlock || c == x.stopMark1 || c == x.stopMark2 || c == x.stopMark3;
    };
    for (int64_t blockStart = position; blockStart >= 0 && blockStart < end;) {
        int depth = 0;
        bool onlySkipMarks = true;
        int64_t i = blockStart;
        for (; i < end; ++i) {
            const wchar_t c = prgCharAt(i);
            if (!onlySkipMarks && depth == 0 && c != x.commentStart && !blockEnd(c))
                continue; // past the block's start only comments and its end matter
            if (depth > 0) {
                if (blockEnd(c)) { // the comment ends with its block: the search goes on after it
                    ncReportOpenComment(blockStart);
                    depth = 0;
                    break;
                }
                depth += c == x.commentStart ? 1 : c == x.commentEnd ? -1 : 0;
                continue;
            }
            if (c == x.commentStart && c != 0) {
                depth = 1;
                continue;
            }
            if (blockEnd(c))
                break;
            if (onlySkipMarks && headsProgram(addresses, blockStart, i))
                return blockStart;
            const bool skipLevel = c >= L'1' && c <= L'9' && at(i - 1) == L'/';
            onlySkipMarks = onlySkipMarks && (isBlank(c) || c == L'/' || skipLevel);
        }
        if (depth > 0) {
            ncReportOpenComment(blockStart);
            return kNoIndex;
        }
        blockStart = i + 1;
    }
    return kNoIndex;
}

int64_t ncFindAddressWord(const AddressTarget& target, int64_t start, int64_t end, int* programBoundary)
{
    const SyntaxChars& x = text().syntax;
    if (programBoundary)
        *programBoundary = 0;
    if (stopsAnswer(target, start, end))
        return findByStops(target, start, end, programBoundary);
    for (int64_t i = start; i >= 0 && i < end; ++i) {
        const wchar_t c = at(i);
        if (c == x.commentStart && c != 0) {
            while (i + 1 < end && at(i + 1) != x.commentEnd && !isBlockEnd(at(i + 1)))
                ++i;
            continue;
        }
        if (c == target.letter && forwardCandidate(i)) {
            if (targetAt(target, i, true))
                return i;
            continue;
        }
        if (atOtherProgram(c, i, programBoundary))
            return kNoIndex;
    }
    return kNoIndex;
}

int64_t ncFindAddressWordBackward(const AddressTarget& target, int64_t begin, int64_t start, int* programBoundary)
{
    const SyntaxChars& x = text().syntax;
    if (programBoundary)
        *programBoundary = 0;
    for (int64_t i = start; i >= begin && i > 0; --i) {
        const wchar_t c = at(i);
        if (c == x.commentEnd && c != 0) {
            while (i - 1 >= begin && at(i - 1) != x.commentStart && !isBlockEnd(at(i - 1)))
                --i;
            continue;
        }
        const wchar_t before = at(i - 1);
        if (c == target.letter && (isBlank(before) || isBlockEnd(before) || i - 1 == begin)) {
            if (targetAt(target, i, false))
                return i;
            continue;
        }
        if (atOtherProgram(c, i, programBoundary))
            return kNoIndex;
    }
    return kNoIndex;
}
