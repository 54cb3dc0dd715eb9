// The SEICOS_T hook: the FANUC dispatcher on the SEICOS_T controller object.
#include "controllers/seicos_t_hook.h"

#include "controllers/fanuc_variants.h"
#include "macro/macro_syntax.h"

namespace {

constexpr int32_t kSeicosMessageFunction = 41;
constexpr int32_t kSeicosExtraCommonFirst = 9000, kSeicosExtraCommonLast = 9299;

FanucDialect seicosDialect()
{
    FanucDialect d = fanucTDialect();
    d.extendedWorkCount = 48;
    d.endRefusedMessage = -2520; // "The END does not close the innermost loop.", with the block
    d.answersHoleDetail = false;
    d.dateVariables = false;
    d.nestByLetter = true;
    d.latheWearVariables = true;
    // the #10001 windows of 160 numbers, read-only, in either memory
    d.latheWideReadOnly = true;
    d.messageFunction = kSeicosMessageFunction;
    // what the FANUC lathe alone has: the unmasked G66.1 arguments and the marks after a call
    // by code
    d.maskEveryBlockArgs = true;
    d.callByCodeMarks = kMarksFirst;
    return d;
}

#define ROW(text, code) {text, static_cast<int32_t>(sizeof(text) / sizeof(wchar_t) - 1), code, 0}
// No abbreviations; ELSE beside THEN.
const MacroKeywordRow kSeicosStatements[] = {
    ROW(L"WHILE", kStmtWhile),       ROW(L"IF", kStmtIf),           ROW(L"END", kStmtEnd),
    ROW(L"DO", kStmtDo),             ROW(L"GOTO", kStmtGoto),       ROW(L"THEN", kStmtThen),
    ROW(L"ELSE", kSeicosStmtElse),   ROW(L"SETVN", kStmtSetvn),     ROW(L"BPRNT", kStmtBprnt),
    ROW(L"DPRNT", kStmtDprnt),       ROW(L"POPEN", kStmtPopen),     ROW(L"PCLOS", kStmtPclos),
    ROW(L"ENTOOLSET", kStmtEntoolset), ROW(L"ENTOOL", kStmtEntool), ROW(L"ENWORK", kStmtEnwork),
    ROW(L"ENPRINT", kStmtEnprint),   ROW(L"ENWARNING", kStmtEnwarning), {nullptr, 0, 0, 0}};
#undef ROW

const bool g_registered = (cncRegisterControllerHook(kControllerSeicosT, seicosHook), true);

} // namespace

CNCSeicosT::CNCSeicosT() : CNCFanucBase(kControllerSeicosT, L"SEICOS_T", kSeicosExtraCommonFirst, kSeicosExtraCommonLast, seicosDialect()) {}

void CNCSeicosT::Initialise()
{
    CNCFanucBase::Initialise();
    macroDialectSlots().statements = kSeicosStatements;
    elseFlag_ = 1;
}

void CNCSeicosT::FullReset()
{
    CNCFanucBase::FullReset();
    elseFlag_ = 1;
}

long seicosHook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    static CNCSeicosT cnc;
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}
