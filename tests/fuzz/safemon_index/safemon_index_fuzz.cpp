// Fuzz target: arbitrary bytes as the safe monitor's record index (".safemon"), read into
// an empty record list that is emptied again after each input. Every record read keeps
// its texts within their fields, and a refused file leaves no record behind.
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "core/engine_state.h"
#include "fuzz/fuzz_engine_start.h"
#include "gui_files.h"
#include "gui_safemon.h"
#include "session/safemon_records.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzStartEngineOnce(std::string(TX_EXAMPLES_DIR) + "/job.mch");
    static ScratchFile input(L"fuzz-safemon-");
    smonFreeRecords(0, nullptr);
    guiSetSafeMonPath(input.Write(data, size));
    const int result = smonReadFile();
    int records = 0;
    for (const safemoninfo* r = guiSafeMon_GetInfo(); r; r = r->next) {
        ++records;
        if (std::wcslen(r->error) >= kSafeMonTextChars || std::wcslen(r->block) >= kSafeMonTextChars)
            std::abort();
    }
    if (result != 0 && records != 0)
        std::abort(); // a refused file adds nothing
    smonFreeRecords(0, nullptr);
    guiSetSafeMonPath(L"");
    return 0;
}
