// A tile stock whose every board holds the same runs of material, for tests of the tile
// stock's tree chains.
#pragma once
#include <utility>
#include <vector>

#include "solid/tilestock/bass_test_util.h"

// Every board of the stock holds the given runs (heights in length units).
inline void FillRuns(SLbass* stock, const std::vector<std::pair<double, double>>& runs)
{
    const double zs = stock->pTiles->dZScale;
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t)
        for (int set = 0; set < 2; ++set) {
            std::vector<BassBar> bars;
            for (auto [lo, hi] : runs)
                for (const BassBar& b : SolidColumn(static_cast<uint32_t>(lo * zs), static_cast<uint32_t>(hi * zs), set == 0))
                    bars.push_back(b);
            Fill(*BassBoard(stock, set, t), bars);
        }
}
