// The SIEMENS controller hook (id 28): the generic block parser offers it each text of a
// block; it runs R-parameter and "$" statements through the calculator, the structured
// control flow, calls of programs by name and the frame and cycle commands, and finishes
// what a block asked for at its end.
#include "controllers/siemens_hook.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "controllers/conv_patterns.h"
#include "controllers/siemens_state.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/work_offset_state.h"
#include "handlers/handler_support.h"
#include "handlers/work_offsets.h"
#include "macro/calc_variables.h"
#include "macro/call_rules.h"
#include "macro/calculator.h"
#include "macro/cnc_controller.h"
#include "macro/macro_debug_stack.h"
#include "core/macro_value_record.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "tools/offset_memory.h"
#include "core/engine_status.h"

namespace {

// Row numbers run from 0 to 100: row 100 is named G599, since 100 + 499 = 599.
constexpr int kNamedSets = 101;        // G53, -, G54-G57, G505/G58, G506/G59, G507-G599
constexpr int32_t kSiteCallByName = 1;
constexpr int32_t kSiteTooLong = 1;
constexpr int32_t kOffsetEntries = 9999;

bool isNameChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

// Gives the work offset rows their G names. The table is cleared first, and row 1 stays unnamed
// because the loop starts at 2.
void nameWorkSets()
{
    ncClearWorkOffsetNames();
    const bool d828 = siemensState().is828D;
    ncNameWorkOffsetRow(0, L"G53");
    for (int set = 2; set < kNamedSets; ++set) {
        wchar_t name[16];
        // Rows 2 to 5 become G54 to G57 (52 + 2 = 54). Rows 6 and 7 depend on the 828D option, and
        // from row 8 on the name is row + 499, so row 8 is G507.
        const int g = set <= 5 ? 52 + set : set == 6 ? (d828 ? 58 : 505) : set == 7 ? (d828 ? 59 : 506) : set + 499;
        std::swprintf(name, 16, L"G%d", g);
        ncNameWorkOffsetRow(set, name);
    }
}

// Turns a G value into its offset row, the reverse of nameWorkSets: 54 gives 54 - 52 = 2 and 507
// gives 507 - 499 = 8. Both spellings of rows 6 and 7 are accepted whatever the 828D option says,
// and a value with no row gives kNoIndex.
int setOfGValue(double g)
{
    const long n = std::lround(g);
    // A value more than 1e-6 away from a whole number is refused instead of being rounded to a
    // neighbouring offset, so 54.1 does not select G54.
    if (std::fabs(g - static_cast<double>(n)) > 1e-6)
        return kNoIndex;
    if (n == 53 || n == 153)
        return 0;
    if (n >= 54 && n <= 57)
        return static_cast<int>(n) - 52;
    if (n == 58 || n == 505)
        return 6;
    if (n == 59 || n == 506)
        return 7;
    if (n >= 507 && n <= 599)
        return static_cast<int>(n) - 499;
    return kNoIndex;
}

void selectWorkCoordinate(void* definition)
{
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    WorkOffsetState& w = ncWorkOffsets();
    // Without a keyword definition the G code already kept in the work offset state decides the
    // row.
    w.currentWorkOffsetNumber = setOfGValue(def ? def->value : w.workGCode);
}

void initialise()
{
    SiemensState& s = siemensState();
    const auto& options = cncSelection().options;
    // Must be set before nameWorkSets, which reads it to choose between G58/G59 and G505/G506.
    s.is828D = std::find(options.begin(), options.end(), L"828D") != options.end();
    if (mchDef().machine.machineName != L"F6W")
        nameWorkSets();
    calcInitDialect();
}

// Drops what a single block asked for. What outlives a block stays untouched: the MCALL and its
// pattern progress, the swivel, the transformation, the program names and the open levels.
void clearBlockState()
{
    SiemensState& s = siemensState();
    s.pendingCall.clear();
    s.programNumberBlock = s.orientationTested = s.repeatEnd = s.repeatPending = false;
    s.frameCommand = 0;
    s.frameAdditive = false;
    s.pattern.code = 0;
    s.cycle.cycle = 0;
    siemensClearCornerWords();
}

void fullReset()
{
    SiemensState& s = siemensState();
    clearBlockState();
    siemensResetFlow();
    s.modalKind = kModalNone;
    s.modalText.clear();
    // -1 means that no program called by the MCALL is running; siemensModalAfterMove makes its
    // call only in that state.
    s.modalProgramDepth = -1;
    s.patternNext = -1;
    s.patternResume = false;
    s.swivel = SiemensSwivel{};
    s.programNames.clear();
    s.mainProgramName.clear();
    calcResetRun();
    // Rebuilds the label and program lists from the text. siemensCallByName finds a program only
    // if it is in this list.
    siemensScanProgramText();
    siemensResetFrames();
}

void toolOffsetValue(const BlockWords& words, void* data, void* word, void* numberWord)
{
    auto* v = static_cast<vardats*>(data);
    const auto* address = static_cast<const AddressDefinition*>(word);
    if (!v || !address || (address->letter != L'D' && address->letter != L'H'))
        return;
    // A number word handed in by the caller goes before the block's own D or H word.
    const BlockWord* w = numberWord ? static_cast<const BlockWord*>(numberWord) : words.word(address->letter);
    // A missing word counts as 0, which the range test below refuses.
    const int32_t n = w && w->present ? calcToInt32(w->value) : 0;
    double value = 0.0;
    const OffsetTable table = address->letter == L'H' ? OffsetTable::Length : OffsetTable::Radius;
    // On a number outside 1 to kOffsetEntries or a failed lookup the caller's record is left as it
    // was.
    if (n < 1 || n > kOffsetEntries || !toolGetOffset(table, n, false, &value))
        return;
    v->kind = 1;
    v->value = value;
}

// The program-number block's word: in the run itself its value and text become the running
// program's number and name (the main program's too at depth 0); the block is handled.
void programNumber(const void* word)
{
    const auto* address = static_cast<const AddressDefinition*>(word);
    const int32_t kind = engRunState().runKind;
    if (address && (kind == kRunContinuous || kind == kRunSingleBlock)) {
        const BlockWord& w = ncBlockWords().at(address->letter);
        ncSetProgramNumber(w.present ? w.value : 0.0);
        const std::wstring name = w.present ? std::wstring(w.text).substr(0, kSiemensProgramNameChars) : L"";
        SiemensState& s = siemensState();
        const auto level = static_cast<size_t>(std::max(ncCallDepth(), 0));
        // The list grows on demand, so names of the outer levels are kept while a deeper program
        // sets its own.
        if (s.programNames.size() <= level)
            s.programNames.resize(level + 1);
        s.programNames[level] = name;
        if (level == 0)
            s.mainProgramName = name;
        if (engRunState().ncTraceLevel == 2)
            msgTraceBlock();
    }
    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
}

// A program called by name has ended: once more while repeats remain.
void returnFromCall()
{
    // Read before the return, because below it must still name the level of the program that has
    // ended.
    const int32_t level = ncCallDepth();
    // The return is made at level 0 too, but the main program has no caller whose repeats could be
    // counted.
    if (ncReturnFromSubprogram(kSiemensFlowFunction) != 0 || level == 0)
        return;
    SiemensState& s = siemensState();
    if (level == s.modalProgramDepth) {
        s.modalProgramDepth = -1; // the next move calls the MCALL's program again
        // Only a note that pattern points may remain: endOfBlock makes the next call once the rest
        // of the block's work is done.
        s.patternResume = s.patternNext >= 0;
    }
    siemensState().levels[static_cast<size_t>(level)].clear();
    // After the return this is the caller's level, which holds the count of repeats.
    FlowLevel& caller = ncFlowLevel();
    caller.repeatCount -= 1;
    // A count of 3 goes to 2 and then 1, calling again each time, and stops at 0.
    if (caller.repeatCount > 0) {
        CallRequest again;
        again.kind = kCallRepeat;
        ncCallSubprogram(again);
    }
}

void callByCode(void* word, void* definition)
{
    const auto* address = static_cast<const AddressDefinition*>(word);
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    if (!address || !def)
        return;
    const long index = ncFindCallByCode(address->letter, def->value);
    const auto& calls = mchDef().words.macroCalls;
    // A code with no entry in the table calls nothing, yet the block is still marked as handled
    // below.
    if (index >= 0 && static_cast<size_t>(index) < calls.size())
        siemensCallByName(calls[static_cast<size_t>(index)].program, 1);
    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
}

// Takes the P word out of the block as a repeat count. The presence flag lets the caller tell a
// missing P from P0.
double pWordCount(bool* present)
{
    const BlockWord& p = ncBlockWords().at(L'P');
    *present = p.present != 0;
    const double value = p.value;
    ncSpendWord(L'P');
    return value;
}

// Carries out what the block's statements only noted down. The order matters: frames come first
// because they use up the axis words, then holes or the modal call, then the flow levels, and last
// the call by name.
void endOfBlock(const BlockWords& words)
{
    SiemensState& s = siemensState();
    if (engRunState().runKind == kRunLookAheadScan) {
        clearBlockState(); // what the block asks for is done when it runs
        return;
    }
    // a frame block's axis words are the frame's values: the tool does not move, so an MCALL
    // makes no hole there
    const bool frameBlock = s.frameCommand != 0;
    // This clears frameCommand, which is why frameBlock is worked out beforehand.
    siemensApplyFrames(words);
    siemensSwivelEnd();
    // One of the three runs at most. A pattern goes first because it runs the held MCALL itself at
    // each point, and a cycle written in the block goes before the held one.
    if (s.pattern.code != 0)
        siemensRunPattern(words);
    else if (s.cycle.cycle != 0)
        siemensDrillCycle(words);
    else if (s.modalKind != kModalNone && !frameBlock && siemensBlockMoved())
        siemensModalAfterMove(words);
    if (s.patternResume) {
        s.patternResume = false;
        siemensPatternCallNext();
    }
    // The level that ends is closed before a new one is opened, so a block asking for both does
    // not close the level it has just opened.
    if (s.repeatEnd)
        siemensCloseLevel(kFlowRepeat);
    bool present = false;
    if (s.repeatPending) {
        // A repeat count of zero or less opens no level.
        if (s.pendingRepeat.count > 0)
            siemensOpenLevel(s.pendingRepeat, true);
    }
    if (!s.pendingCall.empty()) {
        const double count = pWordCount(&present);
        // Without a P word the count is 0, which siemensCallByName raises to one run.
        siemensCallByName(s.pendingCall, present ? calcToInt32(count) : 0);
    }
    // Comes last because the steps above still read the pending call, the repeat and the cycle.
    clearBlockState();
}

} // namespace

