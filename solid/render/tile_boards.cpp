// Choosing and ordering the boards of a cell.
#include "render/tile_boards.h"

#include <utility>

namespace {

constexpr long kFamilyX = 1, kFamilyY = 16;

// Draws one collected list with a drawer under a board code. 0, or the walk's result.
long drawList(BassRenderContext& c, BassVertexPair& drawer, const BassBarList& bars, long code, BassFreeRowList& rows)
{
    drawer.boardCode = static_cast<int32_t>(code);
    drawer.bars = bars.data();
    drawer.barCount = static_cast<uint32_t>(bars.size());
    const long status = BassRenderBoardPairs(c.stock, c.view, drawer, rows);
    drawer.bars = nullptr;
    drawer.barCount = 0;
    // A full column only ends the drawing; an exhausted pool is the column's failure.
    return status == -1 && BassFreeRowsEmpty(rows) ? 0 : status;
}

bool stopDrawing(const BassRenderContext& c, const BassFreeRowList& rows)
{
    return BassFreeRowsEmpty(rows) || ((c.view->flags & kBassShowPick) && c.view->pickFound);
}

} // namespace

long BassRenderTileBoardsA(BassRenderContext& c, const BassBoardDrawers& d, const BassBarVector* const lists[4],
                           BassFreeRowList& rows)
{
    const bool full = (c.view->flags & 0xD000) != 0;
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        const long status = full ? BassCollectTileElements(lists[i], c.lists[i])
                                 : BassCollectTileBars(c.view->zPerRow, lists[i], c.lists[i]);
        if (status)
            return status;
        filled += !c.lists[i].empty();
    }
    const long q = c.view->quadrant;
    if (filled < 2 || q < 0 || q > 3)
        return 0;
    // Per quadrant and first board family, the lists in the order they are tried (1-based).
    static constexpr int kOrder[4][2][4] = {
        {{1, 2, 3, 4}, {2, 1, 4, 3}}, {{1, 4, 3, 2}, {4, 1, 2, 3}},
        {{3, 4, 1, 2}, {4, 3, 2, 1}}, {{3, 2, 1, 4}, {2, 3, 4, 1}}};
    static constexpr int kDrawer[4] = {0, 0, 2, 1};
    static constexpr long kCode[4] = {kFamilyX, kFamilyY, kFamilyX, kFamilyY};
    const int family = c.view->boardCode == kFamilyX ? 0 : 1;
    for (int k : kOrder[q][family]) {
        const int i = k - 1;
        if (!c.lists[i].empty())
            return drawList(c, *d.pairs[kDrawer[i]], c.lists[i], kCode[i], rows);
    }
    return 0;
}

long BassRenderTileBoardsB(BassRenderContext& c, const BassBoardDrawers& d, const BassBarVector* const lists[4],
                           BassFreeRowList& rows)
{
    for (int i = 0; i < 4; ++i)
        if (const long status = BassCollectTileElements(lists[i], c.lists[i]))
            return status;
    const long q = c.view->quadrant;
    if (q < 0 || q > 3)
        return 0;
    // The X-family list and the Y-family list of the pair drawn, with their drawers.
    struct Pick {
        int xList, xDrawer, yList, yDrawer;
    };
    static constexpr Pick kPairs[4] = {{0, 0, 1, 1}, {2, 1, 1, 0}, {0, 0, 3, 1}, {0, 0, 3, 1}};
    const Pick& p = kPairs[q];
    struct Draw {
        int list, drawer;
        long code;
    } order[2] = {{p.xList, p.xDrawer, kFamilyX}, {p.yList, p.yDrawer, kFamilyY}};
    if (c.view->boardCode == kFamilyY)
        std::swap(order[0], order[1]);
    if (c.lists[order[0].list].empty() && c.lists[order[1].list].empty())
        return 0;
    for (int k = 0; k < 2; ++k) {
        const Draw& o = order[k];
        if (c.lists[o.list].empty())
            continue;
        if (const long status = drawList(c, *d.pairs[o.drawer], c.lists[o.list], o.code, rows))
            return status;
        if (k == 0 && stopDrawing(c, rows))
            return 0;
    }
    return 0;
}
