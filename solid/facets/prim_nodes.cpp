// Primitive settings (circle split, placement), node lists and the two writers that turn a
// node list into a polygon mesh or a new triangle set; the box's node list.
#include <cmath>
#include <cstdlib>

#include "facets/facet_internal.h"
#include "facets/prim_internal.h"
#include "tx_math.h"

namespace {

// Process-wide, like g_placement below: a count set through slSetPrimitiveCircleSplit stays in
// force until it is set again or reset. It is stored as given, with no range check.
long g_circleSplit = kSlDefaultCircleSplit;
// The turn is in degrees about the z axis and is applied before the offset.
struct Placement {
    double offsetX, offsetY, offsetZ, turnAngle;
};
Placement g_placement{0, 0, 0, 0};

txpos NodePoint(const tagprimitivenode* node)
{
    return {node->x, node->y, node->z};
}

} // namespace

void slSetPrimitiveCircleSplit(long count)
{
    g_circleSplit = count;
}

long slGetPrimitiveCircleSplit()
{
    return g_circleSplit;
}

void slResetPrimitiveCircleSplit()
{
    g_circleSplit = kSlDefaultCircleSplit;
}

void slSetPrimitiveAttr(double offsetX, double offsetY, double offsetZ, double turnAngle)
{
    g_placement = {offsetX, offsetY, offsetZ, turnAngle};
}

// Allocates all records as one block, already chained in order. Only the first record carries
// blockCount; calloc leaves it 0 in the others, and slFreePrimitiveNodes relies on that to find
// where an allocation starts. The upper limit exists because blockCount is an int32_t. Returns
// null for a count outside 1 to INT32_MAX or when memory runs out.
tagprimitivenode* slNewPrimitiveNodes(long count)
{
    if (count <= 0 || count > INT32_MAX)
        return nullptr;
    auto* block = static_cast<tagprimitivenode*>(std::calloc(count, sizeof(tagprimitivenode)));
    if (block == nullptr)
        return nullptr;
    for (long i = 0; i < count; ++i) {
        block[i].kind = kSlPrimitiveFresh;
        block[i].next = i + 1 < count ? &block[i + 1] : nullptr;
    }
    block[0].blockCount = static_cast<int32_t>(count);
    return block;
}

// Accepts a list joined from several blocks, as NodeWriter builds it, provided the records of each
// block still follow one another in the chain. Null is a valid, empty list.
void slFreePrimitiveNodes(tagprimitivenode* list)
{
    while (list != nullptr) {
        tagprimitivenode* block = list;
        int32_t records = block->blockCount > 0 ? block->blockCount : 1;
        // Step past the whole block before freeing it, since the next pointers being read live
        // inside that block. A block of 3 linked to a block of 1 takes two rounds: three steps and
        // a free, then one step and a free.
        for (int32_t i = 0; i < records && list != nullptr; ++i)
            list = list->next;
        if (block->blockCount > 0)
            std::free(block);
    }
}

// Turns and moves the nodes in place, so a second call applies the placement again on top of the
// first. A positive angle turns clockwise seen from +z: with 90 degrees and no offset, (1, 0)
// becomes (0, -1).
long slPlacePrimitiveList(tagprimitivenode* list)
{
    if (list == nullptr)
        return kSlErrGeneral;
    const double a = g_placement.turnAngle * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (tagprimitivenode* node = list; node != nullptr; node = node->next) {
        double x = node->x, y = node->y;
        if (node->kind == kSlPrimitiveVertex) {
            node->x = x * c + y * s + g_placement.offsetX;
            node->y = -x * s + y * c + g_placement.offsetY;
            node->z += g_placement.offsetZ;
        } else if (node->kind == kSlPrimitiveNormal) {
            // A normal is a direction: it turns with the solid but takes no offset, and its z is
            // unchanged by a turn about z.
            node->x = x * c + y * s;
            node->y = -x * s + y * c;
        } else {
            node->x = node->y = node->z = 0;
        }
    }
    return 0;
}

// Rebuilds the mesh from the list, discarding its former contents even when the list is empty. A
// normal node applies to the corners after it until the next normal node, so one normal can serve
// a whole flat triangle or each corner can have its own.
long slWriteTriangleList(SLfacet* mesh, const tagprimitivenode* list, double offsetX, double offsetY,
                         double offsetZ)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    slResetFacet(mesh);
    const txpos offset{offsetX, offsetY, offsetZ};
    txpos normal{0, 0, 0};
    tagfacetlist* triangle = nullptr;
    int corner = 0;
    for (const tagprimitivenode* node = list; node != nullptr; node = node->next) {
        if (node->kind == kSlPrimitiveNormal) {
            normal = NodePoint(node);
            continue;
        }
        // The polygon is created only when its first corner arrives, so normals at the end of the
        // list leave nothing to release. Until slEndFacetList passes it to the mesh, it belongs to
        // this function.
        if (corner == 0 && (triangle = slBeginFacetList(3, 0)) == nullptr)
            return kSlErrGeneral;
        slAddVertexFacetList(triangle, slAddPoint(NodePoint(node), offset), normal, corner);
        if (corner == 2)
            slEndFacetList(mesh, triangle);
        corner = (corner + 1) % 3;
    }
    if (corner != 0)
        slfacet::FreePolygon(triangle); // an incomplete last triangle never reaches the mesh
    return 0;
}

