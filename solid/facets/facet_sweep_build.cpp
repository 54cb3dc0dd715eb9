// Meshes of sweep definition files: the outline is read into elements with their side
// normals, split into loops at the bridges a one-path outline runs along, the loops are
// nested, and the outline is extruded between its two levels: walls element by element,
// caps from the multi-contour tessellator.
#include <cmath>
#include <memory>
#include <vector>

#include "facets/facet_internal.h"
#include "sl_family.h"
#include "sl_g2.h"
#include "sl_sweep.h"
#include "sl_tess.h"

namespace {

// One element of the outline with the unit normals on the right of its direction of travel.
struct OutlineElement {
    // Travel from (x0, y0) to (x1, y1). The normals at the two ends are equal for a straight line
    // and differ for a chord of an arc, which is what later gives curved walls smooth shading.
    double x0, y0, x1, y1;
    double nsx, nsy, nex, ney;
    bool separator = false;
};

struct OutlineLoop {
    std::vector<OutlineElement> elements;
    bool counterClockwise = true;
    // Holds the start point of each element, for the orientation and containment tests. It is
    // released through slG2DestroyCncv together with the loop.
    std::unique_ptr<SLg2cncv, SLg2cncv* (*)(SLg2cncv*)> polygon{nullptr, slG2DestroyCncv};
};

// The outline read so far; the reader's handlers and the arc divider have no user data.
struct OutlineReader {
    std::vector<OutlineElement> elements;
    double zLow = 0, zHigh = 0;
    double curX = 0, curY = 0, startX = 0, startY = 0;
    // Arc being divided: centre and sense, for the radial normals of its chords.
    double arcCx = 0, arcCy = 0;
    bool arcClockwise = false;
};
// Set by BuildSweepTriangles for the length of a read. The handlers below use it without a null
// check, so they may run only while it is set.
thread_local OutlineReader* t_reader = nullptr;

void AddLine(double x, double y)
{
    OutlineReader& r = *t_reader;
    const double dx = x - r.curX, dy = y - r.curY;
    const double length = std::hypot(dx, dy);
    if (length > 0) { // a zero-length element has no side
        // The direction turned a quarter clockwise: a line from (0, 0) to (2, 0) has dx = 2 and dy
        // = 0, which gives the normal (0, -1), on the right of the travel.
        const double nx = dy / length, ny = -dx / length;
        r.elements.push_back({r.curX, r.curY, x, y, nx, ny, nx, ny});
    }
    // The current point moves on even when no element was stored, so the next element starts where
    // the file says.
    r.curX = x;
    r.curY = y;
}

long AddArcChord(double x0, double y0, double x1, double y1)
{
    OutlineReader& r = *t_reader;
    // Going counter-clockwise, the right-hand side faces away from the centre; going clockwise, it
    // faces the centre. At (1, 0) on a circle about the origin the normal is (1, 0) for the first
    // and (-1, 0) for the second.
    const double sense = r.arcClockwise ? -1.0 : 1.0;
    const double rs = std::hypot(x0 - r.arcCx, y0 - r.arcCy), re = std::hypot(x1 - r.arcCx, y1 - r.arcCy);
    // A point on the centre has no radial direction and would divide by zero; a chord without
    // length has no side. Neither is stored.
    if (rs > 0 && re > 0 && (x0 != x1 || y0 != y1))
        r.elements.push_back({x0, y0, x1, y1, sense * (x0 - r.arcCx) / rs, sense * (y0 - r.arcCy) / rs,
                              sense * (x1 - r.arcCx) / re, sense * (y1 - r.arcCy) / re});
    return 0;
}

void OnLevels(long, double low, double high)
{
    t_reader->zLow = low;
    t_reader->zHigh = high;
}

void OnStart(double x, double y)
{
    t_reader->curX = t_reader->startX = x;
    t_reader->curY = t_reader->startY = y;
}

// 102/103: to (a1, a2) about the current point plus (a3, a4); 104: through (a3, a4) to
// (a1, a2). An arc that has no circle (collinear or coincident points) is drawn as the
// straight line to its end, so the outline stays closed.
void OnArc(long kind, double a1, double a2, double a3, double a4)
{
    OutlineReader& r = *t_reader;
    SLg2arc arc{};
    // Stays -1 when neither branch below builds an arc, which leads to the straight-line fallback.
    long built = -1;
    bool clockwise = kind == 102;
    if (kind == 104) {
        // A negative sense means the three points define no circle. Otherwise 1 means clockwise,
        // and it replaces the guess made from the kind above.
        const long sense = slG2IsCLWArc3Vrtx(r.curX, r.curY, a3, a4, a1, a2);
        clockwise = sense == 1;
        if (sense >= 0)
            built = slG2BuildArc3Vrtx(&arc, r.curX, r.curY, a3, a4, a1, a2);
    } else if (std::hypot(a3, a4) > 0 && (a1 != r.curX || a2 != r.curY)) {
        // The centre is an offset from the current point: with the current point at (5, 0) and an
        // offset of (-5, 0), the centre is (0, 0).
        built = slG2BuildArc1Cntr2Vrtx(&arc, r.curX + a3, r.curY + a4, r.curX, r.curY, a1, a2, clockwise ? 1 : 0);
    }
    if (built != 0 || !(arc.cir.r > 0)) {
        AddLine(a1, a2);
        return;
    }
    // AddArcChord reads the centre and the sense from the reader, so they must be stored before
    // the arc is divided.
    r.arcCx = arc.cir.cx;
    r.arcCy = arc.cir.cy;
    r.arcClockwise = clockwise;
    slG2DivideArcToLSegAngle(&arc, 1.0, clockwise ? 1 : 0, AddArcChord);
    // The end point is taken from the file and not from the last chord, so rounding in the
    // division does not carry over into the next element.
    r.curX = a1;
    r.curY = a2;
}

bool Same(double x0, double y0, double x1, double y1)
{
    // Exact comparison without a tolerance: points that differ in the last bit count as different,
    // both for closing the outline and for finding bridges.
    return x0 == x1 && y0 == y1;
}

bool Touches(const OutlineElement& e, double x, double y)
{
    return Same(e.x0, e.y0, x, y) || Same(e.x1, e.y1, x, y);
}

// A bridge is an element whose both ends are shared with more than one other element.
void MarkSeparators(std::vector<OutlineElement>& elements)
{
    const size_t n = elements.size();
    for (size_t i = 0; i < n; ++i) {
        int atStart = 0, atEnd = 0;
        for (size_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            if (Touches(elements[j], elements[i].x0, elements[i].y0))
                ++atStart;
            else if (Touches(elements[j], elements[i].x1, elements[i].y1))
                ++atEnd;
        }
        // Take a square joined to a square hole by a bridge run there and back. At the bridge's
        // start two outer edges and the returning bridge touch it (3), at its end two hole edges
        // (2), so it is marked. An outer edge next to the bridge has 3 neighbours at one end but
        // just 1 at the other, so it stays.
        elements[i].separator = atStart > 1 && atEnd > 1;
    }
}

long SplitLoops(const std::vector<OutlineElement>& elements, std::vector<std::unique_ptr<OutlineLoop>>* loops)
{
    OutlineLoop* open = nullptr;
    for (const OutlineElement& e : elements) {
        if (e.separator) {
            // A bridge belongs to no loop. It closes the current one, and the next ordinary
            // element starts another.
            open = nullptr;
            continue;
        }
        if (!open) {
            loops->push_back(std::make_unique<OutlineLoop>());
            // Each loop has its own allocation, so this pointer, and those later handed to the
            // family tree, stay valid while the vector grows or is compacted.
            open = loops->back().get();
        }
        open->elements.push_back(e);
    }
    // A loop of fewer than three elements encloses nothing.
    std::erase_if(*loops, [](const auto& loop) { return loop->elements.size() < 3; });
    for (auto& loop : *loops) {
        loop->polygon.reset(slG2CreateCncv());
        if (!loop->polygon || slG2InitCncv(loop->polygon.get(), static_cast<long>(loop->elements.size())) != 0)
            return kSlErrNoMemory;
        // Start points are enough, since an element's end is the start of the next one; the
        // closing point is not repeated.
        for (const OutlineElement& e : loop->elements)
            if (slG2PushCncvVrtx(loop->polygon.get(), e.x0, e.y0) != 0)
                return kSlErrNoMemory;
        // Any answer other than 1 (clockwise) is taken as counter-clockwise.
        loop->counterClockwise = slG2IsCLWCncv(loop->polygon.get()) != 1;
    }
    return 0;
}

bool Holds(const OutlineLoop& outer, const OutlineLoop& inner)
{
    // One point stands for the whole inner loop. That is enough for loops that do not cross, and a
    // point on the boundary counts as inside.
    const OutlineElement& p = inner.elements.front();
    const long at = slG2LocVrtxOnCncv(p.x0, p.y0, outer.polygon.get());
    return at == kSlG2Inside || at == kSlG2OnBoundary;
}

void LoopRelation(void* first, void* second, int* result)
{
    // Answers 1 when the first loop holds the second, 2 when the second holds the first and 3 when
    // they lie apart. The first is tested first, so it wins if each would hold the other.
    const auto& a = *static_cast<OutlineLoop*>(first);
    const auto& b = *static_cast<OutlineLoop*>(second);
    *result = Holds(a, b) ? 1 : Holds(b, a) ? 2 : 3;
}

struct FamilyDeleter {
    void operator()(tagfamily* root) const { slDestroyFamily(root); }
};

// The loops in nesting order with their depths (odd: material boundary, even: hole).
long NestLoops(std::vector<std::unique_ptr<OutlineLoop>>& loops, std::vector<std::pair<OutlineLoop*, int>>* walk)
{
    slFamilyCallBack(kFamilyRelationHandler, reinterpret_cast<void (*)()>(LoopRelation));
    // No release handler: the loops belong to the caller's vector, and the tree merely points at
    // them.
    slFamilyCallBack(kFamilyReleaseHandler, nullptr);
    std::unique_ptr<tagfamily, FamilyDeleter> root(slCreateFamily());
    if (!root)
        return kSlErrNoMemory;
    for (auto& loop : loops)
        slEntryFamilyElm(loop.get());
    if (long status = slBuildFamily(root.get())) {
        // The loops go with this outline: a failed build must not keep them for the next.
        slDropFamilyElms();
        return status;
    }
    slInitWalkFamily(root.get());
    // Nodes without an element carry no loop and are passed over. The walk order matters to
    // AddCaps, which opens and closes contours by depth.
    while (tagfamily* node = slWalkFamily())
        if (node->element)
            walk->push_back({static_cast<OutlineLoop*>(node->element), node->depth});
    slTermWalkFamily();
    return 0;
}

} // namespace

