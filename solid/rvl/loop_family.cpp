// Loop nesting families: registered loops sorted into a containment tree by the caller's
// relation handler, and the depth-first walk over such a tree.
#include <cstdlib>
#include <new>
#include <vector>

#include "sl_family.h"
#include "sl_geom_status.h"

namespace {

// While the relations are gathered, containerCount becomes the nesting depth. If A contains B and
// B contains C, the counts are 0, 1 and 2 and A first lists both B and C; only B, one level
// deeper, remains as its direct child.
struct Registered {
    void* element = nullptr;
    long container = -1;         // direct container after a build
    std::vector<long> contained; // every element it contains, then its direct children
    long containerCount = 0;     // how many elements contain it
    bool visited = false;
};

// One instance serves the whole process, so there is one set of registrations, one pair of
// handlers and one walk at a time. Starting a walk ends the one before it.
struct FamilyState {
    std::vector<Registered> table;
    SLfamilyRelationFn relation = nullptr;
    SLfamilyReleaseFn release = nullptr;
    tagfamily* walkNext = nullptr;
    std::vector<tagfamily*> walkStack;
};

FamilyState& State()
{
    static FamilyState state;
    return state;
}

tagfamily* NewNode()
{
    // The zeroed memory gives null links and depth 0. Nodes are released with std::free, so they
    // have to come from this allocator.
    return static_cast<tagfamily*>(std::calloc(1, sizeof(tagfamily)));
}

// Keeps only the direct children in every reached element's list, depth first.
void FindDirectChildren(std::vector<Registered>& table, long index)
{
    Registered& r = table[static_cast<size_t>(index)];
    r.visited = true;
    std::vector<long> direct;
    for (long c : r.contained)
        if (table[static_cast<size_t>(c)].containerCount == r.containerCount + 1)
            direct.push_back(c);
    // The full list is replaced before the recursion, and MakeNodes later follows just these
    // direct links.
    r.contained = direct;
    for (long c : direct) {
        Registered& child = table[static_cast<size_t>(c)];
        if (child.visited)
            continue;
        child.container = index;
        FindDirectChildren(table, c);
    }
}

// A later child goes right after the parent's first child.
void LinkChild(tagfamily* parent, tagfamily* node)
{
    if (!parent->child) {
        parent->child = node;
        return;
    }
    // The new node takes over the first child's successor, so children added as 1, 2, 3 end up in
    // the order 1, 3, 2.
    node->next = parent->child->next;
    parent->child->next = node;
}

long MakeNodes(std::vector<Registered>& table, long index, tagfamily* parent)
{
    Registered& r = table[static_cast<size_t>(index)];
    r.visited = true;
    tagfamily* node = NewNode();
    if (!node)
        return kSlErrNoMemory;
    node->element = r.element;
    node->depth = parent->depth + 1;
    node->parent = parent;
    // The node is linked before its own children are made. If memory runs out further down,
    // everything made so far hangs under the top node and FreeNodes can reach it.
    LinkChild(parent, node);
    for (long c : r.contained) {
        if (table[static_cast<size_t>(c)].visited)
            continue;
        const long status = MakeNodes(table, c, node);
        if (status != kSlOk)
            return status;
    }
    return kSlOk;
}

void FreeNodes(tagfamily* node)
{
    while (node) {
        FreeNodes(node->child);
        // The sibling link is read before the node is freed. The elements themselves are not
        // touched here.
        tagfamily* next = node->next;
        std::free(node);
        node = next;
    }
}

// The handler is asked once for each pair, so four elements mean six calls. 1 means the first
// contains the second, 2 the reverse, and other non-negative answers mean no relation. It must
// report indirect containment too, because the counts serve as depths. A negative answer stops the
// build and becomes its status.
long Relations(std::vector<Registered>& table, SLfamilyRelationFn relation)
{
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j) {
            int result = 0;
            relation(table[i].element, table[j].element, &result);
            if (result < 0)
                return result;
            if (result == 1) {
                table[i].contained.push_back(static_cast<long>(j));
                ++table[j].containerCount;
            } else if (result == 2) {
                table[j].contained.push_back(static_cast<long>(i));
                ++table[i].containerCount;
            }
        }
    return kSlOk;
}

} // namespace

SL_API tagfamily* slCreateFamily()
{
    return NewNode();
}

