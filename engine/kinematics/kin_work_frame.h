// Where the tool stands on the work. On a table machine the tables carry the work: a point
// and the tool's axis, both known in the machine, are seen on the work through the tables'
// part of the type's own frame undone (the base table turned back first, then the table it
// carries, each about its own line). A spindle head turns the tool itself.
#pragma once
#include <array>

#include "kinematics/kin_path_record.h"

// Turns the current path's kinematics to the angles (degrees) and keeps them as the angles
// the tables and the head now stand at.
void kinTurnTo(double a, double b, double c);

// True when the current path's machine type carries the work on one or two tables.
bool kinTurnsTheWork();

// The tables' part of the frame (work to machine) with the tables at the angles (degrees);
// the kinematics stand where they stood afterwards.
KinM4 kinTablesAt(const std::array<double, 3>& angles);

// A machine point as the work on the tables has it, with the tables at the angles
// (degrees); the point itself without tables.
txpos kinWorkPointAt(const std::array<double, 3>& angles, const txpos& machine);
// The same at the angles the kinematics stand at.
txpos kinWorkPoint(const txpos& machine);

// The rotation that carries the tool's own axes (its axis +Z) into the work: the head's
// turn, then, with throughTables, the tables turned back.
KinM4 kinToolToWork(bool throughTables = true);
