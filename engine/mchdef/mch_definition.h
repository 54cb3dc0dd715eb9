// What the machine-definition file sets: the reader's own state, the word definitions
// the block parser searches, and the settings of every setting keyword with their
// defaults. One record per concern; mchResetState returns them all to their defaults.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/engine_status.h"
#include "core/nc_word_defs.h"
#include "sl_types.h"

class CTxFile;

// Results of the reader and the setting keywords (engine message numbers); the reader's
// file, memory and bad-item failures and a modal group number out of range
// (kEngErrCreateOrOpen, whose message says both) are the engine statuses of core/engine_status.h.
enum MchResult : long {
    kMchOk = 0,
    kMchUnknownKeyword = -300,
    kMchUnknownKeywordSkipped = -301, // the same, skipped as the project asks (a warning)
    kMchMaterialTableFull = -1001,
    kMchAxisFormsMixed = -1002,
    kMchMacroCallTableFull = -1003,
    kMchWordWithoutGroup = -1026, // a motion or plane word outside the group it needs
    kMchNoCuttingMove = -1027,    // no linear cutting move bound (a warning)
    kMchDncTableFull = -1007,
    kMchBeforeAddress = -2002,
};

constexpr int kMchPathChars = 260;
constexpr int kMchLineChars = 255;
constexpr int kMchCauseChars = 512;
constexpr int kMchAxisCount = 15;
constexpr int kMchMachinePaths = 48;
constexpr int kMchToolStations = 12;
constexpr int kMchMacroCallMax = 1024;
constexpr int kMchDncWordMax = 40;
constexpr int kMchDncTextChars = 128;
constexpr int kMchMaterialMax = 16;
constexpr int32_t kMchDefinitionFirstState = 100;
// Cause location of a failing definition line.
constexpr long kMchLineCauseLocation = 0x10000d7;

struct MchReaderState {
    std::wstring definitionPath;
    std::wstring definitionFolder;
    int32_t lineNumber = 0;
    int16_t errorLineFetched = 0;
    int16_t addressSeen = 0;
    int16_t structureSeen = 0;
    int32_t pathCount = 0;
    tagSLitem items[kSlItemsPerLine] = {};
    int itemCount = 0;
    std::wstring lineText; // the current line as read, for the cause text
    // The motion and plane words bound so far with their lines and G group (-1 none): a
    // motion word must be in the interpolation group, a plane word in another G group.
    struct GroupedWord {
        int32_t line;
        std::wstring text;
        int32_t group;
        bool motion;
    };
    std::vector<GroupedWord> groupedWords;
};

struct MacroCallEntry {
    wchar_t letter = 0;
    double value = kNcValueNotSet;
    std::wstring program; // at most 63 characters
};

// Slots of the default motion records, in this order.
enum DefaultMotionSlot : int { kMotionAbs, kMotionIncr, kMotionRapid, kMotionCutting, kMotionClw, kMotionCcw, kMotionSlotCount };

struct NcWordDefinitions {
    AddressDefinition* addresses = nullptr; // newest first
    std::array<ModalGroup, kModalGroupsG> gGroups;
    std::array<ModalGroup, kModalGroupsM> mGroups;
    int32_t interpolationGroup = 0;
    int32_t cycleMoveGroup = 0;
    std::array<KeywordDefinition, kMotionSlotCount> builtinMotion;
    std::array<KeywordDefinition*, kMotionSlotCount> defaultMotion{};
    kwHandler rapidMoveHandler = nullptr;
    std::vector<MacroCallEntry> macroCalls;
    std::map<wchar_t, std::vector<double>> macroCallCodes; // newest first per letter
    std::wstring ncProgramAddressLetters; // at most four letters
    int32_t arcRadiusAddress = L'R' - 32;
    std::array<wchar_t, 3> incrementalLetters{}; // of X, Y and Z
    wchar_t addressChangeFrom = 0;
    wchar_t addressChangeTo = 0;
    std::wstring returnStartPattern;
    std::wstring noReturnPattern;
};

