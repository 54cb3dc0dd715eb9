// The OSP lathe cycles: compound threading along Z and X, peck grooving along X and Z. Each
// block emits all its moves at once through the cycle-move output and keeps no lathe-cycle
// record.
#pragma once
#include <vector>

// Results of the pass-level table.
constexpr int kOspLevelsOk = 0;
constexpr int kOspLevelsUnknownCombination = -1;
constexpr int kOspLevelsNoAngle = -2;
constexpr int kOspLevelsTooMany = -3;
// Room of the pass-level table.
constexpr size_t kOspMaxThreadLevels = 499;

// Depth patterns of the threading cycles (751/752: the two constant-area patterns).
constexpr int kOspPatternSteps = 73, kOspPatternEven = 74, kOspPatternArea = 751, kOspPatternAreaAngle = 752;
// Infeed codes: straight, zigzag, one flank.
constexpr int kOspInfeedStraight = 32, kOspInfeedZigzag = 33, kOspInfeedFlank = 34;

// The pass levels from the crest (R + d) towards the last roughing level (R + c) with a first
// depth of cut b, for the thread angle B, the infeed and the pattern.
int lcOspThreadDepths(std::vector<double>& levels, double angle, double root, double b, double c, double d, int infeed,
                      int pattern);
// The zigzag infeed with stepped depths; false when the table would exceed its room.
bool lcOspThreadDepthsZigzag73(std::vector<double>& levels, double d, double root, double b, double c);

// The peck grooving moves: pecks along X stepping along Z, and pecks along Z stepping along X.
struct OspGrooveValues {
    double x0, z0;   // start
    double xe, ze;   // end
    double approach; // rapid along the peck axis before the first peck of a groove
    double shift;    // between grooves
    double peck;     // depth of one peck
    double interval; // full retract to the start level after this much depth; 0 none
    double back;     // return after each peck
};
void lcOspGrooveXPasses(const OspGrooveValues& v);
void lcOspGrooveZPasses(const OspGrooveValues& v);
