// The grid engines' answers to the stock-engine interface's questions, so the run, the views
// and the analyses call them through the slots and never reach into the grid model.
#include "gridstock/grid_queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gridstock/cell_spans.h"
#include "gridstock/five_axis_pick.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_image.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_model_comp.h"
#include "gridstock/grid_path_pick.h"
#include "gridstock/grid_stl.h"
#include "gridstock/grid_work_file.h"
#include "gridstock/holder_check.h"
#include "gridstock/run_reports.h"
#include "gridstock/tool_mask.h"
#include "sl_vec.h"
#include "stockengine/stock_engine.h"
#include "view/pick_list.h"

namespace {

void startRun()
{
    grdHolderCheckMove(nullptr, nullptr, 1, 0); // the leaning-holder check starts over
    grdResetToolLengthNeeds();
    grdForgetRunReports();
}

int32_t addToolReport() { return grdHolderCheckMove(nullptr, nullptr, 0, 1); }

void prepareCuttingTool()
{
    if (grdModel().mode == kGridMode3Axis)
        zmapSetupToolShape(); // the tool's footprint the 3-axis cut stamps
}

// The 5-axis grid's cut-point pick of the point: the move, the tool, and where the tool stood
// when it reached the point.
bool fiveAxisDetail(int32_t work, const txpos& point, PickDetail* d)
{
    GridPickContact c;
    if (grdPickReplay5Axis(work, point, &c) != 1)
        return false;
    const txpos origin = grdWorkOrigin(work);
    d->toolNumber = c.toolNumber;
    d->feed = c.feed, d->spindleSpeed = c.spindleSpeed;
    d->toolRadius = c.radius;
    d->tip = slvec::Add(c.tip, origin);
    d->axisPoint = slvec::Add(c.axisPoint, origin);
    d->axisDistance = c.axisDistance;
    d->toolAxis = c.toolAxis;
    d->point = point;
    d->moveStart = slvec::Add(c.moveStart, origin), d->moveEnd = slvec::Add(c.moveEnd, origin);
    d->arc = c.arc, d->arcRadius = c.arcRadius;
    d->block = c.block;
    return true;
}

// The 3-axis grid's path pick of the point: the first move whose tool surface lies there.
bool cutDetailAt(int32_t work, const txpos& point, PickDetail* d)
{
    if (grdModel().mode == kGridMode5Axis)
        return fiveAxisDetail(work, point, d);
    if (grdPathPickReplay(work, {point}) != 1)
        return false;
    const GridPathPickState& s = grdPathPickState();
    if (s.points.empty() || !s.points.front().contact.found)
        return false;
    const GridPathContact& c = s.points.front().contact;
    d->toolNumber = c.toolNumber;
    d->feed = c.feed, d->spindleSpeed = c.spindleSpeed;
    d->toolRadius = c.radius;
    d->tip = slvec::Add(c.toolPoint, grdWorkOrigin(work));
    d->axisPoint = {d->tip.x, d->tip.y, point.z};
    d->axisDistance = c.distance;
    d->point = point;
    d->toolAxis = {0, 0, 1};
    d->moveStart = c.moveStart, d->moveEnd = c.moveEnd;
    d->aboveCuttingPart = c.flags == kPathPickAboveCut;
    d->heightAboveCut = c.aboveCut;
    d->arc = c.arc, d->arcRadius = c.arcRadius;
    d->block = c.block;
    return true;
}

bool materialSampling(int32_t work, StockSampling* s)
{
    const GridStock& g = grdModel();
    if (!grdWorkBox(work, &s->min, &s->max))
        return false;
    s->cellWidth = 1 / g.sx;
    s->heightStep = 1 / g.hs;
    return true;
}

// The cell under a point holds material at the point's height when the 3-axis column
// reaches it or one of the 5-axis cell's spans spans it.
bool materialAt(int32_t work, const txpos& p)
{
    const GridStock& g = grdModel();
    const txpos origin = grdWorkOrigin(work);
    const int32_t ix = grdCellX(g, p.x - origin.x), iy = grdCellY(g, p.y - origin.y);
    if (ix < 0 || iy < 0 || ix > g.nx || iy > g.ny)
        return false;
    const double h = (p.z - origin.z - g.originZ) * g.hs; // height units, unrounded
    if (g.mode == kGridMode3Axis)
        return h >= 0 && h <= (g.cells[static_cast<size_t>(ix + iy * g.rowLength)].height & kGridHeightBits);
    static std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    const int32_t n = gridGetCellStack(ix, iy, spans.data(), &hit);
    for (int32_t i = 0; i < (n < 0 ? kMaxCellSpans : n); ++i) {
        const CellSpan& s = spans[static_cast<size_t>(i)];
        const int32_t top = s.top & kGridHeightBits, bottom = s.bottom & kGridHeightBits;
        if (top > bottom && h >= bottom && h <= top)
            return true;
    }
    return false;
}

// The highest stock over the tip within a radius of the tool's axis, and how far from the
// axis the nearest cell of that height lies.
StockAbove stockAbove(const txpos& tip, double radius)
{
    const GridStock& g = grdModel();
    const double x = tip.x, y = tip.y, z = tip.z;
    if (g.mode != kGridMode3Axis || g.cells.empty() || !(g.sx > 0) || !(radius > 0))
        return {};
    const auto clampIndex = [](double v, int32_t last) {
        return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(last)));
    };
    const int32_t x0 = clampIndex(std::ceil((x - radius - g.originX) * g.sx), g.nx);
    const int32_t x1 = clampIndex(std::floor((x + radius - g.originX) * g.sx), g.nx);
    const int32_t y0 = clampIndex(std::ceil((y - radius - g.originY) * g.sx), g.ny);
    const int32_t y1 = clampIndex(std::floor((y + radius - g.originY) * g.sx), g.ny);
    int32_t highest = -1;
    double nearest2 = 0;
    for (int32_t iy = y0; iy <= y1; ++iy) {
        const double dy = g.originY + iy / g.sx - y;
        for (int32_t ix = x0; ix <= x1; ++ix) {
            const double dx = g.originX + ix / g.sx - x;
            const double d2 = dx * dx + dy * dy;
            if (d2 > radius * radius)
                continue;
            const auto h = static_cast<int32_t>(g.cells[static_cast<size_t>(iy) * g.rowLength + ix].height &
                                                kGridHeightBits);
            if (h > highest || (h == highest && d2 < nearest2)) {
                highest = h;
                nearest2 = d2;
            }
        }
    }
    const double height = highest < 0 ? 0.0 : g.originZ + highest / g.hs - z;
    if (!(height > 0))
        return {};
    return {height, std::sqrt(nearest2)};
}

