// The record of one lathe canned cycle: its code, the contour and the two offset copies the
// cycle cuts along, the mirroring that brought the contour into the cycle's own frame, and
// the cycle's words by slot. The cutting library only makes and frees it; the engine's
// lathe-cycle handlers fill it and keep one per controller plus the last finished one.
#pragma once
#include <cstdint>

#include "txl_types.h"

struct tagArea;
struct tagLatheCycle;

// Runs the cycle once its contour is complete; 0 on success.
using LatheCycleExecutor = long (*)(tagLatheCycle* cycle);

constexpr int kLatheCycleSlotCount = 30;

// Mirror bits: the contour was reflected about u = uRef, about v = vRef, about the
// 45-degree line through (uRef, vRef).
constexpr uint16_t kLatheMirrorU = 1;
constexpr uint16_t kLatheMirrorV = 2;
constexpr uint16_t kLatheMirror45 = 4;

struct tagLatheCycle {
    int32_t code;          // 70 ... 76; a two-block form negative once its capture started
    int16_t uDirection;    // what the captured moves did along u: 0 none, 1 up, 2 down, 3 both
    int16_t vDirection;    // the same along v
    uint16_t mirrorFlags;  // kLatheMirror* bits
    int16_t directionMode; // 0: mirroring follows the contour's shape, 1: the allowances' signs
    tagArea* contour;      // owned
    tagArea* allowance1;   // the contour moved by the finishing allowance; owned
    tagArea* allowance2;   // the contour moved by the second allowance; owned
    double uRef, vRef;     // the contour's first point
    LatheCycleExecutor executor;
    int32_t tracking;      // 1: the capture keeps the direction summaries
    double slots[kLatheCycleSlotCount];
    double lastU, lastV;   // the last captured point
    uint16_t given[kLatheCycleSlotCount];
    int64_t returnPosition; // program text position the run continues at after the cycle
    int32_t hasReturnPosition;
    int32_t qReached;      // sequence number Q once a move of block Q was captured
    uint8_t preScanMark;   // completed during a look-ahead pass
};

// A zero-filled record; null when memory is short.
TXL_API tagLatheCycle* txlCreateLatheCycle();
// Frees the areas the record holds and the record; returns null (also for null).
TXL_API tagLatheCycle* txlDestroyLatheCycle(tagLatheCycle* cycle);
