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
// then the program transform (rotation, mirror, scaling), then the spatial rotation. The
// matrix referred to holds until the next call after one of those changes.
const StampedM4& kinProgramFrame();
// Its inverse, held as long.
const StampedM4& kinProgramFrameInverse();
void kinSetMirrorAxis(const double* block);
void kinSetScaling(const double* block);
void kinRotaryMotionTransform(const double* block);
// The rotary-transform records as their producer lays them out: 0..2 the translation (kind
// 64) or three angles (kind 65), 3 the command code, 4 the tool-axis code, 5..7 the rotary
// offsets; kind 65 then 8..10 three axis codes and 11 the rotation mode.
// tableTransform := m, or with the command code 1 the frame as it stands times m; the
// handler's further turn, its inverse and the tool axis.
void kinRotaryTransformSmall(const double* block, const KinM4& m);
// The translation of a kind-64 record.
KinM4 kinRotaryTranslation(const double* block);
// The rotation of a kind-65 record: mode 0 the three axis codes with their negated angles
// (the first code's rotation outermost), 1 the first two codes with their angles, 2 the
// angles about X, Y and Z.
KinM4 kinRotaryTransformByAxes(const double* block);

// '8' X, '9' Y, ':' Z (negated codes: the opposite turn); any other code the identity.
KinM4 kinAxisRotationByCode(int code, double degrees);
