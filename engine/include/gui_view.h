// Exported functions of txengine for the 3D views: a view per window on the window's
// drawing surface, its size and plane, drawing, screenshots, projection and picking.
// View numbers: 0-5 main views, 6-8 previews; numbers outside give -1.
#pragma once
#include "gui_types.h"
#include "plat_window.h"
#include "sl_types.h"

class PlatDrawSurface;
class PlatImageSink;

// Creates a view on the surface in the first free main slot: its number (0-5); -1 without a
// surface or for a zero size; -9996 (with a message) when no slot is free or the view cannot
// be set up.
GUI_API long guiInitTxView(HWND window, PlatDrawSurface* surface, long width, long height, const wchar_t* name);
GUI_API long guiTermTxView(long number);
GUI_API long guiSetActiveTxView(long number);
// 0, or -1 for a missing view or a zero size (the view is unchanged).
GUI_API long guiSetSizeTxView(long number, long width, long height);
// Standard planes 0-3 and 5-9 fit the view to the works; 0, or -1.
GUI_API long guiSetPlaneTxView(long number, long plane);
GUI_API long guiDrawTxView(long number);
// Draws the view at width x height into an off-screen surface of its own and hands the
// RGBA rows to the sink; 0, or -1 (with a message).
GUI_API long guiPrintTxView(long number, PlatImageSink* sink, long mode, long width, long height);
// Counts redraw switch-offs (0) and switch-ons (1); views draw while no switch-off is open.
GUI_API void guiSetRedraw(long on);

// Window coordinates (x, y from the bottom left, depth 0..1) of a world point in the view;
// 0, or -1 for a missing view.
GUI_API long viewProjectPoint(long number, const txpos& world, double window[3]);

// Navigation. Drags run in phases: 1 starts (fast drawing until the drag ends), 0 moves by
// the deltas in pixels, any other phase ends it and draws in full; each call takes the
// engine lock for itself only, so a lost mouse-up never blocks a run. Rotation turns by
// dx * 450 / width and dy * 360 / height degrees; 0, or -1 for a missing view or no delta.
GUI_API long guiRotateTxView(long number, long phase, long dx, long dy);
GUI_API long guiScrollTxView(long number, long phase, long dx, long dy);
// Zoom drag: dy pixels up enlarge by 1 + dy / height.
GUI_API long guiZoomTxView(long number, long phase, long dx, long dy);
GUI_API long guiRotateKeyTxView(long number, double a, double b);
// Pans by dx tenths of the view width, or when dx is 0 by dy tenths of its height.
GUI_API long guiScrollKeyTxView(long number, long dx, long dy);

// The view's posture as "v1;plane;ax,ay,az;cx,cy;x1,y1,z1,x2,y2,z2;zoom" (C locale): the
// length written, or -1 for a missing view or a buffer too small.
GUI_API long guiGetPostureTxView(long number, wchar_t* text, long size);
// Restores a posture text; -1 with the view unchanged for a malformed text.
GUI_API long guiSetPostureTxView(long number, const wchar_t* text);

// Picks at the window point (x, y from the top left) with the pick bits in flags
// (0x3FF0000); 1 when a stock was hit (see guiGetPickTxView), 0 for nothing, -1 for a
// missing view or a point outside the window, -3906 (with a message) without pick bits.
GUI_API long guiPickTxView(long number, long flags, long x, long y);
// The last hit: work, tile column and row, and its height in world units; -1 without one.
GUI_API long guiGetPickTxView(long number, long* work, long tile[2], double* z);
