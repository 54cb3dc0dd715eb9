// The cutting graph window over the cut-volume records.
#include "analysis/graph_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "analysis/cut_graph.h"
#include "core/engine_lock.h"
#include "core/program_text.h"
#include "gui_graph.h"
#include "core/engine_status.h"

namespace {

// Turns the cut-volume records into a curve of one quantity against summed time or length, draws
// it with OpenGL and answers picks and totals on it. The functions meet in one static window
// state, used under the engine lock, which holds codes and indices and no copies of records. Each
// drawing or pick rebuilds the shown list from the records. A mouse pick goes from pixel to
// nearest point to an index in that list, and the result functions turn the index back into a
// record. A pick mode must be on before a pick is taken, and a change of tool or mode drops the
// picks.
constexpr size_t kMostRecordsForCsv = 65000;
// Both ends are inclusive. The setter ignores a code outside its range, so that axis keeps its
// earlier code.
constexpr long kHorizontalFirst = 0, kHorizontalLast = 2, kVerticalFirst = 3, kVerticalLast = 8;
constexpr int kPointPick = 0, kIntervalPick = 1, kNoPick = -1; // pick modes, not statuses
// The largest size_t is never below a list's size, so a plain range check already rejects it.
constexpr size_t kNothing = static_cast<size_t>(-1);
// The codes without a name fall to the default branches: horizontal 0 sums seconds, vertical 3
// gives the record's own volume.
constexpr long kHorizontalMinutes = 1, kHorizontalLength = 2;
constexpr long kVerticalRate = 4, kVerticalFeed = 5, kVerticalFeedPerTurn = 6, kVerticalSpeed = 7,
               kVerticalSummedVolume = 8;
constexpr double kMargin = 0.05; // of the drawing on each side, so the extremes stay visible

struct GraphWindow {
    long horizontal = kHorizontalFirst, vertical = kVerticalFirst;
    // 0 shows the records of all tools.
    long tool = 0;
    long pickMode = kNoPick;
    // Indices into the shown list, not into graphRecords(): they mean something only for the tool
    // they were picked under.
    size_t point = kNothing, first = kNothing, second = kNothing;
    bool band = false;
    double bandFrom = 0, bandTo = 0;
};

GraphWindow& window()
{
    static GraphWindow w;
    return w;
}

bool isShown(const CutGraphRecord& r) { return window().tool == 0 || r.tool == window().tool; }

// The indices of the records the window shows: those of its tool, in run order.
std::vector<size_t> shownRecords()
{
    // The index also counts hidden records: with tools 1, 2, 1 and tool 1 shown the list is {0,
    // 2}, so pick 1 leads to record 2.
    std::vector<size_t> shown;
    size_t index = 0;
    for (const CutGraphRecord& r : graphRecords()) {
        if (isShown(r))
            shown.push_back(index);
        ++index;
    }
    return shown;
}

void forgetPicks()
{
    GraphWindow& w = window();
    w.point = w.first = w.second = kNothing;
}

} // namespace

bool graphPickShownRecord(size_t index)
{
    CEngineLockGuard lock;
    GraphWindow& w = window();
    if (w.pickMode == kNoPick || index >= shownRecords().size())
        return false;
    // Once both interval ends are set only the second moves: picks 4, 9 and 6 leave first at 4 and
    // second at 6.
    if (w.pickMode == kPointPick)
        w.point = index;
    else if (w.first == kNothing)
        w.first = index;
    else
        w.second = index;
    return true;
}

void graphResetWindow()
{
    CEngineLockGuard lock;
    window() = GraphWindow{};
}

bool graphUserBand(double* from, double* to)
{
    CEngineLockGuard lock;
    const GraphWindow& w = window();
    // Either pointer may be null. The limits are written for a hidden band too, so the return
    // value decides whether they count.
    if (from)
        *from = w.bandFrom;
    if (to)
        *to = w.bandTo;
    return w.band;
}

long guiCheckListCntGraph()
{
    CEngineLockGuard lock;
    // Exactly 65000 records still pass; 65001 fail.
    return graphRecordCount() > kMostRecordsForCsv ? kEngFailed : 0;
}

long guiGetTotalValueGraph(double* volume, double* minutes)
{
    if (!volume || !minutes)
        return kEngFailed;
    CEngineLockGuard lock;
    // Summed in seconds and converted once at the end: 90 s gives 1.5 min. Only the shown tool's
    // records count.
    double v = 0, seconds = 0;
    for (const CutGraphRecord& r : graphRecords())
        if (isShown(r)) {
            v += r.volume;
            seconds += r.seconds;
        }
    *volume = v;
    *minutes = seconds / 60.0;
    return 0;
}

void guiGetUnitGraph(long* horizontal, long* vertical)
{
    CEngineLockGuard lock;
    if (horizontal)
        *horizontal = window().horizontal;
    if (vertical)
        *vertical = window().vertical;
}

