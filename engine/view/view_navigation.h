// Moving a view's camera; the caller holds the engine lock and redraws.
#pragma once

struct postures;

// Adds degrees about the view's X and Z axes and fits the view again at its zoom.
void viewTurn(postures& slot, double aboutX, double aboutZ);
// Fits the view to its range at the current angles and zoom (a pan is dropped).
void viewRefit(postures& slot);
// Fits every open main view to the whole of its range again (zoom and pan dropped, angles
// kept); takes the engine lock.
void viewFitAllViews();
// Brings the angles into (-180, 180].
void viewNormaliseAngles(postures& slot);
// Pans by fractions of the view's width and height.
void viewPan(postures& slot, double fx, double fy);
// Enlarges by the factor; non-positive or non-finite factors change nothing.
void viewScaleVolume(postures& slot, double factor);
