// Loops, searches and jumps of the macro program flow on the engine's program text.
#include "macro/program_flow.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <utility>
#include <vector>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/text_scan.h"
#include "macro/macro_values.h"
#include "ncdata/nc_run_text.h"

namespace {

FlowLevel g_levels[kFlowLevels];
int32_t g_current = 0;
constexpr int32_t kFnFlowCalls = 221;
constexpr int32_t kFnFlowEnd = 222;

int64_t blockEndFrom(int64_t position)
{
    const ProgramText& t = prgText();
    while (position < t.endOfText && !prgIsBlockEnd(t.storage[static_cast<size_t>(position)]))
        ++position;
    return position;
}

int64_t blockStartOf(int64_t position)
{
    const ProgramText& t = prgText();
    while (position > t.bufferStart + 1 && !prgIsBlockEnd(t.storage[static_cast<size_t>(position - 1)]))
        --position;
    return position;
}

int64_t skipComment(int64_t i)
{
    const ProgramText& t = prgText();
    for (; i < t.endOfText; ++i) {
        const wchar_t c = t.storage[static_cast<size_t>(i)];
        if (c == t.syntax.commentEnd || prgIsBlockEnd(c))
            return i;
    }
    return i;
}

// The sequence number a block starts with, or false when it has none of this letter.
bool blockSequence(int64_t start, wchar_t letter, double& value)
{
    const wchar_t* p = prgAt(start);
    while (*p == L' ' || *p == L'\t' || *p == L'/')
        ++p;
    if (*p != letter)
        return false;
    value = scanReadNumberAt(p + 1);
    return true;
}

constexpr double kSequenceTolerance = 1e-4;

int64_t findSequence(int64_t from, int64_t to, wchar_t letter, double value)
{
    const ProgramText& t = prgText();
    for (int64_t start = from; start < to && start < t.endOfText; start = blockEndFrom(start) + 1) {
        double number = 0.0;
        if (blockSequence(start, letter, number) && std::fabs(number - value) < kSequenceTolerance)
            return start;
    }
    return -1;
}

constexpr int64_t kNotIndexed = -2;

// Every block start of the text and the blocks that open with a sequence number of one
// letter, so that a jump back does not read the program from the jump to its end and then
// from the top. Built on the first jump and again once the text is another: another
// load, another length or buffer, or an edit mirrored into it.
struct SequenceIndex {
    wchar_t letter = 0;
    const wchar_t* text = nullptr;
    int64_t bufferStart = -1, endOfText = -1, edits = -1;
    int32_t loadSerial = 0;
    std::vector<int64_t> blockStarts;                // in text order
    std::vector<std::pair<double, int64_t>> numbers; // (number, block start), in order

    bool describes(const ProgramText& t, wchar_t l) const
    {
        return letter == l && text == t.storage.data() && bufferStart == t.bufferStart &&
               endOfText == t.endOfText && loadSerial == t.loadSerial && edits == ncRunTextEditCount();
    }
};

SequenceIndex& sequenceIndex()
{
    static SequenceIndex index;
    return index;
}

const SequenceIndex& indexFor(wchar_t letter)
{
    const ProgramText& t = prgText();
    SequenceIndex& x = sequenceIndex();
    if (x.describes(t, letter))
        return x;
    x.letter = letter;
    x.text = t.storage.data();
    x.bufferStart = t.bufferStart;
    x.endOfText = t.endOfText;
    x.loadSerial = t.loadSerial;
    x.edits = ncRunTextEditCount();
    x.blockStarts.clear();
    x.numbers.clear();
    for (int64_t start = t.bufferStart + 1; start < t.endOfText; start = blockEndFrom(start) + 1) {
        x.blockStarts.push_back(start);
        double number = 0.0;
        if (blockSequence(start, letter, number) && std::isfinite(number)) // others match no value
            x.numbers.emplace_back(number, start);
    }
    std::sort(x.numbers.begin(), x.numbers.end());
    return x;
}

// The first block at or after current whose number matches, else the first from the top;
// kNotIndexed where the index cannot answer as the scan would (current is not a block
// start of the text, or the value no number can match).
int64_t indexedSequence(int64_t current, wchar_t letter, double value)
{
    if (!std::isfinite(value))
        return kNotIndexed;
    const SequenceIndex& x = indexFor(letter);
    if (!std::binary_search(x.blockStarts.begin(), x.blockStarts.end(), current))
        return kNotIndexed;
    int64_t ahead = -1, fromTop = -1;
    // a range twice the tolerance wide: the test below, as the scan makes it, decides
    const double wide = 2.0 * kSequenceTolerance;
    auto it = std::lower_bound(x.numbers.begin(), x.numbers.end(), std::make_pair(value - wide, int64_t{-1}));
    for (; it != x.numbers.end() && it->first < value + wide; ++it) {
        if (std::fabs(it->first - value) >= kSequenceTolerance)
            continue;
        int64_t& nearest = it->second >= current ? ahead : fromTop;
        if (nearest < 0 || it->second < nearest)
            nearest = it->second;
    }
    return ahead >= 0 ? ahead : fromTop;
}

} // namespace

FlowLevel& ncFlowLevel() { return g_levels[g_current]; }
FlowLevel& ncFlowLevelAt(int32_t level) { return g_levels[std::clamp(level, 0, kFlowLevels - 1)]; }
int32_t ncCallLevel() { return g_current; }
void ncSetCallLevel(int32_t level) { g_current = std::clamp(level, 0, kFlowLevels - 1); }

void ncResetFlowLevels()
{
    for (FlowLevel& level : g_levels)
        level = FlowLevel{};
    g_current = 0;
}

