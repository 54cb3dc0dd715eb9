// Swept volume of a straight move of a classic tool's cutting part. The volume is built in
// a local frame (tool axis +z, tip at the origin, the move rising or level along +y) and
// placed by one matrix. All working state lives in the call, so pool tasks run it at once.
#include <cmath>
#include <new>

#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "stockcut/sweep/swept_surface.h"
#include "txl_sweep.h"

namespace txl {

namespace {

constexpr double kZero = 1e-10;
constexpr double kLevelRise = 0.001;   // a smaller rise along the tool axis is a level move
constexpr double kPlungeDegrees = 89.9; // a steeper move along the tool axis is a plunge

// Rings of the cutting part: aB the top ring swept, rings 0..A the lower zone (narrowing
// toward the tip), A..B the first plateau of constant radius, B..aB the upper zone.
struct Landmarks {
    int aB, A, B;
};

// The mesh form takes the band that holds the limit exactly; the triangle-set form leaves
// a band whose top lies within 0.00001 above the limit.
enum class LimitRule { WithSlack, Exact };

int TopRing(const tagToolShape* tool, double cutLimit, LimitRule rule)
{
    const int c = tool->edgering;
    if (cutLimit == 0.0)
        return c;
    const double slack = rule == LimitRule::WithSlack ? 0.00001 : 0.0;
    int top = -1;
    for (int k = 0; k < c; ++k) {
        const double above = tool->ringz[k + 1] - cutLimit;
        if (tool->ringz[k] <= cutLimit && (rule == LimitRule::WithSlack ? above >= slack : above > 0))
            top = k;
    }
    return top >= 0 ? top : c;
}

Landmarks FindLandmarks(const tagToolShape* tool, double cutLimit, LimitRule rule)
{
    Landmarks m{TopRing(tool, cutLimit, rule), 0, 0};
    int state = 0; // 0 searching, 1 in the plateau, 2 done
    for (int k = 1; k <= m.aB; ++k) {
        const double previous = tool->ringpos[k - 1][0], radius = tool->ringpos[k][0];
        if (radius == previous) {
            if (state == 0) {
                m.A = k - 1;
                m.B = k;
                state = 1;
            } else if (state == 1) {
                m.B = k;
            }
        } else if (radius < previous) {
            if (state == 0) {
                m.A = m.B = k - 1;
                state = 1;
            } else if (state == 1) {
                state = 2;
            }
        } else if (state == 1) {
            state = 2;
        }
    }
    if (state == 0 && m.A == 0 && m.B == 0)
        m.A = m.B = m.aB;
    return m;
}

} // namespace

int SweptTopRing(const tagToolShape* tool, double cutLimit)
{
    return TopRing(tool, cutLimit, LimitRule::WithSlack);
}

namespace {

enum class MoveCase { ZeroLength, AxialPlunge, AxialRetract, ComputedPlunge, Level, Inclined };

SweptSurface Surface(const tagToolShape* tool, txpos move, int bottom, int top)
{
    SweptSurface s{tool, move, bottom, top, true, false, nullptr, nullptr};
    s.stripNormals = [](int, int, bool) { return StripNormals::Geometric; };
    return s;
}

void EmitCase(MoveCase moveCase, const tagToolShape* tool, const Landmarks& m, double h, double dz,
              TriangleBlockList& out)
{
    const txpos move{0, h, dz};
    const auto front = [](int i) { return i < kFrontCells; };
    switch (moveCase) {
    case MoveCase::ZeroLength:
        return; // nothing is swept
    case MoveCase::AxialPlunge: {
        SweptSurface s = Surface(tool, move, 0, m.A);
        s.cellAtEnd = [](int, int) { return false; };
        s.stripNormals = [](int, int, bool) { return StripNormals::Horizontal; };
        return EmitSweptSurface(s, out);
    }
    case MoveCase::AxialRetract:
    case MoveCase::ComputedPlunge: {
        const bool retract = moveCase == MoveCase::AxialRetract;
        SweptSurface s = Surface(tool, move, retract ? m.B : 0, m.aB);
        const int B = m.B;
        s.cellAtEnd = [B](int k, int) { return k > B; };
        s.stripNormals = [](int, int, bool) { return StripNormals::Horizontal; };
        return EmitSweptSurface(s, out);
    }
    case MoveCase::Level: {
        SweptSurface s = Surface(tool, move, 0, m.aB);
        s.cellAtEnd = [front](int, int i) { return front(i); };
        const int top = m.aB, A = m.A, B = m.B;
        s.stripNormals = [top, A, B](int k, int, bool meridian) {
            if (!meridian)
                return k == top ? StripNormals::Up : StripNormals::Geometric;
            return k > A && k <= B ? StripNormals::Horizontal : StripNormals::Ring;
        };
        return EmitSweptSurface(s, out);
    }
    case MoveCase::Inclined: {
        SweptSurface s = Surface(tool, move, 0, m.aB);
        const int A = m.A, B = m.B;
        s.cellAtEnd = [tool, A, B, h, dz, front](int k, int i) {
            if (k <= A && front(i))
                return CellFacesMove(tool, k, i, h, dz);
            if (k > B && !front(i))
                return CellFacesMove(tool, k, i, h, dz);
            return front(i);
        };
        return EmitSweptSurface(s, out);
    }
    }
}

txpos Transform3(txpos v, const tagSLm4x4s& m)
{
    return slMultiM3x3(v, &m);
}

// Writes the records into a new set, placed by the matrix when one is given.
tagfacets* BuildMesh(const TriangleBlockList& list, long colour, long perVertex, const tagSLm4x4s* place,
                     bool invertNormals)
{
    tagfacets* set = slCreateFacets(list.Count());
    if (!set)
        return nullptr;
    const double sign = invertNormals ? -1.0 : 1.0;
    long t = 0;
    const bool written = list.ForEach([&](const TriangleRecord& r) {
        txpos v[3], n[3];
        for (int j = 0; j < 3; ++j) {
            v[j] = place ? slMultiM4x4(r.vertex[j], place) : r.vertex[j];
            const txpos normal = place ? Transform3(r.normal[j], *place) : r.normal[j];
            n[j] = {sign * normal.x, sign * normal.y, sign * normal.z};
        }
        return slInputFposAryFacets(set, t++, v, n, colour, perVertex) == 0;
    });
    if (!written)
        return slDestroyFacets(set);
    slSetMinMaxFacets(set);
    return set;
}

} // namespace

} // namespace txl

