// The machine model in the engine's 3D views: a layer drawn in every view whose display
// word shows the machine, the view's fit and depth taking the model's world box in.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct postures;

// Draws the loaded model into the view's current frame: shaded, its works left to the
// works layer.
void vmDrawViewLayer(postures& view, uint32_t flags);
// Hidden while the view does not show the machine or no model is loaded.
bool vmViewLayerHidden(const postures& view);
// The model's world box when the view shows a loaded model; false (box untouched) else.
bool vmViewModelBox(const postures& view, txpos& min, txpos& max);
// Gives a view that shows the model a depth range of ten times the model's world size;
// nothing for other views.
void vmFitSlotDepth(postures& view);
// Fits every view that shows the machine model to its boxes again, keeping its turn.
void vmFitShowingViews();
// Picks a point on the shown model at the view's pick point while the view's context is
// current: the nearest component the pick ray meets becomes the picked component and its
// point and facing normal the engine's pick. 1 on a hit, 0 otherwise.
long vmPickViewPoint(postures& view);
