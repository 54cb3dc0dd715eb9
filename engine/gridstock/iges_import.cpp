// The IGES import into work 0's height grid: count the surfaces, measure their triangles,
// build the grid around the model, write them in, and save the work file when asked.
#include "gridstock/iges_import.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>
#include <string>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/path_registry.h"
#include "core/run_state.h"
#include "gridstock/cell_spans.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_stock_slots.h"
#include "gridstock/scan_convert.h"
#include "gui_engine.h"
#include "work/iges/iges_surfaces.h"
#include "stockengine/stock_engine.h"
#include "work/work_cut.h"
#include "work/work_placement.h"
#include "core/engine_status.h"

namespace {

constexpr long kImportFunction = 380;
constexpr long kReaderFunction = 170;
constexpr long kDefaultResolution = 800;
constexpr long kMinResolution = 128, kMaxResolution = 4000;
constexpr int kFlagWorkFileOutput = 7;
constexpr int kFlagVerticalFacets = 18;
constexpr uint64_t kDefaultModelMemory = 256ull << 20;
constexpr int kGuiTextPitch = 510;
constexpr double kEdgeOn = 1e-10; // below it a triangle's plan normal is taken as none

// The pass-2 step count by the number of surface entries.
long coarseStepsFor(long surfaces)
{
    if (surfaces <= 9)
        return 256;
    if (surfaces <= 49)
        return 128;
    if (surfaces <= 99)
        return 64;
    return surfaces <= 499 ? 42 : 32;
}

struct ImportState;
ImportState* g_current = nullptr; // the 5-axis raster callback has no context of its own
IgesImportCounts g_counts;
IgesProgressObserver g_observer = nullptr;
bool g_failed = false;
// Why the last import failed, in words, when the import itself found the cause.
std::wstring g_failureCause;

struct ImportState final : IgesSurfaceSink {
    IgesReader reader;
    IgesSampling sampling;
    bool boxSet = false;
    float box[6] = {};
    int gridMode = 0;
    long upwardTriangles = 0; // pass 2: triangles seen from above, not edge-on
    long lastOrdinal = -1, lastPercent = -1;
    std::vector<int32_t> tops; // 5-axis: the highest height unit per cell, -1 none
    std::vector<uint16_t> topShades;

