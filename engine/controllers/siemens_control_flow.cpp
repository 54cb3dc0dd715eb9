// Structured program flow of the SIEMENS dialect: IF/ELSE/ENDIF, WHILE/ENDWHILE, REPEAT
// sections between labels and GOTO/GOTOF/GOTOB jumps. Each call depth keeps its own stack of
// at most 16 open levels; the matching keyword of a level is searched with nesting counted.
#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "controllers/siemens_state.h"
#include "core/program_text.h"
#include "macro/calculator.h"
#include "core/engine_status.h"

namespace {

// Runs the flow statements by moving the text position and keeping a stack of open levels for the
// current call depth. siemensControlFlow picks the action from the keyword code: IF and WHILE
// search forward for their closing block, then either jump past it or push a level. A closing
// keyword counts the top level down, and jumps either to the body again or to the level's return
// position. GOTO forms look for a label first and a sequence number second, then discard the
// levels that do not contain the target. REPEAT pushes nothing itself but leaves its level pending
// in siemensState.
constexpr int32_t kSite = 0;

struct FlowKeyword {
    const wchar_t* name;
    int32_t code;
};

constexpr FlowKeyword kFlowKeywords[] = {
    {L"ENDWHILE", kFlowEndwhile}, {L"ENDIF", kFlowEndif}, {L"ELSE", kFlowElse}, {L"WHILE", kFlowWhile},
    {L"GOTOB", kFlowGotob},       {L"GOTOF", kFlowGotof}, {L"GOTO", kFlowGoto}, {L"REPEAT", kFlowRepeat},
    {L"IF", kFlowIf},
};

bool isNameChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

// The last block has no successor, so the end of the program text stands in for it.
int64_t afterBlock(int64_t block)
{
    const int64_t next = siemensNextBlock(block);
    return next >= 0 ? next : prgText().ncProgramTextEnd;
}

void jumpTo(int64_t position) { ncJumpToText(position); }

// The flow keyword that opens a block (after a sequence number or label), 0 for none.
int32_t blockKeyword(int64_t block)
{
    const std::wstring text = siemensBlockText(block);
    const wchar_t* p = text.c_str();
    for (;;) {
        while (*p == L' ' || *p == L'\t')
            ++p;
        const wchar_t* q = p;
        while (isNameChar(*q))
            ++q;
        // Each pass strips one prefix: "N120 LOOP: IF" loses N120, then LOOP with its colon, and
        // stops at IF. An N without digits is no sequence number. The loop ends because a stripped
        // prefix has at least one character.
        const bool sequence = *p == L'N' && q > p + 1 && std::all_of(p + 1, q, [](wchar_t c) { return std::iswdigit(c) != 0; });
        if (sequence || (*q == L':' && q > p))
            p = *q == L':' ? q + 1 : q;
        else
            break;
    }
    size_t n = 0;
    return siemensFlowKeyword(p, &n);
}

// The bounds of the program that holds a position: its header and the next header.
void programBounds(int64_t position, int64_t* first, int64_t* last)
{
    *first = prgText().prgTextStart;
    *last = prgText().ncProgramTextEnd;
    // Headers may come in any order, since the nearest on each side wins: with headers at 100 and
    // 500, position 300 gives 100 and 500. Without headers the bounds are the whole text.
    for (const SiemensProgram& p : siemensState().programs) {
        if (p.block <= position)
            *first = std::max(*first, p.block);
        else
            *last = std::min(*last, p.block);
    }
}

// The first block after `from` holding one of the targets at the nesting level of `from`.
int64_t findForward(int64_t from, int32_t open, int32_t close, std::initializer_list<int32_t> targets, int32_t* found)
{
    int64_t first = 0, last = 0;
    programBounds(from, &first, &last);
    int depth = 0;
    // The search starts behind the opening block, so that block does not count as nested, and
    // stops at the next program header.
    for (int64_t b = siemensNextBlock(from); b >= 0 && b < last; b = siemensNextBlock(b)) {
        const int32_t k = blockKeyword(b);
        // An inner pair raises and lowers depth, which hides its keywords. For IF, IF, ELSE,
        // ENDIF, ELSE searched from the first IF, the inner ELSE is met at depth 1 and the last
        // one at depth 0 is returned.
        if (k == open) {
            ++depth;
        } else if (depth > 0 && k == close) {
            --depth;
        } else if (depth == 0 && std::find(targets.begin(), targets.end(), k) != targets.end()) {
            // Written only on success, so a caller must preset it to tell a failed search.
            if (found)
                *found = k;
            return b;
        }
    }
    return kNoIndex;
}

// The end is cut to the number of items, so SIZE_MAX means "to the last"; a start past the end
// gives an empty text.
std::wstring joinItems(const std::vector<std::wstring>& items, size_t from, size_t to, const wchar_t* between = L"")
{
    std::wstring out;
    for (size_t i = from; i < std::min(to, items.size()); ++i)
        out += (i > from ? between : L"") + items[i];
    return out;
}

// The text after the keyword at the start of the statement.
std::wstring afterKeyword(const std::wstring& statement)
{
    size_t n = 0;
    siemensFlowKeyword(statement.c_str(), &n);
    return statement.substr(n);
}

// Nearest label of that name within the current program, -1 if none. Forward excludes the current
// block and backward includes it: with labels at 100, 300 and 700 and the position at 300, forward
// gives 700 and backward 300.
int64_t labelBlock(const std::wstring& name, bool forward)
{
    const int64_t here = ncCurrentBlockPos();
    int64_t first = 0, last = 0;
    programBounds(here, &first, &last);
    int64_t best = -1;
    for (const SiemensLabel& l : siemensState().labels) {
        if (l.name != name)
            continue;
        if (forward && l.block > here && l.block < last && (best < 0 || l.block < best))
            best = l.block;
        if (!forward && l.block <= here && l.block >= first && l.block > best)
            best = l.block;
    }
    return best;
}

int64_t sequenceBlock(double number, bool forward)
{
    const int64_t here = ncCurrentBlockPos();
    int64_t first = 0, last = 0;
    programBounds(here, &first, &last);
    const int64_t from = forward ? siemensNextBlock(here) : std::max<int64_t>(first, prgText().prgTextStart + 1);
    int64_t best = -1;
    // Blocks are walked front to back in both directions. Forward stops at the first match;
    // backward runs up to the current block and keeps the last match, which is the nearest.
    for (int64_t b = from; b >= 0 && b < last && (forward || b <= here); b = siemensNextBlock(b)) {
        const std::wstring text = siemensBlockText(b);
        const wchar_t* p = text.c_str();
        while (*p == L' ' || *p == L'\t')
            ++p;
        // Compared as numbers, so N010 matches 10.
        if (*p != L'N' || !std::iswdigit(p[1]) || std::wcstod(p + 1, nullptr) != number)
            continue;
        best = b;
        if (forward)
            break;
    }
    return best;
}

void dropLevelsOutside(int64_t position)
{
    std::vector<SiemensLevel>& levels = siemensLevels();
    // Both bounds belong to the level: a jump to an ENDIF keeps the level which that ENDIF is
    // going to close.
    levels.erase(std::remove_if(levels.begin(), levels.end(),
                                [&](const SiemensLevel& l) { return position < l.start || position > l.end; }),
                 levels.end());
}

void jump(int32_t code, const std::wstring& target)
{
    const int64_t block = siemensFindJumpTarget(target, code);
    // An unknown target is reported, and neither the position nor the open levels change.
    if (block < 0) {
        siemensReport(kMsgJumpTargetNotFound, kSiemensFlowFunction, kSite, L":" + target);
        return;
    }
    jumpTo(block);
    dropLevelsOutside(block);
}

bool isJumpItem(const std::wstring& item)
{
    return item == L"GOTO" || item == L"GOTOB" || item == L"GOTOF";
}

void runIf(const std::wstring& statement)
{
    const std::vector<std::wstring> items = siemensSplitItems(afterKeyword(statement));
    const auto jumpItem = std::find_if(items.begin(), items.end(), isJumpItem);
    const std::wstring condition = joinItems(items, 0, static_cast<size_t>(jumpItem - items.begin()), L" ");
    const bool holds = siemensCondition(condition);
    // The form with a jump needs no ENDIF and opens no level; when the condition fails, the
    // program simply goes on.
    if (jumpItem != items.end()) {
        if (holds) {
            size_t n = 0;
            jump(siemensFlowKeyword(jumpItem->c_str(), &n), joinItems(items, static_cast<size_t>(jumpItem - items.begin()) + 1, items.size()));
        }
        return;
    }
    const int64_t here = ncCurrentBlockPos();
    int64_t elseBlock = -1;
    // Only a false condition needs the ELSE. If ENDIF comes first, found is kFlowEndif and
    // elseBlock stays -1.
    if (!holds) {
        int32_t found = 0;
        const int64_t b = findForward(here, kFlowIf, kFlowEndif, {kFlowElse, kFlowEndif}, &found);
        if (found == kFlowElse)
            elseBlock = b;
    }
    // With a true condition the search passes over the ELSE of this IF, because only ENDIF is a
    // target.
    const int64_t endif = findForward(elseBlock >= 0 ? elseBlock : here, kFlowIf, kFlowEndif, {kFlowEndif}, nullptr);
    if (endif < 0) {
        siemensReport(kMsgMacroIfWithoutGoto, kSiemensFlowFunction, kSite);
        return;
    }
    // Nothing is left to run, so no level is opened for an ENDIF that will be skipped.
    if (!holds && elseBlock < 0) {
        jumpTo(afterBlock(endif));
        return;
    }
    SiemensLevel level{kFlowIf, 1, here, afterBlock(here), endif, afterBlock(endif)};
    // The false branch starts behind the ELSE block, since executing ELSE itself would close the
    // new level and leave the IF.
    if (siemensOpenLevel(level, false) && !holds)
        jumpTo(afterBlock(elseBlock));
}

void runWhile(const std::wstring& statement)
{
    const int64_t here = ncCurrentBlockPos();
    // Searched before the condition is tested, so a missing ENDWHILE is reported even when the
    // body would not run.
    const int64_t end = findForward(here, kFlowWhile, kFlowEndwhile, {kFlowEndwhile}, nullptr);
    if (end < 0) {
        siemensReport(kMsgMacroNoEnd, kSiemensFlowFunction, kSite);
        return;
    }
    if (!siemensCondition(afterKeyword(statement))) {
        jumpTo(afterBlock(end));
        return;
    }
    // The return position is the WHILE block itself: ENDWHILE removes the level and goes back
    // there, where the condition is tested again and a new level opened. The count of 1 is
    // therefore no limit on the passes.
    siemensOpenLevel({kFlowWhile, 1, here, afterBlock(here), end, here}, false);
}

// The count of a REPEAT: "P3" or "P=3" among the items, 1 without one.
int32_t repeatCount(const std::vector<std::wstring>& items)
{
    // Item 0 is the start label, so it is not examined even if it begins with P.
    for (size_t i = 1; i < items.size(); ++i) {
        if (items[i].empty() || items[i][0] != L'P')
            continue;
        std::wstring value = items[i].substr(1);
        if (!value.empty() && value[0] == L'=')
            value = value.substr(1);
        const tagCalcValue v = calcEvaluate(value.c_str());
        return v.type == kCalcNumber ? calcToInt32(v.value) : 1;
    }
    return 1;
}

void runRepeat(const std::wstring& statement)
{
    SiemensState& s = siemensState();
    const int64_t here = ncCurrentBlockPos();
    std::vector<SiemensLevel>& levels = siemensLevels();
    // The REPEAT block is the end of its own section when no end label is given. Reaching it again
    // marks the end of a pass; without this test each pass would set up a new repetition.
    if (!levels.empty() && levels.back().code == kFlowRepeat && levels.back().end == here) {
        s.repeatEnd = true;
        return;
    }
    const std::vector<std::wstring> items = siemensSplitItems(afterKeyword(statement));
    // A label at or before the REPEAT is preferred to one after it.
    auto find = [&](const std::wstring& name) {
        const int64_t back = labelBlock(name, false);
        return back >= 0 ? back : labelBlock(name, true);
    };
    const std::wstring startLabel = items.empty() ? L"" : items[0];
    const int64_t start = startLabel.empty() ? -1 : find(startLabel);
    if (start < 0) {
        siemensReport(kMsgJumpTargetNotFound, kSiemensFlowFunction, kSite, L":" + startLabel);
        return;
    }
    // Without an end label the section reaches up to this REPEAT block.
    int64_t end = here;
    if (items.size() > 1 && items[1][0] != L'P') {
        end = find(items[1]);
        if (end < 0) {
            siemensReport(kMsgJumpTargetNotFound, kSiemensFlowFunction, kSite, L":" + items[1]);
            return;
        }
    }
    // After the last pass the program goes on behind the REPEAT block, wherever the section lies.
    // siemensCloseLevel counts the passes: 3 jumps back twice and closes at the third end, while 0
    // or less closes at the first.
    s.pendingRepeat = {kFlowRepeat, repeatCount(items), start, start, end, afterBlock(here)};
    s.repeatPending = true;
}

} // namespace

