// Fuzz target: random macro expressions and statements through the FANUC controller.
// The first byte picks evaluator or statement path and the rounding unit; the rest is the
// text, one character per byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/controller_select.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_eval.h"

namespace {

CNCFanucBase& controller()
{
    static CNCFanucBase* object = [] {
        cncSetClassFactory(cncFanucClassFactory);
        cncSelectDefaultController();
        auto* fanuc = static_cast<CNCFanucBase*>(cncGetClassObject());
        fanuc->Initialise();
        return fanuc;
    }();
    return *object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CNCFanucBase& cnc = controller();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    std::wstring text(data + 1, data + size);
    if (mode & 1) {
        tagMacroEvalResult r;
        macroEvaluate(text.c_str(), static_cast<long>(text.size()), (mode & 2) ? 0.001 : 1.0, &r, 0);
    } else {
        cnc.ExecuteStatement(text.data(), nullptr, (mode & 2) ? 1 : 0);
    }
    return 0;
}
