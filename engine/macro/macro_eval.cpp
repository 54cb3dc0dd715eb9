// The macro expression evaluator. Stage one turns the text into a chain of pool tokens,
// stage two folds bracket groups innermost first, and each bracket-free chain is reduced by
// the shift-reduce table below: one comparison per group, then additive below multiplicative.
#include "macro/macro_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/text_scan.h"
#include "macro/macro_debug_stack.h"
#include "macro/macro_recorder.h"
#include "macro/macro_syntax.h"
#include "ncdata/block_parser.h"
#include "tx_format.h"
#include "tx_math.h"

namespace {

// Evaluates one macro expression and reports where in the text it ended. macroEvaluate resets the
// shared state, tokenizes, then folds and reduces the token chain; the three steps must run in
// that order. Tokens, operand text, the overflow flag and the recorded ATAN forms all live in
// g_state, so a second evaluation overwrites the first and the code is not reentrant. Directly
// numbered variables are read while the text is scanned, and computed or named ones just before
// their chain is reduced.
constexpr int32_t kFnBrackets = 148;
// The temporary-environment switch that has numbers with two decimal points reported.
constexpr int kSwitchCheckDecimalPoints = 9;
constexpr int32_t kFnRelation = 149;
constexpr int32_t kFnChain = 150;
constexpr int32_t kFnOperator = 151;
constexpr int32_t kFnFunction = 152;
// Serves both as the smallest usable divisor and as the tolerance of comparisons: 1e-11 counts as
// zero, and two values that far apart count as equal.
constexpr double kTiny = 1e-10;

// The positive values are the number of arguments. atanArguments also uses 0, which is no member
// here, for an ATAN without a recorded form.
enum AtanForm : int32_t { kAtanBad = -1, kAtanOne = 1, kAtanTwo = 2 };

// Working storage of the evaluation in progress. Tokens point at each other and into text, so
// every token pointer goes stale at the next macroTokenize.
struct EvalState {
    tagMacroToken pool[kMacroTokenPool];
    // Operand texts lie here one after another, each with its own terminating zero.
    wchar_t text[kMacroTextBuffer] = {};
    int poolUsed = 0;
    int textUsed = 0;
    // Set when the pool or the text buffer runs out and cleared by macroPrepareEvaluation only.
    // macroParseEvaluate refuses the statement while it is set.
    bool overflow = false;
    double roundingUnit = 1.0;
    int32_t operations = 0;
    int32_t lastVariableRead = -1;
    // Filled by recordAtanForms before any bracket is folded, and handed out one at a time by
    // atanArguments through atanNext.
    int32_t atanForms[kMacroAtanForms] = {};
    int atanCount = 0;
    int atanNext = 0;
};

EvalState g_state;

void report(long code, int32_t function, int32_t site, const wchar_t* detail = nullptr)
{
    // The detail text is set first so that it is in place when the message is reported.
    if (detail)
        ncSetErrorText(detail);
    msgReport(code, 0, msgLocation(function, site), 0);
}

// Why a function gave no finite value, in words, with the argument it was given.
std::wstring outsideDomainText(int function, double argument)
{
    wchar_t text[160];
    // The default reason suits EXP, which overflows for large arguments. ASIN, ACOS and LN get
    // their own domain instead.
    const wchar_t* why = L"its result is too large";
    if (function == kMacroFnAsin || function == kMacroFnAcos)
        why = L"it takes values from -1 to 1 only";
    else if (function == kMacroFnLn)
        why = L"it takes values above 0 only";
    const wchar_t* name = function == kMacroFnAsin  ? L"ASIN"
                          : function == kMacroFnAcos ? L"ACOS"
                          : function == kMacroFnLn   ? L"LN"
                          : function == kMacroFnExp  ? L"EXP"
                                                     : L"The function";
    std::swprintf(text, std::size(text), L"%ls of %g: %ls", name, argument, why);
    return text;
}

// The cause of a failed statement that no step has reported yet: an operator or an operand
// out of its place (the chain's own codes), or a result that is no finite number.
std::wstring chainFailureText(int32_t code)
{
    if (code == kMacroOperationFailed)
        return L"the result is too large to be a number";
    return L"an operator stands where a value belongs, or a value where an operator belongs (" +
           std::to_wstring(code) + L")";
}

bool isToken(const tagMacroToken* t, char kind, int sub)
{
    // Accepts null, so callers can test t->next or the result of another step without a check of
    // their own.
    return t && t->kind == kind && t->subcode == sub;
}
bool isValue(const tagMacroToken* t) { return isToken(t, kTokOperand, kOperandValue); }

tagMacroToken* allocToken(char kind, int sub, const wchar_t* position)
{
    // One record stays free for the closing "E" token.
    if (g_state.poolUsed >= kMacroTokenPool - 1) {
        // The flag outlives this call, so the statement is refused later even where a caller just
        // ends its scan on the null.
        g_state.overflow = true;
        return nullptr;
    }
    tagMacroToken* t = &g_state.pool[g_state.poolUsed++];
    *t = tagMacroToken{};
    t->kind = static_cast<int16_t>(kind);
    t->subcode = static_cast<int16_t>(sub);
    t->position = position;
    return t;
}

void copyName(wchar_t* dest, const wchar_t* text)
{
    std::wcsncpy(dest, text ? text : L"", kVardatsNameChars - 1);
    // wcsncpy writes no terminator when the name fills the field, so the last character is set
    // here. A null name becomes an empty one.
    dest[kVardatsNameChars - 1] = 0;
}

int32_t roundToVariableNumber(double value)
{
    // Halves go up: 100.5 gives 101 and -2.5 gives -2. Results beyond the int32 range are clamped,
    // and NaN fails the comparison below and ends as INT32_MIN.
    const double rounded = std::floor(value + 0.5);
    if (!(rounded > -2147483648.0))
        return INT32_MIN;
    return rounded < 2147483647.0 ? static_cast<int32_t>(rounded) : INT32_MAX;
}

// Turns a token into a value operand in place. It runs during the scan for references such as #101
// and from macroEvalChain for computed or named ones.
void readVariableInto(tagMacroToken* t, const wchar_t* name, int32_t number)
{
    vardats v;
    copyName(v.name, name);
    cncReadVariable(&v, number);
    // A vacant variable counts as 0 in arithmetic, but defined keeps the vacancy so that EQ and NE
    // can tell it from a real 0.
    t->value = v.kind ? v.value : 0.0;
    t->integerForm = v.integerForm;
    t->defined = v.kind;
    // A number of 0 or more marks the operand as a plain variable reference, which sideDefined
    // relies on.
    t->variableNumber = number;
    t->kind = kTokOperand;
    t->subcode = kOperandValue;
    g_state.lastVariableRead = number;
    // A name shorter than two characters, such as the bare # of a computed reference, tells the
    // debugger nothing, so its name is made from the number.
    if (mdbgCollecting())
        mdbgAddStackVar(name && name[0] && name[1] ? name : mdbgVariableName(number).c_str(), number);
}

// Gives an operand its kind: a variable reference, a number, or an operator/function word.
bool macroClassifyOperand(tagMacroToken* t)
{
    // On entry the subcode still holds the character class that startOperand put there. From here
    // on it becomes an operand subcode.
    const wchar_t* text = t->text;
    if (t->subcode == kMacroClassNumeric && text[0] == L'#') {
        // A bare # has its index in the following value, for example a bracket group, which has no
        // value yet. macroEvalChain resolves it later.
        if (text[1] == 0) {
            t->subcode = kOperandIndirect;
            return true;
        }
        // The variable is read at once: #101 is stored as the current value of variable 101, not
        // as a reference to look up again.
        readVariableInto(t, text, roundToVariableNumber(scanReadNumberAt(text + 1)));
        return true;
    }
    if (t->subcode == kMacroClassNumeric) {
        t->subcode = kOperandValue;
        t->value = scanReadNumberAt(text);
        t->defined = 1;
        const wchar_t* point = std::wcschr(text, L'.');
        // A decimal point anywhere clears the integer form: 5 has it and 5. has not.
        t->integerForm = point ? 0 : 1;
        if (point && std::wcschr(point + 1, L'.') && runOptions().debug.switches[kSwitchCheckDecimalPoints - 1]) {
            ncSetErrorText(text); // the value stays as read
            msgReport(kMsgWordSyntax, 0, msgLocation(kFnBrackets, 0), 0);
        }
        return true;
    }
    const tagMacroSyntax& s = macroDialectSlots();
    // The tables are searched in this order and the first match wins. A row code of 256 * k + n
    // gives token kind k and subcode n.
    for (const MacroKeywordRow* table : {s.relational, s.additive, s.multiplicative, s.functions}) {
        if (const MacroKeywordRow* row = macroMatchRow(table, text)) {
            t->kind = static_cast<int16_t>(row->code / 256);
            t->subcode = static_cast<int16_t>(row->code % 256);
            return true;
        }
    }
    // Only the named syntax accepts an unknown word, as a variable name. In the other syntax it
    // ends the expression.
    if (s.matchMode != 1)
        return false;
    // A named variable: read by name when its chain is evaluated (with an index when a
    // value follows it).
    t->subcode = kOperandIndirect;
    return true;
}

// Tokenizer state of one scan.
struct Scan {
    // Last token linked into the chain. It starts at the begin token, so it is not null while
    // scanning.
    tagMacroToken* tail = nullptr;
    // Operand whose characters are still being collected. It is not in the chain until
    // closeOperand accepts it.
    tagMacroToken* building = nullptr;
    // Just past the last text accepted as part of the expression. The tokenizers return it, so a
    // rejected tail is left to the caller.
    const wchar_t* consumedEnd = nullptr;
};

void append(Scan& scan, tagMacroToken* t)
{
    // A fresh token has a null next, so the chain stays terminated after each append.
    scan.tail->next = t;
    scan.tail = t;
}

bool appendChar(wchar_t c)
{
    // The last character of the buffer stays free for the terminator that closeOperand writes.
    if (g_state.textUsed >= kMacroTextBuffer - 1) {
        g_state.overflow = true;
        return false;
    }
    g_state.text[g_state.textUsed++] = c;
    return true;
}

// Closes the operand being built; false when it could not be classified (the scan ends).
bool closeOperand(Scan& scan)
{
    tagMacroToken* t = scan.building;
    scan.building = nullptr;
    g_state.text[g_state.textUsed++] = 0; // room was kept by appendChar
    t->textLength = static_cast<int32_t>(std::wcslen(t->text));
    if (!macroClassifyOperand(t)) {
        // Gives the rejected token's record back. This works because the operand being built is
        // the newest allocation.
        --g_state.poolUsed;
        return false;
    }
    append(scan, t);
    // The copy holds one character for each source character, with # standing in for a prefix
    // letter, so its length also measures the source.
    scan.consumedEnd = t->position + t->textLength;
    return true;
}

bool startOperand(Scan& scan, int16_t cls, const wchar_t* p, wchar_t c)
{
    tagMacroToken* t = allocToken(kTokOperand, cls, p); // the class until the operand is classified
    // Two free places are needed, one for the first character and one for the terminator.
    if (!t || g_state.textUsed >= kMacroTextBuffer - 2)
        return g_state.overflow = true, false;
    t->text = &g_state.text[g_state.textUsed];
    appendChar(c);
    scan.building = t;
    return true;
}

const wchar_t* skipComment(const wchar_t* p, const wchar_t* end)
{
    const SyntaxChars& chars = prgText().syntax;
    int depth = 0;
    // Comments nest: in (a(b)c) the depth runs 1, 2, 1, 0 and the last bracket ends the comment.
    for (; p < end && *p && *p != chars.endOfBlock; ++p) {
        if (*p == chars.commentStart)
            ++depth;
        else if (*p == chars.commentEnd && --depth == 0)
            return p;
    }
    // An unclosed comment ran to the stop position. Stepping back one lets the caller's loop
    // increment land exactly there and end.
    return p - 1;
}

bool previousIsOperandOrClose(const Scan& scan)
{
    return scan.tail->kind == kTokOperand || isToken(scan.tail, kTokBracket, kBracketClose);
}

// Appends the operator token of an operator character; null when the pool is full.
tagMacroToken* appendOperator(Scan& scan, int16_t cls, const wchar_t* p)
{
    tagMacroToken* t = allocToken(static_cast<char>(cls / 256), cls % 256, p);
    if (!t)
        return nullptr;
    append(scan, t);
    // A comma does not move the consumed end by itself. If nothing valid follows it, it stays with
    // the text after the expression.
    if (*p != L',')
        scan.consumedEnd = p + 1;
    return t;
}

// An invalid character: a comment is skipped (the position of its end), anything else ends
// the scan (null).
const wchar_t* skipInvalid(const wchar_t* p, const wchar_t* end)
{
    return *p == prgText().syntax.commentStart ? skipComment(p, end) : nullptr;
}

// Scans the text into the token chain; returns the end of the consumed text.
const wchar_t* tokenizeHashSyntax(const wchar_t* text, const wchar_t* end)
{
    const tagMacroSyntax& s = macroDialectSlots();
    const SyntaxChars& chars = prgText().syntax;
    Scan scan;
    // Starting at the begin token in slot 0 lets append work without a special case for the first
    // token.
    scan.tail = &g_state.pool[0];
    scan.consumedEnd = text;
    for (const wchar_t* p = text; p < end && *p && *p != chars.endOfBlock; ++p) {
        // a prefix letter inside a name (the D of ADP or AND) is part of the name
        const bool inName = scan.building && scan.building->subcode == kMacroClassName;
        const wchar_t c = *p == s.variablePrefix && !inName ? L'#' : *p;
        const int16_t cls = macroCharClass(c);
        const bool operandClass = cls == kMacroClassNumeric || cls == kMacroClassName;
        // Characters of one class extend the operand, so in 10AND the A closes 10 and starts a
        // word. A # never extends an operand.
        if (scan.building && operandClass && cls == scan.building->subcode && c != L'#') {
            if (!appendChar(c))
                return scan.consumedEnd;
            continue;
        }
        if (scan.building) {
            if (!closeOperand(scan))
                return scan.consumedEnd;
            // In #5#6 the second reference cannot belong to the expression, which therefore ends
            // after #5.
            if (c == L'#' && isValue(scan.tail))
                return scan.consumedEnd;
        }
        // Values from 256 up are operators packed as kind * 256 + subcode. Smaller ones are plain
        // character classes.
        if (cls >= 256) {
            if (!appendOperator(scan, cls, p))
                return scan.consumedEnd;
        } else if (operandClass) {
            // a comment after the statement is no operand of it, however long it is
            if (*p == chars.commentStart || (c == L'#' && previousIsOperandOrClose(scan)))
                return scan.consumedEnd;
            if (!startOperand(scan, cls, p, c))
                return scan.consumedEnd;
        } else if (cls != kMacroClassSkip && !(p = skipInvalid(p, end))) {
            return scan.consumedEnd;
        }
    }
    // The result can be ignored: a rejected operand is not linked and leaves consumedEnd where it
    // was.
    if (scan.building)
        closeOperand(scan);
    return scan.consumedEnd;
}

// An operand after which the next name character ends the expression: a number, or a
// numbered name such as V1 (variant "h": a digit anywhere after the first character).
bool endsAtNextName(const tagMacroToken* t)
{
    const wchar_t* text = t->text;
    if (macroCharClass(text[0]) == kMacroClassNumeric)
        return true;
    if (text[0] != L'V' || text[1] == 0)
        return false;
    // Outside variant h the digit must follow the V directly, so V1 ends before a letter while VC1
    // goes on. Variant h ends both.
    if (macroDialectSlots().variant != 'h')
        return text[1] >= L'0' && text[1] <= L'9';
    for (const wchar_t* c = text + 1; *c; ++c)
        if (*c >= L'0' && *c <= L'9')
            return true;
    return false;
}

// Tokenizer of the named syntaxes: names may hold digits, a blank or an operator closes
// an operand, and two operands in a row (or an operand after "]") end the expression.
const wchar_t* tokenizeNamedSyntax(const wchar_t* text, const wchar_t* end)
{
    const bool variantH = macroDialectSlots().variant == 'h';
    Scan scan;
    scan.tail = &g_state.pool[0];
    scan.consumedEnd = text;
    bool previousOperand = false;
    bool afterClose = false;
    const wchar_t* operandStart = nullptr;
    // Closes the operand and checks it against the one before. The old tail and consumed end are
    // saved first, because closeOperand changes both before the check can be made.
    const auto close = [&]() {
        tagMacroToken* before = scan.tail;
        const wchar_t* consumedBefore = scan.consumedEnd;
        if (!closeOperand(scan))
            return false;
        // A word operator such as a relation has changed kind by now, so it separates two operands
        // instead of counting as one.
        const bool operand = scan.tail->kind == kTokOperand;
        if (operand && previousOperand) {
            // two operands in a row: the second belongs to what follows the expression
            scan.tail = before;
            before->next = nullptr;
            --g_state.poolUsed;
            const wchar_t* stop = operandStart;
            if (!variantH && stop > text)
                --stop;
            // In "V1 X5" V1 ends at offset 2 and X5 starts at 3, so the result is 2 and X5 is left
            // for the caller.
            scan.consumedEnd = std::min(consumedBefore, stop);
            return false;
        }
        previousOperand = operand;
        afterClose = false;
        return true;
    };
    for (const wchar_t* p = text; p < end && *p; ++p) {
        const wchar_t c = *p;
        const int16_t cls = macroCharClass(c);
        const bool operandClass = cls == kMacroClassNumeric || cls == kMacroClassName;
        if (scan.building && operandClass) {
            // After V1 a letter starts the next word of the block and not a longer name. Digits
            // still extend the operand.
            if (cls == kMacroClassName && endsAtNextName(scan.building)) {
                close();
                return scan.consumedEnd;
            }
            if (!appendChar(c))
                return scan.consumedEnd;
            continue;
        }
        if (scan.building && !close())
            return scan.consumedEnd;
        if (cls >= 256) {
            const tagMacroToken* t = appendOperator(scan, cls, p);
            if (!t)
                return scan.consumedEnd;
            afterClose = isToken(t, kTokBracket, kBracketClose);
            // A closing bracket counts as an operand, since a value cannot follow it directly. Any
            // other operator allows one again.
            previousOperand = afterClose;
        } else if (operandClass) {
            // Variant h ends right here and does not build the operand first, so consumedEnd still
            // lies just past the bracket.
            if (variantH && afterClose)
                return scan.consumedEnd;
            operandStart = p;
            if (!startOperand(scan, cls, p, c))
                return scan.consumedEnd;
        } else if (cls != kMacroClassSkip && !(p = skipInvalid(p, end))) {
            return scan.consumedEnd;
        }
    }
    if (scan.building)
        close();
    return scan.consumedEnd;
}

// --- shift-reduce evaluation of one bracket-free chain -------------------------------

struct Value {
    // Kinds are characters because state() strings them together into the key of the parse table.
    char kind = kTokOperand;
    double value = 0.0;
    int16_t defined = 1;
    int16_t integerForm = 0;
    // Stays at -1 unless the value is one untouched variable reference.
    int32_t variableNumber = -1;
};

struct Operator {
    char kind = kTokEnd;
    int16_t subcode = 0;
};

enum Action : int {
    kEmpty,
    kShift,
    kMarkUnary,
    kMarkComputed,
    kApplyUnary,
    kDone,
    kApplyLastAdditive,
    kApplyFirstAdditive,
    kApplyMultiplicative,
    kApplyUpperMultiplicative,
    kError,
};

struct ParseRow {
    const char* state;
    Action action;
    int32_t error;
};

// Value-stack kinds ("y" when empty) followed by operator-stack kinds ("Y" when empty).
const ParseRow macroParseTable[] = {
    {"yE", kEmpty, 0},
    {"yY", kShift, 0},
    {"yA", kMarkUnary, 0},
    {"OY", kMarkComputed, 0},
    {"yU", kShift, 0},
    {"SOAE", kApplyLastAdditive, 0},
    {"OU", kApplyUnary, 0},
    {"SY", kShift, 0},
    {"SE", kDone, 0},
    {"SA", kShift, 0},
    {"SOA", kShift, 0},
    {"SOAA", kApplyFirstAdditive, 0},
    {"SM", kShift, 0},
    {"SOM", kApplyMultiplicative, 0},
    {"SOAM", kShift, 0},
    {"SOOAM", kApplyUpperMultiplicative, 0},
    {"yUE", kError, -1},
    {"SOY", kError, -2},
    {"yUA", kError, -3},
    {"yUM", kError, -3},
    {"SAA", kError, -4},
    {"SAM", kError, -5},
    {"SAE", kError, -6},
    {"SOOA", kError, -7},
    {"SMA", kError, -8},
    {"SMM", kError, -9},
    {"SME", kError, -10},
    {"SOAMA", kError, -11},
    {"SOAMM", kError, -12},
    {"SOAME", kError, -13},
    {"yM", kError, -14},
};

const ParseRow* findParseRow(const std::string& state)
{
    // The whole state must match. For a state without a row, run stops and leaves the result
    // without its complete mark.
    for (const ParseRow& row : macroParseTable)
        if (state == row.state)
            return &row;
    return nullptr;
}

int32_t toInt32(double v)
{
    // Truncates toward zero, unlike roundToVariableNumber, and clamps to the int32 range. The
    // negated test also catches NaN.
    if (!(v > -2147483648.0))
        return INT32_MIN;
    return v < 2147483647.0 ? static_cast<int32_t>(v) : INT32_MAX;
}

// Decimal digits of the magnitude packed as 4-bit digits (12 -> 0x12 = 18).
double binaryToBcd(double v)
{
    double magnitude = std::fabs(std::trunc(v));
    double result = 0.0, scale = 1.0;
    // The scale limit ends the loop after 15 digits, which also bounds it for an infinite
    // argument.
    while (magnitude >= 1.0 && scale < 1e18) {
        result += std::fmod(magnitude, 10.0) * scale;
        magnitude = std::floor(magnitude / 10.0);
        scale *= 16.0;
    }
    return v < 0 ? -result : result;
}

// 4-bit digits read back as decimal digits (18 = 0x12 -> 12).
double bcdToBinary(double v)
{
    double magnitude = std::fabs(std::trunc(v));
    double result = 0.0, scale = 1.0;
    // Here the scale grows by tens, so the limit allows 18 digits.
    while (magnitude >= 1.0 && scale < 1e18) {
        result += std::fmod(magnitude, 16.0) * scale;
        magnitude = std::floor(magnitude / 16.0);
        scale *= 10.0;
    }
    return v < 0 ? -result : result;
}

// Rounds half away from zero to a multiple of the unit.
double roundToUnit(double value, double unit)
{
    // fmod keeps the sign of the value, hence the separate branch below zero: for -2.5 and unit 1,
    // r is -0.5, result starts at -2 and ends at -3.
    const double r = std::fmod(value, unit);
    double result = value - r;
    if (value >= 0 && r >= unit / 2)
        result += unit;
    else if (value < 0 && std::fabs(r) >= unit / 2)
        result -= unit;
    return result;
}

double upToUnit(double value, double unit)
{
    // Rounds away from zero: 1.2 gives 2 and -1.2 gives -2. A value within 1e-12 of a multiple is
    // kept, so binary noise does not push it up a whole unit.
    const double t = std::trunc(value / unit) * unit;
    if (std::fabs(value - t) < 1e-12)
        return t;
    return value > 0 ? t + unit : t - unit;
}

double keepPositive(double degrees, bool option)
{
    // With the option set, -30 becomes 330. NaN fails the comparison and passes through to the
    // caller's finite check.
    while (option && degrees < 0)
        degrees += 360.0;
    return degrees;
}

// Reduces one chain without groups or relations, using a value stack and an operator stack. An
// object serves for one run, since the input is consumed and the stacks are not reset.
class ChainEvaluator {
public:
    explicit ChainEvaluator(tagMacroToken* first) : input_(first) {}
    void run(tagMacroEvalResult& result);

private:
    bool shift(tagMacroEvalResult& result);
    bool macroEvalFunction(tagMacroToken* function, tagMacroEvalResult& result);
    bool atanArguments(double& a, double& b, int32_t& form, int32_t badFormSite);
    Value binary(const Operator& op, const Value& a, const Value& b, tagMacroEvalResult& result);
    std::string state() const;
    tagMacroToken* take()
    {
        tagMacroToken* t = input_;
        if (t)
            input_ = t->next;
        return t;
    }

