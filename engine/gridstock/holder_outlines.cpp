// The holder outlines of the 3-axis grid's holder check, kept for the holder buffer.
#include "gridstock/holder_outlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/engine_lock.h"
#include "gridstock/cell_walks.h"
#include "gridstock/grid_model.h"
#include "gui_view_colours.h"
#include "tools/cut_profile.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "tx_math.h"

namespace {

constexpr int32_t kStride = 3;
constexpr size_t kMostSteps = 2000000; // what the view's point buffers hold
constexpr double kSameRadius = 1e-10;
constexpr double kRingSectorDegrees = 15.0;
constexpr double kFillSpacing = 3.5; // steps between filled circles

double ringRadius(const CutToolProfile& p, int r) { return std::hypot(p.ring[r][0], p.ring[r][kProfileRing]); }

// The spread of a filled circle's points over its band: entry 10 b + i.
double bandFraction(int j)
{
    static constexpr int kD1[10] = {0, 9, 5, 2, 8, 3, 7, 4, 6, 1};
    static constexpr int kD2[10] = {0, 5, 9, 2, 7, 3, 8, 4, 1, 6};
    const int entry = j % 100;
    return (kD1[entry % 10] * 10 + kD2[entry / 10]) / 100.0;
}

HolderOutlineStep cellOf(const HolderOutlineScale& s, double x, double y, double z)
{
    return {static_cast<int32_t>(std::lround(x * s.cellsPerMm)), static_cast<int32_t>(std::lround(y * s.cellsPerMm)),
            static_cast<int32_t>(std::lround(z * s.unitsPerMm))};
}

// One outline being walked: the point reached, with the steps that led there.
class OutlineWalk {
public:
    OutlineWalk(const HolderOutlineScale& scale, HolderOutline& out) : scale_(scale), out_(out) {}

    void start(HolderOutlineStep p)
    {
        out_.origin = at_ = p;
        out_.steps = {{0, 0, 0}};
    }
    // A walk from the point reached to p in strides; one that does not fit is left out.
    void joinTo(HolderOutlineStep p)
    {
        const int32_t longer = std::max(std::abs(p.dx - at_.dx), std::abs(p.dy - at_.dy));
        buffer_.resize(static_cast<size_t>(longer / kStride + 3));
        const int32_t count = grdLineStepsBy(buffer_.data(), static_cast<int32_t>(buffer_.size()), at_.dx, at_.dy,
                                             at_.dh, p.dx, p.dy, p.dh, kStride);
        if (count < 1 || out_.steps.size() + static_cast<size_t>(count) - 1 > kMostSteps)
            return;
        for (int32_t i = 1; i < count; ++i) {
            const CellStep& s = buffer_[static_cast<size_t>(i)];
            out_.steps.push_back({s.dx, s.dy, s.dz});
            at_.dx += s.dx, at_.dy += s.dy, at_.dh += s.dz;
        }
    }
    void joinTo(double x, double y, double z) { joinTo(cellOf(scale_, x, y, z)); }
    HolderOutlineStep& reached() { return at_; }
    std::vector<HolderOutlineStep>& steps() { return out_.steps; }

private:
    const HolderOutlineScale& scale_;
    HolderOutline& out_;
    HolderOutlineStep at_{};
    std::vector<CellStep> buffer_;
};

struct RingRange {
    int first, end; // rings first .. end - 1
    double lift;    // mm added to every height
};

void walkRing(OutlineWalk& walk, const CutToolProfile& p, int r, double lift)
{
    const double z = p.z[r] + lift;
    for (int k = 1; k < kProfileRing; ++k)
        walk.joinTo(p.ring[r][k], p.ring[r][kProfileRing + k], z);
    walk.joinTo(p.ring[r][0], p.ring[r][kProfileRing], z);
}

// The band between rings r and r + 1 crossed by a closed zigzag: even points on ring r, odd
// ones on the next. The walk stands on its first point, ring r's point 0.
void walkZigzag(OutlineWalk& walk, const CutToolProfile& p, int r, double lift)
{
    for (int k = 1; k <= kProfileRing; ++k) {
        const int at = k % kProfileRing, ring = at % 2 == 0 ? r : r + 1;
        walk.joinTo(p.ring[ring][at], p.ring[ring][kProfileRing + at], p.z[ring] + lift);
    }
}

// The band of a descending move where the holder widens by more than a step: circles at
// equal steps of radius and height, nothing when the band is shorter than the spacing.
void fillWidening(OutlineWalk& walk, const CutToolProfile& p, int r, double lift, const HolderOutlineScale& scale)
{
    const double a = ringRadius(p, r), b = p.z[r] + lift, c = ringRadius(p, r + 1), d = p.z[r + 1] + lift;
    const double length = std::hypot(c - a, d - b), spacing = kFillSpacing * scale.step;
    if (length <= spacing)
        return;
    const auto hundredths = static_cast<int64_t>(length * 100 / spacing);
    const int64_t bands = hundredths / 100 - (hundredths % 100 < 11 ? 1 : 0) + 1;
    for (int64_t k = 1; k <= bands; ++k) {
        const double t0 = static_cast<double>(k - 1) / bands, t1 = static_cast<double>(k) / bands;
        grdHolderRingInterpolate(a + t0 * (c - a), b + t0 * (d - b), a + t1 * (c - a), b + t1 * (d - b), scale.step,
                                 scale, &walk.reached(), walk.steps());
    }
}

void buildOutline(const CutToolProfile& p, RingRange rings, bool descending, const HolderOutlineScale& scale,
                  HolderOutline& out)
{
    out = {};
    if (rings.first < 0 || rings.first >= rings.end)
        return;
    OutlineWalk walk(scale, out);
    const int f = rings.first;
    walk.start(cellOf(scale, p.ring[f][0], p.ring[f][kProfileRing], p.z[f] + rings.lift));
    for (int r = f; r < rings.end; ++r) {
        if (r > f)
            walk.joinTo(p.ring[r][0], p.ring[r][kProfileRing], p.z[r] + rings.lift);
        walkRing(walk, p, r, rings.lift);
        if (r + 1 >= rings.end)
            break;
        if (descending && ringRadius(p, r + 1) - ringRadius(p, r) > scale.step)
            fillWidening(walk, p, r, rings.lift, scale);
        else
            walkZigzag(walk, p, r, rings.lift);
    }
}

// A user-defined profile's cutting moves: from the top of its cutting part (the first
// level at its full width), lifted one height unit off a level that does not go on
// straight up.
RingRange profileRings(const CutToolProfile& p, int holderStart, int end, double unit)
{
    int f = p.tipEnd;
    bool lift = true;
    while (f + 1 < holderStart && std::fabs(ringRadius(p, f + 1) - ringRadius(p, f)) <= kSameRadius)
        ++f, lift = false;
    if (f + 1 >= holderStart)
        lift = true;
    return {f, end, lift ? unit : 0.0};
}

} // namespace

