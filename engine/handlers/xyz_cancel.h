// The "xyzcancel" command of the conversational dialects: mirror image, scaling and
// coordinate rotation cancelled in one step, and the records of its tool-orientation part.
#pragma once
#include <cstdint>
#include "ncdata/block_words.h"

// Cancels the three transforms; the result of the rotation cancel.
long ncXyzCancel(const BlockWords& words);
// Puts the rotary-transform record (d1, d2, d3, the code, 112, the A, B, C offsets, a1 to a4),
// marks the rotation as set by it and records the path's rotation (rotPutRotationMotion):
// the tool stays where it stands and the program sees it in the new frame.
long ncXyzCancelMotion(uint16_t code, int32_t a1, int32_t a2, int32_t a3, int32_t a4, double d1, double d2, double d3);
// The same without the four letter indices.
long ncXyzCancelMotionB(uint16_t code, double d1, double d2, double d3);
