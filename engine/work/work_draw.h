// The works layer of the 3D view: every work's stock drawn into a view and picked through the
// stock engine's slots, and the outlines the machine model shows the stocks by.
#pragma once
#include <cstdint>

struct postures;
struct tagRvls;
struct tagSLpolygon4;
struct txpos;

// Draws each work that has a stock through the engine's draw slot (nothing without one);
// onMachine: the view shows the machine model, so each stock is drawn where its table has
// carried it.
void wrkDrawWorks(postures* view, uint32_t flags, bool onMachine = false);
// Rebuilds the coarse outline of every work's tile stock and hands each to the machine
// model, when one is loaded, as the shape of the work's component. 0.
long wrkUpdateStockPolygons(postures* view);
// Where the machine model checks the works by their outlines (an engine whose works enter it
// as their loaded facets): rebuilds and hands again each work's outline made before whose
// stock changed since.
void wrkRefreshStockPolygons();
// The same for one work whatever changed, as its component was just attached.
void wrkHandStockPolygon(int32_t work);
// Frees the outline of the work (every work's for a negative index), taking it from the
// machine model first.
void wrkFreeStockPolygons(int32_t work);
// The work's outline as last rebuilt, or null.
const tagSLpolygon4* wrkStockPolygon(int32_t work);
// The number of stock image sets a view needs: one past the highest work with a stock, at
// least 1.
long wrkViewStockCount();

// The work's outline, made through the engine's outline slot when it has none yet (not yet
// handed to the machine model); null when none can be made.
const tagSLpolygon4* wrkEnsureStockPolygon(int32_t work);

// Picks every work's stock at the view's pick point through the engine's slot: the work whose
// point lies nearest the viewer (its tile and height written to the view record), or -1 for
// none hit.
long wrkPickNearestStock(postures* view);
// Picks the revolved profile the work's stock keeps, as the revolved display shows it, at the
// window point (x, y from the top), through the engine's slot: 1 with the world point and
// normal of the nearest form, 0 for none there, -1 without a profile; 2 when the form went to
// the pick list (kViewPickForms in flags).
long wrkPickProfileForm(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point, txpos* normal);
