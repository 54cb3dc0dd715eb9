// The linear cut of a B-rep stock: the move's volume subtracted with the drifting boolean,
// which retries a degenerate cut with the volume shifted by up to 0.08 in the six axis
// directions.
#include <cmath>
#include <memory>

#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "txl_stock_brep.h"

namespace {

constexpr double kShortestMove = 1e-4;
constexpr long kAllDriftDirections = 63;
constexpr double kLargestDrift = 0.08;

} // namespace

TXL_API long txlMillCutBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            long faceAttr, double feed, double spare, const tagSLm4x4s* toolRot,
                            const tagSLm4x4s* toolRotInv)
{
    if (std::fabs(endPos.x - startPos.x) < kShortestMove && std::fabs(endPos.y - startPos.y) < kShortestMove
        && std::fabs(endPos.z - startPos.z) < kShortestMove)
        return 0;
    if (stock == nullptr)
        return -1;
    std::unique_ptr<tagBreps, decltype(&slDestroyBrep)> volume(slCreateBrep(), &slDestroyBrep);
    if (!volume)
        return -6;
    const long built = txlBuildBrepToolMvVol(volume.get(), tool, flags, startPos, endPos, faceAttr, feed, spare, toolRot,
                                             toolRotInv);
    if (built != 1)
        return built;
    txpos unused{};
    return slBooleanBrepDrift(stock, volume.get(), kBrepDifference, &unused, kAllDriftDirections, kLargestDrift);
}

TXL_API long txlTurnCutBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            long faceAttr, double feed, double spare, const tagSLm4x4s* toolRot,
                            const tagSLm4x4s* toolRotInv)
{
    return txlMillCutBrep(stock, tool, flags, startPos, endPos, faceAttr, feed, spare, toolRot, toolRotInv);
}
