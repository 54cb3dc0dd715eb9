// The classic FANUC 0M hook: the FANUC dispatcher on a controller object with the classic
// store (#100-#199, #500-#999, #9000-#9299), the classic offset memory (offset n plus offset
// n + 200, no wear variables), no G54.1, no lathe cycles or parameter input, and M98 P with
// the repeat count in front of the program number.
#include "controllers/fanuc_variants.h"

#include "macro/fanuc_cnc.h"

FanucDialect fanucClassicDialect()
{
    FanucDialect d = fanuc16MDialect();
    d.nonVolatileLast = 999;
    d.extendedWorkCount = 0;
    d.classicOffsets = true;
    d.secondOffsetStep = 200;
    d.repeatInProgramWord = true;
    d.messageFunction = kClassicMessageFunction;
    d.returnMessageOwn = true;
    d.firstOccurrenceArgs = true;
    d.m98hSequenceOnly = false; // no M98H form
    d.classicRecognition = true;
    d.workOffsetAxes = 6;
    d.everyBlockCalls = false;
    d.localReportLineBreaks = 1;
    d.clockRowsTakeStores = true;
    d.classicListThousands = 8; // #2001-#3000 to #9001-#10000
    return d;
}

namespace {

// The 0M itself: its G10 L2 starts at P1 (G54); the controls built on the classic store keep P0.
FanucDialect fanuc0MDialect()
{
    FanucDialect d = fanucClassicDialect();
    d.firstWorkOffsetP = 1;
    return d;
}

const bool g_registered = (cncRegisterControllerHook(4, hookFanuc0M), true);

} // namespace

long hookFanuc0M(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    static CNCFanucBase cnc(4, L"FANUC_0M", 9000, 9299, fanuc0MDialect());
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}
