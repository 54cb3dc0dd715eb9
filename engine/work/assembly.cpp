// The work and jig assemblies of work 0: the lists the GUI edits, and the grid stock built from
// the base stock with the parts that add material and the jig parts the work file keeps.
#include "work/assembly.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/message_format.h"
#include "core/message_texts.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_setup.h"
#include "gridstock/grid_stock_slots.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "tx_char_converter.h"
#include "work/work_build.h"
#include "work/work_shape.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kFnAssembly = 172;
constexpr int kPathCodePage = 932;
constexpr double kDefaultPitch = 1.0;
constexpr double kPitchSlack = 0.0001;
constexpr double kSmallestScale = 1e-10; // the facet scaling's own floor
constexpr long kTextMemoryNeeded = 502;

struct AssemblyState {
    AssemblyEntries stored[2]; // the work and the jig assembly between edits
    AssemblyEntries current;
    int32_t choice = 0;
    AssemblyEntry main;
};

AssemblyState& state()
{
    static AssemblyState s;
    return s;
}

long failAt(long code, int32_t site)
{
    msgSetCauseLocation(msgLocation(kFnAssembly, site));
    return code;
}

WorkItem* work0() { return wrkFindWork(0); }

txpos work0Position()
{
    const WorkItem* w = work0();
    return w ? w->pos : txpos{0, 0, 0};
}

// Moves the item by work 0's position, forward (sign 1) or back (-1).
void moveByWork0(AssemblyItem* item, double sign)
{
    const txpos at = work0Position();
    item->position[0] += sign * at.x;
    item->position[1] += sign * at.y;
    item->position[2] += sign * at.z;
}

// The base item: work 0's box or bar at its position.
void mainItemOf(const WorkItem& w, AssemblyItem* item)
{
    *item = AssemblyItem{};
    const double* d = w.shape.dims;
    item->shape = w.shape.code == kShapeCylinder ? kAssemblyShapeBar : kAssemblyShapeBox;
    item->sizes = item->shape == kAssemblyShapeBar ? std::array<double, 3>{0, d[1], d[5]}
                                                   : std::array<double, 3>{d[0], d[1], d[4]};
    item->position = {w.pos.x, w.pos.y, w.pos.z};
}

void prepareMainItem()
{
    AssemblyEntry& m = state().main;
    m.freeFacets();
    m.item = AssemblyItem{};
    if (const WorkItem* w = work0())
        mainItemOf(*w, &m.item);
}

// The work file's jig parts as a new current list, each moved by work 0's position.
long copyJigParts(AssemblyEntries* into)
{
    long result = 0;
    for (size_t i = 0; i < wrkAssemblyCount(); ++i) {
        std::unique_ptr<AssemblyEntry> e(new (std::nothrow) AssemblyEntry);
        if (!e) {
            result = failAt(kEngNoMemory, 1);
            continue;
        }
        e->item = *wrkAssemblyItemAt(i);
        moveByWork0(&e->item, 1);
        into->push_back(std::move(e));
    }
    return result;
}

tagfacets* stlFacets(const AssemblyItem& item)
{
    if (!item.path[0])
        return nullptr;
    CTxCharConverter converter(kPathCodePage);
    const std::wstring path = converter.ToWide(std::string(item.path.data()));
    tagfacets* set = slBuildFacetsSTL(path.c_str(), 0, txpos{0, 0, 0});
    if (set && std::isfinite(item.scale) && item.scale > kSmallestScale && item.scale != 1)
        slScaleFacets(set, item.scale);
    if (set && std::fabs(item.rotation) > 1e-10)
        wrkTurnFacets(set, 2, -item.rotation);
    return set;
}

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
    return static_cast<long>(((cells(g.maxx - g.minx) * cells(g.maxy - g.miny) * 6) >> 20) + 1);
}

double workPitch(const WorkItem& w) { return w.shape.prec > 0 ? w.shape.prec : kDefaultPitch; }

// The GUI text of the memory the grid would need at the requested pitch.
void reportMemoryNeeded(double pitch)
{
    const wchar_t* text = langGetGuiText(kTextMemoryNeeded);
    const MsgArg megabytes(neededMegabytes(grdModel(), pitch));
    ncSetErrorText(msgFormat(text ? text : L"%ld MB", &megabytes, 1).c_str());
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
    const long jigs = grdFacetsToGrid(t.jigs);
    g.jigFlag = 0;
    return jigs == 0 ? 0 : kEngFailed;
}

} // namespace

AssemblyEntry::~AssemblyEntry() { freeFacets(); }

void AssemblyEntry::freeFacets() { facets = slDestroyFacets(facets); }

AssemblyEntries& assemCurrentList() { return state().current; }
int32_t assemCurrentChoice() { return state().choice; }
AssemblyEntry& assemMainItem() { return state().main; }

