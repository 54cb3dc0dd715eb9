// Measuring the stock: the thickness through a picked face (along the face's inward normal or
// a typed direction: material to where it ends, or air to where material starts again) and
// the distance between two elements (points, lines, planes). Material is tested point by
// point, a tiny triangle against the tile stock's tiles or the cell under the point in the
// grid; a march of a quarter tile (a quarter cell, half a height unit) finds the change, a
// bisection places it.
#include "view/view_measure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "gui_measure.h"
#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_collision.h"
#include "sl_bass_pick.h"
#include "sl_bass_pool.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_vec.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kTiny = 1e-10;
constexpr double kProbeSize = 1e-3; // edge of the probe triangle, mm
constexpr int kBisections = 40;
constexpr long kMeasured = 1, kNoThickness = 2, kNoDirection = 3;

struct Measure {
    int16_t thickMode = 0, directionMode = 0;
    txpos direction{0, 0, 1};
    int32_t kinds[2] = {0, 0};
    txpos points[2]{}, directions[2]{};
    int16_t firstActive = 1;
};
Measure g_measure;

using slvec::Add;
using slvec::Cross;
using slvec::Dot;
using slvec::Length;
using slvec::Scale;
using slvec::Sub;

// Makes v a unit vector; false for a zero or non-finite one.
bool unit(txpos* v)
{
    const double l = Length(*v);
    if (!(l > kTiny) || !std::isfinite(l))
        return false;
    *v = slvec::Unit(*v);
    return true;
}
txpos tailPoint(const tagGUIPackParams* b, int at) { return {b->trailDbls[at], b->trailDbls[at + 1], b->trailDbls[at + 2]}; }
void putTail(tagGUIPackParams* b, int at, const txpos& p)
{
    b->trailDbls[at] = p.x;
    b->trailDbls[at + 1] = p.y;
    b->trailDbls[at + 2] = p.z;
}

// The stock a measurement runs through, tested point by point; `change` marches along a
// line in steps no longer than the thinnest thing the stock can hold and bisects the step
// where the test turns.
class Material {
public:
    virtual ~Material() = default;
    virtual bool ready() const = 0;
    virtual bool at(const txpos& p) const = 0;
    double step() const { return step_; }
    bool inBox(const txpos& p) const
    {
        const double e = step_;
        return p.x >= box_[0].x - e && p.y >= box_[0].y - e && p.z >= box_[0].z - e && p.x <= box_[1].x + e &&
               p.y <= box_[1].y + e && p.z <= box_[1].z + e;
    }
    // From p along d: the first point where the material test turns to `until`; false when
    // the line leaves the stock's box first.
    virtual bool change(const txpos& p, const txpos& d, bool until, txpos* out) const
    {
        double lo = 0, hi = step_;
        for (;; lo = hi, hi += step_) {
            const txpos q = Add(p, Scale(d, hi));
            if (!inBox(q))
                return false;
            if (at(q) == until)
                break;
        }
        for (int i = 0; i < kBisections; ++i) {
            const double mid = 0.5 * (lo + hi);
            (at(Add(p, Scale(d, mid))) == until ? hi : lo) = mid;
        }
        *out = Add(p, Scale(d, until ? hi : lo));
        return true;
    }

protected:
    double step_ = 0;
    txpos box_[2]{};
};

// The picked work's tile stock: a tiny triangle tested against its tiles.
class TileMaterial final : public Material {
public:
    explicit TileMaterial(SLbass* stock) : stock_(stock)
    {
        step_ = std::max(slGetBassTileSize(stock_) * 0.25, 1e-3);
        slMinMaxBassInWorld(&box_[0], &box_[1], stock_);
        probe_ = slCreateFacets(1);
        if (!probe_)
            return;
        slInputFposFacets(probe_, 0, txpos{0, 0, 0}, txpos{kProbeSize, 0, 0}, txpos{0, kProbeSize, 0},
                          txpos{0, 0, 1}, txpos{0, 0, 1}, txpos{0, 0, 1}, 0, 0);
        slBuildAABBTreeModelFacets(probe_);
    }
    ~TileMaterial() override { slDestroyFacets(probe_); }
    TileMaterial(const TileMaterial&) = delete;
    TileMaterial& operator=(const TileMaterial&) = delete;