// cutLimit: height up to which the cutting part is swept (0: its cutting-length ring).
// moveFlags: accepted and not read. posture: tool frame to stock frame, applied after the
// move-frame rotation. toToolFrame: turns the move vector into the tool frame (a rotation).
// invertNormals: every normal of the result is negated. colour: attribute of every
// triangle. perVertexNormals: 0 keeps the first normal for all three vertices.
// plungeOverride: null, or +1 a plunge along the tool axis, -1 a retract, 0 neither.
// placement: null returns the mesh placed in the stock frame; otherwise the placement is
// written there and the mesh stays in the local move frame.
namespace txl {

namespace {

// Which layouts an override asks for: the triangle-set form honours a given plunge or
// retract; the mesh form builds the computed plunge for a flag of 1 and a level or inclined
// move for any other value.
enum class OverrideRule { AxialCases, PlungeFlagOnly };

struct SweptMove {
    MoveCase moveCase;
    double h, dz;
    tagSLm4x4s place;
};

SweptMove PlanMove(txpos start, txpos end, const tagSLm4x4s* posture, const tagSLm4x4s* toToolFrame,
                   const long* plungeOverride, OverrideRule rule)
{
    const txpos d = slvec::Sub(end, start);
    const bool zeroLength = std::fabs(d.x) < kZero && std::fabs(d.y) < kZero && std::fabs(d.z) < kZero;
    const txpos m = slMultiM4x4(d, toToolFrame);
    const double h = std::hypot(m.x, m.y);
    const double elevation = std::atan2(std::fabs(m.z), h) * 180.0 / kPi;
    long plunge;
    if (plungeOverride)
        plunge = *plungeOverride;
    else if (std::fabs(m.x) < kZero && std::fabs(m.y) < kZero && std::fabs(m.z) < kZero)
        plunge = 1;
    else
        plunge = std::fabs(m.z) < kLevelRise || std::fabs(elevation) <= kPlungeDegrees ? 0 : 1;

    double theta = std::atan2(m.x, m.y);
    tagSLm4x4s offset;
    slM4x4pReset(&offset);
    double dz = m.z;
    if (m.z < 0) {
        slM4x4pTransn(&offset, 0, -h, m.z);
        theta += kPi;
        dz = -m.z;
    }

    MoveCase moveCase = MoveCase::Inclined;
    if (zeroLength)
        moveCase = MoveCase::ZeroLength;
    else if (rule == OverrideRule::PlungeFlagOnly && plunge == 1)
        moveCase = MoveCase::ComputedPlunge;
    else if (rule == OverrideRule::PlungeFlagOnly)
        moveCase = std::fabs(m.z) < kLevelRise ? MoveCase::Level : MoveCase::Inclined;
    else if (plungeOverride && *plungeOverride > 0)
        moveCase = MoveCase::AxialPlunge;
    else if (plungeOverride && *plungeOverride < 0)
        moveCase = MoveCase::AxialRetract;
    else if (!plungeOverride && plunge == 1)
        moveCase = MoveCase::ComputedPlunge;
    else if (std::fabs(m.z) < kLevelRise)
        moveCase = MoveCase::Level;

    tagSLm4x4s rotation, translation;
    slM4x4pRotZ(&rotation, zeroLength ? 0.0 : theta);
    slM4x4pTransn(&translation, start.x, start.y, start.z);
    const tagSLm4x4s place = slM4x4Concate(slM4x4Concate(slM4x4Concate(offset, rotation), *posture), translation);
    return SweptMove{moveCase, h, dz, place};
}

// The mesh form's triangles, each added at once; a triangle the mesh refuses is left out.
void AddToMesh(SLfacet* mesh, const TriangleBlockList& list, long colour, long perVertex)
{
    list.ForEach([&](const TriangleRecord& r) {
        slAddFacet(mesh, r.vertex, r.normal, 3, colour, perVertex);
        return true;
    });
}

void NegatePackedNormals(SLfacet* mesh)
{
    for (tagfacetlist* p = mesh->polygons; p; p = p->next)
        for (int i = 0; i < p->count; ++i) {
            p->records[i].x = static_cast<int8_t>(-p->records[i].x);
            p->records[i].y = static_cast<int8_t>(-p->records[i].y);
            p->records[i].z = static_cast<int8_t>(-p->records[i].z);
        }
}

} // namespace

} // namespace txl