int32_t siemensFlowKeyword(const wchar_t* text, size_t* length)
{
    for (const FlowKeyword& k : kFlowKeywords) {
        const size_t n = std::wcslen(k.name);
        // The next character must not continue the name, so GOTOB does not match GOTO and the
        // order of the table does not matter. The text has to start right at the keyword.
        if (std::wcsncmp(text, k.name, n) == 0 && !isNameChar(text[n])) {
            *length = n;
            return k.code;
        }
    }
    *length = 0;
    return 0;
}

void siemensResetFlow()
{
    // Clears the stacks of all call depths, not just the current one.
    for (std::vector<SiemensLevel>& levels : siemensState().levels)
        levels.clear();
}

bool siemensOpenLevel(const SiemensLevel& level, bool jumpToBody)
{
    std::vector<SiemensLevel>& levels = siemensLevels();
    // A full stack is reported and the new level is not added; the false result keeps runIf from
    // jumping into the ELSE branch.
    if (levels.size() >= kSiemensLevelsPerDepth) {
        siemensReport(kMsgTooManyLoops, kSiemensFlowFunction, kSite);
        return false;
    }
    levels.push_back(level);
    if (jumpToBody)
        jumpTo(level.bodyStart);
    return true;
}

void siemensCloseLevel(int32_t code)
{
    std::vector<SiemensLevel>& levels = siemensLevels();
    if (levels.empty()) {
        siemensReport(kMsgEndWithoutLoop, kSiemensFlowFunction, kSite);
        return;
    }
    SiemensLevel& level = levels.back();
    if (--level.count > 0) {
        jumpTo(level.bodyStart);
        return;
    }
    // Copied first, because level refers to the element that pop_back destroys.
    const SiemensLevel closed = level;
    levels.pop_back();
    // A closing keyword of the wrong kind is reported and does not move the position, but the
    // level is already gone.
    if (closed.code == code)
        jumpTo(closed.returnPosition);
    else
        siemensReport(kMsgEndWithoutLoop, kSiemensFlowFunction, kSite);
}

