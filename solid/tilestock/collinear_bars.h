// Thinning a board: inner bars that add nothing to the outline.
#pragma once
#include "tilestock/bass_record.h"

// Removes every inner bar of a chain that lies on the straight line through its two
// neighbours (position against height) with one colour and one normal on both sides that
// its neighbours' faces towards it share. Returns the number removed.
long BassRemoveCollinearBars(BassBarVector& bars);
