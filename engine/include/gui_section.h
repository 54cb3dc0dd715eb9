// The section of the grid stock along a line drawn across it: the profile points of the
// material in the vertical plane through the line, to the message list, a text file of
// "POLYGON" point lists or an IGES file of point entities; or the stock cut along the line.
//
// Kinds: 0 compute only, 1 message list, 2 new text file, 3 text file appended to, 4 cut the
// stock along the line, 5 IGES file. Block fields: ints[0] kind, ints[1] step (mm; 0 or
// less: 1 % of the line's length), trailDbls[0..2] first point, trailDbls[3..5] second point
// (x and y used, in the stock's frame), texts[0] polygon name, texts[1..3] the value
// separator, line-end mark and line-feed codes (hexadecimal character codes), paths[0] the
// output file.
#pragma once
#include <cstdint>

#include "gui_types.h"

GUI_API void guiGetSectionInfo(tagGUIPackParams* block);
GUI_API void guiSetSectionInfo(const tagGUIPackParams* block);
GUI_API void guiSetSectionOut(long kind, const wchar_t* path);
GUI_API void guiSetSectionString(const wchar_t* name, const wchar_t* separator, const wchar_t* lineEnd,
                                 const wchar_t* lineFeed);
// Runs the section of the current settings: the number of points (the cut: 0), or a
// negative code (reported as -3915).
GUI_API long guiCalcSectionInfo();
// Frees the kept section points.
GUI_API void guiTermSectionInfo();

// The section display: the drawn stocks cut open by a plane normal to X, Y or Z (plane code
// 56, 57, 58; the negative code cuts away the other side) through a point. The first switch
// turns the cut on; the second also cuts the machine model open (tile-stock modes); the third
// paints the grid stocks' cut face in the section colour (off: in the cells' own colours);
// the colour is an index into the engine's colour map. A null pointer leaves its value alone. Both return 0.
GUI_API long guiGetSolidDisp(int16_t* first, int16_t* second, txpos* point, long* plane, int16_t* third,
                             long* colour);
GUI_API long guiSetSolidDisp(const int16_t* first, const int16_t* second, const txpos* point, const long* plane,
                             const int16_t* third, const long* colour);
// Remembers the current settings; the reset gives them back and applies them again.
GUI_API void guiInitSolidDisp();
GUI_API void guiResetSolidDisp();
// 1 in the tile-stock modes when a work's stock is turned so that no axis-aligned plane
// cuts it, else 0.
GUI_API long guiIsRotateWorkSolidDisp();
// The turning stock's cut-away sector: mode 6 cuts the sector between the two angles
// (degrees, brought into 0..360) out of the solid, 8 draws it whole; the flag shows the
// removed sector translucent. Both return 0.
GUI_API long guiGetSolidDispT(long* mode, double* first, double* second, long* flag);
GUI_API long guiSetSolidDispT(const long* mode, const double* first, const double* second, const long* flag);