    void surface(IgesReader& r, long pointer, const IgesEntry& entry) override
    {
        igesSampleSurfaceEntry(r, sampling, pointer, entry);
    }
    bool progress(IgesReader& r) override
    {
        const long total = std::max(r.surfaceTotal, 1L);
        return post(r.surfaceOrdinal * 100 / (2 * total));
    }
    bool post(long percent)
    {
        engPostToFrame(kWmEngineProgress, static_cast<WPARAM>(percent), 0);
        if (g_observer)
            g_observer(percent);
        return stkCancelRequest().exchange(0) != 0;
    }
    void measure(const txpos c[3]);
    void raster(const txpos c[3]);
};

bool finite(const txpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The triangle's edges in single precision, as the grid takes them.
void edgesOf(const txpos c[3], float e1[3], float e2[3])
{
    e1[0] = static_cast<float>(c[1].x - c[0].x), e1[1] = static_cast<float>(c[1].y - c[0].y);
    e1[2] = static_cast<float>(c[1].z - c[0].z);
    e2[0] = static_cast<float>(c[2].x - c[1].x), e2[1] = static_cast<float>(c[2].y - c[1].y);
    e2[2] = static_cast<float>(c[2].z - c[1].z);
}

// The z component of the triangle's unnormalised normal: 0 for a triangle seen edge-on from above.
float planNormal(const float e1[3], const float e2[3]) { return e1[0] * e2[1] - e1[1] * e2[0]; }

// The triangle sink: pass 2 measures, pass 3 rasterises.
void igesEmitTriangle(ImportState& s, const txpos c[3])
{
    if (!finite(c[0]) || !finite(c[1]) || !finite(c[2]))
        return;
    if (s.reader.pass == 2)
        s.measure(c);
    else if (s.reader.pass == 3)
        s.raster(c);
}

void ImportState::measure(const txpos c[3])
{
    IgesSurfaceExtent* extent = static_cast<size_t>(reader.surfaceOrdinal) < sampling.extents.size()
                                    ? &sampling.extents[static_cast<size_t>(reader.surfaceOrdinal)]
                                    : nullptr;
    for (int k = 0; k < 3; ++k) {
        const float p[3] = {static_cast<float>(c[k].x), static_cast<float>(c[k].y), static_cast<float>(c[k].z)};
        for (int i = 0; i < 3; ++i) {
            box[i] = boxSet ? std::min(box[i], p[i]) : p[i];
            box[i + 3] = boxSet ? std::max(box[i + 3], p[i]) : p[i];
        }
        boxSet = true;
        if (!extent)
            continue;
        extent->minx = extent->set ? std::min(extent->minx, c[k].x) : c[k].x;
        extent->maxx = extent->set ? std::max(extent->maxx, c[k].x) : c[k].x;
        extent->miny = extent->set ? std::min(extent->miny, c[k].y) : c[k].y;
        extent->maxy = extent->set ? std::max(extent->maxy, c[k].y) : c[k].y;
        extent->set = true;
    }
    float e1[3], e2[3];
    edgesOf(c, e1, e2);
    if (std::fabs(planNormal(e1, e2)) >= kEdgeOn)
        ++upwardTriangles;
}

// The 5-axis grid keeps the highest height met per cell until the pass ends.
void keepTopCallback(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t, uint16_t)
{
    ImportState* s = g_current;
    const GridStock& g = grdModel();
    if (!s || ix < 0 || iy < 0 || ix > g.nx || iy > g.ny)
        return;
    const size_t index = static_cast<size_t>(iy) * static_cast<size_t>(g.rowLength) + static_cast<size_t>(ix);
    const int32_t top = std::clamp(heights[0], 0, kGridMaxHeight5);
    if (index < s->tops.size() && top > s->tops[index]) {
        s->tops[index] = top;
        s->topShades[index] = shades[0];
    }
}

void ImportState::raster(const txpos c[3])
{
    float e1[3], e2[3];
    edgesOf(c, e1, e2);
    const float nz = planNormal(e1, e2);
    double n[3] = {static_cast<double>(e1[1]) * e2[2] - static_cast<double>(e1[2]) * e2[1],
                   static_cast<double>(e1[2]) * e2[0] - static_cast<double>(e1[0]) * e2[2], static_cast<double>(nz)};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& v : n)
        v = (length > 1e-10 ? v / length : v) * (n[2] < 0 ? -1 : 1);
    const int32_t shade = shadeFromNormal(n[0], n[1], n[2]);
    if (n[2] > 0 || engStartup().flag(kFlagVerticalFacets)) {
        const uint16_t kind = std::fabs(nz) < kEdgeOn ? kFacetVertical : kFacetUp;
        ++g_counts.triangles;
        if (gridMode == kGridMode3Axis) {
            const double shades[3] = {static_cast<double>(shade), static_cast<double>(shade), static_cast<double>(shade)};
            gridRasterFacet(kind, c, shades);
        } else {
            const GridCorner corners[3] = {gridCornerOf(c[0]), gridCornerOf(c[1]), gridCornerOf(c[2])};
            const uint16_t shades[3] = {static_cast<uint16_t>(shade), static_cast<uint16_t>(shade),
                                        static_cast<uint16_t>(shade)};
            gridRasterTriangleCb(corners, shades, keepTopCallback, kind, n, 0);
        }
    }
    if (reader.surfaceOrdinal != lastOrdinal) {
        lastOrdinal = reader.surfaceOrdinal;
        const long total = std::max(reader.surfaceTotal, 1L);
        const long percent = (reader.surfaceOrdinal + total) * 100 / (2 * total);
        if (percent != lastPercent) {
            lastPercent = percent;
            if (post(percent))
                reader.cancelled = true;
        }
    }
}

void reportWithDetail(long code, const wchar_t* detail, long location, long flags)
{
    ncSetErrorText(detail);
    msgReport(code, 0, location, flags);
}

void reportSkipped(const ImportState& s, const wchar_t* path, bool withCount)
{
    std::wstring detail = L" " + std::wstring(path) + L" ";
    if (withCount)
        detail += L"\n個数＝" + std::to_wstring(s.sampling.skipped);
    reportWithDetail(s.sampling.warning, detail.c_str(), msgLocation(kReaderFunction, 0), 0);
}

// The model box widened by the margins: z below by 1 %, x and y by 0.5 % on each side.
// The box is at least one pitch high: a flat model (a horizontal plane) has no height of its
// own, and a grid without height holds no material, so its surface would be lost.
void widenBox(const float in[6], double pitch, double out[6])
{
    for (int i = 0; i < 6; ++i)
        out[i] = in[i];
    for (int i = 0; i < 2; ++i) {
        const double margin = (out[i + 3] - out[i]) * 0.005;
        out[i] -= margin;
        out[i + 3] += margin;
    }
    out[2] -= (out[5] - out[2]) * 0.01;
    out[2] = std::min(out[2], out[5] - pitch);
}

// The 5-axis grid: each cell one span from the bottom up to the model's height there.
long storeSpans(const ImportState& s)
{
    const GridStock& g = grdModel();
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            const size_t index = static_cast<size_t>(iy) * static_cast<size_t>(g.rowLength) + static_cast<size_t>(ix);
            if (s.tops[index] <= 0)
                continue;
            const CellSpan span{static_cast<uint16_t>(s.tops[index]), 0,
                                static_cast<uint16_t>(s.topShades[index] | kAttrUp), kAttrDown, 0, 0};
            if (zmapStoreCellSpans(grdHeadRecord(g, ix, iy), 1, &span) != 0)
                return kEngFailed;
        }
    return 0;
}