    bool ready() const override { return probe_ != nullptr; }
    bool at(const txpos& p) const override
    {
        tagSLm4x4s placement{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, p.x, p.y, p.z, 1}};
        return slColBassXFacets(stock_, probe_, &placement, 0) > 0;
    }
    // The tiles' own surface: the probe sees a wall only to its tile's edge, the surface
    // where it runs inside the tile.
    bool change(const txpos& p, const txpos& d, bool until, txpos* out) const override
    {
        slBassThreadPoolWait(); // the cuts still queued are part of the wall
        double distance = 0;
        return slCalcThicknessBass(stock_, p, d, until ? kBassFirstSurface : kBassLeaveMaterial, &distance, out) == 1;
    }

private:
    SLbass* stock_ = nullptr;
    tagfacets* probe_ = nullptr;
};

// The picked work's stock held by another engine, tested through the stock-engine slots.
class EngineMaterial final : public Material {
public:
    explicit EngineMaterial(int32_t work) : work_(work), slots_(stkSlots())
    {
        StockSampling s;
        ready_ = slots_.materialSampling && slots_.materialAt && slots_.materialSampling(work, &s);
        if (!ready_)
            return;
        cell_ = s.cellWidth;
        heightStep_ = s.heightStep;
        // a quarter of a cell across, half a height unit up: no cell and no span is stepped over
        step_ = std::min(0.25 * cell_, 0.5 * heightStep_);
        ready_ = step_ > kTiny && std::isfinite(step_);
        // the box runs through the outer cells' centres: their material reaches half a cell past
        const double half = 0.5 * cell_;
        box_[0] = Sub(s.min, txpos{half, half, 0});
        box_[1] = Add(s.max, txpos{half, half, 0});
    }
    bool ready() const override { return ready_; }
    bool at(const txpos& p) const override { return slots_.materialAt(work_, p); }
    // The outward normal of the face a view showed at p (p at the centre of its cell, as the
    // image's pick gives it): the top when nothing lies just above, else the side towards
    // the viewer whose neighbour cell is open at that height; p is moved onto that side.
    txpos faceAt(txpos* p, const txpos& towardViewer) const
    {
        if (!at(Add(*p, txpos{0, 0, 0.5 * heightStep_})))
            return {0, 0, 1};
        const txpos sides[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        txpos best{0, 0, 1};
        double facing = -2;
        for (const txpos& n : sides)
            if (!at(Add(*p, Scale(n, cell_))) && Dot(n, towardViewer) > facing) {
                facing = Dot(n, towardViewer);
                best = n;
            }
        if (facing > -2)
            *p = Add(*p, Scale(best, 0.5 * cell_));
        return best;
    }

private:
    int32_t work_;
    const StockEngineSlots& slots_;
    bool ready_ = false;
    double cell_ = 0, heightStep_ = 0;
};

// The material of the picked work: its tile stock, else the stock another engine holds for
// it; null when it has neither.
std::unique_ptr<Material> materialOf(int32_t work)
{
    if (SLbass* stock = wrkTileBassOf(work))
        return std::make_unique<TileMaterial>(stock);
    auto grid = std::make_unique<EngineMaterial>(work);
    return grid->ready() ? std::move(grid) : nullptr;
}

// The nearest points of two elements (kind 0 point, 1 line, 2 plane); false when they have
// none (a line crossing a plane, two crossing planes): their angle is the value then.
bool nearest(int ka, txpos pa, txpos da, int kb, txpos pb, txpos db, txpos* qa, txpos* qb)
{
    if (ka > kb) {
        std::swap(ka, kb);
        std::swap(pa, pb);
        std::swap(da, db);
        std::swap(qa, qb);
    }
    *qa = pa;
    *qb = pb;
    if (ka == 0 && kb == 0)
        return true;
    if (ka == 0 && kb == 1) {
        *qb = Add(pb, Scale(db, Dot(Sub(pa, pb), db)));
        return true;
    }
    if (ka == 0 && kb == 2) {
        *qb = Sub(pa, Scale(db, Dot(Sub(pa, pb), db)));
        return true;
    }
    if (ka == 1 && kb == 1) {
        const txpos w = Sub(pa, pb);
        const double b = Dot(da, db), d = Dot(da, w), e = Dot(db, w), den = 1 - b * b;
        if (den < kTiny) { // parallel: any point of a against its foot on b
            *qb = Add(pb, Scale(db, e));
            return true;
        }
        *qa = Add(pa, Scale(da, (b * e - d) / den));
        *qb = Add(pb, Scale(db, (e - b * d) / den));
        return true;
    }
    // a line or a plane against a plane: only when parallel to it
    const bool parallel = ka == 1 ? std::fabs(Dot(da, db)) < 1e-9 : Length(Cross(da, db)) < 1e-9;
    if (!parallel)
        return false;
    *qb = Sub(pa, Scale(db, Dot(Sub(pa, pb), db)));
    return true;
}

// Degrees between two elements without nearest points: between the normals of two planes,
// between a line and a plane.
double angleOf(int ka, const txpos& a, int kb, const txpos& b)
{
    const double between = std::acos(std::clamp(std::fabs(Dot(a, b)), 0.0, 1.0)) * 180 / kPi;
    return ka == kb ? between : 90 - between;
}

} // namespace