int64_t ncRunningBlockStart()
{
    const int64_t fetched = runState().fetchedBlock;
    return fetched >= 0 ? fetched : prgText().currentBlock.start;
}

int64_t ncJumpToText(int64_t position)
{
    ProgramText& t = prgText();
    t.cursor.cursor = position;
    prgFindBlockBounds();
    prgFindWordBounds();
    prgMakeCursorBlockCurrent();
    return t.currentBlock.end;
}

void ncLoopDo(double number)
{
    if (ncFlowLevel().openLoops >= kMaxOpenLoops)
        return; // the sixth loop is refused when it opens
    LoopRecord& loop = ncFlowLevel().loops[ncFlowLevel().openLoops];
    loop.number = number;
    loop.whileStart = blockStartOf(ncRunningBlockStart());
    loop.bodyStart = blockEndFrom(loop.whileStart) + 1;
}

long ncLoopWhile(double number)
{
    for (int i = 0; i < ncFlowLevel().openLoops; ++i) {
        if (ncFlowLevel().loops[i].number == number) {
            msgReport(kMsgLoopNumberOpen, 0, msgLocation(kFnFlowCalls, 0), 0);
            return -1;
        }
    }
    if (ncFlowLevel().openLoops >= kMaxOpenLoops) {
        msgReport(kMsgTooManyLoops, 0, msgLocation(kFnFlowCalls, 0), 0);
        return -1;
    }
    LoopRecord& loop = ncFlowLevel().loops[ncFlowLevel().openLoops];
    loop.loopEnd = prgText().currentBlock.start - 2;
    ncJumpToText(loop.bodyStart);
    ++ncFlowLevel().openLoops;
    return 0;
}

long ncLoopEnd(double number)
{
    if (ncFlowLevel().openLoops <= 0)
        return msgReport(kMsgEndWithoutLoop, 0, msgLocation(kFnFlowEnd, 1), 0);
    const LoopRecord& loop = ncFlowLevel().loops[--ncFlowLevel().openLoops];
    if (loop.number != number)
        return msgReport(kMsgEndWithoutLoop, 0, msgLocation(kFnFlowEnd, 2), 0);
    ncJumpToText(loop.whileStart);
    return 0;
}

void ncLoopDropLeft()
{
    const int64_t current = prgText().currentBlock.start;
    int kept = 0;
    for (int i = 0; i < ncFlowLevel().openLoops; ++i) {
        const LoopRecord& loop = ncFlowLevel().loops[i];
        if (current >= loop.whileStart && current < loop.loopEnd)
            ncFlowLevel().loops[kept++] = loop;
    }
    ncFlowLevel().openLoops = kept;
}

int64_t ncSearchText(const wchar_t* text)
{
    const ProgramText& t = prgText();
    const size_t length = std::wcslen(text);
    for (int64_t i = t.currentBlock.start; i + static_cast<int64_t>(length) <= t.endOfText; ++i) {
        const wchar_t c = t.storage[static_cast<size_t>(i)];
        if (c == t.syntax.commentStart && c != 0) {
            i = skipComment(i + 1);
            continue;
        }
        if (std::wcsncmp(&t.storage[static_cast<size_t>(i)], text, length) == 0) {
            ncJumpToText(blockEndFrom(i) + 1);
            return i + static_cast<int64_t>(length);
        }
    }
    return -1;
}

int64_t ncGotoWord(wchar_t letter, double value)
{
    const ProgramText& t = prgText();
    if (std::fabs(value) <= 1e-10 || t.storage.empty())
        return -1;
    const int64_t current = t.currentBlock.start;
    int64_t target = indexedSequence(current, letter, value);
    if (target == kNotIndexed) {
        target = findSequence(current, t.endOfText, letter, value);
        if (target < 0)
            target = findSequence(t.bufferStart + 1, current, letter, value);
    }
    if (target >= 0)
        ncJumpToText(target);
    return target;
}


std::wstring ncReadLabel(const wchar_t* text, size_t maxChars)
{
    std::wstring label;
    if (!text)
        return label;
    const bool digits = *text >= L'0' && *text <= L'9';
    const SyntaxChars& chars = prgText().syntax;
    for (const wchar_t* p = text; *p && label.size() < maxChars; ++p) {
        const wchar_t c = *p;
        if (c == L' ' || c == L'\t' || c == L'(' || prgIsBlockEnd(c) || c == chars.commentStart)
            break;
        if (digits && c >= L'A' && c <= L'Z')
            break;
        label += c;
    }
    return label;
}

namespace {

// Whether the block at start opens with the label (a letter, then the label's text).
bool blockHasLabel(int64_t start, wchar_t letter, const std::wstring& label)
{
    const wchar_t* p = prgAt(start);
    while (*p == L' ' || *p == L'\t' || *p == L'/')
        ++p;
    return *p == letter && ncReadLabel(p + 1, label.size() + 1) == label;
}

} // namespace

int64_t ncGotoLabel(wchar_t letter, const std::wstring& label, int direction)
{
    const ProgramText& t = prgText();
    if (label.empty() || t.storage.empty())
        return -1;
    const int64_t current = blockStartOf(t.currentBlock.start);
    int64_t target = -1;
    if (direction > 0) {
        for (int64_t start = current; start < t.endOfText; start = blockEndFrom(start) + 1)
            if (blockHasLabel(start, letter, label)) {
                target = start;
                break;
            }
    } else {
        for (int64_t start = t.bufferStart + 1; start < current && start < t.endOfText;
             start = blockEndFrom(start) + 1)
            if (blockHasLabel(start, letter, label))
                target = start; // the nearest one before the current block
    }
    if (target >= 0)
        ncJumpToText(target);
    return target;
}
