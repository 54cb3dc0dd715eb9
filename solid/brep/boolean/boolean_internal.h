// Working records of one boolean call and the stages that fill them. Everything here lives
// for one call; nothing is shared between calls.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sl_brep.h"

namespace brb {

// Points closer than this are one point; planes closer than kPlaneTolerance meet. Merging
// further apart moves corners of thin pieces across each other where cut surfaces of
// successive moves lie on one another.
constexpr double kMergeDistance = 1e-6;
constexpr double kPlaneTolerance = 1e-6;
// Degenerate edges the stitching may leave are collapsed below this length.
constexpr double kCollapseLength = 1e-8;

enum Side : uint8_t { kSrc = 0, kDst = 1 };

// One triangle of either solid in the joint vertex numbering.
struct Tri {
    int32_t v[3];
    int32_t facet;   // facet of its own solid it comes from
    uint8_t side;
};

// One intersection point of a wel (or vertex) of one solid with a facet of the other.
struct Symbol {
    txpos pos;
    int32_t vertex;  // joint vertex it became
    int32_t master;  // cluster representative (itself when master)
};

// A constraint segment of one triangle, between two joint vertices.
struct Segment {
    int32_t a, b;
};

// Triangle index in the joint list: side * kSideStride + index within the side.
constexpr int64_t kSideStride = int64_t{1} << 31;
inline int64_t TriKey(uint8_t side, int32_t index) { return side * kSideStride + index; }
inline uint64_t EdgeKey(int32_t a, int32_t b)
{
    const auto lo = static_cast<uint64_t>(static_cast<uint32_t>(a < b ? a : b));
    const auto hi = static_cast<uint64_t>(static_cast<uint32_t>(a < b ? b : a));
    return lo << 32 | hi;
}

// Spatial hash of joint vertices for merging points closer than kMergeDistance.
class PointIndex {
public:
    void Insert(int32_t vertex, txpos p);
    int32_t Find(txpos p, double distance) const;  // -1 when none

private:
    struct Cell { long long x, y, z; bool operator==(const Cell&) const = default; };
    struct CellHash { size_t operator()(const Cell& c) const; };
    static Cell CellOf(txpos p);
    std::unordered_map<Cell, std::vector<int32_t>, CellHash> cells_;
    std::vector<txpos> where_;
    friend struct Work;
};

// The joint working state: both solids' triangles over one vertex table.
struct Work {
    const tagBreps* solid[2] = {nullptr, nullptr};
    std::vector<txpos> pos;               // joint vertices: src's, then dst's, then new ones
    int32_t dstBase = 0;                  // first joint vertex of dst
    std::vector<Tri> tris[2];             // live triangles of each solid
    tagMinMax3 overlap{};
    PointIndex points;
    std::vector<uint8_t> indexed;         // joint vertex already in `points`
    std::vector<Symbol> symbols;
    std::unordered_map<uint64_t, int32_t> symbolOf;    // (edge or vertex, facet) -> symbol
    std::unordered_map<int64_t, std::vector<Segment>> cuts;   // triangle -> its segments
    std::unordered_map<uint64_t, std::vector<int32_t>> edgePoints; // edge -> points inside it
    std::unordered_set<uint64_t> cutEdges; // edges the intersection runs along
    std::unordered_set<uint64_t> crossings; // segments where each facet passes through the other's plane
    long merges = 0;
    std::vector<int32_t> joinedCopies;    // src vertices that src's copies at their place were joined to

    int32_t AddVertex(txpos p);
    int32_t MergedVertex(txpos p);        // an existing vertex within kMergeDistance, or a new one
    void IndexVertex(int32_t v);
    const Tri& TriOf(int64_t key) const { return tris[key / kSideStride][key % kSideStride]; }
};

// A triangle of the result: joint vertices, the facet it copies its attributes from.
struct Piece {
    int32_t v[3];
    int32_t facet;
    uint8_t side;
    bool flipped;
    bool whole;      // the facet itself, uncut: keeps its shading normals
};

// --- stages ------------------------------------------------------------------------------
// Binding: both solids' live triangles over one joint vertex table; dst's vertices that
// coincide with src's are joined. -212 for a non-finite or dead-referencing solid.
long brbBuildBindBrep(Work& w, const tagBreps* src, const tagBreps* dst);
// Intersection symbols of every facet pair in the overlap box; -206 beyond `limit` symbols
// or kBrepMaxSymbolsPerPair on one facet pair.
long brbIntersectWelsFacets(Work& w, long limit);
// Links the source facets' segments end to end: the number of closed loops (each as its
// vertices); -208 when too little of the intersection closes and a fair share of what stays
// open is where the surfaces cross (contact alone never fails it).
long brbTraceLoops(const Work& w, std::vector<std::vector<int32_t>>* loops);
// Queues every triangle an intersection segment crosses, then puts the segments' end points
// on the wels they lie on and queues the triangles on both sides of such a wel; a sliver
// across takes the point on its other long wel too when the point is within reach of it.
long brbQueueCutFacets(Work& w, std::unordered_set<int64_t>& queue);
// Cuts each queued triangle along its segments and re-triangulates it.
long brbCutFacets(Work& w, const std::unordered_set<int64_t>& queue, std::unordered_map<int64_t, std::vector<Piece>>& pieces);
// Re-triangulates one planar polygon region: the triangle's corners a, b, c (joint
// vertices, counter-clockwise) with the points on its edges and its inner segments.
long brbRetriangulateFacet(Work& w, const Tri& t, const std::vector<Segment>* segments, std::vector<Piece>& out);
// Floods each solid's pieces across the wels the intersection does not run along and keeps
// each patch by its side of the other solid.
long brbFloodKeepSide(Work& w, const std::unordered_map<int64_t, std::vector<Piece>>& pieces, long op,
                     std::vector<Piece>& kept);
// Turns the kept pieces of dst inside out, so that they close src's cut for the difference.
long brbFlipDestination(std::vector<Piece>& kept);
// Joins vertices of kept pieces closer than kCollapseLength; drops pieces that degenerate.
long brbCollapseShortEdges(Work& w, std::vector<Piece>& kept);
// Gives each of two wedges of material that touch along an edge its own edge and, where its
// facets form a fan of their own, its own copies of the edge's ends; the vertices the binding
// joined get one copy per fan as well. The number of vertices looked at.
long brbSeparateTouchingEdges(Work& w, std::vector<Piece>& kept);
// Builds the result solid from the kept pieces into src (compaction); -211 when it is not
// a closed winged-edge solid.
long InstallResult(Work& w, tagBreps* src, const std::vector<Piece>& kept);

// Where a point lies against a solid given as triangles: 1 inside, 0 outside, 2 on a facet
// with the same outward direction as `normal`, 3 on a facet facing the other way.
int ClassifyPoint(const Work& w, uint8_t side, txpos p, txpos normal);

// The driver with a chosen symbol limit (the public entry uses kBrepMaxSymbols).
long BooleanWithLimit(tagBreps* src, tagBreps* dst, long op, long symbolLimit);

} // namespace brb
