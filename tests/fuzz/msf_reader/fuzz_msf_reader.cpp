// Reads arbitrary bytes as a machine file, in both generations (the legacy one with an
// axis interface handed over). Whatever the input, the load ends with a slot or a
// negative status, and a loaded machine survives the model check, a move of every axis
// and a collision check.
#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "support/scratch_folder.h"
#include "vml_machine.h"

namespace {

tagExtInterfaces MakeInterface()
{
    tagExtInterfaces ext{};
    const wchar_t* names[] = {L"X", L"Y", L"Z", L"A", L"B", L"C"};
    for (int i = 0; i < 6; ++i) {
        std::wcscpy(ext.axes[i].name, names[i]);
        ext.axes[i].direction = 2 * i + 1;
    }
    ext.reversedAxes[0] = 3;
    ext.reverseFlags[0] = 1;
    ext.reversedAxes[1] = ext.reversedAxes[2] = -1;
    return ext;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-msf-");
    static tagExtInterfaces ext = MakeInterface();
    vmlSetExtIF(&ext);
    const long slot = vmlLoadVM(scratch.Write(data, size).c_str(), 0, static_cast<wchar_t>(size & 1));
    if (slot > 3)
        std::abort();
    if (slot == 0) {
        if (vmlErrorCheck(0) < 0)
            std::abort();
        double main[kVmMainAxes], special[kVmSpecialAxes];
        for (double& v : main)
            v = 12.5;
        for (double& v : special)
            v = 30.0;
        vmlSetColCheck(0, 1);
        vmlCollisionCheck(0, main, special, 0, 0x0E000000, false);
        tagVmColInterfaces pair;
        while (vmlGetCollisionResult(0, &pair) > 0) {
        }
        vmlTranslate(0, main, special, 0);
    }
    vmlSetExtIF(nullptr);
    vmlUnloadVM(-1);
    return 0;
}
