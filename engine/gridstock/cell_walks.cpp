// The integer cell walks along a straight line and along a move of the current tool mask,
// positions held in thousandths of a cell.
#include "gridstock/cell_walks.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Nearest cell of a position in thousandths, halves away from zero.
int32_t cellOf(int32_t a)
{
    // Division truncates toward zero, so the half must carry the sign of a: 1499 gives 1, 1500
    // gives 2 and -1500 gives -2.
    const int32_t shifted = a >= 0 ? a + 500 : a - 500;
    return shifted / 1000;
}

// Dividing by this extent makes the longer axis advance exactly 1000 per pass, one cell, and the
// other axis at most that. It is 0 for a purely vertical line, which callers must handle before
// dividing.
int32_t longerExtent(int32_t dx, int32_t dy) { return std::max(std::abs(dx), std::abs(dy)); }

// ax, ay and az hold the exact position in thousandths, cur the rounded cell; left counts the
// steps still to be returned.
struct UnitWalker {
    CellPos end{}, cur{};
    int32_t ax = 0, ay = 0, az = 0;
    int32_t sx = 0, sy = 0, sz = 0;
    int32_t left = 0;
    bool xNext = true;
};

struct StrideWalker {
    CellPos cur{};
    int32_t ax = 0, ay = 0, az = 0;
    int32_t sx = 0, sy = 0, sz = 0;
    int32_t left = 0;
};

UnitWalker& unitWalker()
{
    // One state shared by all callers and threads: a new Begin overwrites a running walk, and the
    // returned pointers point into it. The stride walker has its own state, so the two kinds can
    // run side by side.
    static UnitWalker w;
    return w;
}

StrideWalker& strideWalker()
{
    static StrideWalker w;
    return w;
}

// Accumulator state of the array walks.
struct Accumulators {
    // ax to az are positions in thousandths, sx to sz their change per pass, and x to z the last
    // rounded cell. Positions times 1000 must fit 32 bits, which limits coordinates to about 2.1
    // million.
    int32_t ax, ay, az;
    int32_t sx, sy, sz;
    int32_t x, y, z;

    Accumulators(int32_t x0, int32_t y0, int32_t z0, int32_t dx, int32_t dy, int32_t dz, int32_t n, int32_t k)
        : ax(x0 * 1000), ay(y0 * 1000), az(z0 * 1000), sx(dx * 1000 / n * k), sy(dy * 1000 / n * k),
          sz(dz * 1000 / n * k), x(x0), y(y0), z(z0)
    {
    }
    // Advances one pass and returns the rounded change.
    CellStep advance()
    {
        ax += sx, ay += sy, az += sz;
        // The step is the difference of two rounded positions, so the steps always add up to the
        // rounded position and rounding errors do not pile up.
        const CellStep s{cellOf(ax) - x, cellOf(ay) - y, cellOf(az) - z};
        x += s.dx, y += s.dy, z += s.dz;
        return s;
    }
};

} // namespace

ToolMaskView& grdCurrentToolMask()
{
    // Starts with a null cell pointer and must be filled before grdLineStepsOnToolMask is called.
    static ToolMaskView mask;
    return mask;
}

const CellPos* grdLineStepBegin(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1)
{
    UnitWalker& w = unitWalker();
    w.end = {x1, y1, z1};
    w.cur = {x0, y0, z0};
    w.xNext = true;
    const int32_t dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    // One step per unit of x and of y, because no step moves both. With no such distance the start
    // is returned and Next gives null at once, even if z differs.
    w.left = std::abs(dx) + std::abs(dy);
    if (w.left == 0)
        return &w.cur;
    const int32_t n = longerExtent(dx, dy);
    w.sx = dx * 1000 / n;
    w.sy = dy * 1000 / n;
    // Half the rate of x and y, since z advances on every turn and x and y take turns: dz 10 over
    // n 5 adds 1000 per turn, 2000 per pair.
    w.sz = dz * 500 / n;
    w.ax = x0 * 1000, w.ay = y0 * 1000, w.az = z0 * 1000;
    return &w.cur;
}

const CellPos* grdLineStepNext()
{
    UnitWalker& w = unitWalker();
    if (w.left < 1)
        return nullptr;
    // Advances the axes in turn until one rounds to a new cell. From (0,0) to (3,1) this gives
    // (1,0), (2,0), (2,1), (3,1).
    for (bool moved = false; !moved;) {
        w.az += w.sz;
        w.cur.z = cellOf(w.az);
        // Both references are bound before xNext flips, so they stay on the axis being advanced.
        int32_t& acc = w.xNext ? w.ax : w.ay;
        int32_t& coord = w.xNext ? w.cur.x : w.cur.y;
        acc += w.xNext ? w.sx : w.sy;
        w.xNext = !w.xNext;
        if (cellOf(acc) != coord) {
            coord = cellOf(acc);
            moved = true;
        }
    }
    if (w.left == 1)
        w.cur = w.end; // the last cell is the end cell, whatever the rounding gave
    --w.left;
    return &w.cur;
}

const CellPos* grdLineStride3Begin(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1)
{
    StrideWalker& w = strideWalker();
    const int32_t dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    const int32_t n = longerExtent(dx, dy);
    w.left = n / 3;
    // Under three cells there is no stride to take; the end is returned directly and Next gives
    // null. This also keeps n = 0 away from the division.
    if (w.left == 0) {
        w.cur = {x1, y1, z1};
        return &w.cur;
    }
    w.cur = {x0, y0, z0};
    // Dividing before multiplying triples the truncation: dy 3 over n 7 gives 428 * 3 = 1284.
    w.sx = dx * 1000 / n * 3, w.sy = dy * 1000 / n * 3, w.sz = dz * 1000 / n * 3;
    w.ax = x0 * 1000, w.ay = y0 * 1000, w.az = z0 * 1000;
    return &w.cur;
}