long buildGrid(ImportState& s, const double box[6], double tolerance)
{
    const uint64_t memory = engState().modelMemoryBytes ? engState().modelMemoryBytes : kDefaultModelMemory;
    if (grdBuildGrid(s.gridMode, box, tolerance, static_cast<int64_t>(memory)) != 0)
        return kEngFailed;
    GridStock& g = grdModel();
    g.ownerWork = 0;
    if (s.gridMode == kGridMode5Axis) {
        try {
            s.tops.assign(static_cast<size_t>(g.rowLength) * static_cast<size_t>(g.ny + 1), -1);
            s.topShades.assign(s.tops.size(), 0);
        } catch (const std::bad_alloc&) {
            return kEngFailed;
        }
    }
    return 0;
}

// The grid's box starts at the origin; its origin offset carries the model position.
void rebaseGrid(const double box[6])
{
    GridStock& g = grdModel();
    g.origin = txpos{box[0], box[1], box[2]};
    g.originX -= box[0];
    g.maxx -= box[0];
    g.originY -= box[1];
    g.maxy -= box[1];
    g.originZ -= box[2];
    g.maxz -= box[2];
}

long runPasses(ImportState& s, const wchar_t* path, double tolerance)
{
    s.reader.pass = 1;
    if (igesWalkFile(s.reader, path, tolerance) != 0)
        return kEngFailed;
    g_counts.surfaces = s.reader.surfaceTotal;
    try {
        s.sampling.extents.assign(static_cast<size_t>(s.reader.surfaceTotal) + 1, IgesSurfaceExtent{});
    } catch (const std::bad_alloc&) {
        return kEngFailed;
    }
    s.sampling.coarseSteps = coarseStepsFor(s.reader.surfaceTotal);
    s.reader.pass = 2;
    if (igesWalkFile(s.reader, path, tolerance) != 0)
        return kEngFailed;
    if (s.reader.cancelled)
        return 0;
    if (!s.boxSet)
        return kEngFailed; // nothing to build a grid around
    if (s.upwardTriangles == 0) {
        // a model seen from above only edge-on (its surfaces all vertical) would give an empty
        // grid; refused before the grid is built, so the work keeps the stock it had
        g_failureCause = L"no surface of the file faces up, the stock would hold no material: " + std::wstring(path);
        return kEngFailed;
    }
    double box[6];
    widenBox(s.box, tolerance, box);
    s.sampling.modelExtentX = box[3] - box[0];
    s.sampling.modelExtentY = box[4] - box[1];
    if (buildGrid(s, box, tolerance) != 0)
        return kEngFailed;
    g_counts.skipped = s.sampling.skipped;
    if (s.sampling.skipped != 0) {
        reportSkipped(s, path, true);
        s.sampling.skipped = 0;
    }
    s.reader.pass = 3;
    if (igesWalkFile(s.reader, path, tolerance) != 0)
        return kEngFailed;
    if (s.reader.cancelled)
        return 0;
    if (s.gridMode == kGridMode5Axis && storeSpans(s) != 0)
        return kEngFailed;
    rebaseGrid(box);
    if (s.sampling.warning != 0)
        reportSkipped(s, path, false);
    return 0;
}

