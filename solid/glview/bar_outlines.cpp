// Diagnostic bar outlines: the raw bars of one tile drawn as line loops between
// neighbouring bars, in world coordinates.
#include "glview/bar_outlines.h"

#include <GL/gl.h>

namespace {

// Joins neighbouring bars of one tile's board into closed four-cornered loops.
// BassDrawTileBarOutlines checks the tile, scales the height unit and walks the bars;
// BassBarOutline turns a bar into a segment, and loop draws two segments as one outline. The
// stock's own dZStep is changed meanwhile, so its heights must not be read elsewhere until the
// call returns.
constexpr int kSelectSet0 = 128;
constexpr uint8_t kRunStart = kBarUpperSolid, kRunEnd = kBarLowerSolid;

// Scales the stock's Z unit for the drawing and puts it back however the drawing ends.
struct HeightScale {
    SLbass* stock;
    double kept;
    // The old step is read before the body scales it. Writing that back is exact even for a factor
    // of 0, where dividing could not undo the change.
    HeightScale(SLbass* s, double factor) : stock(s), kept(s->pTiles->dZStep) { s->pTiles->dZStep *= factor; }
    ~HeightScale() { stock->pTiles->dZStep = kept; }
    HeightScale(const HeightScale&) = delete;
    HeightScale& operator=(const HeightScale&) = delete;
};

void loop(const txpos& a, const txpos& b, const txpos& c, const txpos& d)
{
    glPushMatrix();
    glBegin(GL_LINE_LOOP);
    for (const txpos* p : {&a, &b, &c, &d})
        glVertex3d(p->x, p->y, p->z);
    glEnd();
    glPopMatrix();
}

} // namespace

void BassBarOutline(double x, double y, double baseZ, const SLbass* stock, const BassBar& bar, txpos* start,
                    txpos* end)
{
    const double d = stock->dTileSize, h = bar.Z() * stock->pTiles->dZStep + baseZ;
    const bool alongX = bar.Aux & kBarXBoard;
    int32_t position = bar.Position();
    const auto along = [&](double from, double to) {
        *start = alongX ? txpos{x + from, y, h} : txpos{x, y + from, h};
        *end = alongX ? txpos{x + to, y, h} : txpos{x, y + to, h};
    };
    if (position == kBassFullWidth) {
        along(0, d);
    } else if (!(bar.Aux & kBarSign)) {
        // Positions count in 1024ths of the tile. Without the sign bit the bar reaches back from
        // the far end: position 256 on a tile of 8 covers 6 to 8. With the bit it starts at the
        // corner and covers 0 to 2.
        along(d - position * d / 1024, d);
    } else {
        if (position == kBassFullWidthMark)
            position = kBassFullWidth;
        along(0, position * d / 1024);
    }
}

int BassDrawTileBarOutlines(long row, bool highlight, bool wide, int setSelector, double heightFactor,
                            SLbass* stock, long column)
{
    if (!BassHasStore(stock))
        return 0;
    const BassTiles& t = *stock->pTiles;
    if (column < 0 || column >= t.nTileCntX || row < 0 || row >= t.nTileCntY)
        return 0;
    const int32_t tile = BassTileNumber(t, static_cast<int32_t>(column), static_cast<int32_t>(row));
    const int set = setSelector == kSelectSet0 ? 0 : 1;
    const BassBarVector* bars = BassBoard(stock, set, tile);
    if (tile <= 0 || tile > t.nTileCount || !bars || bars->empty())
        return 0;
    glPushMatrix();
    int result = 0;
    {
        const HeightScale scale(stock, heightFactor);
        const txpos& o = stock->BassOriginInWorld;
        const double x = o.x + column * stock->dTileSize, y = o.y + row * stock->dTileSize;
        if (highlight)
            set == 0 ? glColor3f(0, 0, 1) : glColor3f(1, 0, 1);
        else
            set == 0 ? glColor3f(1, 0, 0) : glColor3f(0, 1, 0);
        for (uint32_t k = 1; k < bars->size();) {
            const BassBar& previous = (*bars)[k - 1];
            const BassBar& current = (*bars)[k];
            // Leaving by break rather than return lets the matrix be popped below. Loops drawn
            // before this pair stay on screen.
            if ((previous.Aux ^ current.Aux) & kBarXBoard) {
                result = -1;
                break;
            }
            txpos ps, pe, cs, ce;
            BassBarOutline(x, y, o.z, stock, previous, &ps, &pe);
            BassBarOutline(x, y, o.z, stock, current, &cs, &ce);
            glLineWidth(wide ? 5.0f : 1.5f);
            // The second bar goes in end first; otherwise the loop would cross itself.
            loop(ps, pe, ce, cs);
            glLineWidth(1);
            if (k + 1 >= bars->size())
                break;
            // A wall bar, or a run end that starts no new run, closes its pair, so no loop spans
            // the gap after it. If bar 1 ends a run, k goes from 1 to 3 and the next loop joins
            // bars 2 and 3.
            const bool pairStep = (current.Aux & kBarWall) || ((current.Aux & kRunEnd) && !(current.Aux & kRunStart));
            k += pairStep ? 2 : 1;
        }
    }
    glPopMatrix();
    return result;
}
