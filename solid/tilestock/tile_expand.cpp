// Copying a stock into a larger grid on the same tile lattice, re-quantising its heights to
// the new Z scale and merging bars whose heights fall into one new Z unit.
#include <algorithm>
#include <cmath>

#include "sl_matrix.h"
#include "tilestock/bass_record.h"
#include "tilestock/tile_grid.h"

namespace {

// Merges bar b into q when both land on one height (rule M).
void MergeInto(BassBar& q, const BassBar& b)
{
    if (q.Position() < kBassFullWidth) {
        const bool signsDiffer = (q.Aux ^ b.Aux) & kBarSign;
        q.SetWord(signsDiffer ? kBassFullWidth : std::max(q.Position(), b.Position()), q.Z());
    }
    q.CU = b.CU;
    std::memcpy(q.U, b.U, 3);
    q.Aux = static_cast<uint8_t>((q.Aux & ~kBarUpperSolid) | (b.Aux & kBarUpperSolid));
}

// Ends a merge: a bar left without a solid side goes, and a wall partner loses its wall.
void EndMerge(BassBarVector& out, uint32_t z)
{
    const BassBar q = out.back();
    if (q.Aux & kBarClassMask)
        return;
    out.pop_back();
    if ((q.Aux & kBarWall) && !out.empty() && out.back().Z() == z)
        out.back().Aux &= ~kBarWall;
}

void CopyBoard(const BassBarVector& from, BassBarVector& out, double sourceStep, double offset, double zScale)
{
    bool pending = false;
    int64_t previousSourceZ = -1;
    for (const BassBar& source : from) {
        const double scaled = std::trunc((source.Z() * sourceStep + offset) * zScale + 0.5);
        const uint32_t z = static_cast<uint32_t>(std::clamp(scaled, 0.0, static_cast<double>(kBassZMax)));
        const bool sourceMoved = static_cast<int64_t>(source.Z()) != previousSourceZ;
        previousSourceZ = source.Z();
        if (pending && z == out.back().Z()) {
            MergeInto(out.back(), source);
            continue;
        }
        if (pending) {
            EndMerge(out, z);
            pending = false;
        } else if (sourceMoved && !out.empty() && z == out.back().Z()) {
            MergeInto(out.back(), source);
            pending = true;
            continue;
        }
        BassBar bar = source;
        bar.SetWord(source.Position(), z);
        out.push_back(bar);
    }
    if (pending)
        EndMerge(out, out.back().Z());
    if (from.erased() && out.empty())
        out.clearAsErased();
}

} // namespace

SL_API SLbass* slBassTileExpand(const SLbass* source, txpos min, txpos max)
{
    if (!BassHasStore(source) || !(source->dTileSize > 0))
        return nullptr;
    const double d = source->dTileSize;
    const txpos& so = source->BassOriginInBody;
    const int32_t gx = static_cast<int32_t>(std::floor((min.x - so.x) / d));
    const int32_t gy = static_cast<int32_t>(std::floor((min.y - so.y) / d));
    const txpos origin{so.x + gx * d, so.y + gy * d, min.z};
    SLbass* stock = slCreateBass();
    if (!stock)
        return nullptr;
    if (BassFormGrid(stock, &origin, &max, &origin, max.x - origin.x, max.y - origin.y, max.z - origin.z, d) != 0)
        return slDestroyBass(stock);
    const BassTiles& from = *source->pTiles;
    const BassTiles& to = *stock->pTiles;
    const double offset = so.z - min.z;
    for (int32_t row = 0; row < from.nTileCntY; ++row) {
        for (int32_t column = 0; column < from.nTileCntX; ++column) {
            const int32_t c = column - gx, r = row - gy;
            // Tiles outside the new grid cannot be carried over and are left behind.
            if (c < 0 || r < 0 || c >= to.nTileCntX || r >= to.nTileCntY)
                continue;
            for (int set = 0; set < 2; ++set)
                CopyBoard(*BassBoard(source, set, BassTileNumber(from, column, row)),
                          *BassBoard(stock, set, BassTileNumber(to, c, r)), from.dZStep, offset, to.dZScale);
        }
    }
    // The posture follows from the rotation, so the source's derived posture carries over.
    stock->MatRotation = source->MatRotation;
    stock->MatPosture = source->MatPosture;
    stock->MatPostureInv = source->MatPostureInv;
    stock->dRotA = source->dRotA;
    stock->dRotB = source->dRotB;
    stock->dRotC = source->dRotC;
    stock->BodyOriginInWorld = source->BodyOriginInWorld;
    stock->BassOriginInWorld = slAddPoint(stock->BassOriginInBody, stock->BodyOriginInWorld);
    slSetBassMc(stock);
    return stock;
}