// Works in two passes because the set is created with its final triangle count: the first pass
// counts, the second fills. The caller receives the new set, or null if it could not be created.
tagfacets* slBuildFacetsFromNodes(const tagprimitivenode* list, double offsetX, double offsetY,
                                  double offsetZ)
{
    long triangles = 0;
    int corner = 0;
    for (const tagprimitivenode* node = list; node != nullptr; node = node->next) {
        if (node->kind != kSlPrimitiveVertex)
            continue;
        // Six vertex nodes take corner through 1, 2, 0, 1, 2, 0 and count two triangles. Whole
        // triples bring corner back to 0, which is where the second pass has to start.
        corner = (corner + 1) % 3;
        triangles += corner == 2;
    }
    tagfacets* set = slCreateFacets(triangles);
    if (set == nullptr)
        return nullptr;
    const txpos offset{offsetX, offsetY, offsetZ};
    txpos v[3] = {}, n[3] = {};
    long t = 0;
    for (const tagprimitivenode* node = list; node != nullptr; node = node->next) {
        if (node->kind == kSlPrimitiveNormal) {
            // A normal ahead of a triangle covers all three corners; one between corners replaces
            // just the entry of the next corner. Without new normals, the next triangle reuses the
            // array as it stands.
            if (corner == 0)
                n[0] = n[1] = n[2] = NodePoint(node);
            else
                n[corner] = NodePoint(node);
            continue;
        }
        if (node->kind != kSlPrimitiveVertex)
            continue;
        v[corner] = slAddPoint(NodePoint(node), offset);
        if (corner == 2 && t < triangles)
            slInputFposAryFacets(set, t++, v, n, 0, 1);
        corner = (corner + 1) % 3;
    }
    return set;
}

namespace slprim {

long CircleSplit()
{
    return g_circleSplit;
}

txpos PlacementOffset()
{
    return {g_placement.offsetX, g_placement.offsetY, g_placement.offsetZ};
}

// The first record is allocated up front and stays unused until the first Append; a null tail_
// marks that state.
NodeWriter::NodeWriter() : head_(slNewPrimitiveNodes(1)), tail_(nullptr) {}

NodeWriter::~NodeWriter()
{
    slFreePrimitiveNodes(head_);
}

// Once the writer has failed, further calls do nothing, so emitters can append without checking
// each call and the owner tests the outcome once at the end.
void NodeWriter::Append(int32_t kind, txpos p)
{
    if (!ok())
        return;
    tagprimitivenode* node = head_;
    if (tail_ != nullptr) {
        node = slNewPrimitiveNodes(1);
        if (node == nullptr) {
            failed_ = true;
            return;
        }
        tail_->next = node;
    }
    node->kind = kind;
    node->x = p.x, node->y = p.y, node->z = p.z;
    tail_ = node;
}

// The normal has to come first, because both list readers apply it to the vertices that follow.
void NodeWriter::FlatTriangle(txpos normal, txpos a, txpos b, txpos c)
{
    Normal(normal);
    Vertex(a);
    Vertex(b);
    Vertex(c);
}

// Written as "at least" tests so that NaN, which fails every comparison, is refused along with
// zero, negative and tiny sizes.
bool BoxSizesValid(double dx, double dy, double dz)
{
    return dx >= 1e-10 && dy >= 1e-10 && dz >= 1e-10;
}

// One corner of the box sits at the origin and the opposite one at (a, b, c). Each face is two
// triangles wound counter-clockwise seen from outside, so the winding agrees with the stated
// normal for positive sizes; keep both in step when editing a row.
void EmitBox(NodeWriter* w, double a, double b, double c)
{
    struct Row {
        txpos normal, p0, p1, p2;
    };
    const Row rows[12] = {
        {{-1, 0, 0}, {0, 0, 0}, {0, 0, c}, {0, b, c}}, {{-1, 0, 0}, {0, b, c}, {0, b, 0}, {0, 0, 0}},
        {{1, 0, 0}, {a, 0, c}, {a, 0, 0}, {a, b, 0}},  {{1, 0, 0}, {a, b, 0}, {a, b, c}, {a, 0, c}},
        {{0, -1, 0}, {a, 0, c}, {0, 0, c}, {0, 0, 0}}, {{0, -1, 0}, {0, 0, 0}, {a, 0, 0}, {a, 0, c}},
        {{0, 1, 0}, {a, b, 0}, {0, b, 0}, {0, b, c}},  {{0, 1, 0}, {0, b, c}, {a, b, c}, {a, b, 0}},
        {{0, 0, -1}, {a, 0, 0}, {0, 0, 0}, {0, b, 0}}, {{0, 0, -1}, {0, b, 0}, {a, b, 0}, {a, 0, 0}},
        {{0, 0, 1}, {0, 0, c}, {a, 0, c}, {a, b, c}},  {{0, 0, 1}, {a, b, c}, {0, b, c}, {0, 0, c}},
    };
    for (const Row& r : rows)
        w->FlatTriangle(r.normal, r.p0, r.p1, r.p2);
}

} // namespace slprim