// Values set by the pre-steps of function-keyword lines.
struct MchKeywordSettings {
    int32_t memorizeMode = 1;
    int32_t cycleDoMode = 1;
    int32_t turnMillToolCode = 0;
    int32_t turnMillTurnCode = 0;
    double dwellTimeFactor = 0.001;
    int16_t dwellTimeFixed = 0;
    int16_t lengthComp2Cp = 0;
    int16_t holderLengthSwitch = 0;
};

struct AxisRecord {
    wchar_t letter = 0;
    std::wstring name; // at most 19 characters
    int32_t auxiliary = 0;
    int32_t keywordCode = 0;
    int32_t machineDirection = 0; // index of the direction word, +GX -GX +GY ... -GC
    int32_t reference = 0; // 56/57/58 X/Y/Z, 33/34/35 A/B/C, -1 no relation, 0 none
    int16_t isAdditional = 0;
    int16_t isWorkCatch = 0;
    double value = 0.0;
    int32_t state = 0;
    int16_t initialClamp = 0;
    int16_t rotatesTool = 0;
    double unrelatedValue = 0.0;
    bool limitSet = false;
    double limitMin = 0.0;
    double limitMax = 0.0;
};

constexpr int32_t kRefX = 56, kRefY = 57, kRefZ = 58, kRefA = 33, kRefB = 34, kRefC = 35;
constexpr int32_t kRefNoRelation = -1;
enum AxisMode : int32_t { kAxisModeNone = 0, kAxisModeNumbered = 1, kAxisModePlain = 2 };

struct StrokeLimitEntry {
    bool set = false;
    double minimum = 0.0;
    double maximum = 0.0;
};

struct RotateAxisAngle {
    int32_t reference = 0;
    double angles[3] = {};
};

struct MchAxes {
    int32_t axisDefinitionStyle = kAxisModeNone;
    int32_t axisCount = 0;
    std::array<AxisRecord, kMchAxisCount + 1> axisRecords; // 1 to 15 used
    std::array<AxisRecord, kMchAxisCount + 1> prescan;
    std::array<int32_t, kMchAxisCount> letterList{};  // word-table index per axis, -1 none
    std::array<int32_t, 12> indexTable{};             // X Y Z A B C U V W I J K -> axis position
    std::array<StrokeLimitEntry, kMchAxisCount + 1> strokeLimits;
    int32_t strokeLimitType = 0;
    std::map<int32_t, RotateAxisAngle> rotateAxisAngles;
    // The entries of the last read, kept for the kinematics after the map is emptied.
    std::map<int32_t, RotateAxisAngle> slantAxes;
    std::map<int32_t, txpos> tableCentreMap; // by code 31, 32, 33
    std::array<txpos, 3> tableCentres{};
    bool tableCentreLineSeen = false;
    std::array<double, 6> originBaseValues{};
    txpos machineReferencePoint{};
    int32_t spindleHeadAxis = 0;
    int32_t spindleHeadPlane = 0;
    double spindleHeadValues[2] = {};
    std::vector<double> spindleHeadList; // at most 126
};

