// Work shape geometry: the facet model of a work, jig, chuck or jaw from its shape code,
// thirteen dimensions and (for some codes) a shape file, through the solid library's
// primitives and STL reader.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/engine_status.h"
#include "work/work_units.h"


// Kinds of wrkBuildShapeFacets.
constexpr int32_t kWrkFacetsMain = 0;
constexpr int32_t kWrkFacetsRevolved = 1;

// Builds the shape's facets (kind 0) or revolved facets (kind 1), replacing any of that
// kind. A division count above 0 sets the circle split of the primitives.
long wrkBuildShapeFacets(WorkShapeDef* shape, int32_t divisions, int32_t kind);
// Facet divisions of a round shape: fine when the start-up asks for it.
constexpr int kFlagFineDivisions = 59;
// The sides of a round stock: 36, or 180 when the start-up asks for fine divisions.
int32_t wrkStockDivisions();
// Builds the shape's facets for a stock when it has none, at the divisions the start-up asks
// for: 0, the builder's negative status, or 1 when no facets came out.
long wrkEnsureStockFacets(WorkShapeDef& shape);
// Builds the shape's revolved profile (about Z, in the shape's frame) when it has none: bars
// and profile or outline files have one. 0, or the builder's failure (kEngOperationFailed
// for a shape without a revolved form).
long wrkBuildShapeRvl(WorkShapeDef* shape);
// Hands use the file a stock or jig STL shape is read from: the path itself, or for a
// scrambled file its decoded temporary copy, which goes when use returns.
void wrkWithShapeStlSource(const wchar_t* path, const std::function<void(const wchar_t*)>& use);
// Maps a solid-library result to the builder's result code.
long wrkMapShapeResult(long libraryResult);

// A jaw profile point: axial and radial coordinate; the loop closes back to the first.
struct JawPoint {
    double axial, radial;
};
// The jaw profile of a jaw shape (codes 20743, 20999, 21765); the revolved form widens it so
// the jaw's corners, which lie half a jaw width off the profile plane, stay covered when
// it turns. 0, or -1 for a missing argument or another shape code.
long wrkJawProfile(const WorkShapeDef* shape, std::vector<JawPoint>* points, bool revolvedForm);
// The jaw set swept from the profile (one jaw for the revolved form); null when none.
tagfacets* wrkSweepJaws(const WorkShapeDef* shape, const std::vector<JawPoint>& points, bool revolvedForm);
// The ring a chuck's jaws sweep while the spindle turns them about Z: from the jaws' least
// radius to their greatest, over their axial extent, in the chuck's frame. Built from the
// jaw facets (profile jaws take their inner radius from the profile, where a face and not a
// corner is nearest the axis); null without jaw facets. The caller owns the result.
tagfacets* wrkJawEnvelopeFacets(const WorkShapeDef& jaw);
// Turns every vertex of the set about the X (0), Y (1) or Z (2) axis by degrees.
long wrkTurnFacets(tagfacets* set, int axis, double degrees);
