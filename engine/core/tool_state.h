// The tool on the spindle of the current path as the interpreter keeps it: the tool in use,
// the one asked for next, and the change counts and times.
#pragma once
#include <cstdint>
#include <vector>

#include "core/never_destroyed.h"

struct ToolState {
    int32_t currentToolNumber = 0;
    int32_t nextToolNumber = -1;
    int32_t standbyToolNumber = -1;
    double currentToolValue = 0.0;
    double tWordValue = 0.0;
    wchar_t toolAddressLetter = L'T';
    double toolChangeCount = 0.0;
    int32_t toolChangeCountInt = 0;
    double toolChangeTimeTotal = 0.0;
    double toolChangeTime = 0.0; // TOOLCHANGE_TIME of the machine definition, minutes
    int16_t breakOnToolChange = 0;
    int16_t checkDiameterAtChange = 0;
    int16_t toolLoadedInBlock = 0;
    // A HEIDENHAIN tool change asked for inside a block: the dialect carries its last TOOL CALL
    // out at the end of the block.
    int16_t toolCallPending = 0;
    // The tool on the spindle was called but the tool file does not hold it: its moves cut
    // nothing and count as no cutting. The numbers already reported in this run.
    bool toolWithoutRecord = false;
    std::vector<int32_t> missingToolsReported;
};
extern constinit NeverDestroyed<ToolState> g_toolState; // read many times a block
inline ToolState& ncToolState() { return g_toolState.value; }

// The offset memories without wear values keep the value every offset number n adds at n plus
// this distance (0: none); the controller sets it when it initialises.
int32_t& toolSecondOffsetStep();
