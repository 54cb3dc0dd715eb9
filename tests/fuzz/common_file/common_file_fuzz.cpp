// Fuzz target: the common-variable file's lines as the hook reads them (any bytes, NULs,
// long lines); a line gives null or a number and never reads past its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controllers/debugger_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        double value = 0.0;
        fanucCommonFileLineValue(bytes.substr(start, end - start), value);
        start = end + 1;
    }
    return 0;
}
