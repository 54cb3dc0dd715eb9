// The MELDAS milling hook: the classic store on the FANUC dispatcher with the MELDAS words.
// The option word D makes "D" the variable character; TYPE1 puts H and D at #1001-#1200 on
// one table. Work records run G53, G54-G59, G54.1 P01-P48 without an external offset; G65
// names its program by L or A and repeats by P; M98 calls A, L or the running program from
// sequence H, and M99 H returns to a sequence. Offsets have no second value and there are no
// date variables or hole-detail answer.
#include "controllers/meldas_hooks.h"

#include "controllers/fanuc_variants.h"
#include "controllers/local_variable_report.h"
#include "macro/fanuc_cnc.h"

FanucDialect meldasDialect()
{
    FanucDialect d = fanucClassicDialect();
    d.extendedWorkCount = 48;
    d.secondOffsetStep = kNoSecondOffset;
    d.repeatInProgramWord = false;
    d.answersHoleDetail = false;
    d.dateVariables = false;
    d.optionVariableChar = L'D';
    d.shortKeywords = false;
    d.ifNeedsFollower = false;
    d.messageFunction = kMeldasMessageFunction;
    d.memoryOptionWords = false;
    d.type1OffsetWords = true;
    d.meldasWorkRecords = true;
    d.callWords = kCallWordsMeldas;
    d.programNumberWithoutG = true;
    d.returnMessageOwn = true;
    return d;
}

namespace {

const bool g_registered = (cncRegisterControllerHook(8, hookMeldasM), true);

CNCFanucBase& meldasState()
{
    static CNCFanucBase cnc(8, L"MELDAS_M", 9000, 9299, meldasDialect());
    return cnc;
}

} // namespace

long hookMeldasM(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    return fanucServeRequest(meldasState(), request, text, value, number, word, definition, extra);
}

void meldasPrintLocalVariables(int finalLineBreaks)
{
    hookPrintLocalVariables(finalLineBreaks, meldasState().variableChar());
}
