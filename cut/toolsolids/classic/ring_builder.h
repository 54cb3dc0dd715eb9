// Writing the rings of a classic tool solid: one ring of div points around the tool axis
// with its up and down normals (elevation angles in degrees) and mark, plus the state a
// ring-profile build carries from the tool rings to the holder rings.
#pragma once
#include <vector>

#include "txl_toolshape.h"

namespace txl {

struct RingBuilder {
    tagToolShape* shape;
    int div;
    long undercut;   // 0: no undercuts (height-grid stock)
    double pitch;    // added to holder ring radii
    int last = -1;   // index of the last ring written
    // Running maximum of a point-list profile.
    double maxRadius = 0.0;
    double maxHeight = 0.0;

    bool Full() const { return last >= kRingCapacity - 1; }
    double Radius(int k) const { return shape->ringpos[k][0]; }
    double Z(int k) const { return shape->ringz[k]; }

    // Writes ring k (radius r, height z, normal elevations in degrees).
    void SetRing(int k, double r, double z, double upDeg, double downDeg, int16_t mark);
    // Appends a ring after the last one; raise moves it up by 1e-5 when its height equals
    // the previous ring's. Returns its index, or -1 when the ring capacity is used up.
    int Append(double r, double z, double upDeg, double downDeg, int16_t mark, bool raise = true);
    void SetUpNormal(int k, double upDeg);
    void SetDownNormal(int k, double downDeg);
    void AddOutline(int kind, double x, double radius, double angleDeg, double z);
};

// The tool's own rings from its dimensions (or its user profile), with the cutting-length
// and top rings, indices, outline and flags. False when the solid gets no rings at all.
bool BuildToolRings(RingBuilder& b, tagToolList& tool);
// The point-list generator of user-defined profiles; cuttingLength marks edgering. A
// section-based tool's shank line (sectionShank) starts at its first point and leaves
// edgering 0.
void BuildUserRings(RingBuilder& b, const udefps* items, long count, double cuttingLength, bool sectionShank = false);
// The shank line the classic solid of a section-based tool is built from; empty when the
// build has to stop.
std::vector<udefps> SectionShankLine(const tagToolList& tool);
// Divides the arc from (x1, z1) to (x2, z2) with a signed radius into rings after the
// last one; tool profiles keep the running maximum and mark edgering at or below the
// cutting length, holders widen each ring. Returns the arc's end normal in degrees.
double AddArcRings(RingBuilder& b, bool holder, double x1, double z1, double x2, double z2, double radius,
                   double lastUpDeg, double cuttingLength);
// Elevation (degrees) of an arc's normal at its start point.
double ArcStartNormal(double x1, double z1, double x2, double z2, double radius);
// Bush and holder rings after the tool's rings; false when the tool's holder is not in
// the list (the solid then has no holder rings).
bool BuildHolderRings(RingBuilder& b, const tagToolList& tool, const tagHolderList* holders,
                      const tagHolderList** found);

// The six facet sets of the solid from its rings.
void BuildRingFacets(tagToolShape* shape, int div);
void SplitToolPieces(tagToolShape* shape, int div);
void SplitHolderPieces(tagToolShape* shape, int div);

} // namespace txl