namespace slsweep {

// One triangle of the extruded outline; perVertex is false when all three normals agree.
struct Triangle {
    txpos v[3];
    txpos n[3];
    bool perVertex;
};

namespace {

txpos At(double x, double y, double z)
{
    return {x, y, z};
}

void AddWall(const OutlineElement& e, int depth, bool ccw, double lo, double hi, std::vector<Triangle>* out)
{
    const txpos p0lo = At(e.x0, e.y0, lo), p0hi = At(e.x0, e.y0, hi);
    const txpos p1lo = At(e.x1, e.y1, lo), p1hi = At(e.x1, e.y1, hi);
    const txpos ns = At(e.nsx, e.nsy, 0), ne = At(e.nex, e.ney, 0);
    const txpos mns = At(-e.nsx, -e.nsy, 0), mne = At(-e.nex, -e.ney, 0);
    txpos q[4], n[4];
    // Normals must point out of the material. For a counter-clockwise boundary or a clockwise hole
    // that is the right-hand side, so the element's normals are used as they are; the other two
    // cases negate them. The corner order changes along with them, so that the winding agrees with
    // the normals.
    const bool boundary = depth % 2 == 1;
    if (boundary && ccw) {
        q[0] = p1hi, q[1] = p0hi, q[2] = p0lo, q[3] = p1lo;
        n[0] = ne, n[1] = ns, n[2] = ns, n[3] = ne;
    } else if (boundary) {
        q[0] = p0hi, q[1] = p1hi, q[2] = p1lo, q[3] = p0lo;
        n[0] = mns, n[1] = mne, n[2] = mne, n[3] = mns;
    } else if (ccw) {
        q[0] = p1hi, q[1] = p1lo, q[2] = p0lo, q[3] = p0hi;
        n[0] = mne, n[1] = mne, n[2] = mns, n[3] = mns;
    } else {
        q[0] = p0hi, q[1] = p0lo, q[2] = p1lo, q[3] = p1hi;
        n[0] = ns, n[1] = ns, n[2] = ne, n[3] = ne;
    }
    const bool perVertex = e.nsx != e.nex || e.nsy != e.ney;
    // The quad is cut along the diagonal from q[0] to q[2], and both halves keep its winding.
    out->push_back({{q[0], q[1], q[2]}, {n[0], n[1], n[2]}, perVertex});
    out->push_back({{q[0], q[2], q[3]}, {n[0], n[2], n[3]}, perVertex});
}

struct TessDeleter {
    void operator()(SLtess* tess) const { slDestroyTess(tess); }
};

long AddCaps(const std::vector<std::pair<OutlineLoop*, int>>& walk, double lo, double hi, std::vector<Triangle>* out)
{
    std::unique_ptr<SLtess, TessDeleter> tess(slCreateTess());
    if (!tess)
        return kSlErrNoMemory;
    slSetTessProperty(tess.get(), 1);
    slSetTessTolerance(tess.get(), 0.0001);
    // Coordinates in the order the vertices are given to the tessellator. Its triangles refer to
    // vertices by number, so the two orders must stay in step.
    std::vector<double> xs, ys;
    // Once set, this flag stays set and the remaining tessellator calls are skipped.
    bool failed = slTessBeginPolygon(tess.get()) != 0;
    int open = 0;
    for (const auto& [loop, depth] : walk) {
        // Contours nest like brackets: before a loop of depth d begins, contours are ended until d
        // - 1 are open. For depths 1, 2, 2 the first hole is ended before the second begins, while
        // the boundary stays open around both.
        for (; open >= depth && !failed; --open)
            failed = slTessEndContour(tess.get()) != 0;
        failed = failed || slTessBeginContour(tess.get(), loop->counterClockwise ? 1 : 2) != 0;
        ++open;
        for (const OutlineElement& e : loop->elements) {
            failed = failed || slTessVertex(tess.get(), e.x0, e.y0) != 0;
            xs.push_back(e.x0);
            ys.push_back(e.y0);
        }
    }
    for (; open > 0 && !failed; --open)
        failed = slTessEndContour(tess.get()) != 0;
    if (failed || slTessEndPolygon(tess.get(), nullptr) != 0)
        return kSlErrGeneral;
    const auto count = static_cast<int32_t>(xs.size());
    const txpos up{0, 0, 1}, down{0, 0, -1};
    for (const SLtessTriangle* t = tess->triangles; t; t = t->next) {
        // A number outside the table has no coordinates here, so the whole build fails instead of
        // reading past the arrays.
        if (t->a < 0 || t->b < 0 || t->c < 0 || t->a >= count || t->b >= count || t->c >= count)
            return kSlErrGeneral;
        const txpos a = At(xs[t->a], ys[t->a], 0), b = At(xs[t->b], ys[t->b], 0), c = At(xs[t->c], ys[t->c], 0);
        out->push_back({{At(a.x, a.y, hi), At(b.x, b.y, hi), At(c.x, c.y, hi)}, {up, up, up}, false});
        // The same triangle at the lower level with a and b exchanged, which reverses its winding
        // so that it faces down.
        out->push_back({{At(b.x, b.y, lo), At(a.x, a.y, lo), At(c.x, c.y, lo)}, {down, down, down}, false});
    }
    return 0;
}

} // namespace

// The triangles of a sweep file: walls in nesting order, two per element, then the caps.
long BuildSweepTriangles(const wchar_t* path, std::vector<Triangle>* out)
{
    OutlineReader reader;
    // The previous reader is put back after the read, so a build started within another on the
    // same thread does not lose the outer one's state.
    OutlineReader* const previous = t_reader;
    t_reader = &reader;
    slSweepCallBack(kSweepPlaneHandler, reinterpret_cast<SLsweepHandler>(OnLevels));
    slSweepCallBack(kSweepStartHandler, reinterpret_cast<SLsweepHandler>(OnStart));
    slSweepCallBack(kSweepLineHandler, reinterpret_cast<SLsweepHandler>(AddLine));
    slSweepCallBack(kSweepArcHandler, reinterpret_cast<SLsweepHandler>(OnArc));
    long status = slReadSweep(path);
    // An outline left open is closed with a straight line. AddLine works on t_reader, so this has
    // to come before the pointer is restored.
    if (status == 0 && !Same(reader.curX, reader.curY, reader.startX, reader.startY))
        AddLine(reader.startX, reader.startY);
    t_reader = previous;
    if (status != 0)
        return status;
    MarkSeparators(reader.elements);
    std::vector<std::unique_ptr<OutlineLoop>> loops;
    if ((status = SplitLoops(reader.elements, &loops)) != 0)
        return status;
    // An outline without a usable loop is not an error; the result is simply no triangles.
    if (loops.empty())
        return 0;
    std::vector<std::pair<OutlineLoop*, int>> walk;
    if ((status = NestLoops(loops, &walk)) != 0)
        return status;
    for (const auto& [loop, depth] : walk)
        for (const OutlineElement& e : loop->elements)
            AddWall(e, depth, loop->counterClockwise, reader.zLow, reader.zHigh, out);
    return AddCaps(walk, reader.zLow, reader.zHigh, out);
}

} // namespace slsweep

