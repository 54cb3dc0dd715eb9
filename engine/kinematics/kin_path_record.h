// The per-path kinematics record every machine-type handler works on, the handler
// protocol (signature and command numbers), the per-slot MULTIAXIS values and the
// engine values the composites read.
#pragma once
#include <array>
#include <cstdint>

#include "core/axis_table.h"
#include "kinematics/kin_matrix.h"

// Handler commands.
enum KinCommand : long {
    KIN_CMD_INIT = -1,
    KIN_CMD_SET_ANGLES = 0,
    KIN_CMD_AXIS_VALUES = 30,
    KIN_CMD_HEAD_POINT = 31,
    KIN_CMD_REBUILD = 32,
    KIN_CMD_TABLE_POINT = 39,
    KIN_CMD_MACHINE_POINT = 40,
    KIN_CMD_UNROTATE_POINT = 41,
    KIN_CMD_SET_TILT = 42,
    KIN_CMD_SOLVE = 43,
    KIN_CMD_TABLE_ADD = 44,
    KIN_CMD_TABLE_MOVE = 45,
    KIN_CMD_DIRECTION = 46,
    KIN_CMD_SET_CALC_MATRIX = 47,
    KIN_CMD_TABLE_FURTHER = 48,
    KIN_CMD_AXIS_MASK = 49,
    KIN_CMD_SOLVE_PLUS = 50,
    KIN_CMD_SOLVE_MINUS = 51,
    KIN_CMD_SET_PREVIEW = 54,
};

// A machine-type handler: out is zeroed on entry and returned; a, b, c are optional inputs
// (null reads as 0), p a point for the commands that take one.
using KinHandler = txpos* (*)(txpos* out, long command, double* a, double* b, double* c, txpos* p);

constexpr int kKinPaths = 48;
constexpr int kKinParamCount = 10;
constexpr int32_t kMachinePlaneXY = 10; // the plain vertical machine: no set-up rotation

