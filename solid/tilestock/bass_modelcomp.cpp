// The model comparison: every bar of the compared stock inside the window is sampled along
// its faces and wall; each sample is classified by its distance to the design (smallest
// tolerance band first) and by an inside test, recorded, and written into the bars as a
// comparison colour code, a wall being split where its level changes. One task per pool
// worker takes tiles from a shared cursor, so each tile is handled by exactly one task.
#include <cfloat>
#include <cmath>
#include <mutex>

#include "sl_aabb.h"
#include "sl_bass_compare.h"
#include "sl_box.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "tilestock/bass_modelcomp.h"
#include "tilestock/bass_thread_pool.h"
#include "tilestock/tile_grid.h"

namespace {

// Tile bounds are inclusive, and Z is in the stock's integer units. A first index above the last
// means there are no tiles.
struct CompWindow {
    int32_t firstColumn, lastColumn, firstRow, lastRow;
    int64_t lowZ, highZ;
};

// The shared tile cursor of one comparison: tiles are handed out row by row under its lock.
class CBassTilePicker {
public:
    CBassTilePicker(const CompWindow& w) : window_(w), column_(w.firstColumn), row_(w.firstRow) {}
    bool Take(int32_t& column, int32_t& row)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The column test is needed beside the row test, since an empty column range would
        // otherwise still hand out one tile per row.
        if (row_ > window_.lastRow || window_.firstColumn > window_.lastColumn)
            return false;
        column = column_;
        row = row_;
        // With columns 2 to 4 and rows 1 to 2 the order is (2,1), (3,1), (4,1), (2,2) and so on.
        if (++column_ > window_.lastColumn) {
            column_ = window_.firstColumn;
            ++row_;
        }
        return true;
    }

private:
    const CompWindow window_;
    std::mutex mutex_;
    int32_t column_, row_;
};

// Each worker holds its own copy of this record, but the pointers lead to objects shared by all
// tasks, which must outlive the last Run.
struct TaskInput {
    SLbass* stock;
    tagfacets* facets;
    const SLbass* target;
    CBassModelCompInfo* info;
    CBassTilePicker* picker;
    CompWindow window;
};

// The geometry of the bar being sampled: its ends (as indices, since splitting shifts the
// upper one), heights, cross coordinates and face extents.
struct BarShape {
    uint32_t lower = 0, upper = 0;
    uint32_t zL = 0, zU = 0;
    int32_t pL = 0, pU = 0;
    double cLo = 0, cHi = 0;
    bool full = false;
    int32_t lowerSide = kBarSign, upperSide = kBarSign;
    bool hasBottom = false, hasTop = false;
    double bottomExtent = 0, topExtent = 0;
};

// Turns a position into a distance from the tile's lower edge. With the side bit set the two
// agree; without it the position counts from the far edge, so for a width of 1024 position 300
// becomes 724.
double CrossOf(int32_t position, int32_t side)
{
    const int32_t p = std::min(position, kBassFullWidth);
    return side ? p : kBassFullWidth - p;
}

class ModelCompWorker {
public:
    ModelCompWorker(const TaskInput& in, int task, const std::vector<double>& gouge, const std::vector<double>& uncut)
        : in_(in), task_(task)
    {
        tol_.Build(gouge, uncut);
        resolution_ = BassMaxScaleValue(in.stock);
        cell_ = in.stock->dTileSize / kBassFullWidth;
        zStep_ = in.stock->pTiles->dZStep;
    }
    void Run();

private:
    void DoTile(int32_t column, int32_t row);
    bool NextBar(BassBarVector& board, uint32_t& from, BarShape& bar);
    void SampleBar(BassBarVector& board, BarShape& bar);
    enum class Kind { BottomFirst, BottomSecond, TopFirst, TopSecond, Wall };
    void Sample(BassBarVector& board, BarShape& bar, int64_t z, Kind kind);
    void Classify(const txpos& p, double c, const BassBar& lower, int& gouge, int& uncut, double& distance);
    txpos World(const txpos& p) const;

    TaskInput in_;
    int task_;
    ModelCompTolerances tol_;
    double resolution_ = 0, cell_ = 0, zStep_ = 0;
    int64_t sampleStep_ = 1;
    int32_t tile_ = 0;
    double cornerX_ = 0, cornerY_ = 0;
    ModelCompProbe probe_;
    // Upper side of the last bar NextBar returned on this board; a full bar whose lower end is a
    // wall takes its side from it.
    int32_t carriedSide_ = kBarSign;
    // Levels of the previous wall sample on the current bar. Face samples leave them unchanged.
    int prevGouge_ = 0, prevUncut_ = 0;
    // World point where the running wall stretch began. It is set at every level change, so it is
    // valid whenever a previous level is above zero.
    txpos lastPoint_{};
};

