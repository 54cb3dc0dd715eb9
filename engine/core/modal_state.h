// The modal values of the path being interpreted: positions, interpolation, plane,
// absolute/incremental mode, compensation states and feed. One record, reset at the start
// of every run; the keyword handlers read and write its fields directly.
#pragma once
#include <cstdint>

#include "sl_types.h"

// Keyword codes kept in the modal fields.
enum MotionCode : int32_t {
    kMoveRapid = 5000,
    kMoveCutting = 5011,
    kMoveThread = 5012,
    kMoveClw = 5020,
    kMoveCcw = 5021,
    kMoveCycle = 5030,
    kMoveSkip = 5040,
    kMoveNurbs = 5060,
    kMoveRadiusCompArc = 1450,
};

enum PlaneCode : int32_t { kPlaneXY = 10, kPlaneZX = 11, kPlaneYZ = 13 };

// Internal axis codes.
constexpr wchar_t kAxisCodeX = L'8';
constexpr wchar_t kAxisCodeY = L'9';
constexpr wchar_t kAxisCodeZ = L':';
constexpr wchar_t kAxisCodeA = L'!';
constexpr wchar_t kAxisCodeB = L'"';
constexpr wchar_t kAxisCodeC = L'#';
constexpr wchar_t kAxisCodeU = L'5';
constexpr wchar_t kAxisCodeV = L'6';
constexpr wchar_t kAxisCodeW = L'7';

enum RadiusCompMode : int32_t {
    kRadiusCompStartLeft = 1420,
    kRadiusCompLeft = 1421,
    kRadiusComp3DLeft = 1422,
    kRadiusCompStartRight = 1430,
    kRadiusCompRight = 1431,
    kRadiusComp3DRight = 1432,
    kRadiusCompCancelPending = 1440,
    kRadiusCompCancelled = 1441,
};

enum LengthCompMode : int32_t {
    kLengthCompAxis = 1510,
    kLengthCompToolAxis = 1511,
    kLengthCompPlaneNormal = 1512,
    kLengthCompLathe = 1514,
    kLengthComp5 = 1517,
    kLengthComp5Work = 1518,
    kLengthComp6 = 1519,
    kLengthCancelled = 1520,
    kLengthComp6Euler = 1522,
};

enum PositionCompMode : int32_t {
    kPosCompNone = 0,
    kPosCompStretch = 1601,
    kPosCompStretch2 = 1602,
    kPosCompStretchHalf = 1603,
    kPosCompShorten = 1611,
    kPosCompShorten2 = 1612,
    kPosCompShortenHalf = 1613,
};

enum AxisConvMode : int32_t {
    kAxisConvNone = 0,
    kAxisConvG18PxPzMy = 1241,
    kAxisConvG19PyPzPx = 1242,
    kAxisConvG18MxPzPy = 1243,
    kAxisConvG19MyPzMx = 1244,
    kAxisConvPolar = 1245,
    kAxisConvPolarLast = 1247,
    kAxisConvCylinderFirst = 1248,
    kAxisConvCylinderLast = 1250,
};

// Line kinds handed to the motion buffer with every record.
enum PathLineKind : int32_t {
    kLineKindNone = 0,
    kLineKindRapid = 2,
    kLineKindCutting = 3,
    kLineKindCycle1 = 4,
    kLineKindCycle2 = 5,
    kLineKindCompensated = 7,
};

// Motion types of the records.
enum MotionType : int16_t {
    kMotionTypePosition = 0,
    kMotionTypeSpecial = 1,
    kMotionTypeToolData = 2,
    kMotionTypeCutting = 3,
    kMotionTypeRapid = 5,
};

constexpr double kMotionTagCutting = 5.0;
constexpr double kMotionTagRapid = 12.0;
constexpr double kZeroTolerance = 1e-10;
constexpr int kMoveValueCount = 25;

struct ModalState {
    txpos programPos{0, 0, 0};
    txpos programRotary{0, 0, 0};
    txpos machinePos{0, 0, 0};
    txpos machineRotary{0, 0, 0};
    txpos workPos{0, 0, 0};
    txpos displayPos{0, 0, 0};
    txpos framePos{0, 0, 0};
    txpos workRotary{0, 0, 0};
    txpos moveShift{0, 0, 0};
    txpos moveStartPos{0, 0, 0};
    txpos moveEndPos{0, 0, 0};
    txpos toolCentrePos{0, 0, 0};
    txpos lastOutputPos{0, 0, 0};
    txpos toolLengthCompValue{0, 0, 0};