long assemInitList(int32_t choice)
{
    AssemblyState& s = state();
    long result = 0;
    if (choice == kAssemblyListWork) {
        s.current = std::move(s.stored[0]);
    } else if (choice == kAssemblyListJig) {
        s.stored[1].clear();
        s.current.clear();
        result = copyJigParts(&s.current);
    }
    s.choice = choice;
    prepareMainItem();
    return result;
}

void assemTermList()
{
    AssemblyState& s = state();
    for (auto& e : s.current)
        e->freeFacets();
    s.main.freeFacets();
    if (s.choice == kAssemblyListWork || s.choice == kAssemblyListJig)
        s.stored[s.choice - 1] = std::move(s.current);
    s.current.clear();
    s.choice = 0;
}

std::unique_ptr<AssemblyEntry> assemNewItem(uint8_t kind)
{
    std::unique_ptr<AssemblyEntry> e(new (std::nothrow) AssemblyEntry);
    if (e)
        e->item.kind = kind;
    return e;
}

long assemBuildModels(AssemblyEntry* entry)
{
    if (!entry)
        return failAt(kMsgNoItem, 2);
    entry->freeFacets();
    AssemblyItem& it = entry->item;
    const txpos at{it.position[0], it.position[1], it.position[2]};
    switch (it.shape) {
    case kAssemblyShapeBox:
        entry->facets = slBoxFacets(it.sizes[0], it.sizes[1], it.sizes[2]);
        if (!entry->facets)
            return failAt(kEngNoMemory, 3);
        break;
    case kAssemblyShapeBar: entry->facets = slCylinderFacets(it.sizes[1], it.sizes[2]); break;
    case kAssemblyShapeCad: entry->facets = stlFacets(it); break;
    default: return 0;
    }
    if (!entry->facets)
        return failAt(0, 4);
    if (const long moved = slTransFacets(entry->facets, at); moved != 0) {
        entry->freeFacets();
        return failAt(moved, 5);
    }
    if (it.shape == kAssemblyShapeCad) {
        txpos min, max;
        if (slGetMinMaxFacets(&min, &max, entry->facets) == 0)
            it.sizes = {max.x - min.x, max.y - min.y, max.z - min.z};
    }
    return 0;
}

long assemRebuildItem(AssemblyEntry* entry)
{
    if (!entry)
        return failAt(kMsgNoItem, 6);
    AssemblyEntry copy;
    copy.item = entry->item;
    moveByWork0(&copy.item, -1);
    const long result = assemBuildModels(&copy);
    entry->freeFacets();
    entry->facets = copy.facets;
    copy.facets = nullptr;
    if (entry->item.shape == kAssemblyShapeCad)
        entry->item.sizes = copy.item.sizes;
    return result;
}

long assemGoAssembly()
{
    AssemblyState& s = state();
    WorkItem* w = work0();
    if (!w)
        return failAt(kEngFailed, 7);
    wchar_t workFile[kWrkPathChars] = {};
    wrkGetWorkFilePath(0, workFile);
    AssemblyTriangles t;
    if (collectTriangles(s.main, s.current, false, workFile[0] != 0, &t) != 0)
        return failAt(kEngNoMemory, 8);
    wrkSetupChanged() = 1;
    const double pitch = workPitch(*w);
    if (const long built = layOutAssembly(t, w->shape.code, pitch); built != 0)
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
    const double oldMinX = before.minx, oldMinY = before.miny;
    // the stored parts lie relative to work 0, in the grid's frame, as the base does once rebuilt
    AssemblyEntry main;
    mainItemOf(*w, &main.item);
    if (const long built = assemRebuildItem(&main); built != 0)
        return built;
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
    const double pitch = workPitch(*w);
    if (const long built = layOutAssembly(t, w->shape.code, pitch); built != 0)
        return failAt(built, 15);
    if (grdModel().pitch > pitch + kPitchSlack) {
        reportMemoryNeeded(pitch);
        wrkClearWorkFilePath(0);
        return failAt(kMsgGridNoMemory, 16);
    }
    if (const long merged = assemMergeWorkFile(workFile); merged != 0)
        return failAt(merged, 17);
    const GridStock& g = grdModel();
    wrkSetAssemblyCrop(grdRound((oldMinX - g.minx) * g.sx), grdRound((oldMinY - g.miny) * g.sx));
    for (size_t i = 0; i < items.size(); ++i) {
        txpos min, max;
        if (items[i]->facets && slGetMinMaxFacets(&min, &max, items[i]->facets) == 0)
            wrkSetAssemblyCellBox(i, {grdCellX(g, min.x), grdCellY(g, min.y), grdCellX(g, max.x), grdCellY(g, max.y)});
    }
    return 0;
}

long assemAddJigItem(const AssemblyEntry& entry)
{
    // the work file keeps its jig parts relative to the work
    AssemblyItem stored = entry.item;
    moveByWork0(&stored, -1);
    const long r = wrkAddAssemblyRecord(stored);
    return r == 0 ? 0 : failAt(r, 11);
}

void assemClearJigItems() { wrkResetAssemblyList(wrkAssemblyBasePath().c_str()); }