void ModelCompWorker::Run()
{
    if (!in_.stock || !in_.facets || !in_.target || tol_.merged.empty())
        return;
    const double s = in_.stock->pTiles->dZScale;
    // The wall step is the smaller of the finest tolerance and a tenth of a tile, in Z units:
    // scale 1000, tolerance 0.05 and tile size 1 give 50. The minimum of 1 keeps the sampling loop
    // advancing.
    sampleStep_ = std::max<int64_t>(1, static_cast<int64_t>(s * std::min(tol_.merged.front(),
                                                                          0.1 * in_.stock->dTileSize)));
    int32_t column = 0, row = 0;
    while (in_.picker->Take(column, row))
        DoTile(column, row);
}

void ModelCompWorker::DoTile(int32_t column, int32_t row)
{
    const BassTiles& t = *in_.stock->pTiles;
    tile_ = BassTileNumber(t, column, row);
    cornerX_ = column * in_.stock->dTileSize;
    cornerY_ = row * in_.stock->dTileSize;
    // Placed once per tile, before set 0, because the probe only moves forward and the samples
    // must reach it in the same order.
    probe_.Place(in_.target, column, row);
    for (int set = 0; set < 2; ++set) {
        BassBarVector* board = BassBoard(in_.stock, set, tile_);
        if (!board)
            continue;
        carriedSide_ = kBarSign;
        BarShape bar;
        // SampleBar moves bar.upper past the ends it inserts, so the pieces of a split bar are not
        // sampled again.
        for (uint32_t from = 0; NextBar(*board, from, bar); from = bar.upper)
            SampleBar(*board, bar);
    }
}

// An entry with kBarUpperSolid and the entry after it bound one bar of material. The first such
// bar at or after from that overlaps the window is described in bar; false means the board is
// finished.
bool ModelCompWorker::NextBar(BassBarVector& b, uint32_t& from, BarShape& bar)
{
    for (uint32_t i = from; i + 1 < b.size(); ++i) {
        if (!(b[i].Aux & kBarUpperSolid))
            continue;
        const BassBar& L = b[i];
        const BassBar& U = b[i + 1];
        if (static_cast<int64_t>(L.Z()) >= in_.window.highZ || static_cast<int64_t>(U.Z()) <= in_.window.lowZ)
            continue;
        bar = BarShape{};
        bar.lower = i;
        bar.upper = i + 1;
        bar.zL = L.Z();
        bar.zU = U.Z();
        bar.pL = L.Position();
        bar.pU = U.Position();
        const bool upperIsLast = i + 2 >= b.size();
        bar.full = ModelCompFullBar(bar.pL, bar.pU);
        // Both ends of a full bar sit at the far end, so its side comes from a neighbour: the
        // previous bar at a lower wall, the entry above at an upper wall, and kBarSign otherwise.
        if (bar.full) {
            bar.lowerSide = (L.Aux & kBarWall) ? carriedSide_ : kBarSign;
            bar.upperSide = ((U.Aux & kBarWall) && !upperIsLast) ? (b[i + 2].Aux & kBarSign) : kBarSign;
        } else {
            // An end at full width does not decide the side, so the other end's sign is taken when
            // the lower one is there.
            bar.lowerSide = bar.upperSide = ((bar.pL == kBassFullWidth ? U.Aux : L.Aux) & kBarSign);
        }
        bar.cLo = CrossOf(bar.pL, bar.lowerSide);
        bar.cHi = CrossOf(bar.pU, bar.upperSide);
        // A bottom face exists where no material lies below. At a wall the entry beneath covers
        // the part up to q, so positions 700 over 300 expose only 300 to 700, and nothing is
        // exposed when pL does not exceed q.
        if (!(L.Aux & kBarLowerSolid) && bar.pL != 0) {
            int32_t q = 0;
            bar.hasBottom = true;
            if ((L.Aux & kBarWall) && i > 0) {
                q = b[i - 1].Position();
                bar.hasBottom = bar.pL > q;
            }
            bar.bottomExtent = CrossOf(q, bar.lowerSide);
        }
        if (!(U.Aux & kBarUpperSolid) && bar.pU != 0) {
            int32_t q = 0;
            bar.hasTop = true;
            if (U.Aux & kBarWall) {
                q = upperIsLast ? 0 : b[i + 2].Position();
                bar.hasTop = bar.pU > q;
            }
            bar.topExtent = CrossOf(q, bar.upperSide);
        }
        carriedSide_ = bar.upperSide;
        prevGouge_ = prevUncut_ = 0;
        return true;
    }
    return false;
}

