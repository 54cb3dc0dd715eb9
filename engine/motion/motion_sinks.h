// Where executed records go beyond motion: the work layer cuts each step into the works and
// accounts the volume a move removes; the tools set up the cutting tool a tool-definition
// record names and mount the attachment an attachment record names. Those layers sit above motion, so the engine's start-up hands their entry
// points in here; an empty entry does nothing.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct MotionSinks {
    long (*cutStep)(int16_t motionType, const txpos& start, const txpos& end) = nullptr;
    // Opens the accounting of a move's cut volume; false when the move is not accounted.
    bool (*beginMoveCutVolume)(int16_t motionType) = nullptr;
    void (*endMoveCutVolume)() = nullptr;
    void (*setupCutTool)(bool report) = nullptr;
    // A move that drilled a hole (the cycle marks say which), from start to end as machine
    // points of the tool tip.
    void (*recordHole)(const txpos& start, const txpos& end) = nullptr;
    // The tool reached a step point of a run (the 3D views follow it).
    void (*toolView)(const txpos& point, int stepType) = nullptr;
    // Steps from .. from + count - 1 of the arc in execution in one go, each like the step
    // handed to toolView just before (from the move's first step on, like that step);
    // false (nothing taken) when they must come one by one.
    bool (*toolViewSteps)(int32_t from, int32_t count, int stepType) = nullptr;
    // Whether a check above motion (the jigs, a clamped axis) must see every step of a run.
    bool (*stepsWatched)() = nullptr;
    // The tool's outline at a step point (x, y) for the tool-path display.
    void (*toolCircle)(double x, double y) = nullptr;
    // Empties the views' tool path before the record file draws it again.
    void (*resetToolPath)() = nullptr;
    // The tool and holder against the jigs and chucks over a step; the hits reported.
    long (*checkToolAgainstJigs)(const txpos& start, const txpos& end) = nullptr;
    // An attachment record: that attachment of the path's channel mounted, -1 taken off.
    long (*setCurrentAttachment)(long number) = nullptr;
    // Turns the attachment on the path's station to three angles (null: only asks) and sets
    // the station's tool posture again; false without one, else kind receives the
    // attachment's kind word.
    bool (*turnAttachment)(const double angles[3], int32_t* kind) = nullptr;
    // The axes about to move from their current values to their targets (count of each):
    // a clamped axis that moves is reported.
    void (*axisFollowCheck)(const double* current, const double* target, int count) = nullptr;
    // During the hole pick's replay each interpolation step goes here and nowhere else
    // (nothing is cut, drawn or checked): start and end as machine points.
    void (*holePickStep)(const txpos& start, const txpos& end) = nullptr;
    // The length a cutting straight move is analysed in while the feed optimisation works
    // by segments (0: one step); between two segments the accounting closes the first. This
    // and the next analysis watch a cutting run only.
    double (*segmentDistance)(int16_t motionType) = nullptr;
    void (*segmentBoundary)() = nullptr;
    // The cutting-load analysis of a straight cutting move one spindle revolution at a
    // time: true when it analyses this move, with the feed per revolution as the step.
    bool (*revolutionSteps)(int16_t motionType, double* stepLength) = nullptr;
    // Opens one analysed step's accounting (the volume before it) and closes it after the
    // step cut from p to q.
    double (*beginCutStep)() = nullptr;
    void (*accountCutStep)(double before, const txpos& p, const txpos& q) = nullptr;
    // The machine-function checks before a cutting step is cut (coolant, spindle).
    void (*checkBeforeCut)(int16_t motionType) = nullptr;
};
// Read several times a step, so reached without a call.
extern constinit MotionSinks g_motionSinks;
inline MotionSinks& motSinks() { return g_motionSinks; }
// Whether some work unit holds a jig or a chuck, kept by the work layer wherever its lists
// change: without one the jig check has nothing to meet, and no step asks it. Apart from
// the sinks, which the start-up and tests assign whole.
extern constinit bool g_motionJigsHeld;
inline bool& motJigsHeld() { return g_motionJigsHeld; }
// A move's last step reached (x, y): the tool circle of every odd motion type below 16.
void motAddToolCircle(int motionType, double x, double y);
