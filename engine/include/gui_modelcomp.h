// Exported model-comparison functions of txengine: the cut stock of one work against a
// design model. In the tile-stock editions the design (STL, revolved profile or work
// file) is placed, rasterised on the compared stock's grid and every deviation graded into
// up to three gouge and three uncut classes; in the turning edition the turned profile is
// compared with a drawing. Blocks follow gui_types.h: leadInts is head, trailDbls is tail.
#pragma once
#include <cstdint>

#include "gui_types.h"
#include "engine_status_codes.h"

// Messages of the comparison.
constexpr long kMsgModelCompNoDesign = -3108;  // no design model to compare with

// Runs the comparison of the target work's stock with the design (takes the engine lock;
// call it from a worker job). 0 done; 1 nothing done and no error (the result in force is
// still valid); -1 after the failure was reported.
GUI_API long guiDoModelComp();
// Releases the comparison state: the design, the compared stock and the result (turning:
// the drawing's name). The settings stay.
GUI_API void guiTermModelComp();
// Solid edition only (0 elsewhere): builds a grid stock from the shape file and saves it.
GUI_API long guiBuildWorkModelComp(const wchar_t* shapePath, const wchar_t* workPath);

// The comparison settings of the edition (see the tile layout below); null does nothing.
// Tile stock: paths[0] the design, ints[0] the reference kind, ints[1] the area divisions,
// dbls[0..2] gouge and dbls[3..5] uncut thresholds (0: class off), trailDbls[0..8] and
// [9..17] their colours (0 to 1), [18..20] the reference point, [21..23] and [24..26] the
// area corners, [27..29] the design rotation in degrees; flags[1] 1 for a work-file design,
// flags[3] the area switch. Turning: paths[0], dbls[0] and dbls[3] the tolerances (of the
// result present, else 0.1 each), flags[2] 1 with a result present, trailDbls[18..20] the placement point.
GUI_API void guiGetModelComp(tagGUIPackParams* params);
// One group per call; every call (a zeroed block too) discards the result in force:
// leadInts[4] = 1 a new design in paths[0] (tile: ".stl", ".rvl", ".wrk" in any case;
// flags[0] answers 1 for a work file); leadInts[0] = 1 the reference kind ints[0] (0 as
// loaded, 1 at the stock's position, 2 at trailDbls[18..20] with leadInts[6] = 1);
// leadInts[6] = 1 alone the rotation trailDbls[27..29] (tile) or the placement point
// trailDbls[18..20] (turning). 0; -1 when the design cannot be loaded (-7 reported with the
// path) or a value is refused (-3113), the settings then as they were.
GUI_API long guiSetDesignModelComp(tagGUIPackParams* params);
// Tile: thresholds dbls[0..5] and colours trailDbls[0..17]; turning: dbls[0] gouge and
// dbls[3] uncut tolerance. A used class (above 1e-10) after an unused one, a class not
// above the one before or a colour outside 0..1 refuses the block (-3113 reported).
GUI_API void guiSetTolModelComp(tagGUIPackParams* params);
// The turned stock's comparison tolerances as a project keeps them: dbls[0] the inner and
// dbls[3] the outer offset of the drawing. The getter gives them once they were chosen (by
// a project, the dialog or the batch), else 0 each. The setter takes each value above 0
// and puts back the default for one of 0 or below (a project without them); 0, or -1 for a
// null block or a value that is no number.
GUI_API long guiGetModelCompT(tagGUIPackParams* params);
GUI_API long guiSetModelCompT(tagGUIPackParams* params);
// Tile stock: the area switch, the divisions (above 100 taken as 100) and the corners
// given (null: kept); discards the result. Divisions of 0 or below and non-finite corners
// are refused (-3113 reported), nothing changes.
GUI_API void guiSetAreaModelComp(uint8_t on, long divisions, const txpos* corner1, const txpos* corner2);
// The box of the surfaces the view shows inside its rubber band, from its depth buffer;
// the corners are left as they are without a view, a band or a surface inside it.
GUI_API void guiGetRubberBandAreaModelComp(long number, txpos* corner1, txpos* corner2);
// The work whose stock is compared (tile stock); discards the result when it changes.
GUI_API void guiSetTargetIDModelComp(long work);
GUI_API long guiGetTargetIDModelComp();
// The smallest threshold the target stock's tile pitch p allows: p / 1000 cut to two
// decimals when that is above 0.01, else 0.001 when p is at most 0.05, else 0.01. Nothing
// is written without a target stock.
GUI_API void guiGetMinTolModelComp(double* tolerance);
// The box of the placed design (tile stock): 1; 0 without a design or in other editions.
GUI_API long guiGetModelCompMinMax(txpos* min, txpos* max);
// Tile stock with a result: 1 and per kind the index (0..2) of the highest used class the
// largest deviation reaches, -1 for none. 0 otherwise (outputs untouched).
GUI_API long guiGetResultModelComp(long* gouge, long* uncut);
// Display mask: 1 stock in class colours, 2 design, 4 area map, 8 gouge areas, 16 uncut areas.
GUI_API void guiSetShowElmModelComp(long mask);
GUI_API long guiGetShowElmModelComp();
