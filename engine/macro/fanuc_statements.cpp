// Custom-macro statements of the FANUC-family class: assignments, value expressions, IF,
// THEN, GOTO, WHILE/DO/END loops and ENWARNING. The outcome tells the parser how to go on with the block.
#include <cwchar>
#include <string>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_syntax.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"

namespace {

// Runs one custom-macro statement of a block and hands back a position in the caller's text, an
// outcome and, for a value, its number. ExecuteStatement filters the text and copies the statement
// into a buffer, ExecuteStatementText prepares message location and value, and RunStatement picks
// the handler by keyword. The buffer starts at the same character as the text, so an offset found
// in one is valid in the other. Jumps and loops act on the shared program flow.
constexpr int32_t kFnStatements = 29;
// The engine's least input unit, used when the parser asks for rounded numbers.
constexpr double kLeastInputUnit = 0.001;

bool isCapital(wchar_t c) { return c >= L'A' && c <= L'Z'; }

// A cheap test before anything is copied: a non-classic dialect lets two capitals through, so
// GOTO10 passes and G01 does not. The second character is read only after the first has matched,
// so an empty text is not read past its end.
bool isCandidate(const wchar_t* text, wchar_t variableChar, bool classic)
{
    if (text[0] == variableChar || text[0] == L'[')
        return true;
    if (!classic)
        return isCapital(text[0]) && isCapital(text[1]);
    for (const wchar_t* pair : {L"IF", L"WH", L"GO", L"TH", L"DO", L"EN"})
        if (text[0] == pair[0] && text[1] == pair[1])
            return true;
    return false;
}

// The copy stops at the block end, the terminator or kStatementChars, whichever comes first. It
// drops nothing in between, which keeps its indexes equal to those of the text.
std::wstring statementText(const wchar_t* text)
{
    std::wstring buffer;
    for (const wchar_t* p = text; *p && !prgIsBlockEnd(*p) && buffer.size() < kStatementChars; ++p)
        buffer += *p;
    return buffer;
}

// The end of the block a statement stands in: past its statement text when a long comment
// follows the statement.
const wchar_t* blockEndOf(const wchar_t* text)
{
    while (*text && !prgIsBlockEnd(*text))
        ++text;
    return text;
}

tagMacroEvalResult evaluate(const wchar_t* text, size_t count, double unit)
{
    tagMacroEvalResult r;
    return macroEvaluate(text, static_cast<long>(count), unit, &r, 0);
}

const wchar_t* skipBlanks(const wchar_t* p)
{
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

int32_t g_messageFunction = kFnStatements; // the running dialect's

void reportWithBlock(long code, const wchar_t* blockText)
{
    ncSetErrorBlockText(blockText);
    msgReport(code, 0, msgLocation(g_messageFunction, 0), 0);
}

bool printingRun()
{
    const int32_t kind = engRunState().runKind;
    return kind != kRunLookAheadScan && kind != kRunPreScan;
}

// Value of the text up to the end of block; false when it does not evaluate.
bool evaluateNumber(const std::wstring& text, double& value)
{
    const tagMacroEvalResult r = evaluate(text.c_str(), text.size(), 1.0);
    // The value is stored even when the result is false, so callers look at it only after a true
    // return.
    value = r.value;
    return r.errorCode == 0 && r.complete;
}

void runGoto(const wchar_t* text, const std::wstring& rest)
{
    double target = 0.0;
    if (!evaluateNumber(rest, target)) {
        reportWithBlock(kMsgMacroGotoValue, text);
        return;
    }
    if (ncGotoWord(L'N', target) < 0) {
        reportWithBlock(kMsgNoSequence, text);
        return;
    }
    // Loops are dropped only once the jump has succeeded; after a missing sequence number the loop
    // state stays as it was.
    ncLoopDropLeft();
}

// The loop number n of "END n" at a search hit, when it evaluates.
bool endNumberAt(int64_t position, double& number)
{
    std::wstring rest;
    for (const wchar_t* p = prgAt(position); *p && !prgIsBlockEnd(*p) && rest.size() < kStatementChars; ++p)
        rest += *p;
    return evaluateNumber(rest, number);
}

// WHILE [condition] DO n, or DO n alone: find the matching END, then enter or skip the loop.
void runLoop(const wchar_t* text, const std::wstring& buffer, size_t rest, bool isWhile)
{
    double condition = 1.0;
    bool conditionFailed = false;
    std::wstring afterDo = buffer.substr(rest);
    if (isWhile) {
        const tagMacroEvalResult r = evaluate(buffer.c_str() + rest, buffer.size() - rest, 1.0);
        condition = r.value;
        conditionFailed = r.errorCode != 0;
        const size_t consumed = static_cast<size_t>(r.endOfText - buffer.c_str());
        // In WHILE[#1LT5]DO1 the condition ends at index 12, where DO is found, and the loop
        // number is the text from index 14. Searching from the end of the condition keeps letters
        // inside it from being taken for DO.
        const size_t doAt = buffer.find(L"DO", consumed);
        const MacroKeywordRow* row = doAt == std::wstring::npos ? nullptr : macroFindKeyword(buffer.c_str() + doAt);
        if (!row || row->code != kStmtDo) {
            reportWithBlock(kMsgMacroWhileWithoutDo, text);
            return;
        }
        afterDo = buffer.substr(doAt + 2);
    }
    double number = 0.0;
    if (!evaluateNumber(afterDo, number)) {
        reportWithBlock(kMsgMacroWhileWithoutDo, text);
        return;
    }
    ncLoopDo(number);
    for (;;) {
        const int64_t hit = ncSearchText(L"END");
        if (hit < 0) {
            reportWithBlock(kMsgMacroNoEnd, text);
            return;
        }
        double endNumber = 0.0;
        // An END whose number differs or does not evaluate is passed over: DO1 skips END2 and
        // stops at END1. This relies on ncSearchText going on behind its last hit.
        if (endNumberAt(hit, endNumber) && endNumber == number)
            break;
    }
    // A condition that could not be evaluated counts as false: the loop is skipped rather than
    // entered.
    if (!conditionFailed && condition != 0.0)
        ncLoopWhile(number);
}

// Nonzero when the loop refused the end (it has said why).
long runEnd(const wchar_t* text, const std::wstring& rest)
{
    double number = 0.0;
    if (!evaluateNumber(rest, number)) {
        reportWithBlock(kMsgMacroEndValue, text);
        // Zero, because the message is already out; a nonzero result would let the caller add the
        // dialect's refusal message.
        return 0;
    }
    return ncLoopEnd(number);
}

} // namespace

// The outcome is kept in the object and in the shared statement state; going through here keeps
// the two equal.
void CNCFanucBase::SetOutcome(int32_t outcome)
{
    outcome_ = outcome;
    ncStatement().ncStatementOutcome = outcome;
}

void* CNCFanucBase::ExecuteStatement(wchar_t* text, void* data, long flag)
{
    // Cleared first, so text that is no statement comes back unchanged with kOutcomeNone and no
    // leftover of the previous call.
    SetOutcome(kOutcomeNone);
    if (!text || !isCandidate(text, variableChar_, dialect_.classicRecognition))
        return text;
    return ExecuteStatementText(text, statementText(text), data, flag);
}

void* CNCFanucBase::ExecuteStatementText(wchar_t* text, const std::wstring& buffer, void* data, long flag)
{
    g_messageFunction = dialect_.messageFunction;
    vardats value;
    value.kind = -1; // untouched unless the statement produced a value
    const wchar_t* next = RunStatement(text, buffer, value, flag == 1 ? kLeastInputUnit : 1.0);
    // Kind -1 means that no value came out, and the caller's record is then left alone. Kind 0, an
    // empty variable, is a result and is copied.
    if (data && value.kind >= 0) {
        auto* out = static_cast<StatementValue*>(data);
        out->flag = value.kind;
        out->value = value.value;
        out->integer = value.integerForm;
    }
    return const_cast<wchar_t*>(next);
}

const wchar_t* CNCFanucBase::RunStatement(const wchar_t* text, const std::wstring& buffer, vardats& value, double unit)
{
    const MacroKeywordRow* row = macroFindKeyword(buffer.c_str());
    if (!row)
        return RunAssignmentOrValue(text, buffer, value, unit);
    const size_t rest = static_cast<size_t>(row->length);
    const wchar_t* end = blockEndOf(text);
    switch (row->code) {
    case kStmtIf:
        return RunIf(text, buffer, rest);
    case kStmtThen:
        SetOutcome(kOutcomeRan);
        // The last character of the keyword, as the parser goes on after the returned place and so
        // meets the statement behind THEN.
        return text + rest - 1;
    case kStmtGoto:
        runGoto(text, buffer.substr(rest));
        SetOutcome(kOutcomeBlockDone);
        return end;
    case kStmtWhile:
    case kStmtDo:
        runLoop(text, buffer, rest, row->code == kStmtWhile);
        SetOutcome(kOutcomeBlockDone);
        return end;
    case kStmtEnd:
        if (runEnd(text, buffer.substr(rest)) != 0 && dialect_.endRefusedMessage != 0)
            reportWithBlock(dialect_.endRefusedMessage, text);
        SetOutcome(kOutcomeBlockDone);
        return end;
    case kStmtEnwarning:
        if (printingRun())
            RunEnwarning(buffer.substr(rest));
        break;
    case kStmtEntool:
        if (printingRun() && dialect_.entoolForm != kEntoolIgnored)
            RunEntool(buffer.substr(rest));
        break;
    case kStmtEnprint:
        if (printingRun())
            RunEnprint(buffer.substr(rest));
        break;
    case kStmtGon:
    case kStmtGof:
    case kStmtHon:
    case kStmtHof:
        if (!printingRun())
            break;
        SetOutcome(kOutcomeRan); // the parser goes on after it
        return end - 1;
    default:
        break;
    }
    // the rest of the statement is not read again as words
    SetOutcome(kOutcomeConsumed);
    return end;
}

const wchar_t* CNCFanucBase::RunAssignmentOrValue(const wchar_t* text, const std::wstring& buffer, vardats& value,
                                                  double unit)
{
    if (buffer[0] != variableChar_ && buffer[0] != L'[')
        return text;
    const wchar_t* base = buffer.c_str();
    // The target of an assignment is not a read: the recorder looks away while it is read.
    recorder.Pause(true);
    const tagMacroEvalResult left = evaluate(base, buffer.size(), unit);
    recorder.Pause(false);
    if (left.errorCode != 0)
        return text;
    const wchar_t* after = skipBlanks(left.endOfText);
    if (*after != L'=') {
        // The recorder was paused during the evaluation, so a plain variable that turns out to be
        // read is recorded by hand.
        if (left.variableNumber >= 0)
            recorder.RecordRead(left.value, mdbgVariableName(left.variableNumber));
        value = vardatsNumber(left.value);
        value.integerForm = buffer[0] == L'[' && !dialect_.bracketKeepsForm ? 0 : left.integerForm;
        // Reading the variable itself brings in its kind, so an empty one stays empty instead of
        // becoming a number. The second case covers text that passes a variable through without an
        // operation.
        if (left.variableNumber >= 0)
            ReadVariable(value, left.variableNumber);
        else if (left.lastVariableRead >= 0 && left.operationCount == 0)
            ReadVariable(value, left.lastVariableRead);
        SetOutcome(kOutcomeValue);
        return text + (after - base);
    }
    // For "#1 = 5" the equals sign is at index 3, so the right side starts at 4 with two
    // characters left, and rightLast is index 5, the digit.
    const size_t rightStart = static_cast<size_t>(after - base) + 1;
    const tagMacroEvalResult right = evaluate(after + 1, buffer.size() - rightStart, unit);
    if (right.errorCode != 0)
        return text;
    const wchar_t* rightLast = text + (right.endOfText - base) - 1;
    if (left.variableNumber < 0) {
        msgReport(kMsgMacroSyntax, 0, msgLocation(dialect_.messageFunction, 0), 0);
        return rightLast;
    }
    vardats assigned = vardatsNumber(right.value);
    if (right.variableNumber >= 0)
        ReadVariable(assigned, right.variableNumber);
    if (WriteVariable(assigned, left.variableNumber)) {
        recorder.RecordWrite(assigned.value, mdbgVariableName(left.variableNumber));
        value = assigned;
    } else {
        macroResetValue(value);
        if (printingRun()) // once per run, not again in the pre-scan
            reportWithBlock(kMsgMacroWriteRefused, text);
    }
    SetOutcome(kOutcomeRan);
    return rightLast;
}

const wchar_t* CNCFanucBase::RunIf(const wchar_t* text, const std::wstring& buffer, size_t rest)
{
    const wchar_t* base = buffer.c_str();
    const tagMacroEvalResult condition = evaluate(base + rest, buffer.size() - rest, 1.0);
    // A condition in error acts like a false one: the block ends here without a message from this
    // function.
    if (condition.errorCode != 0 || condition.value == 0.0) {
        SetOutcome(kOutcomeBlockDone);
        return blockEndOf(text);
    }
    const MacroKeywordRow* follow = macroFindKeyword(skipBlanks(condition.endOfText));
    // A missing GOTO or THEN is only reported; the block still goes on behind the condition.
    if (dialect_.ifNeedsFollower && (!follow || (follow->code != kStmtGoto && follow->code != kStmtThen)))
        reportWithBlock(kMsgMacroIfWithoutGoto, text);
    SetOutcome(kOutcomeRan);
    // For IF[#1EQ1]GOTO10 this is index 8, the closing bracket, so the GOTO is read next as a
    // statement of its own.
    return text + (condition.endOfText - base) - 1;
}

// The program's text is the message detail, never a format.
void CNCFanucBase::RunEnwarning(const std::wstring& rest)
{
    ncSetErrorText(rest.c_str());
    msgReport(kMsgMacroWarning, 0, msgLocation(dialect_.messageFunction, 0), 0);
}
