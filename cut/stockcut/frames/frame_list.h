// Shared steps of the motion-frame builders: frame counts and times, the growing frame
// array, and restamping an arc's frames over the whole move time.
#pragma once
#include "sl_angle.h"
#include "txl_frames.h"

namespace txl::frames {

double ClampFrameRate(double rate);
// length / feed, divided by the override when that is at least 0.01; 0 for a feed not above 0.
double MoveTime(double length, double feed, double override);
// value rounded half up, at least 1, at most kTmfMaxFrames.
int FrameCount(double value);
// The per-revolution division count that gives an arc of sweepDegrees at least n steps
// and at least divPerRev per turn.
int ArcCountPerRev(double sweepDegrees, int divPerRev, int n);
// Starts a build: clears the frames and sets the timing fields.
void BeginBuild(tagTmfcb* list, double moveTime, double frameRate, int n);
// Room for one more frame (the array grows as needed); null when full or out of memory.
tagTmf* AppendFrame(tagTmfcb* list);
// Stamps the frames built in equal steps over the move time.
void StampOverMoveTime(tagTmfcb* list);
tagSLm4x4s IdentityMatrix();
// Swept angle (degrees) and radius of an arc in a plane given by (u, v) pairs; an arc whose
// start equals its end is a full turn.
void ArcSweep(double cu, double cv, double su, double sv, double eu, double ev, bool clockwise, double* degrees,
              double* radius);

} // namespace txl::frames
