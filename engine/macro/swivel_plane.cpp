// The swivel-plane command's retraction.
#include "macro/swivel_plane.h"

#include <cmath>

#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "handlers/motion_generator.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"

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
        // Along the tool axis up to the strokes needs the machine model; without one, Z.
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
