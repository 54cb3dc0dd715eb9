// The MULTUS hooks hand each request to the operation of their own OSP object that the
// controller class would run for it.
#include "controllers/osp_hooks.h"

#include <memory>

#include "controllers/macturn_hook.h"
#include "controllers/osp_cnc.h"
#include "core/controller_select.h"

namespace {

// The comma expression makes both registration calls while this constant is being initialised; its
// own value is always true.
const bool g_registered = (cncRegisterControllerHook(kControllerMultus, hookMultus),
                           cncRegisterControllerHook(kControllerMultusL, hookMultusL), true);

CNCOspBase& multusObject()
{
    // Built on the first call and kept until exit, so scanner state such as pendingLetter_ carries
    // over from one request to the next.
    static CNCOspMultus object;
    return object;
}

CNCOspBase& multusLObject()
{
    // A separate object, so a letter left pending under one hook is not seen by the other.
    static CNCOspMultusL object;
    return object;
}

} // namespace

long ospDispatch(CNCOspBase& o, long request, wchar_t* text, void* value, long number, void* word, void* definition)
{
    switch (request) {
    case kCncInitialise: o.Initialise(); return 0;
    case kCncReset: o.Reset(); return 0;
    case kCncFullReset:
        o.FullReset();
        o.mdbgRecorderClear();
        return 0;
    case kCncReadVariable: o.ReadVariable(value, number); return 0;
    case kCncExecuteStatement: return reinterpret_cast<long>(o.ExecuteStatement(text, value, number));
    // The cast is unchecked and the result is dereferenced: value must point to an InsertedBlock
    // for this request.
    case kCncEndOfBlock: o.EndOfBlock(*static_cast<InsertedBlock*>(value)); return 0;
    case kCncEndOfWords: o.EndOfWords(); return 0;
    case kCncEndOfCallLevel: o.EndOfCallLevel(word, definition); return 0;
    case kCncAddressNumericText: o.AddressNumericText(text); return 0;
    case kCncSelectWorkCoordinate: o.SelectWorkCoordinate(word, definition); return 0;
    case kCncSetWorkCoordIndex: o.SetWorkCoordIndex(); return 0;
    case kCncGetToolOffsetValue: o.GetToolOffsetValue(word, definition, value); return 0;
    // Apart from kCncExecuteStatement, the only request whose result reaches the caller; the
    // others return 0 whatever happened.
    case kCncGetLatheCycle: return o.GetLatheCycle();
    default: cncRouteCallRequest(o, request, word, definition); return 0;
    }
}

long hookMultus(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    (void)g_registered;
    return ospDispatch(multusObject(), request, text, value, number, word, definition);
}

long hookMultusL(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    return ospDispatch(multusLObject(), request, text, value, number, word, definition);
}

CNCOspBase* ospActiveObject()
{
    // A selected hook is tested before the class holder and decides the answer alone.
    const CncHook hook = cncSelection().cncDialectHook;
    if (hook == hookMultus)
        return &multusObject();
    if (hook == hookMultusL)
        return &multusLObject();
    if (hook == hookMacturn)
        return &macturnObject();
    // Some other hook is selected: null, even if the holder still has an active OSP object.
    if (hook)
        return nullptr;
    CncClassHolder& holder = cncGetClassHolder();
    // The cast also yields null when the active controller class is not an OSP one, so callers
    // must test the result.
    return holder.classActive ? dynamic_cast<CNCOspBase*>(holder.object.get()) : nullptr;
}