// The one state object shared by the SIEMENS hook, cycle and frame code. It is built on first use,
// so it does not depend on the order in which static objects are set up.
SiemensState& siemensState()
{
    static SiemensState state;
    return state;
}

std::vector<SiemensLevel>& siemensLevels()
{
    // The depth is held within the array: calls nested deeper than kFlowLevels - 1 share the last
    // entry.
    const int32_t depth = std::clamp(ncCallDepth(), 0, kFlowLevels - 1);
    return siemensState().levels[static_cast<size_t>(depth)];
}

// The suffix is added to the block text shown with the message, to name what the block itself may
// not show, such as ":" and the name of a program that was not found.
void siemensReport(long code, int32_t function, int32_t site, const std::wstring& suffix)
{
    const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
    const std::wstring block = ncCurrentBlockText() + suffix;
    ncSetErrorBlockText(block.c_str());
    msgReport(code, 0, msgLocation(function, site), 0);
}

std::wstring siemensBlockText(int64_t blockStart)
{
    return prgBlockTextAt(blockStart, std::wstring::npos);
}

int64_t siemensNextBlock(int64_t blockStart)
{
    const ProgramText& t = prgText();
    // A start before the text is moved up to its first character.
    const int64_t p = prgBlockEndFrom(std::max<int64_t>(blockStart, t.prgTextStart + 1));
    // A block whose end reaches the end of the text has no successor and gives kNoIndex.
    return p < t.ncProgramTextEnd ? p + 1 : kNoIndex;
}

