// The YASNAC hook: the classic store (#100-#199, #500-#1140, #9000-#9299) on the FANUC
// dispatcher, with G54-G59 in 27 sets chosen by J or P and their own variable map, offset
// variables by the option words BASIC_SH ... 1199_SP, offsets without a second value, and the
// plain M98 form.
#include "controllers/fanuc_variants.h"

#include "macro/fanuc_cnc.h"
#include "macro/macro_syntax.h"

namespace {

#define ROW(text, code) {text, static_cast<int32_t>(sizeof(text) / sizeof(wchar_t) - 1), code, 0}
// No abbreviations; GON, GOF, HON and HOF are consumed like the print statements.
const MacroKeywordRow kYasnacStatements[] = {
    ROW(L"WHILE", kStmtWhile),       ROW(L"IF", kStmtIf),           ROW(L"END", kStmtEnd),
    ROW(L"DO", kStmtDo),             ROW(L"GOTO", kStmtGoto),       ROW(L"THEN", kStmtThen),
    ROW(L"SETVN", kStmtSetvn),       ROW(L"BPRNT", kStmtBprnt),     ROW(L"DPRNT", kStmtDprnt),
    ROW(L"POPEN", kStmtPopen),       ROW(L"PCLOS", kStmtPclos),     ROW(L"GON", kStmtGon),
    ROW(L"GOF", kStmtGof),           ROW(L"HON", kStmtHon),         ROW(L"HOF", kStmtHof),
    ROW(L"ENTOOLSET", kStmtEntoolset), ROW(L"ENTOOL", kStmtEntool), ROW(L"ENWORK", kStmtEnwork),
    ROW(L"ENPRINT", kStmtEnprint),   ROW(L"ENWARNING", kStmtEnwarning), {nullptr, 0, 0, 0}};

constexpr int32_t function(MacroFunction fn) { return macroCode(kTokOperand, fn); }
// The default functions, ATAN taking its arguments inside its bracket (ATAN[a/b]).
const MacroKeywordRow kYasnacFunctions[] = {
    ROW(L"SIN", function(kMacroFnSin)),   ROW(L"COS", function(kMacroFnCos)),   ROW(L"TAN", function(kMacroFnTan)),
    ROW(L"SQRT", function(kMacroFnSqrt)), ROW(L"ABS", function(kMacroFnAbs)),   ROW(L"BIN", function(kMacroFnBin)),
    ROW(L"BCD", function(kMacroFnBcd)),   ROW(L"ROUND", function(kMacroFnRound)), ROW(L"FIX", function(kMacroFnFix)),
    ROW(L"FUP", function(kMacroFnFup)),   ROW(L"ASIN", function(kMacroFnAsin)), ROW(L"ACOS", function(kMacroFnAcos)),
    ROW(L"LN", function(kMacroFnLn)),     ROW(L"EXP", function(kMacroFnExp)),   ROW(L"ADP", function(kMacroFnAdp)),
    ROW(L"ATAN", function(kMacroFnAtanInBracket)), {nullptr, 0, 0, 0}};
#undef ROW

FanucDialect yasnacDialect()
{
    FanucDialect d = fanucClassicDialect();
    d.initEmptiesNonVolatile = false;
    d.nonVolatileLast = 1140;
    d.dateVariables = false; // #3011 and #3012 are no variables of this controller
    d.answersHoleDetail = false;
    d.secondOffsetStep = kNoSecondOffset;
    d.repeatInProgramWord = false;
    d.yasnacWorkSets = true;
    d.messageFunction = kYasnacMessageFunction;
    d.ifNeedsFollower = false;
    d.firstOccurrenceArgs = false; // G65 and G66 take every occurrence of a letter
    d.statements = kYasnacStatements;
    d.functions = kYasnacFunctions;
    d.classicRecognition = false;  // any two capitals may start a statement
    d.callByCodePrograms = 10;     // CALLP9000-CALLP9009
    d.everyBlockCalls = true;
    d.codeCallTable = true;
    d.classicListThousands = 0;
    d.bracketKeepsForm = true;
    // a code refused inside its own macro marks nothing and holds no move back; O9028 and
    // O9029 take the B and the S value whatever letter called them
    d.callByCodeMarks = kMarksNone;
    d.fixedAuxiliaryCalls = true;
    return d;
}

const bool g_registered = (cncRegisterControllerHook(22, hookYasnac), true);

} // namespace

long hookYasnac(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    static CNCFanucBase cnc(22, L"YASNAC", 9000, 9299, yasnacDialect());
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}
