// Asynchronous collision of a tool part (a placed triangle set) with the tile stock's
// material, in the stock's move order: a job sees every move pushed before it and none
// pushed after it. A part that comes within the margin is also subtracted at that place.
#pragma once
#include "sl_geom_status.h"
#include "sl_types.h"

struct SLbass;
struct tagfacets;
struct SLfacet;
struct tagdbgcolcounter;
struct BassCollision;

// Answers of slBassCollisionGet.
constexpr long kBassColClear = 0;
constexpr long kBassColCut = 1;  // contact, and the part's subtraction removed material
constexpr long kBassColNear = 2; // contact within the margin, nothing removed

// Starts a job and always returns it. The job takes *facets (which becomes null). A margin
// of exactly 0 stays 0; any other value is raised to at least 0.01. The stock needs its
// AABB tree (slBuildAABBTreeModelBass); without one the job answers -612.
SL_API BassCollision* slBassCollisionPush(SLbass* stock, tagfacets** facets, const tagSLm4x4s* matrix,
                                          double margin);
// Waits for the answer (once per job): kBassColClear, kBassColCut, kBassColNear or a
// negative code; -1 for a null job. refit tells whether the stock's tree needs a refit.
SL_API long slBassCollisionGet(BassCollision* job, bool& refit);
// Frees an answered job (after its Get) or one answered at once; nothing for null.
SL_API void slBassCollisionDestroy(BassCollision* job);

// The same tests answered at once and without removing anything, after the stock's queued
// work is done: positive (the tests' answer) when the placed set meets the material or
// comes within the margin, 0 when it is clear, negative for a missing stock, set, matrix or
// tree.
SL_API long slColBassXFacets(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* placement, double margin);
// The same adding the leaves reached, the triangle tests run and the contact to *counter;
// and both for a polygon mesh, taken as its triangle set.
SL_API long slColBassXFacets_DbgCounter(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* placement,
                                        double margin, tagdbgcolcounter* counter);
SL_API long slColBassXFacet(SLbass* stock, const SLfacet* mesh, const tagSLm4x4s* placement, double margin);
SL_API long slColBassXFacet_DbgCounter(SLbass* stock, const SLfacet* mesh, const tagSLm4x4s* placement,
                                       double margin, tagdbgcolcounter* counter);
