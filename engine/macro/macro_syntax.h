// The character classes and keyword tables the macro expression evaluator reads. A
// controller installs its syntax when it initialises; the evaluator knows no words itself.
#pragma once
#include <array>
#include <cstdint>

// Token kinds. They are letters because the evaluator's parse table spells the states of
// its value and operator stacks with them ("SOAE": a result, a value, an additive operator,
// the end).
enum MacroTokenKind : char {
    kTokBegin = 'B',          // head record of a token chain
    kTokEnd = 'E',            // end of a chain or of a bracket group
    kTokOperand = 'O',        // a value, a lone '#' or a function, by subcode
    kTokAdditive = 'A',       // + - OR XOR
    kTokMultiplicative = 'M', // * / AND MOD
    kTokRelation = 'R',       // EQ NE GT LT GE LE
    kTokBracket = 'P',        // [ ]
    kTokDelimiter = 'D',      // , ;
    kTokGroup = 'b',          // an open bracket whose group is linked as its content
    kTokUnary = 'U',          // a sign before the first value (operator stack only)
    kTokComputed = 'S',       // a value an operation produced (value stack only)
};

// Subcodes of operand tokens below the functions.
enum MacroOperand : int16_t {
    kOperandValue = 1,    // a number, a variable read or a group's result
    kOperandIndirect = 2, // '#' followed by the number of the variable to read
};

// Subcodes of function tokens: what the evaluator computes for each.
enum MacroFunction : int16_t {
    kMacroFnSin = 3,
    kMacroFnCos = 4,
    kMacroFnTan = 5,
    kMacroFnAtan = 6, // ATAN[a] or ATAN[a]/[b]
    kMacroFnSqrt = 7,
    kMacroFnAbs = 8,
    kMacroFnBin = 9,
    kMacroFnBcd = 10,
    kMacroFnRound = 11, // to the rounding unit of the evaluation
    kMacroFnFix = 12,
    kMacroFnFup = 13,
    kMacroFnAsin = 14,
    kMacroFnAcos = 15,
    kMacroFnLn = 16,
    kMacroFnExp = 17,
    kMacroFnAdp = 18,          // the value unchanged
    kMacroFnAtanOne = 19,      // the arctangent of one value, without the form check of ATAN
    kMacroFnRoundMilli = 20,   // ROUND, FIX and FUP to a thousandth
    kMacroFnFixMilli = 21,
    kMacroFnFupMilli = 22,
    kMacroFnAtanInBracket = 25, // ATAN[a] or ATAN[a/b], a and b single values
};

// Subcodes of the operator tokens.
enum MacroAdditive : int16_t { kOpAdd = 1, kOpSubtract = 2, kOpOr = 3, kOpXor = 4 };
enum MacroMultiplicative : int16_t { kOpMultiply = 1, kOpDivide = 2, kOpAnd = 3, kOpMod = 4 };
enum MacroRelation : int16_t { kRelEq = 0, kRelNe = 1, kRelGt = 2, kRelLt = 3, kRelGe = 4, kRelLe = 5 };
enum MacroBracket : int16_t { kBracketOpen = 1, kBracketClose = 2 };
enum MacroDelimiter : int16_t { kDelimComma = 2, kDelimSemicolon = 5 };

// Operator and function codes in the keyword tables and character classes are
// kind * 256 + subcode.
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

tagMacroSyntax& macroDialectSlots();
// Installs the default '#' syntax shared by the FANUC-like controllers.
void macroInstallDefaultSyntax();
// Installs the named-variable syntax (match mode 1): names hold digits, "#" and "!" to ")"
// are no operand characters; variant 'g' or 'h' decides where a numbered name ends.
void macroInstallNamedSyntax(int16_t variant, const wchar_t* prefix, const MacroKeywordRow* statements);
// The default statement keywords without the abbreviations WHI and TH.
const MacroKeywordRow* macroLongStatementKeywords();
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
