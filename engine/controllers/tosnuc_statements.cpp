// TOSNUC statements (request 6000): assignment lists after a comma (",V1=2,V2=V1*3"), IF with a
// bracketed or comma condition followed by GO, SV or further statements, GO jumps, DS name
// bindings, the "0 " clearing statement and bracketed values of address words. Positions
// always refer to the text as written; only the expressions are rewritten for the evaluator.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "controllers/macro_conditions.h"
#include "controllers/tosnuc_hooks.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_eval.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

namespace {

constexpr size_t kStatementChars = 511;

// The parser offers every position of a block; "0 " clears only where a block begins, never
// as the digit of a word such as "Y0 ".
bool g_blockStart = true;
// "O" or "$" began a program name: the next request reads it.
const wchar_t* g_nameAt = nullptr; // where the name begins; null when none is pending
std::wstring g_programName;
constexpr int32_t kOutcomeProgramName = kStmtText;

bool isLetter(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

void setOutcome(int32_t outcome) { ncStatement().ncStatementOutcome = outcome; }

void report(long code, int32_t site, const wchar_t* text)
{
    ncSetErrorBlockText(text);
    msgReport(code, 0, msgLocation(tosnucFunctionNumber(), site), 0);
}

// The statement up to the end of the block with every comment blanked.
std::wstring statementText(const wchar_t* text)
{
    std::wstring buffer;
    int comment = 0;
    for (const wchar_t* p = text; *p && *p != L'\r' && !prgIsBlockEnd(*p) && buffer.size() < kStatementChars; ++p) {
        if (*p == L'(')
            ++comment;
        buffer += comment > 0 ? L' ' : *p;
        if (*p == L')' && comment > 0)
            --comment;
    }
    return buffer;
}

size_t skipBlanks(const std::wstring& s, size_t i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
}

// The next "," outside brackets from i; the size when there is none.
size_t nextComma(const std::wstring& s, size_t i)
{
    int depth = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == L'[')
            ++depth;
        else if (s[i] == L']')
            --depth;
        else if (s[i] == L',' && depth <= 0)
            return i;
    }
    return s.size();
}

std::wstring trimmed(const std::wstring& s)
{
    const size_t a = s.find_first_not_of(L" \t");
    if (a == std::wstring::npos)
        return L"";
    return s.substr(a, s.find_last_not_of(L" \t") + 1 - a);
}

// The leading name: capitals up to a blank, "(", ",", "=" or "[".
std::wstring leadingName(const std::wstring& s, size_t i)
{
    std::wstring name;
    for (; i < s.size() && name.size() < 8; ++i) {
        const wchar_t c = s[i];
        if (isBlank(c) || c == L'(' || c == L',' || c == L'=' || c == L'[')
            break;
        name += c;
    }
    return name;
}

tagMacroEvalResult evaluate(const std::wstring& expression)
{
    const std::wstring text = macroRelationWords(tosnucExpressionText(expression));
    tagMacroEvalResult r;
    macroEvaluate(text.c_str(), static_cast<long>(text.size()), 1.0, &r, 0);
    return r;
}

bool evaluatesCleanly(const tagMacroEvalResult& r) { return r.errorCode == 0; }

// GO: evaluate the target and make the block with that N current.
void jump(const wchar_t* text, const std::wstring& target, int32_t site)
{
    const tagMacroEvalResult r = evaluate(target);
    if (!evaluatesCleanly(r) || trimmed(target).empty()) {
        report(kMsgMacroGotoValue, site, text);
        return;
    }
    if (ncGotoWord(L'N', r.value) < 0)
        report(kMsgNoSequence, site, text);
}

// The end of the block, also past the characters a statement reads (511 at most).
const wchar_t* blockEnd(const wchar_t* text)
{
    while (*text && *text != L'\r' && !prgIsBlockEnd(*text))
        ++text;
    return text;
}

// Ends the block (6000); the position is the block's end.
const wchar_t* blockDone(const wchar_t* text, const std::wstring&)
{
    setOutcome(kOutcomeBlockDone);
    return blockEnd(text);
}

// Parsing goes on at index i of the statement (the parser steps past the position returned).
const wchar_t* continueAt(const wchar_t* text, size_t i)
{
    setOutcome(kOutcomeRan);
    return text + (i > 0 ? i - 1 : 0);
}

