// The tile stock's drawing and picking slots: the work's tile stock (or, in the revolved
// display, its revolved profile) as a view displays it, the fast drawing by its coarse
// outline, and the picks of the stock and of the profile's forms.
#include "tilestock/tile_draw.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "gui_view.h"
#include "sl_bass.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pick.h"
#include "sl_bass_pool.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "txl_stock.h"
#include "sl_surface_solid.h"
#include "sl_view.h"
#include "sl_view_bass.h"
#include "drawing/view_postures.h"
#include "drawing/compare_drawing.h"
#include "drawing/pick_records.h"
#include "tilestock/tile_stock.h"
#include "tilestock/turn_slots.h"
#include "work/work_draw.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

// A flags word with any bit from 16 to 25 set is treated as a pick pass, which suppresses the
// profile section and the comparison overlays.
constexpr uint32_t kPickBits = 0x3FF0000;

} // namespace

namespace {

// The stock with every queued subtraction landed, or null.
SLbass* settledStock(int32_t work)
{
    SLbass* stock = wrkTileBassOf(work);
    // Drawing and picking read the boards that queued cuts still write, so the pool must be idle
    // first. A work without a stock costs no wait.
    if (stock)
        slBassThreadPoolWait();
    return stock;
}

} // namespace

namespace {

constexpr int kShowProfileShaded = 9; // each element of the profile in its own colour

// The view's comparison images, made with the first coloured drawing and kept (and resized
// with the stock images) from then on.
bool compareBuffers(SLview* view)
{
    // Existing images are reused. When they cannot be built, the false result sends the caller to
    // the plain drawing of the stock.
    if (view->mdlCmpBuf)
        return true;
    view->mdlCmpOn = 1;
    return slBuildBassViewMdlCmpBuf(view) == 0;
}

} // namespace

void wrkTileDrawRvlSection(int32_t work, postures* view, uint32_t flags)
{
    const TXLstock* stock = wrkTileStock(work);
    if (!view || (flags & kPickBits) || !stock || !stock->profile || !stock->profile->forms)
        return;
    // The profile is drawn relative to the stock's setting position; the matrix is pushed and
    // popped so that the shift does not reach later drawing.
    glPushMatrix();
    glTranslated(stock->settingPos.x, stock->settingPos.y, stock->settingPos.z);
    slShowRvlSection(kShowProfileShaded, stock->profile);
    glPopMatrix();
    // Set only after the profile was drawn: the early return above leaves the flag as it was.
    view->cutSection = true;
}

void wrkTileDrawStock(int32_t work, postures* view, uint32_t flags)
{
    SLbass* stock = view ? settledStock(work) : nullptr;
    if (!stock)
        return;
    // Fine display renders board by board at every zoom; otherwise the renderer takes whole
    // tiles where they are wider than a pixel column.
    uint32_t mode = view->fine ? flags & ~kViewDrawTileMode : flags | kViewDrawTileMode;
    // The pick bit is cleared so that a display call cannot turn into a pick pass; picking has its
    // own call of the renderer.
    mode &= ~static_cast<uint32_t>(kBassShowPick);
    BassMdlcmpView compare{};
    uint32_t classes = 0;
    SLbass* graded = nullptr;
    const CompareDrawing& comparison = viewCompareDrawing();
    // The order matters: comparison images are built only once the result view has supplied a
    // stock to draw. That stock then replaces the work's own, with its class bits added to the
    // mode. If either condition fails, the work's stock is drawn uncompared.
    if (comparison.fillResultView && comparison.fillResultView(work, &compare, &classes, &graded) &&
        compareBuffers(view->view))
        slShowBass_OLD(static_cast<int>(mode | classes), graded, view->view, work, &compare);
    else
        slShowBass_OLD(static_cast<int>(mode), stock, view->view, work, nullptr);
    if (!(flags & kPickBits) && comparison.drawDesign)
        comparison.drawDesign(work);
    if (!(flags & kPickBits) && comparison.drawResult)
        comparison.drawResult(work);
    view->cutSection = false;
}

void wrkDrawStockPolygon(int32_t work, postures* view, uint32_t flags)
{
    SLbass* stock = view ? settledStock(work) : nullptr;
    if (!stock)
        return;
    if (view->revolved) {
        wrkTileDrawRvlSection(work, view, flags);
        return;
    }
    const tagSLpolygon4* outline = wrkEnsureStockPolygon(work);
    if (!outline)
        return;
    // The attribute groups saved here include the depth test enabled below, so the fast drawing
    // leaves the GL state as it found it.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glEnable(GL_DEPTH_TEST);
    slShowPolygon4(outline, 0);
    glPopAttrib();
}

void wrkTileDraw(int32_t work, postures* view, uint32_t flags)
{
    if (!view || !wrkTileStock(work))
        return;
    if (view->revolved)
        wrkTileDrawRvlSection(work, view, flags);
    else
        wrkTileDrawStock(work, view, flags);
}

long wrkTileStockPickCallback(int32_t work, postures* view)
{
    SLbass* stock = view ? settledStock(work) : nullptr;
    if (!stock)
        return kEngFailed;
    // The pick is itself a rendering pass in pick mode, whose outcome is read back from the stock
    // afterwards. The view's record is written only on a hit, so a miss leaves the previous one.
    if (slShowBass_OLD(kBassShowPick | kBassShowTileMode, stock, view->view, work, nullptr) != 0)
        return kEngFailed;
    long column = 0, row = 0;
    double z = 0;
    if (slGetBassPick(stock, &column, &row, &z) != 1)
        return 0;
    view->pickWork = work;
    view->pickTile[0] = static_cast<int32_t>(column);
    view->pickTile[1] = static_cast<int32_t>(row);
    view->pickZ = z;
    return 1;
}

