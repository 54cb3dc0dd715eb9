// The work and jig assemblies of work 0: the lists the GUI edits and the items' facets (the
// grid engine builds its stock from them).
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
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "tx_char_converter.h"
#include "work/work_build.h"
#include "work/work_shape.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kFnAssembly = 172;
// Item paths are held as bytes in Windows code page 932 (Shift-JIS), so stlFacets widens them
// before it opens the file.
constexpr int kPathCodePage = 932;
constexpr double kSmallestScale = 1e-10; // the facet scaling's own floor

// Choice minus one indexes stored when a list is put back, so the work and jig list constants must
// stay in step with that order.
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

// Passes the code through unchanged, so a caller can record the failing site and return in one
// statement; each call uses its own site number.
long failAt(long code, int32_t site)
{
    msgSetCauseLocation(msgLocation(kFnAssembly, site));
    return code;
}

WorkItem* work0() { return wrkFindWork(0); }

// Without a work 0 this is the origin, which turns moveByWork0 into a no-op.
txpos work0Position()
{
    const WorkItem* w = work0();
    return w ? w->pos : txpos{0, 0, 0};
}

// Moves the item by work 0's position, forward (sign 1) or back (-1).
void moveByWork0(AssemblyItem* item, double sign)
{
    // With work 0 at x = 100, a part stored at x = 20 is edited at 120, and sign -1 brings it back
    // to 20.
    const txpos at = work0Position();
    item->position[0] += sign * at.x;
    item->position[1] += sign * at.y;
    item->position[2] += sign * at.z;
}

} // namespace

// Any shape code but the cylinder becomes a box. A bar leaves sizes[0] at zero because its facets
// are built from sizes[1] and sizes[2] alone.
void assemMainItemOf(const WorkItem& w, AssemblyItem* item)
{
    *item = AssemblyItem{};
    const double* d = w.shape.dims;
    item->shape = w.shape.code == kShapeCylinder ? kAssemblyShapeBar : kAssemblyShapeBox;
    item->sizes = item->shape == kAssemblyShapeBar ? std::array<double, 3>{0, d[1], d[5]}
                                                   : std::array<double, 3>{d[0], d[1], d[4]};
    item->position = {w.pos.x, w.pos.y, w.pos.z};
}

namespace {

void prepareMainItem()
{
    AssemblyEntry& m = state().main;
    m.freeFacets();
    m.item = AssemblyItem{};
    if (const WorkItem* w = work0())
        assemMainItemOf(*w, &m.item);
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
        // The record is copied by value, so edits to the list don't reach the work file's own
        // part.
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
    // A scale that is not finite, or not above the floor, leaves the mesh at its file size.
    // Scaling and turning come before assemBuildModels moves the mesh, so the position applies to
    // the finished shape.
    if (set && std::isfinite(item.scale) && item.scale > kSmallestScale && item.scale != 1)
        slScaleFacets(set, item.scale);
    if (set && std::fabs(item.rotation) > 1e-10)
        wrkTurnFacets(set, 2, -item.rotation);
    return set;
}

} // namespace

AssemblyEntry::~AssemblyEntry() { freeFacets(); }

// The pointer takes the result of slDestroyFacets, since the destructor calls this again after an
// explicit free.
void AssemblyEntry::freeFacets() { facets = slDestroyFacets(facets); }

AssemblyEntries& assemCurrentList() { return state().current; }
int32_t assemCurrentChoice() { return state().choice; }
AssemblyEntry& assemMainItem() { return state().main; }

long assemInitList(int32_t choice)
{
    AssemblyState& s = state();
    long result = 0;
    if (choice == kAssemblyListWork) {
        // The stored work list stays empty until assemTermList hands the entries back, so each
        // start needs its matching end.
        s.current = std::move(s.stored[0]);
    } else if (choice == kAssemblyListJig) {
        // The jig list is rebuilt from the work file each time; edits not written through
        // assemAddJigItem are dropped here.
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
    // Only the meshes go, while the items are kept. This must precede the move below, which
    // empties current.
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
    // Freed first, so a failed build or an unknown shape leaves the entry without facets rather
    // than with outdated ones.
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
    // A CAD item's sizes are measured from the scaled, turned mesh: x from -10 to 40 gives 50.
    if (it.shape == kAssemblyShapeCad) {
        txpos min, max;
        if (slGetMinMaxFacets(&min, &max, entry->facets) == 0)
            it.sizes = {max.x - min.x, max.y - min.y, max.z - min.z};
    }
    return 0;
}

// Builds the mesh relative to work 0 on a copy, so the entry's own position is untouched. If the
// build fails, the entry loses its old facets too.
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
    // Ownership has passed to the entry; without this the copy's destructor would free the mesh
    // just handed over.
    copy.facets = nullptr;
    if (entry->item.shape == kAssemblyShapeCad)
        entry->item.sizes = copy.item.sizes;
    return result;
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
