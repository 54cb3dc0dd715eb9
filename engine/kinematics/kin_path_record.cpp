// The kinematics records of the paths, the handler call of the current channel, and the
// forward and inverse composites and spindle frame that every handler rebuilds.
#include "kinematics/kin_path_record.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "core/axis_table.h"
#include "kinematics/kin_orientation.h"
#include "kinematics/kin_types.h"
#include "mchdef/mch_definition.h"
#include "tx_math.h"

namespace {

int currentChannel()
{
    const int32_t p = ncCurrentPath();
    return (p >= 0 && p < kKinPaths) ? p : 0;
}

// The tool-setting transform of the channel's tool station, when one is set.
const KinM4* toolSetting(KinM4& storage)
{
    const int ch = currentChannel();
    const auto& angles = mchDef().machine.toolAngles;
    if (ch >= static_cast<int>(angles.size()) || !angles[ch].set)
        return nullptr;
    storage = kinFromSL(angles[ch].matrix);
    return &storage;
}

bool isSpecialLengthMode(int32_t mode)
{
    return mode == 1511 || mode == 1514 || mode == 1517 || mode == 1518 || mode == 1519 || mode == 1522;
}

// The tilt of the composite: the angle between the image of Z and Z, signed by quadrant.
double compositeTilt(const KinM4& f)
{
    const txpos u{-f[2], -f[6], -f[10]};
    const double len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    const double a = kPi - std::acos(std::clamp(u.z / len, -1.0, 1.0));
    const double p = f[1], q = f[5];
    constexpr double e = 1e-10;
    bool negate;
    if (p >= 0 && q >= 0)
        negate = u.x < -e || u.y > e;
    else if (p >= 0)
        negate = u.x > e || u.y > e;
    else if (q >= 0)
        negate = u.x < -e || u.y < -e;
    else
        negate = u.x > e || u.y < -e;
    return negate ? -a : a;
}

} // namespace

KinEngineValues& kinEngine()
{
    static KinEngineValues values;
    return values;
}

constinit std::array<KinPathRecord, kKinPaths> g_kinPathRecords;

std::array<double, kKinParamCount>& kinParams() { return kinEngine().params[currentChannel()]; }

KinHandler kinCurrentHandler() { return kinEngine().slots[currentChannel()]; }

bool kinCallHandler(txpos& out, long command, double* a, double* b, double* c, txpos* p)
{
    KinHandler h = kinCurrentHandler();
    if (!h)
        return false;
    h(&out, command, a, b, c, p);
    return true;
}

namespace {

// The machine types whose machine point is the program point through progToMachine and
// nothing else: every move asks for it, so they are spared the handler's call.
[[gnu::noinline]] bool typeUsesItsMatrix(KinHandler h)
{
    static constexpr KinHandler kByMatrix[] = {kinTableABC, kinTableC,  kinIgnoreABC, kinSpnIndexTblYonC,
                                               kinExSpnBTblC, kinSpnA, kinIngersoll};
    return std::find(std::begin(kByMatrix), std::end(kByMatrix), h) != std::end(kByMatrix);
}

bool machinePointIsItsMatrix(KinHandler h)
{
    thread_local KinHandler lastHandler = nullptr;
    thread_local bool lastAnswer = false;
    if (h != lastHandler) [[unlikely]] {
        lastAnswer = typeUsesItsMatrix(h);
        lastHandler = h;
    }
    return lastAnswer;
}

// Kept out of the way of the types that use their matrix, which every point takes.
[[gnu::noinline]] bool machinePointByHandler(KinHandler h, txpos& out, const txpos& p)
{
    double a = p.x, b = p.y, c = p.z;
    h(&out, KIN_CMD_MACHINE_POINT, &a, &b, &c, nullptr);
    return true;
}

} // namespace

bool kinMachinePoint(txpos& out, const txpos& p)
{
    const int ch = currentChannel();
    const KinHandler h = kinEngine().slots[ch];
    if (!h)
        return false;
    if (machinePointIsItsMatrix(h)) {
        out = posThroughM4(p, kinPathRecords()[ch].progToMachine);
        return true;
    }
    return machinePointByHandler(h, out, p);
}

KinM4 kinStationToolSetting()
{
    KinM4 w;
    const KinM4* setting = toolSetting(w);
    return setting ? *setting : kKinIdentity;
}

KinM4 kinBuildForwardMatrix(const KinM4* m1, const KinM4* m2, const KinM4* m3)
{
    KinPathRecord& r = kinCurrentRecord();
    KinM4 w;
    KinM4 f = kKinIdentity; // no tool station placement is kept yet
    if (const KinM4* setting = toolSetting(w))
        f = kinM4x4Multiply(f, *setting);
    for (const KinM4* m : {m1, m2, m3})
        if (m)
            f = kinM4x4Multiply(f, *m);
    if (kinEngine().machinePlane != kMachinePlaneXY)
        f = kinM4x4Multiply(f, r.setupRotation);
    // the machine model turns the tool's own frame itself: its matrix leaves the orientation out
    r.forwardMatrixSL = kinToSL(f);
    if (const COrientation* o = kinOrientation(); o && o->turned())
        f = kinM4x4Multiply(o->rotation(), f);
    r.bCopySlot = kinM4x4RotY(compositeTilt(f));
    return f;
}

KinM4 kinBuildInverseMatrix(const KinM4* m1, const KinM4* m2, const KinM4* m3)
{
    KinPathRecord& r = kinCurrentRecord();
    KinM4 g = kinEngine().machinePlane != kMachinePlaneXY ? r.setupRotationInverse : kKinIdentity;
    for (const KinM4* m : {m1, m2, m3})
        if (m)
            g = kinM4x4Multiply(g, *m);
    r.inverseSingular = false;
    KinM4 w;
    if (const KinM4* setting = toolSetting(w)) {
        bool singular = false;
        g = kinM4x4Multiply(g, kinM4x4Inverse(*setting, &singular));
        r.inverseSingular = singular;
    }
    // the tool frame's turn comes off last, so that the composite inverts the forward one
    if (const COrientation* o = kinOrientation(); o && o->turned())
        g = kinM4x4Multiply(g, o->inverseRotation());
    return g;
}

void kinBuildSpindleFrame()
{
    KinPathRecord& r = kinCurrentRecord();
    const KinM4 toff = kinM4x4Translate(r.toolOffset);
    const KinM4& p = r.programTransform;
    const KinM4& d = r.tableTransform;
    const KinM4& k = r.tableMoveMatrix;
    auto product = [](std::initializer_list<const KinM4*> leftToRight) {
        KinM4 out = kKinIdentity;
        for (const KinM4* m : leftToRight)
            out = kinM4x4Multiply(*m, out); // out := out·m
        return out;
    };
    const bool special = isSpecialLengthMode(r.lengthCompMode);
    if (kinEngine().workSideFrame == 1)
        r.spindleFrame = special ? product({&toff, &p, &d, &k}) : product({&p, &d, &toff, &k});
    else
        r.spindleFrame = special ? product({&toff, &d, &k, &p}) : product({&d, &toff, &k, &p});
}

txpos kinAxisCentre(int axis)
{
    const MachineDefinition& def = mchDef();
    const txpos& o = kinEngine().origin;
    const txpos& a = def.axes.tableCentres[axis];
    const double half = (axis > 0 && ncLatheMachine() == 1) ? 0.5 : 1.0;
    return {o.x + a.x * half, o.y + a.y, o.z + a.z};
}