ViewPickPoint& viewLastPick()
{
    static ViewPickPoint pick;
    return pick;
}

void viewRecordPick(int32_t work)
{
    ViewPickPoint& p = viewLastPick();
    p = ViewPickPoint{};
    SLbass* stock = wrkTileBassOf(work);
    if (stock && slBassPickGetCoord(stock, &p.point, &p.normal) == 0) {
        p.valid = true;
        p.work = work;
    }
}

void viewRecordGridPick(int32_t work, const txpos& world, const txpos& towardViewer)
{
    ViewPickPoint& p = viewLastPick();
    p = ViewPickPoint{true, work, world, {0, 0, 1}};
    const EngineMaterial grid(work);
    if (grid.ready())
        p.normal = grid.faceAt(&p.point, towardViewer);
}

long guiInitMeasureThick(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    g_measure.thickMode = block->flags[0];
    g_measure.directionMode = block->flags[1];
    g_measure.direction = tailPoint(block, 0);
    return 0;
}

long guiPickMeasureThick(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    const ViewPickPoint& pick = viewLastPick();
    if (!pick.valid)
        return 0;
    const bool typed = block->flags[1] != 0;
    txpos d = typed ? tailPoint(block, 0) : Scale(pick.normal, -1);
    putTail(block, 0, pick.point);
    putTail(block, 3, pick.point);
    if (!unit(&d))
        return kNoDirection;
    putTail(block, 6, d);
    const std::unique_ptr<Material> material = materialOf(pick.work);
    if (!material || !material->ready())
        return kNoThickness;
    // mode 0 runs through the material to where it ends; mode 1 through the air in front of
    // the face to where material starts again, from just off the face (a typed direction is
    // taken as it is in both)
    const bool throughMaterial = block->flags[0] == 0;
    const txpos dir = throughMaterial || typed ? d : Scale(d, -1);
    const txpos from = throughMaterial ? pick.point : Add(pick.point, Scale(pick.normal, material->step() * 0.5));
    txpos second{};
    if (!material->change(from, dir, !throughMaterial, &second))
        return kNoThickness;
    putTail(block, 3, second);
    putTail(block, 6, dir);
    return kMeasured;
}

long guiInitMeasureTwoElm(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    for (int e = 0; e < 2; ++e) {
        g_measure.kinds[e] = std::clamp(block->ints[e], 0, 2);
        g_measure.points[e] = tailPoint(block, 6 * e);
        g_measure.directions[e] = tailPoint(block, 6 * e + 3);
    }
    g_measure.firstActive = block->flags[0];
    return 0;
}

long guiPickMeasureTwoElm(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    const int active = block->flags[0] ? 0 : 1;
    if (block->flags[1] == 0) {
        const ViewPickPoint& pick = viewLastPick();
        if (!pick.valid)
            return 0;
        putTail(block, 6 * active, pick.point);
        if (block->ints[active] == 2)
            putTail(block, 6 * active + 3, pick.normal);
    }
    int kinds[2];
    txpos p[2], d[2];
    for (int e = 0; e < 2; ++e) {
        kinds[e] = std::clamp(block->ints[e], 0, 2);
        p[e] = tailPoint(block, 6 * e);
        d[e] = tailPoint(block, 6 * e + 3);
        if (kinds[e] > 0 && !unit(&d[e]))
            return kNoThickness;
    }
    txpos q[2];
    if (!nearest(kinds[0], p[0], d[0], kinds[1], p[1], d[1], &q[0], &q[1])) {
        block->dbls[0] = angleOf(kinds[0], d[0], kinds[1], d[1]);
        block->flags[0] = 1;
        return kMeasured;
    }
    block->dbls[0] = Length(Sub(q[1], q[0]));
    block->flags[0] = 0;
    putTail(block, 12, q[0]);
    putTail(block, 15, q[1]);
    return kMeasured;
}
