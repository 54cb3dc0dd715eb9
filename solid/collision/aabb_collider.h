// One tree-pair query's state and the walks over optimised trees: two trees against each
// other, the tile-stock tree against a mesh tree, moving root boxes, a tool's triangles
// down the tile-stock tree, a segment down a mesh tree, and a ray against a box.
#pragma once
#include <vector>

#include "collision/aabb_model.h"
#include "sl_facets.h"

constexpr long kAabbModeMeshes = 1;
constexpr long kAabbModeBassMesh = 2;
constexpr long kAabbModeMovingRoots = 4;
constexpr long kAabbModeSets = 0x10;
constexpr long kAabbModeBassSet = 0x20;
constexpr long kAabbModeDebug = 0x10000000;
constexpr long kAabbFlagContact = 1;
constexpr long kAabbFlagStopAtFirst = 2;

struct tagaabbtreecollider {
    long mode;
    long pairCount;
    long flags;
    long fullBoxTest;
    long boxTests;
    long triangleTests;
    long spareCounters[2];
    long pairCapacity;
    long* pairs;  // pairCapacity pairs of longs
    double margin;
    double absR[9];
    double R[9];
    double T[3];
    tagaabbtreemodel* tree1;
    tagaabbtreemodel* tree2;
    tagSLm4x4s matrix1;
    tagSLm4x4s matrix2;
    tagfacetlist** triangles1;
    tagfacetlist** triangles2;
    SLbass* stock;
    tagfacets* set1;
    tagfacets* set2;
    txpos motion1, motion2, relativeMotion;
    double* entryFraction;
    double* exitFraction;
    long debugCounter;
    long debugOutcome;
    double debugDistance;
    txpos debugPoints[7];
    long error;
    int16_t staleTile;
};

long AabbTreeCollide(tagaabbtreecollider* c);
long AabbBoxBoxOverlap(tagaabbtreecollider* c, const tagaabbnodebox* a, const tagaabbnodebox* b, double margin);
// Carries a point of model 2 into model 1's frame (p R + T).
txpos AabbCarry(const tagaabbtreecollider& c, const txpos& p);

// A leaf of the tile-stock tree and a placed tool triangle whose boxes meet.
struct AabbCandidate {
    const tagoptaabbtreenode* leaf;
    txpos v[3];
};
using AabbCandidateList = std::vector<AabbCandidate>;

long AabbAddTransformedFacets(tagoptaabbtreenode* root, AabbCandidateList* list, double margin,
                              const tagfacets* tool, const tagSLm4x4s* placement);
long ColTreeXBass(SLbass* stock, const AabbCandidate* candidate, double margin, char* stale);

struct tagaabbsegcollider {
    txpos start;
    txpos direction;
    txpos absHalf;
    txpos half;
    txpos centre;
    double nearest;
    long nearestTriangle;
    long boxTests;
    long triangleTests;
    double limit;
    long hits;
    long result;
    long mode;  // 1 mesh triangle table, 2 triangle set
    tagaabbtreemodel* tree;
    tagfacetlist** triangles;
    tagfacets* set;
};
void AabbCollideSegTree(tagaabbsegcollider* c, const tagoptaabbtreenode* root);
long ColSegmentXBox(const txpos* start, const txpos* direction, const tagaabbnodebox* box, double* t, txpos* point);
