// The cutting back-end of the turning mode: one turn-centre stock per engine, cut by turning
// moves on its revolved profile and by milling moves on its B-rep, converted between the two
// only when the other kind of cut happened last.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct TXLtcstock;
struct tagBreps;
struct StockCutMove; // stockengine/stock_engine.h

// The engine's turn-centre stock; null until cutResetTCStock first creates it.
TXLtcstock* cutTurnCentreStock();
// Creates the stock when there is none and empties it: 0, or -100 when it cannot be created.
long cutResetTCStock();
// Engine tear-down: frees the stock (the next reset creates it anew).
void cutFreeTCStock();
// The run's counts of milling and turning cuts: the stock is in milling form while the mill
// count is not below the turn count, in turning form while the turn count is not below the
// mill count. The simulation reset clears both.
struct TurnMillCounts {
    int32_t millCutCount = 0, turnCutCount = 0;
};
TurnMillCounts& cutTurnMillCounts();
void cutResetTurnMillCounts();
// Whether the stock was milled since it was last turned: the B-rep then holds cuts its
// profile does not, until the next turning move rebuilds the profile from it.
bool cutMilledSinceTurning();
// The volume milling took off the stock that its turning profile still holds: the cuts
// since the last turning, and those a rebuilt profile could not take in (holes off the axis).
double cutVolumeMilledBeyondProfile();

// The cut slot of the turning mode (start and end of the step in machine coordinates; type
// 3 cutting feed, 5 rapid): 1 when a cut was counted, 0 when nothing was cut, -1 when the
// stock is blocked by its comparison or a turning move collided under the interference
// check; in turn-mill mode the milling cut's result.
int32_t cutTurnAndBrepMove(int32_t work, const StockCutMove& move);
// The milling cut of one step on the B-rep: 1 when the cut changed it, 0 when not, or the
// negative status of the tool solid's rebuild.
long cutMillBrepMove(tagBreps* brep, const StockCutMove& move, long blockOffset, int32_t work);
