// The default '#' macro syntax: character classes and the keyword tables of the
// FANUC-like controllers, and keyword lookup by the installed match mode.
#include "macro/macro_syntax.h"

#include <cwchar>

namespace {

tagMacroSyntax g_syntax;

#define ROW(text, code) {text, static_cast<int32_t>(sizeof(text) / sizeof(wchar_t) - 1), code, 0}
constexpr MacroKeywordRow kEnd = {nullptr, 0, 0, 0};

const MacroKeywordRow kRelational[] = {
    ROW(L"EQ", macroCode('R', 0)), ROW(L"NE", macroCode('R', 1)), ROW(L"GT", macroCode('R', 2)),
    ROW(L"LT", macroCode('R', 3)), ROW(L"GE", macroCode('R', 4)), ROW(L"LE", macroCode('R', 5)), kEnd};
const MacroKeywordRow kAdditive[] = {ROW(L"OR", macroCode('A', 3)), ROW(L"XOR", macroCode('A', 4)), kEnd};
const MacroKeywordRow kMultiplicative[] = {ROW(L"AND", macroCode('M', 3)), ROW(L"MOD", macroCode('M', 4)), kEnd};
const MacroKeywordRow kFunctions[] = {
    ROW(L"SIN", macroCode('O', 3)),   ROW(L"COS", macroCode('O', 4)),  ROW(L"TAN", macroCode('O', 5)),
    ROW(L"ATAN", macroCode('O', 6)),  ROW(L"SQRT", macroCode('O', 7)), ROW(L"ABS", macroCode('O', 8)),
    ROW(L"BIN", macroCode('O', 9)),   ROW(L"BCD", macroCode('O', 10)), ROW(L"ROUND", macroCode('O', 11)),
    ROW(L"FIX", macroCode('O', 12)),  ROW(L"FUP", macroCode('O', 13)), ROW(L"ASIN", macroCode('O', 14)),
    ROW(L"ACOS", macroCode('O', 15)), ROW(L"LN", macroCode('O', 16)),  ROW(L"EXP", macroCode('O', 17)),
    ROW(L"ADP", macroCode('O', 18)),  kEnd};
// The first match wins, so the long forms come before their abbreviations.
const MacroKeywordRow kStatements[] = {
    ROW(L"WHILE", kStmtWhile),   ROW(L"WHI", kStmtWhile),         ROW(L"IF", kStmtIf),
    ROW(L"END", kStmtEnd),       ROW(L"DO", kStmtDo),             ROW(L"GOTO", kStmtGoto),
    ROW(L"THEN", kStmtThen),     ROW(L"TH", kStmtThen),           ROW(L"SETVN", kStmtSetvn),
    ROW(L"BPRNT", kStmtBprnt),   ROW(L"DPRNT", kStmtDprnt),       ROW(L"POPEN", kStmtPopen),
    ROW(L"PCLOS", kStmtPclos),   ROW(L"ENTOOLSET", kStmtEntoolset), ROW(L"ENTOOL", kStmtEntool),
    ROW(L"ENWORK", kStmtEnwork), ROW(L"ENPRINT", kStmtEnprint),   ROW(L"ENWARNING", kStmtEnwarning),
    kEnd};
#undef ROW

void setClass(wchar_t c, int16_t value) { g_syntax.classes[static_cast<unsigned>(c)] = value; }
void setOperator(wchar_t c, char kind, int subcode) { setClass(c, static_cast<int16_t>(macroCode(kind, subcode))); }

} // namespace

tagMacroSyntax& macroSyntax() { return g_syntax; }

void macroInstallDefaultSyntax()
{
    tagMacroSyntax s;
    g_syntax = s;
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
    setOperator(L'+', 'A', 1);
    setOperator(L'-', 'A', 2);
    setOperator(L'*', 'M', 1);
    setOperator(L'/', 'M', 2);
    setOperator(L'[', 'P', 1);
    setOperator(L']', 'P', 2);
    setOperator(L',', 'D', 2);
    setOperator(L';', 'D', 5);
    g_syntax.functions = kFunctions;
    g_syntax.multiplicative = kMultiplicative;
    g_syntax.additive = kAdditive;
    g_syntax.relational = kRelational;
    g_syntax.statements = kStatements;
}

int16_t macroCharClass(wchar_t c)
{
    return static_cast<unsigned>(c) > 255 ? kMacroClassSkip : g_syntax.classes[static_cast<unsigned>(c)];
}

const MacroKeywordRow* macroMatchRow(const MacroKeywordRow* table, const wchar_t* text)
{
    if (!table || !text)
        return nullptr;
    for (const MacroKeywordRow* row = table; row->keyword; ++row) {
        if (g_syntax.matchMode == 0 && std::wcsncmp(text, row->keyword, row->length) == 0)
            return row;
        if (g_syntax.matchMode == 1 && std::wcscmp(text, row->keyword) == 0)
            return row;
    }
    return nullptr;
}

const MacroKeywordRow* macroFindKeyword(const wchar_t* text) { return macroMatchRow(g_syntax.statements, text); }
