// Revolved solids to B-reps: a profile turned about Z in equal sectors, its facets placed
// by an orientation matrix and a position.
#include <cmath>
#include <new>
#include <vector>

#include "brep/brep_internal.h"
#include "brep/convert/brep_link.h"
#include "sl_brep.h"
#include "sl_box.h"
#include "sl_rvl_ops.h"
#include "sl_vec.h"
#include "sl_geom_status.h"
#include "tx_math.h"

namespace {

// Turns a profile in the XZ plane into a faceted solid by copying its points once per sector and
// joining neighbouring copies with triangles. A profile that runs from axis to axis is put in
// order, cut into pieces and revolved between two pole vertices; a torus profile is revolved as it
// stands into a closed ring. Both ways name vertices by index, so the order in which vertices are
// added must match the formula used for the facets. The solid is handed over only at the end, and
// the converters that take a whole profile then set its boxes and plane normals.
constexpr double kOnAxis = 1e-10;
constexpr int kEndPieces = 10;

// The placement of one sector: the turn about Z, then the matrix, then the position.
class Placement {
public:
    Placement(long divisions, txpos position, const tagSLm4x4s* matrix)
        : divisions_(divisions), position_(position)
    {
        static const tagSLm4x4s identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        matrix_ = matrix != nullptr ? *matrix : identity;
    }
    txpos Point(txpos p, long sector) const
    {
        txpos turned = Rotate(Turn(p, sector));
        const double* m = matrix_.m;
        // Rotate leaves out the matrix's translation, m[12] to m[14], so it is added here, before
        // the position. With m[12] = 2 and position (5, 0, 0), a point rotated to x = 1 lands at x
        // = 8.
        return slvec::Add(slvec::Add(turned, {m[12], m[13], m[14]}), position_);
    }
    // Normals are directions, so they get the turn and the rotation but neither translation. The
    // low byte of the colour travels in the spare byte of the packed normal.
    tagNrm8s Normal(txpos n, long sector, int colour) const
    {
        tagNrm8s packed = slFPos3ToNrm8(Rotate(Turn(n, sector)));
        packed.spare = static_cast<int8_t>(colour & 0xFF);
        return packed;
    }
    // Wraps so that the last sector joins the first copy: with 12 divisions, sector 11 is followed
    // by 0.
    long Next(long sector) const { return (sector + 1) % divisions_; }
    long Divisions() const { return divisions_; }

private:
    txpos Turn(txpos p, long sector) const
    {
        const double phi = 2.0 * kPi * static_cast<double>(sector) / static_cast<double>(divisions_);
        const double c = std::cos(phi), s = std::sin(phi);
        return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    txpos Rotate(txpos p) const
    {
        const double* m = matrix_.m;
        return {p.x * m[0] + p.y * m[4] + p.z * m[8], p.x * m[1] + p.y * m[5] + p.z * m[9],
                p.x * m[2] + p.y * m[6] + p.z * m[10]};
    }
    long divisions_;
    txpos position_;
    tagSLm4x4s matrix_;
};

// One end of a revolved element: a pole (the same vertex in every sector) or a ring whose
// vertex in sector s is first + s * stride.
struct ElementEnd {
    bool pole;
    long first;
    long stride;
    long Vertex(long sector) const { return pole ? first : first + sector * stride; }
};

// The sector is kept beside the vertex index because a pole has one vertex but a differently
// turned normal in each sector.
struct Corner {
    long vertex;
    bool atStart;
    long sector;
};

void AddFacet(brep::FacetBuild& b, const tagRvlForms& e, const Placement& place, Corner a, Corner c, Corner d)
{
    tagBrepFacets f{};
    const Corner corners[3] = {a, c, d};
    for (int k = 0; k < 3; ++k) {
        f.vid[k] = static_cast<int32_t>(corners[k].vertex);
        f.nrm[k] = place.Normal(corners[k].atStart ? e.startNormal : e.endNormal, corners[k].sector, e.color);
    }
    f.life = kBrepAlive;
    b.facets.push_back(f);
}

// The facets of one element in one sector: a fan at a pole, two triangles between rings.
void RevolveElement(brep::FacetBuild& b, const tagRvlForms& e, ElementEnd from, ElementEnd to,
                    const Placement& place, long s)
{
    const long n = place.Next(s);
    if (from.pole) {
        // A pole leaves out the one of the two ring triangles that would collapse there. All
        // branches wind the same way; changing the corner order in one alone would turn its facets
        // over against their neighbours.
        AddFacet(b, e, place, {from.first, true, s}, {to.Vertex(n), false, n}, {to.Vertex(s), false, s});
    } else if (to.pole) {
        AddFacet(b, e, place, {from.Vertex(s), true, s}, {from.Vertex(n), true, n}, {to.first, false, s});
    } else {
        AddFacet(b, e, place, {from.Vertex(s), true, s}, {to.Vertex(n), false, n}, {to.Vertex(s), false, s});
        AddFacet(b, e, place, {from.Vertex(s), true, s}, {from.Vertex(n), true, n}, {to.Vertex(n), false, n});
    }
}

void AddVertex(brep::FacetBuild& b, txpos p)
{
    tagBrepVrtxs v{};
    v.pos = p;
    v.life = kBrepAlive;
    b.vertices.push_back(v);
}

// Success and kSlErrNoMemory reach the caller unchanged; any other status becomes
// kBrepErrInconsistent.
long Finish(tagBreps* solid, brep::FacetBuild& b)
{
    long status = brep::LinkAndInstall(solid, b);
    if (status != 0 && status != -6)
        brINVALIDmsg(solid, L"slBuildBrepRvlElm", L"topology ERR");
    return status == 0 || status == kSlErrNoMemory ? status : kBrepErrInconsistent;
}

// Elements 0 .. count-2 run from the axis round to the axis; the last closes along it.
long RevolveChain(tagBreps* solid, const tagRvlForms* elements, long count, const Placement& place)
{
    // Vertices 0 and 1 are the poles, and each profile point between them gets a ring. With count
    // 5 and 12 divisions that is 3 rings, 2 + 36 vertices and 72 facets: one per sector for each
    // of the two polar elements, two for the others.
    const long rings = count - 2;
    const long n = place.Divisions();
    brep::FacetBuild b;
    b.facets.reserve(static_cast<size_t>(2 * rings * n));
    AddVertex(b, place.Point(elements[0].start, 0));
    AddVertex(b, place.Point(elements[count - 2].end, 0));
    // Ring j in sector s gets index 2 + j + s * rings, which the ElementEnd values below count on.
    // Only starts are stored, so each element has to start where the one before it ends.
    for (long s = 0; s < n; ++s)
        for (long j = 0; j < rings; ++j)
            AddVertex(b, place.Point(elements[j + 1].start, s));
    for (long s = 0; s < n; ++s)
        for (long e = 0; e <= rings; ++e) {
            // Element e runs from ring e - 1 to ring e. slCnvRvlElmToBrep refuses a count below 3,
            // so there is at least one ring and no element has a pole at both ends.
            ElementEnd from = e == 0 ? ElementEnd{true, 0, 0} : ElementEnd{false, 2 + e - 1, rings};
            ElementEnd to = e == rings ? ElementEnd{true, 1, 0} : ElementEnd{false, 2 + e, rings};
            RevolveElement(b, elements[e], from, to, place, s);
        }
    return Finish(solid, b);
}

// Without poles, each element joins its own ring to the next, and the modulo joins the last one to
// ring 0. Four elements in 12 divisions give 48 vertices and 96 facets.
long RevolveRing(tagBreps* solid, const std::vector<tagRvlForms>& elements, const Placement& place)
{
    const long m = static_cast<long>(elements.size());
    brep::FacetBuild b;
    for (long s = 0; s < place.Divisions(); ++s)
        for (long j = 0; j < m; ++j)
            AddVertex(b, place.Point(elements[j].start, s));
    for (long s = 0; s < place.Divisions(); ++s)
        for (long j = 0; j < m; ++j)
            RevolveElement(b, elements[j], {false, j, m}, {false, (j + 1) % m, m}, place, s);
    return Finish(solid, b);
}

// Both ends must lie on the axis; an element that merely touches it at one end does not count.
bool OnAxis(const tagRvlForms& e)
{
    return std::fabs(e.start.x) < kOnAxis && std::fabs(e.end.x) < kOnAxis;
}

double Chord(const tagRvlForms& e)
{
    return std::hypot(e.end.x - e.start.x, e.end.z - e.start.z);
}

// The profile from its lowest element starting on the axis, consecutive axis elements merged.
std::vector<tagRvlForms> AxisOrderedElements(const tagRvls* rvl)
{
    const tagRvlForms* first = nullptr;
    // At equal heights the earlier element in the list wins. No match gives an empty result, which
    // the caller reports as kBrepErrNoElements.
    for (const tagRvlForms* e = rvl->forms; e != nullptr; e = e->next)
        if (e->start.x <= 0 && (first == nullptr || e->start.z < first->start.z))
            first = e;
    std::vector<tagRvlForms> out;
    if (first == nullptr)
        return out;
    const tagRvlForms* e = first;
    do {
        // RevolveChain expects a single closing axis element, so neighbouring ones are joined: z
        // 10 to 6 and 6 to 0 become 10 to 0.
        if (!out.empty() && OnAxis(out.back()) && OnAxis(*e))
            out.back().end.z = e->end.z;
        else
            out.push_back(*e);
        // The list is walked as a loop, from its tail back to forms, until the starting element
        // comes round again.
        e = e->next != nullptr ? e->next : rvl->forms;
    } while (e != first);
    return out;
}

// Splits e linearly in x and z and copies the rest, normals and colour included. The end of piece
// q and the start of piece q + 1 use the same fraction, so they meet: with count 10, piece 3
// covers 0.3 to 0.4.
void AddPieces(std::vector<tagRvlForms>& pieces, const tagRvlForms& e, long count)
{
    for (long q = 0; q < count; ++q) {
        tagRvlForms piece = e;
        const double a = static_cast<double>(q) / static_cast<double>(count);
        const double c = static_cast<double>(q + 1) / static_cast<double>(count);
        piece.start.x = e.start.x + a * (e.end.x - e.start.x);
        piece.start.z = e.start.z + a * (e.end.z - e.start.z);
        piece.end.x = e.start.x + c * (e.end.x - e.start.x);
        piece.end.z = e.start.z + c * (e.end.z - e.start.z);
        pieces.push_back(piece);
    }
}

// The first and the last revolved element in ten pieces, the others in pieces of about a
// twentieth of the profile's length, the closing axis element whole.
std::vector<tagRvlForms> CutPieces(const std::vector<tagRvlForms>& elements, double totalLength)
{
    const double piece = 0.05 * totalLength;
    // Needs a non-empty list, otherwise the subtraction wraps round; the caller has already asked
    // for three elements.
    const size_t last = elements.size() - 1;
    std::vector<tagRvlForms> pieces;
    for (size_t k = 0; k < elements.size(); ++k) {
        long count = 1;
        // Since last is the closing axis element, k + 1 == last is the final revolved one. Three
        // elements give 10 + 10 + 1 pieces.
        if (k == 0 || k + 1 == last)
            count = kEndPieces;
        else if (k < last) {
            // Rounds to the nearest count. With a total length of 100 a piece is 5 long, so a
            // chord of 22 gives 4.9, cut to 4, and a chord of 7 gives 1.9, cut to 1.
            const long p = static_cast<long>(Chord(elements[k]) / piece + 0.5);
            count = p >= 2 ? p : 1;
        }
        AddPieces(pieces, elements[k], count);
    }
    return pieces;
}

long SetBoxesAndNormals(tagBreps* solid)
{
    if (long boxes = brSetMinMax(solid); boxes != 0)
        return boxes;
    return brSetFacetPlaneUnitNrm(solid);
}

} // namespace

// Takes a chain already in order, closing element last. Unlike the two converters below, it does
// not call SetBoxesAndNormals.
SL_API long slCnvRvlElmToBrep(tagBreps* solid, const tagRvlForms* elements, long count, long divisions,
                              txpos position, const tagSLm4x4s* matrix)
{
    if (solid == nullptr || elements == nullptr || count < 3 || divisions < 1)
        return kSlErrGeneral;
    try {
        return RevolveChain(solid, elements, count, Placement(divisions, position, matrix));
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
}

SL_API long slCnvRvlPrimToBrep(tagBreps* solid, const tagRvls* rvl, long divisions, txpos position,
                               const tagSLm4x4s* matrix)
{
    if (solid == nullptr || rvl == nullptr || divisions < 1)
        return kSlErrGeneral;
    if (rvl->forms == nullptr)
        return kBrepErrNoElements;
    // The chain needs poles, so a torus is refused here and goes through slCnvRvlToBrep instead.
    if (slIsRvlTorus(rvl))
        return kBrepErrTorus;
    try {
        double length = 0;
        // The closing axis element counts too, so it influences the piece size in CutPieces.
        for (const tagRvlForms* e = rvl->forms; e != nullptr; e = e->next)
            length += Chord(*e);
        std::vector<tagRvlForms> elements = AxisOrderedElements(rvl);
        if (elements.empty())
            return kBrepErrNoElements;
        if (elements.size() < 3)
            return kSlErrGeneral;
        std::vector<tagRvlForms> pieces = CutPieces(elements, length);
        long status = slCnvRvlElmToBrep(solid, pieces.data(), static_cast<long>(pieces.size()), divisions, position, matrix);
        return status != 0 ? status : SetBoxesAndNormals(solid);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
}

SL_API long slCnvRvlToBrep(tagBreps* solid, const tagRvls* rvl, long divisions, txpos position,
                           const tagSLm4x4s* matrix)
{
    if (solid == nullptr || rvl == nullptr || divisions < 1)
        return kSlErrGeneral;
    if (!slIsRvlTorus(rvl))
        return slCnvRvlPrimToBrep(solid, rvl, divisions, position, matrix);
    try {
        // The ring keeps the list's own order and whole elements, with no merging or cutting.
        std::vector<tagRvlForms> elements;
        for (const tagRvlForms* e = rvl->forms; e != nullptr; e = e->next)
            elements.push_back(*e);
        if (elements.size() < 3)
            return kSlErrGeneral;
        long status = RevolveRing(solid, elements, Placement(divisions, position, matrix));
        return status != 0 ? status : SetBoxesAndNormals(solid);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
}
