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
#include "ncdata/nc_text_search.h"
#include "ncdata/program_index.h"
#include "core/engine_status.h"

namespace {

// One record per call level; g_current picks the running one. It is changed by ncSetCallLevel,
// which clamps it, and by the reset, so it stays a valid index.
FlowLevel g_levels[kFlowLevels];
int32_t g_current = 0;
constexpr int32_t kFnFlowCalls = 221;
constexpr int32_t kFnFlowEnd = 222;

int64_t blockEndFrom(int64_t position) { return prgBlockEndFrom(position); }

// Walks back until the character before the position ends a block, or to the first character of
// the text at prgTextStart + 1. A position already at a block start comes back unchanged.
int64_t blockStartOf(int64_t position)
{
    const ProgramText& t = prgText();
    while (position > t.prgTextStart + 1 && !prgIsBlockEnd(prgCharAt(position - 1)))
        --position;
    return position;
}

// An unclosed comment stops at its block end, so it cannot swallow the blocks after it.
int64_t skipComment(int64_t i)
{
    const ProgramText& t = prgText();
    for (; i < t.ncProgramTextEnd; ++i) {
        const wchar_t c = prgCharAt(i);
        if (c == t.syntax.commentEnd || prgIsBlockEnd(c))
            return i;
    }
    return i;
}

// Whether the program text at i reads the given characters.
bool textAt(int64_t i, const wchar_t* text, size_t length)
{
    // There is no bounds test here; the caller keeps the whole length inside the text.
    for (size_t k = 0; k < length; ++k)
        if (prgCharAt(i + static_cast<int64_t>(k)) != text[k])
            return false;
    return true;
}

} // namespace

FlowLevel& ncFlowLevel() { return g_levels[g_current]; }
// A level out of range yields the nearest existing record: -1 gives level 0 and 40 gives level 32.
FlowLevel& ncCallLevelRecord(int32_t level) { return g_levels[std::clamp(level, 0, kFlowLevels - 1)]; }
double& ncCurrentProgramNumber() { return ncFlowLevel().programNumber; }
int32_t ncCallDepth() { return g_current; }
void ncSetCallLevel(int32_t level) { g_current = std::clamp(level, 0, kFlowLevels - 1); }

void ncResetFlowLevels()
{
    for (FlowLevel& level : g_levels)
        level = FlowLevel{};
    g_current = 0;
}

void ncMarkNextBlockEnd(wchar_t mark)
{
    ProgramText& t = prgText();
    const int64_t end = t.currentBlock.end;
    // Only a plain end of block is replaced, so a stop mark already standing there is kept.
    if (mark != 0 && end >= 0 && end < t.ncProgramTextEnd && prgCharAt(end) == t.syntax.endOfBlock)
        prgSetCharAt(end, mark);
}

// The cursor must be set before the bounds are sought, and the bounds found before the block is
// made current.
int64_t ncJumpToText(int64_t position)
{
    ProgramText& t = prgText();
    t.cursor.cursor = position;
    prgFindBlockBounds();
    prgMakeCursorBlockCurrent();
    return t.currentBlock.end;
}

// Fills the next free record without counting it as open; ncLoopWhile does that. Both use the same
// index, so this must run first for the same loop.
void ncLoopDo(double number)
{
    if (ncFlowLevel().openLoops >= kMaxOpenLoops)
        return; // the sixth loop is refused when it opens
    LoopRecord& loop = ncFlowLevel().loops[ncFlowLevel().openLoops];
    loop.number = number;
    loop.whileStart = blockStartOf(ncCurrentBlockPos());
    loop.bodyStart = blockEndFrom(loop.whileStart) + 1;
}

// Opens the record ncLoopDo prepared. A number already open on this call level, or a sixth loop,
// is reported and leaves the count unchanged.
long ncLoopWhile(double number)
{
    for (int i = 0; i < ncFlowLevel().openLoops; ++i) {
        if (ncFlowLevel().loops[i].number == number) {
            msgReport(kMsgLoopNumberOpen, 0, msgLocation(kFnFlowCalls, 0), 0);
            return kEngFailed;
        }
    }
    if (ncFlowLevel().openLoops >= kMaxOpenLoops) {
        msgReport(kMsgTooManyLoops, 0, msgLocation(kFnFlowCalls, 0), 0);
        return kEngFailed;
    }
    LoopRecord& loop = ncFlowLevel().loops[ncFlowLevel().openLoops];
    ncMarkNextBlockEnd(prgText().syntax.stopMark3); // where the loop ends, for a step out
    // Mark and loopEnd both use the current block, so they must be set before the jump moves it. A
    // block starting at 500 gives a loopEnd of 498.
    loop.loopEnd = prgText().currentBlock.start - 2;
    ncJumpToText(loop.bodyStart);
    ++ncFlowLevel().openLoops;
    return 0;
}

long ncLoopEnd(double number)
{
    if (ncFlowLevel().openLoops <= 0)
        return msgReport(kMsgEndWithoutLoop, 0, msgLocation(kFnFlowEnd, 1), 0);
    // The loop is closed before its number is compared, so a mismatch also leaves one loop fewer
    // open. The record itself stays readable in the array.
    const LoopRecord& loop = ncFlowLevel().loops[--ncFlowLevel().openLoops];
    if (loop.number != number)
        return msgReport(kMsgEndWithoutLoop, 0, msgLocation(kFnFlowEnd, 2), 0);
    // Goes back to the WHILE block so that it is run again. Had the loop stayed open, ncLoopWhile
    // would refuse its number as already in use.
    ncJumpToText(loop.whileStart);
    return 0;
}

