// The exact envelope of an arc cut in the 5-axis grid: the arc sampled, split at its quadrants
// and each piece swept as a revolved section of the tool.
#include "gridstock/five_axis_arc.h"

#include <algorithm>
#include <cmath>

#include "gridstock/five_axis_cut.h"
#include "sl_angle.h"
#include "sl_vec.h"

namespace {

constexpr double kQuarter = kPi / 2;
constexpr double kTenthDegree = 0.0017453292519943296;
constexpr int kBodyPoints = 36;

// The quadrant of an angle in its plane, 0 to 3.
int quadrantOf(double t)
{
    double a = std::fmod(t, 2 * kPi);
    if (a < 0)
        a += 2 * kPi;
    return std::clamp(static_cast<int>(a / kQuarter), 0, 3);
}

bool onBoundary(double t) { return std::fabs(std::fmod(t, kQuarter)) < 0.001; }

// The quadrant boundary a clockwise step from quadrant `from` into `to` crossed.
double crossedBoundary(int from, int to, double step)
{
    if (from == 1 && to == 0)
        return kQuarter;
    if (from == 2 && to == 1)
        return kPi;
    if (from == 3 && to == 2)
        return -kQuarter;
    if (from == 0 && to == 3)
        return 0;
    return step - std::fmod(step, kQuarter);
}

// One piece's solids are laid into the grid one at a time.
struct ArcPieceBuilder {
    const ArcToolSection& tool;
    const ArcSweep& sweep;
    txpos centre; // arc frame