// The variable the left side of an assignment names ("V12", "VA", a bound name, "V[V1]").
int64_t leftVariable(const std::wstring& left)
{
    const int64_t number = tosnucVariableNumber(left);
    if (number >= 0 || left.empty())
        return number;
    const tagMacroEvalResult r = evaluate(left);
    if (!evaluatesCleanly(r))
        return kNoIndex;
    return r.variableNumber >= 0 ? r.variableNumber : r.lastVariableRead; // "V[V1]" reads V1, then its target
}

// One assignment "name=expression"; false when it does not read as one. A deferred one waits
// for the end of its block (or the call the block makes).
bool assign(const std::wstring& piece, bool deferred)
{
    const size_t eq = piece.find(L'=');
    if (eq == std::wstring::npos)
        return false;
    const int64_t number = leftVariable(trimmed(piece.substr(0, eq)));
    const std::wstring right = trimmed(piece.substr(eq + 1));
    if (number < 0 || right.empty())
        return false;
    vardats value;
    if (right == L"V0") {
        macroResetValue(value);
    } else {
        const tagMacroEvalResult r = evaluate(right);
        if (!evaluatesCleanly(r))
            return false;
        value = vardatsNumber(r.value);
        if (r.variableNumber >= 0 && r.operationCount == 0)
            tosnucReadVariable(r.variableNumber, value); // a lone variable hands on its defined state
    }
    if (deferred)
        tosnucMVarWritePending(number, value);
    else
        tosnucWriteVariable(number, value);
    return true;
}

// Whether the block holds words other than its sequence number before the statement (the
// one the parser is still reading counts).
bool wordsBefore()
{
    if (ncStatement().readingLetter && ncStatement().readingLetter != L'N')
        return true;
    const BlockWordTable& words = ncBlockWords();
    for (size_t i = 0; i < std::size(words.words); ++i)
        if (words.words[i].present && static_cast<wchar_t>(32 + i) != L'N')
            return true;
    return false;
}

// The assignments of s from `from` on, in turn; the index of a "GO" that ends the list, else
// npos.
size_t assignList(const std::wstring& s, size_t from, bool deferred)
{
    for (size_t i = from; i < s.size();) {
        const size_t start = skipBlanks(s, i);
        if (s.compare(start, 2, L"GO") == 0)
            return start;
        const size_t end = nextComma(s, start);
        if (!assign(s.substr(start, end - start), deferred))
            break;
        i = end + 1;
    }
    return std::wstring::npos;
}

// The 600 runs the assignments of its last G74 block again into every modal call's
// arguments, until G67; the block's words are known once it ends.
std::wstring g_g74Assignments;
std::wstring g_blockAssignments; // the last list of the running block

// ",V1=2,V2=V1*3": each assignment in turn; a "GO" after them continues there.
const wchar_t* runAssignments(const wchar_t* text, const std::wstring& s, size_t from)
{
    if (tosnucProfile() == TosnucProfile::T600)
        g_blockAssignments = s.substr(from);
    const size_t go = assignList(s, from, tosnucHasDeferredCall());
    if (go != std::wstring::npos)
        return continueAt(text, go);
    // the list ends the block's text, but not the words before it: "G01 X10. ,V1=5." still
    // moves, while a block of assignments alone stays a statement block
    if (!wordsBefore())
        return continueAt(text, static_cast<size_t>(blockEnd(text) - text));
    setOutcome(kOutcomeConsumed);
    return blockEnd(text);
}

const wchar_t* runGo(const wchar_t* text, const std::wstring& s, size_t rest)
{
    size_t i = skipBlanks(s, rest);
    const bool comma = i < s.size() && s[i] == L',';
    if (comma)
        i = skipBlanks(s, i + 1);
    if (i >= s.size()) {
        report(kMsgMacroSyntax, 3, text);
        return blockDone(text, s);
    }
    jump(text, s.substr(i), comma ? 4 : 5);
    return blockDone(text, s);
}

