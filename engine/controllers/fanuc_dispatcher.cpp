// Request routing of the FANUC-family hook. Arguments that carry pointers travel as
// pointers and the statement request's text position comes back in the pointer-sized result.
// Calls, modal calls and returns go through the same routing as the class path.
#include "fanuc_dispatcher.h"

#include <cstdint>

#include "cnc_controller.h"
#include "fanuc_cnc.h"
#include "message_list.h"

namespace {

// The rows of controller id 1 carry this hook; it serves when hooks are preferred.
const bool g_hookRegistered = (cncRegisterControllerHook(1, hookFanucCnc), true);

} // namespace

CNCFanucBase& fanucDispatcherState()
{
    static CNCFanucBase state(1, L"FANUC");
    return state;
}

long hookFanucCnc(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    static_assert(sizeof(long) >= sizeof(void*), "the statement result carries a text position");
    (void)g_hookRegistered;
    CNCFanucBase& cnc = fanucDispatcherState();
    switch (request) {
    case kCncInitialise:
        cnc.ApplyCallOptions(cncSelection().options);
        cnc.Initialise();
        return 0;
    case kCncFullReset:
        cnc.FullReset();
        return 0;
    case kCncReadVariable:
    case kCncReadVariableForView:
        if (value) {
            auto* record = static_cast<vardats*>(value);
            vardatsClear(*record);
            cnc.ReadVariable(*record, number);
        }
        return 0;
    case kCncExecuteStatement:
        return static_cast<long>(reinterpret_cast<intptr_t>(cnc.ExecuteStatement(text, value, number)));
    case kCncEndOfBlock:
        cnc.EndOfBlock();
        return 0;
    case kCncTraceBlock:
        msgTraceBlock();
        return 0;
    default:
        cncRouteCallRequest(cnc, request, word, definition);
        return 0;
    }
}
