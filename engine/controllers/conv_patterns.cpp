// The conversational pattern points: a grid walked in meander order or around its border,
// optionally turned about its start point, and points spaced on a circle. The list keeps its
// storage between patterns; only patternFreePoints releases it.
#include "controllers/conv_patterns.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/planes.h"
#include "tx_math.h"

namespace {

// Collects the points of a pattern in a single shared list. patternStartPoints has to come first,
// since the grid and circle functions append to what is there; they take slots from
// patternNextPoint, stop when it returns null, and then record the plane. Readers must go by
// patternPointCount, because the storage may still hold points of an earlier, longer pattern.
constexpr double kRadians = kPi / 180.0;
constexpr int32_t kPatternMessageFunction = 33;

struct PointList {
    std::vector<PatternPoint> points;
    int32_t count = 0;
    int32_t planeCode = 0;
    bool limitReported = false;
};

PointList& list()
{
    static PointList l;
    return l;
}

// Adds one grid point, turned by the rotation about the start point; false once the list is
// full, which ends the pattern.
bool addGridPoint(const GridPatternRequest& r, double x, double y)
{
    PatternPoint* p = patternNextPoint();
    if (!p)
        return false;
    if (std::fabs(r.rotation) <= 1e-10) {
        *p = {x, y, 0.0};
        return true;
    }
    // The offset ox, oy turns along with the grid: with the start at 0, 0 and 90 degrees, the
    // point 10, 0 goes to 0, 10.
    const double a = r.rotation * kRadians, dx = x - r.x0, dy = y - r.y0;
    *p = {r.x0 + dx * std::cos(a) - dy * std::sin(a), r.y0 + dx * std::sin(a) + dy * std::cos(a), 0.0};
    return true;
}

void patternGridFull(const GridPatternRequest& r, int32_t ny)
{
    for (int32_t row = 0; row < ny; ++row) {
        const double y = r.y0 + r.oy + row * r.py;
        for (int32_t i = 0; i < r.nx; ++i) {
            // Odd rows run backwards: with nx 3 the columns go 0, 1, 2 and then 2, 1, 0.
            const int32_t column = row % 2 == 0 ? i : r.nx - 1 - i;
            if (!addGridPoint(r, r.x0 + r.ox + column * r.px, y))
                return;
        }
    }
}

// The border once around; a single row is one pass (it has no top row of its own).
void patternGridFrame(const GridPatternRequest& r, int32_t ny)
{
    const double left = r.x0 + r.ox, bottom = r.y0 + r.oy;
    const double right = left + (r.nx - 1) * r.px, top = bottom + (ny - 1) * r.py;
    for (int32_t i = 0; i < r.nx; ++i)
        if (!addGridPoint(r, left + i * r.px, bottom))
            return;
    if (ny == 1)
        return;
    // Leaves out both corners, which belong to the bottom and top rows. A 3 by 3 frame has 3 + 1 +
    // 3 + 1 = 8 points.
    for (int32_t j = 1; j < ny - 1; ++j)
        if (!addGridPoint(r, right, bottom + j * r.py))
            return;
    for (int32_t i = r.nx - 1; i >= 0; --i)
        if (!addGridPoint(r, left + i * r.px, top))
            return;
    // With a single column the left side is the right side, whose points are already in.
    if (r.nx > 1)
        for (int32_t j = ny - 2; j >= 1; --j)
            if (!addGridPoint(r, left, bottom + j * r.py))
                return;
}

} // namespace

void patternGridPoints(const GridPatternRequest& request)
{
    if (request.nx < 1)
        return;
    const int32_t ny = request.ny < 1 ? 1 : request.ny;
    if (request.frame)
        patternGridFrame(request, ny);
    else
        patternGridFull(request, ny);
    patternSetPlaneCode(request.planeCode);
}

void patternCirclePoints(const CirclePatternRequest& request)
{
    if (request.n < 1)
        return;
    for (int32_t i = 0; i < request.n; ++i) {
        PatternPoint* p = patternNextPoint();
        if (!p)
            break;
        // Each angle is computed from the start, not added up, so rounding does not build up
        // around the circle.
        const double a = (request.start + i * request.step) * kRadians;
        *p = {request.cx + request.r * std::cos(a), request.cy + request.r * std::sin(a), 0.0};
    }
    patternSetPlaneCode(request.planeCode);
}

// The pointer holds only until the next call, as growing the vector may move the points.
PatternPoint* patternNextPoint()
{
    PointList& l = list();
    if (l.count >= kPatternPointLimit) {
        if (!l.limitReported)
            ncReportBlockMessage(kMsgPatternValues, kPatternMessageFunction);
        l.limitReported = true;
        return nullptr;
    }
    if (static_cast<size_t>(l.count) >= l.points.size())
        l.points.emplace_back();
    PatternPoint& p = l.points[static_cast<size_t>(l.count++)];
    p = PatternPoint{};
    return &p;
}

void patternStartPoints()
{
    list().count = 0;
    list().planeCode = 0;
    list().limitReported = false;
}

void patternFreePoints()
{
    list() = PointList{};
}

void patternSetPlaneCode(int32_t code)
{
    if (code >= kPlaneCodeXY && code <= kPlaneCodeYZ) {
        list().planeCode = code;
        return;
    }
    // Any other code, such as a request's default 0, takes the plane in force at this moment.
    const int32_t plane = ncModal().planeCode;
    list().planeCode = plane == kPlaneZX ? kPlaneCodeZX : plane == kPlaneYZ ? kPlaneCodeYZ : kPlaneCodeXY;
}

int32_t patternPlaneCode() { return list().planeCode; }

int32_t patternPointCount() { return list().count; }

// The index must lie from 0 to below patternPointCount(); it is not checked.
const PatternPoint& patternPointAt(int32_t index) { return list().points[static_cast<size_t>(index)]; }
