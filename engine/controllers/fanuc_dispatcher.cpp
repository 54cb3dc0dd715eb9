// Request routing of the FANUC-family hook. Arguments that carry pointers travel as
// pointers and the statement request's text position comes back in the pointer-sized result.
// Calls, modal calls and returns go through the same routing as the class path.
#include "controllers/fanuc_dispatcher.h"

#include <cstdint>

#include "controllers/debugger_requests.h"
#include "controllers/fanuc_variable_lists.h"
#include "controllers/local_variable_report.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "macro/cnc_controller.h"
#include "macro/fanuc_cnc.h"

namespace {

// The rows of controller id 1 carry this hook; it serves when hooks are preferred.
const bool g_hookRegistered = (cncRegisterControllerHook(1, hookFanucCnc), true);

} // namespace

CNCFanucBase& fanucDispatcherState()
{
    static CNCFanucBase state(1, L"FANUC", 9000, 9299);
    return state;
}

namespace {

CNCFanucBase* g_listed = nullptr;

// The macro trace at a program's header: the block itself at the full trace, and the locals
// the program was entered with at either trace level.
void reportProgramEntry(const CNCFanucBase& cnc)
{
    const RunState& run = engRunState();
    if (run.runKind != kRunContinuous && run.runKind != kRunSingleBlock)
        return;
    if (run.ncTraceLevel == 2)
        msgTraceBlock();
    if (run.ncTraceLevel == 1 || run.ncTraceLevel == 2)
        hookPrintLocalVariables(cnc.dialect().localReportLineBreaks, cnc.variableChar());
}

} // namespace

namespace {

// The small and classic stores have neither the face calls nor the programs from O9040 on.
bool servesCall(const FanucDialect& dialect, long request)
{
    const bool later = (request >= 6067 && request <= 6072) || (request >= 6140 && request <= 6149);
    return dialect.faceAndLaterCodeCalls || !later;
}

} // namespace

CNCFanucBase& fanucListedState() { return g_listed ? *g_listed : fanucDispatcherState(); }

long hookFanucCnc(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_hookRegistered;
    return fanucServeRequest(fanucDispatcherState(), request, text, value, number, word, definition, extra);
}

long fanucServeRequest(CNCFanucBase& cnc, long request, wchar_t* text, void* value, long number, void* word,
                       void* definition, long extra)
{
    static_assert(sizeof(long) >= sizeof(void*), "the statement result carries a text position");
    switch (request) {
    case kCncInitialise:
        cnc.ApplyOptions();
        cnc.Initialise();
        g_listed = &cnc;
        fanucInstallVariableListProviders();
        return 0;
    case kCncHoleDetailQuery:
        if (cnc.dialect().answersHoleDetail && text)
            *reinterpret_cast<int16_t*>(text) = 1;
        return 0;
    case kCncReset:
        cnc.Reset();
        return 0;
    case kCncFullReset:
        cnc.FullReset();
        return 0;
    case kCncAddressNumericText:
        cnc.AddressNumericText(text);
        return 0;
    case kCncGetLatheCycle:
        return cnc.GetLatheCycle();
    case kCncReadVariable:
    case kCncReadVariableForView:
        if (value) {
            auto* record = static_cast<vardats*>(value);
            macroResetValue(*record);
            cnc.ReadVariable(*record, number);
        }
        return 0;
    case kCncExecuteStatement:
        return static_cast<long>(reinterpret_cast<intptr_t>(cnc.ExecuteStatement(text, value, number)));
    case kCncEndOfBlock:
        cnc.EndOfBlock(*static_cast<InsertedBlock*>(value));
        return 0;
    case kCncTraceBlock:
        msgTraceBlock();
        return 0;
    case kCncSetDataByG10:
        cnc.SetDataByG10(word, definition);
        return 0;
    case kCncGetToolOffsetValue:
        cnc.GetToolOffsetValue(word, definition, value);
        return 0;
    case kCncSelectWorkCoordinate:
        cnc.SelectWorkCoordinate(word, definition);
        return 0;
    case kCncCheckLengthOffsetWord:
        cnc.CheckLengthOffsetWord();
        return 0;
    case kCncSetWorkCoordIndex:
        cnc.SetWorkCoordIndex();
        return 0;
    case kCncProgramNumber:
        cncRouteCallRequest(cnc, request, word, definition);
        reportProgramEntry(cnc);
        return 0;
    case kCncSetModalCallG661:
    case kCncCallModalEachBlock:
        if (cnc.dialect().everyBlockCalls) // the classic store has no call for every block
            cncRouteCallRequest(cnc, request, word, definition);
        return 0;
    case kCncCustomCall:
        if (cnc.dialect().codeCallTable)
            cncRouteCallRequest(cnc, request, word, definition);
        return 0;
    case kCncWriteCommonFile:
        return cnc.WriteCommonVariables(text) ? 1 : 0;
    default:
        if (!fanucServeDebuggerRequest(cnc, request, text, value, number, extra) && servesCall(cnc.dialect(), request))
            cncRouteCallRequest(cnc, request, word, definition);
        return 0;
    }
}
