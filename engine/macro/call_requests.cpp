// Routing of the call requests: one table from request code to controller operation, used
// by the request wrapper of the class path and by the hooks that serve the same dialect.
#include "core/controller_select.h"
#include "macro/cnc_controller.h"

// Maps numeric call requests to methods of a controller object. cncSendCallRequest prefers the
// dialect hook and otherwise passes the active object to cncRouteCallRequest, which takes the code
// ranges tested here before its switch over single codes. cncCallsServed makes the same
// hook-or-object choice without sending anything.
bool cncIsCallByCodeRequest(long request)
{
    // Bounds are inclusive. 6060 (return) and 6063 lie between the ranges, so they reach the
    // switch instead.
    return (request >= 6030 && request <= 6059) || (request >= 6140 && request <= 6149) ||
           (request >= 6067 && request <= 6072);
}

bool cncRouteCallRequest(CNC& object, long request, void* word, void* definition)
{
    if (cncIsCallByCodeRequest(request)) {
        object.CallMacroByCode(request, word, definition);
        return true;
    }
    switch (request) {
    case kCncProgramNumber: object.SetProgramNumber(word, definition); return true;
    case kCncCallMacroG65: object.CallMacroG65(word, definition); return true;
    case kCncCallSubprogramM98: object.CallSubprogramM98(word, definition); return true;
    case kCncSetModalCallG66: object.SetModalCallG66(word, definition); return true;
    case kCncCallModalAfterMove: object.CallModalAfterMove(); return true;
    case kCncSetModalCallG661: object.SetModalCallG661(word, definition); return true;
    case kCncCallModalEachBlock: object.EndOfMacro(); return true;
    case kCncCancelModalCall: object.CancelModalCall(); return true;
    case kCncReturnFromCall:
        // The level ends first, so CustomCall runs on whatever state that leaves, even when
        // EndOfCallLevel has only put the return off.
        object.EndOfCallLevel(word, definition);
        object.CustomCall(word, definition);
        return true;
    case kCncCustomCall: object.CallMacroByGMCode(word, definition); return true;
    case kCncModalCallByGMCode: object.SetModalCallByGMCode(word, definition); return true;
    case kCncCallByTCode: object.CallMacroByTCode(word, definition); return true;
    default: return false;
    }
}

namespace {

CNC* activeCallObject()
{
    CncClassHolder& holder = cncGetClassHolder();
    // An object held while classActive is false counts as absent and gets no requests.
    return holder.classActive ? holder.object.get() : nullptr;
}

} // namespace

bool cncCallsServed() { return cncSelection().cncDialectHook || activeCallObject(); }

bool cncSendCallRequest(long request, void* word, void* definition)
{
    if (CncHook hook = cncSelection().cncDialectHook) {
        hook(request, nullptr, nullptr, 0, word, definition, 0);
        // With a hook set, true means only that the request was handed over; the object path
        // returns false for an unknown code.
        return true;
    }
    CNC* object = activeCallObject();
    return object && cncRouteCallRequest(*object, request, word, definition);
}
