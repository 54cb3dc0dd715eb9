// Pieces the machine-type handlers share: products in the order their factors apply,
// the frame of a spindle over turning tables, the table-point commands of one or two
// stacked table axes, and the two-axis direction solver.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "kinematics/kin_path_record.h"

inline double kinValueOf(const double* v) { return v ? *v : 0.0; }
// A message location: the site in the top byte, the place below it.
constexpr long kinLocation(long site, long place) { return (site << 24) | place; }

// Products applied right to left: each factor in turn onto the result of the ones before.
KinM4 kinChain(std::initializer_list<KinM4> appliedInOrder);
KinM4 kinRotationPart(KinM4 m);
// The rotation part of m applied to v.
txpos kinTurnVector(const KinM4& m, const txpos& v);

// One turn of the machine frame: the rotation about the line through centre.
struct KinFrameTurn {
    const KinM4* rotation;
    txpos centre;
};
// machineFrame := [set-up]·(turns, the last one outermost)·T(pivot)·spindleFrame, with the
// pivot slot and, for a single turn, the centre slots kept in the record.
void kinBuildTurnedFrame(KinPathRecord& r, std::initializer_list<KinFrameTurn> turns, const txpos& pivot);
// A spindle head over a C table: the C slot turns about the rotation centre, over the pivot.
void kinBuildSpnTblCFrame(KinPathRecord& r);

// A table axis of a type: its axis (0 A, 1 B, 2 C), its rotation form for t radians and its
// centre. Angles reach the commands in degrees.
struct KinTableAxis {
    int axis;
    KinM4 (*form)(double);
    txpos KinPathRecord::*centre;
    KinM4 (*preview)(double degrees) = nullptr; // null: the axis's preview rotation
};
// The table axes of a type: the base table first, the carried one second (null for one).
struct KinTables {
    const KinTableAxis* base;
    const KinTableAxis* carried;
};
using KinDirectionSolver = txpos (*)(const txpos& direction, bool flag, long command);

// Answers 39, 41, 44, 45, 46 (with the solver, when given), 47, 48 and 54 for the tables;
// false for other commands. In 39, 41, 44, 47, 48 and 54 two tables stack as the type's frame
// stacks them: a point turns by the carried table first, then by the base table.
bool kinTableCommand(const KinTables& t, KinDirectionSolver solver, txpos& out, long command, double* a, double* b,
                     double* c, txpos* p);

// The two-axis solver family: the angle calculator over the two axes of the path, each angle
// in degrees with its sign and direction factor, then the choice between the solution and
// its second one.
struct KinTwoAxisSolve {
    int32_t firstCode, secondCode; // 33 A, 34 B, 35 C: the calculator's first and second axis
    double firstSign, secondSign;
    bool tableOrder;     // the base table's angle leads the choice (else the second angle)
    long missingSite;    // location of a path without one of the axes
    long unreachableSite;
};
txpos kinSolveTwoAxis(const KinTwoAxisSolve& s, const txpos& direction, bool flag, long command);

// Command 53 of the two-axis types: when both axes (codes) are plain axes of the path and
// the angle is zero, the point goes to z 0.
void kinFlattenAtZero(int32_t firstCode, int32_t secondCode, const double* angle, txpos* p);
