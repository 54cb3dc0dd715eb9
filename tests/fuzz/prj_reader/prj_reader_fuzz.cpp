// Reads arbitrary bytes as a project file, with the test section and with the program's
// own sections, then saves it to memory. A file that loads must save; two saves give the
// same lines; and what a save wrote must load again.
#include "plat_text.h"
#include "shell/project/prj_test_files.h"
#include "shell/project/prj_test_section.h"
#include "support/scratch_folder.h"

#include <cstdlib>

namespace {

void loadAndSave(CTxPrjSerializeManager& manager, const std::wstring& path)
{
    if (manager.Load(path, false) != 0)
        return;
    std::wstring first;
    std::wstring second;
    if (manager.SaveToText(path, 2, 1, true, nullptr, &first) != 0 || manager.SaveToText(path, 2, 1, true, nullptr, &second) != 0 ||
        bodyOf(first) != bodyOf(second))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-prj-");
    CTxPrjSerializeManager program;
    loadAndSave(program, input.Write(data, size));

    PrjTestManager manager;
    if (manager.Load(input.Write(data, size), false) != 0)
        return 0;
    std::wstring first;
    std::wstring second;
    if (manager.SaveToText(input.Path(), 2, 1, true, nullptr, &first) != 0 ||
        manager.SaveToText(input.Path(), 2, 1, true, nullptr, &second) != 0 || bodyOf(first) != bodyOf(second))
        std::abort();
    std::wstring type1;
    if (manager.SaveToText(input.Path(), 1, 0, true, nullptr, &type1) != 0)
        std::abort();
    if (manager.Save(input.Path(), 2, 1, true, nullptr) != 0)
        std::abort();
    PrjTestManager reloaded;
    if (reloaded.Load(input.Path(), false) != 0)
        std::abort();
    return 0;
}
