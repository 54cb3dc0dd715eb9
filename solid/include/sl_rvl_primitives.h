// The rotationally symmetric primitives as closed half-profiles of revolved solids (x the
// distance from the Z axis, z along it, standing on z = 0), with the parameter lists of
// the mesh primitives. Prisms and pyramids take their circumscribed circles, polygonal
// holes their inscribed ones; the box and the sphere have no profile and only validate.
#pragma once
#include "sl_rvl.h"

// Every builder returns 0, or kRvlErrRefused (-101) for a null solid or a parameter out of range (then the
// solid and the primitive colour stay as they were), or -6 when the profile could not be
// stored. A profile the solid held before is freed and replaced.
SL_API long slBoxRvl(tagRvls* solid, double dx, double dy, double dz);
SL_API long slCylinderRvl(tagRvls* solid, double diameter, double height);
SL_API long slCylinderExRvl(tagRvls* solid, double diameter, double holeDiameter, double height, long holeSplit,
                            double holeAngle);
SL_API long slConeRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double height);
SL_API long slConeExRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double holeDiameter,
                        double height, long holeSplit, double holeAngle);
SL_API long slPrismRvl(tagRvls* solid, double diameter, double height, long sides, double turnAngle);
SL_API long slPrismExRvl(tagRvls* solid, double diameter, double holeDiameter, double height, long sides,
                         double turnAngle, long holeSplit, double holeAngle);
SL_API long slPyramidRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double height, long sides,
                         double turnAngle);
SL_API long slPyramidExRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double holeDiameter,
                           double height, long sides, double turnAngle, long holeSplit, double holeAngle);
SL_API long slFilletRvl(tagRvls* solid, double diameter, double radius);
SL_API long slFilletExRvl(tagRvls* solid, double diameter, double radius, double holeDiameter, long holeSplit,
                          double holeAngle);
SL_API long slSphereRvl(tagRvls* solid, double radius);

// The colour of the next primitive built (every successful builder sets it back to 0).
SL_API void slSetRvlPrimitiveColor(long colour);
SL_API void slResetRvlPrimitiveColor();