struct MchRates {
    double rapidXY = 120000.0, rapidZ = 120000.0;
    double rapidDelay = 0.0; // minutes: the corner factor of the cutting time
    double accTimeXY = 0.0, accTimeZ = 0.0;
    double accDistXY = 0.0, accDistZ = 0.0;
    int16_t accSwitch = 0;
    std::array<double, 9> addRapid{120000.0, 120000.0, 120000.0, 120000.0, 120000.0, 120000.0, 120000.0, 120000.0, 120000.0};
    std::array<double, 9> addAccTime{}, addAccDist{};
    bool rapidRateAddSeen = false;
    double rapidFeedByF = 0.0;
    double rotaryRate[3] = {}; // minutes a degree of A, B, C takes
    double toolChangeFeed = 0.0;
    double toolChangeTime = 0.0, spindleStartTime = 0.0, spindleStopTime = 0.0;
    double coolantOnTime = 0.0, coolantOffTime = 0.0;
    double indexHeadChangeTime = 0.0, indexHeadRotateTime = 0.0;
    double m00Time = 0.0, m01Time = 0.0;
    std::array<double, 10> fNumberFeeds{};
    std::vector<std::pair<std::wstring, double>> materials;
    double materialCoefficient = 1.0;
    int32_t ncCutterOffsetCount = 200;
    int16_t noOvercut = 0;
    int32_t controlPoint = 0;
    std::array<txpos, 12> controlPointDiff{};
    txpos retractVector{};
    int32_t retractDirection = 0;
    txpos machineOrigin{};
    struct HomePosition { int32_t id = -1; txpos point{}; };
    std::array<HomePosition, 3> homePositions;
    struct ToolChangePosition { bool set = false; txpos point{}; };
    std::array<ToolChangePosition, 12> toolChangePositions;
    std::array<std::array<double, 4>, 3> referenceRecords{}; // W, U, V
    double cycle73Return = 0.0, cycle83Return = 0.0;
    bool cycle83Given = false;
    double latheDrillDwell = 0.0;
};

struct DncWord {
    bool regex = false;
    std::wstring pattern;
    std::wstring replacement;
};

struct CodeRange {
    double low = 0.0;
    double high = 0.0;
};

struct MchProgramText {
    wchar_t commentMark = 0;
    wchar_t optionalSkip = 0;
    wchar_t ignoredChar = L' ';
    std::vector<CodeRange> usableG, usableM; // newest first
    std::vector<DncWord> dncWords;           // at most 40
    int16_t dncForMacroLibraries = 0;
    int16_t stampSwitch = 0, stampReplace = 0, stampBackup = 0, stampFourth = 0;
    std::wstring stampText = L"STMP";
};

struct NcParameterStore {
    std::array<int16_t, 62> flags{};
    std::array<int32_t, 20> integers{};
    std::array<double, 6> reals{};
};

struct FormulaRecord {
    int16_t negative = 0;
    std::vector<std::wstring> texts; // each at most 15 characters
};

struct MchMacroSettings {
    std::vector<std::pair<bool, std::wstring>> libraries; // shown, path
    std::array<double, 26> argumentFactors{};
    uint32_t argumentLetters = 0; // bit i: a MACARG line named letter 'A' + i
    int16_t argumentSwitch = 0;
    std::wstring initialProgram;
    int32_t callNestLimit = 32, callSplitValue = 999999, callDifference = 999999;
    int16_t modalCallByRef = 1;
    int32_t modalCallByRefGiven = -1;
    std::array<std::wstring, 10> formulaInit;
    std::array<FormulaRecord, 16> formulaHeader, formulaFooter;
    int32_t formulaHeaderLines = 0, formulaFooterLines = 0;
    std::vector<int32_t> ignoredSCycles;
    std::set<std::wstring> ignoredHhCycles;
    std::set<int32_t> ignoredHhCycleDefs;
    int16_t tosnucCompatibility = 0, stopNcAlarm3006 = 0, drillMessage = 0;
    int16_t noMoveMessage = 0, zeroMoveMessage = 0, offsetValuesEx = 0;
};

// One machine path created by MULTIAXIS (or at the end of a file without one).
struct MachinePath {
    int32_t state = 0;
    std::array<int32_t, kMchAxisCount> pairedAxes{};
    int32_t toolStationState = 0;
    std::array<int32_t, kMchAxisCount> axes{};
    int32_t station = 0, workUnit = 0, pathIndex = 0;
    int32_t machineType = -1; // row of the machine-type table that gives its kinematics
    std::array<double, 10> typeParams{};
    // Numbers written without a decimal point on this path count this much each (0: the least
    // input increment); M98 A divides its program number by it again.
    double ncPathValueScale = 0.0;
};

