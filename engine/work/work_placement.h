// Placement services of the work model: the standard-stock name, the file name of a path,
// the placement matrix of a rotated work and the conversion of work (table) points into
// machine coordinates.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sl_types.h"

constexpr const wchar_t kWrkStdStockName[] = L"_tx$stdstock__";
constexpr size_t kWrkStdStockNameChars = 14;
// Placement state in which work points are used as they are (set-up).
constexpr int32_t kWrkPlacementSetup = 10;

// The placement state of the engine (kWrkPlacementSetup during set-up). The conversion
// also reads the current path's table transform, the machine origin and the lathe setting.
struct WorkPlacementState {
    int32_t placementState = 0;
};
WorkPlacementState& wrkPlacement();

bool wrkIsStdStockName(const wchar_t* path);
// Writes the file name of path into dst (size characters) and returns where it starts in path.
const wchar_t* pathGetFileName(wchar_t* dst, size_t size, const wchar_t* path);
// Writes name into out (size characters) without its extension: the text from its last point
// on, unless a "/" or "\\" follows that point.
void TxStripExtension(const wchar_t* name, wchar_t* out, size_t size);
void wrkM4x4Transpose(const tagSLm4x4s* m, tagSLm4x4s* out);
// Whether any of the rotation angles (degrees) is more than 1e-10 from 0.
bool wrkAnyAngle(const txpos& angles);
// The placement matrix of a work rotated by angles (degrees about X, Y, Z).
void wrkGetStockMatrix(tagSLm4x4s* out, const txpos* angles);
// Work (table) coordinates to machine coordinates, in place.
void wrkToMachinePos(txpos* p);
// The same without the program's current frame (a tilted plane, the tables' turn): where a
// stock that takes its moves on the work stays, whatever frame the program stands in.
void wrkToUnframedMachinePos(txpos* p);
// Places the work's stock at the machine origin.
long wrkPlaceAtOrigin(int32_t id);
// The division count of a revolved stock of that outer radius whose chords stay within the
// tolerance of its circle: at least kWrkRvlLeastDivisions; a tolerance far below the radius
// is held at kWrkRvlMostDivisions.
constexpr int32_t kWrkRvlLeastDivisions = 72;
constexpr int32_t kWrkRvlMostDivisions = 36000;
int32_t wrkRvlDivisionsFor(double radius, double tolerance);
// Gives the revolved profile of work id's stock the division count of the chord tolerance
// for its outer radius; nothing without a stock or profile.
void wrkRvlStockAngle(int32_t id, double tolerance);
// Puts the work's stock at a machine position through the engine's slot: 0, also for an
// engine that keeps no placed stock, or the engine's failure.
long wrkSetStockPosition(int32_t work, const txpos& position);
// The box of the work's stock offset by offset, through the engine's slot: 0, kEngFailed
// without a stock.
long wrkStockBoxAt(int32_t work, const txpos& offset, txpos* min, txpos* max);
