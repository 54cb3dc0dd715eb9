// Exported functions of txengine that only the batch command runner uses: building a box
// stock from sizes, loading a tool file for a tool unit, and saving the works after a cut.
// Failures are reported through the message list (the batch goes on); the functions that
// return a status give 0 on success.
#pragma once
#include <cstdint>

#include "gui_types.h"

// The detail text (at most 511 characters) of the next message reported.
GUI_API void guiBatchSetDetailString(const wchar_t* text);

// Loads the tool file into the tool unit's magazine; a negative status on failure, with
// message -1988 naming the file in the message list.
GUI_API long guiLoadTolFile(long unit, const wchar_t* path, int16_t createViews, bool load);

// Work `work` (0 when it does not exist yet, unit 0) becomes a box of the three sizes, with
// its lower corner at the position when positionGiven and turned by the three angles when
// rotationGiven; the works are rebuilt. 0, or the failure of storing or building.
GUI_API long guiBatchSetLoadBoxMaterial(long work, double sizeX, double sizeY, double sizeZ, int16_t positionGiven,
                                        txpos position, int16_t rotationGiven, txpos rotation);

// After a cut: with save set, every work is written to prefix + suffix (one work) or to
// prefix + its number from 1 + suffix (several works). A failed save is reported (-1991)
// and leaves any earlier file of that name as it was. Returns the first failure, else 0.
GUI_API long guiBatchWrkAfterCut(int16_t save, const wchar_t* prefix, const wchar_t* suffix);