// Keeps the open loops whose text still holds the current block and closes the others, moving the
// kept records down in place and in order.
void ncLoopDropLeft()
{
    const int64_t current = prgText().currentBlock.start;
    int kept = 0;
    for (int i = 0; i < ncFlowLevel().openLoops; ++i) {
        const LoopRecord& loop = ncFlowLevel().loops[i];
        if (current >= loop.whileStart && current < loop.loopEnd)
            ncFlowLevel().loops[kept++] = loop;
    }
    const bool dropped = kept < ncFlowLevel().openLoops;
    ncFlowLevel().openLoops = kept;
    // a step out of the loops a jump has left stops after the jump
    const RunState& run = engRunState();
    const int32_t level = ncCallDepth();
    // The level is tested against kStepLevels before it indexes stepIds, since there may be more
    // call levels than step levels.
    if (dropped && run.stepMode == 2 && level < kStepLevels && run.stepIds[level] > 0)
        ncMarkNextBlockEnd(prgText().syntax.stopMark3);
}

// A hit at 120 for a text of 4 characters returns 124, while the block after the one holding the
// hit becomes current. Without a hit nothing moves.
int64_t ncSearchText(const wchar_t* text)
{
    const ProgramText& t = prgText();
    const size_t length = std::wcslen(text);
    for (int64_t i = t.currentBlock.start; i + static_cast<int64_t>(length) <= t.ncProgramTextEnd; ++i) {
        const wchar_t c = prgCharAt(i);
        // A syntax without comments can have 0 as its start character, which must not match a 0 in
        // the text.
        if (c == t.syntax.commentStart && c != 0) {
            // The index lands on the comment's end character and the loop's own step moves past
            // it.
            i = skipComment(i + 1);
            continue;
        }
        if (textAt(i, text, length)) {
            ncJumpToText(blockEndFrom(i) + 1);
            return i + static_cast<int64_t>(length);
        }
    }
    return kNoIndex;
}

int64_t ncSearchSequenceTarget(wchar_t letter, double value)
{
    const ProgramText& t = prgText();
    // Zero names no target, and without a loaded buffer there is nothing to search.
    if (std::fabs(value) <= 1e-10 || !prgHasBuffer())
        return kNoIndex;
    const int64_t current = t.currentBlock.start;
    // a jump stays in the program it is made in: the top is the block after the place where
    // a search from before would have stopped at this program
    int64_t header = ncProgramBoundaryBefore(letter, current);
    if (header == kLetterIsProgramAddress)
        header = ncProgramHeaderBefore(current);
    // With no header found before the current block, the program's top is the start of the text.
    const int64_t top = header >= 0 ? blockEndFrom(header) + 1 : t.prgTextStart + 1;
    int boundary = 0;
    if (value < 0.0)
        return ncFindAddressWordBackward(AddressTarget{letter, -value, nullptr, true}, top, current - 1, &boundary);
    // a sequence number opens its block: an N word further in names no target
    const AddressTarget target{letter, value, nullptr, true};
    const int64_t from = std::max(current, top);
    const int64_t ahead = ncFindAddressWord(target, from, t.ncProgramTextEnd, &boundary);
    // With the top at 100 and the current block at 300, the search runs from 300 onward, then from
    // 100 to 300.
    return ahead >= 0 ? ahead : ncFindAddressWord(target, top, from, &boundary);
}

int64_t ncGotoWord(wchar_t letter, double value)
{
    const int64_t target = ncSearchSequenceTarget(letter, value);
    if (target >= 0)
        ncJumpToText(target);
    return target;
}

// A label starting with a digit ends at a capital letter, so "10X5" gives "10", while "AB1" is
// read whole. A null text gives an empty label.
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
    // Leading blanks and slashes do not count as the block's opening.
    while (*p == L' ' || *p == L'\t' || *p == L'/')
        ++p;
    // Reading one character more than the label holds keeps a prefix from matching: for label
    // "10", the text "100" is read as "100" and differs.
    return *p == letter && ncReadLabel(p + 1, label.size() + 1) == label;
}

} // namespace

// Scans block by block over the whole text, not just the running program as ncSearchSequenceTarget
// does.
int64_t ncGotoLabel(wchar_t letter, const std::wstring& label, int direction)
{
    const ProgramText& t = prgText();
    if (label.empty() || !prgHasBuffer())
        return kNoIndex;
    // The scan steps from block to block, so it has to begin at a true block start.
    const int64_t current = blockStartOf(t.currentBlock.start);
    int64_t target = -1;
    if (direction > 0) {
        for (int64_t start = current; start < t.ncProgramTextEnd; start = blockEndFrom(start) + 1)
            if (blockHasLabel(start, letter, label)) {
                target = start;
                break;
            }
    } else {
        // Runs on after a match, so a later one replaces it and the last before the current block
        // wins.
        for (int64_t start = t.prgTextStart + 1; start < current && start < t.ncProgramTextEnd;
             start = blockEndFrom(start) + 1)
            if (blockHasLabel(start, letter, label))
                target = start; // the nearest one before the current block
    }
    if (target >= 0)
        ncJumpToText(target);
    return target;
}
