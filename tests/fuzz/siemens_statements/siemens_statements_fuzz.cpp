// Fuzz target: statement requests of the SIEMENS hook on the 840D machine, each line of the
// input offered from every position the block parser could offer it from, then the end of
// the block. The position handed back stays inside the text. Jumps only move the cursor of
// an empty program, so a loop in the input cannot hang the target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controllers/siemens_hook.h"
#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "fuzz/fuzz_engine_start.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "ncdata/block_words.h"

namespace {

void offerLine(std::wstring line)
{
    wchar_t* begin = line.data();
    wchar_t* end = begin + line.size();
    for (wchar_t* p = begin; p < end;) {
        StatementValue value;
        const auto next = reinterpret_cast<wchar_t*>(
            siemensHook(kCncExecuteStatement, p, &value, 1, nullptr, nullptr, 0));
        if (next < begin || next > end)
            std::abort();
        p = next > p ? next : p + 1;
    }
    siemensHook(kCncEndOfBlock, nullptr, nullptr, 0, nullptr, nullptr, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzStartEngineOnce(std::string(TX_TEST_DATA_DIR) + "/siemens_840d.mch");
    msgRebuildFilteredList(0);
    const std::wstring text(data, data + size);
    const int32_t kept = engRunState().runKind;
    engRunState().runKind = kRunContinuous;
    siemensHook(kCncFullReset, nullptr, nullptr, 0, nullptr, nullptr, 0);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        offerLine(text.substr(start, end - start));
        start = end + 1;
    }
    siemensHook(kCncReset, nullptr, nullptr, 0, nullptr, nullptr, 0);
    engRunState().runKind = kept;
    return 0;
}