const wchar_t* runIf(const wchar_t* text, const std::wstring& s, size_t rest)
{
    size_t i = skipBlanks(s, rest);
    const bool bracket = i < s.size() && s[i] == L'[';
    size_t end = std::wstring::npos;
    if (bracket)
        end = macroClosingBracket(s, i);
    else if (i < s.size() && s[i] == L',')
        end = nextComma(s, ++i);
    if (end == std::wstring::npos) {
        report(kMsgMacroSyntax, 2, text);
        return blockDone(text, s);
    }
    const tagMacroEvalResult condition = evaluate(s.substr(i, end - i));
    if (!evaluatesCleanly(condition) || std::fabs(condition.value) <= 1e-10)
        return blockDone(text, s);
    size_t next = skipBlanks(s, end);
    if (s.compare(next, 2, L"SV") == 0)
        return continueAt(text, next);
    if (s.compare(next, 2, L"GO") == 0) {
        next = skipBlanks(s, next + 2);
        if (next < s.size() && s[next] == L',')
            ++next;
        jump(text, s.substr(next), bracket ? 3 : 1);
        return blockDone(text, s);
    }
    if (!bracket) {
        next = skipBlanks(s, next + 1); // past the comma that ends the condition
        if (next < s.size() && !isLetter(s[next])) {
            jump(text, s.substr(next), 2);
            return blockDone(text, s);
        }
        return continueAt(text, next);
    }
    if (next < s.size() && s[next] == L',')
        return continueAt(text, next);
    report(kMsgMacroSyntax, 1, text);
    return blockDone(text, s);
}

// DS,NAME=NUMBER,...: binds names; DS,0 clears every binding.
const wchar_t* runDs(const wchar_t* text, const std::wstring& s, size_t rest)
{
    std::wstring pairs;
    for (size_t i = rest; i < s.size(); ++i)
        if (!isBlank(s[i]))
            pairs += s[i];
    if (pairs.empty() || pairs[0] != L',') {
        report(kMsgMacroSyntax, 5, text);
        return blockDone(text, s);
    }
    if (pairs == L",0") {
        tosnucVarName(L'I', L"", L"");
        return blockDone(text, s);
    }
    for (size_t i = 1; i < pairs.size();) {
        size_t end = pairs.find_first_of(L",]", i);
        if (end == std::wstring::npos)
            end = pairs.size();
        const std::wstring pair = pairs.substr(i, end - i);
        const size_t eq = pair.find(L'=');
        if (eq == std::wstring::npos || tosnucVarName(L'S', pair.substr(0, eq), pair.substr(eq + 1)) < 0) {
            report(kMsgMacroSyntax, 5, text);
            break;
        }
        i = end + 1;
    }
    return blockDone(text, s);
}

// The bracketed value of an address word ("X[V1+1.]").
const wchar_t* readValue(const wchar_t* text, const std::wstring& s, void* data)
{
    const size_t close = macroClosingBracket(s, 0);
    if (close == std::wstring::npos)
        return text;
    const tagMacroEvalResult r = evaluate(s.substr(0, close));
    if (!evaluatesCleanly(r))
        return text;
    vardats value = vardatsNumber(r.value);
    if (r.variableNumber >= 0 && r.operationCount == 0)
        tosnucReadVariable(r.variableNumber, value);
    if (auto* out = static_cast<StatementValue*>(data)) {
        out->flag = value.kind;
        out->value = value.value;
        out->integer = 0;
    }
    setOutcome(kOutcomeValue);
    return text + close;
}

// A lone "V..." name followed by "=": an assignment list without its comma.
bool startsAssignment(const std::wstring& s)
{
    const size_t eq = s.find(L'=');
    return eq != std::wstring::npos && s[0] == L'V' && tosnucVariableNumber(trimmed(s.substr(0, eq))) >= 0;
}

// "O" (not of "OM.." or "O.T..") or "$": a program name follows.
bool startsProgramName(const std::wstring& s)
{
    if (s[0] == L'$')
        return true;
    return s[0] == L'O' && s.size() > 1 && s[1] != L'M' && !(s.size() > 2 && s[2] == L'T');
}

