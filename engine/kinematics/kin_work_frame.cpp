// The work frame of a table machine: each table's own turning back (the type's unrotate-point
// command with that table's angle alone) about the line through its centre. A point takes one
// handler call a table, so that every step of a rotary move can afford it.
#include "kinematics/kin_work_frame.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"

namespace {

constexpr int kNoTable = -1;

// The tables of a machine type: the base table's axis first (0 A, 1 B, 2 C), then the axis
// of the table it carries.
struct TypeTables {
    KinHandler handler;
    int base, carried;
};

// The types whose tables turn the work back, axis by axis, through their unrotate-point
// command; every other type leaves the work where the machine has it.
const TypeTables kTypeTables[] = {
    // one table
    {kinTableA, 0, kNoTable}, {kinTableB, 1, kNoTable}, {kinTableC, 2, kNoTable},
    // two tables, the base one first
    {kinTableConB, 1, 2}, {kinTableConA, 0, 2}, {kinTableAonB, 1, 0}, {kinTableBonA, 0, 1},
    {kinTableConB43, 1, 2}, {kinTableAonC, 2, 0}, {kinTableBonC, 2, 1},
    // a head over one table
    {kinSpnATblB, 1, kNoTable}, {kinSpnATblC, 2, kNoTable}, {kinSpnBTblA, 0, kNoTable},
    {kinSpnB90TblC, 2, kNoTable}, {kinExSpnBTblC, 2, kNoTable},
};

const TypeTables* tablesOf(KinHandler h)
{
    if (!h)
        return nullptr;
    for (const TypeTables& t : kTypeTables)
        if (t.handler == h)
            return &t;
    return nullptr;
}

// The rotation columns of a command that maps directions: the images of X, Y and Z, less the
// image of the origin. The head-point command takes its point in a, b, c, the table
// commands in the point.
KinM4 columnsOf(long command, std::array<double, 3> angles)
{
    auto image = [&](const txpos& v) {
        txpos out{0, 0, 0}, in = v;
        if (command == KIN_CMD_HEAD_POINT) {
            double x = v.x, y = v.y, z = v.z;
            kinCallHandler(out, command, &x, &y, &z, nullptr);
        } else {
            kinCallHandler(out, command, &angles[0], &angles[1], &angles[2], &in);
        }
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

// One table turned back by its angle alone: the rotation of the tool's axes.
KinM4 tableBack(int axis)
{
    std::array<double, 3> angles{};
    const auto k = static_cast<std::size_t>(axis);
    angles[k] = kinCurrentRecord().turnedAngles[k];
    return columnsOf(KIN_CMD_UNROTATE_POINT, angles);
}

// A point turned back by one table at its angle alone, about the line through its centre.
txpos tableBackPoint(int axis, const std::array<double, 3>& turned, const txpos& p)
{
    std::array<double, 3> angles{};
    const auto k = static_cast<std::size_t>(axis);
    angles[k] = turned[k];
    const txpos c = kinAxisCentre(axis);
    txpos from{p.x - c.x, p.y - c.y, p.z - c.z}, back{0, 0, 0};
    kinCallHandler(back, KIN_CMD_UNROTATE_POINT, &angles[0], &angles[1], &angles[2], &from);
    return {back.x + c.x, back.y + c.y, back.z + c.z};
}

} // namespace

void kinTurnTo(double a, double b, double c)
{
    txpos out;
    kinCallHandler(out, KIN_CMD_SET_ANGLES, &a, &b, &c, nullptr);
    kinCurrentRecord().turnedAngles = {a, b, c};
}

bool kinTurnsTheWork() { return tablesOf(kinCurrentHandler()) != nullptr; }

txpos kinWorkPointAt(const std::array<double, 3>& angles, const txpos& machine)
{
    const TypeTables* t = tablesOf(kinCurrentHandler());
    if (!t)
        return machine;
    const txpos onBase = tableBackPoint(t->base, angles, machine);
    return t->carried == kNoTable ? onBase : tableBackPoint(t->carried, angles, onBase);
}

txpos kinWorkPoint(const txpos& machine) { return kinWorkPointAt(kinCurrentRecord().turnedAngles, machine); }

KinM4 kinToolToWork(bool throughTables)
{
    const KinHandler h = kinCurrentHandler();
    if (!h)
        return kKinIdentity;
    KinM4 head = columnsOf(KIN_CMD_HEAD_POINT, {});
    // a head mounted turned is turned by its mount first
    if (h == kinSpnB90)
        head = kinM4x4Multiply(kinCurrentRecord().tiltRotation, head);
    const TypeTables* t = throughTables ? tablesOf(h) : nullptr;
    if (!t)
        return head;
    const KinM4 onBase = kinChain({head, tableBack(t->base)});
    return t->carried == kNoTable ? onBase : kinChain({onBase, tableBack(t->carried)});
}