SL_API long slFamilyCallBack(int number, void (*handler)())
{
    // The handler is cast back to the type the number stands for, so it must really have that
    // signature.
    if (number == kFamilyRelationHandler)
        State().relation = reinterpret_cast<SLfamilyRelationFn>(handler);
    else if (number == kFamilyReleaseHandler)
        State().release = reinterpret_cast<SLfamilyReleaseFn>(handler);
    else
        return kSlErrGeneral;
    return kSlOk;
}

SL_API long slEntryFamilyElm(void* element)
{
    try {
        // Only the pointer is kept and repeats are not looked for: an element registered twice
        // takes part twice.
        Registered r;
        r.element = element;
        State().table.push_back(r);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    return kSlOk;
}

SL_API long slBuildFamily(tagfamily* root)
{
    FamilyState& state = State();
    std::vector<Registered>& table = state.table;
    if (!root || table.empty() || !state.relation)
        return kSlErrGeneral;
    // A failed build keeps the registrations; its relations are asked again.
    for (Registered& r : table)
        r = Registered{r.element, -1, {}, 0, false};
    try {
        const long status = Relations(table, state.relation);
        if (status != kSlOk)
            return status;
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].containerCount == 0 && !table[i].visited)
                FindDirectChildren(table, static_cast<long>(i));
        // Both passes use the same flag, so it is cleared between them.
        for (Registered& r : table)
            r.visited = false;
        // The tree grows under a local node, and the caller's root is written only when the whole
        // tree stands. The outermost elements get depth 1.
        tagfamily top{};
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].containerCount != 0 || table[i].visited)
                continue;
            const long made = MakeNodes(table, static_cast<long>(i), &top);
            if (made != kSlOk) {
                FreeNodes(top.child);
                for (Registered& r : table)
                    r.visited = false;
                return made;
            }
        }
        // Elements caught in contradictory relations get no node: the tree would lose them.
        bool everyNode = true;
        for (Registered& r : table) {
            everyNode = everyNode && r.visited;
            r.visited = false;
        }
        // If A contains B, B contains C and C contains A, each count is 1, no element is outermost
        // and no node is made.
        if (!everyNode) {
            FreeNodes(top.child);
            return kSlErrGeneral;
        }
        *root = tagfamily{};
        root->child = top.child;
        // The first level still points to the local top node, which is about to go out of scope.
        for (tagfamily* n = root->child; n; n = n->next)
            n->parent = root;
    } catch (const std::bad_alloc&) {
        // Only the relation and child lists can throw here, and they are finished before the first
        // node is made, so there is no tree to free.
        return kSlErrNoMemory;
    }
    table.clear();
    return kSlOk;
}

SL_API void slDropFamilyElms()
{
    State().table.clear();
}

SL_API void slClearFamilyTable()
{
    // This clears the state of the walk; the registrations stay until a build succeeds or
    // slDropFamilyElms is called.
    State().walkStack.clear();
    State().walkStack.shrink_to_fit();
    State().walkNext = nullptr;
}

SL_API long slInitWalkFamily(tagfamily* root)
{
    if (!root)
        return kSlErrGeneral;
    slClearFamilyTable();
    State().walkNext = root;
    return kSlOk;
}

// The node itself comes first, then its children, then its siblings: a root with A and B, where A
// holds A1, gives root, A, A1, B. The successor is settled before the node is returned, so the
// caller may free that node, as slDestroyFamily does.
SL_API tagfamily* slWalkFamily()
{
    FamilyState& state = State();
    tagfamily* node = state.walkNext;
    if (!node)
        return nullptr;
    try {
        if (node->next)
            state.walkStack.push_back(node->next);
    } catch (const std::bad_alloc&) {
        state.walkNext = nullptr; // the walk cannot go on; it ends here
        return node;
    }
    if (node->child) {
        state.walkNext = node->child;
    } else if (!state.walkStack.empty()) {
        state.walkNext = state.walkStack.back();
        state.walkStack.pop_back();
    } else {
        state.walkNext = nullptr;
    }
    return node;
}

SL_API long slTermWalkFamily()
{
    slClearFamilyTable();
    return 0;
}

SL_API tagfamily* slDestroyFamily(tagfamily* root)
{
    if (!root)
        return nullptr;
    slInitWalkFamily(root);
    while (tagfamily* node = slWalkFamily()) {
        // The handler is also called for the root, whose element is null after a build, so it must
        // accept null.
        if (State().release)
            State().release(node->element);
        std::free(node);
    }
    slClearFamilyTable();
    return nullptr;
}
