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
