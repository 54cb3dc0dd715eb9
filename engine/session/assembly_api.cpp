// The assembly dialog's calls: the edited list read and changed item by item, and the build.
#include "gui_assembly.h"

#include <cwchar>
#include <string>

#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "tx_char_converter.h"
#include "gridstock/assembly_grid.h"
#include "work/assembly.h"
#include "work/work_units.h"

namespace {

// Lets the dialog walk, edit and build the current assembly list through one shared parameter
// pack. guiInitAssem fills the list and builds its models; the get and set calls then reach an
// item by index, or by a cursor that moves on with each use. The list owns its entries, while the
// picked item is a plain pointer into them and must be cleared when its entry goes. guiGoAssem
// finally rebuilds the items and assembles them.
constexpr int32_t kFnAssemblyApi = 391;
constexpr int32_t kFnAssemblyEmpty = 62;
constexpr int kPathCodePage = 932;
constexpr int16_t kSetNewItem = 0x01;
constexpr int16_t kSetShape = 0x02;
constexpr int16_t kSetPosition = 0x04;
constexpr int32_t kShapeValues = 13;
constexpr uint32_t kWorkChanged = 1;

// Position of the next item for calls with a negative index; shared by reading and changing, so
// mixing the two in one walk skips items.
size_t g_cursor = 0;

void report(long code, long cause, int32_t site) { msgReport(code, cause, msgLocation(kFnAssemblyApi, site), 1); }

// The item with the index, or (index below 0) the one at the cursor, which moves on.
AssemblyEntry* chosenItem(int32_t index)
{
    AssemblyEntries& list = assemCurrentList();
    if (index >= 0)
        return static_cast<size_t>(index) < list.size() ? list[index].get() : nullptr;
    // At the end of the list this gives null and leaves the cursor there, which is how a walk
    // ends.
    return g_cursor < list.size() ? list[g_cursor++].get() : nullptr;
}

template <size_t N>
void toBytes(std::array<char, N>* to, const wchar_t* from)
{
    CTxCharConverter converter(kPathCodePage);
    const std::string text = converter.ToMultiByte(from);
    to->fill(0);
    // At most N - 1 bytes are copied over the zeroed array, so the text stays terminated even when
    // it is cut.
    text.copy(to->data(), N - 1);
}

template <size_t N>
void toWide(wchar_t* to, size_t capacity, const std::array<char, N>& from)
{
    CTxCharConverter converter(kPathCodePage);
    const std::wstring text = converter.ToWide(std::string(from.data()));
    // The capacity counts the terminator and must be at least 1, or the subtraction wraps round.
    const size_t n = std::min(text.size(), capacity - 1);
    std::wmemcpy(to, text.c_str(), n);
    to[n] = 0;
}

void takeShape(AssemblyEntry* e, tagGUIPackParams* p)
{
    AssemblyItem& it = e->item;
    // The places in dbls depend on the shape: a box uses 0, 1 and 4, a bar 1 and 5.
    // guiGetListAssem writes the same places, so change both together.
    it.shape = p->ints[1];
    if (it.shape == kAssemblyShapeBox)
        it.sizes = {p->dbls[0], p->dbls[1], p->dbls[4]};
    else if (it.shape == kAssemblyShapeBar)
        it.sizes = {it.sizes[0], p->dbls[1], p->dbls[5]};
    else if (it.shape == kAssemblyShapeCad) {
        toBytes(&it.path, p->paths[0]);
        p->leadInts[4] = 1;
    }
    toBytes(&it.text, p->texts[0]);
}

// Rebuilds the base item and every item; the jig assembly's jig parts also go to the work
// file's list. The first failure stops.
long rebuildAll(bool collectJigParts)
{
    // The base item lies outside the list and is rebuilt separately, before the others.
    if (const long r = assemRebuildItem(&assemMainItem()); r < 0)
        return r;
    for (const auto& e : assemCurrentList()) {
        if (const long r = assemRebuildItem(e.get()); r < 0)
            return r;
        if (collectJigParts && e->item.kind == kAssemblyJigPart)
            if (const long r = assemAddJigItem(*e); r < 0)
                return r;
    }
    return assemGoAssembly();
}

long buildAssembly()
{
    const bool empty = assemCurrentList().empty();
    switch (assemCurrentChoice()) {
    case kAssemblyListWork:
        if (empty) {
            // An empty work list is an error, and the cause location is set here because the
            // caller's report names only its own site.
            msgSetCauseLocation(msgLocation(kFnAssemblyEmpty, 2));
            return kMsgNoItem;
        }
        return rebuildAll(false);
    case kAssemblyListJig:
        // Cleared before the rebuild adds them again, so a repeated build does not double the jig
        // parts; an empty jig list thus just removes them and succeeds.
        assemClearJigItems();
        return empty ? 0 : rebuildAll(true);
    default: return 0;
    }
}

} // namespace

