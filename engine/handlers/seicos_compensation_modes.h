// The compensation modes of SEICOS lathes: automatic nose-radius compensation (the side
// follows the tip direction and the move), diameter compensation, and their cancel. The
// radius-compensation keywords and the motion generator read these fields.
#pragma once
#include <cstdint>

enum SeicosCompCode : int32_t {
    kSeicosCompNone = 0,
    kSeicosCompAuto = 14143,
    kSeicosCompDiameter = 14145,
    kSeicosAutoFirstMovePending = 14243,
    kSeicosSideLeftRequested = 14341,
    kSeicosSideRightRequested = 14342,
};

// Answers of the automatic side rule besides the left and right modes.
constexpr int32_t kSeicosSideKeep = 14070;   // the move runs along the tip: the side stays
constexpr int32_t kSeicosSideNoSide = 14071; // a tip without side (tip numbers 0 and 9)

struct SeicosCompState {
    int32_t seicosCompMode = kSeicosCompNone; // 0 after a definition load
    int32_t seicosCompSide = kSeicosCompNone; // 0 after the interpreter reset
    int32_t seicosLookAheadSide = 0;          // 1420 left, 1430 right, 0 none
    int32_t seicosAutoFlag = 0;
    int32_t definitionSerial = 0;       // the definition load the mode belongs to
};
SeicosCompState& ncSeicosComp();
// Run start: the side is forgotten; a new definition load also forgets the mode.
void ncResetSeicosComp();

// Information messages of the mode changes.
constexpr long kMsgSeicosCompCancelled = 9300;
constexpr long kMsgSeicosAutoComp = 9301;
constexpr long kMsgSeicosDiameterComp = 9302;

// Direction class of (a, b): 1 +a, 2 (+a, +b), 3 +b, 4 (-a, +b), 5 -a, 6 (-a, -b), 7 -b,
// 8 (+a, -b), counter-clockwise from the first axis; -1 for a zero vector.
int ncMoveDirectionClass(double a, double b);
// The automatic compensation's side for a move in direction (a, b) of the turning plane,
// from the tip direction of the selected radius offset: 1421 left, 1431 right,
// kSeicosSideKeep or kSeicosSideNoSide; 0 when compensation is off or in the look-ahead pass,
// negative when the tip and direction have no entry.
int ncAutoNoseRCompSide(double a, double b);
// The nose-radius offset (X, Y, Z) of a move in direction (a, b) of the turning plane (a
// along Z, b along X) on the side of code (1420/1421 left, 1430/1431 right) for nose
// radius r; out stays as it is for another code or a zero direction.
int ncNoseROffsetVector(double* out, int code, double a, double b, double r);
