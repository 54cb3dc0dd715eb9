// What the pick pane measures picked points against: the diameter display of lathe X
// values, the machine set-up's origin, the user's standard point, the relative-coordinate
// origin and a work unit's origin; and the angle between two picked directions.
#pragma once
#include "gui_types.h"

// 1 when X values are shown as diameters (the machine turns), else 0.
GUI_API long guiGetLatheDia();
// The origin of the machine set-up, added to every work offset but G53.
GUI_API txpos guiGetSettingOrigin();
// The standard point every shown pick coordinate is reduced by; (0, 0, 0) at start.
GUI_API txpos guiGetStdPoint();
GUI_API long guiSetStdPoint(txpos point);
// The relative coordinates: ints[0] on (1) or off (0), ints[1] the base kind (0, 1 or 2),
// dbls[0..2] the base point. Get writes those fields, set takes them (on: any non-zero
// value; a kind outside 0..2 counts as 0). 0, or -1 for a null block.
GUI_API long guiGetRelativePick(tagGUIPackParams* pack);
GUI_API long guiSetRelativePick(const tagGUIPackParams* pack);
// The point of the first picked element: 0, or -1 (point unchanged) when nothing is picked.
GUI_API long guiStdPickGetPick(txpos* point);
// The current position a relative base of the kind (0, 1 or 2) takes: for kind 0 (relative
// to the standard point) the tool position the run last reached on the current path, in
// machine coordinates; for kinds 1 and 2 (relative to the program zero) the program's X, Y
// and Z, each axis's value less its offset, doubled on a diameter axis.
GUI_API txpos guiStdPickGetCur(long kind);
// The origin of the work unit: its standard position when the unit names a point of its
// own (position type 1), else the machine zero; (0, 0, 0) for a missing unit.
GUI_API txpos guiGetWork0p(long unit);
// The angle between the two vectors in degrees (0 to 180; exactly 180 within 1e-4 of it);
// 0 when either vector has no length.
GUI_API double guiGetAngleVec1Vec2(txpos a, txpos b);
// 1 when a view's revolved display has something to show: in a tile-stock mode some work's
// tile stock keeps a revolved profile with forms; else 0.
GUI_API long guiGetEnableShowRvl();
