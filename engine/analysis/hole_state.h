// How the views show the recorded holes: the display switch, one state per hole (0 plain,
// bit 1 marked, 3 highlighted) and the coordinates the hole data are given in.
#pragma once
#include <vector>

constexpr long kHoleStateMarked = 1; // the state bit of a marked hole

// One state per recorded hole; resized to the hole list on every call (new holes start at 0).
std::vector<long>& holeDisplayStates();
// Whether the views show the holes (the display switch), read under the caller's lock.
bool holeDisplayShown();
