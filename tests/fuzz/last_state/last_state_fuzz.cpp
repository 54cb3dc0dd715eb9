// Fuzz target: arbitrary bytes as the last-state file. The remembered project it gives, if
// any, is written as a record again and reads back as the same path.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/last_state.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-keep-");
    const std::wstring project = txReadLastState(input.Write(data, size));
    const std::wstring fromRecord = txLastStateProject(std::string(reinterpret_cast<const char*>(data), size));
    if (project != fromRecord)
        std::abort(); // the file and its bytes as a record read alike
    if (!project.empty() && txLastStateProject(txLastStateRecord(project)) != project)
        std::abort(); // a remembered project is remembered again as it stands
    return 0;
}
