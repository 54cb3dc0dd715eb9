// The YASNAC hook: the classic store (#100-#199, #500-#1140, #9000-#9299) on the FANUC
// dispatcher, with G54-G59 in 27 sets chosen by J or P and their own variable map, offset
// variables by the option words BASIC_SH ... 1199_SP, offsets without a second value, and the
// plain M98 form.
#include "controllers/fanuc_variants.h"

#include "macro/fanuc_cnc.h"

namespace {

FanucDialect yasnacDialect()
{
    FanucDialect d = fanucClassicDialect();
    d.nonVolatileLast = 1140;
    d.answersHoleDetail = false;
    d.secondOffsetStep = kNoSecondOffset;
    d.repeatInProgramWord = false;
    d.yasnacWorkSets = true;
    d.messageFunction = kYasnacMessageFunction;
    d.ifNeedsFollower = false;
    d.firstOccurrenceArgs = false; // G65 and G66 take every occurrence of a letter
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
