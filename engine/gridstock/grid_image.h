// The grid stocks drawn as an image: in both grid modes the stock is not GL geometry. The
// cells are rendered in software into an RGB image of the view's size, front to back with a
// depth per pixel (a column of material drawn from its top face down its side), and the
// image is put into the view with glDrawPixels. The image is kept per view and rendered
// again only when the view's matrices, its size or the grid's cells changed since.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct postures;

// The draw slot of the grid modes (the work the grid belongs to draws it): renders the image
// when it is out of date and draws it; -1 for no view, else 0.
long gridDrawCallbackA(void* unused, postures* view, uint32_t flags);
long gridDrawCallbackB(void* unused, postures* view, uint32_t flags);
// The work's draw slot: the grid as above, and outside a pick the profile of the last
// section of the stock over it while its points are kept.
void gridDrawWorkSlot(int32_t work, postures* view, uint32_t flags);
// Draws the view's last image; -1 when there is none.
long grdDrawImageBuffer(postures* view);
// The whole grid changed (built, loaded, offset): every image is rendered again whole.
void grdImageInvalidate();
// The cells of the rectangle (columns x0..x1, rows y0..y1) changed: the images render the
// screen columns over them again.
void grdImageChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The grid's box in the machine frame when it holds the work's stock; false else.
bool grdWorkBox(int32_t work, txpos* min, txpos* max);
// The same box with the grid's own placement replaced by offset (where the work would stand):
// 0, or -1 when the grid holds no stock of the work.
long grdWorkBoxAt(int32_t work, const txpos& offset, txpos* min, txpos* max);
// How many times the view's image was rendered whole (or, partial, in the columns over
// changed cells), for the checks.
int64_t gridImageRenders(const postures* view, bool partial = false);

// What the last image shows at a window pixel (x, y from the bottom): the cell, the height
// of the material there (interpolated down a side) in world coordinates; false over the
// background.
struct GridImagePick {
    int32_t column = 0, row = 0;
    txpos world{};
};
bool gridPickImage(const postures* view, int32_t x, int32_t y, GridImagePick* out);
// The grid's extent in the view's window at the current GL matrices, into view->gridExtent;
// a degenerate projection of the vertical keeps the angle 0.
void grdUpdateViewExtent(postures* view);
// Whether the window point (x, y from the bottom) lies within the extent; true for an extent
// not found or reaching beyond the 32-bit range.
bool grdViewExtentHolds(const postures& view, double x, double y);
// The view's stock pick on the grid at the view's pick position (GL window coordinates),
// inside a pass with the view's matrices set: 1 with the view's pick fields written (the
// cell as the tile, the material's height) and the picked point in world coordinates, 0
// over no cell, -1 when the work has no grid.
long gridPickStock(int32_t work, postures* view, txpos* world = nullptr);
// The cell the last successful grid pick found: true with its column and row.
bool gridLastPickedCell(int32_t* column, int32_t* row);
// Forgets the last picked cell: the grid was built or loaded anew.
void gridForgetPickedCell();
