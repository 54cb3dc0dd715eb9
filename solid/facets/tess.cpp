// Both polygon tessellators. Contours are kept as circular rings of numbered nodes; each
// region (an outer ring with its holes) is triangulated by the GLU tessellator, which
// needs no GL context, and its triangles are reported by the callers' vertex numbers.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "sl_box.h"
#include "sl_facets.h"
#include "sl_g2.h"
#include "sl_tess.h"

namespace {

constexpr double kDefaultTolerance = 0.0001;
// Compared with twice a triangle's area, so the default marks triangles with an area below 5e-9 as
// small.
constexpr double kDefaultThreshold = 1e-8;

// Builder state of the SLtess polygon being described; one per thread.
struct DescribeState {
    // The contour now open, or the polygon's root when depth is 0; null while no polygon is being
    // described. Being per thread, it requires the calls from slTessBeginPolygon to
    // slTessEndPolygon to come from one thread, one polygon at a time.
    SLtessContour* current = nullptr;
    int32_t depth = 0;
};
thread_local DescribeState t_describe;

// While a polygon is tessellated the record's tolerance is the 2D tolerance of the
// geometry kernel and a hundred times it the min-max margin; both come back at its end.
struct ToleranceScope {
    double tolerance = 0;
    double margin = 0;
    bool held = false;
};
thread_local ToleranceScope t_scope;

// Saves the current settings before changing them. One set is kept, so each entry needs its
// LeaveToleranceScope before the next entry. With the default tolerance of 0.0001 the margin
// becomes 0.01.
void EnterToleranceScope(double tolerance)
{
    t_scope = {slG2GetTolerance(), slGetMarginMinMaxD(), true};
    // A tolerance below 1e-10 leaves the kernel's own 2D tolerance in force, while the margin is
    // still set from it.
    if (tolerance >= 1e-10)
        slG2SetTolerance(tolerance);
    slSetMarginMinMaxD(tolerance * 100);
}

// Does nothing when no settings are held, so the end calls can use it on their error paths too.
void LeaveToleranceScope()
{
    if (!t_scope.held)
        return;
    slSetMarginMinMaxD(t_scope.margin);
    if (t_scope.tolerance >= 1e-10)
        slG2SetTolerance(t_scope.tolerance);
    t_scope.held = false;
}

// --- rings --------------------------------------------------------------------------------

bool AppendNode(SLtessNode** ring, double x, double y, int32_t number)
{
    auto* node = static_cast<SLtessNode*>(std::calloc(1, sizeof(SLtessNode)));
    if (node == nullptr)
        return false;
    node->x = x, node->y = y, node->number = number;
    // The first node links to itself. From then on the start node's prev is the last node, so
    // appending needs no walk: after A, B, C, A's prev is C and C's next is A.
    if (*ring == nullptr) {
        node->next = node->prev = node;
        *ring = node;
        return true;
    }
    SLtessNode* last = (*ring)->prev;
    node->prev = last, node->next = *ring;
    last->next = node, (*ring)->prev = node;
    return true;
}

void FreeRing(SLtessNode* ring)
{
    if (ring == nullptr)
        return;
    // Cutting the circle behind the last node gives the loop a null to stop at; otherwise it would
    // come round to nodes already freed.
    ring->prev->next = nullptr;
    while (ring != nullptr) {
        SLtessNode* next = ring->next;
        std::free(ring);
        ring = next;
    }
}

// The ring's nodes in reverse order (same start); false when memory runs out.
bool ReversedCopy(const SLtessNode* ring, SLtessNode** copy)
{
    *copy = nullptr;
    // A contour without vertices has a null ring; its copy is null as well, and that counts as
    // success.
    if (ring == nullptr)
        return true;
    // Walking by prev from the same start turns A, B, C into A, C, B. The numbers travel with the
    // nodes, so both rings name the same vertices.
    const SLtessNode* node = ring;
    do {
        if (!AppendNode(copy, node->x, node->y, node->number)) {
            FreeRing(*copy);
            *copy = nullptr;
            return false;
        }
        node = node->prev;
    } while (node != ring);
    return true;
}

long RingLength(const SLtessNode* ring)
{
    long n = 0;
    // The n == 0 test lets the walk enter at the start node, which is also where it ends. A null
    // ring has length 0.
    for (const SLtessNode* node = ring; node != nullptr && (n == 0 || node != ring); node = node->next)
        ++n;
    return n;
}

// Winding of a ring by the geometry kernel's polygon test; false also when it cannot tell.
bool IsClockwise(const SLtessNode* ring)
{
    SLg2cncv* polygon = slG2CreateCncv();
    if (polygon == nullptr || slG2InitCncv(polygon, RingLength(ring)) != 0) {
        slG2DestroyCncv(polygon);
        return false;
    }
    const SLtessNode* node = ring;
    do {
        slG2PushCncvVrtx(polygon, node->x, node->y);
        node = node->next;
    } while (node != ring);
    bool clockwise = slG2IsCLWCncv(polygon) == 1;
    slG2DestroyCncv(polygon);
    return clockwise;
}

void FreeTriangles(SLtessTriangle* list)
{
    while (list != nullptr) {
        SLtessTriangle* next = list->next;
        std::free(list);
        list = next;
    }
}

// --- triangulation of one region ------------------------------------------------------------

struct Corner {
    int32_t number;
    double x, y;
};

// Collects what the GLU callbacks report: corners in triangle order, three to a triangle, and
// whether an error came up. The callbacks cannot return a status, so TriangulateRegion looks at
// failed afterwards.
struct GluRun {
    std::vector<Corner> corners;
    bool failed = false;
};

// The first pointer is the node handed to gluTessVertex or chosen by OnCombine; the second is the
// GluRun given to gluTessBeginPolygon.
void OnVertex(void* vertex, void* run)
{
    const auto* node = static_cast<const SLtessNode*>(vertex);
    static_cast<GluRun*>(run)->corners.push_back({node->number, node->x, node->y});
}

void OnEdgeFlag(GLboolean, void*) {} // registering it makes GLU emit plain triangles

void OnError(GLenum, void* run)
{
    static_cast<GluRun*>(run)->failed = true;
}

// Where contours cross GLU would make a new vertex; the callers can only map their own
// numbers back to points, so the nearest existing vertex stands in for it.
void OnCombine(GLdouble[3], void* data[4], GLfloat weight[4], void** out, void*)
{
    // Slot 0 is the starting choice, and a later slot wins only with a larger weight, so ties keep
    // the earlier one. GLU leaves unused slots null, and those are skipped. Weights 0.2, 0.5, 0.3,
    // 0 pick slot 1. The triangles then use that vertex's position instead of the crossing point.
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (data[i] != nullptr && weight[i] > weight[best])
            best = i;
    *out = data[best];
}

using GluCallback = void (*)();

// Positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives 1, twice the area of 0.5.
double TwiceArea(const Corner& a, const Corner& b, const Corner& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Puts one triangle in front of the list, wound as asked.
bool EmitTriangle(Corner a, Corner b, Corner c, bool clockwise, double threshold, SLtessTriangle** list)
{
    auto* t = static_cast<SLtessTriangle*>(std::calloc(1, sizeof(SLtessTriangle)));
    if (t == nullptr)
        return false;
    // Exchanging b and c reverses the winding but not the size of the area, so the value taken
    // here still serves the threshold test below. A zero area has no winding and leaves the order
    // alone.
    double area = TwiceArea(a, b, c);
    if ((clockwise && area > 0) || (!clockwise && area < 0))
        std::swap(b, c);
    t->a = a.number, t->b = b.number, t->c = c.number;
    t->small = std::fabs(area) < threshold ? 1 : 0;
    t->next = *list;
    *list = t;
    return true;
}

// False means that no tessellator could be created. Errors found during the work arrive through
// OnError and are left in run->failed, so the caller has to check both.
bool RunGlu(const std::vector<const SLtessNode*>& rings, GluRun* run)
{
    GLUtesselator* glu = gluNewTess();
    if (glu == nullptr)
        return false;
    // gluTessCallback takes a function pointer without parameters, hence the casts. The _DATA
    // variants are the ones that pass run on to the callbacks, which keeps the results out of
    // global state.
    gluTessCallback(glu, GLU_TESS_VERTEX_DATA, reinterpret_cast<GluCallback>(OnVertex));
    gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<GluCallback>(OnEdgeFlag));
    gluTessCallback(glu, GLU_TESS_ERROR_DATA, reinterpret_cast<GluCallback>(OnError));
    gluTessCallback(glu, GLU_TESS_COMBINE_DATA, reinterpret_cast<GluCallback>(OnCombine));
    // With the odd rule a hole is cut out whichever way its ring runs: inside it the winding
    // number is 1 + 1 = 2 or 1 - 1 = 0, both even.
    gluTessProperty(glu, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // The rings lie in the xy plane, so the normal is given outright; otherwise GLU would work one
    // out from the points.
    gluTessNormal(glu, 0, 0, 1);
    gluTessBeginPolygon(glu, run);
    for (const SLtessNode* ring : rings) {
        // An empty contour has no ring, and the loop below reads a node before it tests anything.
        if (ring == nullptr)
            continue;
        gluTessBeginContour(glu);
        const SLtessNode* node = ring;
        do {
            // GLU gives the node pointer back through OnVertex, possibly as late as
            // gluTessEndPolygon, so the rings must not be freed or changed before this function
            // returns. OnVertex reads the node as const, which is why the const_cast does no harm.
            GLdouble xyz[3] = {node->x, node->y, 0};
            gluTessVertex(glu, xyz, const_cast<SLtessNode*>(node));
            node = node->next;
        } while (node != ring);
        gluTessEndContour(glu);
    }
    gluTessEndPolygon(glu);
    gluDeleteTess(glu);
    return true;
}

// GLU cannot work on a coordinate that is not a number or beyond its largest coordinate.
bool RingsUsable(const std::vector<const SLtessNode*>& rings)
{
    constexpr double kLargestCoordinate = 1e150;
    for (const SLtessNode* ring : rings) {
        const SLtessNode* node = ring;
        // The test inside is written as a negated "within range" because comparisons with NaN are
        // false: a NaN coordinate fails it and is refused, as an infinite one is. The first flag
        // lets the loop pass its own end condition at the start node.
        for (bool first = true; node != nullptr && (first || node != ring); first = false, node = node->next)
            if (!(std::fabs(node->x) <= kLargestCoordinate && std::fabs(node->y) <= kLargestCoordinate))
                return false;
    }
    return true;
}

// Triangulates an outer ring with its holes into the list; 0, -1 or -6.
long TriangulateRegion(const std::vector<const SLtessNode*>& rings, bool clockwise, double threshold,
                       SLtessTriangle** list)
{
    // The first ring is the outer one and any others are holes. An outer contour without vertices
    // yields no triangles and is not an error.
    const SLtessNode* outer = rings.empty() ? nullptr : rings[0];
    if (outer == nullptr)
        return 0;
    // This path bypasses GLU, which drops triangles without area. The corners keep the ring's own
    // order and the clockwise argument is not applied, so the caller must pass a ring that already
    // runs the wanted way.
    if (rings.size() == 1 && RingLength(outer) == 3) {
        // A lone triangle is kept as given, even when it has no area.
        Corner c[3];
        const SLtessNode* node = outer;
        for (Corner& k : c)
            k = {node->number, node->x, node->y}, node = node->next;
        double area = TwiceArea(c[0], c[1], c[2]);
        auto* t = static_cast<SLtessTriangle*>(std::calloc(1, sizeof(SLtessTriangle)));
        if (t == nullptr)
            return kSlErrNoMemory;
        t->a = c[0].number, t->b = c[1].number, t->c = c[2].number;
        t->small = std::fabs(area) < threshold ? 1 : 0;
        t->next = *list;
        *list = t;
        return 0;
    }
    if (!RingsUsable(rings))
        return kSlErrGeneral;
    GluRun run;
    try {
        if (!RunGlu(rings, &run))
            return kSlErrNoMemory;
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    // The loop below reads corners in threes, so a count that does not divide by 3 is refused
    // before anything joins the list.
    if (run.failed || run.corners.size() % 3 != 0)
        return kSlErrGeneral;
    // Each triangle goes to the front, so the list runs opposite to GLU's order. If memory runs
    // out midway, the triangles already added stay in the caller's list and are freed with the
    // record.
    for (size_t i = 0; i < run.corners.size(); i += 3)
        if (!EmitTriangle(run.corners[i], run.corners[i + 1], run.corners[i + 2], clockwise, threshold, list))
            return kSlErrNoMemory;
    return 0;
}

// --- SLtess contour tree ----------------------------------------------------------------------

void FreeContours(SLtessContour* contour)
{
    // Siblings are followed in the loop and children by recursion, so the call depth grows with
    // the nesting of contours, not with their number.
    while (contour != nullptr) {
        SLtessContour* next = contour->nextSibling;
        FreeContours(contour->firstChild);
        FreeRing(contour->ccw);
        FreeRing(contour->cw);
        std::free(contour);
        contour = next;
    }
}

// Fills in the missing ring of a finished contour from the ring that received vertices.
bool CompleteRings(SLtessContour* c)
{
    // On success ccw and cw hold the same vertices in opposite orders, which TriangulateTree needs
    // because a contour can be a region itself and a hole in its parent. A declared orientation is
    // taken at its word; the winding is not measured.
    if (c->orientation == kSlTessCounterClockwise)
        return ReversedCopy(c->ccw, &c->cw);
    if (c->orientation == kSlTessClockwise)
        return ReversedCopy(c->cw, &c->ccw);
    // Undeclared: the vertices went to the clockwise ring; detect their winding.
    if (!ReversedCopy(c->cw, &c->ccw))
        return false;
    // A square entered counter-clockwise without a declaration sits in cw, and its reversed copy
    // in ccw runs clockwise. The test sees that and the swap puts both rings under the right
    // names. A square entered clockwise needs no swap.
    bool exchanged = IsClockwise(c->ccw);
    if (exchanged)
        std::swap(c->ccw, c->cw);
    c->orientation = exchanged ? kSlTessClockwise : kSlTessCounterClockwise;
    return true;
}

// Regions of the tree: every contour at odd depth (property 1) or every contour
// (property 2), with the clockwise rings of its children as holes.
long TriangulateTree(const SLtess* tess, const SLtessContour* contour, SLtessTriangle** list)
{
    // Take contour A holding B, which holds C, at depths 1, 2 and 3. Property 1 fills A minus B,
    // then C, and leaves B empty. Property 2 also fills B minus C, so the whole of A is covered in
    // separate regions.
    for (; contour != nullptr; contour = contour->nextSibling) {
        if (tess->property == 2 || contour->depth % 2 == 1) {
            std::vector<const SLtessNode*> rings{contour->ccw};
            for (const SLtessContour* child = contour->firstChild; child != nullptr; child = child->nextSibling)
                rings.push_back(child->cw);
            // False asks for counter-clockwise triangles, which agrees with the ccw ring passed as
            // the outer one.
            long status = TriangulateRegion(rings, false, tess->threshold, list);
            if (status != 0)
                return status;
        }
        // Children are visited even when their parent was not filled, since regions can lie deeper
        // down. The first failure ends the walk, and triangles found before it remain in the list.
        long status = TriangulateTree(tess, contour->firstChild, list);
        if (status != 0)
            return status;
    }
    return 0;
}

// The member pointer lets both record types share one implementation. Values are stored without a
// range check.
template <typename Record>
long SetValue(Record* record, double Record::*field, double value)
{
    if (record == nullptr)
        return kSlErrGeneral;
    record->*field = value;
    return 0;
}

template <typename Record>
long GetValue(const Record* record, double Record::*field, double* value)
{
    if (record == nullptr || value == nullptr)
        return kSlErrGeneral;
    *value = record->*field;
    return 0;
}

} // namespace

// calloc leaves the contour tree and triangle list empty and starts the vertex numbers at 0.
SLtess* slCreateTess()
{
    auto* tess = static_cast<SLtess*>(std::calloc(1, sizeof(SLtess)));
    if (tess != nullptr) {
        tess->property = 1;
        tess->tolerance = kDefaultTolerance;
        tess->threshold = kDefaultThreshold;
    }
    return tess;
}

SLtess* slDestroyTess(SLtess* tess)
{
    if (tess != nullptr) {
        // The describing state may point into the tree about to be freed, so it is cleared first.
        if (t_describe.current != nullptr && tess->contours != nullptr)
            t_describe = DescribeState();
        FreeContours(tess->contours);
        FreeTriangles(tess->triangles);
        std::free(tess);
    }
    return nullptr;
}

long slSetTessProperty(SLtess* tess, int property)
{
    if (tess == nullptr || (property != 1 && property != 2))
        return kSlErrGeneral;
    tess->property = property;
    return 0;
}

long slGetTessProperty(const SLtess* tess, int* property)
{
    if (tess == nullptr || property == nullptr)
        return kSlErrGeneral;
    *property = tess->property;
    return 0;
}

// A new tolerance counts from the next begin-polygon call, which is where it is read. The
// threshold is read when the polygon ends, so it can still be changed while contours are being
// described.
long slSetTessTolerance(SLtess* tess, double v) { return SetValue(tess, &SLtess::tolerance, v); }
long slSetTessThreshold(SLtess* tess, double v) { return SetValue(tess, &SLtess::threshold, v); }
long slGetTessTolerance(const SLtess* tess, double* v) { return GetValue(tess, &SLtess::tolerance, v); }
long slGetTessThreshold(const SLtess* tess, double* v) { return GetValue(tess, &SLtess::threshold, v); }
long slSetTessSPTolerance(SLtesssp* tess, double v) { return SetValue(tess, &SLtesssp::tolerance, v); }
long slSetTessSPThreshold(SLtesssp* tess, double v) { return SetValue(tess, &SLtesssp::threshold, v); }
long slGetTessSPTolerance(const SLtesssp* tess, double* v) { return GetValue(tess, &SLtesssp::tolerance, v); }
long slGetTessSPThreshold(const SLtesssp* tess, double* v) { return GetValue(tess, &SLtesssp::threshold, v); }

// Creates a root at depth 0 that takes no vertices; its children are the outermost contours.
// Neither the triangle list nor the vertex numbering is reset, so a second polygon on the same
// record adds to the list and, after a first one of four vertices, starts at number 4.
long slTessBeginPolygon(SLtess* tess)
{
    if (tess == nullptr)
        return kSlErrGeneral;
    FreeContours(tess->contours); // a polygon left unfinished earlier
    tess->contours = static_cast<SLtessContour*>(std::calloc(1, sizeof(SLtessContour)));
    if (tess->contours == nullptr)
        return kSlErrNoMemory;
    t_describe = {tess->contours, 0};
    EnterToleranceScope(tess->tolerance);
    return 0;
}

// Nesting follows the order of calls: a contour begun before the open one has ended becomes its
// child, which is how a hole is described. Any orientation other than the two constants means that
// the winding is detected when the contour ends.
long slTessBeginContour(SLtess* tess, int orientation)
{
    if (tess == nullptr || tess->contours == nullptr || t_describe.current == nullptr)
        return kSlErrGeneral;
    auto* contour = static_cast<SLtessContour*>(std::calloc(1, sizeof(SLtessContour)));
    if (contour == nullptr)
        return kSlErrNoMemory;
    SLtessContour* parent = t_describe.current;
    contour->parent = parent;
    contour->depth = t_describe.depth + 1;
    contour->orientation = orientation;
    if (parent->firstChild == nullptr) {
        parent->firstChild = contour;
    } else {
        // Later children go in right behind the first one, so contours begun as A, B, C are linked
        // A, C, B. This changes the order of regions and holes, not which contour belongs to
        // which.
        contour->nextSibling = parent->firstChild->nextSibling;
        parent->firstChild->nextSibling = contour;
    }
    t_describe.current = contour;
    t_describe.depth = contour->depth;
    return 0;
}

long slTessVertex(SLtess* tess, double x, double y)
{
    SLtessContour* c = t_describe.current;
    if (tess == nullptr || c == nullptr || t_describe.depth == 0)
        return kSlErrGeneral;
    // Vertices of an undeclared contour go to the clockwise ring, where CompleteRings expects to
    // find them.
    SLtessNode** ring = c->orientation == kSlTessCounterClockwise ? &c->ccw : &c->cw;
    // Numbers run on through all contours of the record and advance only after a successful
    // append, so they match the order of the accepted vertices.
    if (!AppendNode(ring, x, y, tess->nextVertex))
        return kSlErrNoMemory;
    ++tess->nextVertex;
    return 0;
}

long slTessEndContour(SLtess* tess)
{
    SLtessContour* c = t_describe.current;
    if (tess == nullptr || c == nullptr || t_describe.depth == 0)
        return kSlErrGeneral;
    // The contour stays open if memory runs out here, because the state moves to the parent only
    // after both rings exist.
    if (!CompleteRings(c))
        return kSlErrNoMemory;
    t_describe.current = c->parent;
    t_describe.depth = c->parent->depth;
    return 0;
}

long slTessEndPolygon(SLtess* tess, SLtesserr*)
{
    if (tess == nullptr || tess->contours == nullptr)
        return kSlErrGeneral;
    if (t_describe.depth != 0 || t_describe.current != tess->contours) {
        LeaveToleranceScope(); // the open contours stay with the record until it is destroyed
        return kSlErrGeneral;
    }
    // Starts at the root's children, as the root has no rings. The status is held back so that the
    // tree, the describing state and the tolerances are cleaned up after a failure as well.
    long status = TriangulateTree(tess, tess->contours->firstChild, &tess->triangles);
    FreeContours(tess->contours);
    tess->contours = nullptr;
    t_describe = DescribeState();
    LeaveToleranceScope();
    return status;
}

SLtesssp* slCreateTessSP()
{
    auto* tess = static_cast<SLtesssp*>(std::calloc(1, sizeof(SLtesssp)));
    if (tess != nullptr) {
        tess->tolerance = kDefaultTolerance;
        tess->threshold = kDefaultThreshold;
    }
    return tess;
}

SLtesssp* slDestroyTessSP(SLtesssp* tess)
{
    if (tess != nullptr) {
        FreeRing(tess->ring);
        FreeTriangles(tess->triangles);
        std::free(tess);
    }
    return nullptr;
}

// An orientation other than the two constants is accepted and means that slTessSPEndPolygon
// detects the winding.
long slTessSPBeginPolygon(SLtesssp* tess, long orientation)
{
    if (tess == nullptr)
        return kSlErrGeneral;
    tess->orientation = static_cast<int32_t>(orientation);
    EnterToleranceScope(tess->tolerance);
    return 0;
}

long slTessSPVertex(SLtesssp* tess, double x, double y)
{
    if (tess == nullptr)
        return kSlErrGeneral;
    // The number is the count of vertices accepted so far. slTessSPEndPolygon frees the ring but
    // leaves this count, so numbering continues with the next polygon.
    if (!AppendNode(&tess->ring, x, y, tess->vertexCount))
        return kSlErrNoMemory;
    ++tess->vertexCount;
    return 0;
}

long slTessSPEndPolygon(SLtesssp* tess, SLtesserr*)
{
    if (tess == nullptr)
        return kSlErrGeneral;
    if (tess->ring == nullptr) {
        LeaveToleranceScope();
        return kSlErrGeneral;
    }
    // The detected winding is written to the record and decides below how the triangles are wound,
    // so they run the same way as the input ring.
    if (tess->orientation != kSlTessCounterClockwise && tess->orientation != kSlTessClockwise)
        tess->orientation = IsClockwise(tess->ring) ? kSlTessClockwise : kSlTessCounterClockwise;
    long status = TriangulateRegion({tess->ring}, tess->orientation == kSlTessClockwise, tess->threshold,
                                    &tess->triangles);
    // The triangles carry vertex numbers and no node pointers, so the ring can go while they stay
    // with the record. Clearing the pointer lets the next polygon start a new ring.
    FreeRing(tess->ring);
    tess->ring = nullptr;
    LeaveToleranceScope();
    return status;
}
