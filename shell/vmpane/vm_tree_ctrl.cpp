// The component tree filled from the engine's machine model.
#include "vmpane/vm_tree_ctrl.h"

#include <functional>
#include <string>

#include "gui_vm.h"
#include "tx_format.h"

namespace {

// Builds the tree by walking the engine's model depth first, asking for children by index until
// the engine has no more, and then sorts every level by text. Each item's data is its component
// id, which is all that selecting, adding and copying rely on. The image base is state shared by
// the recursion: it is set at the top or for each group entry and read by everything inserted
// below. The two show flags have to be set before the tree is filled.
constexpr size_t kNameChars = 256;
// A base is the image of a plain component; base + 1 marks one with stations and base + 2 one
// mounted in a station. On the tool side these are 3, 4 and 5.
constexpr int kImageBaseWorkSide = 6, kImageBaseToolSide = 3, kImageBaseOther = 1;

std::wstring componentName(long id)
{
    wchar_t name[kNameChars] = {};
    if (guiGetVmCompName(id, name) != 0)
        return {};
    name[kNameChars - 1] = 0;
    return name;
}

int imageBaseOfGroupKind(long kind)
{
    return kind == 1 ? kImageBaseWorkSide : kind == 0 ? kImageBaseToolSide : kImageBaseOther;
}

// The image a component added later takes from its parent item.
int imageBelow(int parentImage)
{
    // Takes the mark for stations off the parent's image, so that the new component gets the plain
    // image of the same side: below 4 it gets 3, below 7 it gets 6.
    switch (parentImage) {
    case 0: return 1;
    case 4: return 3;
    case 7: return 6;
    default: return parentImage;
    }
}

} // namespace

HTREEITEM CVmTreeCtrl::InsertComponent(const wchar_t* text, long id, int image, HTREEITEM parent)
{
    HTREEITEM item = InsertItem(text, image, image, parent, TVI_LAST);
    SetItemData(item, static_cast<uintptr_t>(id));
    return item;
}

// Nothing is cleared here, so a second fill would add to the items already there. When the engine
// has no name to give, one placeholder item with id 0 is inserted, which SelectedComponent reports
// just like no selection.
void CVmTreeCtrl::FillTree(long rootId)
{
    if (rootId != 0) {
        wchar_t name[kNameChars] = {};
        if (guiGetVmCompName(rootId, name) != 0) {
            InsertComponent(L"No Component", 0, 0, TVI_ROOT);
            return;
        }
        name[kNameChars - 1] = 0;
        // A sub-tree is filled without reading the group entries that set the image base, so the
        // base stays 0 for all of it and no value from an earlier fill remains.
        m_nImageBase = 0;
        HTREEITEM root = InsertComponent(name, rootId, 0, TVI_ROOT);
        AddChildren(rootId, root, false);
        // AddChildren adds the stations of the children it inserts but not those of the component
        // it starts from, so the root's own are added here.
        if (m_bShowStations)
            AddStations(rootId, root);
        SortAll();
        return;
    }
    wchar_t machine[kNameChars] = {};
    if (guiGetVmMachineName(machine) != 0) {
        InsertComponent(L"No machine model loaded", 0, 0, TVI_ROOT);
        return;
    }
    machine[kNameChars - 1] = 0;
    HTREEITEM parent = TVI_ROOT;
    if (m_bShowRoot) {
        m_nImageBase = 0;
        parent = InsertComponent(machine[0] ? machine : L"RootComponent", 0, 0, TVI_ROOT);
    }
    AddChildren(0, parent, false);
    SortAll();
}

// Component 0 stands for the machine, whose children are the group entries. Each child is inserted
// with its whole sub-tree before the next one is asked for.
void CVmTreeCtrl::AddChildren(long component, HTREEITEM parent, bool inStation)
{
    for (long i = 0;; ++i) {
        long id = 0;
        if (component == 0) {
            long kind = -1;
            if (guiGetVmGroupEntryInfo(i, &id, &kind) != 0)
                break;
            // Holds for the whole sub-tree of this entry, as deeper calls do not set it; the next
            // entry replaces it.
            m_nImageBase = imageBaseOfGroupKind(kind);
        } else {
            id = guiGetVmChildCompID(component, i);
        }
        if (id < 1)
            break;
        const int image = inStation ? m_nImageBase + 2
                          : guiGetVmCompSetSpecCnt(id) >= 1 ? m_nImageBase + 1
                                                            : m_nImageBase;
        HTREEITEM item = InsertComponent(componentName(id).c_str(), id, image, parent);
        AddChildren(id, item, inStation);
        if (m_bShowStations)
            AddStations(id, item);
    }
    // Expanded only now because a tree item without children cannot be expanded; TVI_ROOT is no
    // real item.
    if (parent != TVI_ROOT)
        Expand(parent, TVE_EXPAND);
}