    tagMacroToken* input_;
    Value values_[kMacroTokenPool + 1];
    Operator ops_[kMacroTokenPool + 1];
    int valueCount_ = 0;
    int opCount_ = 0;
    bool failed_ = false;
};

std::string ChainEvaluator::state() const
{
    // Both stacks are written bottom first, values before operators. After reading 2+3 the key is
    // SOA: a computed value, an operand and an additive operator.
    std::string s;
    for (int i = 0; i < valueCount_; ++i)
        s += values_[i].kind;
    if (valueCount_ == 0)
        s += 'y';
    for (int i = 0; i < opCount_; ++i)
        s += ops_[i].kind;
    if (opCount_ == 0)
        s += 'Y';
    return s;
}

Value ChainEvaluator::binary(const Operator& op, const Value& a, const Value& b, tagMacroEvalResult& result)
{
    ++g_state.operations;
    Value r;
    r.kind = kTokComputed;
    // The result keeps the integer form only if both operands had it.
    r.integerForm = static_cast<int16_t>(a.integerForm && b.integerForm);
    // These clamped, truncated copies serve OR, XOR and AND only. The arithmetic operators work on
    // the doubles.
    const int32_t ia = toInt32(a.value), ib = toInt32(b.value);
    if (op.kind == kTokAdditive) {
        switch (op.subcode) {
        case kOpAdd: r.value = a.value + b.value; break;
        case kOpSubtract: r.value = a.value - b.value; break;
        case kOpOr: r.value = static_cast<double>(ia | ib); break;
        // XOR. Like OR it has the precedence of addition, while AND binds like multiplication.
        default: r.value = static_cast<double>(ia ^ ib); break;
        }
        return r;
    }
    switch (op.subcode) {
    case kOpMultiply: r.value = a.value * b.value; break;
    case kOpDivide:
        // A vacant divisor is refused like a zero. The left operand is returned to fill the stack,
        // but failed_ and the error code end the run.
        if (!b.defined || std::fabs(b.value) <= kTiny) {
            report(kMsgMacroDivideByZero, kFnOperator, 0);
            result.errorCode = kMacroOperationFailed;
            failed_ = true;
            r.defined = a.defined;
            r.integerForm = a.integerForm;
            r.value = a.value;
            return r;
        }
        r.value = a.value / b.value;
        break;
    case kOpAnd: r.value = static_cast<double>(ia & ib); break;
    // The remainder takes the sign of the left operand. A zero divisor gives NaN, which
    // evaluateGroup turns into a failure if it is the final value.
    default: r.value = std::fmod(a.value, b.value); break;
    }
    return r;
}

// The values of an ATAN after its form: "a" alone or "a / b". badFormSite: where a form the
// bracket pass refused is reported.
bool ChainEvaluator::atanArguments(double& a, double& b, int32_t& form, int32_t badFormSite)
{
    // Uses up one recorded form per call. When none is left the form is 0, which is reported below
    // at its own site.
    form = g_state.atanNext < g_state.atanCount ? g_state.atanForms[g_state.atanNext++] : 0;
    tagMacroToken* first = input_;
    if (form != kAtanOne && form != kAtanTwo) {
        report(kMsgMacroAtanForm, kFnChain, form == 0 ? 2 : badFormSite);
        return false;
    }
    if (!first || !isValue(first)) {
        report(kMsgMacroAtanForm, kFnChain, !first ? 1 : 3);
        return false;
    }
    a = take()->value;
    if (form == kAtanOne)
        return true;
    // This slash separates the two arguments. It is taken here so that the reduction does not see
    // it as a division.
    if (!isToken(input_, kTokMultiplicative, kOpDivide)) {
        report(kMsgMacroAtanForm, kFnChain, 4);
        return false;
    }
    take();
    if (!isValue(input_)) {
        report(kMsgMacroAtanForm, kFnChain, input_ ? 7 : 5);
        return false;
    }
    b = take()->value;
    return true;
}

bool ChainEvaluator::macroEvalFunction(tagMacroToken* function, tagMacroEvalResult& result)
{
    const tagMacroSyntax& s = macroDialectSlots();
    Value r;
    double a = 0.0, b = 0.0;
    const int code = function->subcode;
    if (code == kMacroFnAtan || code == kMacroFnAtanInBracket) {
        const bool inBracket = code == kMacroFnAtanInBracket;
        int32_t form = 0;
        if (!atanArguments(a, b, form, inBracket ? 18 : 6)) {
            result.errorCode = kMacroOperationFailed;
            return false;
        }
        if (form == kAtanOne)
            r.value = std::atan(a) * kRadToDeg;
        else
            r.value = inBracket ? std::atan2(a, b) * kRadToDeg : keepPositive(std::atan2(a, b) * kRadToDeg, s.atanPositive);
    } else {
        // A bracketed argument was folded to a value before the chain was started, so one value
        // token must come next.
        if (!isValue(input_)) {
            report(kMsgMacroFunctionArgument, kFnChain, 0);
            result.errorCode = kMacroOperationFailed;
            return false;
        }
        a = take()->value;
        switch (code) {
        // Angles are in degrees. Dividing by kRadToDeg gives the radians the library functions
        // expect.
        case kMacroFnSin: r.value = std::sin(a / kRadToDeg); break;
        case kMacroFnCos: r.value = std::cos(a / kRadToDeg); break;
        case kMacroFnTan: r.value = std::tan(a / kRadToDeg); break;
        case kMacroFnSqrt:
            if (a < 0) {
                // A negative root is reported, but the evaluation goes on with 0 and no error code
                // is set.
                report(kMsgMacroSqrtNegative, kFnFunction, 0);
                r.value = 0.0;
            } else {
                r.value = std::sqrt(a);
            }
            break;
        case kMacroFnAbs: r.value = std::fabs(a); break;
        case kMacroFnBin: r.value = bcdToBinary(a); break;
        case kMacroFnBcd: r.value = binaryToBcd(a); break;
        case kMacroFnRound: r.value = roundToUnit(a, g_state.roundingUnit); break;
        case kMacroFnFix: r.value = std::trunc(a); break;
        case kMacroFnFup: r.value = upToUnit(a, 1.0); break;
        case kMacroFnAsin: r.value = keepPositive(std::asin(a) * kRadToDeg, s.asinPositive); break;
        case kMacroFnAcos: r.value = keepPositive(std::acos(a) * kRadToDeg, s.acosPositive); break;
        case kMacroFnLn: r.value = std::log(a); break;
        case kMacroFnExp: r.value = std::exp(a); break;
        case kMacroFnAdp: r.value = a; break;
        case kMacroFnAtanOne: r.value = std::atan(a) * kRadToDeg; break;
        case kMacroFnRoundMilli: r.value = roundToUnit(a, 0.001); break;
        // Truncates to thousandths: 1.2345 becomes 1234.5, then 1234, then 1.234.
        case kMacroFnFixMilli: r.value = std::trunc(a * 1000.0) * 0.001; break;
        case kMacroFnFupMilli: r.value = upToUnit(a, 0.001); break;
        default: r.value = 0.0; r.defined = 0; break;
        }
        // One check covers the domain errors: ASIN[2] gives NaN, LN[0] minus infinity and
        // EXP[1000] infinity.
        if (!std::isfinite(r.value)) {
            report(kMsgMacroSyntax, kFnFunction, 1, outsideDomainText(code, a).c_str());
            result.errorCode = kMacroOperationFailed;
            return false;
        }
    }
    ++g_state.operations;
    // The result keeps the default kind of an operand, so the parse table treats a function call
    // like a number.
    values_[valueCount_++] = r;
    return true;
}

// Takes the next input token; false ends the chain.
bool ChainEvaluator::shift(tagMacroEvalResult& result)
{
    // Tokens of a kind not handled below, such as a comma, are passed over and the next one is
    // taken.
    for (;;) {
        tagMacroToken* t = take();
        if (!t || t->kind == kTokEnd) {
            // The end goes onto the operator stack as a token of its own, so the table can tell a
            // finished chain from one that waits for more input.
            ops_[opCount_++] = Operator{kTokEnd, 0};
            return true;
        }
        if (t->kind == kTokAdditive || t->kind == kTokMultiplicative || t->kind == kTokRelation) {
            ops_[opCount_++] = Operator{static_cast<char>(t->kind), t->subcode};
            return true;
        }
        if (isValue(t)) {
            values_[valueCount_++] = Value{kTokOperand, t->value, t->defined, t->integerForm, t->variableNumber};
            return true;
        }
        // Subcodes from kMacroFnSin upward are functions. A function takes its arguments from the
        // input right here and pushes one value.
        if (t->kind == kTokOperand && t->subcode >= kMacroFnSin)
            return macroEvalFunction(t, result);
        // What is left is a reference that macroEvalChain could not resolve, such as a # without
        // an index value.
        if (t->kind == kTokOperand) {
            report(kMsgMacroSyntax, kFnChain, 0, L"NotProcessedVALNUMBER");
            return false;
        }
    }
}

// Looks up the stack state, acts on it and repeats. For 2+3*4 the state reaches SOAM, the 4 is
// shifted to give SOOAM, 3*4 is reduced to 12, and at SOAE the last addition gives 14. complete is
// set only on the two successful exits.
void ChainEvaluator::run(tagMacroEvalResult& result)
{
    result.kind = 1;
    result.value = 0.0;
    for (;;) {
        const ParseRow* row = findParseRow(state());
        if (!row)
            return;
        Value* v = values_;
        switch (row->action) {
        case kEmpty:
            return;
        case kShift:
            if (!shift(result))
                return;
            break;
        case kMarkUnary:
            // An additive operator with no value below it is a sign, so it gets the kind that
            // waits for one operand.
            ops_[opCount_ - 1].kind = kTokUnary;
            break;
        case kMarkComputed:
            // The bottom value is marked computed, so the other rows need only the S form for it.
            v[valueCount_ - 1].kind = kTokComputed;
            break;
        case kApplyUnary:
            ++g_state.operations;
            if (ops_[0].subcode == kOpSubtract)
                v[0].value = -v[0].value;
            v[0].kind = kTokComputed;
            // A signed variable is no longer a plain reference. A vacant one then compares as a
            // defined 0.
            v[0].variableNumber = -1;
            opCount_ = 0;
            break;
        case kDone:
            result.value = v[0].value;
            result.defined = v[0].defined;
            result.integerForm = v[0].integerForm;
            // The variable number is passed on for a lone reference, because macroCompare needs it
            // to recognise a vacant side.
            result.variableNumber = v[0].variableNumber;
            result.complete = 1;
            return;
        case kApplyLastAdditive: {
            const Value r = binary(ops_[0], v[0], v[1], result);
            result.value = r.value;
            result.defined = r.defined;
            result.integerForm = r.integerForm;
            result.complete = static_cast<int16_t>(!failed_);
            return;
        }
        case kApplyFirstAdditive:
            // Reducing the older operator first makes the chain left-associative: 2-3-4 becomes
            // -1-4 and then -5.
            v[0] = binary(ops_[0], v[0], v[1], result);
            valueCount_ = 1;
            ops_[0] = ops_[1];
            opCount_ = 1;
            break;
        case kApplyMultiplicative:
            v[0] = binary(ops_[0], v[0], v[1], result);
            valueCount_ = 1;
            opCount_ = 0;
            break;
        case kApplyUpperMultiplicative:
            v[1] = binary(ops_[1], v[1], v[2], result);
            // binary marks its result as computed, but the table expects the second value to be an
            // operand. Without this no row would match.
            v[1].kind = kTokOperand;
            valueCount_ = 2;
            opCount_ = 1;
            break;
        case kError:
            result.errorCode = row->error;
            return;
        }
        if (failed_ || result.errorCode != 0)
            return;
    }
}

// Resolves "#" followed by an index value and returns the chain's evaluation.
tagMacroEvalResult macroEvalChain(tagMacroToken* first)
{
    tagMacroEvalResult result;
    for (tagMacroToken* t = first; t; t = t->next) {
        if (!isToken(t, kTokOperand, kOperandIndirect))
            continue;
        copyName(result.variableName, t->text);
        if (isValue(t->next)) {
            const int32_t index = roundToVariableNumber(t->next->value);
            // The index is part of the reference now, so its token leaves the chain. For #[5+1]
            // the folded 6 is dropped and the # token holds variable 6.
            t->next = t->next->next;
            readVariableInto(t, t->text, index);
        } else if (macroDialectSlots().matchMode == 1 && t->text && t->text[0]) {
            // A name without an index is read with number -1, so it is not treated as a plain
            // numbered reference and counts as defined in a comparison.
            readVariableInto(t, t->text, -1);
            g_state.lastVariableRead = -1; // a name alone is no numbered variable
        }
    }
    ChainEvaluator(first).run(result);
    return result;
}

// The side is vacant only when it is one variable reference whose value is vacant.
bool sideDefined(const tagMacroEvalResult& side)
{
    return side.variableNumber < 0 || side.defined != 0;
}

double macroCompare(int code, const tagMacroEvalResult& left, const tagMacroEvalResult& right)
{
    const bool ld = sideDefined(left), rd = sideDefined(right);
    const double d = std::fabs(left.value - right.value);
    switch (code) {
    // EQ and NE tell vacant from zero: a vacant #1 equals another vacant variable but not 0. The
    // ordering relations below see just the value 0.
    case kRelEq: return ld ? (rd && d < kTiny) : !rd;
    case kRelNe: return ld ? (!rd || d > kTiny) : rd;
    case kRelGt: return d > kTiny && left.value > right.value;
    case kRelLt: return d > kTiny && left.value < right.value;
    // The tolerance counts toward equality, so a left side smaller by 1e-11 still satisfies GE.
    case kRelGe: return d <= kTiny || left.value > right.value;
    case kRelLe: return d <= kTiny || left.value < right.value;
    default: return 0.0;
    }
}

tagMacroEvalResult relationFailure(int site)
{
    report(kMsgMacroSyntax, kFnRelation, site);
    tagMacroEvalResult r;
    r.kind = 1;
    r.errorCode = -1;
    return r;
}

tagMacroEvalResult macroEvalRelation(tagMacroToken* first)
{
    tagMacroToken* relation = nullptr;
    for (tagMacroToken* t = first; t; t = t->next) {
        if (t->kind != kTokRelation)
            continue;
        // One chain holds one relation. A second one needs brackets, whose content is evaluated as
        // a chain of its own.
        if (relation)
            return relationFailure(1);
        relation = t;
    }
    if (!relation)
        return macroEvalChain(first);
    const int code = relation->subcode;
    tagMacroToken* rightFirst = relation->next;
    // The relation token becomes the end of the left chain, which splits the chain in place
    // without a new token.
    relation->kind = kTokEnd;
    relation->next = nullptr;
    if (first == relation || !rightFirst || rightFirst->kind == kTokEnd)
        return relationFailure(2);
    const tagMacroEvalResult left = macroEvalChain(first);
    const tagMacroEvalResult right = macroEvalChain(rightFirst);
    if (left.errorCode || right.errorCode || !left.complete || !right.complete)
        return relationFailure(3);
    tagMacroEvalResult r;
    r.kind = 1;
    r.defined = 1;
    r.complete = 1;
    r.value = macroCompare(code, left, right);
    return r;
}

// Evaluates the groups inside a chain (leftmost innermost first), then the chain.
tagMacroEvalResult evaluateGroup(tagMacroToken* first)
{
    for (tagMacroToken* t = first; t; t = t->next) {
        if (t->kind != kTokGroup || !t->content)
            continue;
        const tagMacroEvalResult inner = evaluateGroup(t->content);
        // The inner call has already seen to the report, so the error is only passed up.
        if (inner.errorCode)
            return inner;
        // The group token turns into the value in place. Its next already points past the closing
        // bracket, so the outer chain needs no relinking.
        t->kind = kTokOperand;
        t->subcode = kOperandValue;
        t->content = nullptr;
        t->text = nullptr;
        // The brackets take away the variable reference: with #1 vacant, [#1] EQ 0 is true while
        // #1 EQ 0 is false.
        t->variableNumber = -1;
        t->value = inner.value;
        t->defined = inner.defined;
        t->integerForm = inner.integerForm;
    }
    // Comparing this count afterwards shows whether a failing step has already reported its
    // reason.
    const int64_t errorsBefore = msgErrorsReported();
    tagMacroEvalResult r = macroEvalRelation(first);
    // An overflow (1.E300*1.E300) fails the group like an operation that cannot be done: no
    // infinity or NaN ever reaches a variable or a word.
    if (!r.errorCode && r.complete && !std::isfinite(r.value))
        r.errorCode = kMacroOperationFailed;
    // one error per failed statement: the step that failed has said why, or it is said here
    if (r.errorCode && msgErrorsReported() == errorsBefore)
        report(kMsgMacroSyntax, kFnBrackets, 0, chainFailureText(r.errorCode).c_str());
    return r;
}

// The matching close bracket of an open bracket, noting commas and nested ATANs at depth 1.
tagMacroToken* matchBracket(tagMacroToken* open, int& commas, tagMacroToken*& comma, bool& nestedAtan)
{
    // The scan starts on the open bracket itself, so its direct content is at depth 1. Commas
    // deeper down belong to inner groups, but an ATAN at any depth is noted.
    int depth = 0;
    for (tagMacroToken* t = open; t; t = t->next) {
        if (isToken(t, kTokBracket, kBracketOpen))
            ++depth;
        else if (isToken(t, kTokBracket, kBracketClose) && --depth == 0)
            return t;
        else if (depth == 1 && isToken(t, kTokDelimiter, kDelimComma))
            ++commas, comma = t;
        else if (isToken(t, kTokOperand, kMacroFnAtan))
            nestedAtan = true;
    }
    return nullptr;
}

// Links token into the chain right in front of at, which follows first.
void insertBefore(tagMacroToken* first, tagMacroToken* at, tagMacroToken* token)
{
    // The walk has no end check, so at must really come after first.
    while (first->next != at)
        first = first->next;
    first->next = token;
    token->next = at;
}

// Form of one ATAN; ATAN[a,b] is rewritten to ATAN[a]/[b].
int32_t atanForm(tagMacroToken* atan)
{
    tagMacroToken* open = atan->next;
    if (!isToken(open, kTokBracket, kBracketOpen))
        return kAtanBad;
    int commas = 0;
    bool nested = false;
    tagMacroToken* comma = nullptr;
    tagMacroToken* close = matchBracket(open, commas, comma, nested);
    if (!close || nested || commas > 1)
        return kAtanBad;
    // Without a comma, the slash behind the bracket decides between two arguments and one.
    if (commas == 0)
        return isToken(close->next, kTokMultiplicative, kOpDivide) ? kAtanTwo : kAtanOne;
    tagMacroToken* closeFirst = allocToken(kTokBracket, kBracketClose, comma->position);
    tagMacroToken* divide = allocToken(kTokMultiplicative, kOpDivide, comma->position);
    if (!closeFirst || !divide)
        return kAtanBad;
    insertBefore(open, comma, closeFirst);
    insertBefore(closeFirst, comma, divide);
    // The comma token is reused as the second open bracket, and the original close bracket now
    // closes b. Two new tokens are therefore enough.
    comma->kind = kTokBracket;
    comma->subcode = kBracketOpen;
    return kAtanTwo;
}

// A single value with an optional sign from t on; the token after it, or null.
tagMacroToken* skipSignedValue(tagMacroToken* t)
{
    // Brackets are not folded yet at this point, so only a number or an already read variable
    // passes, with at most one sign.
    if (t && t->kind == kTokAdditive && (t->subcode == kOpAdd || t->subcode == kOpSubtract))
        t = t->next;
    return isValue(t) ? t->next : nullptr;
}

// A malformed ATAN of the in-bracket form fails on its own form: its bracket is taken out of
// the chain, so nothing inside it is evaluated first.
int32_t dropAtanBracket(tagMacroToken* atan)
{
    int commas = 0;
    bool nested = false;
    tagMacroToken* comma = nullptr;
    // Without a matching bracket the chain stays as it is, and linkBracketGroups reports the
    // imbalance.
    if (tagMacroToken* close = matchBracket(atan->next, commas, comma, nested))
        atan->next = close->next;
    return kAtanBad;
}

// The in-bracket ATAN ends its expression or its group: ATAN[40.]/[30.] is the other
// dialects' two-value form, which this one does not read as a quotient of an angle.
bool endsExpressionOrGroup(const tagMacroToken* close)
{
    return !close->next || close->next->kind == kTokEnd || isToken(close->next, kTokBracket, kBracketClose);
}

// Form of an ATAN whose arguments stand inside its own bracket: ATAN[a] or ATAN[a/b];
// ATAN[a/b] is rewritten to ATAN[a]/[b].
int32_t atanInBracketForm(tagMacroToken* atan)
{
    tagMacroToken* open = atan->next;
    if (!isToken(open, kTokBracket, kBracketOpen))
        return kAtanBad;
    tagMacroToken* afterA = skipSignedValue(open->next);
    if (isToken(afterA, kTokBracket, kBracketClose))
        return endsExpressionOrGroup(afterA) ? kAtanOne : dropAtanBracket(atan);
    if (!isToken(afterA, kTokMultiplicative, kOpDivide))
        return dropAtanBracket(atan);
    tagMacroToken* afterB = skipSignedValue(afterA->next);
    if (!isToken(afterB, kTokBracket, kBracketClose) || !endsExpressionOrGroup(afterB))
        return dropAtanBracket(atan);
    tagMacroToken* closeFirst = allocToken(kTokBracket, kBracketClose, afterA->position);
    tagMacroToken* openSecond = allocToken(kTokBracket, kBracketOpen, afterA->position);
    if (!closeFirst || !openSecond)
        return kAtanBad;
    // For ATAN[3/4] a close bracket goes in before the slash and an open one after it, which gives
    // ATAN[3]/[4] with the original close bracket at the end.
    insertBefore(open, afterA, closeFirst);
    insertBefore(afterA, afterA->next, openSecond);
    return kAtanTwo;
}

void recordAtanForms(tagMacroToken* first)
{
    for (tagMacroToken* t = first; t; t = t->next) {
        const bool inBracket = isToken(t, kTokOperand, kMacroFnAtanInBracket);
        if (!inBracket && !isToken(t, kTokOperand, kMacroFnAtan))
            continue;
        const int32_t form = inBracket ? atanInBracketForm(t) : atanForm(t);
        // Forms past the limit are not stored. atanArguments then finds none left and reports the
        // ATAN as malformed.
        if (g_state.atanCount < kMacroAtanForms)
            g_state.atanForms[g_state.atanCount++] = form;
    }
}

// Links each bracket group's content as a chain of its own; false on unbalanced brackets.
bool linkBracketGroups(tagMacroToken* first, tagMacroEvalResult& result)
{
    tagMacroToken* stack[kMacroTokenPool];
    int depth = 0;
    for (tagMacroToken* t = first; t;) {
        // Saved before the change, because a close bracket loses its next below and the walk must
        // still go on.
        tagMacroToken* following = t->next;
        if (isToken(t, kTokBracket, kBracketOpen)) {
            t->kind = kTokGroup;
            t->content = following;
            // Each level is a token of the pool, so a stack of the pool's size cannot overflow.
            stack[depth++] = t;
        } else if (isToken(t, kTokBracket, kBracketClose)) {
            if (depth == 0) {
                report(kMsgMacroBracket, kFnBrackets, 1);
                result.errorCode = -1;
                return false;
            }
            // The group now skips its content, which ends at the former close bracket. In 2*[3+4]
            // the outer chain is 2, * and the group, and the content is 3, + and 4.
            stack[--depth]->next = following;
            t->kind = kTokEnd;
            t->next = nullptr;
        }
        t = following;
    }
    if (depth > 0) {
        report(kMsgMacroBracket, kFnBrackets, 2);
        result.errorCode = -1;
        return false;
    }
    return true;
}

} // namespace

