// A revolved solid as the fixed body of the moving queries: its box from the profile and
// its triangles, the profile's straight pieces turned about Z in the solid's angular steps.
#pragma once
#include "collision/move_prism.h"

struct tagRvls;

// [-R, R] in X and Y, the profile's Z range in Z (from the elements' start points), placed
// by mA (may be null); the zero box for a solid without elements.
PrismBox RevolvedBox(const tagRvls& solid, const tagSLm4x4s* mA);
// Appends the placed triangles; -1 for an element with a non-finite or negative radius point.
long RevolvedTriangles(const tagRvls& solid, const tagSLm4x4s* mA, FixedTriangles* out);
