// The OSP statement scanner: at each word position of a block it decides whether the text
// is a label or program name after N or O, a value written as an expression or a "#"
// constant, an arithmetic continuation, an assignment to a named variable or a statement
// (IF, GOTO, WHILE/DO/END and the others), runs what it can and tells the parser how to go on.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "controllers/osp_cnc.h"
#include "controllers/osp_converters.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/osp_patterns.h"
#include "handlers/arc_geometry.h"
#include "handlers/corner_engine.h"
#include "handlers/nc_handlers.h"
#include "macro/macro_syntax.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"

namespace {

// The engine's least input unit, used when the parser asks for rounded numbers.
constexpr double kLeastInputUnit = 0.001;
constexpr int kStatementChars = 511;
constexpr size_t kNameBufferChars = 63; // the parser's word text holds 64 with the NUL
constexpr size_t kHexDigits = 8;

enum OspStatement : int32_t {
    kOspNcyl = 4,
    kOspIf = 101,
    kOspGoto = 102,
    kOspThen = 105,
    kOspWhile = 111,
    kOspDo = 112,
    kOspEnd = 113,
    kOspCall = 130,
    kOspModin = 131,
    kOspModout = 132,
    kOspRts = 133,
    kOspSpecialFirst = 135,
    kOspSpecialLast = 151,
    kOspCopy = 152,
    kOspCopyEnd = 153,
    kOspMessage = 154,
    kOspNoMessage = 155,
    kOspHa = 156,
    kOspDa = 157,
    kOspReverseRadius = 158,
    kOspSx = 159,
    kOspSy = 160,
    kOspSz = 161,
    kOspHp = 164,
    kOspRounding = 162,
    kOspChamfer = 163,
    kOspPassedOver = 999,
};

// The radius-compensation callback the corner statements act with: the corner engine the
// definition gives its cutting move. It is asked here and not only by the move's handler, as
// the program's first cutting move reads its statement before that handler has run. Null
// when the definition installs none.
CornerEngine ncRadiusCompCallback()
{
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next)
        for (KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->handler == kwCuttingMove)
                return ncCornerEngineFor(kMoveCutting, d);
    return ncCornerEngineFor(kMoveCutting, nullptr);
}

