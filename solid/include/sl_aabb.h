// Collision trees: AABB hierarchies over meshes, triangle sets and the tile stock, kept
// current after cutting, and the exact triangle tests beneath every collision query.
#pragma once
#include "sl_g3.h"
#include "sl_geom_status.h"
#include "sl_types.h"

struct SLbass;
struct SLfacet;
struct tagfacets;
struct tagaabbtreemodel;

// A tree-against-tree query reports contact with this value.
constexpr long kAabbContact = 3;

SL_API tagaabbtreemodel* slCreateAABBTreeModel();
SL_API tagaabbtreemodel* slDestroyAABBTreeModel(tagaabbtreemodel* model);  // always null
SL_API void slClearAABBTreeModel(tagaabbtreemodel* model);
SL_API long slBuildAABBTreeModelFacet(SLfacet* mesh);
SL_API long slBuildAABBTreeModelFacets(tagfacets* set);
SL_API long slBuildAABBTreeModelBass(SLbass* stock);
SL_API int slRefitAABBTreeModelBass(SLbass* stock);

// Triangle tests. spatial 0 takes the two triangles as coplanar.
SL_API long slCollisionTriXTri(txpos* v0, txpos* v1, txpos* v2, txpos* u0, txpos* u1, txpos* u2, long spatial);
SL_API long slCollision2DTriXSeg(const txpos* p, const txpos* q, const txpos* t0, const txpos* t1, const txpos* t2);
SL_API long slColCapsuleXTriangle(SLg3capsule* capsule, txpos* a, txpos* b, txpos* c, SLg3plane* plane);
SL_API long slColCapsuleXTriangle_Debug(SLg3capsule* capsule, txpos* a, txpos* b, txpos* c, SLg3plane* plane,
                                        txpos* closest, double* squaredDistance);
