// Exported functions of txengine for the cutting-load analysis: its settings and the tools
// it analyses, and the load file of a run (one line per analysed step of the height grid).
#pragma once
#include <cstdint>

#include "gui_types.h"

// Bits of the load settings word (ints[0] of the settings block).
constexpr int32_t kLoadAnalysisOn = 0x1000;
constexpr int32_t kLoadPerSpindleTurn = 0x2000;
constexpr int32_t kLoadOnlyMaximum = 0x4000;
constexpr int32_t kLoadRateTracking = 0x8000;
constexpr int32_t kLoadOptionsOffered = 0x10000; // read only: the edition offers 0x2000-0x8000

// ints[0] the settings word, ints[1] the number of tool lists, flags[0] the extra-quantity
// switch; 0, or -1 for a null block.
GUI_API long guiGetLoadSetting(tagGUIPackParams* block);
// Takes ints[0]; flags[1] answers 1 when anything changed. 0, or -1 for a null block.
GUI_API long guiSetLoadSetting(tagGUIPackParams* block);
GUI_API void guiSetLoadPerSpin(int16_t on);
GUI_API void guiSetLoadOnlyMax(int16_t on);

// Walks tool list `list`: step 1 the first tool, 2 the next, 3 the tool numbered key. 1
// while a tool is given: ints[0] its number, ints[1] its cut colour (12 when it has none),
// ints[2] its kind, texts[0] "T%ld(%s)" or "T%ld", flags[0] its analyse flag; else 0.
GUI_API long guiGetToolInfoLoad(long list, int16_t step, long key, tagGUIPackParams* block);
// Sets the analyse flag of a tool of the list; 0, or -1 when the list has no such tool.
GUI_API long guiSetLoadTool(long list, long number, int16_t analyse);
// Non-zero when the tool of the list can be analysed with that evaluation.
GUI_API long guiCheckEnableLoad(long list, long number, int16_t perRevolution);

// dbls[0] maximum feed, dbls[1] minimum feed, dbls[2] feed pitch, dbls[3] feed pitch per
// revolution, paths[0] the optimised program's file name, flags[0] the folder switch.
GUI_API long guiGetLoadOptSetting(tagGUIPackParams* block);
// Takes the same fields (the name only when paths[0] is not empty); 0, or -1 for null.
GUI_API long guiSetLoadOptSetting(tagGUIPackParams* block);
GUI_API void guiSetLoadOptSaveNcDir(int16_t on);
GUI_API void guiSetLoadOptFilePath(const wchar_t* path);

// The load file of the analysed steps since the last save: `path`, or with a null path
// "<NC stem>_load.txt" beside the open NC program. 0 (also with nothing to write: no file
// then); -1 without a path or program; -1962 (reported with the path) for a path naming the
// open NC program, which is never overwritten, or a file that cannot be written. The steps
// are forgotten after a write.
GUI_API long guiSaveCuttingLoad(const wchar_t* path);
// The number of analysed steps kept.
GUI_API long guiGetCuttingLoadCount();
