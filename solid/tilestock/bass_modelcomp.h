// Inner pieces of the model comparison: the tolerance record each task builds from the two
// lists, the forward-only probe that answers "inside the design?" from the design's tile
// stock, and the exact six-ray test for tiles the rasteriser could not order cleanly.
#pragma once
#include <vector>

#include "tilestock/bass_record.h"

struct tagfacets;

// Values at or below this are no tolerance; entries closer than it are one.
constexpr double kModelCompTolEps = 1e-10;

// Whether a bar spans its whole board. The builders keep ends that they interpolate off the
// board's far end (at most one position short of it), and a cut across the whole board can
// leave one there too; such a bar still reaches the end, and a "wall" one position inside
// it would be a crack in the material.
inline bool ModelCompFullBar(int32_t lowerPosition, int32_t upperPosition)
{
    return lowerPosition >= kBassFullWidth - 1 && upperPosition >= kBassFullWidth - 1;
}

struct ModelCompTolerances {
    std::vector<double> merged;       // every usable value of both lists, ascending, distinct
    std::vector<double> gouge, uncut; // the caller's lists as given
    double gougeMin = 0, gougeMax = 0, uncutMin = 0, uncutMax = 0;
    bool hasGouge = false, hasUncut = false;

    void Build(const std::vector<double>& gougeList, const std::vector<double>& uncutList);
    // The number of leading entries of the list not above the distance.
    static int Level(const std::vector<double>& list, double distance);
};

// A cursor over the design stock's bars of one tile, moving up one board at a time.
class ModelCompProbe {
public:
    // Places the probe on the first bar of set 0's board of the design's tile (column,
    // row); a tile outside the design's grid is empty.
    void Place(const SLbass* target, int32_t column, int32_t row);
    // Whether the point at height z (length units from the grid origin) and cross
    // coordinate c (0..1024 from the tile's lower edge) on board `set` lies in material.
    bool Inside(double z, double c, int set);
    int32_t Tile() const { return tile_; }
    // Whether one board of the tile holds material and the other none (an edge of the design
    // inside the tile, or a board the raster lost where a face's diagonal meets the tile):
    // its boards do not tell inside from outside there.
    bool BoardsDisagree() const { return disagree_; }

private:
    void UseBoard(int set);
    bool FindBar(uint32_t from);

    const SLbass* target_ = nullptr;
    int32_t tile_ = 0;
    int set_ = 0;
    const BassBarVector* board_ = nullptr;
    uint32_t lower_ = 0;  // index of the current bar's lower end
    bool hasBar_ = false;
    uint32_t zL_ = 0, zU_ = 0;
    double cLo_ = 0, cHi_ = 0;
    bool full_ = false, side_ = false;
    bool disagree_ = false;
};

// Exact inside test of p against a closed triangle set with its tree: six axis rays vote by
// the normals they hit; a tie falls back to the solid-angle test.
bool ModelCompSixRayInside(tagfacets* facets, const txpos& p);
