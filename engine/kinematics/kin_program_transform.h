// The program's own transforms kept in the path record: mirror, scaling, plane and spatial
// coordinate rotations (a stack of up to three steps for one kind), the rotary transforms
// built from axis codes, and the program transform they combine into. Each routine reads
// the executor's five-axis block and makes the path's handler rebuild its frame.
#pragma once
#include "kinematics/kin_path_record.h"

// Block entries of a rotation record: 0 angle (or tool-axis code), 1..3 point, 4..6 axis or
// angles, 7 form code, 8 rotation kind, 13 order code.
void kinBuildPathRotationMatrices();
// The program's transforms of the current path as one matrix: the plain slant frame first,
// then the program transform (rotation, mirror, scaling), then the spatial rotation.
KinM4 kinProgramFrame();
void kinSetMirrorAxis(const double* block);
void kinSetScaling(const double* block);
void kinRotaryMotionTransform(const double* block);
// tableTransform := T(point)·m, the handler's further turn, its inverse and the tool axis.
void kinRotaryTransformSmall(const double* block, const KinM4& m);
// The rotation of a rotary-transform record: entry 8 selects three axis codes (entries 4..6)
// with their negated angles (9..11), two codes, or the angles about X, Y, Z.
KinM4 kinRotaryTransformByAxes(const double* block);

// '8' X, '9' Y, ':' Z (negated codes: the opposite turn); any other code the identity.
KinM4 kinAxisRotationByCode(int code, double degrees);
