// Hand-run checks of the collision trees and queries for a developer: the boxes of one tree
// level drawn, node boxes copied out, leaf order listed, and sweeps that move or turn one
// model in small steps until it first meets the other, logging every step's counts to a
// text file and writing the meeting triangles as STL, both into the collision debug folder.
// Nothing in a run calls them; none is reentrant.
#pragma once
#include "sl_geom_status.h"
#include "sl_types.h"

struct SLbass;
struct SLfacet;
struct tagfacets;
struct tagaabbtreemodel;
struct tagoptaabbtreenode;
struct tagaabbtreecollider;

// The caller's counts of a sweep: it keeps the totals and the step counts, the sweep prints
// them and writes the step at which it stopped; the pairs name (moving, fixed) triangles.
constexpr int kDbgTestPairCapacity = 32;
struct tagdbgtestcount {
    long totals[3];
    long spareTotal;
    long step[3];
    long spareStep;
    long contactStep;
    long pairCount;
    long pairs[2 * kDbgTestPairCapacity];
};

// The folder the sweeps write into; null or empty (the default) writes no file.
SL_API void slSetCollisionDebugFolder(const wchar_t* folder);

// Draws the boxes of level depth (the root is level 1) of the model's tree into the current
// GL context; a negative depth draws every leaf, 0 nothing. -1 for a null model or tree.
SL_API int slDbgShowAABBNode(tagaabbtreemodel* model, int depth, int colour, int flags);
// Draws every box of the node's chain; bit 0 of flags adds bit 6. -1 for null, else 0.
SL_API int slDbgShowSpecifyAABBNode(tagoptaabbtreenode* node, int colour, int flags);
// Centre and half extents of the node's first box and, for an inner node, of its children's.
SL_API void dbgUpdateOptAABB(const tagoptaabbtreenode* node, txpos* c, txpos* e, txpos* c1, txpos* e1, txpos* c2,
                             txpos* e2);
// The triangle numbers of the leaves under the node, first child first, appended to out
// after those of the calls before it; a call with a null out starts the list again.
// Returns how many this call wrote.
SL_API int TreeDumpOpt(long* out, tagoptaabbtreenode* node);

// Sweeps: the moving mesh down Z from start in steps of 0.1 to -1000 (line), or turned
// about Z in steps of -0.1 degrees to -360 (rotate; the last angle, negated, goes to the
// result's z), against the fixed mesh at margin 0.5. 1 on contact, 0 otherwise; a failed
// query counts as contact.
SL_API int dbgLineMoveColTest(tagaabbtreecollider* collider, SLfacet* moving, SLfacet* fixed, txpos* start,
                              tagdbgtestcount* counts);
SL_API int dbgLineMoveColTest_NewFacet(tagaabbtreecollider* collider, tagfacets* moving, tagfacets* fixed,
                                       txpos* start, tagdbgtestcount* counts);
SL_API int dbgRotateMoveColTest(tagaabbtreecollider* collider, SLfacet* moving, SLfacet* fixed, txpos* result,
                                tagdbgtestcount* counts);
// The mesh along Y from start in steps of 0.1 to 1000, or turned about Z as above, against
// the tile stock; stops at the first positive answer and returns the last answer.
SL_API int dbgBassXFacetColTest(SLbass* stock, SLfacet* mesh, txpos* start, tagdbgtestcount* counts);
SL_API int dbgBassXFacetRotateMoveColTest(SLbass* stock, SLfacet* mesh, txpos* result, tagdbgtestcount* counts);