struct KinPathRecord {
    int16_t state = 0;
    int16_t transformFlag = 0;
    int16_t spatialRotationFlag = 0;
    int32_t indexMode = 0;
    int32_t lengthCompMode = 1520;
    txpos pivotPoint{0, 0, 0};
    txpos currentProgPos{0, 0, 0};
    txpos toolOffset{0, 0, 0};
    txpos centreA{0, 0, 0}, centreB{0, 0, 0}, centreC{0, 0, 0};
    txpos rotationCentre{0, 0, 0};
    std::array<double, 3> rotaryTriple1{}, rotaryTriple2{};
    std::array<double, 3> toolVector{};
    KinM4 machineFrame = kKinIdentity;
    KinM4 spindleFrame = kKinIdentity;
    KinM4 setupRotation = kKinIdentity;
    KinM4 tableRotation = kKinIdentity;
    KinM4 pivotTranslation = kKinIdentity, centreMinus = kKinIdentity, centrePlus = kKinIdentity;
    KinM4 axisRotA = kKinIdentity, axisRotB = kKinIdentity, axisRotC = kKinIdentity;
    StampedM4 programTransform;
    KinM4 programTransformInverse = kKinIdentity;
    StampedM4 slantFrame; // the plain slant mode's tilt and shift of programmed points
    // Parts of the program transform: scaling, the plane rotation, a second rotation, the
    // mirror and its three axis mirrors; the stacked rotation steps and the last table turn.
    KinM4 scaleMatrix = kKinIdentity, coordRotation = kKinIdentity, coordRotation2 = kKinIdentity;
    KinM4 mirrorMatrix = kKinIdentity, mirrorX = kKinIdentity, mirrorY = kKinIdentity, mirrorZ = kKinIdentity;
    std::array<KinM4, 3> rotationSteps{kKinIdentity, kKinIdentity, kKinIdentity};
    KinM4 tableTurnResult = kKinIdentity;
    StampedM4 tableTransform;
    // The tables' turn the last tool-feature record put outermost on tableTransform.
    KinM4 toolFeatureTurn = kKinIdentity;
    KinM4 tableTransformInverse = kKinIdentity, tableTransformInverse2 = kKinIdentity;
    StampedM4 progToMachine;
    KinM4 tableMoveMatrix = kKinIdentity;
    KinM4 forwardMatrix = kKinIdentity;
    KinM4 compositeA = kKinIdentity, compositeB = kKinIdentity, compositeC = kKinIdentity;
    KinM4 headMatrix = kKinIdentity;
    // The mounted turret station's turn of its insert on the holder (TURRET_STATION_TURN).
    KinM4 insertOrientation = kKinIdentity;
    StampedM4 inverseMatrix;
    KinM4 setupRotationInverse = kKinIdentity;
    KinM4 inverseA = kKinIdentity, inverseB = kKinIdentity, inverseC = kKinIdentity;
    KinM4 tiltRotation = kKinIdentity;
    KinM4 bCopySlot = kKinIdentity;
    KinM4 tiltRotationInverse = kKinIdentity;
    // The tables' part of machineFrame: where the tables carry a work point, each about its
    // line, without the set-up rotation; as the frame last built it, and as it stood when the
    // tables were last turned (kinTurnTo), which places the work.
    KinM4 tablesFrame = kKinIdentity;
    StampedM4 turnedTables;
    std::array<double, 3> angleCache{};
    // The angles the kinematics stand at now (kinTurnTo), within a rotary move too, where
    // angleCache still holds the move's start.
    std::array<double, 3> turnedAngles{};
    std::array<double, 3> setupAngles{};
    double tableAngleC = 0.0;
    double baseAngleB = 0.0, baseAngleC = 0.0;
    int16_t stepCount = 0;
    tagSLm4x4s forwardMatrixSL{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    KinM4 previewMatrix = kKinIdentity;
    // The inner part of the TURRET_Bm90_TBL_C frame and its outer shift, as its frame last built them.
    KinM4 turretInnerFrame = kKinIdentity, turretOuterShift = kKinIdentity;
    // Set when the last inverse composite met a singular factor; the caller reports it.
    bool inverseSingular = false;
};

// Engine-wide kinematics values.
struct KinEngineValues {
    std::array<KinHandler, kKinPaths> slots{};
    std::array<std::array<double, kKinParamCount>, kKinPaths> params{};
    int32_t kinAxisIndexA = -1, kinAxisIndexB = -1, kinAxisIndexC = -1;
    KinM4 calcMatrix = kKinIdentity;
    int32_t machinePlane = kMachinePlaneXY;
    txpos origin{0, 0, 0};       // ORIGIN of the machine definition
    txpos initialPosition{0, 0, 0};
    int16_t workSideFrame = 0;   // 1: the program transform applies on the work side
    // How the current block picks between two rotary solutions: 0 the shortest move, 1 and 2
    // by the half turn, 3 the plus direction, 4 the minus direction.
    int32_t directionMode = 0;
    int32_t crDirectionAxis = 0; // the axis (1-based) whose direction rule decides; 0 none
    bool oneShotTransform = false; // the next program-transform build takes the offset texts' order
};

KinEngineValues& kinEngine();
// Built before any code runs and read many times a step, so reached without a call.
extern constinit std::array<KinPathRecord, kKinPaths> g_kinPathRecords;
inline std::array<KinPathRecord, kKinPaths>& kinPathRecords() { return g_kinPathRecords; }
// The record and the MULTIAXIS values of the current channel.
inline KinPathRecord& kinCurrentRecord()
{
    const int32_t p = ncCurrentPath();
    return g_kinPathRecords[(p >= 0 && p < kKinPaths) ? p : 0];
}
std::array<double, kKinParamCount>& kinParams();
// The current channel's handler, null without multi-axis kinematics.
KinHandler kinCurrentHandler();
// Calls the current channel's handler; false (and out untouched) when it has none.
bool kinCallHandler(txpos& out, long command, double* a, double* b, double* c, txpos* p);

// The current channel's machine point of a point in the program frame, as its handler
// answers KIN_CMD_MACHINE_POINT; false (and out untouched) without a handler.
bool kinMachinePoint(txpos& out, const txpos& p);

// The tool-setting transform of the current channel's tool station (the mount a head is
// fixed on); the identity when none is set.
KinM4 kinStationToolSetting();

// Composites of the current path; M1..M3 may be null. The inverse composite marks
// inverseSingular when one of its inverted factors was singular.
KinM4 kinBuildForwardMatrix(const KinM4* m1, const KinM4* m2, const KinM4* m3);
KinM4 kinBuildInverseMatrix(const KinM4* m1, const KinM4* m2, const KinM4* m3);
void kinBuildSpindleFrame();
// Axis centre of the machine definition: ORIGIN + the axis origin, X halved for B and C
// on a lathe (0 A, 1 B, 2 C).
txpos kinAxisCentre(int axis);