bool isCapital(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isBlockEnd(wchar_t c) { return c == 0 || prgIsBlockEnd(c); }

// Whether p is the first character of its block. The text before p is looked at only within
// the block the parser is reading (an inserted block is a text of its own); without one, p
// starts the block only where the running block starts.
bool startsBlock(const wchar_t* p)
{
    const wchar_t* start = ncParsingBlockStart();
    if (!start)
        return p == prgAt(ncCurrentBlockPos());
    return p == start || (p > start && isBlockEnd(p[-1]));
}

// The text from p to the end of its block, carriage returns read as blanks.
std::wstring tokenText(const wchar_t* p)
{
    std::wstring t;
    for (; !isBlockEnd(*p) && t.size() < kStatementChars; ++p)
        t += *p == L'\r' ? L' ' : *p;
    return t;
}

// The leading name of a token, looked up as a statement keyword: its letters, at most six.
std::wstring leadingName(const std::wstring& t)
{
    size_t n = 0;
    while (n < t.size() && n < 6 && isCapital(t[n]))
        ++n;
    return t.substr(0, n);
}

const wchar_t* skipBlanks(const wchar_t* p)
{
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

size_t skipBlanks(const std::wstring& t, size_t i)
{
    while (i < t.size() && (t[i] == L' ' || t[i] == L'\t'))
        ++i;
    return i;
}

// The temporary-environment switch that lets a program number be written as an expression.
constexpr int kSwitchProgramNumberExpression = 6;
constexpr int kOspProgramNumberWidth = 4;
constexpr double kOspLowestProgram = 0.0, kOspHighestProgram = 9999.0;

bool programNumberExpressions() { return runOptions().debug.switches[kSwitchProgramNumberExpression - 1] != 0; }

bool evaluated(const tagMacroEvalResult& r) { return r.errorCode == 0 && r.complete; }

void report(long code, int32_t site)
{
    ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
    msgReport(code, 0, msgLocation(kFnOspStatements, site), 0);
}

size_t offsetIn(const std::wstring& t, const wchar_t* end) { return static_cast<size_t>(end - t.c_str()); }

} // namespace

void CNCOspBase::SetOutcome(int32_t outcome)
{
    outcome_ = outcome;
    ncStatement().ncStatementOutcome = outcome;
}

tagMacroEvalResult CNCOspBase::Evaluate(const std::wstring& text, size_t from, double unit, int16_t strict)
{
    tagMacroEvalResult r;
    if (from >= text.size()) {
        r.errorCode = -1;
        return r;
    }
    const bool outer = strictEvaluation_;
    strictEvaluation_ = strict != 0;
    macroEvaluate(text.c_str() + from, static_cast<long>(text.size() - from), unit, &r, strict);
    strictEvaluation_ = outer;
    return r;
}

void* CNCOspBase::ExecuteStatement(wchar_t* text, void* data, long flag)
{
    SetOutcome(kOspOutcomeNone);
    if (!text)
        return text;
    auto* out = static_cast<StatementValue*>(data);
    InsertedBlock outsideABlock; // a statement run outside a parse has no block to insert after
    InsertedBlock& inserted = out && out->insertedBlock ? *out->insertedBlock : outsideABlock;
    vardats v;
    v.kind = -1; // untouched unless the scan produced a value
    const wchar_t* next = Scan(text, v, flag == 1, inserted);
    if (out && v.kind >= 0) {
        out->flag = v.kind;
        out->value = v.value;
        out->integer = v.integerForm;
    }
    return const_cast<wchar_t*>(next);
}

const wchar_t* CNCOspBase::Scan(const wchar_t* p, vardats& v, bool rounded, InsertedBlock& inserted)
{
    if (pendingLetter_ == L'O' && programNumberExpressions() && *skipBlanks(p) == L'=')
        return ScanProgramNumberExpression(skipBlanks(p), v, rounded ? kLeastInputUnit : 1.0);
    if (pendingLetter_ != 0) {
        if (const wchar_t* after = ScanPendingLabel(p, v))
            return after;
    }
    const wchar_t c = *p;
    if ((isCapital(c) && isCapital(p[1])) || c == L'=' || c == L'O' || c == L'#' || c == L'N' || c == L'V')
        return ScanToken(p, v, rounded ? kLeastInputUnit : 1.0, inserted);
    return ScanSingleCharacter(p, v, rounded);
}

// The label after N or the program name after O; null when no name starts here.
const wchar_t* CNCOspBase::ScanPendingLabel(const wchar_t* p, vardats& v)
{
    const wchar_t letter = pendingLetter_;
    if (letter == L'N' && !isDigit(*p) && !isCapital(*p))
        return nullptr;
    pendingLetter_ = 0;
    std::wstring label = ncReadLabel(p, letter == L'N' ? 5 : 4);
    if (letter == L'O') {
        const size_t cut = label.find_first_of(L"=[");
        label = label.substr(0, cut);
    }
    if (label.empty())
        return nullptr;
    StatementExchange& st = ncStatement();
    std::wcsncpy(st.ncHeaderNameText, label.c_str(), kNameBufferChars);
    st.ncHeaderNameText[kNameBufferChars] = 0;
    v.kind = 1;
    v.value = isDigit(label[0]) ? static_cast<double>(std::wcstol(label.c_str(), nullptr, 10)) : 0.0;
    v.integerForm = 1;
    SetOutcome(kOspOutcomeLabel);
    return p + label.size() - 1;
}

// With the switch on, O=expression names the program by the expression's value written with
// the program-number width ("O=VC1+5" with VC1 = 100 names O0105); a value outside the
// program numbers names none. p is at the "=".
const wchar_t* CNCOspBase::ScanProgramNumberExpression(const wchar_t* p, vardats& v, double unit)
{
    pendingLetter_ = 0;
    const std::wstring t = tokenText(p);
    const tagMacroEvalResult r = Evaluate(t, 1, unit, 1);
    if (!evaluated(r))
        return p;
    const double number = std::round(r.value);
    std::wstring name;
    if (number >= kOspLowestProgram && number <= kOspHighestProgram) {
        wchar_t digits[32];
        std::swprintf(digits, 32, L"%0*ld", kOspProgramNumberWidth, static_cast<long>(number));
        name.assign(digits, std::min<size_t>(std::wcslen(digits), 4));
    }
    StatementExchange& st = ncStatement();
    std::wcsncpy(st.ncHeaderNameText, name.c_str(), kNameBufferChars);
    st.ncHeaderNameText[kNameBufferChars] = 0;
    v.kind = 1;
    v.value = number;
    v.integerForm = 1;
    SetOutcome(kOspOutcomeLabel);
    return p + offsetIn(t, r.endOfText) - 1;
}

const wchar_t* CNCOspBase::ScanSingleCharacter(const wchar_t* p, vardats& v, bool rounded)
{
    const wchar_t c = *p;
    if (c == L'G') {
        const long code = std::wcstol(p + 1, nullptr, 10);
        if ((code >= 101 && code <= 299) || (code >= 301 && code <= 399))
            StartArgumentCollection();
        return p;
    }
    if (c == L'$' && startsBlock(p)) {
        // the parser goes on after the block's text: nothing of it runs
        const wchar_t* end = p;
        while (!isBlockEnd(*end))
            ++end;
        SetOutcome(kOspOutcomeConsumed);
        return end;
    }
    if (rounded)
        return p;
    const bool arithmetic = c == L'+' || c == L'-' || c == L'*' || c == L'/';
    if (!arithmetic || startsBlock(p))
        return p;
    // An arithmetic continuation: the operand is read as written, no input unit applies.
    double value = 0.0, scale = 0.0;
    bool digits = false;
    const wchar_t* q = p + 1;
    for (; q <= p + 15 && (isDigit(*q) || (*q == L'.' && scale == 0.0)); ++q) {
        if (*q == L'.') {
            scale = 0.1;
            digits = true;
            continue;
        }
        digits = true;
        if (scale == 0.0) {
            value = value * 10.0 + (*q - L'0');
        } else {
            value += (*q - L'0') * scale;
            scale /= 10.0;
        }
    }
    if (!digits)
        return p;
    v.kind = static_cast<int16_t>(c);
    v.value = value;
    v.integerForm = 0;
    pendingLetter_ = 0;
    SetOutcome(kOspOutcomeOperator);
    return q;
}

const wchar_t* CNCOspBase::ScanToken(const wchar_t* p, vardats& v, double unit, InsertedBlock& inserted)
{
    const std::wstring t = tokenText(p);
    if (t.empty())
        return p;
    if (t[0] == L'=') {
        const tagMacroEvalResult r = Evaluate(t, 1, unit, 1);
        if (!evaluated(r))
            return p;
        v.kind = r.defined ? 1 : 0;
        v.value = r.value;
        v.integerForm = r.integerForm;
        SetOutcome(kOspOutcomeValue);
        return p + offsetIn(t, r.endOfText);
    }
    if (t[0] == L'#') {
        double value = 0.0;
        size_t i = 1;
        for (size_t digits = 0; i < t.size() && digits < kHexDigits; ++i) {
            const wchar_t c = t[i];
            if (c == L'H')
                continue;
            if (!isDigit(c) && !(c >= L'A' && c <= L'F'))
                break;
            value = value * 16.0 + (isDigit(c) ? c - L'0' : c - L'A' + 10);
            ++digits;
        }
        if (i == 1)
            return p;
        v.kind = 1;
        v.value = value; // a constant, never counted in input units
        v.integerForm = 0;
        SetOutcome(kOspOutcomeValue);
        return p + i;
    }
    const std::wstring name = leadingName(t);
    if (const MacroKeywordRow* row = macroFindKeyword(name.c_str()))
        if (row->code != 157 || skipBlanks(t, name.size()) >= t.size() || t[skipBlanks(t, name.size())] != L'=')
            return RunKeyword(row->code, name.size(), p, t);
    if (t[0] == L'O' && !(t.compare(0, 2, L"OG") == 0 && t[skipBlanks(t, 2)] == L'=')) {
        pendingLetter_ = L'O';
        return p;
    }
    if (t[0] == L'N') {
        pendingLetter_ = L'N';
        return p;
    }
    return RunAssignment(p, t, v, unit, inserted);
}

const wchar_t* CNCOspBase::RunKeyword(int32_t code, size_t length, const wchar_t* p, const std::wstring& t)
{
    const wchar_t* skipRest = p + t.size();
    const auto blockDone = [&]() {
        SetOutcome(kOspOutcomeBlockDone);
        return skipRest;
    };
    switch (code) {
    case kOspIf: {
        const tagMacroEvalResult condition = Evaluate(t, length, 1.0, 1);
        if (!evaluated(condition) || condition.value == 0.0)
            return blockDone();
        const size_t after = skipBlanks(t, offsetIn(t, condition.endOfText));
        if (after < t.size() && t[after] == L'N')
            return RunLabelJump(p, t.c_str() + after + 1, t, 1);
        SetOutcome(kOspOutcomeRan);
        return p + offsetIn(t, condition.endOfText);
    }
    case kOspGoto: {
        const size_t after = skipBlanks(t, length);
        if (after < t.size() && t[after] == L'N')
            return RunLabelJump(p, t.c_str() + after + 1, t, 2);
        report(kMsgMacroGotoValue, 0);
        return blockDone();
    }
    case kOspThen:
        SetOutcome(kOspOutcomeRan);
        return p + length - 1;
    case kOspWhile:
    case kOspDo:
        RunLoop(t, length, code == kOspWhile);
        return blockDone();
    case kOspEnd:
        RunEnd(t, length);
        return blockDone();
    case kOspCall:
        ncBlockState().blockPreHook = ospCallHook();
        StartArgumentCollection();
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspModin:
        ncBlockState().blockPreHook = ospModalCallHook();
        StartArgumentCollection();
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspModout:
        ncBlockState().blockPostHook = ospModalCancelHook();
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspRts:
        ncBlockState().blockPostHook = ospReturnHook();
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspCopy:
    case kOspCopyEnd:
        (code == kOspCopy ? copyPending_ : copyEndPending_) = true;
        ncSuppressModalMotion();
        SetOutcome(kOspOutcomeBlockDone);
        return p + length;
    case kOspMessage:
    case kOspNoMessage:
        SetOutcome(kOspOutcomeConsumed);
        return skipRest;
    case kOspSx:
    case kOspSy:
    case kOspSz:
    case kOspHp:
        // the parser goes on at the second letter: SX12. is X12.
        SetOutcome(kOspOutcomeConsumed);
        return p + 1;
    case kOspHa:
    case kOspDa:
        ApplyCurrentToolOffset(code == kOspHa ? L'H' : L'D');
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspNcyl:
        // the block's hole cycle is memorised, not drilled here
        ncHoleCycleState().ncCannedCycleMode = kMemorizeRequested;
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspReverseRadius:
        // the arc of this block takes its radius with the other sign (cleared at its end)
        ncArcSettings().radiusSignFlip = 1;
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspRounding:
    case kOspChamfer:
        // a corner needs an engine to cut it; without one the letters are read as words
        if (!ncRadiusCompCallback())
            return p;
        (code == kOspRounding ? ncCornerEngines().filletRequest : ncCornerEngines().chamferRequest) = 1;
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    case kOspPassedOver:
        SetOutcome(kOspOutcomeConsumed);
        return p + length;
    default:
        if (code >= kOspSpecialFirst && code <= kOspSpecialLast) {
            // the block's words are the cycle's: it runs at the end of the block, not the move
            ospSpecialCycleWords().code = code;
            ncSuppressModalMotion();
            SetOutcome(kOspOutcomeConsumed);
            return p + length;
        }
        return blockDone();
    }
}

const wchar_t* CNCOspBase::RunLabelJump(const wchar_t* p, const wchar_t* afterN, const std::wstring& t, int32_t site)
{
    const std::wstring label = ncReadLabel(afterN, kOspMaxLabelChars + 1);
    SetOutcome(kOspOutcomeBlockDone);
    if (label.empty() || label.size() > kOspMaxLabelChars) {
        report(kMsgNoSequence, site); // a label cut to fit could jump to the wrong block
        return p + t.size();
    }
    ProgramText& text = prgText();
    const CursorRecord cursor = text.cursor;
    const TextSpan block = text.currentBlock;
    if (ncGotoLabel(L'N', label, -1) < 0 && ncGotoLabel(L'N', label, +1) < 0) {
        text.cursor = cursor;
        text.currentBlock = block;
        report(kMsgNoSequence, site);
    }
    return p + t.size();
}

// WHILE [condition] DO n, or DO n alone: find the matching END, then enter or pass over the loop.
void CNCOspBase::RunLoop(const std::wstring& t, size_t afterKeyword, bool isWhile)
{
    double condition = 1.0;
    bool conditionFailed = false;
    size_t afterDo = afterKeyword;
    if (isWhile) {
        const tagMacroEvalResult r = Evaluate(t, afterKeyword, 1.0, 0);
        condition = r.value;
        conditionFailed = r.errorCode != 0;
        const size_t doAt = t.find(L"DO", r.endOfText ? offsetIn(t, r.endOfText) : afterKeyword);
        const MacroKeywordRow* row =
            doAt == std::wstring::npos ? nullptr : macroFindKeyword(leadingName(t.substr(doAt)).c_str());
        if (!row || row->code != kOspDo) {
            report(kMsgMacroWhileWithoutDo, 1);
            return;
        }
        afterDo = doAt + 2;
    }
    const tagMacroEvalResult loop = Evaluate(t, afterDo, 1.0, 0);
    if (!evaluated(loop)) {
        report(kMsgMacroWhileWithoutDo, 2);
        return;
    }
    ncLoopDo(loop.value);
    for (;;) {
        const int64_t hit = ncSearchText(L"END");
        if (hit < 0) {
            report(kMsgMacroNoEnd, 1);
            return;
        }
        const std::wstring rest = tokenText(prgAt(hit));
        const tagMacroEvalResult end = Evaluate(rest, 0, 1.0, 0);
        if (evaluated(end) && end.value == loop.value)
            break;
    }
    if (!conditionFailed && condition != 0.0)
        ncLoopWhile(loop.value);
}

void CNCOspBase::RunEnd(const std::wstring& t, size_t afterKeyword)
{
    const tagMacroEvalResult number = Evaluate(t, afterKeyword, 1.0, 0);
    if (!evaluated(number)) {
        report(kMsgMacroEndValue, 1);
        return;
    }
    if (ncLoopEnd(number.value) != 0)
        report(kMsgOspEndNotInnermost, 1);
}

const wchar_t* CNCOspBase::RunAssignment(const wchar_t* p, const std::wstring& t, vardats& v, double unit,
                                         InsertedBlock& inserted)
{
    // The target of an assignment is not a read: the recorder looks away while it is read.
    recorder.Pause(true);
    const tagMacroEvalResult left = Evaluate(t, 0, unit, 0);
    recorder.Pause(false);
    const size_t nameEnd = left.endOfText ? offsetIn(t, left.endOfText) : 0;
    if (left.errorCode != 0 || nameEnd == 0 || nameEnd > kOspMaxNameChars || left.variableName[0] == 0)
        return p;
    if (collectingArguments_ && std::wcscmp(left.variableName, L"V") == 0)
        return p;
    const size_t equals = skipBlanks(t, nameEnd);
    if (equals >= t.size() || t[equals] != L'=')
        return p;
    const tagMacroEvalResult right = Evaluate(t, equals + 1, unit, 1);
    if (!evaluated(right))
        return p;
    vardats assigned;
    assigned.kind = right.defined ? 1 : 0;
    assigned.value = right.value;
    assigned.integerForm = collectingArguments_ ? right.integerForm : 0;
    std::wcsncpy(assigned.name, left.variableName, kVardatsNameChars - 1);
    v = assigned;
    const size_t n = offsetIn(t, right.endOfText);
    if (!collectingArguments_ && SelectToolByAddress(assigned)) {
        SetOutcome(kOspOutcomeConsumed);
        return p + n;
    }
    const OspConversion conversion = ospConvertVardat(assigned, controllerId_ == 30 || latheConverters_, inserted);
    if (conversion != OspConversion::kNotMine) {
        if (conversion == OspConversion::kTooLong)
            report(kMsgMacroSyntax, 4);
        // the blank after the assignment goes with it
        const size_t end = n < t.size() && (t[n] == L' ' || t[n] == L'\t') ? n + 1 : n;
        // a rewritten program keeps the assignment, not the word it became
        const int32_t kind = engRunState().runKind;
        const int16_t trace = engRunState().ncTraceLevel;
        if ((trace == 3 || trace == 4) && kind != kRunLookAheadScan && kind != kRunPreScan) {
            StatementExchange& st = ncStatement();
            const size_t kept = std::min(end, kNameBufferChars);
            std::wcsncpy(st.ncHeaderNameText, t.c_str(), kept);
            st.ncHeaderNameText[kept] = 0;
            SetOutcome(kOspOutcomeKeptText);
        } else {
            SetOutcome(kOspOutcomeConsumed);
        }
        return p + end;
    }
    const bool stored =
        collectingArguments_ ? StoreArgument(assigned) : WriteNamedVariable(assigned, left.lastVariableRead);
    if (!stored && engRunState().runKind != kRunPreScan)
        report(kMsgMacroWriteRefused, 0);
    SetOutcome(kOspOutcomeConsumed);
    return p + n;
}
