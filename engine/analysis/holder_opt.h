// The holder optimisation of the 3-axis grid: the tools to check with one candidate per holder
// of the channel's holder list, probed at the end of each cutting step (the highest stock
// within the holder's radius above the tip is the stick-out it needs there), and the result
// file of code-page-932 key lines that its own reader reads back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sl_types.h"

struct HolderCandidate {
    int32_t holder = 0;
    std::wstring name;
    double radius = 0;     // of the holder's widest part
    double clearance = 0;  // the highest stock over the tip within the radius, over the run
    double nearRadial = 0; // how far from the tool's axis that stock stood (the nearest point)
    double required = 0;   // clearance plus the margin; 0 when the holder never nears the stock
    double ownLength = 0;  // the tool's own stick-out
    double listLength = 0; // the holder's length in its list entry
};

struct HolderTool {
    int32_t tool = 0;
    int32_t ownHolder = 0;
    std::vector<HolderCandidate> candidates;
};

struct OptHolderState {
    std::vector<HolderTool> tools;
    bool prepared = false;
    double marginZ = 0;
    int32_t itemOrder[9] = {0, 1, 2, 3, 4, 5, 6, -1, -1};
    int16_t reportFlags[5] = {1, 1, 0, 0, 0};
    int32_t reportBest = 3;
    int32_t reportHolders[3] = {0, 0, 0};
    long currentTool = -1, currentCandidate = -1;
    // what the preview shows
    int32_t previewHolder[3] = {0, 0, 0};
    double previewUnderneck[3] = {0, 0, 0};
    double previewNear[3][2] = {};
    int32_t previewSafe = -1, previewTool = 0, previewUsed = 0;
    int16_t showUsed = 0, showNear = 0;
};
OptHolderState& optHolderData();

// Frees the lists and buffers.
void optHolderFree();
// Builds the tools and candidates from the current channel's magazine and holder list.
void optHolderPrepare();
// Applies the current margin to every candidate's clearance when the grid edition runs with
// the holder optimisation on.
void optRefreshHolderCheck();
// Writes the result; 0, or -1962 (reported) when it cannot be written.
long optHolderSaveFile(const wchar_t* path);
// Parses a result file's text into a state; false for truncated or garbled text.
bool optHolderParse(const std::wstring& text, OptHolderState* out);
// Installs or removes the run's probe to match the optimisation switch.
void optHolderApplySwitch();
