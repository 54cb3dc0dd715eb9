// The swivel-plane command's retraction.
#include "macro/swivel_plane.h"

#include <cmath>

#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "handlers/motion_generator.h"
#include "handlers/position_transforms.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"
#include "vml_machine.h"

namespace {

txpos minus(const txpos& a, const txpos& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

void rapidTo(const txpos& p) { ncOutputCycleMove(0, p.x, p.y, p.z, 0, 0, 0); }

// The tool axis in program coordinates; the spindle's Z when no direction is set.
txpos toolAxis()
{
    const auto& v = kinCurrentRecord().toolVector;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 1e-10) || !std::isfinite(length))
        return {0, 0, 1};
    return {v[0] / length, v[1] / length, v[2] / length};
}

bool machineModelLoaded()
{
    wchar_t folder[260] = {};
    return vmlGetMsfFilePath(0, folder) == kVmlOk;
}

// Up the tool axis as far as every linear axis stays within its stroke: the machine moves by
// t times the image of the program's unit step along the axis, and the first limit that one
// of the moving axes reaches decides t. False when no moving axis has a limit ahead.
bool retractToStrokeLimits()
{
    const txpos p = ncModal().programPos, axis = toolAxis();
    const txpos from = motProgramToMachinePoint(p.x, p.y, p.z).machine;
    const txpos to = motProgramToMachinePoint(p.x + axis.x, p.y + axis.y, p.z + axis.z).machine;
    const double at[3] = {from.x, from.y, from.z}, step[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const int32_t references[3] = {kRefX, kRefY, kRefZ};
    double t = HUGE_VAL;
    for (int k = 0; k < 3; ++k) {
        double lower = 0.0, upper = 0.0;
        if (std::fabs(step[k]) <= 1e-10 || !vmGetAxisLimits(axisIndexOfReference(references[k]), &lower, &upper))
            continue;
        const double reach = ((step[k] > 0 ? upper : lower) - at[k]) / step[k];
        if (reach > 0 && reach < t)
            t = reach;
    }
    if (!std::isfinite(t))
        return false;
    rapidTo({p.x + axis.x * t, p.y + axis.y * t, p.z + axis.z * t});
    return true;
}

} // namespace

void ncSwivelRetract(int32_t axisFlags)
{
    const ModalState& m = ncModal();
    const txpos retract = mchDef().axes.machineReferencePoint;
    const txpos machine{(axisFlags & kSwivelRetractX) ? retract.x : m.machinePos.x,
                        (axisFlags & kSwivelRetractY) ? retract.y : m.machinePos.y,
                        (axisFlags & kSwivelRetractZ) ? retract.z : m.machinePos.z};
    const txpos work = minus(minus(machine, ncCoordinateOffsetXYZ()), m.toolLengthCompValue);
    rapidTo(kinApplyPoint(kinM4x4Inverse(kinCurrentRecord().programTransform), work));
}

long ncSwivelPlane(const SwivelRecord& record)
{
    switch (record.retractMode) {
    case 1: ncSwivelRetract(kSwivelRetractZ); break;
    case 2:
        ncSwivelRetract(kSwivelRetractZ);
        ncSwivelRetract(kSwivelRetractX | kSwivelRetractY);
        break;
    case 4:
        // Without a machine model, or with no stroke ahead on the tool axis, Z.
        if (!machineModelLoaded() || !retractToStrokeLimits())
            ncSwivelRetract(kSwivelRetractZ);
        break;
    case 5: {
        const txpos p = ncModal().programPos, axis = toolAxis();
        const double d = std::isfinite(record.retractDistance) ? record.retractDistance : 0.0;
        rapidTo({p.x + axis.x * d, p.y + axis.y * d, p.z + axis.z * d});
        break;
    }
    default: break;
    }
    return 0;
}
