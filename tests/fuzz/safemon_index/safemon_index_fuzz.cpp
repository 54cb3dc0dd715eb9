// Fuzz target: arbitrary bytes as the safe monitor's record index (".safemon"), read into
// an empty record list that is emptied again after each input. Every record read keeps
// its texts within their fields and stands for one block element of the file (a refused
// group is left out, the well-formed ones beside it are kept).
#include <cctype>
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
    smonReadFile();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // the XML reader takes white space between '<' and an element's name
    size_t blocks = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        size_t name = at + 1;
        while (name < text.size() && static_cast<unsigned char>(text[name]) < 128 && std::isspace(static_cast<unsigned char>(text[name])))
            ++name;
        blocks += text.compare(name, 9, "blockdata") == 0;
    }
    size_t records = 0;
    for (const safemoninfo* r = guiSafeMon_GetInfo(); r; r = r->next) {
        ++records;
        if (std::wcslen(r->error) >= kSafeMonTextChars || std::wcslen(r->block) >= kSafeMonTextChars)
            std::abort();
    }
    if (records > blocks)
        std::abort(); // a record the file does not hold
    smonFreeRecords(0, nullptr);
    guiSetSafeMonPath(L"");
    return 0;
}
