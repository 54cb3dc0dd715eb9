// Primitive solids (box, prism, pyramid, cylinder, cone, fillet ring, sphere, straight
// sweep) as polygon meshes and as triangle sets, with the process-wide circle split and
// placement that steer them, and the node list in which the builders collect triangles.
#pragma once
#include <cstdint>

#include "sl_facets.h"

// Sweep profiles are tagfposuv points (sl_types.h).

// One record of a primitive node list: a normal (kind 1) that the following vertices
// (kind 0) take; -1 marks a fresh record not yet filled. blockCount is the number of
// records allocated together with this one (0 inside a block).
struct tagprimitivenode {
    tagprimitivenode* next;
    int32_t kind;
    double x, y, z;
    int32_t blockCount;
};

constexpr int32_t kSlPrimitiveNormal = 1;
constexpr int32_t kSlPrimitiveVertex = 0;
constexpr int32_t kSlPrimitiveFresh = -1;
constexpr long kSlDefaultCircleSplit = 96;

constexpr int kSlPrimMaxProfile = 24;

// --- settings -----------------------------------------------------------------------------
SL_API void slSetPrimitiveCircleSplit(long count);
SL_API void slResetPrimitiveCircleSplit();
// The segment count of round shapes: kSlDefaultCircleSplit unless a caller set another.
SL_API long slGetPrimitiveCircleSplit();
SL_API void slSetPrimitiveAttr(double offsetX, double offsetY, double offsetZ, double turnAngle);

// --- node lists ---------------------------------------------------------------------------
SL_API tagprimitivenode* slNewPrimitiveNodes(long count);
SL_API void slFreePrimitiveNodes(tagprimitivenode* list);
SL_API long slPlacePrimitiveList(tagprimitivenode* list);
SL_API long slWriteTriangleList(SLfacet* mesh, const tagprimitivenode* list, double offsetX,
                                double offsetY, double offsetZ);
tagfacets* slBuildFacetsFromNodes(const tagprimitivenode* list, double offsetX, double offsetY,
                                  double offsetZ);

// --- profile mesher (internal to txsolid) -------------------------------------------------
long slBuildPrimitiveMesh(SLfacet* mesh, long sideCount, long holeSplit, long round, long profileCount,
                          const double (*profilePoints)[2], const double (*profileNormals)[2],
                          double bottomDiameter, double topDiameter, double holeDiameter, double height,
                          double turnAngle, double holeAngle);
tagfacets* slBuildPrimitiveFacets(long sideCount, long holeSplit, long round, long profileCount,
                                  const double (*profilePoints)[2], const double (*profileNormals)[2],
                                  double bottomDiameter, double topDiameter, double holeDiameter,
                                  double height, double turnAngle, double holeAngle);

// --- primitives as meshes -----------------------------------------------------------------
SL_API long slBox(SLfacet* mesh, double dx, double dy, double dz);
SL_API long slPrism(SLfacet* mesh, double diameter, double height, long sides, double turnAngle);
SL_API long slPrismEx(SLfacet* mesh, double diameter, double holeDiameter, double height, long sides,
                      double turnAngle, long holeSplit, double holeAngle);
SL_API long slPyramid(SLfacet* mesh, double bottomDiameter, double topDiameter, double height, long sides,
                      double turnAngle);
SL_API long slPyramidEx(SLfacet* mesh, double bottomDiameter, double topDiameter, double holeDiameter,
                        double height, long sides, double turnAngle, long holeSplit, double holeAngle);
SL_API long slCylinder(SLfacet* mesh, double diameter, double height);
SL_API long slCylinderEx(SLfacet* mesh, double diameter, double holeDiameter, double height,
                         long holeSplit, double holeAngle);
SL_API long slCone(SLfacet* mesh, double bottomDiameter, double topDiameter, double height);
SL_API long slConeEx(SLfacet* mesh, double bottomDiameter, double topDiameter, double holeDiameter,
                     double height, long holeSplit, double holeAngle);
SL_API long slFillet(SLfacet* mesh, double diameter, double radius);
SL_API long slFilletEx(SLfacet* mesh, double diameter, double radius, double holeDiameter,
                       long holeSplit, double holeAngle);
SL_API long slSphere(SLfacet* mesh, double radius);
SL_API long slSweep(SLfacet* mesh, const tagfposuv* points, long count, double height);

// --- primitives as triangle sets (null on failure) ----------------------------------------
SL_API tagfacets* slBoxFacets(double dx, double dy, double dz);
SL_API tagfacets* slPrismFacets(double diameter, double height, int32_t sides, double turnAngle);
SL_API tagfacets* slPrismExFacets(double diameter, double holeDiameter, double height, int32_t sides,
                                  double turnAngle, int32_t holeSplit, double holeAngle);
SL_API tagfacets* slPyramidFacets(double bottomDiameter, double topDiameter, double height, int32_t sides,
                                  double turnAngle);
SL_API tagfacets* slPyramidExFacets(double bottomDiameter, double topDiameter, double holeDiameter,
                                    double height, int32_t sides, double turnAngle, int32_t holeSplit,
                                    double holeAngle);
SL_API tagfacets* slCylinderFacets(double diameter, double height);
SL_API tagfacets* slCylinderExFacets(double diameter, double holeDiameter, double height, int32_t holeSplit,
                                     double holeAngle);
SL_API tagfacets* slConeFacets(double bottomDiameter, double topDiameter, double height);
SL_API tagfacets* slConeExFacets(double bottomDiameter, double topDiameter, double holeDiameter,
                                 double height, int32_t holeSplit, double holeAngle);
SL_API tagfacets* slFilletFacets(double diameter, double radius);
SL_API tagfacets* slFilletExFacets(double diameter, double radius, double holeDiameter, int32_t holeSplit,
                                   double holeAngle);
SL_API tagfacets* slSphereFacets(double radius);
SL_API tagfacets* slSpherePartFacets(double radius, double firstLongitude, double secondLongitude);
SL_API tagfacets* slSweepFacets(const tagfposuv* points, int32_t count, double height);
long slSphereBandFacets(tagfacets* set, double radius, double lambda0, double lambda1, double phi0,
                        double phi1);
