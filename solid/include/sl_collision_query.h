// Collision queries between placed models: two meshes or two triangle sets within a margin,
// their root boxes while both move, and how far one must move along a direction to come
// clear of the other; a mesh B moving along a straight translation against a fixed mesh or
// revolved solid A; rays against boxes, segments and spheres against triangle sets.
// Every query against a model needs the model's AABB tree (sl_aabb.h).
#pragma once
#include "sl_aabb.h"
#include "sl_geom_status.h"
#include "sl_types.h"

struct SLbass;
struct SLfacet;
struct tagfacets;
struct tagfacetlist;
struct tagRvls;
struct tagBreps;

// The distance search gave up after its step bound without finding a free placement:
// kColErrSearchUnbounded (sl_status_codes.h).

// Optional debug record of the counting queries; the caller zeroes it, the queries add to it.
struct tagdbgcolcounter {
    long contacts;
    long boxTests;
    long triangleTests;
    long idleCounters[3];
    long pairs[64];  // 32 pairs; a query stops at its first contact, so one pair at most is written
    long outcome;    // bits of the last triangle test: 1 crossing, 2 within margin, 4 coplanar, 0x10000000 error
    double distance;
    txpos capsulePoints[2];
    txpos contactPoints[5];  // the second triangle's vertices, then the two capsule ends
};

// Contact of two placed meshes (their trees and triangle tables built) within a margin: 3 on
// contact, 0 without, -601 for a missing argument or tree, a traversal error otherwise. A
// margin of exactly 0 stays exact; any other below 0.01 works as 0.01.
SL_API long slCollisionFacetXFacet(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                   const tagSLm4x4s* m2, double margin);
SL_API long slCollisionFacetsXFacets(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1, const tagSLm4x4s* m2,
                                     double margin);
// The same, adding the traversal's counters and last triangle details to *counter (may be null).
SL_API long slCollisionFacetXFacet_DbgCounter(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                              const tagSLm4x4s* m2, double margin, tagdbgcolcounter* counter);
SL_API long slCollisionFacetsXFacets_DbgCounter(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1,
                                                const tagSLm4x4s* m2, double margin, tagdbgcolcounter* counter);
// Root boxes of two models moving by move1 and move2: contact, and the fractions of the
// motion between which the boxes overlap. Only the roots are examined.
SL_API long slColMovingAABBXAABB(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                 const tagSLm4x4s* m2, const txpos* move1, const txpos* move2, double* entry,
                                 double* exit, double margin);
SL_API long slColMovingAABBXAABBs(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1, const tagSLm4x4s* m2,
                                  const txpos* move1, const txpos* move2, double* entry, double* exit,
                                  double margin);
// Steps mesh 2 along direction (out of contact, then back) in steps of max(step, 0.1) and
// writes to *out its displacement to the last placement found free: the result of the last
// contact query (positive when the search ended at contact), negative on failure, and
// kColErrSearchUnbounded when the meshes never meet along the direction within the bound.
SL_API long slColDistFacetXFacet(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                 const tagSLm4x4s* m2, txpos* direction, double step, txpos* out);

// Where a ray from start along dir enters a box: 1 with *t (in units of dir's length, 0 for
// a start inside) and *hit, 0 on a miss, -601 for a missing or non-finite argument.
SL_API long slColLineXMinMax(const txpos* min, const txpos* max, const txpos* start, const txpos* dir, double* t,
                             txpos* hit);
// The same against the root box of a mesh's or a set's tree, in the model's own coordinates.
SL_API long slColLineXFacetMinMax(const SLfacet* mesh, const txpos* start, const txpos* dir, double* t, txpos* hit);
SL_API long slColLineXFacetsMinMax(const tagfacets* set, const txpos* start, const txpos* dir, double* t,
                                   txpos* hit);