// Samples go bottom face, wall, top face, so heights never decrease within a bar, as the
// forward-only probe requires.
void ModelCompWorker::SampleBar(BassBarVector& board, BarShape& bar)
{
    const int64_t z0 = in_.window.lowZ, z1 = in_.window.highZ;
    const int64_t a = std::max<int64_t>(bar.zL, z0), f = std::min<int64_t>(bar.zU, z1);
    // Only a bar end inside the window has a face to sample; an end clipped by the window is a cut
    // through material.
    if (bar.zL >= z0 && bar.hasBottom) {
        Sample(board, bar, a, Kind::BottomFirst);
        const double keep = bar.cLo;
        // Sample takes its cross coordinate from cLo at z == zL, so the face's other end is
        // swapped in for one call. It must be restored before the wall is interpolated.
        bar.cLo = bar.bottomExtent;
        Sample(board, bar, a, Kind::BottomSecond);
        bar.cLo = keep;
    }
    if (!bar.full) {
        // The end is sampled separately, so it is reached whatever the step: from 100 to 250 by 60
        // the heights are 100, 160, 220 and 250.
        for (int64_t z = a; z < f; z += sampleStep_)
            Sample(board, bar, z, Kind::Wall);
        Sample(board, bar, f, Kind::Wall);
    }
    if (bar.zU <= z1 && bar.hasTop) {
        Sample(board, bar, f, Kind::TopFirst);
        const double keep = bar.cHi;
        bar.cHi = bar.topExtent;
        Sample(board, bar, f, Kind::TopSecond);
        bar.cHi = keep;
    }
}

// Leads from the grid frame, where sampling happens, back to world coordinates, the reverse of the
// shift and inverse placement BuildReport applies to the facets.
txpos ModelCompWorker::World(const txpos& p) const
{
    const txpos& o = in_.stock->BassOriginInWorld;
    return slMultiM4x4(txpos{p.x + o.x, p.y + o.y, p.z + o.z}, &in_.stock->MatPlacement);
}

// Grows a sphere around p through the merged tolerances until one meets the design, then lets the
// inside test choose gouge or uncut. At most one of the two levels comes back above zero.
void ModelCompWorker::Classify(const txpos& p, double c, const BassBar& lower, int& gouge, int& uncut,
                               double& distance)
{
    gouge = uncut = 0;
    distance = 0;
    auto inside = [&]() {
        // Marked tiles and tiles whose boards disagree cannot be answered from the bars, so they
        // take the slower ray test against the triangles.
        const tagBitmem* irregular = in_.target->pTiles->pExactCheckTiles;
        const bool marked = irregular && probe_.Tile() > 0 &&
                            slGetBitmem(const_cast<tagBitmem*>(irregular), probe_.Tile());
        if (marked || probe_.BoardsDisagree())
            return ModelCompSixRayInside(in_.facets, p);
        return probe_.Inside(p.z, c, (lower.Aux & kBarXBoard) ? 0 : 1);
    };
    bool isGouge = false, isUncut = false;
    bool hit = false;
    for (double r : tol_.merged) {
        double nearest = DBL_MAX;
        if (slCollisionSphereXFacets(in_.facets, &p, r, nullptr, &nearest) != 1)
            continue;
        hit = true;
        // A distance within one resolution below the radius is raised to it, so that it reaches
        // that tolerance's level: with radius 0.1 and resolution 0.001, a nearest of 0.0995 counts
        // as 0.1.
        distance = r - nearest < resolution_ ? r : nearest;
        // Closer than the finest tolerance is within limits on either side, so the inside test is
        // skipped.
        if (distance <= tol_.merged.front() - resolution_)
            return;
        if (inside())
            isGouge = tol_.hasGouge && distance - tol_.gougeMin > -kModelCompTolEps;
        else
            isUncut = tol_.hasUncut && distance - tol_.uncutMin > -kModelCompTolEps;
        break;
    }
    // No sphere touched the design, so the point is farther away than every tolerance, and the
    // distance is set to the maximum of the list that applies.
    if (!hit) {
        if (inside()) {
            isGouge = tol_.hasGouge;
            distance = tol_.gougeMax;
        } else {
            isUncut = tol_.hasUncut;
            distance = tol_.uncutMax;
        }
    }
    if (isGouge)
        gouge = ModelCompTolerances::Level(tol_.gouge, distance);
    else if (isUncut)
        uncut = ModelCompTolerances::Level(tol_.uncut, distance);
}