tagfacets* txlMakeLineMvFacets(const tagToolShape* tool, double cutLimit, long, txpos start, txpos end,
                               const tagSLm4x4s* posture, const tagSLm4x4s* toToolFrame, wchar_t invertNormals,
                               long colour, long perVertexNormals, long* plungeOverride, tagSLm4x4s* placement)
{
    using namespace txl;
    const SweptMove move = PlanMove(start, end, posture, toToolFrame, plungeOverride, OverrideRule::AxialCases);
    TriangleBlockList triangles;
    EmitCase(move.moveCase, tool, FindLandmarks(tool, cutLimit, LimitRule::WithSlack), move.h, move.dz, triangles);
    if (placement)
        *placement = move.place;
    return BuildMesh(triangles, colour, perVertexNormals, placement ? nullptr : &move.place, invertNormals != 0);
}

long txlMakeLineMvFacet(SLfacet* mesh, tagToolShape* tool, double cutLimit, long, txpos start, txpos end,
                        tagSLm4x4s* posture, tagSLm4x4s* toToolFrame, wchar_t invertNormals, long colour,
                        long perVertexNormals, long* plungeOverride, tagSLm4x4s* placement)
{
    using namespace txl;
    if (!mesh || !tool || !posture || !toToolFrame)
        return kTxlErrArgument;
    const SweptMove move = PlanMove(start, end, posture, toToolFrame, plungeOverride, OverrideRule::PlungeFlagOnly);
    TriangleBlockList triangles;
    EmitCase(move.moveCase, tool, FindLandmarks(tool, cutLimit, LimitRule::Exact), move.h, move.dz, triangles);
    AddToMesh(mesh, triangles, colour, perVertexNormals);
    if (placement) {
        *placement = move.place;
    } else {
        slMultiM4x4Facet(mesh, &move.place);
    }
    if (invertNormals)
        NegatePackedNormals(mesh);
    return slSetMinMaxFacet(mesh);
}
