// Program text searches that do not run the text: the next program header, and the word
// a jump goes to. Comments are stepped over; a target behind an optional skip that is
// switched on is not found; another program's header ends a search.
#include "ncdata/nc_text_search.h"

#include <cmath>
#include <cwchar>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/nc_word_defs.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/text_scan.h"
#include "ncdata/nc_program_list.h"

namespace {

constexpr size_t kBlockDetailChars = 255;

const ProgramText& text() { return prgText(); }
wchar_t at(int64_t i) { return i < 0 ? 0 : text().storage[static_cast<size_t>(i)]; }

bool isBlockEnd(wchar_t c)
{
    const SyntaxChars& x = text().syntax;
    return c == 0 || c == x.endOfBlock || c == x.stopMark1 || c == x.stopMark2 || c == x.stopMark3;
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isProgramAddress(wchar_t c)
{
    const std::wstring& address = ncProgramNameSettings().address;
    return c != 0 && (address.empty() ? c == L'O' : address.find(c) != std::wstring::npos);
}

// Asks the dialect whether a program number follows the address at i.
bool readsProgramNumber(int64_t i)
{
    cncSelection().addressNumericValue = kNcValueNotSet;
    cncAddressNumericText(const_cast<wchar_t*>(&text().storage[static_cast<size_t>(i)]));
    return std::fabs(cncSelection().addressNumericValue - kNcValueNotSet) > 1e-9;
}

void reportOpenComment(int64_t blockStart)
{
    std::wstring detail;
    for (int64_t i = blockStart; !isBlockEnd(at(i)) && detail.size() < kBlockDetailChars; ++i)
        detail += at(i);
    ncSetErrorText(detail.c_str());
    msgReport(kMsgOpenComment, 0, 0, kMsgNoBlockPosition);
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

// Whether the candidate letter at i is the target. Forwards a number matches by its integer
// part and a name must not run on; backwards the number must be equal and only an N name
// is checked for running on.
bool targetAt(const AddressTarget& target, int64_t i, bool forward)
{
    if (target.blockStartOnly && !ncAtBlockStart(i - 1))
        return false;
    if (target.name)
        return nameMatches(target, i, forward || target.letter == L'N');
    if (!numberFollows(i))
        return false;
    const double number = scanReadNumberAt(&text().storage[static_cast<size_t>(i + 1)]);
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

} // namespace

int ncAtBlockStart(int64_t position)
{
    if (position < 0)
        return 0;
    int64_t i = position;
    while (i > 0 && isBlank(at(i)))
        --i;
    return isBlockEnd(at(i)) ? 1 : 0;
}

int64_t prgNextProgramHeader(int64_t position)
{
    const SyntaxChars& x = text().syntax;
    const int64_t end = text().endOfText;
    for (int64_t blockStart = position; blockStart >= 0 && blockStart < end;) {
        int depth = 0;
        bool onlySkipMarks = true;
        int64_t i = blockStart;
        for (; i < end; ++i) {
            const wchar_t c = at(i);
            if (depth > 0) {
                if (isBlockEnd(c)) {
                    reportOpenComment(blockStart);
                    return -1;
                }
                depth += c == x.commentStart ? 1 : c == x.commentEnd ? -1 : 0;
                continue;
            }
            if (c == x.commentStart && c != 0) {
                depth = 1;
                continue;
            }
            if (isBlockEnd(c))
                break;
            if (onlySkipMarks && isProgramAddress(c) && readsProgramNumber(i))
                return blockStart;
            const bool skipLevel = c >= L'1' && c <= L'9' && at(i - 1) == L'/';
            onlySkipMarks = onlySkipMarks && (isBlank(c) || c == L'/' || skipLevel);
        }
        if (depth > 0) {
            reportOpenComment(blockStart);
            return -1;
        }
        blockStart = i + 1;
    }
    return -1;
}

int64_t ncFindAddressWord(const AddressTarget& target, int64_t start, int64_t end, int* programBoundary)
{
    const SyntaxChars& x = text().syntax;
    if (programBoundary)
        *programBoundary = 0;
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
            return -1;
    }
    return -1;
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
            return -1;
    }
    return -1;
}
