// Component access on txpos and the affine transforms of the path records; the sums and
// products themselves are sl_vec.h's.
#pragma once
#include "core/axis_table.h"
#include "sl_types.h"
#include "sl_vec.h"

// Component i (0 X, 1 Y, 2 Z).
inline double& posAt(txpos& p, int i) { return i == 0 ? p.x : (i == 1 ? p.y : p.z); }
inline double posAt(const txpos& p, int i) { return i == 0 ? p.x : (i == 1 ? p.y : p.z); }

// (x, y, z) turned about Y by a radians: (x cos a - z sin a, y, x sin a + z cos a).
txpos posTurnedAboutY(const txpos& v, double a);

// p' = R p + t.
txpos affineApply(const Affine4& m, const txpos& p);
// The rotation part alone.
txpos affineRotate(const Affine4& m, const txpos& p);
// Inverse of an affine transform; the identity when its rotation part is singular.
Affine4 affineInverse(const Affine4& m);
