// Drawing a view: its size and plane applied to the GL view, and one frame of its layers.
#pragma once
#include <cstdint>

struct postures;

// Sets the window size and builds the stock image sets for it; 0, or -1.
long viewApplySize(postures& slot, int32_t width, int32_t height);
// Turns the view to a standard plane and fits it to the works' boxes (and the machine
// model's when the view shows it).
void viewSetStdPlane(postures& slot, int32_t plane);
// The point the view turns about: the machine model's box middle when the view shows the
// machine (unchanged while no model is loaded), else the middle of the works' joint box (the
// origin without works).
void viewComputeRotationCentre(postures& slot);
// Fits the view to the same boxes, keeping its turn.
void viewFitExtents(postures& slot);
// Draws the layers into a cleared frame of the view and shows it; 0, or -1 when the view's
// context cannot be made current. Call under the engine lock.
long viewDrawFrame(postures& slot, uint32_t flags);
// The rubber band's rectangle over the frame drawn last.
void viewDrawRubberBand(const postures& slot);
// Draws the view of the number unless redrawing is switched off; 0, or -1 for no view.
long viewRedraw(long number, uint32_t flags);
// Redraws the view from the run thread, rendering stock images and showing the frame with
// the lock free (drawing/frame_outside_lock.h).
long viewRedrawReleasingLock(long number, uint32_t flags);
// Open redraw switch-offs; never below zero.
long& viewRedrawOffCount();
// Installs the motion hook by which a run feeds the tool path and redraws the views.
void viewConnectMotion();
// At a run's end: the frame a step left out for the redraw interval, so the views show
// where the run stopped.
void viewDrawFrameTheRunLeftOut();

// Writes the frame just drawn as the next numbered PNG file of the view's dump folder; a
// file that cannot be written is left out (the drawing goes on).
void viewWriteDump(postures& slot);
