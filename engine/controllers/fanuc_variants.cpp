// The 16M/18M, T, 30i and CNCEX hooks. Each owns one controller object, as the FANUC_CNC
// hook does, and routes every request through the same dispatcher; only the dialect record
// that shapes the object's tables differs.
#include "controllers/fanuc_variants.h"

#include "macro/fanuc_cnc.h"

FanucDialect fanuc16MDialect()
{
    FanucDialect d;
    d.nonVolatileFirst = 500;
    d.secondOffsetStep = 200; // offset n adds offset n + 200, there are no wear values
    d.extendedWorkCount = 48;
    d.fullWorkSystems = false;
    d.memoryAOrBOnly = true;
    d.parameterInput = false;
    d.latheCycle = false;
    d.toolNumberWritable = false;
    d.extraToolRows = false;
    d.answersHoleDetail = true;
    d.commonVariableFiles = false;
    d.entoolForm = kEntoolShort;
    d.messageFunction = k16MMessageFunction;
    d.modalGroupVariables = 21;
    d.stopAndMirrorRows = false;
    d.alarmValueDetail = true;
    d.maskEveryBlockArgs = false;
    d.f6wXyzOnly = true;
    d.m98hSequenceOnly = true;
    d.callByCodeMarks = kMarksEvery;
    d.repeatDigitOptions = false;
    d.fiveDigitListNames = true;
    d.codeCallTable = false;
    d.faceAndLaterCodeCalls = false;
    return d;
}

// A lathe: its offset variables show the lathe offset tables; G54.1 to P300 without G54.2.
FanucDialect fanucTDialect()
{
    FanucDialect d;
    d.fullWorkSystems = false;
    d.memoryAOrBOnly = true;
    d.latheOffsetVariables = true;
    d.extraToolRows = false;
    d.classicOffsets = true;
    d.secondOffsetStep = -1;
    d.answersHoleDetail = true;
    d.commonVariableFiles = false;
    d.entoolForm = kEntoolShort;
    d.messageFunction = kTMessageFunction;
    d.latheWideVariables = true;
    d.latheToolOffsetRows = true;
    d.callByCodeMarks = kMarksDone;
    d.localReportLineBreaks = 1;
    d.maskEveryBlockArgs = false;
    d.repeatDigitOptions = false;
    d.codeCallTable = false;
    d.faceAndLaterCodeCalls = false;
    return d;
}

namespace {

const bool g_registered = (cncRegisterControllerHook(2, hookFanuc16M), cncRegisterControllerHook(5, hookFanucT),
                           cncRegisterControllerHook(6, hookFanucCncEx), cncRegisterControllerHook(27, hookFanuc30i),
                           true);

} // namespace

long hookFanuc16M(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    static CNCFanucBase cnc(2, L"FANUC_16M", 9000, 9299, fanuc16MDialect());
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}

long hookFanucT(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    static CNCFanucBase cnc(5, L"FANUC_T", 9000, 9299, fanucTDialect());
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}

long hookFanuc30i(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    static CNCFanuc30i cnc;
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}

long hookFanucCncEx(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    static CNCFanucBase cnc(6, L"FANUCEX", 8000, 9999, fanucCncExDialect());
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}
