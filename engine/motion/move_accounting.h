// Move accounting: rapid and cutting lengths and times of the run, the per-tool cut
// length with its tool-life warning, and the path length and cutting time of a move.
#pragma once
#include <map>

#include "motion/motion_state.h"
#include "sl_types.h"

constexpr long kMsgToolLifeExceeded = -5045;
constexpr long kLocationToolLife = 0x10001AE;

// The spindle speed that holds the programmed surface speed over a move between the radii r1
// and r2 (reported when it meets a limit and report is set), or a value below 0 while
// constant surface speed is off. The spindle functions own that mode and install it.
constexpr double kSurfaceSpeedOff = -1.0;
using MotSurfaceSpeedSource = double (*)(bool report, double r1, double r2);
MotSurfaceSpeedSource& motSurfaceSpeedSource();

// The radius feed rule of an arc (its keyword's option "R_PRC" with the least feed in percent):
// under radius compensation the arc's cut is timed at the feed scaled by R / (R + r) (by
// (R + 2r) / (R + r) for a negative r), R the programmed radius and r the tool radius, and
// at no less than that percentage of the programmed feed. The arc handler arms it; the next
// cut's accounting takes it once.
struct MotArcFeedRule {
    bool armed = false;
    double leastPercent = 0.0;
    double contourRadius = 0.0;
    bool offsetSelected = false; // a D number is in force
    double toolRadius = 0.0;
};
MotArcFeedRule& motArcFeedRule();

void motAccountMove(int motionType, int pathClass, double dx, double dy, double dz, double da, double db,
                    double dc);
double motRapidTimeAccel(double dx, double dy, double dz, double length);
// The length of a move that does not run: its feed rate is below 1e-10.
constexpr double kMotNoLength = -1.0;
// Arc length for the arc kinds of the current move, else the straight distance; kMotNoLength
// when the feed rate is below 1e-10.
double motMoveLength(const txpos& start, const txpos& end);
double motMoveCutTime(const txpos& start, const txpos& end, double* length);
// The per-minute feed a cutting move is timed at (per revolution times the speed in that mode).
double motCuttingFeed();

// Per-tool cut length and tool-life length, by tool number.
double motToolCutLength(int toolNumber);
void motSetToolLifeLength(int toolNumber, double length);
void motClearToolCutLengths();

// The run's totals and per-tool cut lengths as they stand. A replay of the run's records
// executes its moves again (with the interpreter's last modal feed, too): it takes them
// before and puts them back after, so the run keeps the figures it reported.
struct MotAccounting {
    RunTotals totals;
    std::map<int, double> toolCutLengths;
};
MotAccounting motSaveAccounting();
void motRestoreAccounting(const MotAccounting& saved);
