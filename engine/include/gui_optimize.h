// The feed-optimisation settings: which optimisations a run applies, the optimised
// program's name and number form, and the values of the feed, Z-angle, corner, air-cut,
// approach and machine-time rules. Switch setters return 1 when the switch changed.
//
// Feed-value modes (guiSetOptfsFs): 0 computed, 1 specified (mm/min), 2 the program's own
// feed. The mode-dependent setters (guiSetOptzsDF, guiSetOptzsD, guiSetOptcsCornerF,
// guiSetOptcsCornerO, guiSetOptapsRate1, guiSetOptapsRate2) take a value only when force is
// set or the current mode uses it: mode 1 the mm/min values (zsDF, csCornerF, apsRate1),
// modes 0 and 2 the rates in % (zsD, csCornerO, apsRate2).
#pragma once
#include <cstdint>

#include "gui_types.h"

// The optimisations: F feed, T tool length, Z depth, H holder, FMT the attachment list, M
// machine time.
GUI_API int16_t guiSetOptF(int16_t on);
GUI_API int16_t guiSetOptT(int16_t on);
GUI_API int16_t guiSetOptZ(int16_t on);
GUI_API int16_t guiSetOptH(int16_t on);
GUI_API int16_t guiSetOptM(int16_t on);
GUI_API int16_t guiSetOptFMT(int16_t on);
GUI_API int16_t guiSetOptNoCallMacro(int16_t on);
GUI_API int16_t guiSetOptNoAutoVerify(int16_t on);
// The optimised program: 1 "tapeout.nc" in the program's folder, 0 the program's path with
// ".opt" appended.
GUI_API int16_t guiSetOptmsTapeout(int16_t on);
// Numbers the optimised program writes: 1 with a decimal point, 0 counts of the least input
// increment.
GUI_API int16_t guiSetOptmsPeriodout(int16_t on);
GUI_API void guiSetOptmsEdge(double value);
GUI_API void guiSetOptmsTool(double value);
GUI_API void guiSetOptmsZretract(double value);

GUI_API void guiSetOptfsFs(int16_t mode);
GUI_API void guiSetOptfsMax(double feed);
GUI_API void guiSetOptfsMin(double feed);
GUI_API void guiSetOptDefaultF(double feed);
GUI_API void guiSetOptfsPitch(double pitch);
GUI_API void guiSetOptfsPitch_mpr(double pitch);
GUI_API void guiSetOptfsDist(double distance);

GUI_API void guiSetOptzsOptimA(int16_t on);
GUI_API void guiSetOptzsDF(long slot, double feed, int16_t force);   // slots 0 to 5
GUI_API void guiSetOptzsD(long slot, double rate, int16_t force);    // slots 6 to 11

GUI_API void guiSetOptcsOptimC(int16_t on);
GUI_API void guiSetOptcsRate(int16_t table);
GUI_API void guiSetOptcsAngle(double degrees);
GUI_API void guiSetOptcsCorner(double value);
GUI_API void guiSetOptcsBefore(double distance);
GUI_API void guiSetOptcsAfter(double distance);
GUI_API void guiSetOptcsRange(long index, double degrees);            // index 0 to 4
GUI_API void guiSetOptcsCornerF(long index, double feed, int16_t force);
GUI_API void guiSetOptcsCornerO(long index, double rate, int16_t force);

GUI_API void guiSetOptasAircut(int16_t on);
GUI_API void guiSetOptasSpeed(double feed);
GUI_API void guiSetOptasDist(double distance);
GUI_API void guiSetOptasNearSpeed(double feed);

GUI_API void guiSetOptapsApproach(int16_t on);
GUI_API void guiSetOptapsDist(double distance);
GUI_API void guiSetOptapsRate1(double feed, int16_t force);
GUI_API void guiSetOptapsRate2(double rate, int16_t force);

GUI_API void guiSetOptmtsOverrideS(double percent);
GUI_API void guiSetOptmtsOverrideM(double fraction);

// Re-reads the switches after a settings change (they take effect at the next run).
GUI_API void guiSetOptOnOff();
// 1 when the tool-length optimisation runs by itself: tile stock, T on, automatic
// verification not switched off.
GUI_API int16_t guiGetOptAutoMode();
// 1 when the tool-length optimisation (T) is on with the tile stock: its runs need the
// machine model's collision check whatever the simulation switch says.
GUI_API int16_t guiGetOptTBass();
// The batch's OPTIMIZE: on when any optimisation was chosen. The feed optimisation writes
// its program from the next run on.
GUI_API void guiBatchSetOptimize(int16_t any);
// The attachment list the FMT optimisation works with; 1 when the magazine has it.
GUI_API int16_t guiBatchSetOptimizeFMT(long list);
