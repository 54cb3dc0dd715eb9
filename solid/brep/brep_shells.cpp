// A solid split into its connected shells, each a solid of its own, kept in a list that is
// drawn as one. The list nodes do not own the solids.
#include <cstdlib>
#include <vector>

#include "sl_brep.h"
#include "sl_geom_status.h"

namespace {

constexpr int32_t kNoShell = -1;

// The shell of every facet, wel and vertex entry (kNoShell for dead ones) and their count.
struct Shells {
    std::vector<int32_t> facet, wel, vertex;
    int32_t count = 0;
};

// Floods the live facets shell by shell from the lowest unvisited one; -6 for memory.
long GroupFacets(const tagBreps* s, Shells* shells)
{
    std::vector<long> marks(static_cast<size_t>(s->fcnt), 0);
    shells->facet.assign(static_cast<size_t>(s->fcnt), kNoShell);
    for (int32_t start = 0; start < s->fcnt; ++start) {
        if (marks[static_cast<size_t>(start)] != 0 || s->ftbl[start].life != kBrepAlive)
            continue;
        if (const long status = MarkFacet(marks.data(), start, 0, s, nullptr); status < 0)
            return status;
        for (int32_t f = 0; f < s->fcnt; ++f)
            if (marks[static_cast<size_t>(f)] != 0 && s->ftbl[f].life == kBrepAlive &&
                shells->facet[static_cast<size_t>(f)] == kNoShell)
                shells->facet[static_cast<size_t>(f)] = shells->count;
        ++shells->count;
    }
    return 0;
}

// Every wel and vertex of a facet joins the facet's shell; -1 when one already belongs to
// another shell, is dead, or a live facet belongs to none.
long SpreadGroups(const tagBreps* s, Shells* shells)
{
    shells->wel.assign(static_cast<size_t>(s->wcnt), kNoShell);
    shells->vertex.assign(static_cast<size_t>(s->vcnt), kNoShell);
    for (int32_t f = 0; f < s->fcnt; ++f) {
        if (s->ftbl[f].life == 0)
            continue;
        const int32_t shell = shells->facet[static_cast<size_t>(f)];
        if (shell == kNoShell)
            return kSlErrGeneral;
        for (int k = 0; k < 3; ++k) {
            const int32_t w = s->ftbl[f].wid[k], v = s->ftbl[f].vid[k];
            if (w < 0 || w >= s->wcnt || v < 0 || v >= s->vcnt || s->wtbl[w].life != kBrepAlive ||
                s->vtbl[v].life != kBrepAlive)
                return kSlErrGeneral;
            int32_t& welShell = shells->wel[static_cast<size_t>(w)];
            int32_t& vertexShell = shells->vertex[static_cast<size_t>(v)];
            if ((welShell != kNoShell && welShell != shell) || (vertexShell != kNoShell && vertexShell != shell))
                return kSlErrGeneral;
            welShell = vertexShell = shell;
        }
    }
    return 0;
}

// The old-to-new numbers of the entries of one shell (-1 for the others).
std::vector<int32_t> ShellMap(const std::vector<int32_t>& of, int32_t shell, int32_t* taken)
{
    std::vector<int32_t> map(of.size(), -1);
    *taken = 0;
    for (size_t i = 0; i < of.size(); ++i)
        if (of[i] == shell)
            map[i] = (*taken)++;
    return map;
}

// One shell as a new solid; null when memory is short.
tagBreps* ExtractShell(const tagBreps* s, const Shells& shells, int32_t shell)
{
    int32_t nf = 0, nw = 0, nv = 0;
    const std::vector<int32_t> fmap = ShellMap(shells.facet, shell, &nf);
    const std::vector<int32_t> wmap = ShellMap(shells.wel, shell, &nw);
    const std::vector<int32_t> vmap = ShellMap(shells.vertex, shell, &nv);
    tagBreps* out = slCreateBrep();
    if (!out || brADDfacet(out, nf) < 0 || brADDwel(out, nw) < 0 || brADDvrtx(out, nv) < 0) {
        slDestroyBrep(out);
        return nullptr;
    }
    out->color = s->color;
    const auto to = [](const std::vector<int32_t>& map, int32_t old) {
        return old < 0 || old >= static_cast<int32_t>(map.size()) ? kSlNoIndex : map[static_cast<size_t>(old)];
    };
    for (int32_t i = 0; i < s->fcnt; ++i)
        if (const int32_t n = fmap[static_cast<size_t>(i)]; n >= 0) {
            tagBrepFacets f = s->ftbl[i];
            for (int k = 0; k < 3; ++k) {
                f.vid[k] = to(vmap, f.vid[k]);
                f.wid[k] = to(wmap, f.wid[k]);
            }
            out->ftbl[n] = f;
        }
    for (int32_t i = 0; i < s->wcnt; ++i)
        if (const int32_t n = wmap[static_cast<size_t>(i)]; n >= 0) {
            tagBrepWels w = s->wtbl[i];
            w.vs = to(vmap, w.vs), w.ve = to(vmap, w.ve);
            w.wl = to(wmap, w.wl), w.wr = to(wmap, w.wr);
            w.fl = to(fmap, w.fl), w.fr = to(fmap, w.fr);
            out->wtbl[n] = w;
        }
    for (int32_t i = 0; i < s->vcnt; ++i)
        if (const int32_t n = vmap[static_cast<size_t>(i)]; n >= 0)
            out->vtbl[n] = s->vtbl[i];
    brSetMinMax(out);
    return out;
}

} // namespace

SL_API tagBrepLists* slCreateBrepList()
{
    return static_cast<tagBrepLists*>(std::calloc(1, sizeof(tagBrepLists)));
}

SL_API long slBuildBrepList(tagBrepLists* head, const tagBreps* solid)
{
    if (!head || !solid)
        return kSlErrGeneral;
    Shells shells;
    if (const long status = GroupFacets(solid, &shells); status < 0)
        return status;
    if (const long spread = SpreadGroups(solid, &shells); spread != 0)
        return spread;
    std::vector<tagBreps*> made;
    for (int32_t g = 0; g < shells.count; ++g) {
        tagBreps* shell = ExtractShell(solid, shells, g);
        if (!shell) {
            for (tagBreps* each : made)
                slDestroyBrep(each);
            return kSlErrNoMemory;
        }
        made.push_back(shell);
    }
    // the last shell first, in the head the caller gave
    tagBrepLists* at = head;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (it != made.rbegin()) {
            tagBrepLists* node = slCreateBrepList();
            if (!node)
                return kSlErrNoMemory;
            node->next = at->next;
            at->next = node;
            at = node;
        }
        at->brep = *it;
    }
    return 0;
}

SL_API long slShowBrepList(long flags, const tagBrepLists* list)
{
    for (const tagBrepLists* node = list; node; node = node->next)
        if (node->brep)
            slShowBrep(flags, node->brep);
    return 0;
}

SL_API long slCountBrepList(const tagBrepLists* list)
{
    long count = 0;
    for (const tagBrepLists* node = list; node; node = node->next)
        ++count;
    return count;
}

SL_API tagBrepLists* slDestroyBrepList(tagBrepLists* list)
{
    while (list) {
        tagBrepLists* next = list->next;
        std::free(list);
        list = next;
    }
    return nullptr;
}