int64_t siemensPreviousBlock(int64_t blockStart)
{
    const ProgramText& t = prgText();
    if (blockStart <= t.prgTextStart + 1)
        return kNoIndex;
    int64_t p = blockStart - 1; // the end of the block before
    // With the first block at 10 and its one-character end at 12, a start of 13 takes p from 12 to
    // 10, where the text's first block stops the search.
    while (p > t.prgTextStart + 1 && !prgIsBlockEnd(prgCharAt(p - 1)))
        --p;
    return p;
}

bool siemensIsProgramChar(wchar_t c)
{
    const std::wstring& letters = mchDef().words.ncProgramAddressLetters;
    return c != 0 && letters.find(c) != std::wstring::npos;
}

bool siemensAtBlockStart(const wchar_t* blockStart, const wchar_t* position, bool sequenceAllowed)
{
    const wchar_t* p = blockStart;
    bool sequenceSeen = false;
    while (p < position) {
        if (*p == L' ' || *p == L'\t') {
            ++p;
        } else if (*p == L'(') {
            while (p < position && *p != L')')
                ++p;
            if (p < position)
                ++p;
        } else if (*p == L'/' && p[1] >= L'1' && p[1] <= L'9') {
            p += 2;
        } else if (*p == L'/') {
            ++p;
        } else if (sequenceAllowed && !sequenceSeen && *p == L'N' && std::iswdigit(p[1])) {
            // A second N number is no longer a prefix and makes the answer false.
            sequenceSeen = true;
            ++p;
            while (p < position && std::iswdigit(*p))
                ++p;
        } else {
            return false;
        }
    }
    // A two-character skip such as "/1" can step past a position that lies inside it, hence the
    // test for equality.
    return p == position;
}