struct ToolAngleEntry {
    int16_t set = 0;
    double secondAngle = 0.0;
    double angle = 0.0;
    tagSLm4x4s matrix{};
};

struct MchMachine {
    std::array<MachinePath, kMchMachinePaths> paths;
    int32_t lastPath = 0, currentPath = 0;
    std::array<txpos, kMchToolStations> pivots{};
    std::array<double, kMchToolStations> pivotLengths{};
    std::array<ToolAngleEntry, kMchToolStations> toolAngles;
    double pivotAngles[3] = {};
    std::array<std::wstring, 3> controllerOptions; // items 2 to 4 of MACRO
    // Id of the controller row MACRO chose; the dialect selection may still fall back to
    // the default while that dialect has no implementation.
    int32_t controllerId = 1;
    std::wstring machineName;
    double dimension[3] = {0.001, 1.0, 0.1};
    int16_t latheMode = 0;
    int32_t machinePlane = 0, lathePlane = 10, workTablePlane = 10;
    int16_t tableTilted = 0;
    std::array<std::wstring, 3> displayFormats = {L"%.4lf", L"%+.4lf", L"%.4lf"};
    std::array<double, 6> collisionRegion{};
    int16_t toolChangeBoxSwitch = 0;
    std::array<double, 6> toolChangeBoxCorners{};
    tagMinMax3 toolChangeBox{};
    int16_t toolEye = 0;
    std::array<std::wstring, kMchToolStations> indexHeadLibraries;
    std::wstring toolDatabasePath;
    int16_t atcAutoCreate = 0, atcMode = 0;
    std::wstring atcCommentPrefix;
    // TURRET_STATION_TURN: the angle (degrees, in the turning plane, in the sense of a tool's
    // setting angle) a turret station turns its insert by, by station number; a station
    // without a line holds it as built.
    std::map<int32_t, double> stationInsertTurns;
    int32_t stockKind = 0;
    std::array<double, 6> stockValues{};
    std::array<double, 6> motionRange = {1000, 1000, 1000, -1000, -1000, -1000};
};

struct MachineDefinition {
    MchReaderState reader;
    NcWordDefinitions words;
    MchKeywordSettings keywords;
    MchAxes axes;
    MchRates rates;
    MchProgramText text;
    NcParameterStore params;
    MchMacroSettings macro;
    MchMachine machine;
};

MachineDefinition& mchDef();
// The definition's LATHE setting: 1 for a lathe whose X words are diameters, 2 for a lathe
// in radius, 0 for no lathe.
int16_t& ncLatheMachine();

// 0 when the path has axes and all of them are bound to the addresses X, Y, Z, A, B, C, U,
// V, W; -1 otherwise.
int ncCheckPathAxesAssigned(int path);
// The first path whose axes pass ncCheckPathAxesAssigned; -1 when none.
int pathFindByAxisSet();

// The reader (mch_reader.cpp); the session reads a file with it (session/definition_load.h).
void mchClearDefinition();
// Stores an empty machine-definition path and keeps the folder of the given one.
void mchRegisterCleared(const wchar_t* path);
// Sets path as the cause text and the cause location; returns result.
long mchFailWithPath(long result, const wchar_t* path, long location);
// All lines of the file, each cut to what a 256-character line buffer holds; false when
// the file could not be read to its end.
bool mchReadLines(CTxFile& file, std::vector<std::wstring>* lines);
// The main pass: each line's keyword handed to its setting or binding code, then the
// clamp lists and, without a STRUCTURE line, the one path of the prescanned axes.
long mchParseLines(const std::vector<std::wstring>& lines);

// Sets the cause text of a failing line and returns result.
long mchFailLine(long result, long location = kMchLineCauseLocation);
