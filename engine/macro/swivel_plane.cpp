// The swivel-plane command's retraction.
#include "macro/swivel_plane.h"

#include <cmath>

#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "handlers/motion_generator.h"
#include "handlers/position_transforms.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"
#include "sl_vec.h"
#include "vml_machine.h"

namespace {

void rapidTo(const txpos& p) { ncOutputCycleMove(0, p.x, p.y, p.z, 0, 0, 0); }

// The tool axis in machine directions; the spindle's Z when no direction is set.
txpos toolAxis()
{
    const auto& v = kinCurrentRecord().toolVector;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 1e-10) || !std::isfinite(length))
        return {0, 0, 1};
    return {v[0] / length, v[1] / length, v[2] / length};
}

txpos machineOf(const txpos& p) { return motProgramToMachinePoint(p.x, p.y, p.z).machine; }

// The program step whose machine image is the machine step u (the program's frame may be
// turned, so the two differ): the inverse of the map's linear part applied to u.
txpos programStep(const txpos& p, const txpos& u)
{
    const txpos o = machineOf(p);
    const txpos cx = slvec::Sub(machineOf({p.x + 1, p.y, p.z}), o), cy = slvec::Sub(machineOf({p.x, p.y + 1, p.z}), o),
                cz = slvec::Sub(machineOf({p.x, p.y, p.z + 1}), o);
    const KinM4 j{cx.x, cy.x, cz.x, 0, cx.y, cy.y, cz.y, 0, cx.z, cy.z, cz.z, 0, 0, 0, 0, 1};
    bool singular = false;
    const KinM4 inverse = kinM4x4Inverse(j, &singular);
    return singular ? u : posMultiM4x4(u, inverse);
}

// A rapid move by t along the tool axis.
void rapidUpToolAxis(double t)
{
    const txpos p = ncModal().programPos, w = programStep(p, toolAxis());
    rapidTo({p.x + w.x * t, p.y + w.y * t, p.z + w.z * t});
}

bool machineModelLoaded()
{
    wchar_t folder[260] = {};
    return vmlGetMsfFilePath(0, folder) == kVmlOk;
}

// Up the tool axis as far as every linear axis stays within its stroke: per moving axis the
// distance to the limit it runs toward over its share of the direction; the nearest decides.
// False when no moving axis has a limit ahead.
bool retractToStrokeLimits()
{
    const txpos u = toolAxis(), m = machineOf(ncModal().programPos);
    const double at[3] = {m.x, m.y, m.z}, share[3] = {u.x, u.y, u.z};
    const int32_t references[3] = {kRefX, kRefY, kRefZ};
    double t = HUGE_VAL;
    for (int k = 0; k < 3; ++k) {
        double lower = 0.0, upper = 0.0;
        if (std::fabs(share[k]) <= 1e-10 || !vmGetAxisLimits(axisIndexOfReference(references[k]), &lower, &upper))
            continue;
        const double reach = ((share[k] > 0 ? upper : lower) - at[k]) / share[k];
        if (reach > 0 && reach < t)
            t = reach;
    }
    if (!std::isfinite(t))
        return false;
    rapidUpToolAxis(t);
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
    const txpos work = slvec::Sub(slvec::Sub(machine, ncCoordinateOffsetXYZ()), m.toolLengthCompValue);
    rapidTo(posMultiM4x4(work, kinM4x4Inverse(kinCurrentRecord().programTransform)));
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
    case 5: rapidUpToolAxis(std::isfinite(record.retractDistance) ? record.retractDistance : 0.0); break;
    default: break;
    }
    return 0;
}