namespace {

// The label a block opens with ("NAME:" after a block skip or sequence number), or empty.
std::wstring labelAt(const wchar_t* block, const wchar_t** after)
{
    const wchar_t* p = block;
    for (;;) {
        while (*p == L' ' || *p == L'\t')
            ++p;
        if (*p == L'(') {
            while (*p && *p != L')' && !prgIsBlockEnd(*p))
                ++p;
            if (*p == L')')
                ++p;
        } else if (*p == L'/') {
            p += p[1] >= L'1' && p[1] <= L'9' ? 2 : 1;
        } else if (*p == L'N' && std::iswdigit(p[1])) {
            const wchar_t* q = p + 1;
            while (std::iswdigit(*q))
                ++q;
            // N and digits count as a sequence number only when a blank follows. So "N10 OUT:" has
            // the label OUT, while in "N10:" the label is N10 itself.
            if (*q != L' ' && *q != L'\t')
                break;
            p = q;
        } else {
            break;
        }
    }
    const wchar_t* end = p;
    while (isNameChar(*end))
        ++end;
    // A label needs at least two characters before the colon, so "A:" is none.
    if (*end != L':' || end - p < 2)
        return L"";
    if (after)
        *after = end + 1;
    return std::wstring(p, end);
}

} // namespace

// Records a label or a program header found at the start of a block. The result is 1 for a header
// and 0 for anything else, a label included.
int siemensScanLabels(int64_t blockStart)
{
    SiemensState& s = siemensState();
    const std::wstring text = siemensBlockText(blockStart);
    const wchar_t* p = text.c_str();
    while (*p == L' ' || *p == L'\t')
        ++p;
    const std::wstring label = labelAt(text.c_str(), nullptr);
    if (!label.empty()) { // "OUT:" is a label even where O begins a program header
        // ENDLABEL is not stored, since it may close many sections; siemensIsLabel knows it by
        // name. A label that is too long is left out as well, but its block is still not taken for
        // a header.
        if (label.size() <= kSiemensLabelChars && label != L"ENDLABEL")
            s.labels.push_back({label, blockStart});
        return 0;
    }
    if (siemensIsProgramChar(*p) && isNameChar(p[1])) {
        const wchar_t* end = p + 1;
        while (isNameChar(*end))
            ++end;
        // The address letter is not part of the name: with O as a program letter, "OMAIN" is
        // stored as MAIN.
        const std::wstring name(p + 1, std::min<size_t>(static_cast<size_t>(end - p - 1), kSiemensProgramNameChars));
        s.programs.push_back({name, blockStart});
        return 1;
    }
    return 0;
}

void siemensScanProgramText()
{
    SiemensState& s = siemensState();
    // Both lists are emptied before the buffer test, so without a program text no old positions
    // remain.
    s.labels.clear();
    s.programs.clear();
    const ProgramText& t = prgText();
    if (!prgHasBuffer())
        return;
    for (int64_t start = t.prgTextStart + 1; start >= 0 && start < t.ncProgramTextEnd; start = siemensNextBlock(start))
        siemensScanLabels(start);
}

bool siemensIsLabel(const std::wstring& name)
{
    if (name == L"ENDLABEL")
        return true;
    for (const SiemensLabel& l : siemensState().labels)
        if (l.name == name)
            return true;
    return false;
}

// Splits at blanks outside quotes and keeps the quote marks: GOTOF "A B" gives two items. Runs of
// blanks make no empty items, and an unclosed quote takes the rest of the statement into one item.
std::vector<std::wstring> siemensSplitItems(const std::wstring& statement)
{
    std::vector<std::wstring> items;
    std::wstring item;
    bool quoted = false;
    for (wchar_t c : statement) {
        if (c == L'"')
            quoted = !quoted;
        if (!quoted && (c == L' ' || c == L'\t')) {
            if (!item.empty())
                items.push_back(item);
            item.clear();
            continue;
        }
        item.push_back(c);
    }
    if (!item.empty())
        items.push_back(item);
    return items;
}

