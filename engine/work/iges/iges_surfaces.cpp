// The IGES import's surfaces: parametric spline, rational B-spline and plane surfaces evaluated
// and sampled column by column, trimmed surfaces with their loops.
#include "work/iges/iges_surfaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine_status.h"
#include "work/iges/iges_curves.h"

namespace {

constexpr double kPlaneZero = 1e-10;
constexpr long kSplineFloor = 128;
constexpr double kUntrimmedShare = 0.75;
constexpr double kTrimBoxWidening = 0.025;
// A sampled side never holds more positions than a trim table side can.
constexpr double kMaxPositions = 1 << 22;

struct Loops {
    const IgesPointList* outer = nullptr; // null: the domain is the outer boundary
    std::vector<IgesPointList> inner;
};

bool stopped(const IgesReader& reader) { return reader.result != 0 || reader.cancelled; }

// lo, lo + step, ... each limited to hi, the last exactly hi (or, open, the last below or at hi).
bool positions(double lo, double hi, double step, bool closed, std::vector<double>& out)
{
    const double span = (hi - lo) / step;
    if (!(step > 0) || !std::isfinite(span) || span > kMaxPositions)
        return false;
    out.clear();
    const long count = closed ? static_cast<long>(std::ceil(span - 1e-9)) : static_cast<long>(std::floor(span + 1e-9));
    for (long k = 0; k <= count; ++k)
        out.push_back(std::min(lo + static_cast<double>(k) * step, hi));
    if (closed)
        out.back() = hi;
    return true;
}

// The pass-3 sample count of a surface from its share of the model's xy extent.
double relativeSteps(const IgesReader& reader, const IgesSampling& s)
{
    const auto ordinal = static_cast<size_t>(reader.surfaceOrdinal);
    if (ordinal >= s.extents.size() || !(s.modelExtentX > 0) || !(s.modelExtentY > 0))
        return 0;
    const IgesSurfaceExtent& e = s.extents[ordinal];
    return static_cast<double>(s.resolution) *
           std::max((e.maxx - e.minx) / s.modelExtentX, (e.maxy - e.miny) / s.modelExtentY);
}

// Columns of samples along the first parameter, strips between neighbouring columns.
struct SampleGrid {
    std::vector<double> columns, rows;
    double columnStep = 0, rowStep = 0;
    bool alongU = false; // columns at v values, rows at u values
};

void sampleGrid(IgesReader& reader, IgesSampling& sampling, const SampleGrid& grid, const IgesTrimTable* table,
                const IgesEvaluator& eval)
{
    std::vector<txpos> previous, current;
    for (size_t c = 0; c < grid.columns.size() && !stopped(reader); ++c) {
        current.clear();
        for (double r : grid.rows)
            current.push_back(grid.alongU ? eval(r, grid.columns[c]) : eval(grid.columns[c], r));
        if (c > 0 && grid.rows.size() > 1) {
            IgesStrip strip;
            strip.previous = &previous;
            strip.current = &current;
            strip.alongU = grid.alongU;
            strip.table = table;
            strip.evaluate = &eval;
            const double columnWidth = grid.columns[c] - grid.columns[c - 1];
            if (grid.alongU) {
                strip.u = grid.rows[0];
                strip.v = grid.columns[c - 1];
                strip.du = grid.rowStep;
                strip.dv = columnWidth;
            } else {
                strip.u = grid.columns[c - 1];
                strip.v = grid.rows[0];
                strip.du = columnWidth;
                strip.dv = grid.rowStep;
            }
            igesTriangulateStrip(strip, sampling.emit);
        }
        previous.swap(current);
    }
}

bool buildTable(IgesReader& reader, IgesTrimTable& table, const Loops& loops, const double range[4], double du,
                double dv)
{
    if (igesBuildTrimTable(table, loops.outer, loops.inner, range, du, dv) == 0)
        return true;
    reader.result = kEngNoMemory;
    return false;
}

void sampleRange(IgesReader& reader, IgesSampling& sampling, const double range[4], double du, double dv,
                 bool alongU, bool closedColumns, const Loops* loops, const IgesEvaluator& eval)
{
    SampleGrid grid;
    grid.alongU = alongU;
    grid.columnStep = alongU ? dv : du;
    grid.rowStep = alongU ? du : dv;
    const bool ok = alongU ? positions(range[2], range[3], dv, true, grid.columns) &&
                                 positions(range[0], range[1], du, true, grid.rows)
                           : positions(range[0], range[1], du, closedColumns, grid.columns) &&
                                 positions(range[2], range[3], dv, true, grid.rows);
    if (!ok) {
        reader.result = kEngNoMemory;
        return;
    }
    IgesTrimTable table;
    if (loops && !buildTable(reader, table, *loops, range, du, dv))
        return;
    sampleGrid(reader, sampling, grid, loops ? &table : nullptr, eval);
}

void igesSampleSplineSurface(IgesReader& reader, IgesSampling& sampling, const IgesEntry& entry, const Loops* loops)
{
    IgesSplineSurface s;
    if (!igesReadSplineSurface(reader, entry, s))
        return;
    const IgesMatrix m = igesComposeMatrix(reader, entry.matrix);
    const double range[4] = {s.tu.front(), s.tu.back(), s.tv.front(), s.tv.back()};
    if (reader.result != 0 || !(range[0] < range[1]) || !(range[2] < range[3]))
        return;
    double n = static_cast<double>(sampling.coarseSteps);
    if (reader.pass == 3)
        n = std::max(static_cast<double>(kSplineFloor), relativeSteps(reader, sampling) * (loops ? 1 : kUntrimmedShare));
    const IgesEvaluator eval = [&](double u, double v) { return igesEvalSplineSurface(s, m, u, v); };
    sampleRange(reader, sampling, range, (range[1] - range[0]) / n, (range[3] - range[2]) / n, false, true, loops,
                eval);
}

// Long thin trimmed surfaces get fewer steps along their short side.
void adjustForRatio(double q, double& du, double& dv)
{
    struct Row {
        double below;
        double factor;
    };
    static constexpr Row kNarrowU[] = {{0.0833, 10}, {0.1111, 7.5}, {0.1667, 5}, {0.333, 2.5}};
    static constexpr Row kNarrowV[] = {{12, 7.5}, {9, 5}, {6, 2.5}, {3, 1}};
    for (const Row& row : kNarrowU)
        if (q < row.below) {
            du *= row.factor;
            return;
        }
    if (q > 12) {
        dv *= 10;
        return;
    }
    for (const Row& row : kNarrowV)
        if (q > row.below) {
            dv *= row.factor;
            return;
        }
}

void igesSampleNurbsSurface(IgesReader& reader, IgesSampling& sampling, const IgesEntry& entry, const Loops* loops)
{
    IgesNurbsSurface s;
    if (!igesReadNurbsSurface(reader, entry, s))
        return;
    const IgesMatrix m = igesComposeMatrix(reader, entry.matrix);
    double range[4] = {s.u0, s.u1, s.v0, s.v1};
    if (reader.result != 0 || !(range[0] < range[1]) || !(range[2] < range[3]))
        return;
    // without an outer loop the domain bounds the surface: inner loops never narrow it
    if (loops && loops->outer) {
        std::vector<const IgesPointList*> all{loops->outer};
        for (const IgesPointList& loop : loops->inner)
            all.push_back(&loop);
        double box[4];
        {
            if (!igesTrimLoopBox(all, box) || !(box[0] < box[1]) || !(box[2] < box[3])) {
                sampling.loopMissing = true;
                sampling.warning = kIgesWarnSkipped;
                return;
            }
            const double wu = (box[1] - box[0]) * kTrimBoxWidening, wv = (box[3] - box[2]) * kTrimBoxWidening;
            range[0] = std::max(range[0], box[0] - wu);
            range[1] = std::min(range[1], box[1] + wu);
            range[2] = std::max(range[2], box[2] - wv);
            range[3] = std::min(range[3], box[3] + wv);
            if (!(range[0] < range[1]) || !(range[2] < range[3]))
                return;
        }
    }
    double n = static_cast<double>(sampling.coarseSteps);
    if (reader.pass == 3)
        n = std::max(n, relativeSteps(reader, sampling) * (loops ? 1 : kUntrimmedShare));
    double du = (range[1] - range[0]) / n, dv = (range[3] - range[2]) / n;
    if (reader.pass == 3 && loops)
        adjustForRatio((range[1] - range[0]) / (range[3] - range[2]), du, dv);
    const IgesEvaluator eval = [&](double u, double v) { return igesEvalNurbsSurface(s, m, u, v); };
    sampleRange(reader, sampling, range, du, dv, true, true, loops, eval);
}

void igesSamplePlane(IgesReader& reader, IgesSampling& sampling, const IgesEntry& entry, const Loops& loops)
{
    IgesPlane plane;
    if (!igesReadPlane(reader, entry, plane))
        return;
    const IgesMatrix m = igesComposeMatrix(reader, entry.matrix);
    if (reader.result != 0 || !igesPlaneUsable(plane))
        return;
    std::vector<const IgesPointList*> bounding;
    if (loops.outer)
        bounding.push_back(loops.outer);
    else
        for (const IgesPointList& loop : loops.inner)
            bounding.push_back(&loop);
    double box[4];
    if (!igesTrimLoopBox(bounding, box))
        return;
    const IgesEvaluator eval = [&](double x, double y) { return igesEvalPlane(plane, m, x, y); };
    sampleRange(reader, sampling, box, sampling.tolerance, sampling.tolerance, false, false, &loops, eval);
}

// A loop of the trimmed surface; false when it is missing (the surface is then skipped).
bool loadLoop(IgesReader& reader, IgesSampling& sampling, long pointer, bool modelSpace, IgesPointList& out)
{
    bool missing = false;
    if (!igesLoadTrimLoop(reader, pointer, sampling.curveSteps, modelSpace, out, missing))
        return false;
    if (missing)
        sampling.warning = kIgesWarnSkipped;
    return !missing;
}

void igesTrimmedSurface(IgesReader& reader, IgesSampling& sampling, const IgesEntry& entry)
{
    IgesTrimmedSurface trimmed;
    IgesEntry base;
    if (!igesReadTrimmedSurface(reader, entry, trimmed) || !igesReadDirectory(reader, trimmed.pts, base))
        return;
    if (base.type != 108 && base.type != 114 && base.type != 128)
        return;
    const bool modelSpace = base.type == 108;
    Loops loops;
    IgesPointList outer;
    // no outer loop (N1 = 0 or PTO = 0): the surface's domain bounds it
    if (trimmed.n1 != 0 && trimmed.pto != 0) {
        if (!loadLoop(reader, sampling, trimmed.pto, modelSpace, outer)) {
            sampling.skipped += reader.result == 0 ? 1 : 0;
            return;
        }
        loops.outer = &outer;
    }
    loops.inner.resize(trimmed.pti.size());
    for (size_t i = 0; i < trimmed.pti.size(); ++i)
        if (!loadLoop(reader, sampling, trimmed.pti[i], modelSpace, loops.inner[i])) {
            sampling.skipped += reader.result == 0 ? 1 : 0;
            return;
        }
    sampling.loopMissing = false;
    if (base.type == 108)
        igesSamplePlane(reader, sampling, base, loops);
    else if (base.type == 114)
        igesSampleSplineSurface(reader, sampling, base, &loops);
    else
        igesSampleNurbsSurface(reader, sampling, base, &loops);
    if (sampling.loopMissing && reader.result == 0)
        ++sampling.skipped;
}

txpos transformed(const IgesMatrix& m, double x, double y, double z)
{
    double p[3] = {x, y, z};
    igesTransformPoint(m, p);
    return txpos{p[0], p[1], p[2]};
}

// The patch index of a parameter: breaks[i] < t <= breaks[i + 1], 0 at or below the first.
size_t patchOf(const std::vector<double>& breaks, double t)
{
    const auto it = std::lower_bound(breaks.begin() + 1, breaks.end() - 1, t);
    return static_cast<size_t>(it - (breaks.begin() + 1));
}

double cubicIn(const double* c, double s) { return c[0] + s * (c[1] + s * (c[2] + s * c[3])); }

} // namespace