double cellArea()
{
    const GridStock& g = grdModel();
    return g.sx > 0 ? 1.0 / (g.sx * g.sx) : 0.0;
}

void resetComparison() { compGridState() = GridCompareState{}; }

double builtPitch() { return grdModel().pitch; }
double cellSize() { return grdModel().cellSize; }

} // namespace

void grdInstallQuerySlots(StockEngineSlots& slots)
{
    slots.startRun = startRun;
    slots.addToolReport = addToolReport;
    slots.forgetRunChecks = grdHolderCheckReset;
    slots.stockBox = grdWorkBox;
    slots.stockBoxAt = grdWorkBoxAt;
    slots.pickStock = gridPickStock;
    slots.cutDetailAt = cutDetailAt;
    slots.materialSampling = materialSampling;
    slots.materialAt = materialAt;
    slots.stockAbove = stockAbove;
    slots.cellArea = cellArea;
    slots.checkWorkFile = grdCheckWorkFile;
    slots.exportStl = [](int32_t, const wchar_t* path, bool) { return grdExportStl(path); };
    slots.builtPitch = builtPitch;
    slots.cellSize = cellSize;
}

void grdInstall3AxisQuerySlots(StockEngineSlots& slots)
{
    slots.prepareCuttingTool = prepareCuttingTool;
    slots.compareWithDesign = compGridCompare;
    slots.discardComparison = compGridDiscard;
    slots.resetComparison = resetComparison;
    slots.setComparisonDesign = compGridSetDesign;
    slots.comparisonSettings = compGridGetSettings;
    slots.setComparisonTolerances = compGridSetTolerances;
    slots.buildDesignWork = compGridBuildDesignWork;
}
