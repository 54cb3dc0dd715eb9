// The work edit's steps on a tile stock: the edit shows the stock at the origin and keeps
// its placement and revolved profile, so that a reset puts both back.
#pragma once
#include <cstdint>

#include "sl_types.h"

// The step of the edit's kind on the work's tile stock:
//   0  moves the stock by minus `move` (its anchor point becomes `move`);
//   2  turns it end for end (half a turn about X);
//   3  turns it by `angles` (degrees about X, Y, Z; null: no turn) about the point `move`,
//      or about its body origin when `move` is (0, 0, 0);
//   11 keeps the placement, the posture and the profile and sets the stock at the origin;
//      with `angles` (the work's rotation) it also turns the stock back upright;
//   12 as 11, and turns the posture back to the identity;
//   10 sets the stock at the origin with what 11 or 12 kept.
// Other kinds change nothing. 0 (also without a stock), -100 without memory for the kept
// profile, -9998 for a failed step.
long wrkStockPlacementOp(int32_t kind, int32_t work, const txpos* angles, const txpos& move);
// Drops what the edit kept.
void tileEditForget();

struct StockEngineSlots;
// Fills the interface's edit slots with the tile stock's.
void tileInstallEditSlots(StockEngineSlots& slots);