void ModelCompWorker::Sample(BassBarVector& board, BarShape& bar, int64_t z, Kind kind)
{
    // The ends use their stored values exactly, which SampleBar's swapping relies on. Between them
    // c is linear: heights 100 to 300 with c from 200 to 600 give 300 at height 150.
    const double c = z == bar.zL   ? bar.cLo
                     : z == bar.zU ? bar.cHi
                                   : bar.cLo + double(z - bar.zL) * (bar.cHi - bar.cLo) / (double(bar.zU) - bar.zL);
    // A copy, so that it does not depend on the board's storage, which the insert below changes.
    const BassBar lower = board[bar.lower];
    const bool alongX = (lower.Aux & kBarXBoard) != 0;
    const txpos p{cornerX_ + (alongX ? c * cell_ : 0), cornerY_ + (alongX ? 0 : c * cell_), double(z) * zStep_};
    int j = 0, o = 0;
    double distance = 0;
    Classify(p, c, lower, j, o, distance);
    const uint8_t code = slModelCompCode(j, o);
    const uint8_t previous = slModelCompCode(prevGouge_, prevUncut_);
    if (kind != Kind::Wall) {
        // A face record is a single point with the measured distance, positive for gouge and
        // negative for uncut.
        if (j > 0 || o > 0) {
            const txpos w = World(p);
            in_.info->AppendElm(task_, tile_, j > 0 ? distance : -distance, w, w);
        }
        const bool second = kind == Kind::BottomSecond || kind == Kind::TopSecond;
        uint8_t& slot = z == bar.zL ? board[bar.lower].AttrL : board[bar.upper].AttrU;
        // The first sample overwrites the old code and the second adds its bits, so their order
        // matters: codes 1 and 32 leave 33.
        slot = second ? static_cast<uint8_t>(slot | code) : code;
        return;
    }
    const bool changed = j != prevGouge_ || o != prevUncut_;
    const bool atTop = z == in_.window.highZ;
    if (z == bar.zL) {
        BassBar& L = board[bar.lower];
        L.AttrU = code;
        // A bar starting at position 0 has no bottom face to sample, so its lower code is filled
        // in here.
        if (!(L.Aux & kBarLowerSolid) && bar.pL == 0)
            L.AttrL = code;
    } else if (z == bar.zU) {
        BassBar& U = board[bar.upper];
        // The stretch ending here carries the level of the sample before it; the level found at
        // the end itself is not written.
        U.AttrL = previous;
        if (!(U.Aux & kBarUpperSolid) && bar.pU == 0)
            U.AttrU = previous;
    } else if (changed || atTop) {
        const BassBar& U = board[bar.upper];
        BassBar split = lower;
        const int32_t cut = static_cast<int32_t>(c);
        // The inverse of CrossOf on the truncated coordinate: 300.7 gives 300 or, at width 1024,
        // 724. Zero is raised to 1 because an end at position 0 is treated as having no face.
        int32_t position = (lower.Aux & kBarSign) ? cut : kBassFullWidth - cut;
        split.SetWord(position == 0 ? 1 : position, static_cast<uint32_t>(z));
        const int64_t span = int64_t(bar.zU) - bar.zL, at = z - bar.zL;
        // Each component is interpolated over the whole original bar: 10 to 50 at 25 of 100 gives
        // 20. The split lies strictly between the ends, so span is not zero.
        for (int k = 0; k < 3; ++k) {
            const int c0 = lower.U[k], c1 = U.L[k];
            const int v = c0 == c1 ? c0 : static_cast<int>(c0 + (c1 - c0) * at / span);
            split.U[k] = split.L[k] = static_cast<int8_t>(v);
        }
        split.CL = split.CU = lower.CU;
        // Material continues on both sides of the split, so it must show neither a wall nor an
        // open face.
        split.Aux = static_cast<uint8_t>((lower.Aux & ~kBarWall) | kBarUpperSolid | kBarLowerSolid);
        split.AttrL = previous;
        // Above the window nothing is compared, so the code ends there.
        split.AttrU = atTop ? 0 : code;
        board.insert(bar.upper, &split, &split + 1);
        // The index follows the original upper end, while bar.lower still names the original lower
        // end.
        ++bar.upper;
    }
    // Closes the stretch at the previous level. Wall records carry the tolerance of that level,
    // not a distance: level 2 of 0.05 and 0.1 records 0.1.
    if (changed || atTop || z == bar.zU) {
        const txpos w = World(p);
        if (prevGouge_ > 0)
            in_.info->AppendElm(task_, tile_, tol_.gouge[prevGouge_ - 1], lastPoint_, w);
        if (prevUncut_ > 0)
            in_.info->AppendElm(task_, tile_, -tol_.uncut[prevUncut_ - 1], lastPoint_, w);
        lastPoint_ = w;
    }
    prevGouge_ = j;
    prevUncut_ = o;
}

