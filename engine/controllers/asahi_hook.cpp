// The ASAHI8450 hook: the FANUC dispatcher on the ASAHI controller object, whose returns run
// the custom program O8450.1 when #9000 asks for it.
#include "controllers/fanuc_variants.h"

#include "macro/asahi8450_cnc.h"

namespace {

const bool g_registered = (cncRegisterControllerHook(kControllerAsahi8450, hookAsahi8450), true);

} // namespace

long hookAsahi8450(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    static CNCAsahi8450cnc cnc;
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}