    double side() const { return (sweep.arcClass & kArcToolNegative) ? -1.0 : 1.0; }
    // A point at a radial distance from the arc centre, at an angle and a height above the tip.
    txpos at(double radial, double angle, double h, double above) const
    {
        return grdArcModelOf(sweep.arcClass, {centre.x + radial * std::cos(angle), centre.y + radial * std::sin(angle),
                                              h + side() * above});
    }
    // A point of the tool body at a sample: ring radius r at local angle a.
    txpos bodyPoint(int32_t sample, double r, double a, double above) const
    {
        const double t = sweep.sampleAngle[sample];
        const txpos& p = sweep.samplePoint[sample];
        const double x = r * std::cos(a), y = r * std::sin(a);
        return grdArcModelOf(sweep.arcClass, {p.x + x * std::cos(t) - y * std::sin(t),
                                              p.y + x * std::sin(t) + y * std::cos(t), p.z + side() * above});
    }
    void quad(const txpos& a, const txpos& b, const txpos& c, const txpos& d, const txpos& inside, int32_t level) const
    {
        txpos n = slvec::Cross(slvec::Sub(c, a), slvec::Sub(d, b));
        const txpos mid{(a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2};
        if (slvec::Dot(n, slvec::Sub(mid, inside)) < 0)
            n = {-n.x, -n.y, -n.z};
        const double len = std::sqrt(slvec::Dot(n, n));
        if (!(len > 0))
            return;
        n = {n.x / len, n.y / len, n.z / len};
        const txpos t1[3] = {a, b, c}, t2[3] = {a, c, d};
        grdSweepModelTriangle(t1, n, level);
        grdSweepModelTriangle(t2, n, level);
    }
    // The whole tool body at a sample: 36 sectors per level and the top disk.
    void grdArcToolBody(int32_t sample) const
    {
        const size_t levels = tool.radius.size();
        const txpos inside = bodyPoint(sample, 0, 0, tool.height.back() / 2);
        for (size_t l = 0; l + 1 < levels; ++l)
            for (int j = 0; j < kBodyPoints; ++j) {
                const double a = j * kArcAngleStep, b = (j + 1) * kArcAngleStep;
                quad(bodyPoint(sample, tool.radius[l], a, tool.height[l]), bodyPoint(sample, tool.radius[l], b, tool.height[l]),
                     bodyPoint(sample, tool.radius[l + 1], b, tool.height[l + 1]),
                     bodyPoint(sample, tool.radius[l + 1], a, tool.height[l + 1]), inside, static_cast<int32_t>(l + 1));
            }
        const double top = tool.height.back(), r = tool.radius.back();
        const txpos hub = bodyPoint(sample, 0, 0, top);
        for (int j = 0; j < kBodyPoints; ++j)
            quad(hub, bodyPoint(sample, r, j * kArcAngleStep, top), bodyPoint(sample, r, (j + 1) * kArcAngleStep, top), hub,
                 inside, static_cast<int32_t>(levels - 1));
    }
    // The tool's closed radial section, turned about the arc axis from sample a to b; radii
    // inside the arc centre are clipped to it.
    void grdArcSweepBands(int32_t first, int32_t last) const
    {
        struct Corner {
            double radial, height;
            int32_t level;
        };
        std::vector<Corner> outline;
        const double R = sweep.arcRadius;
        for (size_t l = 0; l < tool.radius.size(); ++l)
            outline.push_back({R + tool.radius[l], tool.height[l], static_cast<int32_t>(l)});
        for (size_t l = tool.radius.size(); l-- > 0;)
            outline.push_back({std::max(0.0, R - tool.radius[l]), tool.height[l], static_cast<int32_t>(l)});
        for (int32_t i = first; i < last; ++i) {
            const double t0 = sweep.sampleAngle[i], t1 = sweep.sampleAngle[i + 1], h = sweep.samplePoint[i].z;
            const txpos inside = at(R, (t0 + t1) / 2, h, tool.height.back() / 2);
            for (size_t k = 0; k < outline.size(); ++k) {
                const Corner& a = outline[k];
                const Corner& b = outline[(k + 1) % outline.size()];
                quad(at(a.radial, t0, h, a.height), at(b.radial, t0, h, b.height), at(b.radial, t1, h, b.height),
                     at(a.radial, t1, h, a.height), inside, std::max(a.level, b.level));
            }
        }
    }
};

} // namespace

txpos grdArcFrameOf(uint32_t arcClass, const txpos& m)
{
    if (arcClass & kArcAxisY)
        return {m.z, m.x, m.y};
    if (arcClass & kArcAxisX)
        return {m.y, m.z, m.x};
    return m;
}

txpos grdArcModelOf(uint32_t arcClass, const txpos& a)
{
    if (arcClass & kArcAxisY)
        return {a.y, a.z, a.x};
    if (arcClass & kArcAxisX)
        return {a.z, a.x, a.y};
    return a;
}

txpos grdArcLocalToWorld(uint32_t arcClass, double angle, const txpos& local)
{
    const double z = (arcClass & kArcToolNegative) ? -local.z : local.z;
    const txpos a{local.x * std::cos(angle) - local.y * std::sin(angle), local.x * std::sin(angle) + local.y * std::cos(angle),
                  z};
    if (arcClass & kArcAxisZ)
        return a;
    if (arcClass & kArcAxisY)
        return {a.y, a.z, a.x};
    if (arcClass & kArcAxisX)
        return {a.z, a.x, a.y};
    return {0, 0, 0};
}

bool grdSampleArc(ArcSweep& w, uint32_t arcClass, const txpos& startModel, const txpos& endModel, const txpos& centreModel)
{
    w.arcClass = arcClass;
    w.sampleCount = 0;
    w.segmentBreaks.clear();
    // the sweep always runs clockwise: a counter-clockwise arc is swept from its end
    const bool reversed = (arcClass & kArcCounterClockwise) != 0;
    const txpos s = grdArcFrameOf(arcClass, reversed ? endModel : startModel);
    const txpos e = grdArcFrameOf(arcClass, reversed ? startModel : endModel);
    const txpos c = grdArcFrameOf(arcClass, centreModel);
    w.arcRadius = std::hypot(s.x - c.x, s.y - c.y);
    if (!(w.arcRadius > 1e-10) || !std::isfinite(w.arcRadius))
        return false;
    const double ts = std::atan2(s.y - c.y, s.x - c.x);
    double te = std::atan2(e.y - c.y, e.x - c.x);
    if (std::fabs(e.x - s.x) < 1e-10 && std::fabs(e.y - s.y) < 1e-10)
        te = ts - 2 * kPi;
    else if (te > ts)
        te -= 2 * kPi;
    w.startAngle = ts, w.endAngle = te, w.sweepAngle = te - ts;
    w.heightChange = e.z - s.z;
    w.heightRate = std::fabs(w.sweepAngle) < 1e-10 ? 0 : w.heightChange / w.sweepAngle;
    const auto put = [&](double t, double h) {
        w.sampleAngle[w.sampleCount] = t;
        w.samplePoint[w.sampleCount] = {c.x + w.arcRadius * std::cos(t), c.y + w.arcRadius * std::sin(t), h};
        ++w.sampleCount;
    };
    put(ts, s.z);
    w.segmentBreaks.push_back(0);
    int previous = quadrantOf(ts);
    bool mark = onBoundary(ts);
    for (int k = 1;; ++k) {
        const double step = ts - k * w.angleStep;
        if (step <= te + kTenthDegree)
            break;
        if (w.sampleCount >= kArcMaxSamples - 1)
            return false;
        const double h = std::fabs(w.heightChange) > 1e-10 ? s.z + (step - ts) * w.heightRate : e.z;
        const int q = quadrantOf(step);
        if (q == previous || mark) {
            put(step, h);
            mark = onBoundary(step);
        } else {
            put(crossedBoundary(previous, q, step), h);
            mark = true;
        }
        if (mark)
            w.segmentBreaks.push_back(w.sampleCount - 1);
        previous = q;
    }
    put(te, e.z);
    if (w.segmentBreaks.back() != w.sampleCount - 1)
        w.segmentBreaks.push_back(w.sampleCount - 1);
    return true;
}

long grdCutArcEnvelope(const ArcToolSection& tool, uint32_t arcClass, const txpos& start, const txpos& end,
                       const txpos& centre, ArcSweep* out)
{
    ArcSweep local;
    ArcSweep& w = out ? *out : local;
    w.solidsTransferred = 0;
    if (tool.radius.size() < 2 || tool.radius.size() != tool.height.size() ||
        !grdSampleArc(w, arcClass, start, end, centre))
        return kEngErrWrite;
    w.toolRadius = *std::max_element(tool.radius.begin(), tool.radius.end());
    const ArcPieceBuilder piece{tool, w, grdArcFrameOf(arcClass, centre)};
    const bool open = w.arcRadius > w.toolRadius + 0.01;
    for (size_t i = 0; i + 1 < w.segmentBreaks.size(); ++i) {
        const int32_t a = w.segmentBreaks[i], b = w.segmentBreaks[i + 1];
        if (open) {
            // one closed solid: the bodies at the ends and the bands between them
            piece.grdArcToolBody(a);
            piece.grdArcSweepBands(a, b);
            piece.grdArcToolBody(b);
            grdMergeSweptCells();
            ++w.solidsTransferred;
            continue;
        }
        // the tool covers the arc centre: the bodies and the clipped bands one by one
        piece.grdArcToolBody(a);
        grdMergeSweptCells();
        piece.grdArcSweepBands(a, b);
        grdMergeSweptCells();
        piece.grdArcToolBody(b);
        grdMergeSweptCells();
        w.solidsTransferred += 3;
    }
    return 0;
}
