// The tool's frame the stock engines cut in: how the current path's tool axis lies in the
// machine, the same for every engine.
#pragma once
#include "sl_types.h"

// The current path's tool orientation: a tool-frame vector into the machine (row vectors).
// A head mounted on the spindle turns its milling tool first; the tool then turns with the
// machine's head and, seen from the work, back with the tables (not while turning: the
// spindle turns the work there, and the moves stay in the machine); without multi-axis
// kinematics and a head it points along Z.
tagSLm4x4s stkToolToMachine();

// How the head mounted on the current path's spindle turns the milling tool it carries: the
// tool's own axes into the spindle's (row vectors, no shift); null when nothing turns it.
// The tool station sets it whenever it places its tool.
void stkSetHeadToolTurn(const tagSLm4x4s* turn);
