// The whole placement of a tile stock taken and put back in one record, for callers that
// move a stock for a test and must leave it exactly as they found it.
#include "sl_bass.h"
#include "tilestock/bass_record.h"

SL_API long slGetBassPlacementState(const SLbass* stock, SLbassPlacementState* state)
{
    if (!stock || !state)
        return kSlBassErrNoStock;
    *state = SLbassPlacementState{stock->MatPlacement, stock->MatPlacementInv, stock->MatPostureInv, stock->MatPosture,
                                  stock->MatRotation,  stock->dRotA,           stock->dRotB,          stock->dRotC,
                                  stock->BodyOriginInWorld, stock->BassOriginInWorld};
    return 0;
}

SL_API long slSetBassPlacementState(SLbass* stock, const SLbassPlacementState* state)
{
    if (!stock || !state)
        return kSlBassErrNoStock;
    stock->MatPlacement = state->placement;
    stock->MatPlacementInv = state->placementInv;
    stock->MatPostureInv = state->postureInv;
    stock->MatPosture = state->posture;
    stock->MatRotation = state->rotation;
    stock->dRotA = state->rotA;
    stock->dRotB = state->rotB;
    stock->dRotC = state->rotC;
    stock->BodyOriginInWorld = state->bodyOrigin;
    stock->BassOriginInWorld = state->bassOrigin;
    return 0;
}

SL_API long slSetBassRotation(SLbass* stock, const tagSLm4x4s* rotation)
{
    if (!stock || !rotation)
        return kSlBassErrNoStock;
    stock->MatRotation = *rotation;
    return 0;
}