// The same against the root boxes of the tile stock's tree (one per material interval along
// Z), in world coordinates: the nearest entry into any of them.
SL_API long slColLineXBassMinMax(SLbass* stock, txpos start, txpos dir, double* t, txpos* hit);
// The tile stock's material along the ray from start (world coordinates). kBassFirstSurface:
// where the ray first enters material. kBassLeaveMaterial: where it leaves the material it
// runs through, the far side of a wall that start lies on or in (the edge of the grid when
// the material runs to it); a start outside the grid finds none. 1 with the distance (and
// the world point, optional), 0 when there is none, -601 for a missing argument, an
// unformed stock, a zero direction or another mode. The stock is read as it stands: drain
// its pool first to see queued cuts.
constexpr long kBassLeaveMaterial = 0;
constexpr long kBassFirstSurface = 1;
SL_API long slCalcThicknessBass(SLbass* stock, txpos start, txpos dir, long mode, double* distance, txpos* hit);
// How far the set placed by mB (the stock placed additionally by the rigid mA, may be null)
// must move back against dir to be clear of the material: coarse steps of a tile size with
// the tile size as margin, then tenths back towards it with a tenth as margin. *out is the
// translation (a whole number of tenths of the tile size); 0, or a negative status: -502 no
// stock, -503 no set, -601 no or zero direction, -620 no free placement within the bound.
SL_API long slColDistBassXFacets(SLbass* stock, const tagfacets* set, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                 const txpos* dir, txpos* out);
// The same for a polygon mesh, taken as its triangle set.
SL_API long slColDistBassXFacet(SLbass* stock, const SLfacet* mesh, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                const txpos* dir, txpos* out);
// How far the probe (placed by probeMatrix, then shifted) can travel along dir before it
// touches the stock's material, the stock taken as turned by postureChange (may be null)
// about its placed origin and moved there to anchor: rays from the vertices and edge
// middles of the probe's triangles that do not face away. 1 with *distance, 0 when no ray
// meets material (*distance unchanged), -1 for a null stock, probe or distance or a zero
// direction, or the ray query's failure. The stock is not changed.
SL_API long slTouchBassXFacets(SLbass* stock, const tagfacets* probe, txpos anchor, const tagSLm4x4s* postureChange,
                               txpos shift, const tagSLm4x4s* probeMatrix, txpos dir, double* distance);
// The nearest triangle of a set (placed by the rigid m, may be null) that the segment p0-p1
// crosses: 1 with *t the world distance from p0 (optional), 0 none, -1 for a missing
// argument or tree, a zero-length or non-finite segment, or a broken tree.
SL_API long slCollisionSegXFacets(tagfacets* set, const txpos* p0, const txpos* p1, const tagSLm4x4s* m, double* t);
// The same with the world hit point and the triangle's unit normal turned to agree with its
// stored vertex normal (both optional); a degenerate hit triangle gives the normal's error.
SL_API long slCollisionSegXFacetsEx(tagfacets* set, const txpos* p0, const txpos* p1, const tagSLm4x4s* m,
                                    txpos* hit, txpos* normal);
// Whether a sphere reaches a triangle of a set (placed by m, may be null): 1 with *distance
// (optional) from the centre to the nearest such triangle, 0 none, -1 for a missing argument
// or tree, a negative or non-finite radius or centre, or a broken tree.
SL_API long slCollisionSphereXFacets(tagfacets* set, const txpos* centre, double radius, const tagSLm4x4s* m,
                                     double* distance);
// Whether a sphere reaches the triangle of a polygon's first three vertices: 1 or 0.
SL_API long slColSphereXFacetList(const SLg3sphere* sphere, const tagfacetlist* polygon);

// Mesh B, placed by mB, moves by d = p2 - p1 (d = p2 without p1, d = -p1 without p2; one
// must be given) past the fixed A (a mesh, the live facets of a B-rep, or a revolved
// solid), placed by mA (may be null). Each triangle of B is swept
// into a prism and tested against A's triangles; a prism wholly inside a closed A counts.
// Collision: 1 with *out the contact point in B's model coordinates (the first contacting
// triangle's, not the earliest along the move), 0 none, -1 failure (missing A, B, mB or
// out, no move, non-finite input, a malformed revolved profile). Triangles of B turned
// away from the move (cosine with it at most -0.05) are not swept.
SL_API long slCollisionMoveFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2, txpos* out);
SL_API long slCollisionMoveBXMoveF(const tagBreps* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2, txpos* out);
SL_API long slCollisionMoveRXMoveF(const tagRvls* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2, txpos* out);
// How many triangles of B touch A during the move (every triangle; mB may be null), or -1;
// B must be a triangle mesh.
SL_API long slCollCountMoveFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2);
SL_API long slCollCountMoveBXMoveF(const tagBreps* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2);
SL_API long slCollCountMoveRXMoveF(const tagRvls* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2);
// The polygons of B (B's own) that touch A, with a contact point each in B's model
// coordinates, at most maxCount, in the order the count query finds them: 0 done, -1
// failure. mB, list and points are required.
SL_API long slCollListMoveFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                  const txpos* p1, const txpos* p2, long maxCount, tagfacetlist** list,
                                  txpos* points);
SL_API long slCollListMoveBXMoveF(const tagBreps* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                  const txpos* p1, const txpos* p2, long maxCount, tagfacetlist** list,
                                  txpos* points);
SL_API long slCollListMoveRXMoveF(const tagRvls* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                  const txpos* p1, const txpos* p2, long maxCount, tagfacetlist** list,
                                  txpos* points);
// Whether B touches A anywhere along the move d: 1, 0, or -1. *fraction (may be null) is -1
// at entry and after a contact the smallest move fraction of any contact (0 at B's start
// placement, 1 at its end). mA and mB may be null.
SL_API long slIsCollisionStillFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA,
                                      const tagSLm4x4s* mB, txpos d, double* fraction);