// The window in tiles and Z units: the box mapped into the stock frame, truncated; a box
// beyond the grid on either side leaves the window empty.
CompWindow WindowOf(const SLbass* stock, const tagMinMax3* area)
{
    const BassTiles& t = *stock->pTiles;
    CompWindow w{0, t.nTileCntX - 1, 0, t.nTileCntY - 1, 0, kBassZMax};
    if (!area)
        return w;
    tagMinMax3 box = *area;
    slRotate3DMinMaxD(&box, &stock->MatPlacementInv);
    const txpos& o = stock->BassOriginInWorld;
    const double d = stock->dTileSize, s = t.dZScale;
    // Clamping first keeps the conversion defined, since casting a double outside the integer's
    // range is undefined.
    auto trunc = [](double v) { return static_cast<int64_t>(std::clamp(v, -1e15, 1e15)); };
    int64_t fc = trunc((box.minx - o.x) / d), fr = trunc((box.miny - o.y) / d), lz = trunc((box.minz - o.z) * s);
    // The added 1 leaves a margin at the upper side: with tile size 1, extents 2.5 to 7.2 give
    // columns 2 to 8.
    int64_t lc = trunc((box.maxx - o.x) / d + 1), lr = trunc((box.maxy - o.y) / d + 1),
            hz = trunc((box.maxz - o.z) * s + 1);
    fc = std::max<int64_t>(fc, 0);
    fr = std::max<int64_t>(fr, 0);
    lz = std::max<int64_t>(lz, 0);
    lc = std::min<int64_t>(lc, t.nTileCntX - 1);
    lr = std::min<int64_t>(lr, t.nTileCntY - 1);
    hz = std::min<int64_t>(hz, kBassZMax);
    // Beyond the grid: keep the window empty without forming an out-of-grid tile index.
    auto clampIndex = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1, INT32_MAX - 1)); };
    w.firstColumn = clampIndex(fc);
    w.lastColumn = clampIndex(lc);
    w.firstRow = clampIndex(fr);
    w.lastRow = clampIndex(lr);
    if (w.firstColumn > w.lastColumn || w.firstRow > w.lastRow || w.firstColumn >= t.nTileCntX ||
        w.firstRow >= t.nTileCntY || w.lastColumn < 0 || w.lastRow < 0) {
        // A last row of -1 makes the picker refuse the first request.
        w.firstColumn = w.firstRow = 0;
        w.lastColumn = w.lastRow = -1;
    }
    w.lowZ = lz;
    w.highZ = hz;
    return w;
}

// The running smallest value of a list as the comparison's usability test takes it.
double SmallestUsable(const std::vector<double>& list)
{
    // Starting at 0, below the threshold, lets the first entry in; 0, 0.2, 0.1 gives 0.1, and an
    // empty list gives 0, which BuildReport counts as unusable.
    double v = 0;
    for (double e : list)
        if (v < kModelCompTolEps || v > e)
            v = e;
    return v;
}

bool SameGrid(const SLbass* a, const SLbass* b)
{
    if (!a->pTiles || !b->pTiles)
        return false;
    // The allowance scales with the tile size but does not shrink for tiles smaller than 1.
    const double d = a->dTileSize, eps = 1e-9 * std::max(1.0, d);
    const txpos &oa = a->BassOriginInWorld, &ob = b->BassOriginInWorld;
    return a->pTiles->nTileCntX == b->pTiles->nTileCntX && a->pTiles->nTileCntY == b->pTiles->nTileCntY &&
           std::fabs(d - b->dTileSize) <= eps && std::fabs(oa.x - ob.x) <= eps && std::fabs(oa.y - ob.y) <= eps &&
           std::fabs(oa.z - ob.z) <= eps;
}

