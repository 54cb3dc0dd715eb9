// The default '#' macro syntax: character classes and the keyword tables of the
// FANUC-like controllers, and keyword lookup by the installed match mode.
#include "macro/macro_syntax.h"

#include <cwchar>

namespace {

// Holds the single active macro syntax: a class for each character code up to 255, pointers to the
// keyword tables and the match mode. Both install functions start from a blank syntax, and the
// named one runs the default install before it replaces parts. Changes made through
// macroDialectSlots therefore have to follow the install, or they are lost. Lookups read the
// active syntax at each call, so the match mode installed last governs every table, including one
// the caller passes in.
tagMacroSyntax g_syntax;

// The length leaves out the terminator: WHILE occupies 6 characters and gets 5. This works for
// string literals only, since sizeof of a pointer would not give the text's size.
#define ROW(text, code) {text, static_cast<int32_t>(sizeof(text) / sizeof(wchar_t) - 1), code, 0}
// The null keyword is what stops the search in macroMatchRow, so each table has to end with this
// row.
constexpr MacroKeywordRow kEnd = {nullptr, 0, 0, 0};

constexpr int32_t relation(MacroRelation r) { return macroCode(kTokRelation, r); }
constexpr int32_t additive(MacroAdditive op) { return macroCode(kTokAdditive, op); }
constexpr int32_t multiplicative(MacroMultiplicative op) { return macroCode(kTokMultiplicative, op); }
// Functions share the operand kind and are told from plain values by subcodes from 3 up: SIN is 79
// * 256 + 3 = 20227.
constexpr int32_t function(MacroFunction fn) { return macroCode(kTokOperand, fn); }

const MacroKeywordRow kRelational[] = {
    ROW(L"EQ", relation(kRelEq)), ROW(L"NE", relation(kRelNe)), ROW(L"GT", relation(kRelGt)),
    ROW(L"LT", relation(kRelLt)), ROW(L"GE", relation(kRelGe)), ROW(L"LE", relation(kRelLe)), kEnd};
const MacroKeywordRow kAdditive[] = {ROW(L"OR", additive(kOpOr)), ROW(L"XOR", additive(kOpXor)), kEnd};
const MacroKeywordRow kMultiplicative[] = {ROW(L"AND", multiplicative(kOpAnd)), ROW(L"MOD", multiplicative(kOpMod)),
                                           kEnd};
// No name here begins with another one, so the order is free under prefix matching; a new name
// that extends a shorter one has to stand before it.
const MacroKeywordRow kFunctions[] = {
    ROW(L"SIN", function(kMacroFnSin)), ROW(L"COS", function(kMacroFnCos)), ROW(L"TAN", function(kMacroFnTan)),
    ROW(L"ATAN", function(kMacroFnAtan)), ROW(L"SQRT", function(kMacroFnSqrt)), ROW(L"ABS", function(kMacroFnAbs)),
    ROW(L"BIN", function(kMacroFnBin)), ROW(L"BCD", function(kMacroFnBcd)), ROW(L"ROUND", function(kMacroFnRound)),
    ROW(L"FIX", function(kMacroFnFix)), ROW(L"FUP", function(kMacroFnFup)), ROW(L"ASIN", function(kMacroFnAsin)),
    ROW(L"ACOS", function(kMacroFnAcos)), ROW(L"LN", function(kMacroFnLn)), ROW(L"EXP", function(kMacroFnExp)),
    ROW(L"ADP", function(kMacroFnAdp)), kEnd};
// The first match wins, so the long forms come before their abbreviations.
const MacroKeywordRow kStatements[] = {
    ROW(L"WHILE", kStmtWhile),   ROW(L"WHI", kStmtWhile),         ROW(L"IF", kStmtIf),
    ROW(L"END", kStmtEnd),       ROW(L"DO", kStmtDo),             ROW(L"GOTO", kStmtGoto),
    ROW(L"THEN", kStmtThen),     ROW(L"TH", kStmtThen),           ROW(L"SETVN", kStmtSetvn),
    ROW(L"BPRNT", kStmtBprnt),   ROW(L"DPRNT", kStmtDprnt),       ROW(L"POPEN", kStmtPopen),
    ROW(L"PCLOS", kStmtPclos),   ROW(L"ENTOOLSET", kStmtEntoolset), ROW(L"ENTOOL", kStmtEntool),
    ROW(L"ENWORK", kStmtEnwork), ROW(L"ENPRINT", kStmtEnprint),   ROW(L"ENWARNING", kStmtEnwarning),
    kEnd};
// The same keywords without the abbreviations WHI and TH.
const MacroKeywordRow kLongStatements[] = {
    ROW(L"WHILE", kStmtWhile),   ROW(L"IF", kStmtIf),             ROW(L"END", kStmtEnd),
    ROW(L"DO", kStmtDo),         ROW(L"GOTO", kStmtGoto),         ROW(L"THEN", kStmtThen),
    ROW(L"SETVN", kStmtSetvn),   ROW(L"BPRNT", kStmtBprnt),       ROW(L"DPRNT", kStmtDprnt),
    ROW(L"POPEN", kStmtPopen),   ROW(L"PCLOS", kStmtPclos),       ROW(L"ENTOOLSET", kStmtEntoolset),
    ROW(L"ENTOOL", kStmtEntool), ROW(L"ENWORK", kStmtEnwork),     ROW(L"ENPRINT", kStmtEnprint),
    ROW(L"ENWARNING", kStmtEnwarning), kEnd};
// The named syntaxes: EOR for the exclusive or, and their functions.
const MacroKeywordRow kNamedAdditive[] = {ROW(L"OR", additive(kOpOr)), ROW(L"EOR", additive(kOpXor)), kEnd};
// Here ATAN takes one value and has its own code, unlike the default table's. These names are
// matched whole, so DFIX and FIX cannot be confused.
const MacroKeywordRow kNamedFunctions[] = {
    ROW(L"SIN", function(kMacroFnSin)), ROW(L"COS", function(kMacroFnCos)), ROW(L"TAN", function(kMacroFnTan)),
    ROW(L"SQRT", function(kMacroFnSqrt)), ROW(L"ABS", function(kMacroFnAbs)), ROW(L"BIN", function(kMacroFnBin)),
    ROW(L"BCD", function(kMacroFnBcd)), ROW(L"ROUND", function(kMacroFnRound)), ROW(L"FIX", function(kMacroFnFix)),
    ROW(L"FUP", function(kMacroFnFup)), ROW(L"ASIN", function(kMacroFnAsin)), ROW(L"ACOS", function(kMacroFnAcos)),
    ROW(L"ATAN", function(kMacroFnAtanOne)), ROW(L"DROUND", function(kMacroFnRoundMilli)),
    ROW(L"DFIX", function(kMacroFnFixMilli)), ROW(L"DFUP", function(kMacroFnFupMilli)), kEnd};
#undef ROW

// There is no range check, so c must be below 256.
void setClass(wchar_t c, int16_t value) { g_syntax.classes[static_cast<unsigned>(c)] = value; }
// Operator codes share the array with the plain classes but cannot collide with them: + becomes 65
// * 256 + 1 = 16641, while the classes run from -1 to 2. The largest kind letter still fits 16
// bits.
void setOperator(wchar_t c, char kind, int subcode) { setClass(c, static_cast<int16_t>(macroCode(kind, subcode))); }

} // namespace

