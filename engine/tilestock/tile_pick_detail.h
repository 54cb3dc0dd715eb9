// The detail of points picked on a tile stock: every listed pick keeps a numbered pick of
// its own on the stock, apart from the picked features. The detail build replays the run's
// motion records with the stocks' feature search on; the first move whose tool covers a
// point gives it its hit record (the move, its block, the tool, feed and speed). The stock
// is not cut by the replay.
#pragma once
#include <cstdint>

#include "tilestock/tile_feature_pick.h"

struct PickDetail;

// Takes the pick that the view's pick pass left in the work's tile stock as a detail pick:
// its id (from 0), or -1 when the work has no tile stock or the pick gives no point on it.
long tileAddDetailPick(int32_t work);
// The feature search's report of a found pick: true when the number is a detail pick's
// (its hit record made when it has none), false for a picked feature's number.
bool tileDetailPickFound(long number, const StockCutMove& move, const txpos& first, const txpos& second,
                            double distance);
// Replays the run's motion records to find the detail picks still without a hit record
// (nothing when none waits): how many have a hit record afterwards.
long tileDetailReplay();
// The hit record of a detail pick, or null while no move was found for it.
const WrkFeatureHit* tileDetailHit(long id);
// The detail of a detail pick at the picked point: its move's start and end, the tool, the
// path's feed and speed and the tip on the move nearest the point; false while no move was
// found for it. The move's direction is left to the caller.
bool tileDetailOfPick(long id, const txpos& point, PickDetail* detail);
// Forgets every detail pick (the stocks' picks go with the stocks).
void tileClearDetailPicks();
