// The views' text font: GL display lists 1000 + character code (0-255) holding the system
// font's bitmaps, which the solid library's text overlays call.
#pragma once

struct SLview;
class PlatDrawSurface;

// Builds the font lists in the view's context (made current on the surface for the call)
// and marks the view's font built; a view whose font cannot be made keeps it unbuilt, and
// its text overlays draw nothing. The caller holds the engine lock.
void viewBuildFont(SLview* view, PlatDrawSurface* surface);