void macroPrepareEvaluation(double roundingUnit, int16_t strict)
{
    macroDialectSlots().strict = strict;
    // A unit of zero or less becomes 1, since fmod with a zero unit would give NaN.
    g_state.roundingUnit = roundingUnit > 0 ? roundingUnit : 1.0;
    g_state.operations = 0;
    g_state.lastVariableRead = -1;
    // The forms are cleared here and not by macroParseEvaluate, so this call must come before each
    // evaluation.
    g_state.atanCount = 0;
    g_state.atanNext = 0;
    g_state.overflow = false;
}

// The begin token. The first token of the expression is its next.
tagMacroToken* macroTokenHead() { return &g_state.pool[0]; }

const wchar_t* macroTokenize(const wchar_t* text, long count)
{
    // Slot 0 is the begin token, so allocation starts at 1. Resetting the counters makes all
    // earlier tokens invalid.
    g_state.poolUsed = 1;
    g_state.textUsed = 0;
    g_state.pool[0] = tagMacroToken{};
    g_state.pool[0].kind = kTokBegin;
    std::memset(g_state.text, 0, sizeof g_state.text);
    const wchar_t* endOfText = text;
    // With null text, no characters or another match mode, nothing is scanned. The chain then
    // holds just the end token.
    if (text && count > 0 && macroDialectSlots().matchMode == 0)
        endOfText = tokenizeHashSyntax(text, text + count);
    else if (text && count > 0 && macroDialectSlots().matchMode == 1)
        endOfText = tokenizeNamedSyntax(text, text + count);
    tagMacroToken* tail = &g_state.pool[0];
    while (tail->next)
        tail = tail->next;
    // allocToken leaves one record unused, so the end token has a place even after an overflow.
    tagMacroToken* end = &g_state.pool[g_state.poolUsed < kMacroTokenPool ? g_state.poolUsed++ : kMacroTokenPool - 1];
    *end = tagMacroToken{};
    end->kind = kTokEnd;
    tail->next = end;
    return endOfText;
}

