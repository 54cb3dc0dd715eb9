// Fuzz target: statement requests of the hooks that parse their own statement language (the
// 7M R statements, SEICOS_T IF/ELSE, the TOSNUC comma statements, V variables and DS names,
// the OSP statements and named variables of the MULTUS hooks' objects, the classic 0M and
// YASNAC statements),
// on any text; the first byte chooses the hook, whether a value is asked for and the OSP
// program-number switch. The position
// handed back stays inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controllers/fanuc7m_hook.h"
#include "controllers/fanuc_variants.h"
#include "controllers/osp_hooks.h"
#include "controllers/seicos_t_hook.h"
#include "controllers/tosnuc_hooks.h"
#include "core/controller_select.h"
#include "core/run_options.h"
#include "ncdata/block_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const CncHook hooks[] = {hookFanuc7M, seicosHook, tosnucMHook, tosnuc600Hook, hookMultus, hookMultusL,
                                    hookFanuc0M, hookYasnac};
    // bits 0-1 choose among the first four, bit 3 instead one of the MULTUS pair by bit 0, bit 7
    // before both the classic pair by bit 0
    const CncHook hook = (data[0] & 0x80) ? hooks[6 + (data[0] & 1)]
                         : (data[0] & 8)  ? hooks[4 + (data[0] & 1)]
                                          : hooks[data[0] % 4];
    const long count = (data[0] >> 2) & 1;
    static bool initialised = false;
    if (!initialised) {
        for (CncHook h : hooks)
            h(kCncInitialise, nullptr, nullptr, 0, nullptr, nullptr, 0);
        initialised = true;
    }
    // bit 6: program numbers may be written as expressions (the OSP scanner's switch)
    runOptions().debug.switches[5] = (data[0] & 0x40) != 0;
    std::wstring text(data + 1, data + size);
    if (hook == hookMultus || hook == hookMultusL) // whether the text's first letter heads a program
        hook(kCncAddressNumericText, text.data(), nullptr, 0, nullptr, nullptr, 0);
    StatementValue value;
    const auto next = reinterpret_cast<wchar_t*>(hook(kCncExecuteStatement, text.data(), &value, count, nullptr, nullptr, 0));
    if (next < text.data() || next > text.data() + text.size())
        std::abort();
    return 0;
}
