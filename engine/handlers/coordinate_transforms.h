// The program's coordinate transforms as the keyword handlers keep them: rotation, mirror
// and scaling flags, the rotation angles and centres, the slant matrices. The matrices
// themselves are built by the motion executor from the records the handlers queue; the
// handlers take the result back to express the program position in the new system.
#pragma once
#include <array>
#include <cstdint>

#include "sl_matrix.h"
#include "sl_types.h"
#include "core/engine_status.h"

enum CoordTransformFlagBits : int32_t {
    kTransformMirrorX = 0x01,
    kTransformMirrorY = 0x02,
    kTransformMirrorZ = 0x04,
    kTransformRotation = 0x20,
    kTransformScaling = 0x40,
    kTransformRotateOn = 0x80,
};

struct CoordTransformState {
    int32_t ncTransformFlags = 0; // CoordTransformFlags: the bits above, in the low byte
    double planeRotationAngle = 0.0;
    txpos rotIjkCentre{0, 0, 0};
    double rotIjkAngle = 0.0;
    int16_t spatialRotationActive = 0;
    int16_t toolFeatureRotationActive = 0;
    uint8_t savedXAddressMode = 255;
    // Turning sense of the next rotary moves of A, B, C: 0 none, 1 clockwise, 2 counter-clockwise.
    int32_t rotaryDirectionA = 0;
    int32_t rotaryDirectionB = 0;
    int32_t rotaryDirectionC = 0;
    // Plain slant mode: points turn by slantRotation, then move by slantShift.
    int16_t slantTransformOn = 0;
    tagSLm4x4s slantRotation{};
    tagSLm4x4s slantShift{};
};
CoordTransformState& ncCoordTransforms();
void ncResetCoordTransforms();

// Record kinds of the rotation records, value 8.
enum RotationKind : int32_t {
    kRotationCancel = 0,
    kRotationPlane = 1,
    kRotationVector = 11,
    kRotationTosnuc = 12,
    kRotationOsp = 13,
    kRotationFeature = 14,
    kRotationSlant = 15,
    kRotationToolFeature = 16,
    kRotationSpatial = 17,
    kRotationEuler = 18,
    kRotationFeatureOrdered = 19,
};
constexpr int kRotationValueCount = 14;
using RotationRecord = std::array<double, kRotationValueCount>;

// Queues a rotation record (value 9 is set to the record's code here).
void ncPutRotationRecord(RotationRecord values);
// The A, B, C offsets in force: work offset, coordinate shift and local shift.
txpos ncRotaryOffsetSums();
// After a transform record: the handlers' program <-> machine conversion takes the path's
// new program transform.
void ncTakeProgramFrame();
// The same, and the program position is derived again from the machine position, so the
// tool stays where it is and the program sees it in the new system.
void ncTakeProgramTransform();
// The same, followed by the set-position record of the new program position.
void rotApplyToPosition();
// Records the path's coordinate rotation as a record just put left it: the program transform
// is taken, the program position derived again from where the tool stands and its
// set-position record put. 0.
long rotPutRotationMotion();
// Records the rotary-axis positions as the tool-orientation rotation (each through its
// axis direction factor) and takes the program transform they give; the axes do not move.
void rotPutRotaryMotion(const txpos& rotary);

constexpr long kMsgFeatureVectorZero = -2083;
constexpr long kMsgToolFeatureWithoutRotation = -2084;
constexpr long kMsgRotationAlreadyActive = -2085;
constexpr long kMsgEulerOrder = -2089;
constexpr long kLocationRotation = 137;
