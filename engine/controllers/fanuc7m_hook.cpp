// The FANUC 7M hook. R0-R9 are the first ten records of the #100 block; a cycle modal by
// G81-G89 calls its program 8100-8900 after each block with an axis word, except in the
// cycle program itself; L numbers name programs in hundreds with the repeat count in the last
// two digits.
#include "controllers/fanuc7m_hook.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

#include "controllers/debugger_requests.h"
#include "controllers/fanuc_dispatcher.h"
#include "core/controller_select.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "core/store_journal.h"
#include "core/text_scan.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/work_offsets.h"
#include "macro/cnc_controller.h"
#include "macro/macro_values.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "tools/offset_memory.h"
#include "core/engine_status.h"

namespace {

constexpr int kRVariables = 10;
// The terms runStatement accumulates at most after the first one, which gives the word its value.
constexpr int kMaxChainTerms = 3;
constexpr int kMaxOffsetNumber = 9999;
constexpr long kLocation7M = 27;

// Lives across blocks and is shared by the request handlers. callKeyword sets the cycle,
// programHeader raises insideCycle, and endOfCallLevel raises levelEnded, which endOfBlock turns
// into leaving the cycle.
struct Fanuc7MState {
    int32_t cycle = 0; // 1-9 while G81-G89 is modal
    bool insideCycle = false;
    bool levelEnded = false;
};

Fanuc7MState& state()
{
    static Fanuc7MState s;
    return s;
}

// Registration runs as a side effect of this initialiser, before any request can arrive; the comma
// expression only gives the constant its value.
const bool g_registered = (cncRegisterControllerHook(kControllerFanuc7M, hookFanuc7M), true);

// The index is not checked here; callers pass one decimal digit or a number already tested against
// kRVariables.
vardats& rVariable(int index) { return ncMacroStore().volatileCommons[index]; }

// Every R store goes through here, so that a refused block can take it back.
void storeR(int index, double value)
{
    vardats& r = rVariable(index);
    // The slot must be noted before it is overwritten, as the journal needs the old value to put
    // back.
    ncNoteStoredSlot(r);
    r = vardatsNumber(value);
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isSign(wchar_t c) { return c == L'+' || c == L'-'; }

// "R d [sign] digits": R(d) := the whole number; the characters consumed, or 0.
size_t runAssignment(const wchar_t* text)
{
    // The R number is a single digit, so in R12 the 1 is the variable and the 2 the value: R1
    // becomes 2.
    if (text[0] != L'R' || !isDigit(text[1]))
        return 0;
    size_t at = 2;
    double sign = 1.0;
    // A sign is taken only with a digit behind it. R3-25 stores -25 in R3, while the minus of
    // R1-R2 stays put, the next test returns 0 and the text is read as terms instead.
    if (isSign(text[at]) && isDigit(text[at + 1]))
        sign = text[at++] == L'-' ? -1.0 : 1.0;
    // Nothing has been stored yet, so text refused here leaves the variable as it was.
    if (!isDigit(text[at]))
        return 0;
    double number = 0.0;
    for (; isDigit(text[at]); ++at)
        number = number * 10.0 + (text[at] - L'0');
    storeR(text[1] - L'0', sign * number);
    return at;
}

// An R that was never set counts as 0, in terms, in accumulation and in the debugger's list.
double rValue(int index)
{
    const vardats& v = rVariable(index);
    return v.kind ? v.value : 0.0;
}

// Returns the text position where parsing goes on. An unchanged position with outcome 0 tells that
// no R statement was found.
void* runStatement(wchar_t* text, void* data)
{
    // Cleared first, so that the outcome of an earlier statement is not taken for this one's.
    ncStatement().ncStatementOutcome = 0;
    if (!text)
        return text;
    // The assignment has to be tried before the term: the term reader would take R1 out of R12 and
    // leave the 2 behind.
    if (const size_t used = runAssignment(text)) {
        ncStatement().ncStatementOutcome = kOutcomeRAssigned;
        return text + used;
    }
    size_t position = 0;
    double sign = 1.0;
    // Target -1 reads the term without storing. The reader returns 0 both for R0 and for an R
    // without a digit, so the character before the new position decides which it was.
    const int first = hookFanuc7MParseRTerm(-1, text, position, sign);
    // text that is not a term, or an R without its digit, is left to the block parser
    if (first < 0 || (position > 0 && !isDigit(text[position - 1])))
        return text;
    // The word gets the first variable's value from before the chain below changes it. With R1 =
    // 10 and R2 = 2, R1R2 gives the word 10 and leaves R1 at 12.
    if (auto* out = static_cast<StatementValue*>(data)) {
        out->flag = 1;
        out->value = sign * rValue(first);
        out->integer = 0;
    }
    ncStatement().ncStatementOutcome = kOutcomeRValue;
    // While blocks are stacked only the first term is consumed, and no variable is changed.
    if (!lookAheadQueue().stackedBlocks.empty())
        return text + position;
    // Each term is added to the variable of the term before it, not to the first. With R1 = 10, R2
    // = 2 and R3 = 3, R1R2R3 makes R1 12 and then R2 5.
    for (int i = 0, target = first; i < kMaxChainTerms; ++i) {
        const int next = hookFanuc7MParseRTerm(target, text, position, sign);
        if (next < 0)
            break;
        target = next;
    }
    return text + position;
}

bool blockHasAxisWord()
{
    for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'})
        if (ncBlockWords().at(letter).present)
            return true;
    return false;
}

// The block is traced before a cycle's program is called when the trace shows every block.
void traceBlock()
{
    if (engRunState().ncTraceLevel == 2)
        msgTraceBlock();
}

void callProgram(double program, int32_t count, const CallCode& code)
{
    CallRequest call;
    call.program = program;
    call.repeat = count;
    call.repeatPresent = true;
    call.code = code;
    ncCallSubprogram(call);
}

// A missing address counts as G and a missing definition as value 0, so callers can test the
// letter and value without null checks.
CallCode callingCode(void* word, void* definition)
{
    const auto* address = static_cast<const AddressDefinition*>(word);
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    CallCode code;
    code.letter = address ? address->letter : L'G';
    code.value = def ? def->value : 0.0;
    return code;
}

void endOfBlock(void* word, void* definition)
{
    Fanuc7MState& s = state();
    // The program number comes from the modal cycle: cycle 1 gives (80 + 1) * 100 = 8100. Without
    // the insideCycle test the axis moves of the cycle program would call it again from within
    // itself.
    if (s.cycle > 0 && !s.insideCycle && blockHasAxisWord()) {
        traceBlock();
        callProgram((80.0 + s.cycle) * 100.0, 1, callingCode(word, definition));
    }
    // Done after the call test on purpose: the block that ends the cycle program still counts as
    // inside it, and calls start again with the next block.
    if (s.levelEnded)
        s.insideCycle = false;
    s.levelEnded = false;
}

// Takes the whole part and accepts multiples of 100 from 100 up: 8100 passes, 8150 and 0 do not. n
// is set even when the answer is false.
bool hundreds(double value, int64_t& n)
{
    n = static_cast<int64_t>(std::trunc(value));
    return n >= 100 && n % 100 == 0;
}

void programHeader(void* word)
{
    // the program index knows O headers, so an O header in hundreds counts as L does
    const auto* address = static_cast<const AddressDefinition*>(word);
    if (!address || (address->letter != L'L' && address->letter != L'O'))
        return;
    const BlockWord& l = ncBlockWords().at(address->letter);
    int64_t n = 0;
    if (!hundreds(l.value, n))
        return;
    const int32_t kind = engRunState().runKind;
    // Only the real runs change the program number; the cycle flag below is set in every run kind,
    // so scans follow cycle programs the same way.
    if (kind == kRunContinuous || kind == kRunSingleBlock)
        ncSetProgramNumber(l.value);
    // Program 8000, which G80 calls, is left out, as no cycle is modal while it runs.
    if (n >= 8100 && n <= 8900)
        state().insideCycle = true;
}

// Serves the L words as well as G80 to G89; the letter of the calling code separates them.
void callKeyword(void* word, void* definition)
{
    const CallCode code = callingCode(word, definition);
    if (code.letter == L'L') {
        // L12 calls program 1200 once and L1203 calls 1200 three times. L1200 calls nothing, since
        // a whole hundred is a program header and programHeader deals with it.
        const auto n = static_cast<int64_t>(std::trunc(ncBlockWords().at(L'L').value));
        if (n < 100)
            callProgram(static_cast<double>(n * 100), 1, code);
        else if (n % 100 != 0)
            callProgram(static_cast<double>(n / 100 * 100), static_cast<int32_t>(n % 100), code);
        return;
    }
    const auto g = static_cast<int32_t>(std::trunc(code.value));
    if (code.letter != L'G' || g < 80 || g > 89)
        return;
    // G81 to G89 only become modal here; the call comes from endOfBlock, in this same block if it
    // has an axis word. G80 sets 0, which stops those calls, and runs its own program at once.
    state().cycle = g - 80;
    if (g == 80) {
        traceBlock();
        callProgram(8000.0, 1, code);
    }
}

// Ends one pass of a called program and starts the next while the caller's count lasts.
void endOfCallLevel()
{
    ncReturnFromSubprogram(kLocation7M); // a main program ended inside another program reports here
    state().levelEnded = true;
    // Tested after the return, because only then does the depth tell whether a caller's level is
    // left to read below.
    if (ncCallDepth() < 0 || ncEndOfProgram())
        return;
    FlowLevel& caller = ncFlowLevel();
    // Counts the pass that has just ended: a count of 3 drops to 2 and calls again, a count of 1
    // drops to 0 and execution stays in the caller.
    if (--caller.repeatCount <= 0)
        return;
    CallRequest again;
    again.kind = kCallRepeat;
    // The repeat names no program, only the code the caller's level kept from the first call.
    again.programPresent = false;
    again.code = caller.callCode;
    ncCallSubprogram(again);
}

// The result is written only when an offset is found; another letter, a number out of range or a
// failed lookup leaves the caller's value as it was.
void toolOffset(void* word, void* result)
{
    const auto* address = static_cast<const AddressDefinition*>(word);
    auto* value = static_cast<vardats*>(result);
    if (!address || !value || (address->letter != L'H' && address->letter != L'D'))
        return;
    const double n = std::trunc(ncBlockWords().at(address->letter).value);
    // Written as a negated range so that a NaN is refused too, before the cast to int. H0 also
    // ends here.
    if (!(n >= 1 && n <= kMaxOffsetNumber))
        return;
    double offset = 0.0;
    if (toolGetOffset(address->letter == L'D' ? OffsetTable::Radius : OffsetTable::Length, static_cast<int>(n),
                      false, &offset))
        *value = vardatsNumber(offset);
}

void selectWorkCoordinate(void* definition)
{
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    WorkOffsetState& w = ncWorkOffsets();
    // Stays -1 for a code that selects nothing, such as 54.1. G53 gives 0, and G54 to G59 give 2
    // to 7, as 2 + (59 - 54) = 7; index 1 is set by kCncSetWorkCoordIndex.
    w.currentWorkOffsetNumber = -1;
    const double g = def ? def->value : ncWorkOffsets().workGCode;
    if (std::fabs(g - 53) < 1e-6)
        w.currentWorkOffsetNumber = 0;
    else if (g >= 54 && g <= 59 && std::fabs(g - std::round(g)) < 1e-6)
        w.currentWorkOffsetNumber = 2 + (std::round(g) - 54);
}

// Empties the whole #100 block, not just the ten R records at its start, and drops the modal cycle
// and the call levels with it.
void fullReset()
{
    for (vardats& v : ncMacroStore().volatileCommons)
        v = vardats{};
    state() = Fanuc7MState{};
    ncResetProgramFlow();
}

void listVariables(long extra)
{
    const auto callback = reinterpret_cast<FanucVariableCallback>(extra);
    for (int32_t i = 0; callback && i < kRVariables; ++i) {
        wchar_t name[16];
        std::swprintf(name, 16, L"R%ld", static_cast<long>(i));
        // Each R is reported as defined, an empty one with the value 0.
        int16_t defined = 1, kind = 2;
        // The number is one above the R index: R0 goes out as 1 and R9 as 10.
        int32_t number = i + 1;
        double value = rValue(i);
        if (callback(&defined, nullptr, &kind, name, &number, &value) == -1)
            return;
    }
}

void readNumericText(wchar_t* text)
{
    // The first character is the address letter; what follows must begin a number, so an R term
    // after the letter is left alone.
    if (!text || !text[0] || !(isDigit(text[1]) || isSign(text[1]) || text[1] == L'.'))
        return;
    int64_t n = 0;
    // L1200 sets the address number to 1200; L1203, a call with a repeat count, leaves it
    // unchanged.
    if (hundreds(scanReadNumberAt(text + 1), n))
        cncSelection().ncAddressNumber = static_cast<double>(n);
}

} // namespace

int hookFanuc7MParseRTerm(int target, const wchar_t* text, size_t& position, double& sign)
{
    size_t at = position;
    sign = 1.0;
    // A sign is passed over only when R follows it. Without an R the position stays where it was,
    // so the caller can go on from there.
    if (isSign(text[at]) && text[at + 1] == L'R')
        sign = text[at++] == L'-' ? -1.0 : 1.0;
    if (text[at] != L'R')
        return kEngFailed;
    ++at;
    if (isSign(text[at])) {
        // The signs before and after the R multiply: -R-2 adds R2, -R2 subtracts it.
        if (text[at] == L'-')
            sign = -sign;
        ++at;
    }
    position = at;
    if (!isDigit(text[at]))
        return 0;
    const int digit = text[at] - L'0';
    position = at + 1;
    // The sum goes through storeR, so a refused block takes it back as well. R0 as target stores
    // nothing.
    if (target > 0)
        storeR(target, rValue(target) + sign * rValue(digit));
    return digit;
}

long hookFanuc7M(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    switch (request) {
    case kCncInitialise:
        return 0;
    case kCncFullReset:
        fullReset();
        return 0;
    case kCncReadVariable:
    case kCncReadVariableForView:
        // The cast turns a negative number into a huge one, so a single comparison refuses both -1
        // and 10; these read as an empty record.
        if (auto* v = static_cast<vardats*>(value))
            *v = static_cast<unsigned long>(number) < kRVariables ? vardatsNumber(rValue(static_cast<int>(number)))
                                                                   : vardats{};
        return 0;
    case kCncExecuteStatement:
        return static_cast<long>(reinterpret_cast<intptr_t>(runStatement(text, value)));
    case kCncEndOfBlock:
        endOfBlock(word, definition);
        return 0;
    case kCncProgramNumber:
        programHeader(word);
        return 0;
    case kCncAddressNumericText:
        readNumericText(text);
        return 0;
    case kCncCallSubprogramM98:
        callKeyword(word, definition);
        return 0;
    case kCncReturnFromCall:
        endOfCallLevel();
        return 0;
    case kCncGetToolOffsetValue:
        toolOffset(word, value);
        return 0;
    case kCncSetWorkCoordIndex:
        ncWorkOffsets().currentWorkOffsetNumber = 1;
        return 0;
    case kCncSelectWorkCoordinate:
        selectWorkCoordinate(definition);
        return 0;
    case kCncHoleDetailQuery:
        // For this request the text argument carries the address of a 16-bit answer, not a string.
        if (text)
            *reinterpret_cast<int16_t*>(text) = 1;
        return 0;
    case kCncListLocalVariables:
        listVariables(extra);
        return 0;
    // Requests this control does not serve get the same 0 as those that were carried out, so the
    // result does not tell them apart.
    default:
        return 0;
    }
}

long kwDwell7mJump(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    const int32_t kind = engRunState().runKind;
    if (kind == kRunInitialModal)
        return 0;
    BlockWordTable& words = ncBlockWords();
    const BlockWord& i = words.at(L'I');
    const BlockWord& j = words.at(L'J');
    const BlockWord& k = words.at(L'K');
    if (!i.present) {
        // The scans pass over the dwell, as it does not change which block comes next.
        if (kind == kRunLookAheadScan || kind == kRunPreScan)
            return 0;
        ncDwellTime(ncCurrentBlockWords(), address, def);
    } else if (!(j.present && k.present && k.value > j.value)) {
        // the pre-scan follows the jump too, so the run itself tells the user once
        if (ncGotoWord(L'N', i.value * 1000.0) < 0 && kind != kRunPreScan)
            ncReportBlockMessage(kMsgNoSequence, kLocation7M, 0);
    }
    // Reached after the dwell, a jump and a jump not taken alike, so that no modal motion is made
    // from this block.
    ncSuppressModalMotion();
    return 0;
}