void guiSetUnitGraph(const long* horizontal, const long* vertical)
{
    CEngineLockGuard lock;
    GraphWindow& w = window();
    // Each axis is set on its own: a null pointer or a bad code for one does not stop the other.
    if (horizontal && *horizontal >= kHorizontalFirst && *horizontal <= kHorizontalLast)
        w.horizontal = *horizontal;
    if (vertical && *vertical >= kVerticalFirst && *vertical <= kVerticalLast)
        w.vertical = *vertical;
}

void guiSetToolNumGraph(long tool)
{
    CEngineLockGuard lock;
    GraphWindow& w = window();
    // Setting the same tool again returns here, so its picks survive.
    if (tool < 0 || tool == w.tool)
        return;
    w.tool = tool;
    forgetPicks(); // the picks were indices of the other tool's records
}

long guiGetToolNumGraph()
{
    CEngineLockGuard lock;
    return window().tool;
}

long guiSetPickModeGraph(long mode)
{
    CEngineLockGuard lock;
    GraphWindow& w = window();
    // The picks go before the mode is checked, so an unknown code clears them as well while the
    // mode stays as it was.
    forgetPicks();
    if (mode != kPointPick && mode != kIntervalPick)
        return 0;
    // Choosing the active mode again switches picking off. The result is 1 only when a mode is on
    // afterwards because of this call.
    if (w.pickMode == mode) {
        w.pickMode = kNoPick;
        return 0;
    }
    w.pickMode = mode;
    return 1;
}

long guiGetPickResultGraph(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    // The request flag shares the block with the answer, so it must be read before the block is
    // zeroed.
    const bool interval = block->flags[0] == 1;
    *block = tagGUIPackParams{};
    CEngineLockGuard lock;
    const GraphWindow& w = window();
    const std::vector<size_t> shown = shownRecords();
    const CutGraphRecords& records = graphRecords();
    // The records can have changed since the pick, so an index is checked against the list as it
    // is now.
    const auto valid = [&](size_t i) { return i != kNothing && i < shown.size(); };
    if (!interval) {
        if (!valid(w.point))
            return kEngFailed;
        const CutGraphRecord r = records[shown[w.point]];
        block->dbls[0] = r.volume;
        block->dbls[2] = r.seconds;
        block->dbls[3] = r.length;
        block->dbls[4] = r.tool;
        block->dbls[6] = r.spindleSpeed;
        block->dbls[7] = r.feed;
        // Feed per turn: 300 at 1500 turns gives 0.2. A stopped spindle gives 0 instead of a
        // division by zero.
        block->dbls[8] = r.spindleSpeed != 0 ? r.feed / r.spindleSpeed : 0;
        // Sums from the first shown record up to and including the picked one. They start at 0
        // because the block was cleared.
        for (size_t i = 0; i <= w.point; ++i) {
            const CutGraphRecord before = records[shown[i]];
            block->dbls[9] += before.volume;
            block->dbls[10] += before.seconds;
        }
        return 0;
    }
    if (!valid(w.first) && !valid(w.second))
        return kEngFailed;
    // One picked end is enough for an answer; the flags tell the caller which ends are filled.
    if (valid(w.first)) {
        block->flags[0] = 1;
        const CutGraphRecord first = records[shown[w.first]];
        block->dbls[0] = first.volume;
        block->dbls[4] = first.tool;
    }
    if (valid(w.second)) {
        block->flags[1] = 1;
        const CutGraphRecord second = records[shown[w.second]];
        block->dbls[1] = second.volume;
        block->dbls[5] = second.tool;
    }
    // The ends may be picked in either order and both are included: picks 7 and 4 sum records 4,
    // 5, 6 and 7.
    if (valid(w.first) && valid(w.second))
        for (size_t i = std::min(w.first, w.second); i <= std::max(w.first, w.second); ++i) {
            const CutGraphRecord between = records[shown[i]];
            block->dbls[10] += between.volume;
            block->dbls[11] += between.seconds;
        }
    return 0;
}

void guiShowUserRectGraph(const tagGUIPackParams* block)
{
    CEngineLockGuard lock;
    GraphWindow& w = window();
    // A null block hides the band, and so does a limit that is not finite, which would spoil the
    // extents.
    w.band = block && block->flags[0] == 1 && std::isfinite(block->dbls[0]) && std::isfinite(block->dbls[1]);
    if (w.band) {
        w.bandFrom = block->dbls[0];
        w.bandTo = block->dbls[1];
    }
}

