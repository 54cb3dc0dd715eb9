// Hand-run checks of the collision trees and queries: level and node boxes drawn, node boxes
// and leaf order copied out, and step-by-step sweeps logged into the collision debug folder.
#include <cmath>
#include <string>

#include "collision/aabb_collider.h"
#include "sl_bass_collision.h"
#include "sl_collision_debug.h"
#include "sl_collision_query.h"
#include "sl_facet_io.h"
#include "sl_facet_ops.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "tx_file.h"
#include "tx_format.h"
#include "tx_math.h"

namespace {

constexpr int kDebugCodePage = 932;
constexpr double kSweepMargin = 0.5;
constexpr double kLineStep = 0.1, kLineEnd = 1000;
constexpr double kAngleStep = 0.1, kAngleEnd = 360;
constexpr int kShowBoxLineBit = 64;

// Empty means debug output is off; otherwise the text ends in a slash, so DebugPath can append a
// file name directly.
std::wstring g_folder;
// Set by slDbgShowAABBNode just before it walks the tree and read at each level of the recursion,
// so two walks must not overlap.
int g_showDepth = 0, g_showColour = 0, g_showFlags = 0;
long g_dumpPosition = 0;

std::wstring DebugPath(const wchar_t* name) { return g_folder.empty() ? std::wstring() : g_folder + name; }

// The step log of one sweep: nothing is written when no debug folder is set.
class SweepLog {
public:
    explicit SweepLog(const wchar_t* name) : file_(kDebugCodePage)
    {
        const std::wstring path = DebugPath(name);
        // Opening truncates, so a sweep replaces the log an earlier run left under the same name.
        // With no folder, or when the open fails, open_ stays false and Write drops its text,
        // while the sweep itself runs on unchanged.
        open_ = !path.empty() && file_.Open(path.c_str(), std::ios_base::out | std::ios_base::trunc | std::ios_base::binary);
        Write(L" << ColTestCount_txsolid  BVBV-BVPrim-PrimPrim >>\n");
    }
    ~SweepLog()
    {
        if (open_)
            file_.Close();
    }
    void Write(const std::wstring& text)
    {
        if (open_)
            file_.WriteTextStr(text);
    }
    void Step(long i, const long* counts) { Write(TxFormatString(L"[%4ld]  %6ld, %6ld, %6ld\n", i, counts[0], counts[1], counts[2])); }
    void Summary(long i, const tagdbgtestcount& c)
    {
        Write(TxFormatString(L"\n(%4ld)  %6ld, %6ld, %6ld\n", i, c.totals[0], c.totals[1], c.totals[2]));
    }
    void Pairs(const tagdbgtestcount& c)
    {
        Write(L"\n << ColPairID >>\n");
        // Pairs lie flat in the array, pair 3 at indices 6 and 7. The second bound keeps the loop
        // inside the array when pairCount is larger than what it can hold.
        for (long p = 0; p < c.pairCount && p < kDbgTestPairCapacity; ++p)
            Write(TxFormatString(L"ID1 : %3ld, ID2 : %3ld\n", c.pairs[2 * p], c.pairs[2 * p + 1]));
    }

private:
    CTxFile file_;
    bool open_ = false;
};

tagSLm4x4s Translation(double x, double y, double z)
{
    tagSLm4x4s m;
    slM4x4pTransn(&m, x, y, z);
    return m;
}

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// The turn about Z by degrees, as the sweeps place the moving model.
tagSLm4x4s TurnAboutZ(double degrees)
{
    tagSLm4x4s m = Identity();
    const double a = degrees * kDegToRad;
    // Points are multiplied as row vectors, as PlacedRoot in mesh_queries.cpp does, so a positive
    // angle carries +X towards -Y: 90 degrees takes (1, 0, 0) to (0, -1, 0). The sweeps pass
    // negative angles and therefore turn from +X towards +Y.
    m.m[0] = m.m[5] = std::cos(a);
    m.m[1] = -std::sin(a);
    m.m[4] = std::sin(a);
    return m;
}

txpos Unpacked(const tagNrm8s& n) { return txpos{n.x / 127.0, n.y / 127.0, n.z / 127.0}; }

// Adds triangle number t of the mesh, with its vertex normals, to out.
void AddTriangle(SLfacet* out, const SLfacet* mesh, long t)
{
    if (!mesh->triangleIndex || t < 0 || t >= mesh->triangleCount || !mesh->triangleIndex[t])
        return;
    const tagfacetlist& p = *mesh->triangleIndex[t];
    const txpos normals[3] = {Unpacked(p.records[0]), Unpacked(p.records[1]), Unpacked(p.records[2])};
    slAddFacet(out, p.vertices, normals, 3, p.records[0].spare, 1);
}

// The triangles of the record's pairs as STL: the moving ones placed by the matrix, the
// fixed ones, and both together.
void DbgWriteCollidingPair(const tagaabbtreecollider* collider, const SLfacet* moving, const SLfacet* fixed,
                           const tagSLm4x4s* matrix, const tagdbgtestcount& counts)
{
    if ((!matrix && collider->pairCount == 0) || g_folder.empty())
        return;
    SLfacet* a = slCreateFacet();
    SLfacet* b = slCreateFacet();
    SLfacet* both = slCreateFacet();
    if (a && b && both) {
        for (long p = 0; p < counts.pairCount && p < kDbgTestPairCapacity; ++p) {
            AddTriangle(a, moving, counts.pairs[2 * p]);
            AddTriangle(b, fixed, counts.pairs[2 * p + 1]);
        }
        // The recorded triangles are added in their mesh's own coordinates. Only the moving ones
        // need placing, because the sweeps hold the fixed mesh at the identity.
        if (matrix)
            slMultiM4x4Facet(a, matrix);
        slOutputSTLFacet(DebugPath(L"ColMoveFacet.stl").c_str(), 1, a);
        slOutputSTLFacet(DebugPath(L"ColStopFacet.stl").c_str(), 1, b);
        slCopyFacet(both, a);
        SLfacet* fixedCopy = slCreateFacet();
        if (fixedCopy && slCopyFacet(fixedCopy, b) == 0)
            slCombineFacet(both, fixedCopy);
        slDestroyFacet(fixedCopy);
        slOutputSTLFacet(DebugPath(L"ColPairFacet.stl").c_str(), 1, both);
    }
    slDestroyFacet(a);
    slDestroyFacet(b);
    slDestroyFacet(both);
}

// A sweep in steps of step from 0 while the value, summed as it goes (so rounding may
// stop it just short of the end), stays within end: place(v) gives the moving model's
// matrix at value v and query(matrix) the contact; logs every step and the outcome.
template <class Place, class Query, class OnContact>
int Sweep(const wchar_t* logName, tagaabbtreecollider* collider, tagdbgtestcount* counts, double step, double end,
          Place place, Query query, OnContact onContact)
{
    SweepLog log(logName);
    long i = 0;
    for (double v = 0; v <= end; v += step, ++i) {
        const tagSLm4x4s m = place(v);
        // Any answer other than 0 ends the sweep, so an error code from the query also leads to a
        // return of 1, unlike in BassSweep.
        if (query(m) != 0) {
            counts->contactStep = i;
            log.Step(i, counts->step);
            log.Summary(i, *counts);
            log.Pairs(*counts);
            onContact(m);
            return 1;
        }
        log.Step(i, counts->step);
    }
    // Without contact, i is one past the last step tried: a step of 0.1 and an end of 0.2 try
    // steps 0, 1 and 2 and leave 3 here.
    counts->contactStep = i;
    counts->pairCount = collider->pairCount;
    log.Summary(i, *counts);
    return 0;
}

int ShowBoxChain(const tagoptaabbtreenode* node, int colour, int flags)
{
    for (const tagaabbnodebox* b = node->box; b; b = b->next) {
        const txpos min{b->cx - b->hx, b->cy - b->hy, b->cz - b->hz}, max{b->cx + b->hx, b->cy + b->hy, b->cz + b->hz};
        slShowAABB(&min, &max, colour, flags | (flags & 1) * kShowBoxLineBit, nullptr);
    }
    return 0;
}

// A positive depth shows the nodes on that level, counting the root as level 1; a negative depth
// shows the leaves; 0 shows nothing. With depth 3, a leaf on level 2 ends its branch without being
// drawn.
int DbgShowAABBVisit(const tagoptaabbtreenode* node, int level)
{
    if (g_showDepth > 0 && level == g_showDepth)
        return ShowBoxChain(node, g_showColour, g_showFlags);
    if (node->IsLeaf())
        return g_showDepth < 0 ? ShowBoxChain(node, g_showColour, g_showFlags) : 0;
    if (g_showDepth == 0)
        return 0;
    const int r = DbgShowAABBVisit(node->Second(), level + 1);
    return r != 0 ? r : DbgShowAABBVisit(node->First(), level + 1);
}

// Copies the first box of a chain only. A null box leaves both outputs as the caller had them, and
// either output may be null.
void CopyBox(const tagaabbnodebox* b, txpos* c, txpos* e)
{
    if (!b)
        return;
    if (c)
        *c = txpos{b->cx, b->cy, b->cz};
    if (e)
        *e = txpos{b->hx, b->hy, b->hz};
}

// Writes at g_dumpPosition, counted from the start of out and without a bound, so the array needs
// room for every leaf dumped since the last reset.
void DumpLeaves(long* out, const tagoptaabbtreenode* node)
{
    if (node->IsLeaf()) {
        out[g_dumpPosition++] = node->Triangle();
        return;
    }
    DumpLeaves(out, node->First());
    DumpLeaves(out, node->Second());
}

} // namespace

