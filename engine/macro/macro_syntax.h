// The character classes and keyword tables the macro expression evaluator reads. A
// controller installs its syntax when it initialises; the evaluator knows no words itself.
#pragma once
#include <array>
#include <cstdint>

// Token kinds are letter codes; operator codes in the tables are kind * 256 + subcode.
constexpr int32_t macroCode(char kind, int32_t subcode) { return kind * 256 + subcode; }

struct MacroKeywordRow {
    const wchar_t* keyword; // null ends a table
    int32_t length;
    int32_t code;
    int32_t flag1;
};

constexpr int16_t kMacroClassSkip = 0;
constexpr int16_t kMacroClassNumeric = 1;
constexpr int16_t kMacroClassName = 2;
constexpr int16_t kMacroClassInvalid = -1;

struct tagMacroSyntax {
    std::array<int16_t, 256> classes{};
    const MacroKeywordRow* functions = nullptr;
    const MacroKeywordRow* multiplicative = nullptr;
    const MacroKeywordRow* additive = nullptr;
    const MacroKeywordRow* relational = nullptr;
    const MacroKeywordRow* statements = nullptr;
    int16_t matchMode = 0;          // 0: '#' variables, prefix match; 1: named variables, exact match
    wchar_t variablePrefix = L'#';  // read as '#' in match mode 0
    int16_t variant = 'd';
    wchar_t prefixText[2] = {L'#', 0};
    int16_t strict = 0;
    // Range options of the controller line: results of ATAN, ASIN, ACOS kept in 0..360.
    bool atanPositive = false;
    bool asinPositive = false;
    bool acosPositive = false;
};

tagMacroSyntax& macroSyntax();
// Installs the default '#' syntax shared by the FANUC-like controllers.
void macroInstallDefaultSyntax();
// Class of a character; characters above 255 are blanks.
int16_t macroCharClass(wchar_t c);
// The statement-keyword row the text starts with (mode 0) or equals (mode 1), or null.
const MacroKeywordRow* macroFindKeyword(const wchar_t* text);
// A row of the table matching the text by the syntax's match mode, or null.
const MacroKeywordRow* macroMatchRow(const MacroKeywordRow* table, const wchar_t* text);

// Statement codes of the default keyword table.
enum MacroStatement : int32_t {
    kStmtIf = 101,
    kStmtGoto = 102,
    kStmtThen = 105,
    kStmtWhile = 111,
    kStmtDo = 112,
    kStmtEnd = 113,
    kStmtSetvn = 180,
    kStmtBprnt = 181,
    kStmtDprnt = 182,
    kStmtPopen = 183,
    kStmtPclos = 184,
    kStmtEntoolset = 201,
    kStmtEntool = 202,
    kStmtEnwork = 203,
    kStmtEnprint = 298,
    kStmtEnwarning = 299,
};
