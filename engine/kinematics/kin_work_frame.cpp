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

// One table of a type: its axis (0 A, 1 B, 2 C) and the handler whose unrotate-point
// command turns it back; null: the type's own handler.
struct TableTurn {
    int axis = kNoTable;
    KinHandler turner = nullptr;
};

// The tables of a machine type, the base table first, then the tables it carries. A type
// that does not answer the unrotate-point command itself borrows it from the type whose
// table it has. Types that index instead turn their tables only outside index mode; an
// upside-down table hangs turned over about Y, so the work is turned back over before its
// table is turned back.
struct TypeTables {
    KinHandler handler;
    std::array<TableTurn, 3> turns;
    bool tablesOnlyOutsideIndexMode = false;
    bool oneCentre = false;  // every table turns about the type's one rotation centre
    bool turnedOver = false; // x and z change sign
};

constexpr TableTurn kTurnA{0, nullptr}, kTurnB{1, nullptr}, kTurnC{2, nullptr};
constexpr TableTurn kTableCTurn{2, kinTableC};

const TypeTables kTypeTables[] = {
    // one table
    {kinTableA, {kTurnA}}, {kinTableB, {kTurnB}}, {kinTableC, {kTurnC}},
    {kinTableCInvZ, {kTurnC}, false, false, true},
    // two tables, the base one first
    {kinTableConB, {kTurnB, kTurnC}}, {kinTableConA, {kTurnA, kTurnC}}, {kinTableAonB, {kTurnB, kTurnA}},
    {kinTableBonA, {kTurnA, kTurnB}}, {kinTableConB43, {kTurnB, kTurnC}}, {kinTableAonC, {kTurnC, kTurnA}},
    {kinTableBonC, {kTurnC, kTurnB}},
    // three tables about one centre, as the type stacks them: C carries A, which carries B
    {kinTableABC, {kTableCTurn, TableTurn{0, kinTableA}, TableTurn{1, kinTableB}}, true, true},
    // a head over one table
    {kinSpnATblB, {kTurnB}}, {kinSpnATblC, {kTurnC}}, {kinSpnBTblA, {kTurnA}},
    {kinSpnBTblC, {TableTurn{2, kinSpnATblC}}}, {kinSpnB90TblC, {kTurnC}},
    {kinSpnBM0L90TblC, {TableTurn{2, kinSpnB90TblC}}}, {kinExSpnBTblC, {kTurnC}},
    // a head fixed a quarter turn about X over a two-axis table
    {kinSpnA90TblAonC, {TableTurn{2, kinTableAonC}, TableTurn{0, kinTableAonC}}},
    {kinTgr200, {TableTurn{2, kinTableBonC}, TableTurn{1, kinTableBonC}}},
    // an indexing head or turret over a C table
    {kinSpnIndexTblYonC, {kTableCTurn}, true}, {kinTurretTblC, {kTableCTurn}, true},
    {kinTurretBm90TblC, {kTableCTurn}, true},
};

const TypeTables* tablesOf(KinHandler h)
{
    if (!h)
        return nullptr;
    for (const TypeTables& t : kTypeTables)
        if (t.handler == h)
            return t.tablesOnlyOutsideIndexMode && kinCurrentRecord().indexMode != 0 ? nullptr : &t;
    return nullptr;
}

KinHandler turnerOf(const TypeTables& t, const TableTurn& turn) { return turn.turner ? turn.turner : t.handler; }

// The half turn about Y of an upside-down table.
constexpr KinM4 kTurnedOver = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// The rotation columns of a command that maps directions: the images of X, Y and Z, less the
// image of the origin. The head-point command takes its point in a, b, c, the table
// commands in the point.
KinM4 columnsOf(KinHandler h, long command, std::array<double, 3> angles)
{
    auto image = [&](const txpos& v) {
        txpos out{0, 0, 0}, in = v;
        if (command == KIN_CMD_HEAD_POINT) {
            double x = v.x, y = v.y, z = v.z;
            h(&out, command, &x, &y, &z, nullptr);
        } else {
            h(&out, command, &angles[0], &angles[1], &angles[2], &in);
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

std::array<double, 3> onlyAngle(int axis, const std::array<double, 3>& turned)
{
    std::array<double, 3> angles{};
    const auto k = static_cast<std::size_t>(axis);
    angles[k] = turned[k];
    return angles;
}

// One table turned back by its angle alone: the rotation of the tool's axes.
KinM4 tableBack(const TypeTables& t, const TableTurn& turn)
{
    return columnsOf(turnerOf(t, turn), KIN_CMD_UNROTATE_POINT, onlyAngle(turn.axis, kinCurrentRecord().turnedAngles));
}

// A point turned back by one table at its angle alone, about the line through its centre.
txpos tableBackPoint(const TypeTables& t, const TableTurn& turn, const std::array<double, 3>& turned, const txpos& p)
{
    std::array<double, 3> angles = onlyAngle(turn.axis, turned);
    const txpos c = t.oneCentre ? kinCurrentRecord().rotationCentre : kinAxisCentre(turn.axis);
    txpos from{p.x - c.x, p.y - c.y, p.z - c.z}, back{0, 0, 0};
    turnerOf(t, turn)(&back, KIN_CMD_UNROTATE_POINT, &angles[0], &angles[1], &angles[2], &from);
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
    txpos p = t->turnedOver ? kinApplyPoint(kTurnedOver, machine) : machine;
    for (const TableTurn& turn : t->turns)
        if (turn.axis != kNoTable)
            p = tableBackPoint(*t, turn, angles, p);
    return p;
}

txpos kinWorkPoint(const txpos& machine) { return kinWorkPointAt(kinCurrentRecord().turnedAngles, machine); }

KinM4 kinToolToWork(bool throughTables)
{
    const KinHandler h = kinCurrentHandler();
    if (!h)
        return kKinIdentity;
    KinM4 toWork = columnsOf(h, KIN_CMD_HEAD_POINT, {});
    // a head mounted turned is turned by its mount first (SPN_B90's head point already is)
    if (h == kinSpnB90TblC)
        toWork = kinM4x4Multiply(kinStationToolSetting(), toWork);
    const TypeTables* t = throughTables ? tablesOf(h) : nullptr;
    if (!t)
        return toWork;
    if (t->turnedOver)
        toWork = kinChain({toWork, kTurnedOver});
    for (const TableTurn& turn : t->turns)
        if (turn.axis != kNoTable)
            toWork = kinChain({toWork, tableBack(*t, turn)});
    return toWork;
}
