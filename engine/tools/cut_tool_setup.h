// The current cutting tool: from the tool data the motion executor placed in the path's
// motion state it mounts the tool record, makes sure its solid exists, sets the cut colour
// and emits the tool-change text once per change.
#pragma once
#include <array>
#include <cstdint>

#include "sl_types.h"
#include "core/engine_status.h"

constexpr long kToolKindFactor = 100000000;
constexpr long kMsgInsertShapeFailed = -1105;
constexpr long kMsgToolSolidFailed = -9005;
constexpr long kMsgToolChangeInsert = 9074;
constexpr long kMsgToolChangeMill = 9075;
constexpr long kToolSetupReportFlags = 141;
constexpr int kToolChangeTextChars = 128;
// The last of the cutting-condition values of a tool record: its tool-life cut length.
constexpr int kToolLifeCondition = 6;

struct CutToolState {
    int32_t kind = -1;  // tool kind code of the current tool; -1 none
    int32_t number = 0; // its tool number
    std::array<int32_t, 12> cutColour{}; // per tool channel: 136 to 255, or 0
    wchar_t lastChangeText[kToolChangeTextChars] = {};
    txpos toolOffsetVector{0, 0, 0};
    std::array<txpos, 12> channelToolOffset{};
    int16_t quietToolText = 0;  // no tool-change texts
    int16_t toolCheck = 0;      // 1: a negative tool value is reported
    int16_t suppressShapes[2] = {}; // either set: no solids are built
    int16_t setupInProgress = 0;
    int32_t previousTNumber = 0; // commanded T number of the last emitted text
    double holderNumber = 0.0;
};
CutToolState& toolCutState();

void toolSetupCurrentCutTool(bool report);
