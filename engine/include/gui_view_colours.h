// Exported functions of txengine for the views' colours as the settings file keeps them, and
// the reading of the palette block of guiGetColor.
#pragma once
#include <cstdint>
#include <cstring>

#include "gui_types.h"

// Colour i of the block's colour table (RGB, red in the low byte): 32-bit values from
// trailDbls[48] on.
inline uint32_t guiColorOfBlock(const tagGUIPackParams& params, int i)
{
    uint32_t colour = 0;
    std::memcpy(&colour, reinterpret_cast<const char*>(&params.trailDbls[48]) + i * sizeof colour, sizeof colour);
    return colour;
}
// A part of the views' background from the settings file: kind 0 the mode ("0" one colour,
// "1" and "2" the two gradients), 1 the one colour, 2 and 3 the gradient's colours, each
// "red:green:blue". -1, nothing changed, for another kind or a text that does not read.
GUI_API long guiSetViewBackColor(long kind, const wchar_t* text);
// The tools' colours: scheme 1 draws edge, shank and holder in those palette colours (0 to
// 12; others are held to that range), any other scheme in each tool's own colour. The same
// values as flags 10 to 12 and integer 0 of settings type 7; the views are drawn again.
GUI_API void guiSetToolColor(long scheme, int16_t edge, int16_t shank, int16_t holder);

// The views' mark and point sizes (ints[0], ints[1]; a size of 0 or less leaves the one held).
// A changed mark size redraws the views when redraw is 1. -1 without a block, else 0.
GUI_API long guiSetViewShowSize(const tagGUIPackParams* params, wchar_t redraw);

// The holder display of the grid stock as the settings file keeps it, and the switch that
// keeps the three-axis holder check to the first outline of a pair on descending moves too.
// The display draws the holder outline of type 0 to 3 that the check keeps for the current
// tool: 0 for level and rising moves, 1 for descending moves, 2 and 3 the same pair of a
// user-defined profile's cutting moves.
struct txHolderDdabuf3Setting {
    int32_t enabled = 1;
    int32_t shown = 0;
    uint32_t options = 0x1; // 0x1 vertical, 0x2 horizontal
    double mesh = 0.0;      // 0 until a mesh size is given
    int32_t classic = 0;
    int32_t type = 0;
};
GUI_API void guiDisableHolderDdabuf3(long disabled);
GUI_API void guiEnableShowHolderDdabuf3(long show);
// which 0 the vertical, 1 the horizontal option; another which is ignored.
GUI_API void guiSetOptionHolderDdabuf3(long which, long on);
// Taken only above 0.
GUI_API void guiSetMeshHolderDdabuf3(double mesh);
GUI_API void guiSetHolderCol3Classic(long on);
GUI_API void guiGetHolderDdabuf3Setting(txHolderDdabuf3Setting& setting);
// Shows or hides the holder display, and steps its type 0, 1, 2, 3, 0; both do nothing while
// the display is disabled. The views are drawn again.
GUI_API void guiShowHolderDdabuf3();
GUI_API void guiShowHolderDdaType3();