double grdHolderOutlineStep(double cellsPerMm) { return std::min(7.5 / cellsPerMm, 10.0); }

int32_t grdHolderRingInterpolate(double a, double b, double c, double d, double step, const HolderOutlineScale& scale,
                                 HolderOutlineStep* previous, std::vector<HolderOutlineStep>& steps)
{
    const auto f = static_cast<int64_t>(a * 2 * kPi * 100 / step);
    int64_t count = f / 100 + (f % 100 > 10 ? 1 : 0);
    if (count < 4)
        count = 4;
    const double angleStep = 360.0 / static_cast<double>(count);
    for (int64_t j = 0; j < count && steps.size() < kMostSteps; ++j) {
        const double t = bandFraction(static_cast<int>(j));
        const double radius = a + t * (c - a), height = b + t * (d - b);
        const double angle = static_cast<double>(j) * angleStep;
        const double sector = std::floor(angle / kRingSectorDegrees);
        const double within = std::trunc((angle - sector * kRingSectorDegrees) / kRingSectorDegrees * 100) / 100;
        const double a0 = sector * kRingSectorDegrees * kPi / 180;
        const double a1 = (sector + 1) * kRingSectorDegrees * kPi / 180;
        const double x = radius * (std::cos(a0) + within * (std::cos(a1) - std::cos(a0)));
        const double y = radius * (std::sin(a0) + within * (std::sin(a1) - std::sin(a0)));
        const HolderOutlineStep p = cellOf(scale, x, y, height);
        const HolderOutlineStep delta{p.dx - previous->dx, p.dy - previous->dy, p.dh - previous->dh};
        if ((delta.dx != 0 || delta.dy != 0 || delta.dh != 0) || steps.empty())
            steps.push_back(delta);
        *previous = p;
    }
    return static_cast<int32_t>(steps.size());
}

HolderOutlines grdBuildHolderOutlines(const CutToolProfile& p, bool userDefined, const HolderOutlineScale& scale)
{
    HolderOutlines out;
    out.cellsPerMm = scale.cellsPerMm;
    out.unitsPerMm = scale.unitsPerMm;
    const int holderStart = p.holderStart, end = std::min(p.levelCount, kProfileLevels);
    if (holderStart < 1 || end - holderStart < 1 || !(scale.cellsPerMm > 0) || !(scale.unitsPerMm > 0))
        return out;
    // from the top of the tool, where the holder's bottom face begins
    const RingRange holder{holderStart - 1, end, 0.0};
    buildOutline(p, holder, false, scale, out.lists[kHolderOutlineLevel]);
    buildOutline(p, holder, true, scale, out.lists[kHolderOutlineDescending]);
    if (userDefined) {
        const RingRange profile = profileRings(p, holderStart, end, 1 / scale.unitsPerMm);
        buildOutline(p, profile, false, scale, out.lists[kHolderOutlineProfileLevel]);
        buildOutline(p, profile, true, scale, out.lists[kHolderOutlineProfileDescending]);
    }
    return out;
}

namespace {

// What the outlines are built from: the grid's resolution, the kind and every level.
std::vector<double> outlineKey(const CutToolProfile& p, bool userDefined, const HolderOutlineScale& scale)
{
    const int end = std::clamp(p.levelCount, 0, kProfileLevels);
    std::vector<double> key{scale.cellsPerMm, scale.unitsPerMm, userDefined ? 1.0 : 0.0, double(p.holderStart),
                            double(p.tipEnd), double(end)};
    for (int r = 0; r < end; ++r) {
        key.push_back(p.z[r]);
        key.insert(key.end(), p.ring[r], p.ring[r] + 2 * kProfileRing);
    }
    return key;
}

} // namespace

void grdKeepHolderOutlines(const tagToolList& tool)
{
    txHolderDdabuf3Setting display;
    guiGetHolderDdabuf3Setting(display);
    const GridStock& g = grdModel();
    if (!display.enabled || !(g.sx > 0) || !(g.hs > 0))
        return;
    const HolderOutlineScale scale{g.sx, g.hs, grdHolderOutlineStep(g.sx)};
    const bool userDefined = tool.kind == kToolUserDef;
    static std::vector<double> kept;
    std::vector<double> key = outlineKey(toolShapeBlock(), userDefined, scale);
    if (key == kept && viewHolderOutlines().tool == &tool)
        return;
    kept = std::move(key);
    CEngineLockGuard guard; // the views draw them
    viewHolderOutlines() = grdBuildHolderOutlines(toolShapeBlock(), userDefined, scale);
    viewHolderOutlines().tool = &tool;
}
