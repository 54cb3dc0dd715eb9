// The tile stock's drawing and picking slots (the tile engine's installer fills them).
#pragma once
#include <cstdint>

struct postures;
struct tagRvls;
struct txpos;

// The tile stock's draw slot: the work's tile stock as the view displays it, its stock or,
// in the revolved display, its revolved profile. Nothing without a view or a stock.
void wrkTileDraw(int32_t work, postures* view, uint32_t flags);
// The fast drawing of a work's tile stock while its view is being turned, panned or zoomed:
// the stock's coarse outline (made when the view has none yet), or in the revolved display
// its revolved profile. Nothing without a view or a stock.
void wrkDrawStockPolygon(int32_t work, postures* view, uint32_t flags);
// The stock's display pass of a work into the view's current frame; clears the view's
// cut-section flag.
void wrkTileDrawStock(int32_t work, postures* view, uint32_t flags);
// The revolved profile the work's tile stock keeps, at the stock's place and cut by the
// profile's section when one is set; sets the view's cut-section flag. Nothing in a pick
// pass or without a profile.
void wrkTileDrawRvlSection(int32_t work, postures* view, uint32_t flags);
// Picks the work's tile stock at the view's pick point; 1 with the tile and height written
// to the view record, 0 for no stock there, -1 without a stock or buffers.
long wrkTileStockPickCallback(int32_t work, postures* view);
// Picks every work's tile stock at the view's pick point; the work whose point lies nearest
// the viewer (its tile and height written to the view record), or -1 for none hit.
long tilePickNearestStock(postures* view);
// Records the form at place (1 the first) of a work's revolved profile as the picked form,
// the profile standing at position on the side of its axis side gives (1 the positive X
// side): its ends, the point between them under the view's pick point, and its length (an
// arc also its centre and radius). 1 with the record, 0 for no form there.
long wrkPickRvlFormInfo(postures* view, const tagRvls* profile, int32_t work, int32_t place, int side,
                        const txpos& position);
// Picks the revolved profile the work's tile stock keeps, as the revolved display shows it,
// at the window point (x, y from the top): 1 with the world point and normal of the nearest
// form (the work recorded as the view's pick), 0 for none there, -1 without a profile. With
// kViewPickForms in flags the form itself goes to the pick list (wrkPickRvlFormInfo): then 2.
long tilePickRvlForm(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point, txpos* normal);