// Null or an empty text turns the debug files off. A folder given as "logs" is stored as "logs/";
// it is not created here.
void slSetCollisionDebugFolder(const wchar_t* folder)
{
    g_folder = folder ? folder : L"";
    if (!g_folder.empty() && g_folder.back() != L'/')
        g_folder += L'/';
}

int slDbgShowAABBNode(tagaabbtreemodel* model, int depth, int colour, int flags)
{
    if (!model || !model->tree || !model->tree->nodes)
        return static_cast<int>(kSlErrGeneral);
    g_showDepth = depth;
    g_showColour = colour;
    g_showFlags = flags;
    return DbgShowAABBVisit(model->tree->nodes, 1);
}

int slDbgShowSpecifyAABBNode(tagoptaabbtreenode* node, int colour, int flags)
{
    return node ? ShowBoxChain(node, colour, flags) : static_cast<int>(kSlErrGeneral);
}

// For a leaf the four child outputs stay untouched, so a caller that wants to tell the two cases
// apart has to preset them.
void dbgUpdateOptAABB(const tagoptaabbtreenode* node, txpos* c, txpos* e, txpos* c1, txpos* e1, txpos* c2, txpos* e2)
{
    if (!node)
        return;
    CopyBox(node->box, c, e);
    if (node->IsLeaf())
        return;
    CopyBox(node->First()->box, c1, e1);
    CopyBox(node->Second()->box, c2, e2);
}