struct FacetsDeleter {
    void operator()(tagfacets* f) const { slDestroyFacets(f); }  // frees its tree too
};

} // namespace

CBassModelComp::CBassModelComp() = default;
CBassModelComp::~CBassModelComp() = default;

// The target, its stock and the placement are kept as pointers and must live until BuildReport is
// done; the area is copied. Tolerances are appended to those of earlier calls.
void CBassModelComp::SetParams(const tagfacets* target, const SLbass* targetStock, const std::vector<double>& gouge,
                               const std::vector<double>& uncut, tagSLm4x4s* placement, const tagMinMax3* area)
{
    target_ = target;
    targetStock_ = targetStock;
    placement_ = placement;
    gouge_.insert(gouge_.end(), gouge.begin(), gouge.end());
    uncut_.insert(uncut_.end(), uncut.begin(), uncut.end());
    area_.reset(area ? new tagMinMax3(*area) : nullptr);
}

// Every failure returns before info is initialised, so an earlier result in it survives a refused
// comparison.
long CBassModelComp::BuildReport(SLbass* stock, CBassModelCompInfo* info)
{
    if (!stock || !info || !target_ || !targetStock_ || !BassHasStore(stock) || !BassHasStore(targetStock_))
        return kSlErrGeneral;
    if (SmallestUsable(gouge_) < kModelCompTolEps && SmallestUsable(uncut_) < kModelCompTolEps)
        return kSlErrGeneral;
    // Tiles are matched by index, so a design stock on another grid would compare wrong places.
    if (!SameGrid(stock, targetStock_))
        return kSlErrGeneral;
    ModelCompTolerances check;
    check.Build(gouge_, uncut_);
    if (check.merged.empty())
        return kSlErrGeneral;
    const CompWindow window = WindowOf(stock, area_.get());
    // The design is const, yet its triangles must be moved and given a tree, so the work is done
    // on a copy that every return path frees.
    std::unique_ptr<tagfacets, FacetsDeleter> copy(slCopyFacets(target_));
    if (!copy)
        return kSlErrGeneral;
    tagSLm4x4s toStock = stock->MatPlacementInv;
    if (placement_)
        toStock = slM4x4Concate(*placement_, toStock);
    tagSLm4x4s shift;
    const txpos& o = stock->BassOriginInWorld;
    slM4x4pTransn(&shift, -o.x, -o.y, -o.z);
    toStock = slM4x4Concate(toStock, shift);
    if (const long status = slMultiM4x4Facets(copy.get(), &toStock); status != 0)
        return status;
    // The tree is built after the move because it has to enclose the triangles where they now lie.
    if (const long status = slBuildAABBTreeModelFacets(copy.get()); status != 0)
        return status;

    BassThreadPool& pool = BassThreadPool::Instance();
    const int tasks = std::max<int>(1, static_cast<int>(pool.Size()));
    info->Initialize(stock->pTiles->nTileCntX, stock->pTiles->nTileCntY, tasks);
    CBassTilePicker picker(window);
    const TaskInput input{stock, copy.get(), targetStock_, info, &picker, window};
    // Earlier pool work must finish before the bars are marked and rewritten.
    pool.WaitAll();
    BassMarkStockRewritten(*stock->pTiles); // the workers write comparison codes into its bars
    std::vector<std::unique_ptr<ModelCompWorker>> workers;
    for (int k = 0; k < tasks; ++k)
        workers.push_back(std::make_unique<ModelCompWorker>(input, k, gouge_, uncut_));
    for (auto& w : workers) {
        // The pool receives a bare pointer; the workers vector keeps the object alive until the
        // wait below.
        ModelCompWorker* worker = w.get();
        pool.Push(0, [worker](int32_t) { worker->Run(); });
    }
    // The workers use the picker, the facet copy and this frame's records, so nothing may be
    // released before they finish.
    pool.WaitAll();
    workers.clear();
    copy.reset();
    // Needs the complete result, since a tile is judged by its neighbours, which other tasks may
    // have handled.
    info->FilterIsolatedTiles(stock->pTiles->pStore);
    return 0;
}
