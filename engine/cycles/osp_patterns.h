// The OSP special cycles: hole patterns (LAA, ARC, GRDX, GRDY, DGRDX, DGRDY, SQRX, SQRY,
// BHC) that run the block's modal function at each point, the OMIT list of points to leave
// out, and the rectangle milling cycles (FMILR, FMILF, PMIL, PMILR, RMILO, RMILI). The
// statement scanner stores the keyword's code; the controller's end of block runs it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sl_types.h"
#include "core/engine_status.h"
#include "ncdata/block_words.h"

enum OspSpecialCode : int32_t {
    kOspOmit = 135,
    kOspRestart = 136,
    kOspLaa = 137,
    kOspArc = 138,
    kOspGridX = 139,
    kOspGridY = 140,
    kOspDoubleGridX = 141,
    kOspDoubleGridY = 142,
    kOspSquareX = 143,
    kOspSquareY = 144,
    kOspBoltHoleCircle = 145,
    kOspFaceMillRough = 146,
    kOspFaceMillFinish = 147,
    kOspPocketMill = 148,
    kOspPocketMillRings = 149,
    kOspRingMillOutside = 150,
    kOspRingMillInside = 151,
};

constexpr long kMsgOspPatternWord = -2526;
constexpr long kMsgOspPatternCompensation = -2527;
constexpr long kMsgOspPatternArcMode = -2528;
constexpr long kMsgOspMillNoRoom = -2096;
constexpr long kMsgOspMillAllowance = -2097;
constexpr int32_t kFnOspSpecialCycles = 248;
constexpr size_t kOspMaxOmitted = 512;

struct OspSpecialCycleState {
    int32_t code = 0;       // 0 none, else an OspSpecialCode
    int32_t passCount = -1; // -1 not counted
    int32_t passIndex = -1; // -1 all points at once, else the number of the next point
    std::vector<int32_t> omitted;
};
OspSpecialCycleState& ospSpecialCycleWords();
void ospResetSpecialCycle();

// The start of a pattern or milling cycle: the in-plane and third-axis letters with their
// values, in the plane's order (first, second, third axis).
struct OspStartRecord {
    wchar_t letters[3] = {L'X', L'Y', L'Z'};
    double values[3] = {0, 0, 0};
};

// Runs the stored code at the end of its block; 0 after a reported error.
int ospRunSpecialCycle(const BlockWords& words);
// The number of points the stored code's pattern has (-1 for a milling cycle, 0 when its
// words are wrong).
int ospCountSpecialCyclePasses();
// Builds the start record from the block's position words; level (when given) is a
// third-axis level made absolute with the third axis in incremental mode. point is the
// start in X, Y, Z; moves tells whether the block named an in-plane position. False after
// a reported word conflict.
bool ospPatternStartPoint(double* level, txpos* point, OspStartRecord* start, bool* moves);
// Reports a special-cycle message in a run that reports.
void ospReportSpecial(long code);

// The milling cycles, run by ospRunSpecialCycle.
void ospRunMillingCycle(int32_t code);
// The block's milling words; 0 after a reported error.
int ospReadMillParams();
// Feeds the tool to the next level after a rapid to (first, second) when the tool is not
// there; 0 when the final level is done.
int ospMillDepthStep(double first, double second);