// A null out resets the position and returns 0. Later calls append and return the number of leaves
// they added: after a reset, a tree of 5 leaves fills indices 0 to 4, and a second tree of 3
// leaves, given the same array, fills 5 to 7 and returns 3.
int TreeDumpOpt(long* out, tagoptaabbtreenode* node)
{
    if (!out) {
        g_dumpPosition = 0;
        return 0;
    }
    if (!node)
        return 0;
    const long before = g_dumpPosition;
    DumpLeaves(out, node);
    return static_cast<int>(g_dumpPosition - before);
}

namespace {

// The line sweep: the moving model lowered from start, its contact queried by query.
template <class Model, class Query, class OnContact>
int LineSweep(tagaabbtreecollider* collider, Model* moving, Model* fixed, txpos* start, tagdbgtestcount* counts,
              Query query, OnContact onContact)
{
    // A null argument returns 0, the same value as a sweep without contact.
    if (!collider || !moving || !fixed || !start || !counts)
        return 0;
    const tagSLm4x4s still = Identity();
    return Sweep(
        L"LineColTestCount_txsolid.txt", collider, counts, kLineStep, kLineEnd,
        [&](double v) {
            // The z passed in is overwritten from the first step on, while x and y are kept.
            // Afterwards start holds the last placement tried, about z = -2.5 for contact in step
            // 25.
            start->z = -v;
            return Translation(start->x, start->y, start->z);
        },
        [&](const tagSLm4x4s& m) { return query(moving, fixed, &m, &still, kSweepMargin); }, onContact);
}

} // namespace

