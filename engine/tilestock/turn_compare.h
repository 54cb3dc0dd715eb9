// The model comparison of the turning mode: the turned profile against a target profile
// drawn in a DXF file, within two tolerances; the marked profile replaces the stock's, and
// the work is saved as a comparison work file (".cmp").
#pragma once
#include <string>
#include "analysis/turn_compare_settings.h"
#include "core/engine_status.h"

struct tagWireframe;
struct txpos;


// 0 done, 1 cancelled, negative on failure (the stock is then as it was).
long compTurnModelCompare();
// The path of the comparison work file: the folder, the model's name without extension (or
// "modelcompT") and ".cmp".
std::wstring compTurnFilePath();
// The start of the target: among the first points of the elements at the largest x, the one
// with the smallest y for side 1 (the largest for side 0). 0, or -9999 without a wireframe.
long compFindProfileStart(const tagWireframe* wireframe, txpos* start, long side);