// The name after "O" or "$" (at most 8 characters): a name with a letter becomes the word's
// text; digits alone stay a program number the parser reads itself.
const wchar_t* readProgramName(const wchar_t* text)
{
    std::wstring name;
    for (const wchar_t* p = text; *p && *p != L'\r' && !prgIsBlockEnd(*p) && name.size() < 8; ++p) {
        const wchar_t c = *p;
        if (c == L'\t' || c == L' ' || c == L'(' || c == L',' || c == L'=' || c == L'[')
            break;
        name += c;
    }
    if (name.empty() || tosnucProfile() == TosnucProfile::T600 ||
        std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return text;
    g_programName = name;
    StatementExchange& exchange = ncStatement();
    std::wcsncpy(exchange.ncHeaderNameText, name.c_str(), kWordTextChars - 1);
    exchange.ncHeaderNameText[kWordTextChars - 1] = 0;
    setOutcome(kOutcomeProgramName);
    return text + name.size() - 1;
}

// Whether a statement can start at the text: the parser offers every position of a block.
bool mayStart(const wchar_t* text, bool blockStart)
{
    const wchar_t c = text[0];
    if (c == L'[' || c == L',' || c == L'V' || c == L'O' || c == L'$' || (c == L'0' && blockStart))
        return true;
    const wchar_t d = text[1];
    return (c == L'I' && d == L'F') || (c == L'G' && d == L'O') || (c == L'D' && d == L'S') || (c == L'S' && d == L'V');
}

} // namespace

const wchar_t* tosnucExecuteStatement(const wchar_t* text, void* data, long count)
{
    setOutcome(kOutcomeNone);
    const bool blockStart = g_blockStart;
    g_blockStart = false;
    if (g_nameAt && text == g_nameAt) {
        g_nameAt = nullptr;
        return readProgramName(text);
    }
    g_nameAt = nullptr;
    if (!text || !*text || !mayStart(text, blockStart))
        return text;
    const std::wstring s = statementText(text);
    if (s.empty())
        return text;
    if (s[0] == L'[')
        return count == 1 ? readValue(text, s, data) : text;
    if (s[0] == L',') {
        // with the option N0201-2_11 ",C" and ",R" are the corner words of a move
        if (s.size() > 1 && (s[1] == L'C' || s[1] == L'R') && tosnucProfile() == TosnucProfile::M &&
            tosnucOptionG57())
            return text;
        const std::wstring name = leadingName(s, 1);
        if (name == L"IF" || name == L"GO" || name == L"SV" || name == L"DS")
            return continueAt(text, 1);
        return runAssignments(text, s, 1);
    }
    if (blockStart && s.size() > 1 && s[0] == L'0' && isBlank(s[1])) {
        tosnucClearVariables();
        return blockDone(text, s);
    }
    const std::wstring name = leadingName(s, 0);
    if (name == L"IF")
        return runIf(text, s, 2);
    if (name == L"GO")
        return runGo(text, s, 2);
    if (name == L"DS") {
        if (tosnucProfile() != TosnucProfile::T600)
            return runDs(text, s, 2);
        // the 600 binds no names: its DS goes on at the list that follows
        const size_t next = skipBlanks(s, 2);
        if (next < s.size() && (s[next] == L',' || s[next] == L'['))
            return continueAt(text, next);
        report(kMsgMacroSyntax, 5, text);
        return blockDone(text, s);
    }
    if (name == L"SV") {
        const size_t next = skipBlanks(s, 2);
        if (next < s.size() && (s[next] == L',' || s[next] == L'['))
            return continueAt(text, next);
        report(kMsgMacroSyntax, 4, text);
        return blockDone(text, s);
    }
    if (startsAssignment(s))
        return runAssignments(text, s, 0);
    if (startsProgramName(s) && !(s.size() > 1 && s[1] == L'['))
        g_nameAt = text + 1; // the parser reads the letter, then offers the name
    return text;
}

void tosnucRunG74Assignments()
{
    if (!g_g74Assignments.empty())
        assignList(g_g74Assignments, 0, false);
}

void tosnucClearG74Assignments() { g_g74Assignments.clear(); }

void tosnucStatementsEndOfBlock()
{
    if (tosnucProfile() == TosnucProfile::T600 && !g_blockAssignments.empty() && tosnucBlockHasG(74.0))
        g_g74Assignments = g_blockAssignments;
    tosnucStatementsNewBlock();
}

void tosnucStatementsNewBlock()
{
    g_blockAssignments.clear();
    g_blockStart = true;
    g_nameAt = nullptr;
}

const std::wstring& tosnucProgramName() { return g_programName; }