tagMacroEvalResult* macroParseEvaluate(tagMacroEvalResult* result)
{
    *result = tagMacroEvalResult{};
    result->kind = 1;
    // Checked before evaluating, because a cut-off chain could pass for a shorter, valid
    // expression and give a wrong value.
    if (g_state.overflow) {
        report(kMsgMacroSyntax, kFnBrackets, 3, L"the statement is longer than the calculator holds");
        result->errorCode = -1;
        return result;
    }
    tagMacroToken* first = g_state.pool[0].next;
    // The ATAN forms are read from the bracket and comma tokens, and linkBracketGroups turns those
    // brackets into groups. This order must stay.
    recordAtanForms(first);
    if (!linkBracketGroups(first, *result))
        return result;
    *result = evaluateGroup(first);
    result->kind = 1;
    return result;
}

tagMacroEvalResult macroEvaluate(const wchar_t* text, long count, double roundingUnit, tagMacroEvalResult* result,
                                 int16_t strict)
{
    tagMacroEvalResult local;
    tagMacroEvalResult* out = result ? result : &local;
    macroPrepareEvaluation(roundingUnit, strict);
    const wchar_t* end = macroTokenize(text, count);
    macroParseEvaluate(out);
    // Filled in after the evaluation, because macroParseEvaluate clears the whole result first.
    out->endOfText = end;
    out->operationCount = g_state.operations;
    out->lastVariableRead = g_state.lastVariableRead;
    return *out;
}

void macGetDateTimeValue(MacroDateTimeEntry* entry)
{
    if (!entry || (entry->kind != 0 && entry->kind != 1))
        return;
    // The digits are read as one plain number, so the time 09:05:07 becomes 90507 without its
    // leading zero.
    const std::wstring text = TxFormatLocalTime(entry->kind == 0 ? L"%Y%m%d" : L"%H%M%S");
    entry->value = text.empty() ? 0.0 : scanReadNumberAt(text.c_str());
    // If no time text could be made, the entry is vacant with value 0.
    entry->defined = text.empty() ? 0 : 1;
}
