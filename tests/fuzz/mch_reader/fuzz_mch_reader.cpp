// Reads arbitrary bytes as a machine-definition file through the export the GUI calls.
// Whatever the input, the read must end with a result (0 or a negative code) and leave
// a definition that can be read again.
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_types.h"
#include "support/scratch_folder.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The engine starts once per process; each input is one more definition read.
bool startEngine()
{
    std::wstring folder;
    if (!platTempFolder(&folder))
        return false;
    tagGUIPackParams params{};
    params.flags[5] = 1; // an edition, so that start-up succeeds
    guiInitParamFields(params);
    guiSetAppDataPath(folder.c_str());
    return guiInitDll(1) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = startEngine();
    static ScratchFile scratch(L"fuzz-mch-");
    if (!started)
        std::abort();
    const long result = guiFileOpenMch(scratch.Write(data, size).c_str());
    if (result > 0)
        std::abort();
    wchar_t path[260];
    long line = 0;
    if (guiGetMchErrorLine(path, &line) != 0 || line < 0)
        std::abort();
    return 0;
}