// The components mounted on each station of the component: directly under it with one
// station, under a heading per station with more.
void CVmTreeCtrl::AddStations(long component, HTREEITEM parent)
{
    const long stations = guiGetVmCompSetSpecCnt(component);
    for (long s = 0; s < stations; ++s) {
        // A station whose first place is empty is passed over, so it gets no heading.
        const long first = guiGetVmSpecChildCompID(component, s, 0);
        if (first < 1)
            continue;
        HTREEITEM stationParent = parent;
        // The heading carries the id of the station's first component, so selecting the heading
        // acts on that component.
        if (stations >= 2)
            stationParent = InsertComponent(TxFormatString(L"Station %ld", s + 1).c_str(), first, m_nImageBase + 2,
                                            parent);
        for (long j = 0;; ++j) {
            const long mounted = guiGetVmSpecChildCompID(component, s, j);
            if (mounted < 1)
                break;
            HTREEITEM item = InsertComponent(componentName(mounted).c_str(), mounted, m_nImageBase + 2, stationParent);
            AddChildren(mounted, item, true);
        }
        Expand(stationParent, TVE_EXPAND);
    }
}

void CVmTreeCtrl::SortAll()
{
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        SortAllChildren(item);
    SortChildren(TVI_ROOT);
}

void CVmTreeCtrl::SortAllChildren(HTREEITEM item)
{
    // The sorting waits until the loop is over, as it would change the sibling order the loop is
    // following.
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        if (ItemHasChildren(child))
            SortAllChildren(child);
    SortChildren(item);
}

void CVmTreeCtrl::SelectComponent(long id)
{
    HTREEITEM found = nullptr;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
        for (; item; item = GetNextSiblingItem(item)) {
            // The walk goes on after a match and the last one wins. A station heading is met
            // before the component below it, so the component's own item replaces it.
            if (GetItemData(item) == static_cast<uintptr_t>(id))
                found = item;
            walk(GetChildItem(item));
        }
    };
    walk(GetRootItem());
    if (!found)
        found = GetRootItem();
    if (found)
        SelectItem(found);
}

long CVmTreeCtrl::SelectedComponent() const
{
    HTREEITEM selected = GetSelectedItem();
    return selected ? static_cast<long>(GetItemData(selected)) : 0;
}

long CVmTreeCtrl::AddComponent()
{
    HTREEITEM selected = GetSelectedItem();
    // The engine adds the component first and the tree follows only on success. Without a
    // selection the parent id is 0, the machine.
    const long result = guiAddVmComp(SelectedComponent());
    if (result <= 0)
        return result;
    int image = 0, selectedImage = 0;
    if (selected)
        GetItemImage(selected, image, selectedImage);
    HTREEITEM item = InsertItem(componentName(result).c_str(), imageBelow(image), imageBelow(selectedImage),
                                selected ? selected : TVI_ROOT, TVI_LAST);
    SetItemData(item, static_cast<uintptr_t>(result));
    SortAll();
    return result;
}

// The new parent must lie outside the copied sub-tree, or the walk over the children would meet
// the copies it has just inserted. Only tree items are copied: the copies carry the same component
// ids and the engine is not told.
HTREEITEM CVmTreeCtrl::CopySubtree(HTREEITEM item, HTREEITEM newParent)
{
    int image = 0, selectedImage = 0;
    GetItemImage(item, image, selectedImage);
    HTREEITEM copy = InsertItem(GetItemText(item).c_str(), image, selectedImage, newParent, TVI_LAST);
    SetItemData(copy, GetItemData(item));
    if (IsExpanded(item))
        Expand(copy, TVE_EXPAND);
    SortChildren(newParent);
    if (newParent != TVI_ROOT)
        Expand(newParent, TVE_EXPAND);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        CopySubtree(child, copy);
    return copy;
}
