// The work frame of a table machine is the type's own frame: the tables' part of the machine
// frame, as the type's frame builder stacks the tables, taken when the tables were last
// turned. A machine point is seen on the work through that part undone.
#include "kinematics/kin_work_frame.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"

namespace {

// The machine types whose tables carry the work. Types that index instead turn their tables
// only outside index mode.
struct WorkCarrier {
    KinHandler handler;
    bool onlyOutsideIndexMode = false;
};

const WorkCarrier kCarriers[] = {
    // one table, the upside-down one among them
    {kinTableA}, {kinTableB}, {kinTableC}, {kinTableCInvZ},
    // two stacked tables
    {kinTableConB}, {kinTableConA}, {kinTableAonB}, {kinTableBonA}, {kinTableConB43}, {kinTableAonC}, {kinTableBonC},
    // three tables about one centre
    {kinTableABC, true},
    // a head over one table
    {kinSpnATblB}, {kinSpnATblC}, {kinSpnBTblA}, {kinSpnBTblC}, {kinSpnB90TblC}, {kinSpnBM0L90TblC}, {kinExSpnBTblC},
    // a head fixed a quarter turn about X over a two-axis table
    {kinSpnA90TblAonC}, {kinTgr200},
    // an indexing head or turret over a C table
    {kinSpnIndexTblYonC, true}, {kinTurretTblC, true}, {kinTurretBm90TblC, true},
};

// The carrier entry of a handler, nullptr for none. Every step asks for the path's handler,
// which changes only with the machine: the last answer is kept for it.
const WorkCarrier* carrierOf(KinHandler h)
{
    thread_local KinHandler lastHandler = nullptr;
    thread_local const WorkCarrier* lastCarrier = nullptr;
    if (h != lastHandler) {
        lastCarrier = nullptr;
        for (const WorkCarrier& t : kCarriers)
            if (t.handler == h) {
                lastCarrier = &t;
                break;
            }
        lastHandler = h;
    }
    return lastCarrier;
}

bool carriesTheWork(KinHandler h)
{
    const WorkCarrier* t = h ? carrierOf(h) : nullptr;
    return t && !(t->onlyOutsideIndexMode && kinCurrentRecord().indexMode != 0);
}

// The inverse of a frame of turns and shifts: the turn transposed, the shift turned back.
KinM4 rigidInverse(const KinM4& m)
{
    KinM4 inv = kKinIdentity;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            inv[4 * r + c] = m[4 * c + r];
    for (std::size_t r = 0; r < 3; ++r)
        inv[4 * r + 3] = -(inv[4 * r] * m[3] + inv[4 * r + 1] * m[7] + inv[4 * r + 2] * m[11]);
    return inv;
}

} // namespace

void kinTurnTo(double a, double b, double c)
{
    txpos out;
    kinCallHandler(out, KIN_CMD_SET_ANGLES, &a, &b, &c, nullptr);
    KinPathRecord& r = kinCurrentRecord();
    r.turnedAngles = {a, b, c};
    r.turnedTables = r.tablesFrame;
}

bool kinTurnsTheWork() { return carriesTheWork(kinCurrentHandler()); }

KinM4 kinTablesAt(const std::array<double, 3>& angles)
{
    KinPathRecord& r = kinCurrentRecord();
    const KinPathRecord kept = r;
    kinTurnTo(angles[0], angles[1], angles[2]);
    const KinM4 tables = r.turnedTables;
    r = kept;
    return tables;
}

txpos kinWorkPointAt(const std::array<double, 3>& angles, const txpos& machine)
{
    if (!kinTurnsTheWork())
        return machine;
    const KinPathRecord& r = kinCurrentRecord();
    const KinM4 tables = angles == r.turnedAngles ? r.turnedTables : kinTablesAt(angles);
    return posMultiM4x4(machine, rigidInverse(tables));
}

txpos kinWorkPoint(const txpos& machine) { return kinWorkPointAt(kinCurrentRecord().turnedAngles, machine); }

namespace {

// The rotation columns of the head-point command: the images of X, Y and Z, less the image of
// the origin.
KinM4 headTurn(KinHandler h)
{
    auto image = [&](const txpos& v) {
        txpos out{0, 0, 0};
        double x = v.x, y = v.y, z = v.z;
        h(&out, KIN_CMD_HEAD_POINT, &x, &y, &z, nullptr);
        return out;
    };
    const txpos origin = image({0, 0, 0});
    const txpos units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    KinM4 m = kKinIdentity;
    for (std::size_t j = 0; j < 3; ++j) {
        const txpos u = image(units[j]);
        const txpos column{u.x - origin.x, u.y - origin.y, u.z - origin.z};
        const double length = column.x * column.x + column.y * column.y + column.z * column.z;
        // a type that does not answer the command gives no turn; a turn to a non-finite
        // angle stays non-finite, so that nothing cuts with it
        if (std::isfinite(length) && (length < 0.5 || length > 2.0))
            return kKinIdentity;
        m[j] = column.x;
        m[4 + j] = column.y;
        m[8 + j] = column.z;
    }
    return m;
}

} // namespace

KinM4 kinToolToWork(bool throughTables)
{
    const KinHandler h = kinCurrentHandler();
    if (!h)
        return kKinIdentity;
    KinM4 toWork = headTurn(h);
    // a head mounted turned is turned by its mount first (SPN_B90's head point already is)
    if (h == kinSpnB90TblC)
        toWork = kinM4x4Multiply(kinStationToolSetting(), toWork);
    if (!throughTables || !kinTurnsTheWork())
        return toWork;
    return kinM4x4Multiply(toWork, kinRotationPart(rigidInverse(kinCurrentRecord().turnedTables)));
}
