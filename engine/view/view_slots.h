// The view's own work on the view slots (drawing/view_postures.h): the render mode of a
// view's next draws, the posture texts a view accepts, and freeing every slot.
#pragma once

#include "drawing/view_postures.h"

// The slRender mode a frame of the view draws its GL items with.
long viewRenderMode(const postures& view);
// Whether the view draws its GL items as wire frames.
bool viewDrawsWire(const postures& view);

// True for a posture text guiSetPostureTxView accepts.
bool viewPostureTextValid(const wchar_t* text);

// Frees every slot's view; the slots become free.
void viewCreateSlotTable();