namespace {

// The summed volume comes from the caller because it depends on the records before this one.
double quantity(const CutGraphRecord& r, long vertical, double summedVolume)
{
    switch (vertical) {
    case kVerticalRate: return r.seconds > 0 ? r.volume / r.seconds : 0;
    case kVerticalFeed: return r.feed;
    case kVerticalFeedPerTurn: return r.spindleSpeed != 0 ? r.feed / r.spindleSpeed : 0;
    case kVerticalSpeed: return r.spindleSpeed;
    case kVerticalSummedVolume: return summedVolume;
    default: return r.volume;
    }
}

struct Extent {
    // Starting at 0 keeps the origin, and so both axes, inside the drawing: values 5 to 20 widen
    // to -1 to 21.
    double low = 0, high = 0;
    void take(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // With a margin, and a unit span where everything is one value.
    void widen()
    {
        // The span is never zero, so glOrtho and the pixel scaling in guiPickGraph have something
        // to divide by.
        const double span = high > low ? high - low : 1.0;
        low -= span * kMargin;
        high += span * kMargin;
    }
};

void drawBand(double from, double to, const Extent& x)
{
    glColor3f(1.0f, 0.9f, 0.6f);
    glBegin(GL_QUADS);
    glVertex2d(x.low, from);
    glVertex2d(x.high, from);
    glVertex2d(x.high, to);
    glVertex2d(x.low, to);
    glEnd();
}

void drawAxes(const Extent& x, const Extent& y)
{
    glColor3f(0.3f, 0.3f, 0.3f);
    glBegin(GL_LINES);
    glVertex2d(x.low, 0);
    glVertex2d(x.high, 0);
    glVertex2d(0, y.low);
    glVertex2d(0, y.high);
    glEnd();
}

void drawPoints(const std::vector<GraphPoint>& points)
{
    glColor3f(0.0f, 0.3f, 0.8f);
    glBegin(GL_LINE_STRIP);
    for (const GraphPoint& p : points)
        glVertex2d(p.x, p.y);
    glEnd();
    glPointSize(3.0f);
    glBegin(GL_POINTS);
    for (const GraphPoint& p : points)
        glVertex2d(p.x, p.y);
    glEnd();
}

// What the drawing spans: the points and the band when it is shown, with the margin.
void drawnExtents(const std::vector<GraphPoint>& points, Extent& x, Extent& y)
{
    // Drawing and picking both scale by these extents. They must stay the same for both, or a
    // click would find another point than the one seen.
    for (const GraphPoint& p : points) {
        x.take(p.x);
        y.take(p.y);
    }
    double bandFrom = 0, bandTo = 0;
    // The limits need no order, since each is taken on its own.
    if (graphUserBand(&bandFrom, &bandTo)) {
        y.take(bandFrom);
        y.take(bandTo);
    }
    x.widen();
    y.widen();
}

} // namespace

std::vector<GraphPoint> graphShownPoints()
{
    CEngineLockGuard lock;
    const GraphWindow& w = window();
    std::vector<GraphPoint> points;
    double along = 0, volume = 0;
    for (const CutGraphRecord& r : graphRecords()) {
        if (!isShown(r))
            continue;
        // Added before the point is stored, so x is the record's end: 30 s and 90 s in minutes
        // give 0.5 and 2.
        along += w.horizontal == kHorizontalLength    ? r.length
                 : w.horizontal == kHorizontalMinutes ? r.seconds / 60.0
                                                      : r.seconds;
        volume += r.volume;
        points.push_back({along, quantity(r, w.vertical, volume)});
    }
    return points;
}

long guiDrawGraph(long width, long height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // The points are copied under the lock; the drawing then works on the copy without holding it.
    const std::vector<GraphPoint> points = graphShownPoints();
    double bandFrom = 0, bandTo = 0;
    const bool band = graphUserBand(&bandFrom, &bandTo);
    Extent x, y;
    drawnExtents(points, x, y);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without the depth test the later drawing covers the earlier, hence the order band, axes,
    // points.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x.low, x.high, y.low, y.high, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (band)
        drawBand(bandFrom, bandTo, x);
    drawAxes(x, y);
    drawPoints(points);
    glFlush();
    return static_cast<long>(points.size());
}

long guiPickGraph(long x, long y, long width, long height)
{
    if (width <= 0 || height <= 0)
        return kEngFailed;
    const std::vector<GraphPoint> points = graphShownPoints();
    if (points.empty())
        return kEngFailed;
    Extent ex, ey;
    drawnExtents(points, ex, ey);
    // nearest on the screen, so a steep axis does not outweigh a flat one
    const double px = x + 0.5, py = y + 0.5;
    size_t nearest = 0;
    double best = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double sx = (points[i].x - ex.low) / (ex.high - ex.low) * static_cast<double>(width);
        // Window pixels count down from the top while the graph's y grows upwards, so y is
        // measured from the high end. For extents -1 to 21 on 220 pixels, y = 10 lies at pixel
        // 110.
        const double sy = (ey.high - points[i].y) / (ey.high - ey.low) * static_cast<double>(height);
        const double d = (sx - px) * (sx - px) + (sy - py) * (sy - py);
        // The first point sets the distance to beat; of equally near points the earliest stays.
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    // The index is checked again under the lock, and the pick fails when no pick mode is on.
    return graphPickShownRecord(nearest) ? 0 : kEngFailed;
}

const wchar_t* guiGetGraphObj(int32_t* channel)
{
    CEngineLockGuard lock;
    const GraphWindow& w = window();
    const std::vector<size_t> shown = shownRecords();
    // Without a valid point pick the object at position 0 is asked for.
    return prgObjectAt(w.pickMode == kPointPick && w.point < shown.size() ? graphRecords()[shown[w.point]].blockPosition : 0,
                       channel);
}