// path kind 17's folder, the IGES file's name without its extension, ".wrk".
std::wstring workFilePathFor(const wchar_t* path)
{
    wchar_t folder[kRegistryPathChars] = {};
    pathGetFolder(kPathBatch, 0, folder);
    std::wstring out = folder;
    if (!out.empty() && out.back() != L'\\' && out.back() != L'/')
        out += L'/';
    wchar_t name[kRegistryPathChars] = {};
    pathGetFileName(name, kRegistryPathChars, path);
    wchar_t base[kRegistryPathChars] = {};
    TxStripExtension(name, base, kRegistryPathChars);
    return out + base + L".wrk";
}

} // namespace

const IgesImportCounts& igesLastImportCounts() { return g_counts; }

void igesSetProgressObserver(IgesProgressObserver observer) { g_observer = observer; }

long igesResolutionFor(long option)
{
    return option >= kMinResolution && option <= kMaxResolution ? option : kDefaultResolution;
}

long igesImportToGrid(const wchar_t* path, double tolerance)
{
    ImportState state;
    g_counts = IgesImportCounts{};
    g_failureCause.clear();
    state.gridMode = grdEngineGridMode();
    state.sampling.resolution = igesResolutionFor(engStartup().igesOption);
    g_counts.resolution = state.sampling.resolution;
    state.sampling.curveSteps = static_cast<long>(1.5 * static_cast<double>(state.sampling.resolution));
    state.sampling.tolerance = tolerance;
    state.sampling.emit = [&state](const txpos c[3]) { igesEmitTriangle(state, c); };
    state.reader.sink = &state;
    g_current = &state;
    const long result = state.gridMode == 0 ? 0 : runPasses(state, path, tolerance);
    g_current = nullptr;
    if (state.reader.cancelled)
        stkCancelRequest() = 0;
    g_counts.cancelled = state.reader.cancelled;
    g_failed = result != 0 || state.reader.cancelled;
    return result;
}

long wrkLoadIgesAsWork(const wchar_t* path, double tolerance)
{
    g_failed = false;
    long result = 0;
    if (grdEngineGridMode() != 0) {
        result = igesImportToGrid(path ? path : L"", tolerance);
        const GridStock& g = grdModel();
        const double pitch = g.pitch;
        // the cells fill the model's box whole, so the pitch rounds to it: only a pitch the
        // budget made coarser than that is reported
        const double width = g.sx > 0 ? g.nx / g.sx : 0.0;
        const double fitted = width > 0 ? width / grdWholeCells(width, tolerance) : tolerance;
        if (result == 0 && !g_failed && pitch > fitted + kIgesPitchSlack) {
            // the host's text is never used as a format: it comes from outside the engine
            wchar_t number[32];
            const double cut = static_cast<double>(static_cast<int64_t>(pitch * 10000)) * 0.0001;
            std::swprintf(number, 32, L"%.4f", cut);
            const wchar_t* text = langGetGuiText(kGuiTextPitch);
            const std::wstring detail = (text ? std::wstring(text) + L" " : std::wstring()) + number;
            reportWithDetail(kMsgGridPitchRaised, detail.c_str(), msgLocation(kImportFunction, 3), kMsgNoBlockPosition);
        }
    }
    if (g_failed) {
        if (result != 0 && !g_failureCause.empty())
            reportWithDetail(kMsgStockBuildFailed, g_failureCause.c_str(), msgLocation(kImportFunction, 1),
                             kMsgNoBlockPosition);
        else if (result != 0)
            msgReport(kMsgStockBuildFailed, 0, msgLocation(kImportFunction, 1), kMsgNoBlockPosition);
        g_failed = false;
        pathSetName(kPathWorkFile, 0, L"", kPathSetPath);
        treset_sw(1);
        return kEngFailed;
    }
    if (!engStartup().flag(kFlagWorkFileOutput))
        return result;
    const long saved = wrkSaveWorkFile(0, -1, workFilePathFor(path).c_str(), 1);
    if (saved < 0) {
        msgReport(kMsgSaveWorkFailed, 0, msgLocation(kImportFunction, 2), kMsgNoBlockPosition);
        return saved;
    }
    return result;
}
