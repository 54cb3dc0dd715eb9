// The collision and stroke check of a move: switches, the axes beyond their stroke.
#include "vm_internal.h"

VML_API long vmlGetStrokeResult(long handle, long previousAxis, long* axis)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (axis == nullptr)
        return kVmlErrArgument;
    *axis = -1;
    for (long a = previousAxis < -1 ? 0 : previousAxis + 1; a < kVmMainAxes; ++a)
        if (vm->axes[a].overStroke == 1) {
            *axis = a;
            break;
        }
    return kVmlOk;
}

VML_API long vmlSetColCheck(long handle, wchar_t on)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vm->options.collisionCheckOn = static_cast<short>(on);
    return kVmlOk;
}

VML_API long vmlSetStrokeCheck(long handle, wchar_t on)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vm->options.strokeCheckOn = static_cast<short>(on);
    return kVmlOk;
}
