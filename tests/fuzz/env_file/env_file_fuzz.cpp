// Fuzz target: arbitrary bytes as the settings file, read through its CEnvFile layer, one
// group written into it and the file read again. A file that reads takes the write and
// reads again; a file that does not read is left as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/env_file.h"
#include "app/txshell_app.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-env-");
    const std::wstring path = input.Write(data, size);
    CEnvFile env(L"", kEditionQor, 27);
    env.SetPath(path);
    const bool read = env.Load(0);
    const int saved = env.SaveGroup([](CEnvGroupWriter& w) { w.PutInt(L"Common", L"Size", 3); });
    if (!read && saved != 0)
        std::abort(); // a file that cannot be parsed must not be written over
    if (saved == 1 && !env.Load(0))
        std::abort(); // what was written must read again
    return 0;
}
