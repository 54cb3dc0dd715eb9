// The conversational expression calculator: tokenizer, token list, precedence climbing over
// the dialect's operator levels, the functions, and assignments to numbered parameters.
// Nothing here stops on bad input: a failed expectation ends the reading and the value so far
// (or an empty value) is the result.
#include "macro/calculator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "handlers/handler_support.h"
#include "macro/calc_variables.h"
#include "tx_math.h"

namespace {

// Turns a statement's text into a token list and evaluates the list with a value stack, all in one
// shared CalcState. calcRunStatement() and calcEvaluate() read the whole text first; then the list
// cursor moves over the nodes while values are pushed and popped. The dialect supplies keywords,
// operator levels and handlers, which call back into the token, list and stack functions here.
// calcInitDialectFor() has to choose the dialect before text is read, since the meaning of the
// words comes from it.
constexpr int kMaxRegisteredDialects = 4;

// A list node. The parameter is used by numbered nodes, and the text is filled for names and
// strings only.
struct tagCalcToken {
    int32_t code = kTokUnknown;
    int32_t parameter = 0;
    double value = 0.0;
    std::wstring text;
};

struct Registered {
    int32_t id = 0;
    const CalcDialect* dialect = nullptr;
};

// Two cursors work one after the other: the text cursor while the list is built, the list cursor
// while it is evaluated. The state is shared, so a statement begun inside another one would
// replace its list.
struct CalcState {
    CalcDialect dialect;
    // Points into the caller's text without a copy, so that text has to live until the reading is
    // done.
    const wchar_t* cursor = L"";
    tagCalcValue current;
    std::vector<tagCalcToken> list; // spent nodes keep their capacity for the next statement
    size_t listCursor = 0;
    tagCalcValue stack[kCalcStackSize];
    int stackCount = 0;
    int nesting = 0;
    bool nestingReported = false;
    Registered registered[kMaxRegisteredDialects];
};

CalcState& calc()
{
    static CalcState state;
    return state;
}

void setText(tagCalcValue& v, const wchar_t* text, size_t n)
{
    // Longer text is cut so that the closing zero always fits.
    n = std::min<size_t>(n, kCalcTextChars - 1);
    std::wmemcpy(v.text, text, n);
    v.text[n] = 0;
}

tagCalcValue numberValue(double x)
{
    tagCalcValue v;
    v.type = kCalcNumber;
    // Results within kCalcZero of 0 become exactly 0, so rounding leftovers do not travel on
    // through a calculation.
    v.value = std::fabs(x) <= kCalcZero ? 0.0 : x;
    return v;
}

void reportStatementError() { ncReportBlockMessage(kMsgNumberWithoutAddress, kCalcMessageFunction, 0); }

// The same error with the calculator's cause after the block's text.
void reportStatementError(const std::wstring& cause)
{
    ncSetErrorBlockText((ncCurrentBlockText() + L": " + cause).c_str());
    msgReport(kMsgNumberWithoutAddress, 0, msgLocation(kCalcMessageFunction, 0), 0);
}

// Why the last function gave no finite value, for the statement that keeps it.
std::wstring& nonFiniteCause()
{
    static std::wstring cause;
    return cause;
}

void noteNonFinite(int32_t code, double x, double result)
{
    // The first cause is kept. In EXP(SQRT(-1)) the root notes its reason, and the failing EXP
    // around it does not overwrite it.
    if (std::isfinite(result) || !nonFiniteCause().empty())
        return;
    const wchar_t* name = L"The function";
    const wchar_t* why = L"its result is too large";
    switch (code) {
    case kTokSqrt: name = L"SQRT", why = L"it takes values of 0 or more only"; break;
    case kTokLn: name = L"LN", why = L"it takes values above 0 only"; break;
    case kTokLog: name = L"LOG", why = L"it takes values above 0 only"; break;
    case kTokAcos: name = L"ACOS", why = L"it takes values from -1 to 1 only"; break;
    case kTokAsin: name = L"ASIN", why = L"it takes values from -1 to 1 only"; break;
    case kTokExp: name = L"EXP"; break;
    default: break;
    }
    wchar_t text[160];
    std::swprintf(text, std::size(text), L"%ls of %g: %ls", name, x, why);
    nonFiniteCause() = text;
}

bool isLetter(wchar_t c)
{
    // The dollar sign belongs to names only where the dialect says so; elsewhere it is read as an
    // operator.
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' ||
           (c == L'$' && calc().dialect.dollarIsNameChar);
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The comparison is exact, including upper and lower case. A word that is not found is no error
// here: the callers make it a name or an invalid token.
int32_t findKeyword(const wchar_t* word, size_t n)
{
    const CalcDialect& d = calc().dialect;
    for (int32_t i = 0; i < d.keywordCount; ++i) {
        const tagCalcKeyword& k = d.keywords[i];
        if (std::wcslen(k.name) == n && std::wmemcmp(k.name, word, n) == 0)
            return k.code;
    }
    return kTokUnknown;
}

double readDigits(const wchar_t* from, const wchar_t* to)
{
    std::string narrow;
    for (const wchar_t* p = from; p < to; ++p)
        narrow.push_back(static_cast<char>(*p));
    double value = 0.0;
    // from_chars takes the point as decimal sign whatever the locale, so 2.5 reads the same on all
    // systems.
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return value;
}

// There is just one current token, and the next one overwrites it; whoever needs its code or text
// later has to keep it first.
void setToken(int32_t code, const wchar_t* text = L"", size_t n = 0, double value = 0.0)
{
    tagCalcValue& t = calc().current;
    t.type = code;
    t.value = value;
    setText(t, text, n);
}

void setErrorToken(const wchar_t* text)
{
    setToken(kTokError, text, std::wcslen(text));
}

void readWord(const wchar_t* start)
{
    CalcState& s = calc();
    const wchar_t* p = start;
    while (isLetter(*p))
        ++p;
    // Two or more letters directly before a digit are tried as a keyword, so LBL5 is read as LBL
    // and then 5. A single letter is not split off, which keeps Q5 whole, and PART1 stays a name
    // because PART is no keyword.
    if (isDigit(*p) && p - start >= 2) {
        const int32_t code = findKeyword(start, static_cast<size_t>(p - start));
        if (code != kTokUnknown) {
            s.cursor = p;
            setToken(code, start, static_cast<size_t>(p - start));
            return;
        }
    }
    while (isLetter(*p) || isDigit(*p))
        ++p;
    s.cursor = p;
    const int32_t code = findKeyword(start, static_cast<size_t>(p - start));
    setToken(code == kTokUnknown ? kTokName : code, start, static_cast<size_t>(p - start));
}

void readNumber(const wchar_t* start)
{
    const wchar_t* p = start;
    while (isDigit(*p))
        ++p;
    bool point = false;
    if (*p == L'.') {
        point = true;
        ++p;
        while (isDigit(*p))
            ++p;
    }
    calc().cursor = p;
    // A point alone makes the number a decimal: 5 is an integer token, 5. a decimal one with the
    // same value.
    setToken(point ? kTokDecimal : kTokInteger, start, static_cast<size_t>(p - start), readDigits(start, p));
}

void readOperator(const wchar_t* start)
{
    CalcState& s = calc();
    size_t n = 1;
    // The dialect is asked only when a second character exists, so the end of the text is never
    // passed. Two-character operators are tried first, or <= would be read as < and then =.
    if (start[1] && s.dialect.twoCharOperator && s.dialect.twoCharOperator(start[0], start[1]))
        n = 2;
    s.cursor = start + n;
    const int32_t code = findKeyword(start, n);
    if (code != kTokUnknown) {
        setToken(code, start, n);
        return;
    }
    wchar_t message[kCalcTextChars];
    std::swprintf(message, kCalcTextChars, L"Invalid token: %lc", static_cast<wint_t>(start[0]));
    setErrorToken(message);
}

tagCalcValue popNumber(bool& isNumber)
{
    const tagCalcValue v = calcPop();
    isNumber = v.type == kCalcNumber;
    return v;
}

tagCalcValue noneValue() { return tagCalcValue{}; }

bool isDivision(int32_t op)
{
    return op == kTokSlash || op == kTokDiv || op == kTokPercent || op == kTokMod || op == kTokBackslash;
}

// Logical and bitwise operands as integers; values past the 64-bit range saturate.
long long toInteger(double x)
{
    const double r = calcRoundToInteger(x);
    if (std::isnan(r))
        return 0;
    // Just under the 64-bit limit of about 9.223e18, so the cast below gets only values that fit.
    constexpr double kLimit = 9.2e18;
    return r >= kLimit ? std::numeric_limits<long long>::max()
           : r <= -kLimit ? std::numeric_limits<long long>::min()
                          : static_cast<long long>(r);
}

tagCalcValue calcApplyBinary(int32_t op, const tagCalcValue& left, const tagCalcValue& right)
{
    // This operator joins texts. A number on the right is written with six decimals: the text A
    // joined with 2 gives A2.000000.
    if (op == kTokShift) {
        if (left.type != kCalcString)
            return noneValue();
        std::wstring text = left.text;
        if (right.type == kCalcNumber) {
            wchar_t buffer[kCalcTextChars];
            std::swprintf(buffer, kCalcTextChars, L"%lf", right.value);
            text += buffer;
        } else if (right.type == kCalcString) {
            text += right.text;
        }
        tagCalcValue v;
        v.type = kCalcString;
        setText(v, text.c_str(), text.size());
        return v;
    }
    if (left.type != kCalcNumber || right.type != kCalcNumber)
        return noneValue();
    const double a = left.value, b = right.value;
    // Divisors within kCalcZero of 0 are refused before the division. The message is given here,
    // and calcExecAssignment() sees from the error count that it need not report again.
    if (isDivision(op) && std::fabs(b) <= kCalcZero) {
        reportStatementError(L"a division by zero");
        return noneValue();
    }
    switch (op) {
    case kTokPlus: return numberValue(a + b);
    case kTokMinus: return numberValue(a - b);
    case kTokTimes: return numberValue(a * b);
    case kTokSlash:
    case kTokDiv: return numberValue(a / b);
    case kTokPercent:
    case kTokMod: return numberValue(std::fmod(a, b));
    // The whole quotient towards zero: 7 by 2 gives (7 - 1) / 2 = 3, and -7 by 2 gives (-7 + 1) /
    // 2 = -3.
    case kTokBackslash: return numberValue(std::trunc((a - std::fmod(a, b)) / b));
    case kTokPower: return numberValue(std::pow(a, b));
    case kTokLess:
    case kTokLt: return numberValue(a < b);
    case kTokGreater:
    case kTokGt: return numberValue(a > b);
    // The comparisons that include equality accept a difference of up to kCalcZero, so a value
    // slightly off through rounding still counts as equal.
    case kTokLessEqual: return numberValue(a < b || std::fabs(a - b) <= kCalcZero);
    case kTokGreaterEqual: return numberValue(a > b || std::fabs(a - b) <= kCalcZero);
    case kTokEqual:
    case kTokEqu: return numberValue(std::fabs(a - b) <= kCalcZero);
    case kTokNe:
    case kTokNotEqual:
    case kTokDiamond: return numberValue(std::fabs(a - b) > kCalcZero);
    case kTokOr:
    // The operands are rounded to integers before they are tested, so 0.4 counts as false and 0.6
    // as true.
    case kTokOrOr: return numberValue(toInteger(a) != 0 || toInteger(b) != 0);
    case kTokAnd:
    case kTokAndAnd: return numberValue(toInteger(a) != 0 && toInteger(b) != 0);
    case kTokXor: return numberValue(toInteger(a) != toInteger(b));
    case kTokBOr: return numberValue(static_cast<double>(toInteger(a) | toInteger(b)));
    case kTokBAnd: return numberValue(static_cast<double>(toInteger(a) & toInteger(b)));
    case kTokBXor: return numberValue(static_cast<double>(toInteger(a) ^ toInteger(b)));
    // The left operand is the adjacent side and the right one the opposite side: 0 ANG 1 gives 90
    // degrees.
    case kTokAng: return numberValue(std::atan2(b, a) * kRadToDeg);
    case kTokLen: return numberValue(std::hypot(a, b));
    default: return noneValue();
    }
}

tagCalcValue applyFunctionValue(int32_t code, const tagCalcValue& arg);

// Wraps applyFunctionValue() so that a result that is not finite leaves its reason, with the
// argument, for the message of the assignment.
tagCalcValue applyFunction(int32_t code, const tagCalcValue& arg)
{
    const tagCalcValue v = applyFunctionValue(code, arg);
    if (v.type == kCalcNumber)
        noteNonFinite(code, arg.value, v.value);
    return v;
}

tagCalcValue applyFunctionValue(int32_t code, const tagCalcValue& arg)
{
    if (arg.type != kCalcNumber) {
        tagCalcValue v;
        // Only the type of a name or string is passed on, so the statement that wanted a number
        // can still refuse it.
        v.type = arg.type;
        return v;
    }
    const double x = arg.value;
    switch (code) {
    case kTokLn: return numberValue(std::log(x));
    case kTokSq:
    case kTokPot: return numberValue(x * x);
    case kTokAbs: return numberValue(std::fabs(x));
    // Angles are in degrees in both directions: SIN 30 gives 0.5, and ASIN 0.5 gives 30.
    case kTokCos: return numberValue(std::cos(x / kRadToDeg));
    case kTokSin: return numberValue(std::sin(x / kRadToDeg));
    case kTokTan: return numberValue(std::tan(x / kRadToDeg));
    case kTokExp: return numberValue(std::exp(x));
    case kTokInt: return numberValue(std::floor(x));
    case kTokLog: return numberValue(std::log10(x));
    case kTokNeg: return numberValue(-x);
    // Zero counts as positive, so SGN 0 gives 1.
    case kTokSgn: return numberValue(x > 0.0 || std::fabs(x) <= kCalcZero ? 1.0 : -1.0);
    case kTokAcos: return numberValue(std::acos(x) * kRadToDeg);
    case kTokAsin: return numberValue(std::asin(x) * kRadToDeg);
    case kTokAtan: return numberValue(std::atan(x) * kRadToDeg);
    // The part after the point keeps its sign: -2.5 gives -0.5.
    case kTokFrac: return numberValue(x - std::trunc(x));
    case kTokSqrt: return numberValue(std::sqrt(x));
    case kTokRound: return numberValue(calcRoundToInteger(x));
    case kTokTrunc: return numberValue(std::trunc(x));
    case kTokCrot:
    case kTokCscale:
    case kTokCtrans:
    case kTokCmirror: return numberValue(x);
    default: return noneValue();
    }
}

// The functions of several arguments use all of them; one argument yields itself.
tagCalcValue applyListFunction(int32_t code, const std::vector<double>& args)
{
    if (args.empty())
        return noneValue();
    if (args.size() == 1)
        return numberValue(args[0]);
    switch (code) {
    case kTokAtan2: return numberValue(std::atan2(args[0], args[1]) * kRadToDeg);
    case kTokBound:
        // The order is low, high, value: 0, 10, 15 gives 10. std::clamp needs a high end that is
        // not below the low one, hence the max; 5, 1, 3 gives 5.
        return numberValue(args.size() < 3 ? args[0] : std::clamp(args[2], args[0], std::max(args[0], args[1])));
    case kTokMaxval: return numberValue(*std::max_element(args.begin(), args.end()));
    case kTokMinval: return numberValue(*std::min_element(args.begin(), args.end()));
    default: return noneValue();
    }
}

bool isOneArgumentFunction(int32_t code)
{
    // Tests ranges of token codes, so a new code placed inside one of them becomes a one-argument
    // function and also needs its case in applyFunctionValue().
    return (code >= kTokLn && code <= kTokSqrt) || (code >= kTokRound && code <= kTokCtrans) || code == kTokCmirror;
}

bool isListFunction(int32_t code)
{
    return code == kTokAtan2 || code == kTokBound || code == kTokMaxval || code == kTokMinval;
}

// Leaves the inner value on the stack. When the closing bracket is missing, the value stays but
// the cursor goes to the end of the list.
void evalBracketed(int32_t open, int32_t close)
{
    calcExpectToken(open);
    calcEvalBinaryLevel(1);
    calcExpectToken(close);
}

void evalListFunction(int32_t code)
{
    calcAdvanceToken();
    std::vector<double> args;
    if (!calcExpectToken(kTokOpen)) {
        calcPush(noneValue());
        return;
    }
    for (;;) {
        calcEvalBinaryLevel(1);
        const tagCalcValue v = calcPop();
        // Arguments that are no numbers are left out, so the number of values can be smaller than
        // the number of commas suggests.
        if (v.type == kCalcNumber)
            args.push_back(v.value);
        if (calcListCode() != kTokComma)
            break;
        calcAdvanceToken();
    }
    calcExpectToken(kTokClose);
    calcPush(applyListFunction(code, args));
}

void evalPrefix(int32_t code)
{
    calcAdvanceToken();
    // The operand is one primary, so a sign binds before the binary operators: -Q1 * 2 negates Q1
    // first.
    calcEvalPrimary();
    bool number = false;
    tagCalcValue v = popNumber(number);
    // A plus passes its operand on unchanged, even a name or string; the other prefixes need a
    // number.
    if (code == kTokPlus) {
        calcPush(v);
        return;
    }
    if (!number) {
        calcPush(noneValue());
        return;
    }
    if (code == kTokMinus)
        calcPush(numberValue(-v.value));
    else if (code == kTokBNot)
        calcPush(numberValue(static_cast<double>(~toInteger(v.value))));
    else
        calcPush(numberValue(toInteger(v.value) == 0 ? 1.0 : 0.0));
}

void evalParameter()
{
    CalcState& s = calc();
    // The number is taken before the cursor moves, as it belongs to the node under the cursor.
    int32_t number = s.list[s.listCursor].parameter;
    calcAdvanceToken();
    if (calcListCode() == kTokOpenSquare) {
        evalBracketed(kTokOpenSquare, kTokCloseSquare);
        const tagCalcValue v = calcPop();
        // An index in brackets replaces the number of the node. Here its fraction is cut off, so
        // 2.9 reads parameter 2; an index that is no number becomes -1, which reads 0.
        number = v.type == kCalcNumber ? calcToInt32(v.value) : -1;
    }
    calcPush(numberValue(calcGetVariable(number)));
}

// The primary of the list node at the cursor; nodes that are no operand at all push nothing
// the fallback did not push.
void evalOperand(int32_t code)
{
    CalcState& s = calc();
    switch (code) {
    case kTokName:
    case kTokString: {
        tagCalcValue v;
        v.type = code == kTokName ? kCalcName : kCalcString;
        const std::wstring& text = s.list[s.listCursor].text;
        setText(v, text.c_str(), text.size());
        calcPush(v);
        break;
    }
    case kTokInteger:
    case kTokDecimal: calcPush(numberValue(s.list[s.listCursor].value)); break;
    default: {
        const size_t before = s.stackCount;
        if (s.dialect.primaryFallback)
            s.dialect.primaryFallback(code);
        // Callers pop one value for each primary, so an empty one is pushed when the dialect added
        // none; otherwise they would take a value that belongs to an outer operation.
        if (static_cast<size_t>(s.stackCount) == before)
            calcPush(noneValue());
        break;
    }
    }
    // The node is used up even when it was no operand, so the evaluation moves on over bad input.
    calcAdvanceToken();
}

bool isStatementCode(int32_t code)
{
    return code == kTokIf || code == kTokEnd || code == kTokCall || code == kTokBegin;
}

// The default statement handlers keep the token as a list node.
void appendAndRead()
{
    calcAppendCurrentToken();
    calcNextToken();
}

// Reads the text into the token list; false when it ended in a bad token.
bool buildStatementList(const wchar_t* text)
{
    CalcState& s = calc();
    // Starts from empty, because a statement broken off earlier can leave values and nodes behind.
    calcClearStack();
    calcResetTokenList();
    s.nesting = 0;
    s.nestingReported = false;
    s.cursor = text ? text : L"";
    calcNextToken();
    // Codes from kTokEndOfText upwards end the reading, and the return value tells a real end from
    // an error token.
    while (s.current.type < kTokEndOfText) {
        const wchar_t* before = s.cursor;
        const int32_t code = s.current.type;
        // A dialect without its own handler gets the default one, which just keeps the word as a
        // node.
        if (code == kTokIf)
            (s.dialect.ifHandler ? s.dialect.ifHandler : appendAndRead)();
        else if (isStatementCode(code))
            (s.dialect.programHandler ? s.dialect.programHandler : appendAndRead)();
        else
            calcBuildTokenList();
        if (s.cursor == before && s.current.type == code)
            appendAndRead(); // a handler that did not move on must not stall the reading
    }
    return s.current.type == kTokEndOfText;
}

// One assignment from the parameter node at the cursor.
long calcExecAssignment()
{
    CalcState& s = calc();
    int32_t number = s.list[s.listCursor].parameter;
    calcAdvanceToken();
    if (calcListCode() == kTokOpenSquare) {
        evalBracketed(kTokOpenSquare, kTokCloseSquare);
        const tagCalcValue v = calcPop();
        // Written so that a NaN index fails too: every comparison with NaN is false.
        if (v.type != kCalcNumber || !(std::fabs(v.value) <= 2147483647.0) ||
            std::fabs(v.value - std::round(v.value)) > kCalcZero) {
            reportStatementError();
            number = 0;
        } else {
            number = static_cast<int32_t>(std::round(v.value));
        }
    }
    if (calcListCode() != kTokAssign) {
        reportStatementError();
        // Moving to the end keeps calcExecuteStatement() from running the rest of the block as
        // further statements.
        s.listCursor = s.list.size();
        return 0;
    }
    calcAdvanceToken();
    // Has to be noted before the evaluation: afterwards the cursor is at the end for a good value
    // too.
    const bool atEnd = calcListCode() == kTokEndOfText;
    // Compared after the evaluation, so that a division by zero, already reported, does not bring
    // a second message.
    const int64_t errorsBefore = msgErrorsReported();
    nonFiniteCause().clear();
    calcEvalBinaryLevel(1);
    tagCalcValue v = calcPop();
    // a result past the number range (an overflow, a root of a negative) is no value to keep
    if (atEnd || v.type != kCalcNumber || !std::isfinite(v.value) ||
        (s.dialect.refuseAssignment && s.dialect.refuseAssignment(v))) {
        if (msgErrorsReported() != errorsBefore) {
            // the value's own error told it already
        } else if (v.type == kCalcNumber && !std::isfinite(v.value)) {
            reportStatementError(nonFiniteCause().empty() ? std::wstring(L"the result is too large to be a number")
                                                          : nonFiniteCause());
        } else {
            reportStatementError();
        }
        // A refused value is stored as 0, so the parameter does not keep the value it had before
        // the statement.
        v = numberValue(0.0);
    }
    if (number < 0) {
        reportStatementError();
        s.listCursor = s.list.size();
        return 0;
    }
    calcSetVariable(number, v.value);
    const int32_t next = calcListCode();
    // Only another assignment or the end may follow: Q1 = 5 Q2 = 6 runs both, while Q1 = 5 7
    // reports an error after Q1 has been given 5.
    if (next != kTokParameter && next != kTokEndOfText) {
        reportStatementError();
        s.listCursor = s.list.size();
        return 0;
    }
    return 1;
}

} // namespace

void calcRegisterDialect(int32_t controllerId, const CalcDialect* dialect)
{
    for (Registered& r : calc().registered) {
        // Takes the first free slot, or replaces the dialect already registered under the id. The
        // slots fill from the front, so no entry with the same id can stand behind a free one.
        if (!r.dialect || r.id == controllerId) {
            r = {controllerId, dialect};
            return;
        }
    }
}

void calcFreeAll()
{
    CalcState& s = calc();
    s.list.clear();
    s.list.shrink_to_fit();
    s.listCursor = 0;
    calcFreeVariables();
    // Uses the dialect that is still chosen, so this has to run before another one is copied in.
    if (s.dialect.releaseLists)
        s.dialect.releaseLists();
}

void calcInitDialectFor(int32_t controllerId)
{
    // The old dialect releases its lists first; once it has been overwritten below, they could no
    // longer be reached from here.
    calcFreeAll();
    CalcState& s = calc();
    // An id with no registered dialect leaves the defaults in place.
    s.dialect = CalcDialect{};
    for (const Registered& r : s.registered)
        if (r.dialect && r.id == controllerId)
            s.dialect = *r.dialect;
    if (s.dialect.releaseLists)
        s.dialect.releaseLists();
    if (s.dialect.resetRun)
        s.dialect.resetRun();
    calcClearStack();
}

void calcInitDialect() { calcInitDialectFor(ncControllerTypeId()); }

// Prepares another run under the same dialect: the parameters stay defined but become 0, and the
// dialect's own lists are not released.
void calcResetRun()
{
    CalcState& s = calc();
    if (s.dialect.resetRun)
        s.dialect.resetRun();
    calcClearStack();
    calcResetTokenList();
    calcZeroVariables();
}

double calcRoundToInteger(double value)
{
    // "%.0lf" rounds halves to even under the default rounding mode
    return std::nearbyint(value);
}

int32_t calcToInt32(double value)
{
    // NaN passes through a clamp unchanged, and casting it to an integer is undefined, so it is
    // turned into 0 first.
    if (std::isnan(value))
        return 0;
    // Cuts towards zero and stops at the ends of the range: -2.9 gives -2, and 3000000000 gives
    // 2147483647.
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// A value pushed onto a full stack is dropped.
void calcPush(const tagCalcValue& value)
{
    CalcState& s = calc();
    if (s.stackCount < kCalcStackSize)
        s.stack[s.stackCount++] = value;
}

tagCalcValue calcPop()
{
    CalcState& s = calc();
    // An empty stack gives an empty value rather than an error; callers notice it by its type.
    return s.stackCount > 0 ? s.stack[--s.stackCount] : tagCalcValue{};
}

void calcClearStack() { calc().stackCount = 0; }

const tagCalcValue& calcCurrentToken() { return calc().current; }

void calcNextToken()
{
    CalcState& s = calc();
    const wchar_t* p = s.cursor;
    while (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n')
        ++p;
    s.cursor = p;
    // A semicolon ends the text just as its real end does, so what follows it is not read.
    if (*p == 0 || *p == L';') {
        setToken(kTokEndOfText);
        return;
    }
    if (*p == L'"') {
        const wchar_t* close = std::wcschr(p + 1, L'"');
        if (!close) {
            // The cursor goes to the end, as there is no telling where an unclosed string was
            // meant to stop.
            s.cursor = p + std::wcslen(p);
            setErrorToken(L"String literal is not closed.");
            return;
        }
        s.cursor = close + 1;
        // The token holds the text between the quotes, without the quotes themselves.
        setToken(kTokString, p + 1, static_cast<size_t>(close - p - 1));
        return;
    }
    // A point followed by a digit starts a number, so .5 reads as 0.5.
    if (*p == L'.' && isDigit(p[1])) {
        readNumber(p);
        return;
    }
    if (isLetter(*p))
        readWord(p);
    else if (isDigit(*p))
        readNumber(p);
    else
        readOperator(p);
}

// Reads up to the next blank or line end whatever the characters are, so operators and points stay
// inside the word. With nothing left it sets the end token.
void hdhReadWordToken()
{
    CalcState& s = calc();
    const wchar_t* p = s.cursor;
    while (*p == L' ' || *p == L'\t')
        ++p;
    const wchar_t* start = p;
    while (*p && *p != L' ' && *p != L'\t' && *p != L'\r' && *p != L'\n')
        ++p;
    s.cursor = p;
    if (p == start) {
        setToken(kTokEndOfText);
        return;
    }
    const int32_t code = findKeyword(start, static_cast<size_t>(p - start));
    setToken(code == kTokUnknown ? kTokName : code, start, static_cast<size_t>(p - start));
}

void calcResetTokenList()
{
    calc().list.clear();
    calc().listCursor = 0;
}

void calcNewToken(int32_t code)
{
    tagCalcToken t;
    t.code = code;
    calc().list.push_back(std::move(t));
}

void calcAppendParameter(int32_t number) { calcAppendNumberedToken(kTokParameter, number); }

void calcAppendNumberedToken(int32_t code, int32_t number)
{
    calcNewToken(code);
    calc().list.back().parameter = number;
}

// Looks past the cursor without moving it; beyond the list it gives the end code.
int32_t calcListCodeAhead(size_t ahead)
{
    const CalcState& s = calc();
    return s.listCursor + ahead < s.list.size() ? s.list[s.listCursor + ahead].code : kTokEndOfText;
}

int32_t calcListNumber()
{
    const CalcState& s = calc();
    return s.listCursor < s.list.size() ? s.list[s.listCursor].parameter : 0;
}

void calcAppendCurrentToken()
{
    CalcState& s = calc();
    const tagCalcValue& c = s.current;
    tagCalcToken t;
    t.code = c.type;
    t.value = c.value;
    switch (c.type) {
    // Constants become plain decimal nodes here, so the evaluation needs no cases for them.
    case kTokPi: t.code = kTokDecimal; t.value = kPi; break;
    case kTokTrue: t.code = kTokDecimal; t.value = 1.0; break;
    case kTokFalse: t.code = kTokDecimal; t.value = 0.0; break;
    case kTokName:
    case kTokString: t.text = c.text; break;
    default: break;
    }
    s.list.push_back(std::move(t));
}

void calcBuildTokenList()
{
    CalcState& s = calc();
    for (;;) {
        const int32_t code = s.current.type;
        // Stops on a statement word without consuming it, so that the caller can pass it to the
        // right handler.
        if (code >= kTokEndOfText || isStatementCode(code))
            return;
        // A hook that returns true has put its own node into the list; adding the name as well
        // would leave a second operand.
        if (!(code == kTokName && s.dialect.nameHook && s.dialect.nameHook(s.current.text)))
            calcAppendCurrentToken();
        calcNextToken();
    }
}

int32_t calcListCode()
{
    const CalcState& s = calc();
    // Past the last node the list reads as end of text, so the evaluation loops need no check of
    // their own.
    return s.listCursor < s.list.size() ? s.list[s.listCursor].code : kTokEndOfText;
}

const wchar_t* calcListText()
{
    const CalcState& s = calc();
    // The pointer is into the node and holds only while the list is unchanged.
    return s.listCursor < s.list.size() ? s.list[s.listCursor].text.c_str() : L"";
}

void calcAdvanceToken()
{
    CalcState& s = calc();
    if (s.listCursor < s.list.size())
        ++s.listCursor;
}

bool calcExpectToken(int32_t code)
{
    CalcState& s = calc();
    if (calcListCode() == code) {
        calcAdvanceToken();
        return true;
    }
    // Jumping to the end makes every further look at the list read as end of text, so the open
    // evaluation steps all finish with what they have.
    s.listCursor = s.list.size();
    return false;
}

// Leaves one value for the operators of this level and the tighter ones. With the HEIDENHAIN
// levels, 2 + 3 * 4 takes 2 at level 5, sees the plus, gets 12 for the right side from level 6 and
// gives 14.
void calcEvalBinaryLevel(int32_t level)
{
    CalcState& s = calc();
    if (level >= s.dialect.levels || !s.dialect.operatorLevel) {
        calcEvalPrimary();
        return;
    }
    calcEvalBinaryLevel(level + 1);
    for (;;) {
        const int32_t op = calcListCode();
        if (op == kTokEndOfText || s.dialect.operatorLevel(op) != level)
            return;
        calcAdvanceToken();
        // The right side starts one level higher, so equal operators group from the left: 10 - 4 -
        // 3 is 6 - 3 = 3.
        calcEvalBinaryLevel(level + 1);
        // The right operand was pushed last, so it comes off first; swapping the two pops would
        // turn around subtraction and division.
        const tagCalcValue right = calcPop();
        const tagCalcValue left = calcPop();
        calcPush(calcApplyBinary(op, left, right));
    }
}

void calcEvalPrimary()
{
    CalcState& s = calc();
    // Bounds the recursion that brackets, prefixes and functions cause. The message comes once per
    // statement, the cursor goes to the end so that the open levels finish, and an empty value is
    // pushed for the caller's pop.
    if (s.nesting >= kCalcNestingLimit) {
        if (!s.nestingReported)
            reportStatementError();
        s.nestingReported = true;
        s.listCursor = s.list.size();
        calcPush(noneValue());
        return;
    }
    ++s.nesting;
    const int32_t code = calcListCode();
    if (code == kTokNot || code == kTokNotWord || code == kTokPlus || code == kTokMinus || code == kTokBNot) {
        evalPrefix(code);
    } else if (code == kTokOpen) {
        evalBracketed(kTokOpen, kTokClose);
    } else if (code == kTokOpenSquare) {
        evalBracketed(kTokOpenSquare, kTokCloseSquare);
    } else if (isOneArgumentFunction(code)) {
        calcAdvanceToken();
        // Brackets are optional. Without them the function takes one primary, so SIN Q1 + 2 adds 2
        // to the sine.
        if (calcListCode() == kTokOpen)
            evalBracketed(kTokOpen, kTokClose);
        else
            calcEvalPrimary();
        calcPush(applyFunction(code, calcPop()));
    } else if (isListFunction(code)) {
        evalListFunction(code);
    } else if (code == kTokParameter) {
        evalParameter();
    } else {
        evalOperand(code);
    }
    --s.nesting;
}

tagCalcValue calcEvaluate(const wchar_t* text)
{
    const SearchRunStatementScope quietSearchRun;
    CalcState& s = calc();
    // Text that cannot be read to its end, or that holds no token, gives an empty value and
    // nothing is evaluated.
    if (!buildStatementList(text) || s.list.empty())
        return tagCalcValue{};
    s.listCursor = 0;
    calcEvalBinaryLevel(1);
    // Nodes after the first complete expression are not looked at.
    return calcPop();
}

// Runs the list from the cursor on, one statement or all of them. The status is that of the last
// statement run.
long calcExecuteStatement(int all)
{
    CalcState& s = calc();
    long status = 1;
    bool first = true;
    while (calcListCode() != kTokEndOfText && (first || all)) {
        const size_t before = s.listCursor;
        const int32_t code = calcListCode();
        if (code == kTokParameter)
            status = calcExecAssignment();
        else
            status = s.dialect.executeStatement ? s.dialect.executeStatement(code) : 1;
        // A statement that did not move the cursor would be run again without end, so its node is
        // stepped over.
        if (s.listCursor == before)
            calcAdvanceToken();
        first = false;
    }
    return status;
}

long calcRunStatement(const wchar_t* text)
{
    const SearchRunStatementScope quietSearchRun;
    // The whole text is read before anything runs, so a bad character late in a block also keeps
    // the assignments ahead of it from taking effect.
    if (!buildStatementList(text)) {
        // a character the reader cannot take leaves the statement unrun: the user is told why
        if (calc().current.type == kTokError)
            reportStatementError(calc().current.text);
        return 0;
    }
    calc().listCursor = 0;
    return calcExecuteStatement(1);
}
