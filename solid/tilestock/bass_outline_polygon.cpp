// The stock's outline polygon: the top of each tile's bars sampled on a coarse grid of
// tiles, each coarse cell closed by a top and a bottom quad, walls along the grid border.
#include "tilestock/bass_outline_polygon.h"

#include <cmath>
#include <vector>

#include "sl_bass_analysis.h"
#include "sl_matrix.h"
#include "sl_surface_solid.h"
#include "tilestock/bass_record.h"

namespace {

// Turns the stock into quads in three steps: a plan picks how many tiles a coarse cell spans, a
// builder samples the bar tops at the cell corners and gathers quads in memory, and storing them
// sizes the target polygon and moves each quad into world space. Neighbouring cells share their
// corner tiles, so their tops meet without gaps. The polygon stays untouched until the cells are
// gathered, except that it is emptied when memory runs out.
constexpr int32_t kQuadLimit = 3000;

struct Corner {
    bool empty;
    float x, y, height;
    uint8_t colour;
};

class OutlineBuilder {
public:
    OutlineBuilder(const SLbass* stock, long mode) : stock_(stock), mode_(mode) {}

    Corner At(int32_t column, int32_t row) const
    {
        const BassTiles& t = *stock_->pTiles;
        const txpos& o = stock_->BassOriginInWorld;
        Corner c{true, float(column * stock_->dTileSize + o.x), float(row * stock_->dTileSize + o.y), float(o.z), 0};
        const int32_t tile = BassTileNumber(t, column, row);
        const BassBarVector* y = BassBoard(stock_, 1, tile);
        const BassBarVector* x = BassBoard(stock_, 0, tile);
        // Board set 1 wins over set 0 when it has bars. A tile without bars on either stays marked
        // empty and keeps the origin height.
        const BassBarVector* board = !y->empty() ? y : !x->empty() ? x : nullptr;
        if (board) {
            const BassBar& top = (*board)[board->size() - 1];
            c.empty = false;
            c.height = float(top.Z() / t.dZScale + o.z);
            c.colour = top.CU;
        }
        return c;
    }

    void Cell(int32_t f, int32_t g, int32_t l, int32_t k)
    {
        const BassTiles& t = *stock_->pTiles;
        const Corner fl = At(f, l), gl = At(g, l), gk = At(g, k), fk = At(f, k);
        // The last corner with bars, in this order, gives the cell its colour.
        for (const Corner* c : {&fl, &gl, &gk, &fk})
            if (!c->empty)
                colour_ = c->colour;
        const float z0 = float(stock_->BassOriginInWorld.z);
        auto top = [](const Corner& c) { return Point{c.x, c.y, c.height}; };
        auto base = [z0](const Corner& c) { return Point{c.x, c.y, z0}; };
        if (!fl.empty || !gk.empty || !fk.empty) {
            // The top corners run counter-clockwise seen from above and the base corners the other
            // way, so both quads face outward; the walls below follow the same rule.
            Add(top(fl), top(gl), top(gk), top(fk));
            Add(base(fk), base(gk), base(gl), base(fl));
        }
        // Walls stand only on the grid's border, and only where both corners of that side have
        // bars.
        if (f == 0 && !fl.empty && !fk.empty)
            Add(top(fl), top(fk), base(fk), base(fl));
        if (g == t.nTileCntX - 1 && !gl.empty && !gk.empty)
            Add(top(gl), base(gl), base(gk), top(gk));
        if (l == 0 && !fl.empty && !gl.empty)
            Add(top(fl), base(fl), base(gl), top(gl));
        if (k == t.nTileCntY - 1 && !fk.empty && !gk.empty)
            Add(top(fk), top(gk), base(gk), base(fk));
    }

    long Store(tagSLpolygon4* polygon)
    {
        if (const long status = slResetPolygon4(polygon, static_cast<long>(quads_.size())); status != 0)
            return status;
        for (size_t i = 0; i < quads_.size(); ++i) {
            slSetFormPolygon4(polygon, static_cast<long>(i), &quads_[i].form, quads_[i].colour, mode_);
            // The conversion works in place on the stored quad, so it has to follow the call that
            // fills it.
            ToWorld(polygon->quads[i]);
        }
        return 0;
    }

private:
    struct Point {
        float x, y, z;
    };
    struct Quad {
        tagSLpoly4form form;
        uint8_t colour;
    };

