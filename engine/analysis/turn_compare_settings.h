// The settings of the turning mode's model comparison, which the comparison dialog gives
// and the turning engine's comparison reads, and the statuses that comparison reports.
#pragma once
#include <string>

// The comparison settings the GUI gives.
struct TurnCompareSettings {
    std::wstring dxfPath;       // the target drawing; empty means no comparison
    double toleranceA = 0.01;   // each at least 0.01
    double toleranceB = 0.01;
    bool tolerancesChosen = false; // given by a project, the dialog or the batch
    std::wstring folder;        // where the comparison work file goes
    std::wstring modelPath;     // the first work's comparison-model path; names the file
    bool save = true;           // save the comparison work file
};
TurnCompareSettings& compTurnSettings();

// Statuses besides the file and memory codes.
constexpr long kCompAlreadyCompared = -3100;
constexpr long kCompToleranceTooSmall = -3114;
constexpr long kCompDxfUnreadable = -1401;
// The target offset outwards by the second tolerance, or inwards by the first, cannot be made.
constexpr long kCompOuterOffsetFailed = -1405, kCompInnerOffsetFailed = -1406;
