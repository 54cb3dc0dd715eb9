// Fuzz target: statement requests of the hooks that parse their own statement language (the
// 7M R statements), on any text; the position handed back stays inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controllers/fanuc7m_hook.h"
#include "core/controller_select.h"
#include "ncdata/block_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring text(data, data + size);
    StatementValue value;
    const auto next = reinterpret_cast<wchar_t*>(
        hookFanuc7M(kCncExecuteStatement, text.data(), &value, 0, nullptr, nullptr, 0));
    if (next < text.data() || next > text.data() + text.size())
        std::abort();
    return 0;
}
