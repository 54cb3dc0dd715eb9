// The render pass over the worker pool: the shared frame is built on the drawing thread,
// then one task per image column, each writing only its own pixels; the pass waits for its
// own tasks only, so unrelated pool work does not hold the frame.
#include "render/make_buffer.h"

#include "render/column_tiles.h"
#include "render/column_walks.h"
#include "render/malformed_boards.h"
#include "render/render_column.h"
#include "render/render_frame.h"
#include "render/tile_compare.h"
#include "sl_bass_pool.h"
#include "sl_color.h"
#include "sl_geom_status.h"
#include "tilestock/board_bars.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Counts the pass's own tasks down and keeps the first failure.
struct ColumnLatch {
    std::mutex mutex;
    std::condition_variable done;
    long remaining = 0;
    std::atomic<long> failure{0};

    void Finish(long status)
    {
        long none = 0;
        if (status != 0)
            failure.compare_exchange_strong(none, status);
        std::lock_guard<std::mutex> lock(mutex);
        if (--remaining == 0)
            done.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return remaining == 0; });
    }
};

// The image column of a pass column.
long imageColumn(const tagBassView* r, long column, long c)
{
    if (r->mode == kBassBoardMode)
        return column;
    return column + c - (r->imageAngle != 0 ? 0 : static_cast<long>(r->renderMin.x));
}

// Tile-mode passes that draw the stock go through the tile sweep. Board-mode passes that draw
// the stock go through the board rasteriser: comparison stock passes included (their colours
// come from the bars' comparison codes), and views along the vertical axis in any roll (the
// set-up never turns their image). A comparison's two passes are sampled alike, so that a
// pixel compares points of the same place: swept together when the target stands on the
// stock's grid (tile mode, and board mode once tiles are wide), else the target is ray cast
// (the board walk places tiles on the stock's own grid, so a target reaching past the stock
// would be cut off or shifted; the ray caster leaves its marker and points in world place),
// and so are tile-mode stock passes against it. Board-mode pick passes are ray cast: a
// board-mode tile is smaller than a pixel, and the pick names the tile under the pixel's
// centre, which the first board met at the pick row is not (up to a pixel's worth of tiles
// off); and every pick pass, tile mode's too: the sweep takes a run-start bar's normals, the
// bottom face's, so a pick on a coarse stock's floor would name the face below it.
// Board walks start from the entry centred nearest the pixel's centre: once a tile spans more
// than about a pixel and a half (coarse stocks, close views) a walk can run more than a pixel
// beside its column and walls come from boards along them, too near or too far, so those
// passes sweep whole tiles as tile mode does, also along the vertical axis, where the row walk
// draws a wide tile's outline a pixel off.
constexpr double kLargestWalkedSpan = 1.5;

// How a pass's columns are drawn.
enum class ColumnDrawing { RayCast, Boards, Rows, Tiles };

ColumnDrawing columnDrawing(const tagBassView* r)
{
    const bool comparison = (r->flags & (kBassShowGouge | kBassShowUncut)) || r->compareSide != 0;
    const bool sweptComparison = comparison && BassSweepsComparison(r);
    if (r->flags & kBassShowPick)
        return ColumnDrawing::RayCast;
    if (r->mode == kBassTileMode)
        return comparison && !sweptComparison ? ColumnDrawing::RayCast : ColumnDrawing::Tiles;
    if (!r->startTable || !r->walkTable)
        return ColumnDrawing::RayCast;
    // Tiles wider than a board walk can follow: whole tiles swept, as in tile mode.
    const bool wide = r->boardSpanMax - r->boardSpanMin > kLargestWalkedSpan;
    if (wide && (!comparison || sweptComparison))
        return ColumnDrawing::Tiles;
    if (r->compareSide == 1)
        return ColumnDrawing::RayCast;
    if (r->axialView)
        return ColumnDrawing::Rows;
    return wide ? ColumnDrawing::RayCast : ColumnDrawing::Boards;
}

// Tile mode: the render image's row and window depth per Z unit, signed.
void heightSteps(const SLbass* stock, const tagBassView* r, double& rows, double& depth)
{
    constexpr double kUnits = 1024;
    const txpos& o = stock->BassOriginInWorld;
    const txpos a = BassInRenderImage(BassProjectPlaced(o, r), r);
    const txpos b = BassInRenderImage(BassProjectPlaced({o.x, o.y, o.z + kUnits * stock->pTiles->dZStep}, r), r);
    rows = (b.y - a.y) / kUnits;
    depth = (b.z - a.z) / kUnits;
}

} // namespace

long MakeBuffer(SLbass* stock, tagBassView* record, long firstColumn, long lastColumn, long c)
{
    if (!stock || !record || !BassHasStore(stock) || !record->images.color || !record->images.depth)
        return kSlErrGeneral;
    BassCompleteDepthScale(stock, record);
    if (record->mode != kBassBoardMode && record->mode != kBassTileMode)
        return kSlErrGeneral;
    long first, last;
    if (!BassRedrawnColumns(record, first, last))
        return 0;
    first = std::max(first, imageColumn(record, firstColumn, c));
    last = std::min(last, imageColumn(record, lastColumn, c));
    if (first > last)
        return 0;
    const BassMalformedBoards malformed(stock);
    BassRenderFrame frame;
    if (!BassBuildRenderFrame(record, stock, &malformed, frame))
        return kSlErrGeneral;
    if (record->flags & kBassShowPick)
        record->pickFound = 0;
    slGlLight(); // the tasks light faces as the GL state of this thread does

    const ColumnDrawing drawing = columnDrawing(record);
    const bool raster = drawing != ColumnDrawing::RayCast;
    if (!raster)
        BassSetRayHeights(frame);
    std::vector<BassRenderContext> contexts(std::max<uint32_t>(1, slBassThreadPoolGetSize()));
    double rowsPerZ = 0, depthPerZ = 0;
    heightSteps(stock, record, rowsPerZ, depthPerZ);
    for (BassRenderContext& context : contexts) {
        context.stock = stock;
        context.view = record;
        context.malformed = &malformed;
        context.rowsPerZ = rowsPerZ;
        context.depthPerZ = depthPerZ;
    }
    auto renderColumn = [&](long column, BassRenderContext& context) {
        if (!raster)
            return BassRenderColumn(frame, record, column);
        BassFreeRowList rows;
        const long status = drawing == ColumnDrawing::Tiles ? BassWalkColumnTiles(context, column, rows)
                            : drawing == ColumnDrawing::Rows    ? BassWalkColumnRows(context, column, rows)
                                                                : BassWalkColumnBoards(context, column, rows);
        // A malformed board ends only its column: the pass counts such boards beforehand.
        return status == kBassMalformedBoard ? 0 : status;
    };
    long failure = 0;
    // A swept pick pass runs its few columns here, one after the other: one pick result.
    if (raster && (record->flags & kBassShowPick)) {
        for (long column = first; column <= last; ++column)
            if (const long status = renderColumn(column, contexts[0]); status && !failure)
                failure = status;
    } else {
        ColumnLatch latch;
        latch.remaining = last - first + 1;
        for (long column = first; column <= last; ++column)
            slBassThreadPoolPush(BassTask([&, column](int32_t worker) {
                latch.Finish(renderColumn(column, contexts[static_cast<size_t>(worker) % contexts.size()]));
            }));
        latch.Wait();
        failure = latch.failure.load();
    }
    record->malformedBoards = malformed.Count();
    return failure;
}