long slBuildFacetSweep(SLfacet* mesh, const wchar_t* path, long colour, txpos position)
{
    if (!mesh || !path)
        return kSlErrGeneral;
    // The whole file is turned into triangles before the mesh is touched, so a read or nesting
    // error leaves the mesh as it was.
    std::vector<slsweep::Triangle> triangles;
    if (long status = slsweep::BuildSweepTriangles(path, &triangles))
        return status;
    for (const slsweep::Triangle& t : triangles)
        if (long status = slAddFacet(mesh, t.v, t.n, 3, colour, t.perVertex ? 1 : 0))
            return status;
    long status = slTransFacet(mesh, position);
    if (status == 0)
        status = slSetMinMaxFacet(mesh);
    if (status == 0 && mesh->polygons)
        status = slMakeSphere4Facet(mesh);
    return status;
}

tagfacets* slBuildFacetsSweep(const wchar_t* path, long colour, txpos position)
{
    std::vector<slsweep::Triangle> triangles;
    // A null path, a failed read and an outline without triangles all give null.
    if (!path || slsweep::BuildSweepTriangles(path, &triangles) != 0 || triangles.empty())
        return nullptr;
    tagfacets* set = slCreateFacets(static_cast<long>(triangles.size()));
    if (!set)
        return nullptr;
    long status = 0;
    // The set is created for exactly this many triangles and filled by index. The first failure
    // ends the loop, and the status then skips the steps below.
    for (size_t i = 0; i < triangles.size() && status == 0; ++i) {
        const slsweep::Triangle& t = triangles[i];
        status = slInputFposFacets(set, static_cast<long>(i), t.v[0], t.v[1], t.v[2], t.n[0], t.n[1], t.n[2], colour,
                                   t.perVertex ? 1 : 0);
    }
    if (status == 0)
        status = slTransFacets(set, position);
    if (status == 0)
        status = slMakeSphere4Facets(set);
    if (status == 0)
        status = slSetMinMaxFacets(set);
    return status == 0 ? set : slDestroyFacets(set);
}
