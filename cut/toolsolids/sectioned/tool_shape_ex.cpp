// Lifecycle of a section-based tool solid: construction with the default ring profile,
// copies that duplicate their meshes, profile setters and the accessors.
#include <cmath>
#include <stdexcept>

#include "sl_facets.h"
#include "sl_matrix.h"
#include "toolsolids/sectioned/tool_vertex_array.h"
#include "txl_profile_lines.h"
#include "txl_toolshape_ex.h"

// Owns a tool's profile, its meshes and an optional chain of define shapes, and keeps them in
// step. Setting a profile sorts it, rebuilds the components and the facet, and only then the
// volumes, because UpdateComponent destroys the volume meshes on its way. A define shape is a
// second complete tool owned through defineshape; the Get methods and GetFacet read the end of
// that chain. The static settings are shared by all tools, and a split setting reaches a tool at
// its next BuildComponent.
bool CTxlToolShapeEx::planenrm = false;
bool CTxlToolShapeEx::sweptnrm = true;
bool CTxlToolShapeEx::hidedefshape = false;
unsigned long CTxlToolShapeEx::arcsplit = BuildToolVertexArray::ARCSPLIT_FIXED;
unsigned long CTxlToolShapeEx::fixsplitcount = 36;
std::wstring CTxlToolShapeEx::dumpfolder;

CTxlToolShapeEx::CTxlToolShapeEx()
{
    profile = {{DEFAULT_INRADIUS, 0, 0, false},
               {DEFAULT_OUTRADIUS, 0, 0, false},
               {DEFAULT_OUTRADIUS, DEFAULT_HEIGHT, 0, false},
               {DEFAULT_INRADIUS, DEFAULT_HEIGHT, 0, false}};
    slM4x4pReset(&posture);
    slM4x4pReset(&invposture);
    slM4x4pReset(&matrixtowcs);
    // Sorting precedes the build because BuildComponent reads sortedprofile and does nothing while
    // it is empty.
    UpdateSortSectionParam();
    UpdateComponent(false);
}

CTxlToolShapeEx::CTxlToolShapeEx(const CTxlToolShapeEx& other)
    : profile(other.profile), sortedprofile(other.sortedprofile), components(other.components),
      convexcomponents(other.convexcomponents), componentfaces(other.componentfaces), toolsurface(other.toolsurface),
      frontsurface(other.frontsurface), convexsurface(other.convexsurface), profilebox(other.profilebox),
      convexlength(other.convexlength), triindex(other.triindex), pairindex(other.pairindex),
      sectionx(other.sectionx), specsection(other.specsection), specconvexsection(other.specconvexsection),
      sectioncomponents(other.sectioncomponents), sweptsectioncomponents(other.sweptsectioncomponents),
      facetattr(other.facetattr), startpos(other.startpos), endpos(other.endpos), anglea(other.anglea),
      angleb(other.angleb), anglec(other.anglec), posture(other.posture), invposture(other.invposture),
      worldmove(other.worldmove), worldmoveangle(other.worldmoveangle), matrixtowcs(other.matrixtowcs),
      moveangle(other.moveangle), localmove(other.localmove), diffmove(other.diffmove), minpos(other.minpos),
      maxpos(other.maxpos)
{
    // The mesh pointers and defineshape are left out of the list above because each tool destroys
    // its own; sharing them would free them twice.
    CopyMeshes(other);
}

// Follows the define chain through the copy constructor. The old pointers are overwritten without
// being released, so this tool must own no meshes or define shape at the call.
void CTxlToolShapeEx::CopyMeshes(const CTxlToolShapeEx& other)
{
    facet = other.facet ? slCopyFacets(other.facet) : nullptr;
    frontvolume = other.frontvolume ? slCopyFacets(other.frontvolume) : nullptr;
    backvolume = other.backvolume ? slCopyFacets(other.backvolume) : nullptr;
    defineshape = other.defineshape ? new CTxlToolShapeEx(*other.defineshape) : nullptr;
}

CTxlToolShapeEx::~CTxlToolShapeEx()
{
    // Deleting the define shape runs this destructor for it too, and so on down the chain.
    delete defineshape;
    ClearFacet();
}

void CTxlToolShapeEx::ClearFacet()
{
    facet = slDestroyFacets(facet);
    ClearVolumeFacet();
}

void CTxlToolShapeEx::ClearVolumeFacet()
{
    frontvolume = slDestroyFacets(frontvolume);
    backvolume = slDestroyFacets(backvolume);
}

long CTxlToolShapeEx::Set(const std::vector<udefps>& p)
{
    return Set(ConvertUdefps(p));
}

