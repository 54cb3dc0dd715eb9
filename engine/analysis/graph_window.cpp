// The cutting graph window over the cut-volume records.
#include "analysis/graph_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/cut_graph.h"
#include "core/engine_lock.h"
#include "gui_graph.h"
#include "core/engine_status.h"

namespace {

constexpr size_t kMostRecordsForCsv = 65000;
constexpr long kHorizontalFirst = 0, kHorizontalLast = 2, kVerticalFirst = 3, kVerticalLast = 8;
constexpr int kPointPick = 0, kIntervalPick = 1, kNoPick = -1; // pick modes, not statuses
constexpr size_t kNothing = static_cast<size_t>(-1);

struct GraphWindow {
    long horizontal = kHorizontalFirst, vertical = kVerticalFirst;
    long tool = 0;
    long pickMode = kNoPick;
    size_t point = kNothing, first = kNothing, second = kNothing;
    bool band = false;
    double bandFrom = 0, bandTo = 0;
};

GraphWindow& window()
{
    static GraphWindow w;
    return w;
}

// The records the window shows: those of its tool, in run order.
std::vector<const CutGraphRecord*> shownRecords()
{
    std::vector<const CutGraphRecord*> shown;
    const long tool = window().tool;
    for (const CutGraphRecord& r : graphRecords())
        if (tool == 0 || r.tool == tool)
            shown.push_back(&r);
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
    if (from)
        *from = w.bandFrom;
    if (to)
        *to = w.bandTo;
    return w.band;
}

long guiCheckListCntGraph()
{
    CEngineLockGuard lock;
    return graphRecordCount() > kMostRecordsForCsv ? kEngFailed : 0;
}

long guiGetTotalValueGraph(double* volume, double* minutes)
{
    if (!volume || !minutes)
        return kEngFailed;
    CEngineLockGuard lock;
    double v = 0, seconds = 0;
    for (const CutGraphRecord* r : shownRecords()) {
        v += r->volume;
        seconds += r->seconds;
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
    if (horizontal && *horizontal >= kHorizontalFirst && *horizontal <= kHorizontalLast)
        w.horizontal = *horizontal;
    if (vertical && *vertical >= kVerticalFirst && *vertical <= kVerticalLast)
        w.vertical = *vertical;
}

void guiSetToolNumGraph(long tool)
{
    CEngineLockGuard lock;
    GraphWindow& w = window();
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
    forgetPicks();
    if (mode != kPointPick && mode != kIntervalPick)
        return 0;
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
    const bool interval = block->flags[0] == 1;
    *block = tagGUIPackParams{};
    CEngineLockGuard lock;
    const GraphWindow& w = window();
    const std::vector<const CutGraphRecord*> shown = shownRecords();
    const auto valid = [&](size_t i) { return i != kNothing && i < shown.size(); };
    if (!interval) {
        if (!valid(w.point))
            return kEngFailed;
        const CutGraphRecord& r = *shown[w.point];
        block->dbls[0] = r.volume;
        block->dbls[2] = r.seconds;
        block->dbls[3] = r.length;
        block->dbls[4] = r.tool;
        block->dbls[6] = r.spindleSpeed;
        block->dbls[7] = r.feed;
        block->dbls[8] = r.spindleSpeed != 0 ? r.feed / r.spindleSpeed : 0;
        for (size_t i = 0; i <= w.point; ++i) {
            block->dbls[9] += shown[i]->volume;
            block->dbls[10] += shown[i]->seconds;
        }
        return 0;
    }
    if (!valid(w.first) && !valid(w.second))
        return kEngFailed;
    if (valid(w.first)) {
        block->flags[0] = 1;
        block->dbls[0] = shown[w.first]->volume;
        block->dbls[4] = shown[w.first]->tool;
    }
    if (valid(w.second)) {
        block->flags[1] = 1;
        block->dbls[1] = shown[w.second]->volume;
        block->dbls[5] = shown[w.second]->tool;
    }
    if (valid(w.first) && valid(w.second))
        for (size_t i = std::min(w.first, w.second); i <= std::max(w.first, w.second); ++i) {
            block->dbls[10] += shown[i]->volume;
            block->dbls[11] += shown[i]->seconds;
        }
    return 0;
}

void guiShowUserRectGraph(const tagGUIPackParams* block)
{
    CEngineLockGuard lock;
    GraphWindow& w = window();
    w.band = block && block->flags[0] == 1 && std::isfinite(block->dbls[0]) && std::isfinite(block->dbls[1]);
    if (w.band) {
        w.bandFrom = block->dbls[0];
        w.bandTo = block->dbls[1];
    }
}
