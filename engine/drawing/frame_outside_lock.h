// A run's redraw renders the stock's image and shows the frame with the engine lock free,
// the longest parts of a frame, so the window's thread gets the lock meanwhile. What the
// image reads stays put: a thread that reaches a work's stock waits for the image, and one
// that would use the view being drawn (its GL context, images or life) waits for the whole
// frame with the lock free.
#pragma once
#include <cstdint>

// Draws the view's frame (draw(number, flags)) from the run thread, rendering stock images
// and showing the frame with the lock free.
long viewDrawFrameReleasingLock(long number, uint32_t flags, long (*draw)(long number, uint32_t flags));
// Called before a work's stock is reached: a holder of the lock returns once no other
// thread renders a stock image.
void viewAwaitStockImage();
// True while another thread renders a stock image without the lock (for checks and tests).
bool viewStockImageElsewhere();
// Called holding the lock before a view's GL context, images or slot are used or changed
// (number < 0: any view): returns once no other thread draws a frame of it, the lock held
// as before.
void viewAwaitFrameOf(long number);

struct SLview;
// Shows the drawn frame and releases the view's context; a run's frame does so with the
// lock free (the swap waits for the display, and nothing else may use the context meanwhile).
void viewEndFrame(SLview* view);

struct postures;
// The view's slot once no other thread draws it (see viewAwaitFrameOf); null when unused.
postures* viewSlotToDraw(long number);
