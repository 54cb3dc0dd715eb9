// Where an arc move's interpolation steps lie. The stepping loop and whoever needs a step
// again later (the view's tool path keeps arcs as arcs) compute it with this one function,
// so a step recomputed from the record is the step the run made, to the bit.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct ArcStepping {
    int8_t first = 0, second = 1, normal = 2; // the plane's axes and its normal (0 X, 1 Y, 2 Z)
    int8_t direction = 1;                     // -1 turns clockwise
    bool helical = false;
    int32_t stepCount = 1;
    uint32_t serial = 0; // tells one arc move's stepping from the next
    double centre1 = 0.0, centre2 = 0.0;
    double startAngle = 0.0, stepAngle = 0.0;
    double startRadius = 0.0, growPerRadian = 0.0;
    double startNormal = 0.0, risePerRadian = 0.0;
    txpos end{0, 0, 0}; // the last step lands here exactly
};

// The step the stepping loop made last: whoever is handed a step point while it runs can
// tell, without computing it again, that motArcStepPoint(stepping, step) gives that point.
struct ArcStepMade {
    uint32_t serial = 0;
    int32_t step = 0;
    txpos point{0, 0, 0};
};

// The stepping of the arc move in execution (or the last one), and the step it made last:
// read at every arc's steps, so reached without a call.
extern constinit ArcStepping g_arcStepping;
extern constinit ArcStepMade g_lastArcStep;
inline ArcStepping& motArcStepping() { return g_arcStepping; }
inline const ArcStepMade& motLastArcStep() { return g_lastArcStep; }

// Step k (1 .. stepCount) of the arc; stepCount is the end point.
txpos motArcStepPoint(const ArcStepping& a, int32_t k);
// The same point, taken from the stepping loop's last made step when that is step k.
txpos motArcStepPointMade(const ArcStepping& a, int32_t k);
// The radius and the normal coordinate motArcStepPoint gives step k (below stepCount), to the bit.
double motArcStepRadius(const ArcStepping& a, int32_t k);
double motArcStepNormal(const ArcStepping& a, int32_t k);
