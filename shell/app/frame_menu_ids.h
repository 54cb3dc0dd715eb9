// Commands of the frame's menus whose handlers live in the families above the frame's
// core: the screenshots, the graphics report and the macro debugger's panes. The menus list
// them here.
#pragma once
#include "win_types.h"

// The capture commands: the active view, views 1-6, the main window, a dragged rectangle,
// the main window again (its own entry point).
constexpr UINT ID_CAPTURE_ACTIVE_VIEW = 33248;
constexpr UINT ID_CAPTURE_VIEW_FIRST = 33249;
constexpr UINT ID_CAPTURE_VIEW_LAST = 33254;
constexpr UINT ID_CAPTURE_WINDOW = 33255;
constexpr UINT ID_CAPTURE_RECTANGLE = 33256;
constexpr UINT ID_CAPTURE_BUTTON = 33257;
constexpr UINT ID_CAPTURE_WINDOW_AGAIN = 33258;
// The macro debugger's panes' window ids (also the View menu commands that show them).
constexpr UINT ID_VIEW_MDBG_STACK_PANE = 32855, ID_VIEW_MDBG_LOCAL_PANE = 32979, ID_VIEW_MDBG_VAR_PANE_FIRST = 33158,
               ID_VIEW_MDBG_VAR_PANE_LAST = 33159, ID_VIEW_MDBG_WATCH_PANE_FIRST = 32980,
               ID_VIEW_MDBG_WATCH_PANE_LAST = 32981;
// The macro-debugger panes button: shows the pane chosen last.
constexpr UINT ID_MDBG_PANES_BUTTON = 33173;
// The graphics environment report ("grdump"): on no menu, the views' shading toggle with Ctrl
// sends it.
constexpr UINT ID_GRAPHIC_ENV_REPORT = 33268;