bool siemensCondition(const std::wstring& text)
{
    const tagCalcValue v = calcEvaluate(text.c_str());
    // A result that is not a number counts as false, as does one closer to zero than kCalcZero.
    return v.type == kCalcNumber && std::fabs(v.value) >= kCalcZero;
}

// Calls a program from the scanned list and returns 0 on success. The callers rely on that result
// to decide whether the MCALL's program is running.
long siemensCallByName(const std::wstring& fullName, int32_t repeat)
{
    // An argument list is cut off, so "PART(1,2)" looks for PART; without a bracket the whole name
    // is used.
    const std::wstring name = fullName.substr(0, fullName.find(L'('));
    SiemensState& s = siemensState();
    const bool known = std::any_of(s.programs.begin(), s.programs.end(),
                                   [&](const SiemensProgram& p) { return p.name == name; });
    if (!known) {
        // An unknown program ends the run as well as being reported.
        engRunState().programEnd = 1;
        siemensReport(kMsgCallProgramNotFound, kSiemensCallFunction, kSiteCallByName, L":" + name);
        return kEngFailed;
    }
    CallRequest call;
    call.programName = name;
    call.repeat = std::max(repeat, 1);
    call.repeatPresent = true;
    // Taken before the call, so that depth + 1 is the level of the called program.
    const int32_t depth = ncCallDepth();
    if (ncCallSubprogram(call) != 0)
        return kEngFailed;
    // Levels left open by an earlier program at this depth must not be taken for the new program's
    // own.
    if (depth + 1 < kFlowLevels)
        s.levels[static_cast<size_t>(depth + 1)].clear();
    return 0;
}

// Single entry point for the controller's requests. A request without a case does nothing and
// returns 0, as do the handled ones other than kCncExecuteStatement.
long siemensHook(long request, wchar_t* text, void* data, long number, void* word, void* definition, long)
{
    switch (request) {
    case kCncReset:
        patternFreePoints();
        calcFreeAll();
        siemensFreeSysVarEntries();
        break;
    case kCncInitialise: initialise(); break;
    case kCncFullReset: fullReset(); break;
    case kCncReadVariable:
    case 7005: calcReadVariableRecord(data, number); break;
    // The statement's result is a pointer, sent back through the hook's long return value.
    case kCncExecuteStatement: return reinterpret_cast<long>(siemensStatement(text, data, number));
    case kCncEndOfBlock: endOfBlock(ncCurrentBlockWords()); break;
    case kCncProgramNumber: programNumber(word); break;
    case kCncCallModalAfterMove: siemensModalAfterMove(ncCurrentBlockWords()); break;
    case kCncEndOfCallLevel: returnFromCall(); break;
    case kCncCustomCall: callByCode(word, definition); break;
    case kCncEndOfWords: msgTraceBlock(); break;
    // For this request the definition argument carries the number word, which toolOffsetValue
    // reads as a BlockWord.
    case kCncGetToolOffsetValue: toolOffsetValue(ncCurrentBlockWords(), data, word, definition); break;
    case kCncSetWorkCoordIndex: ncWorkOffsets().currentWorkOffsetNumber = 1; break;
    case kCncSelectWorkCoordinate: selectWorkCoordinate(definition); break;
    default: break;
    }
    return 0;
}

namespace {

// The macro debugger's call stack shows SIEMENS's own open levels (IF, WHILE and the label
// calls of REPEAT): a REPEAT shows its own block, the one before the block it returns to.
bool debuggerOpenLoops(int32_t level, std::vector<int64_t>& blocks)
{
    if (cncSelection().controllerId != kControllerSiemens)
        return false;
    // True with no blocks added: the level belongs to this dialect but has nothing open to show.
    if (level < 0 || level >= kFlowLevels)
        return true;
    const std::vector<SiemensLevel>& levels = siemensState().levels[static_cast<size_t>(level)];
    // Walked from the back, so the level opened last is listed first.
    for (auto l = levels.rbegin(); l != levels.rend(); ++l)
        blocks.push_back(l->code == kFlowRepeat ? siemensPreviousBlock(l->returnPosition) : l->start);
    return true;
}

// The comma expression makes the registration run while static objects are set up, with no
// explicit call; the bool exists only to hold its result.
const bool g_registered = (cncRegisterControllerHook(kControllerSiemens, siemensHook), true);
const bool g_debuggerViewInstalled = (mdbgSetDialectOpenLoops(debuggerOpenLoops), true);

} // namespace

void siemensReportTooLong() { siemensReport(kMsgBadWordValue, kSiemensCycleFunction, kSiteTooLong); }
