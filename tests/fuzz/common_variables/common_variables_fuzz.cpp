// Fuzz target: arbitrary bytes as the common-variable file, read into the FANUC hook (put
// in place of the example machine's controller as its tests do) through the debugger's
// request, written out and read again: the second file is the first, byte for byte (every
// value reads back bit for bit).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "controllers/debugger_requests.h"
#include "controllers/fanuc_dispatcher.h"
#include "core/controller_select.h"
#include "core/engine_state.h"
#include "fuzz/fuzz_engine_start.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

void request(long code, const std::wstring& path)
{
    std::wstring text = path;
    cncHookRequestText(code, text.data());
}

std::string bytesOf(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzStartEngineOnce(std::string(TX_EXAMPLES_DIR) + "/job.mch");
    static const bool hooked = [] {
        cncControllerTable() = {{1, L"FANUC_CNC", hookFanucCnc}};
        cncSelection().preferHook = true;
        cncSelectController(0, {});
        return true;
    }();
    (void)hooked;
    static ScratchFile input(L"fuzz-commons-in-"), once(L"fuzz-commons-1-"), twice(L"fuzz-commons-2-");
    request(kCncReadCommonFile, input.Write(data, size));
    request(kCncWriteCommonFile, once.Path());
    request(kCncReadCommonFile, once.Path());
    request(kCncWriteCommonFile, twice.Path());
    if (bytesOf(once.Path()) != bytesOf(twice.Path()))
        std::abort(); // a written file must read back to what it holds
    return 0;
}
