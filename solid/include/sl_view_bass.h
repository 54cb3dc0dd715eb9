// Drawing a tile stock into a view: the display pass, drawing at a caller's placement,
// the stock's posture, and diagnostic bar drawings.
#pragma once
#include "sl_view.h"

// Renders the stock into the view's buffer set at index and composites it into the current
// GL frame (or, with kBassShowPick, reports the tile under the view's pick point).
// 0; -1 for bad arguments, missing buffers or a stock off the window; -6 when rendering fails.
SL_API int slShowBass_OLD(int flags, SLbass* stock, SLview* view, long index, BassMdlcmpView* compare);

// Runs render(data), the display pass's software rendering of the stock's image; the
// default runner calls it as it is. While it runs, the rendering reads the stock, a copy of
// the view's settings taken beforehand and the GL light state of the calling thread, and
// writes only the pass's images, so a runner may release the caller's own locks around it
// as long as nothing changes the stock or the view's images meanwhile. Null restores the
// default.
using SlBassImageRunner = void (*)(void (*render)(void*), void* data);
SL_API void slSetBassImageRunner(SlBassImageRunner runner);

// The last pick pass's result: 1 with the tile column, row and world height written, 0
// when it found no stock, -1 for a null stock.
SL_API int slGetBassPick(const SLbass* stock, long* column, long* row, double* z);
// The same pick with its height in the stock's Z units (what the board erase takes).
SL_API int slGetBassPickUnit(const SLbass* stock, long* column, long* row, long* zUnit);

// The display pass with the stock turned by matrix and its body at origin (either may be
// null) for this one draw; the stock's placement is the same afterwards. Returns the pass's
// result; -1 for a null stock.
SL_API int slShowBassEx(int flags, SLbass* stock, SLview* view, long index, const txpos* origin,
                        const tagSLm4x4s* matrix);

// The stock's bars as GL lines in world coordinates, tile by tile (tile 0: all); 1 for a
// null stock.
SL_API int slShowBassElm(int flags, const SLbass* stock, int tile);

// Turns the stock's accumulated rotation by angle degrees about a unit coordinate axis.
SL_API int slRotateBass(SLbass* stock, double ax, double ay, double az, double angle);
// Derives the posture matrix, its inverse and the posture angles from the rotation.
SL_API int slSetBassPosture(SLbass* stock);
// Removes the collinear inner bars of both boards of a tile; the number removed (0 for a
// null stock or a tile outside its grid).
SL_API int slOptimModelBass(SLbass* stock, int tile);
