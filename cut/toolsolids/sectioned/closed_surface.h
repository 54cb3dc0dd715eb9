// Closed triangle surfaces of a section-based tool (the whole tool, its front half closed by
// the cut face, the convex tool) and their sweep along a move: triangles facing the move go
// to the end, the others stay at the start, and every edge between the two sides is swept
// into a strip, so the result is closed whatever the profile.
#pragma once
#include <vector>

#include "txl_toolshape_ex.h"

namespace txl::sectioned {

// Corner positions equal within 1e-10 in every coordinate.
bool SamePos(const txpos& a, const txpos& b);
bool IsDegenerate(const txpos& a, const txpos& b, const txpos& c);
// Unit normal of the triangle's plane; zero for a triangle without area.
txpos PlaneNormal(const txpos& a, const txpos& b, const txpos& c);

// Adds a triangle unless two corners coincide.
void AddTriangle(ClosedSurface& s, const txpos& a, const txpos& b, const txpos& c, const txpos& na,
                 const txpos& nb, const txpos& nc);
// Finds the neighbour across every edge (the triangle holding the reversed edge).
void LinkNeighbours(ClosedSurface& s);
// The strips between components first .. last (each to the next, 35 to 0).
void AddComponentStrips(ClosedSurface& s, const CTxlToolShapeEx::Components& c, unsigned long first,
                        unsigned long last);
// The polygon of a component lying in the plane y = 0 (component 0 or 18) triangulated,
// facing -Y: the cut face of the front half.
void AddCutFace(ClosedSurface& s, const std::vector<ToolVertex>& line);

// The sweep of the surface along m, appended as triangles.
void SweepSurface(const ClosedSurface& s, const txpos& m, std::vector<tagfacetelms>& out);
tagfacetelms MakeElm(const txpos& a, const txpos& b, const txpos& c, const txpos& na, const txpos& nb,
                     const txpos& nc);

} // namespace txl::sectioned
