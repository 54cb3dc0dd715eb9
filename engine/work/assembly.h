// Assembling the grid stock of work 0 from parts: the base stock (work 0's own box or
// bar), work parts that add material and jig parts that the work file keeps. The GUI edits
// one list at a time (1 the work assembly, 2 the jig assembly); each keeps its items between
// edits.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sl_types.h"
#include "work/assembly_list.h"

struct WorkItem;

struct tagfacets;
struct postures;

constexpr int32_t kAssemblyListWork = 1;
constexpr int32_t kAssemblyListJig = 2;

// An item of an edited list: the stored record and the facets built from it.
struct AssemblyEntry {
    AssemblyItem item;
    tagfacets* facets = nullptr;

    AssemblyEntry() = default;
    AssemblyEntry(const AssemblyEntry&) = delete;
    AssemblyEntry& operator=(const AssemblyEntry&) = delete;
    ~AssemblyEntry();
    void freeFacets();
};
using AssemblyEntries = std::vector<std::unique_ptr<AssemblyEntry>>;

// The list being edited, its choice (0 while none is) and the base item.
AssemblyEntries& assemCurrentList();
int32_t assemCurrentChoice();
AssemblyEntry& assemMainItem();

// Makes the stored list of the choice current and gives the base item work 0's stock.
// Choice 2 is rebuilt from the work file's jig parts, moved by work 0's position. 0, or -100
// when an item cannot be allocated (the others are still copied).
long assemInitList(int32_t choice);
// Puts the current list back as the stored list of its choice and frees every facet.
void assemTermList();
// A box of 100 x 100 x 100 at the origin of the kind; null without memory.
std::unique_ptr<AssemblyEntry> assemNewItem(uint8_t kind);
// The item's facets from its shape, placed at its position (an STL model scaled about its
// file's origin and turned about Z by minus its rotation first; its sizes then become the
// facets' extents). 0, -9999 for no
// item, -100 when a box cannot be made, or the library's code of a failing move; a bar or
// an STL model that cannot be made leaves the item without facets and gives 0.
long assemBuildModels(AssemblyEntry* entry);
// The item's facets relative to work 0 (its position less work 0's position).
long assemRebuildItem(AssemblyEntry* entry);
// The base item of a work: its box or bar at its position.
void assemMainItemOf(const WorkItem& w, AssemblyItem* item);

// The item of the current list picked in the assembly preview (highlighted there), or none.
const AssemblyEntry*& assemPickedItem();
// Draws the preview: work 0's stock (its fast drawing), then the items of the current list
// up to the first one without a shape or a kind, the picked one in the highlight colour. With
// pick bits in flags (0x3FF0000) the base stock and each item are drawn under pick names.
void assemDrawCallback(postures* view, uint32_t flags);
// Picks at the window point (x, y from the top): an item hit becomes the picked item, a hit
// on the base stock keeps it, a miss clears it. 1 for a hit, 0 for none, -1 without a view.
long assemPickCallback(postures* view, int x, int y);
// The box the preview is fitted to: work 0's unit and the drawn items; false when empty.
bool assemPreviewBox(txpos* lo, txpos* hi);
// The work file's jig parts: a copy of the item added (0 or -100), or emptied.
long assemAddJigItem(const AssemblyEntry& entry);
void assemClearJigItems();
