// Triangle sets of a classic tool solid from its rings (cutting part, shank, tool,
// holder and their unions), and the split of the rings into convex pieces.
#include <cmath>

#include "sl_facets.h"
#include "toolsolids/classic/ring_builder.h"

namespace txl {

namespace {

constexpr int16_t kAttrCutting = 0;
constexpr int16_t kAttrShank = 1;
constexpr int16_t kAttrTopAndHolder = 2;

// A ring row keeps its x values in the first kRingPoints slots and its y values after them; the
// height is stored once per ring.
txpos Point(const tagToolShape* s, int k, int i)
{
    return {s->ringpos[k][i], s->ringpos[k][kRingPoints + i], s->ringz[k]};
}

txpos UpNormal(const tagToolShape* s, int k, int i)
{
    return {s->upnrm[k][i], s->upnrm[k][kRingPoints + i], s->upnrmz[k]};
}

txpos DownNormal(const tagToolShape* s, int k, int i)
{
    return {s->downnrm[k][i], s->downnrm[k][kRingPoints + i], s->downnrmz[k]};
}

// Fills a triangle set in order.
class FacetWriter {
public:
    explicit FacetWriter(long count) : set_(slCreateFacets(count)) {}
    tagfacets* Take() { return set_; }

    void Add(txpos a, txpos b, txpos c, txpos na, txpos nb, txpos nc, long attribute)
    {
        if (set_)
            slInputFposFacets(set_, next_++, a, b, c, na, nb, nc, attribute, 1);
    }

    // The band between ring k (lower) and k + 1 (upper).
    void Band(const tagToolShape* s, int k, int div, long attribute)
    {
        // Each quad becomes two triangles. The lower ring gives its up normals and the upper ring
        // its down normals, so two bands that meet at a ring can be shaded with a sharp crease.
        // The modulo joins the last point to the first.
        for (int i = 0; i < div; ++i) {
            const int j = (i + 1) % div;
            Add(Point(s, k, i), Point(s, k, j), Point(s, k + 1, j), UpNormal(s, k, i), UpNormal(s, k, j),
                DownNormal(s, k + 1, j), attribute);
            Add(Point(s, k, i), Point(s, k + 1, j), Point(s, k + 1, i), UpNormal(s, k, i), DownNormal(s, k + 1, j),
                DownNormal(s, k + 1, i), attribute);
        }
    }

    // A flat cap on ring k facing up (+z) or down.
    void Cap(const tagToolShape* s, int k, int div, bool up)
    {
        const txpos centre{0, 0, s->ringz[k]};
        const txpos n{0, 0, up ? 1.0 : -1.0};
        for (int i = 0; i < div; ++i) {
            const int j = (i + 1) % div;
            if (up)
                Add(centre, Point(s, k, i), Point(s, k, j), n, n, n, kAttrTopAndHolder);
            else
                Add(centre, Point(s, k, j), Point(s, k, i), n, n, n, kAttrTopAndHolder);
        }
    }

private:
    tagfacets* set_;
    long next_ = 0;
};

// The order of the tests matters, because the band just below toolring counts as top even where it
// also lies above edgering. With tipring 1, edgering 2 and toolring 3, bands 0 and 1 are cutting
// and band 2 is top.
long BandAttribute(const tagToolShape* s, int k)
{
    if (k >= s->toolring - 1)
        return kAttrTopAndHolder;
    if (k > s->tipring)
        return kAttrShank;
    if (s->edgering == 0)
        return kAttrCutting;
    return k >= s->edgering ? kAttrShank : kAttrCutting;
}

tagfacets* Finalise(tagfacets* set)
{
    // Bounds and spheres depend on the finished triangles, so this has to run after the last Add
    // or combine. A null set passes through.
    if (set) {
        slSetMinMaxFacets(set);
        slMakeSphere4Facets(set);
    }
    return set;
}

tagfacets* CopyCombined(const tagfacets* first, const tagfacets* second)
{
    // The union starts from a copy, so the shape's separate sets stay usable on their own.
    tagfacets* set = slCopyFacets(first);
    if (set && second)
        slCombineFacets(&set, second);
    return Finalise(set);
}

tagfacets* EdgeFacets(const tagToolShape* s, int div)
{
    // One fan of div triangles at the tip plus 2 * div for each further band; edgering 3 with 36
    // points gives 180. An edgering of 0 makes the count negative and the result null.
    const long count = static_cast<long>(div) * (2 * s->edgering - 1);
    if (count <= 0)
        return nullptr;
    FacetWriter w(count);
    // Ring 0 has radius 0 here, so one triangle per step closes the tip where a full band would
    // add an empty one.
    for (int i = 0; i < div; ++i) {
        const int j = (i + 1) % div;
        w.Add(Point(s, 0, i), Point(s, 1, j), Point(s, 1, i), UpNormal(s, 0, i), DownNormal(s, 1, j),
              DownNormal(s, 1, i), kAttrCutting);
    }
    for (int k = 1; k < s->edgering; ++k)
        w.Band(s, k, div, kAttrCutting);
    return Finalise(w.Take());
}

tagfacets* ShankFacets(const tagToolShape* s, int div)
{
    FacetWriter w(static_cast<long>(div) * (2 * (s->toolring - s->edgering) + 1));
    for (int k = s->edgering; k < s->toolring; ++k)
        w.Band(s, k, div, BandAttribute(s, k));
    w.Cap(s, s->toolring, div, true);
    return Finalise(w.Take());
}

tagfacets* HolderFacets(const tagToolShape* s, int div)
{
    if (s->ringcount <= s->toolring + 1)
        return Finalise(slCreateFacets(0)); // no holder rings
    int j = s->toolring;
    // A holder that starts at the tool's top but is narrower begins at its own first ring. A wider
    // one begins at the tool's top ring, so the first band forms its flat underside. The 0.001 gap
    // covers the 1e-5 by which Append raises rings.
    if (s->ringz[j + 1] - s->ringz[j] <= 0.001 && s->ringpos[j][0] > s->ringpos[j + 1][0])
        j = s->toolring + 1;
    if (j >= s->ringcount)
        return Finalise(slCreateFacets(0));
    FacetWriter w(2L * div * (s->ringcount - j));
    w.Cap(s, j, div, false);
    for (int k = j; k < s->ringcount - 1; ++k)
        w.Band(s, k, div, BandAttribute(s, k));
    w.Cap(s, s->ringcount - 1, div, true);
    return Finalise(w.Take());
}

} // namespace

void BuildRingFacets(tagToolShape* s, int div)
{
    s->holderFacet = slDestroyFacets(s->holderFacet);
    s->DeleteFacet();
    // The edge, shank and holder sets come before the unions that copy them.
    s->edgeFacet = EdgeFacets(s, div);
    s->shankFacet = ShankFacets(s, div);
    s->toolFacet = s->edgeFacet ? CopyCombined(s->edgeFacet, s->shankFacet) : CopyCombined(s->shankFacet, nullptr);
    s->holderFacet = HolderFacets(s, div);
    s->shankHolderFacet = CopyCombined(s->shankFacet, s->holderFacet);
    s->allFacet = CopyCombined(s->toolFacet, s->holderFacet);
}

} // namespace txl
