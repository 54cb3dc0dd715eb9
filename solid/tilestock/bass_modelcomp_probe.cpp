// Inside tests of the model comparison: the design's tile stock read bar by bar as the
// comparison climbs a board, and the exact six-ray test against the design's triangles.
#include <algorithm>
#include <cmath>

#include "sl_collision_query.h"
#include "sl_facets.h"
#include "tilestock/bass_modelcomp.h"

// Merges the tolerance lists used to grade distances, and decides whether a point lies inside the
// design, either from its tile stock or from its triangles. The probe is placed on a tile, then
// asked through Inside for heights that must not decrease while the board stays the same, because
// it holds one current bar and searches upward from it. Place, or a switch to the other board,
// restarts that search at the bottom. The six-ray test keeps no state between calls.
void ModelCompTolerances::Build(const std::vector<double>& gougeList, const std::vector<double>& uncutList)
{
    gouge = gougeList;
    uncut = uncutList;
    auto add = [this](double v, double& low, double& high, bool& flag) {
        if (v <= kModelCompTolEps)
            return;
        auto at = std::find_if(merged.begin(), merged.end(), [v](double e) { return e > v; });
        const bool near = std::any_of(merged.begin(), merged.end(),
                                      [v](double e) { return std::fabs(e - v) < kModelCompTolEps; });
        if (!near)
            merged.insert(at, v);
        if (low < kModelCompTolEps || low > v)
            low = v;
        if (high < v)
            high = v;
        flag = true;
    };
    for (double v : gouge)
        add(v, gougeMin, gougeMax, hasGouge);
    for (double v : uncut)
        add(v, uncutMin, uncutMax, hasUncut);
}

// The list must be ascending, since counting stops at the first entry above the distance. With
// {0.1, 0.2, 0.5} and a distance of 0.3 the level is 2; an empty list gives 0.
int ModelCompTolerances::Level(const std::vector<double>& list, double distance)
{
    int level = 0;
    for (double e : list) {
        if (e > distance + kModelCompTolEps)
            break;
        ++level;
    }
    return level;
}

namespace {

double Cross(int32_t position, bool side)
{
    const int32_t p = std::min(position, kBassFullWidth);
    return side ? p : kBassFullWidth - p;
}

} // namespace

void ModelCompProbe::Place(const SLbass* target, int32_t column, int32_t row)
{
    target_ = target;
    const BassTiles* t = target && target->pTiles ? target->pTiles : nullptr;
    const bool inGrid = t && column >= 0 && row >= 0 && column < t->nTileCntX && row < t->nTileCntY;
    tile_ = inGrid ? BassTileNumber(*t, column, row) : 0;
    const auto holdsBars = [this](int set) {
        const BassBarVector* b = tile_ > 0 ? BassBoard(target_, set, tile_) : nullptr;
        return b && b->size() > 1;
    };
    disagree_ = holdsBars(0) != holdsBars(1);
    UseBoard(0);
}

void ModelCompProbe::UseBoard(int set)
{
    set_ = set;
    board_ = tile_ > 0 ? BassBoard(target_, set, tile_) : nullptr;
    hasBar_ = FindBar(0);
}

// The first bar whose lower end is at index `from` or later.
bool ModelCompProbe::FindBar(uint32_t from)
{
    if (!board_)
        return false;
    const BassBarVector& b = *board_;
    for (uint32_t i = from; i + 1 < b.size(); ++i) {
        if (!(b[i].Aux & kBarUpperSolid))
            continue;
        const BassBar& lo = b[i];
        const BassBar& hi = b[i + 1];
        lower_ = i;
        zL_ = lo.Z();
        zU_ = hi.Z();
        // read as the compared stock's bars are, or a sample on the tile's edge would fall
        // into the one-position sliver and count as outside the design
        full_ = ModelCompFullBar(lo.Position(), hi.Position());
        side_ = ((lo.Position() == kBassFullWidth ? hi.Aux : lo.Aux) & kBarSign) != 0;
        cLo_ = Cross(lo.Position(), side_);
        cHi_ = Cross(hi.Position(), side_);
        return true;
    }
    return false;
}

bool ModelCompProbe::Inside(double z, double c, int set)
{
    if (set != set_)
        UseBoard(set);
    if (!hasBar_)
        return false;
    const double scaled = z * target_->pTiles->dZScale + 0.5;
    if (scaled < 0)
        return false;
    // The cap comes before the cast because converting a double beyond the unsigned range is
    // undefined.
    const uint32_t zz = static_cast<uint32_t>(std::min(scaled, static_cast<double>(kBassZMax)));
    if (zz < zL_)
        return false;
    while (zz > zU_) {
        hasBar_ = FindBar(lower_ + 1);
        if (!hasBar_)
            return false;
    }
    // The climb may have stopped on a bar that starts above this height, so the gap check is
    // repeated.
    if (zz < zL_)
        return false;
    if (full_)
        return true;
    // A level bar would divide by zero, hence the first case. With cLo_ 100 at height 10 and cHi_
    // 300 at height 20, height 15 gives 200, so for a signed bar 150 is inside and 250 is outside.
    const double x = zU_ == zL_ ? cLo_ : cLo_ + (double(zz) - zL_) * (cHi_ - cLo_) / (double(zU_) - zL_);
    if (x < 0)
        return false;
    if (std::fabs(c - x) < 1e-10)
        return true;
    return side_ ? x > c : c > x;
}

bool ModelCompSixRayInside(tagfacets* facets, const txpos& p)
{
    const txpos lo = facets->boxMin, hi = facets->boxMax;
    if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z)
        return false;
    const txpos ends[6] = {{p.x, p.y, hi.z + 10}, {p.x, p.y, lo.z - 10}, {hi.x + 10, p.y, p.z},
                           {lo.x - 10, p.y, p.z}, {p.x, hi.y + 10, p.z}, {p.x, lo.y - 10, p.z}};
    int inside = 0, outside = 0;
    for (int k = 0; k < 6; ++k) {
        txpos hit{}, normal{};
        // A closed surface stops every ray that starts within it, so a single ray without a hit
        // settles the point as outside.
        if (slCollisionSegXFacetsEx(facets, &p, &ends[k], nullptr, &hit, &normal) != 1)
            return false;
        const double along[3] = {normal.x, normal.y, normal.z};
        // The ends come in pairs along z, x and y, the even one in the positive direction. A
        // positive component means the normal runs with the ray, which therefore leaves the solid
        // there. For k = 3 the ray runs along minus x, so a normal of (-1, 0, 0) gives +1.
        const double component = along[k / 2 == 0 ? 2 : k / 2 == 1 ? 0 : 1] * (k % 2 == 0 ? 1 : -1);
        if (std::fabs(component) < 1e-10)
            continue;
        ++(component > 0 ? inside : outside);
    }
    if (inside >= 4)
        return true;
    // Fewer than four clear votes either way, such as three against three, leave the decision to
    // the sphere projection.
    if (outside < 4)
        return slIsInsideFacetsSphereProjection(facets, p);
    return false;
}