long CTxlToolShapeEx::Set(const std::vector<udefparam>& p)
{
    profile = p;
    UpdateSortSectionParam();
    UpdateComponent(false);
    BuildVolumeFacetCore(false);
    // The old define shape belonged to the previous profile, so it goes with it.
    ClearDefineShape();
    return 0;
}

long CTxlToolShapeEx::Set(const std::vector<udefparam>& shape, const std::vector<udefparam>& define)
{
    // This call deletes the current define shape, so the new one can be attached only afterwards.
    Set(shape);
    auto* made = new CTxlToolShapeEx();
    made->Set(define);
    defineshape = made;
    return 0;
}

long CTxlToolShapeEx::Set(const std::vector<udefps>& shape, const std::vector<udefps>& define)
{
    return Set(ConvertUdefps(shape), ConvertUdefps(define));
}

void CTxlToolShapeEx::Get(std::vector<udefparam>& out) const
{
    const CTxlToolShapeEx* last = this;
    while (last->defineshape)
        last = last->defineshape;
    out = last->profile;
}

void CTxlToolShapeEx::Get(std::vector<udefps>& out) const
{
    std::vector<udefparam> points;
    Get(points);
    out.clear();
    for (const udefparam& p : points) {
        // An arc point (5, 0) with radius 2 becomes three entries: 0 with 5, 0 with 0, and R with
        // 2. Values are narrowed to float, unlike in the udefparam form.
        out.push_back({0, static_cast<float>(p.x)});
        out.push_back({0, static_cast<float>(p.y)});
        if (p.arc)
            out.push_back({'R', static_cast<float>(p.radius)});
    }
}

void CTxlToolShapeEx::UpdateSortSectionParam()
{
    StartUdefParamAtMinX(sortedprofile, profile);
}

// Both volume meshes are gone afterwards, until BuildVolumeFacetCore runs again.
void CTxlToolShapeEx::UpdateParams()
{
    UpdateSortSectionParam();
    UpdateComponent(false);
}

void CTxlToolShapeEx::UpdateComponent(bool)
{
    ClearFacet();
    BuildComponent();
    BuildFacet();
}

void CTxlToolShapeEx::UpdateVolumeFacet()
{
    BuildVolumeFacetCore(false);
}

// Keeps the profile but resets the move and the angles; the tool ends with a fresh mesh and no
// volumes.
void CTxlToolShapeEx::Init()
{
    startpos = endpos = {0, 0, 0};
    anglea = angleb = anglec = 0;
    UpdatePosture();
    diffmove = {0, 0, 0};
    ClearFacet();
    BuildComponent();
    BuildFacet();
}

void CTxlToolShapeEx::ClearDefineShape()
{
    delete defineshape;
    defineshape = nullptr;
}

// Null means there is no define shape to show in place of this tool. The returned shape stays
// owned by this tool.
CTxlToolShapeEx* CTxlToolShapeEx::GetShowShape() const
{
    return defineshape && !hidedefshape ? defineshape : nullptr;
}

// Unlike GetShowShape, this goes to the end of the chain and ignores hidedefshape. The caller gets
// the shape's own mesh, not a copy.
tagfacets* CTxlToolShapeEx::GetFacet() const
{
    const CTxlToolShapeEx* last = this;
    while (last->defineshape)
        last = last->defineshape;
    return last->facet;
}

// k wraps, so 36 is column 0 again, while an i past the end throws from at().
txpos CTxlToolShapeEx::GetToolVertexPos(unsigned long i, unsigned long k) const
{
    return components[k % CIRCLEDIVIDE].at(i).pos;
}

std::array<txpos, 2> CTxlToolShapeEx::GetToolVertexNrms(unsigned long i, unsigned long k) const
{
    const ToolVertex& v = components[k % CIRCLEDIVIDE].at(i);
    return {v.nrm[0], v.nrm[1]};
}

// Any value but 0 selects the variable split. Existing tools keep their shape until they are
// rebuilt.
void CTxlToolShapeEx::SetArcSplit(unsigned long v)
{
    arcsplit = v != 0 ? BuildToolVertexArray::ARCSPLIT_VARIABLE : BuildToolVertexArray::ARCSPLIT_FIXED;
}

unsigned long CTxlToolShapeEx::GetArcSplit()
{
    return arcsplit;
}

// Counts below 4 are raised to 4, so 2 becomes 4 and 36 stays.
void CTxlToolShapeEx::SetFixSplitCount(unsigned long n)
{
    fixsplitcount = n < 4 ? 4 : n;
}
