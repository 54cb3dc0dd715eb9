// The grid stock built from work 0's assembly: the base stock with the parts that add
// material rasterised into a grid laid over everything, the jig parts as protected cells,
// and the cells of work 0's work file merged in.
#include "gridstock/assembly_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine_status.h"
#include "core/message_format.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_setup.h"
#include "gridstock/grid_stock_slots.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "work/assembly.h"
#include "work/assembly_list.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kFnAssembly = 172;
constexpr double kDefaultPitch = 1.0;
constexpr double kPitchSlack = 0.0001;
constexpr long kTextMemoryNeeded = 502;

long failAt(long code, int32_t site)
{
    msgSetCauseLocation(msgLocation(kFnAssembly, site));
    return code;
}

WorkItem* work0() { return wrkFindWork(0); }

bool isWorkPart(const AssemblyEntry& e) { return e.item.kind != kAssemblyJigPart; }

void append(std::vector<txpos>* triangles, const AssemblyEntry& e)
{
    const std::vector<txpos> t = grdFacetTriangles(e.facets);
    triangles->insert(triangles->end(), t.begin(), t.end());
}

// The memory the grid would need at the requested pitch, in MB.
long neededMegabytes(const GridStock& g, double pitch)
{
    const auto cells = [pitch](double size) { return static_cast<uint64_t>(size / pitch + 0.5); };
    return static_cast<long>(((cells(g.maxx - g.originX) * cells(g.maxy - g.originY) * 6) >> 20) + 1);
}

double workPitch(const WorkItem& w) { return w.shape.prec > 0 ? w.shape.prec : kDefaultPitch; }

// The grid an assembly is laid out in: for a work from its file, the grid the file was read
// into (its cells merge one to one, so the pitch must be theirs), else as the work asks.
struct GridLayout {
    double pitch;
    int32_t shapeCode;
};

GridLayout layoutFor(const WorkItem& w, const GridStock& loaded, bool fromFile)
{
    if (fromFile && loaded.mode == kGridMode3Axis && loaded.pitch > 0)
        return {loaded.pitch, loaded.shapeCode};
    return {workPitch(w), w.shape.code};
}

// The GUI text of the memory the grid would need at the requested pitch.
void reportMemoryNeeded(double pitch)
{
    const wchar_t* text = langGetGuiText(kTextMemoryNeeded);
    const MsgArg megabytes(neededMegabytes(grdModel(), pitch));
    ncSetErrorText(msgFormat(text ? text : L"%ld MB", &megabytes, 1).c_str());
}

// A work from its file is the stock the file holds: the base spans the grid the file was
// loaded into, not the shape the work's parameters still name (the default box when the
// file was opened alone). 0 or -100.
long fileBase(const GridStock& g, AssemblyEntry* base)
{
    base->freeFacets();
    base->facets = slBoxFacets(g.maxx - g.originX, g.maxy - g.originY, g.maxz - g.originZ);
    if (!base->facets)
        return kEngNoMemory;
    return slTransFacets(base->facets, {g.originX, g.originY, g.originZ});
}

// What an assembly rasterises: material (the base and the work parts), the jig parts, and
// the base's own extent for the layout once the base lies flat.
struct AssemblyTriangles {
    std::vector<txpos> material, jigs, layout;
};

// A work from a file brings its cells with the merge: its base then spans the grid flat on
// the floor, so that every cell the file holds higher takes the file's cell. 0 or -100.
long collectTriangles(const AssemblyEntry& main, const AssemblyEntries& items, bool withJigs, bool fromFile,
                      AssemblyTriangles* out)
{
    try {
        std::vector<txpos> base;
        append(&base, main);
        for (const auto& e : items)
            if (isWorkPart(*e))
                append(&out->material, *e);
            else if (withJigs)
                append(&out->jigs, *e);
        if (fromFile) {
            out->layout = base;
            double z = 99999999;
            for (const auto* list : {&base, &out->material, &out->jigs})
                for (const txpos& p : *list)
                    if (std::isfinite(p.z))
                        z = std::min(z, p.z);
            for (txpos& p : base)
                p.z = z;
        }
        out->material.insert(out->material.end(), base.begin(), base.end());
        out->layout.insert(out->layout.end(), out->jigs.begin(), out->jigs.end());
    } catch (const std::bad_alloc&) {
        return kEngNoMemory;
    }
    return 0;
}