    void Add(Point a, Point b, Point c, Point d)
    {
        const Point p[4] = {a, b, c, d};
        Quad q{};
        for (int i = 0; i < 4; ++i) {
            q.form.corners[i][0] = p[i].x;
            q.form.corners[i][1] = p[i].y;
            q.form.corners[i][2] = p[i].z;
        }
        q.colour = colour_;
        quads_.push_back(q);
    }

    void ToWorld(tagSLpoly4& quad) const
    {
        for (auto& c : quad.corners) {
            const txpos w = slMultiM4x4(txpos{c[0], c[1], c[2]}, &stock_->MatPlacement);
            c[0] = float(w.x), c[1] = float(w.y), c[2] = float(w.z);
        }
        // The 3x3 product leaves the translation out, which a direction must not pick up.
        const txpos n = slMultiM3x3(txpos{quad.normal[0], quad.normal[1], quad.normal[2]}, &stock_->MatPlacement);
        quad.normal[0] = float(n.x), quad.normal[1] = float(n.y), quad.normal[2] = float(n.z);
    }

    const SLbass* stock_;
    long mode_;
    uint8_t colour_ = 0;
    std::vector<Quad> quads_;
};

} // namespace

bool BassPlanOutline(int32_t nx, int32_t ny, BassOutlinePlan& plan)
{
    const int64_t n = int64_t(nx) * ny;
    // A grid with ny of zero also ends here, ahead of the divisions by ny.
    if (n <= kQuadLimit) {
        plan = {nx, ny, 1, 1, static_cast<int32_t>(n) + 10};
        return true;
    }
    const double d = std::sqrt(double(nx) * kQuadLimit / ny);
    int64_t c = static_cast<int64_t>(d + 0.5), h = c + 1, r = static_cast<int64_t>(ny * d / nx + 0.5);
    int64_t size = (c + h * r) * 2;
    // For 200 by 150 tiles the plan starts at 63 columns and 47 rows with a size of 6142, and
    // shrinks to 46 by 30 with a size of 2912.
    while (size > kQuadLimit) {
        if (c > 1) {
            --c;
            --h;
            if (r > 1)
                --r;
        } else if (r > 1) {
            --r;
        } else {
            return false;
        }
        size = (c + h * r) * 2;
    }
    // The added one makes cells times step exceed the tile count, so the walk over the tiles needs
    // no more cells than planned: 200 / 46 + 1 is 5, which gives 40 columns.
    plan = {static_cast<int32_t>(c), static_cast<int32_t>(r), static_cast<int32_t>(nx / c + 1),
            static_cast<int32_t>(ny / r + 1), static_cast<int32_t>(size) + 10};
    return true;
}

SL_API long slCnvBassToPolygon4(tagSLpolygon4* polygon, SLbass* stock, long mode)
{
    if (!polygon || !BassHasStore(stock))
        return kSlErrGeneral;
    const BassTiles& t = *stock->pTiles;
    BassOutlinePlan plan{};
    if (!BassPlanOutline(t.nTileCntX, t.nTileCntY, plan))
        return kSlErrGeneral;
    OutlineBuilder builder(stock, mode);
    try {
        for (int32_t f = 0; f < t.nTileCntX; f += plan.columnStep) {
            // The last cell is cut at the final tile: 10 columns at step 4 give cells 0 to 4, 4 to
            // 8 and 8 to 9.
            const int32_t g = std::min(f + plan.columnStep, t.nTileCntX - 1);
            for (int32_t l = 0; l < t.nTileCntY; l += plan.rowStep)
                builder.Cell(f, g, l, std::min(l + plan.rowStep, t.nTileCntY - 1));
        }
    } catch (const std::bad_alloc&) {
        slResetPolygon4(polygon, 0);
        return kSlErrNoMemory;
    }
    return builder.Store(polygon);
}
