// Shared machinery of the primitive builders: the process-wide settings, the writer that
// appends triangles to a node list, the mesher's shape description and the node lists of
// the box, the sweep and the profile mesher, shared by the mesh and triangle-set families.
#pragma once
#include "sl_primitives.h"

namespace slprim {

long CircleSplit();

// Appends normal and vertex records to a node list. The first record is allocated at
// construction; a record that cannot be allocated marks the writer failed, so a builder
// reports the exhaustion instead of building a shorter solid.
class NodeWriter {
public:
    NodeWriter();
    ~NodeWriter();
    NodeWriter(const NodeWriter&) = delete;
    NodeWriter& operator=(const NodeWriter&) = delete;

    bool ok() const { return head_ != nullptr && !failed_; }
    const tagprimitivenode* list() const { return head_; }
    tagprimitivenode* list() { return head_; }
    void Normal(txpos n) { Append(kSlPrimitiveNormal, n); }
    void Vertex(txpos v) { Append(kSlPrimitiveVertex, v); }
    void FlatTriangle(txpos normal, txpos a, txpos b, txpos c);
    void Fail() { failed_ = true; }

private:
    void Append(int32_t kind, txpos p);
    tagprimitivenode* head_;
    tagprimitivenode* tail_;
    bool failed_ = false;
};

// Inputs of the profile mesher.
struct Shape {
    long sideCount, holeSplit, round, profileCount;
    const double (*profilePoints)[2];
    const double (*profileNormals)[2];
    double bottomDiameter, topDiameter, holeDiameter, height, turnAngle, holeAngle;
};

// Validates the shape and emits its triangles into the writer, then runs the placement
// step; 0 or the mesher's refusal code (nothing emitted then). turn receives the
// normalised turn angle in degrees.
long EmitShape(const Shape& shape, NodeWriter* writer, double* turn);
// The turn of a finished primitive about +Z, counter-clockwise by the angle in degrees.
tagSLm4x4s TurnMatrix(double degrees);

// The nine-item fillet profile; false when |diameter| - 2|radius| < 0 or radius is 0.
struct FilletProfile {
    double points[9][2];
    double normals[9][2];
    double bottom, top, height;
};
bool MakeFilletProfile(double diameter, double radius, FilletProfile* profile);
// Turns a fillet built for a negative diameter upside down within 0 <= z <= r.
tagSLm4x4s FilletFlipMatrix(double radius);

// Emits the box and the sweep; false when they make nothing (sizes or profile refused).
bool BoxSizesValid(double dx, double dy, double dz);
void EmitBox(NodeWriter* writer, double dx, double dy, double dz);
// Profile without its repeated closing point; count below 3 or height 0 refuse the sweep.
long SweepPointCount(const tagfposuv* points, long count, double height);
void EmitSweep(NodeWriter* writer, const tagfposuv* points, long count, double height);
txpos PlacementOffset();

// Sphere bands: whether a latitude is a pole, and the number of triangles one column
// writes for a circle split.
bool IsPole(double phi);
long SphereColumnTriangles(long split);
// Unit directions of the one or two triangles of a band piece between longitudes l0, l1
// and latitudes phi0, phi1 (the second is left out when phi1 is a pole); returns their
// number. Every triangle winds counter-clockwise seen from outside, in both hemispheres.
int SphereBandTriangles(double l0, double l1, double phi0, double phi1, txpos corners[2][3]);

} // namespace slprim
