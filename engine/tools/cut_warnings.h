// Per-work warning states of the cut slots and the after-move report that turns each raised
// state into one engine message. States go 0 (none) -> 1 (raised) -> 2 (reported); the block
// reset clears them, so every kind is reported at most once per work and block.
#pragma once
#include <array>
#include <cstdint>
#include <string>

class tagToolList;

constexpr int kWarnWorks = 8;

enum WarnState : int16_t { kWarnNone = 0, kWarnRaised = 1, kWarnReported = 2 };

// Rows of per-work states.
enum WarnRow : int {
    kWarnFeedShank = 0,
    kWarnRapidCollision,
    kWarnHolder,
    kWarnAttachment,
    kWarnEdgeNear,
    kWarnHolderNear,
    kWarnFiveAxisGrid,
    kWarnTurningStop,
    kWarnRowCount
};

struct CutWarningStates {
    std::array<std::array<int16_t, kWarnWorks>, kWarnRowCount> rows{};
    int16_t sidewaysDrill = 0;
    int16_t obliqueChamfer = 0;
    int16_t steepFaceMillRamp = 0;
    int16_t gridWarning = 0;
    int16_t holderOptCollision = 0; // cleared only by the run reset
    int16_t turningNotBuilt = 0;    // cleared only by the run reset
    int16_t cutHappened = 0;
    // Side effects read by the step update: draw the tool in its collision colour, and the
    // run's alarm word with the tool (0x10) and holder (0x20) status bits.
    int16_t collisionMarker = 0;
    uint32_t engAlarmWord = 0;
    int16_t drillMarker = 0;
    int32_t gridCollisionCount = 0;
};
CutWarningStates& toolCutWarnings();

// Raises a state from 0 to 1; true when it was 0 (a raiser that adds a report bit needs that).
bool toolRaiseWarning(int16_t& state);
bool toolRaiseWorkWarning(WarnRow row, int work);

// Block reset (runReset false) or interpreter run reset (true).
void toolResetCutWarnings(bool runReset);

// Reports every pending state of one work after a move cut with that tool (null for none);
// always 0.
long wrkReportCutWarnings(int work, const wchar_t* workName, const tagToolList* tool);

// Message codes of the report.
constexpr long kMsgFeedShankCollision = -5000;
constexpr long kMsgRapidCollision = -5001;
constexpr long kMsgHolderCollision = -5002;
constexpr long kMsgAttachmentCollision = -5003;
constexpr long kMsgUserToolHolderCollision = -5005;
constexpr long kMsgSidewaysDrillCut = -5010;
constexpr long kMsgTurningStop = -5011;
constexpr long kMsgGridWarning = -5012;
constexpr long kMsgCutReport = -5013;
constexpr long kMsgSteepFaceMillRamp = -5047;
constexpr long kMsgUserToolShankCollision = -5048;
constexpr long kMsgObliqueChamferCut = -5049;
constexpr long kMsgEdgeNear = -5100;
constexpr long kMsgHolderNear = -5101;
constexpr long kMsgFiveAxisGrid = -5102;
constexpr long kMsgSidewaysDrillAir = -5110;
constexpr long kMsgObliqueChamferAir = -5111;
constexpr long kMsgOptVerifyCollision = -3153;
constexpr long kMsgHolderOptCollision = -3156;
constexpr long kMsgHolderOptCollisionAuto = -7017;

// GUI text 9039 with the current tool number: the start of every cut report's detail.
std::wstring toolDetailText();
std::wstring toolDetailText(int toolNumber);
// The detail of a cut report: that text, a blank, then the current block; with a work name (null for
// none) " / name" after them.
void toolSetCutDetail(const wchar_t* workName);