int dbgLineMoveColTest(tagaabbtreecollider* collider, SLfacet* moving, SLfacet* fixed, txpos* start,
                       tagdbgtestcount* counts)
{
    return LineSweep(collider, moving, fixed, start, counts, slCollisionFacetXFacet, [&](const tagSLm4x4s& m) {
        DbgWriteCollidingPair(collider, moving, fixed, &m, *counts);
    });
}

int dbgLineMoveColTest_NewFacet(tagaabbtreecollider* collider, tagfacets* moving, tagfacets* fixed, txpos* start,
                                tagdbgtestcount* counts)
{
    // The colliding triangles are not written out here, since DbgWriteCollidingPair works on
    // SLfacet meshes.
    return LineSweep(collider, moving, fixed, start, counts, slCollisionFacetsXFacets, [](const tagSLm4x4s&) {});
}

int dbgRotateMoveColTest(tagaabbtreecollider* collider, SLfacet* moving, SLfacet* fixed, txpos* result,
                         tagdbgtestcount* counts)
{
    if (!collider || !moving || !fixed || !result || !counts)
        return 0;
    const tagSLm4x4s still = Identity();
    double angle = 0;
    const int hit = Sweep(
        L"RotColTestCount_txsolid.txt", collider, counts, kAngleStep, kAngleEnd,
        [&](double v) {
            angle = -v;
            return TurnAboutZ(angle);
        },
        [&](const tagSLm4x4s& m) {
            // CollideCounted adds to the counter it is given, so each step starts with a zeroed
            // one.
            tagdbgcolcounter local{};
            return slCollisionFacetXFacet_DbgCounter(moving, fixed, &m, &still, kSweepMargin, &local);
        },
        [&](const tagSLm4x4s& m) { DbgWriteCollidingPair(collider, moving, fixed, &m, *counts); });
    // The turn was applied as a negative angle, so z receives the swept degrees as a positive
    // number. Without contact it is the last angle tried, close to 360, so the return value has to
    // be read first.
    result->z = -angle;
    return hit;
}

namespace {

// The tile-stock sweeps: the mesh placed step by step; only a positive answer ends them, a
// failed query goes on like a clear one.
template <class Place, class Query>
int BassSweep(double step, double end, Place place, Query query)
{
    long r = 0;
    for (double v = 0; v <= end; v += step) {
        const tagSLm4x4s m = place(v);
        r = query(m);
        if (r > 0)
            break;
    }
    // This is the answer of the last query made: positive on contact, otherwise that of the final
    // step. A failure in an earlier step does not show once a later step has answered.
    return static_cast<int>(r);
}

} // namespace

int dbgBassXFacetColTest(SLbass* stock, SLfacet* mesh, txpos* start, tagdbgtestcount* counts)
{
    (void)counts;
    if (!stock || !mesh || !start)
        return kSlErrGeneral;
    return BassSweep(
        kLineStep, kLineEnd,
        [&](double v) {
            // The mesh rises along Y from 0, whatever y held on entry, whereas LineSweep goes down
            // along Z.
            start->y = v;
            return Translation(start->x, start->y, start->z);
        },
        [&](const tagSLm4x4s& m) { return slColBassXFacet(stock, mesh, &m, 0); });
}

int dbgBassXFacetRotateMoveColTest(SLbass* stock, SLfacet* mesh, txpos* result, tagdbgtestcount* counts)
{
    (void)counts;
    if (!stock || !mesh || !result)
        return kSlErrGeneral;
    double angle = 0;
    const int r = BassSweep(
        kAngleStep, kAngleEnd,
        [&](double v) {
            angle = -v;
            return TurnAboutZ(angle);
        },
        [&](const tagSLm4x4s& m) {
            tagdbgcolcounter local{};
            return slColBassXFacet_DbgCounter(stock, mesh, &m, 0, &local);
        });
    result->z = -angle;
    return r;
}
