// Keyword handlers of sub-program and macro calls: each turns its keyword into a request
// to the controller dialect (its hook when one serves, else the controller object).
#include "block_words.h"
#include "cnc_controller.h"
#include "controller_select.h"
#include "nc_handlers.h"
#include "run_state.h"

namespace {

constexpr long kRequestMacroCallG65 = 6020;
constexpr long kRequestSubprogramCallM98 = 6021;

// A block handed over as a text of its own, and the scans ahead of the run, make no call.
bool callsSuppressed()
{
    const int32_t kind = runState().runKind;
    return kind == kRunInitialModal || kind == kRunLookAheadScan || kind == kRunPreScan;
}

long sendCall(long request, AddressDefinition* address, KeywordDefinition* def)
{
    if (callsSuppressed())
        return 0;
    if (CncHook hook = cncSelection().hook) {
        hook(request, nullptr, nullptr, 0, address, def, 0);
        return 1;
    }
    CncClassHolder& holder = cncGetClassHolder();
    CNC* object = holder.classActive ? holder.object.get() : nullptr;
    if (!object)
        return 0;
    if (request == kRequestMacroCallG65)
        object->CallMacroG65(address, def);
    else
        object->CallSubprogramM98(address, def);
    return 1;
}

} // namespace

long kwCallSubproG65(AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kRequestMacroCallG65, address, def);
}

long kwCallSubproM98(AddressDefinition* address, KeywordDefinition* def)
{
    return sendCall(kRequestSubprogramCallM98, address, def);
}

long kwEndSubproM99(AddressDefinition* address, KeywordDefinition* def)
{
    if (callsSuppressed())
        return 0;
    cncEndOfCallLevel(address, def);
    return 1;
}