const CellPos* grdLineStride3Next()
{
    StrideWalker& w = strideWalker();
    if (w.left <= 0)
        return nullptr;
    w.ax += w.sx, w.ay += w.sy, w.az += w.sz;
    w.cur = {w.ax / 1000, w.ay / 1000, w.az / 1000};
    --w.left;
    return &w.cur;
}

int32_t grdLineStepChanges(CellStep* steps, int32_t capacity, int32_t x0, int32_t y0, int32_t z0, int32_t x1,
                           int32_t y1, int32_t z1)
{
    if (capacity < 2)
        return 0; // no room for the first step and the move
    const int32_t dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    steps[0] = {0, 0, 0};
    const int32_t units = std::abs(dx) + std::abs(dy);
    if (units == 0) {
        steps[1] = {0, 0, dz};
        return 2;
    }
    Accumulators a(x0, y0, z0, dx, dy, dz, longerExtent(dx, dy), 1);
    int32_t count = 1, free = capacity - 1;
    const auto put = [&](CellStep s) {
        steps[count++] = s;
        --free;
        // Ends the walk after one record per unit of x and y, or when the buffer is full. The
        // endless loop below relies on it, and on the longer axis moving in each pass.
        return count - 1 >= units || free <= 0;
    };
    for (;;) {
        const CellStep s = a.advance();
        int32_t ez = s.dz;
        if (s.dx != 0) {
            if (put({s.dx, 0, ez}))
                return count;
            // A diagonal pass is split into an x and a y record, and the height change goes with
            // the first only. (0,0,0) to (2,1,4) gives {1,0,2}, {0,1,0}, {1,0,2}.
            ez = 0;
        }
        if (s.dy != 0 && put({0, s.dy, ez}))
            return count;
    }
}

int32_t grdLineSteps(CellStep* steps, int32_t capacity, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                     int32_t z1)
{
    if (capacity < 2)
        return 0; // no room for the first step and the move
    const int32_t dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    steps[0] = {0, 0, 0};
    const int32_t n = longerExtent(dx, dy);
    if (n == 0) {
        steps[1] = {0, 0, dz};
        return 2;
    }
    Accumulators a(x0, y0, z0, dx, dy, dz, n, 1);
    int32_t count = 1;
    // Diagonal moves stay one record, so a full walk writes n + 1 records; a smaller buffer cuts
    // it short.
    for (int32_t pass = 0; pass < n && count < capacity; ++pass)
        steps[count++] = a.advance();
    return count;
}

int32_t grdLineStepsBy(CellStep* steps, int32_t capacity, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                       int32_t z1, int32_t k)
{
    if (capacity < 2)
        return 0; // no room for the first step and the move
    const int32_t dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    const int32_t n = longerExtent(dx, dy);
    // A k of 0 or less gives no strides, so the whole move goes into one record.
    const int32_t strides = k > 0 ? n / k : 0;
    if (strides == 0) {
        if (capacity <= 2)
            return 0;
        steps[0] = {0, 0, 0};
        steps[1] = {dx, dy, dz};
        return 2;
    }
    if (strides > capacity)
        return 0;
    Accumulators a(x0, y0, z0, dx, dy, dz, n, k);
    steps[0] = {0, 0, 0};
    int32_t count = 1;
    for (int32_t pass = 0; pass < strides && count < capacity; ++pass)
        steps[count++] = a.advance();
    // Closes the remainder that whole strides leave: 10 cells by 3 gives three strides to 9 and a
    // last step of 1. It is left out when the buffer is full.
    if (count < capacity && (a.x != x1 || a.y != y1 || a.z != z1))
        steps[count++] = {x1 - a.x, y1 - a.y, z1 - a.z};
    return count;
}

int32_t grdLineStepsOnToolMask(CellStep* steps, int32_t* shadeSteps, int32_t capacity, int32_t x0, int32_t y0,
                               int32_t /*z0*/, int32_t x1, int32_t y1, int32_t /*z1*/)
{
    if (capacity < 2)
        return 0; // no room for the first step and the move
    const ToolMaskView& mask = grdCurrentToolMask();
    const auto at = [&](int32_t x, int32_t y) -> const ToolMaskCell& {
        // The border shifts the index so that coordinates down to -border are valid. Nothing
        // checks the range here, but the walked cells stay within the rectangle of the two end
        // points, so those must lie in the mask.
        return mask.cells[(y + mask.border) * mask.width + mask.border + x];
    };
    int32_t h = at(x0, y0).height, s = at(x0, y0).shade;
    steps[0] = {0, 0, 0};
    shadeSteps[0] = 0;
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const int32_t n = longerExtent(dx, dy);
    if (n == 0) {
        steps[1] = {0, 0, at(x1, y1).height - h};
        shadeSteps[1] = at(x1, y1).shade - s;
        return 2;
    }
    Accumulators a(x0, y0, 0, dx, dy, 0, n, 1);
    int32_t count = 1;
    for (int32_t pass = 0; pass < n && count < capacity; ++pass, ++count) {
        const CellStep move = a.advance();
        const ToolMaskCell& c = at(a.x, a.y);
        // An uncovered cell adds no change and leaves h and s alone, so the next covered cell is
        // measured against the last covered one: heights 5, uncovered, 9 give steps 0 and 4.
        if (c.shade == 0) {
            steps[count] = {move.dx, move.dy, 0};
            shadeSteps[count] = 0;
            continue;
        }
        steps[count] = {move.dx, move.dy, c.height - h};
        shadeSteps[count] = c.shade - s;
        h = c.height, s = c.shade;
    }
    return count;
}