long tilePickNearestStock(postures* view)
{
    if (!view)
        return kEngFailed;
    int32_t found = -1;
    double nearest = 0;
    int32_t tile[2] = {0, 0};
    double z = 0;
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work) {
        if (wrkTileStockPickCallback(work, view) != 1)
            continue;
        // works may stand before one another: the point nearest the viewer is the one shown
        txpos point{}, normal{};
        // A smaller depth is nearer. A hit whose point cannot be read gets 1, the far end of the
        // depth range, so it wins only if nothing nearer is hit. Depths of 0.6 for work 0 and 0.4
        // for work 2 select work 2; on a tie the lower work index stays.
        const double depth =
            slBassPickGetCoord(wrkTileBassOf(work), &point, &normal) == 0 ? slGetGLScreenPoint3f(point).z : 1;
        if (found >= 0 && depth >= nearest)
            continue;
        found = work;
        nearest = depth;
        // Every later hit overwrites the view's record, even one that loses on depth, so the best
        // tile and height are kept aside and written back after the loop.
        std::copy(view->pickTile, view->pickTile + 2, tile);
        z = view->pickZ;
    }
    view->pickWork = found;
    if (found >= 0) {
        std::copy(tile, tile + 2, view->pickTile);
        view->pickZ = z;
    }
    return found;
}

long tilePickRvlForm(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point, txpos* normal)
{
    const TXLstock* stock = wrkTileStock(work);
    if (!view || !stock || !stock->profile || !stock->profile->forms)
        return kEngFailed;
    const int32_t place = tilePickRvlFormAt(stock->profile, stock->settingPos, x, y, point, normal);
    if (!place)
        return 0;
    view->pickWork = work;
    // A hit reads the point, so the caller must supply one.
    view->pickZ = point->z;
    if (!(flags & kViewPickForms))
        return 1;
    // A point exactly on the axis counts as the positive side. With the axis at X 100, a point at
    // X 130 gives 1 and one at X 70 gives 0.
    const int side = point->x >= stock->settingPos.x ? 1 : 0;
    return wrkPickRvlFormInfo(view, stock->profile, work, place, side, stock->settingPos) ? 2 : 1;
}

long wrkPickRvlFormInfo(postures* view, const tagRvls* profile, int32_t work, int32_t place, int side,
                        const txpos& position)
{
    const tagRvlForms* form = profile ? profile->forms : nullptr;
    // The place counts from 1, so place 3 takes two steps. A list that is too short ends in null,
    // but a place below 1 would stay on the first form and needs its own test below.
    for (int32_t i = 1; form && i < place; ++i)
        form = form->next;
    if (!view || !form || place < 1)
        return 0;
    // The profile is stored for one side of the axis, and the other side mirrors X only. With the
    // position at X 100, a profile X of 30 lands at 130 for side 1 and at 70 for side 0.
    const double sign = side == 1 ? 1 : -1;
    const auto placed = [&](const txpos& p) { return txpos{position.x + sign * p.x, position.y + p.y, position.z + p.z}; };
    PickElement e;
    e.kind = form->kind == kRvlLine ? kPickKindLineForm : kPickKindArcForm;
    e.ref = work;
    e.start = placed(form->start);
    e.end = placed(form->end);
    // This is the straight distance between the ends, so for an arc it is the chord.
    e.values[0] = std::sqrt(std::pow(e.end.x - e.start.x, 2) + std::pow(e.end.y - e.start.y, 2) +
                            std::pow(e.end.z - e.start.z, 2));
    if (form->kind == kRvlLine) {
        e.centre = {(e.start.x + e.end.x) / 2, (e.start.y + e.end.y) / 2, (e.start.z + e.end.z) / 2};
    } else {
        e.centre = placed(form->center);
        e.values[1] = form->radius;
    }
    // the point between the ends nearest the cursor on the screen
    const txpos a = slGetGLScreenPoint3f(e.start), b = slGetGLScreenPoint3f(e.end);
    // The cursor is projected onto the screen line between the ends, and the same fraction is then
    // taken along the world segment. With ends at (0, 0) and (100, 0) and the cursor at (25, 40),
    // along is 2500 and across 10000, giving t = 0.25. Clamping keeps the point between the ends;
    // ends that coincide on the screen give t = 1, the end point.
    const double ux = b.x - a.x, uy = b.y - a.y, across = ux * ux + uy * uy;
    const double along = (view->view->pickX - a.x) * ux + (view->view->pickY - a.y) * uy;
    const double t = across <= 0 ? 1 : std::clamp(along / across, 0.0, 1.0);
    e.point = {e.start.x + t * (e.end.x - e.start.x), e.start.y + t * (e.end.y - e.start.y),
               e.start.z + t * (e.end.z - e.start.z)};
    if (const WorkItem* item = wrkFindWork(work))
        e.name = item->name;
    pickList().elements.push_back(std::move(e));
    view->pickWork = work;
    // The element was moved into the list, so its height is read back from there. It replaces the
    // height that the form pick stored before calling here.
    view->pickZ = pickList().elements.back().point.z;
    return 1;
}