// Lays work 0's grid over everything and rasterises it, the jig parts as protected cells.
long layOutAssembly(const AssemblyTriangles& t, int32_t shapeCode, double pitch)
{
    if (const long built = grdBuildGridOverTriangles(0, t.material, shapeCode, pitch, &t.layout); built != 0)
        return built;
    if (t.jigs.empty())
        return 0;
    GridStock& g = grdModel();
    g.jigFlag = 1;
    const long jigs = wrkRasterFacets(t.jigs);
    g.jigFlag = 0;
    return jigs == 0 ? 0 : kEngFailed;
}

} // namespace

long assemGoAssembly()
{
    // the parts are rasterised into a height grid: a stock engine without one has nothing to lay them in
    if (grdEngineGridMode() == 0)
        return failAt(kMsgAssemblyNeedsGrid, 19);
    WorkItem* w = work0();
    if (!w)
        return failAt(kEngFailed, 7);
    wchar_t workFile[kWrkPathChars] = {};
    wrkGetWorkFilePath(0, workFile);
    const GridLayout layout = layoutFor(*w, grdModel(), workFile[0] != 0);
    AssemblyEntry base;
    if (workFile[0] && grdModel().mode == kGridMode3Axis)
        if (const long built = fileBase(grdModel(), &base); built != 0)
            return failAt(built, 20);
    AssemblyTriangles t;
    if (collectTriangles(base.facets ? base : assemMainItem(), assemCurrentList(), false, workFile[0] != 0, &t) != 0)
        return failAt(kEngNoMemory, 8);
    wrkSetupChanged() = 1;
    const double pitch = layout.pitch;
    if (const long built = layOutAssembly(t, layout.shapeCode, pitch); built != 0)
        return failAt(built, 9);
    if (workFile[0] && grdModel().pitch > pitch + kPitchSlack) {
        // the merge needs the requested pitch: the work goes back to its file
        reportMemoryNeeded(pitch);
        wrkLoadWorkFile(0, workFile);
        return failAt(kMsgGridNoMemory, 10);
    }
    if (workFile[0])
        if (const long merged = assemMergeWorkFile(workFile); merged != 0) {
            wrkLoadWorkFile(0, workFile); // the grid lacks the work's cells: the work goes back to its file
            return failAt(merged, 12);
        }
    return 0;
}

long assemRebuildFromWorkFile(const wchar_t* workFile)
{
    WorkItem* w = work0();
    if (wrkAssemblyCount() == 0 || !workFile || !workFile[0] || grdModel().mode != kGridMode3Axis)
        return 0;
    if (!w)
        return failAt(kEngFailed, 13);
    const GridStock& before = grdModel();
    const double oldMinX = before.originX, oldMinY = before.originY;
    const GridLayout layout = layoutFor(*w, before, true);
    // the stored parts lie relative to work 0, in the grid's frame, as the base does once rebuilt
    AssemblyEntry main;
    if (const long built = fileBase(before, &main); built != 0)
        return failAt(built, 21);
    AssemblyEntries items;
    for (size_t i = 0; i < wrkAssemblyCount(); ++i) {
        std::unique_ptr<AssemblyEntry> e(new (std::nothrow) AssemblyEntry);
        if (!e)
            return failAt(kEngNoMemory, 18);
        e->item = *wrkAssemblyItemAt(i);
        if (const long built = assemBuildModels(e.get()); built != 0)
            return built;
        items.push_back(std::move(e));
    }
    AssemblyTriangles t;
    if (collectTriangles(main, items, true, true, &t) != 0)
        return failAt(kEngNoMemory, 14);
    const double pitch = layout.pitch;
    if (const long built = layOutAssembly(t, layout.shapeCode, pitch); built != 0)
        return failAt(built, 15);
    if (grdModel().pitch > pitch + kPitchSlack) {
        reportMemoryNeeded(pitch);
        wrkClearWorkFilePath(0);
        return failAt(kMsgGridNoMemory, 16);
    }
    if (const long merged = assemMergeWorkFile(workFile); merged != 0)
        return failAt(merged, 17);
    const GridStock& g = grdModel();
    wrkSetAssemblyCrop(grdRound((oldMinX - g.originX) * g.sx), grdRound((oldMinY - g.originY) * g.sx));
    for (size_t i = 0; i < items.size(); ++i) {
        txpos min, max;
        if (items[i]->facets && slGetMinMaxFacets(&min, &max, items[i]->facets) == 0)
            wrkSetAssemblyCellBox(i, {grdCellX(g, min.x), grdCellY(g, min.y), grdCellX(g, max.x), grdCellY(g, max.y)});
    }
    return 0;
}
