// Fuzz target: conversational blocks on the B-head machine, one line of the input at a time
// through the block dispatcher as a continuous run would hand them over (jumps only move the
// cursor of an empty program, so a loop in the input cannot hang the target), each input
// from a reset run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/controller_select.h"
#include "controllers/heid_hook.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "fuzz/fuzz_engine_start.h"
#include "gui_engine.h"
#include "gui_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzStartEngineOnce(std::string(TX_TEST_DATA_DIR) + "/heidenhain_mill.mch");
    // every input starts from a reset run: modal state, cycles and parameters of the last
    // input would make each input slower and its outcome depend on the ones before
    treset_sw(0);
    msgRebuildFilteredList(0);
    const std::wstring text(data, data + size);
    const int32_t kept = engRunState().runKind;
    engRunState().runKind = kRunContinuous;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = text.substr(start, end - start);
        InsertedBlock inserted;
        heidBlockDispatch(1211, line.c_str(), inserted);
        start = end + 1;
    }
    engRunState().runKind = kept;
    return 0;
}
