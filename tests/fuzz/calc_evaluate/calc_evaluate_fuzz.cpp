// Fuzz target: the conversational calculator in its HEIDENHAIN vocabulary on any text; the
// first byte chooses between an expression and a statement. One character per byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "macro/calc_heidenhain.h"
#include "macro/calculator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = (calcInitDialectFor(kControllerHeidenhain), true);
    (void)initialised;
    if (size == 0)
        return 0;
    const std::wstring text(data + 1, data + size);
    if (data[0] & 1)
        calcEvaluate(text.c_str());
    else
        calcRunStatement(text.c_str());
    return 0;
}