tagMacroSyntax& macroDialectSlots() { return g_syntax; }

void macroInstallDefaultSyntax()
{
    tagMacroSyntax s;
    // Assigning a fresh object also clears the match mode, the prefix and the range options a
    // previous syntax left behind.
    g_syntax = s;
    // The base for the assignments below: blanks and control characters are skipped, and what is
    // not set afterwards, such as lower-case letters, stays invalid.
    for (int c = 0; c < 256; ++c)
        g_syntax.classes[c] = c > 32 ? kMacroClassInvalid : kMacroClassSkip;
    for (wchar_t c = L'0'; c <= L'9'; ++c)
        setClass(c, kMacroClassNumeric);
    setClass(L'.', kMacroClassNumeric);
    setClass(L'#', kMacroClassNumeric);
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        setClass(c, kMacroClassName);
    for (wchar_t c : {L'!', L'"', L'$', L'%', L'&', L'\'', L'(', L')', L':'})
        setClass(c, kMacroClassName);
    setOperator(L'+', kTokAdditive, kOpAdd);
    setOperator(L'-', kTokAdditive, kOpSubtract);
    setOperator(L'*', kTokMultiplicative, kOpMultiply);
    setOperator(L'/', kTokMultiplicative, kOpDivide);
    setOperator(L'[', kTokBracket, kBracketOpen);
    setOperator(L']', kTokBracket, kBracketClose);
    setOperator(L',', kTokDelimiter, kDelimComma);
    setOperator(L';', kTokDelimiter, kDelimSemicolon);
    g_syntax.functions = kFunctions;
    g_syntax.multiplicative = kMultiplicative;
    g_syntax.additive = kAdditive;
    g_syntax.relational = kRelational;
    g_syntax.statements = kStatements;
}

const MacroKeywordRow* macroLongStatementKeywords() { return kLongStatements; }

int16_t macroCharClass(wchar_t c)
{
    // The cast turns a negative wchar_t into a large number, so one comparison keeps the index
    // inside the array.
    return static_cast<unsigned>(c) > 255 ? kMacroClassSkip : g_syntax.classes[static_cast<unsigned>(c)];
}

const MacroKeywordRow* macroMatchRow(const MacroKeywordRow* table, const wchar_t* text)
{
    if (!table || !text)
        return nullptr;
    for (const MacroKeywordRow* row = table; row->keyword; ++row) {
        // In mode 0 the text may go on after the keyword, so GOTO10 finds GOTO; in mode 1 only
        // GOTO alone does. The caller can use the row's length to step past the word.
        if (g_syntax.matchMode == 0 && std::wcsncmp(text, row->keyword, row->length) == 0)
            return row;
        if (g_syntax.matchMode == 1 && std::wcscmp(text, row->keyword) == 0)
            return row;
    }
    return nullptr;
}

const MacroKeywordRow* macroFindKeyword(const wchar_t* text) { return macroMatchRow(g_syntax.statements, text); }

void macroInstallNamedSyntax(int16_t variant, const wchar_t* prefix, const MacroKeywordRow* statements)
{
    // Has to come first, as it resets everything set below. The multiplicative and relational
    // tables and the operator characters stay as it leaves them.
    macroInstallDefaultSyntax();
    for (wchar_t c : {L'#', L'!', L'"', L'$', L'%', L'&', L'\'', L'(', L')'})
        setClass(c, kMacroClassInvalid);
    g_syntax.matchMode = 1;
    g_syntax.variant = variant;
    g_syntax.variablePrefix = 0;
    // Only the first character of prefix counts, and null or an empty text gives V. The terminator
    // behind it is already there from the default install.
    g_syntax.prefixText[0] = prefix && prefix[0] ? prefix[0] : L'V';
    g_syntax.additive = kNamedAdditive;
    g_syntax.functions = kNamedFunctions;
    // Only the pointer is kept, so the caller's table has to outlive the syntax. With null,
    // macroFindKeyword finds nothing.
    g_syntax.statements = statements;
}
