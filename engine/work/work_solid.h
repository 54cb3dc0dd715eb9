// Display solids of the works in the editions whose works are no tile stock (the height
// grids and the display edition): a light surface model per work, built from the work's
// shape or around its bounds, that the views draw.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct postures;
struct WorkShapeDef;
struct tagSolid;

constexpr int32_t kWrkSolidCount = 8; // works 0 to 7

// Whether the engine's works are shown by display solids (no tile or turning stock).
bool wrkKeepsDisplaySolids();
// Builds work id's display solid from its shape at position (work coordinates); matrix (may
// be null) is the work's placement matrix, applied to the shapes built from dimensions.
// -1 for a null shape, an id outside 0..7 or a shape without a display solid (its old solid
// is gone then); -100 when no solid can be made; else the result of the final placement.
long wrkBuildWorkSolid(const tagSLm4x4s* matrix, txpos position, int32_t id, const WorkShapeDef* shape);
// Builds work id's display solid as a box, or for the bar codes a bar, around its bounds.
long wrkBuildWorkBoxSolid(txpos position, int32_t id, int32_t code);
// Draws work id's display solid (nothing without one); its flat section on a lathe.
void wrkShowGridWork(int32_t id, postures* view, uint32_t flags);
// Frees work id's display solid, every work's for a negative id.
void wrkDestroyWorkSolid(int32_t id);
// Work id's display solid, or null.
const tagSolid* wrkWorkSolid(int32_t id);
// The box of work id's display solid (world coordinates); false without one.
bool wrkWorkSolidBox(int32_t id, txpos* min, txpos* max);