txpos igesEvalSplineSurface(const IgesSplineSurface& s, const IgesMatrix& m, double u, double v)
{
    u = std::min(u, s.tu.back());
    v = std::min(v, s.tv.back());
    const size_t i = patchOf(s.tu, u), j = patchOf(s.tv, v);
    const double su = u - s.tu[i], tv = v - s.tv[j];
    const double* c = &s.coefficients[(i * static_cast<size_t>(s.n) + j) * 48];
    double p[3];
    for (int k = 0; k < 3; ++k) {
        const double* a = c + 16 * k;
        p[k] = cubicIn(a, su) + tv * (cubicIn(a + 4, su) + tv * (cubicIn(a + 8, su) + tv * cubicIn(a + 12, su)));
    }
    return transformed(m, p[0], p[1], p[2]);
}

txpos igesEvalNurbsSurface(const IgesNurbsSurface& s, const IgesMatrix& m, double u, double v)
{
    thread_local std::vector<double> bu, bv;
    const long fu = igesBsplineBasis(s.s, s.m1 + 1, u, s.u1, bu);
    const long fv = igesBsplineBasis(s.t, s.m2 + 1, v, s.v1, bv);
    double p[3] = {0, 0, 0}, w = 0;
    const long rowLength = s.k1 + 1;
    for (long j = fv; j <= std::min(fv + s.m2, static_cast<long>(bv.size()) - 1); ++j) {
        for (long i = fu; i <= std::min(fu + s.m1, static_cast<long>(bu.size()) - 1); ++i) {
            const size_t k = static_cast<size_t>(j * rowLength + i);
            const double nw = bu[static_cast<size_t>(i)] * bv[static_cast<size_t>(j)] * s.weights[k];
            for (int c = 0; c < 3; ++c)
                p[c] += nw * s.points[3 * k + static_cast<size_t>(c)];
            w += nw;
        }
    }
    if (s.polynomial)
        w = 1;
    if (w == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return txpos{nan, nan, nan};
    }
    return transformed(m, p[0] / w, p[1] / w, p[2] / w);
}

bool igesPlaneUsable(const IgesPlane& plane) { return std::fabs(plane.c) >= kPlaneZero; }

txpos igesEvalPlane(const IgesPlane& plane, const IgesMatrix& m, double x, double y)
{
    const double a = std::fabs(plane.a) < kPlaneZero ? 0 : plane.a;
    const double b = std::fabs(plane.b) < kPlaneZero ? 0 : plane.b;
    return transformed(m, x, y, (plane.d - a * x - b * y) / plane.c);
}

void igesSampleSurfaceEntry(IgesReader& reader, IgesSampling& sampling, long, const IgesEntry& entry)
{
    if (stopped(reader))
        return;
    if (entry.type == 114)
        igesSampleSplineSurface(reader, sampling, entry, nullptr);
    else if (entry.type == 128)
        igesSampleNurbsSurface(reader, sampling, entry, nullptr);
    else if (entry.type == 144)
        igesTrimmedSurface(reader, sampling, entry);
}