long guiInitAssem(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    long result = assemInitList(params->ints[0]);
    // A failed start is reported but does not stop the call: whatever the list holds still gets
    // its models, and a later model failure replaces the result.
    if (result < 0)
        report(kEngOperationFailed, result, 2);
    g_cursor = 0;
    assemPickedItem() = nullptr;
    for (const auto& e : assemCurrentList()) {
        // An entry with shape 0 has no shape chosen yet, so no models are built for it.
        if (e->item.shape == 0)
            continue;
        if (const long r = assemBuildModels(e.get()); r < 0) {
            report(kEngOperationFailed, r, 3);
            result = r;
        }
    }
    return result;
}

long guiTermAssem()
{
    assemTermList();
    g_cursor = 0;
    assemPickedItem() = nullptr;
    return 0;
}

void guiResetListAssem() { g_cursor = 0; }

long guiGetListAssem(tagGUIPackParams* params)
{
    const AssemblyEntry* e = params ? chosenItem(params->ints[0]) : nullptr;
    // Returns 0 for no item and 1 for a filled pack, so a caller can reset the cursor and read
    // with index -1 until 0 comes back.
    if (!e)
        return 0;
    const AssemblyItem& it = e->item;
    params->leadInts[0] = 2;
    params->ints[1] = it.shape;
    if (it.shape == kAssemblyShapeBox || it.shape == kAssemblyShapeBar) {
        if (it.shape == kAssemblyShapeBox) {
            params->dbls[0] = it.sizes[0];
            params->dbls[1] = it.sizes[1];
            params->dbls[4] = it.sizes[2];
        } else {
            params->dbls[1] = it.sizes[1];
            params->dbls[5] = it.sizes[2];
        }
        params->leadInts[2] = kShapeValues;
    } else if (it.shape == kAssemblyShapeCad) {
        toWide(params->paths[0], kGuiPathChars, it.path);
        params->leadInts[4] = 1;
        // For a CAD shape dbls[0] carries the scale, where a box has its first size.
        params->dbls[0] = it.scale;
        params->leadInts[2] = 1;
    }
    for (int i = 0; i < 3; ++i)
        params->trailDbls[i] = it.position[i];
    params->leadInts[6] = 1;
    toWide(params->texts[0], kGuiTextChars, it.text);
    params->leadInts[3] = 1;
    return 1;
}

long guiSetListAssem(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    const int16_t what = params->flags[0];
    AssemblyEntry* e = nullptr;
    if (what & kSetNewItem) {
        std::unique_ptr<AssemblyEntry> made = assemNewItem(static_cast<uint8_t>(params->ints[2]));
        if (!made) {
            report(kEngNoMemory, 0, 4);
            return kEngFailed;
        }
        // The raw pointer is taken before the move; it stays valid because the list takes over the
        // same heap object.
        e = made.get();
        assemCurrentList().push_back(std::move(made));
    } else if (!(e = chosenItem(params->ints[0]))) {
        return 0;
    }
    // The shape is taken before the position, since the position step tests the new shape to
    // decide whether dbls[0] is a scale.
    if (what & kSetShape)
        takeShape(e, params);
    if (what & kSetPosition) {
        e->item.position = {params->trailDbls[0], params->trailDbls[1], params->trailDbls[2]};
        if (e->item.shape == kAssemblyShapeCad)
            e->item.scale = params->dbls[0];
    }
    // With neither shape nor position given, no models are built; a new item is still in the list
    // by now.
    if (!(what & (kSetShape | kSetPosition)))
        return 0;
    const long r = assemBuildModels(e);
    if (r < 0)
        report(kEngOperationFailed, r, 5);
    return r;
}

void guiDeleteListAssem(long index)
{
    AssemblyEntries& list = assemCurrentList();
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    // Compared before the erase, which destroys the entry and would leave the picked pointer
    // dangling.
    if (assemPickedItem() == list[index].get())
        assemPickedItem() = nullptr;
    list.erase(list.begin() + index);
    // With the cursor at 2, deleting item 0 moves it to 1. Deleting the item at the cursor leaves
    // the number alone, as the next item slides into its place.
    if (g_cursor > static_cast<size_t>(index))
        --g_cursor; // the cursor stays on its item
}

void guiSelectedListAssem(tagGUIPackParams* params)
{
    if (!params)
        return;
    AssemblyEntries& list = assemCurrentList();
    // A flag of 1 picks the item with the given index, and an index out of range keeps the old
    // pick. Any other flag asks for the pick's index.
    if (params->flags[0] == 1) {
        if (params->ints[0] >= 0 && static_cast<size_t>(params->ints[0]) < list.size())
            assemPickedItem() = list[params->ints[0]].get();
        return;
    }
    size_t i = 0;
    while (i < list.size() && list[i].get() != assemPickedItem())
        ++i;
    // When nothing in the list is picked, this is the list's size, one past the last index.
    params->ints[0] = static_cast<int32_t>(i);
}

long guiGoAssem()
{
    CEngineLockGuard lock;
    const long result = buildAssembly();
    // Set after a failed build too, because the rebuild may have changed some items before it
    // stopped.
    wrkSetWorkFlags(0, 0, kWorkChanged);
    if (result < 0)
        report(kMsgExportFailed, result, 1);
    return result;
}
