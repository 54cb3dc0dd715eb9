// What the view files share inside txsolid: the per-thread current view and the steps
// of the projection that several entry points run.
#pragma once
#include "sl_view.h"

// The view current on the calling thread (null when none).
SLview*& currentView();

// Makes the view's context current and applies its matrices; 1 on success, 0 when the
// view has no context or it cannot be made current.
int slMakeViewCurrent(SLview* view);

// Releases the view's context from the thread and forgets the current view.
void releaseView(SLview* view);

// Matrix flags of applyViewMatrices.
constexpr long kApplyProjection = 0x1;
constexpr long kApplyModelview = 0x10;
constexpr long kApplyViewport = 0x100;
constexpr long kApplyPickOrtho = 0x1000; // multiply the current matrix by the box only

void applyViewMatrices(SLview* view, long flags);
// Multiplies the current matrix by the view's three angle rotations in its order.
void rotateLikeView(const SLview* view);
void rebuildProjection(SLview* view);
void fitViewToWindow(SLview* view, double zoom);
