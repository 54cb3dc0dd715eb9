// The OSP contour cycles: a cycle block (G85 level roughing, G86 copy roughing, G87 finishing,
// G88 thread along the contour) jumps to a contour definition G81/G82 (G83 the blank) ... G80,
// whose moves are captured into areas; G80 runs the cycle's passes and the run goes on after
// the cycle block. The passes work in the canonical frame (u = Z, v = X as a radius) and are
// mirrored back into the program's on output.
#pragma once
#include "cycles/lathe_cycles.h"

// Parameter slots of the OSP contour cycles.
enum OspContourSlot : int {
    kOspSlotClearance = 3,
    kOspSlotOption2 = 4,
    kOspSlotDepth = 5,
    kOspSlotFeed = 6,
    kOspSlotU = 7,
    kOspSlotW = 8,
    kOspSlotHeight = 9,
    kOspSlotAngle = 10,
    kOspSlotInfeed = 11,
    kOspSlotPattern = 12,
    kOspSlotXA = 13,
    kOspSlotXB = 14,
    kOspSlotZA = 15,
    kOspSlotZB = 16,
    kOspSlotDA = 17,
    kOspSlotDB = 18,
    kOspSlotFA = 19,
    kOspSlotFB = 20,
    kOspSlotFirstMove = 21,
    kOspSlotContourKind = 22,
    kOspSlotM85 = 23,
};

// Closing elements G80 adds to an area: the contour outputs skip them.
constexpr uint16_t kOspClosingElement = 16;

// The mirrored output of one move of an OSP cycle (kinds as ncOutputCycleMove's).
void lcOspOutputSegment(const tagLatheCycle* r, int16_t kind, double x, double y, double z, double i, double j,
                        double k);
void lcOspRapid(const tagLatheCycle* r, double x, double z);
// Outputs the area's elements moved by (du, dv), skipping closing ones; the first straight
// element is a rapid unless the contour began with a cutting move. Returns the end point.
txpos lcOspOutputContour(const tagLatheCycle* r, const tagArea* area, bool firstAtFeed, double du, double dv);
// Outputs the elements from first up to the point q on last, as cutting moves; an element
// ending at p is skipped.
void lcOspOutputContourRange(const tagLatheCycle* r, tagPrimList* first, tagPrimList* last, tagfposuv p, tagfposuv q);
// One element as a cutting move moved by (du, dv), to its end or to `to`.
void lcOspOutputElement(const tagLatheCycle* r, const tagPrimList* e, tagfposuv to, double du, double dv);

// The executors G80 runs.
long lcOspCopyExec(tagLatheCycle* r);
long lcOspFinishExec(tagLatheCycle* r);
long lcOspThreadExec(tagLatheCycle* r);
long lcOspRoughExec(tagLatheCycle* r);

// Frees an OSP contour cycle left open and its capture (an interpreter reset).
void lcOspReleaseContourCycle();