int64_t siemensFindJumpTarget(const std::wstring& text, int32_t code)
{
    // A target that evaluates to a string is replaced by that string, so a label name can be
    // computed; otherwise the written text is the name.
    const tagCalcValue v = calcEvaluate(text.c_str());
    const std::wstring target = v.type == kCalcString ? std::wstring(v.text) : text;
    if (target.empty())
        return kNoIndex;
    int64_t block = -1;
    // GOTO looks forward and then backward, GOTOF only forward and GOTOB only backward.
    if (code == kFlowGoto || code == kFlowGotof)
        block = labelBlock(target, true);
    if (block < 0 && (code == kFlowGoto || code == kFlowGotob))
        block = labelBlock(target, false);
    // A label wins over a sequence number of the same spelling; only N followed by a digit, as in
    // N100, is tried as a number.
    if (block >= 0 || target[0] != L'N' || target.size() < 2 || !std::iswdigit(target[1]))
        return block;
    const double number = std::wcstod(target.c_str() + 1, nullptr);
    if (code == kFlowGotob)
        return sequenceBlock(number, false);
    block = sequenceBlock(number, true);
    return block >= 0 || code == kFlowGotof ? block : sequenceBlock(number, false);
}

bool siemensControlFlow(int32_t code, const std::wstring& statement)
{
    switch (code) {
    case kFlowIf: runIf(statement); break;
    // ELSE is executed only at the end of a true branch, as a false IF jumps past it; closing the
    // level there skips to behind ENDIF.
    case kFlowElse:
    case kFlowEndif: siemensCloseLevel(kFlowIf); break;
    case kFlowWhile: runWhile(statement); break;
    case kFlowEndwhile: siemensCloseLevel(kFlowWhile); break;
    case kFlowGoto:
    case kFlowGotob:
    case kFlowGotof: jump(code, joinItems(siemensSplitItems(afterKeyword(statement)), 0, SIZE_MAX)); break;
    case kFlowRepeat: runRepeat(statement); break;
    default: return false;
    }
    return true;
}
