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
