// Exported calls of the axis set-up dialog: the axes the machine definition declared, and
// each axis's initial and reference positions, which the run's reset and the reference-point
// returns use.
#pragma once
#include <string>

#include "gui_types.h"
#include "sl_types.h"

// The number of axes of a machine path; of the whole definition.
GUI_API long guiGetAxisCnt(long path);
GUI_API long guiGetAllAxisCnt();
// The n-th axis (from 0) of the path: its function code, letter, internal code and flag; the
// outputs stay untouched when there is no such axis. Always 0.
GUI_API int guiGetAddrname(int path, int n, int* function, wchar_t* letter, int* internal, wchar_t* flag);
// Axis 0 to 14: flag 0 its letter, flag 1 rotary; double 0 the initial position, doubles 1
// to 4 the reference positions 1 to 4. -1 for another axis or a null block.
GUI_API int guiGetAxisPosSetting(long axis, tagGUIPackParams* params);
// Sets them from doubles 0 to 4; an axis above 14 is reported and refused with -1.
GUI_API int guiSetAxisPosSetting(long axis, tagGUIPackParams* params);
// The first path's X, Y and Z axes start at main, its U, V and W axes at secondary.
GUI_API void guiSetInitAxis(txpos main, txpos secondary);
// Reference position number + 1 (0 to 3) of the first path's X, Y and Z axes.
GUI_API void guiSetReferenceAxis(long number, txpos point);
// The start-point switch: non-zero takes the paths' start points as machine positions from
// the set-up origin (the run's reset subtracts the work shift in force), 0 as program points.
GUI_API long guiGetInitialToolFromM();
GUI_API void guiSetInitialToolFromM(long on);
// True when the letter's address word (its first character) turns an index head: the
// machine definition binds it to the C- or B-axis index-head keyword.
GUI_API bool guiIsIdxHeadAxis(const std::wstring& letter);