    int32_t motionCode = kMoveRapid;
    int32_t planeCode = kPlaneXY;
    wchar_t planeNormalAxis = kAxisCodeZ;
    int32_t compSideSwapped = 0;
    int32_t axisConvMode = kAxisConvNone;

    int32_t incrementalMode = 0;
    int32_t lookAheadIncrementalMode = 0;
    int32_t machineCoordMove = 0;

    int32_t posCompMode = kPosCompNone;
    int32_t posCompOffsetNo = 0;
    double posCompValue = 0.0;
    int16_t posCompOnZeroMove = 0;

    int32_t radiusCompMode = kRadiusCompCancelled;
    int32_t lookAheadRadiusCompMode = kRadiusCompCancelled; // the side the look-ahead pass saw
    int32_t lookAheadRadiusCompPrevMode = kRadiusCompCancelled; // the look-ahead's side before a cancel it met
    int32_t lookAheadRadiusCompCancelSeen = 0;
    double radiusCompRadius = 0.0;
    int32_t diameterComp = 0;
    int32_t radiusCompVectorMode = 0; // the move has no travel in the plane: the tool centre only follows
    txpos toolAxisVector{0, 0, 0};

    int32_t lengthCompMode = kLengthCancelled;
    int32_t lengthCompNextMode = kLengthCancelled;
    int32_t lengthCompChanged = 0;
    txpos toolLengthOffset{0, 0, 0};
    txpos pendingToolLengthOffset{0, 0, 0};

    int16_t feedPerRevMode = 0;
    double feedModal = 0.0;
    double feedPerRev = 0.0;
    double spindleSpeedModal = 0.0;
    double feedMax = 0.0;
    double feedMin = 999999.999999;
    double rapidFeedThreshold = 0.0;

    double eCodeModal = 0.0;       // the last E word a block wrote, as the programs read it back
    double threadLead = 0.0;       // the lead in force, kept from thread block to thread block
    double threadStartAngle = 0.0; // degrees of the spindle where the next thread starts
    // Degrees of the spindle where the last thread move ended, so that a thread move right
    // after it continues its groove; 0 once a straight move or a thread pass's end broke the
    // chain.
    double threadPhaseCarry = 0.0;
    int16_t threadCutting = 0;     // 1 while a thread move is generated and executed

    double extraTime = 0.0; // minutes
    double rapidExtraTime = 0.0;
    int16_t rapid45Mode = 0;
    int32_t interpolationGroup = 0;
    int32_t cycleGroup = 0;
    int32_t pendingCycleMotion = kMoveCycle;
    int16_t forceIncrementalRapid = 0;
    int16_t forceMultiAxisRecord = 0;
    int16_t fixtureOffsetActive = 0;
    int16_t HeadMovedFlag = 0;
    int16_t turnMillMode = 0;   // 1 while a lathe mills (TURNMILL_ON)
    int16_t chamferingMode = 1; // thread-end chamfers of the threading cycles; on after a reset
};

// Read dozens of times a block, so reached without a call; constant-initialised, hence safe
// to use from any static initialiser.
extern constinit ModalState g_modalState;
inline ModalState& ncModal() { return g_modalState; }
// The thread-chamfering switch: set by CHAMFERING_ON and by every reset, cleared by
// CHAMFERING_OFF; the threading cycles chamfer the thread's end while it is set.
int16_t& ncThreadChamfering();

// The spindle angle (degrees) a thread move starts at: where the thread move it continues
// ended, else the programmed start angle.
double ncThreadStartPhase(const ModalState& m);
// After a thread move travelling travelZ along Z: the next thread move continues the
// groove where this one ended, one spindle turn per lead.
void ncCarryThreadPhase(double travelZ);

// Gives the modal state its initial values for a run; motionCode,
// lookAheadIncrementalMode and radiusCompRadius are kept.
void ncResetModalState(bool turningMachine);

inline bool ncIsZero(double v) { return v < kZeroTolerance && v > -kZeroTolerance; }
