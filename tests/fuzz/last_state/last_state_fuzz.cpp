// Fuzz target: arbitrary bytes as the last-state file: read from the file, it names the
// project its bytes name as a record, or none; a project it names, written again as a
// record, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/last_state.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-keep-");
    const std::wstring project = txReadLastState(input.Write(data, size));
    const std::wstring fromRecord = txLastStateProject(std::string(reinterpret_cast<const char*>(data), size));
    if (project != fromRecord)
        std::abort(); // the file and its bytes as a record read alike
    if (!project.empty() && txLastStateProject(txLastStateRecord(project)) != project)
        std::abort(); // writing the remembered project again keeps it
    return 0;
}
