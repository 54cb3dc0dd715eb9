// The model comparison of the turning mode: the turned profile against a target profile
// drawn in a DXF file, within two tolerances; the marked profile replaces the stock's, and
// the work is saved as a comparison work file (".cmp").
#pragma once
#include <string>
#include "core/engine_status.h"

struct tagWireframe;
struct txpos;

// The comparison settings the GUI gives.
struct TurnCompareSettings {
    std::wstring dxfPath;       // the target drawing; empty means no comparison
    double toleranceA = 0.01;   // each at least 0.01
    double toleranceB = 0.01;
    std::wstring folder;        // where the comparison work file goes
    std::wstring modelPath;     // the first work's comparison-model path; names the file
    bool save = true;           // save the comparison work file
};
TurnCompareSettings& compTurnSettings();

// Statuses besides the file and memory codes.
constexpr long kCompAlreadyCompared = -3100;
constexpr long kCompToleranceTooSmall = -3114;
constexpr long kCompDxfUnreadable = -1401;

// 0 done, 1 cancelled, negative on failure (the stock is then as it was).
long compTurnModelCompare();
// The path of the comparison work file: the folder, the model's name without extension (or
// "modelcompT") and ".cmp".
std::wstring compTurnFilePath();
// The start of the target: among the first points of the elements at the largest x, the one
// with the smallest y for side 1 (the largest for side 0). 0, or -9999 without a wireframe.
long compFindProfileStart(const tagWireframe* wireframe, txpos* start, long side);
