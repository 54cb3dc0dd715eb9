// The detail records of the picked elements: a point on a stock is traced to the move that
// left it (the grid path pick; on the tile stock the feature search), a picked hole to the
// passes that went down it.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "analysis/hole_list.h"
#include "core/engine_lock.h"
#include "core/program_text.h"
#include "gui_pick.h"
#include "stockengine/stock_engine.h"
#include "sl_vec.h"
#include "view/hole_pick.h"
#include "view/pick_list.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kTiny = 1e-10;
constexpr int kHoleTextChars = 512;

txpos direction(const txpos& from, const txpos& to)
{
    const txpos d{to.x - from.x, to.y - from.y, to.z - from.z};
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return l > kTiny ? txpos{d.x / l, d.y / l, d.z / l} : txpos{0, 0, 0};
}

void setMove(PickDetail& d, const txpos& start, const txpos& end)
{
    d.moveStart = start, d.moveEnd = end;
    d.moveDirection = direction(start, end);
}

// The path pick of the element's point: the move, the tool and where it stood.
bool buildStockDetail(PickElement& e)
{
    const StockEngineSlots& slots = stkSlots();
    if (e.tilePick >= 0) {
        // the replay found the move that cut the point on the stock
        if (!slots.detailOfPick || !slots.detailOfPick(e.tilePick, e.point, &e.detail))
            return false;
        setMove(e.detail, e.detail.moveStart, e.detail.moveEnd);
        return true;
    }
    if (e.ref < 0)
        return false;
    if (!slots.cutDetailAt || !slots.cutDetailAt(e.ref, e.point, &e.detail))
        return false;
    setMove(e.detail, e.detail.moveStart, e.detail.moveEnd);
    return true;
}

// The passes down the element's hole; without a stock detail the hole's first pass gives
// the move and the tool.
bool buildHoleDetail(PickElement& e, bool hasStockDetail)
{
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    if (e.hole < 0 || e.hole >= static_cast<int32_t>(holes.size()))
        return false;
    const HoleRecord& hole = holes[static_cast<size_t>(e.hole)];
    if (!holePickReplay(hole, &e.holeHits))
        return false;
    PickDetail& d = e.detail;
    d.holeEntrance = HoleList::Entrance(hole);
    d.holeDepth = static_cast<double>(hole.zMax - hole.zMin) / 10000.0;
    if (!hasStockDetail) {
        const HoleProcess& first = hole.processes.front();
        d.point = e.point;
        d.tip = first.end;
        d.toolAxis = hole.direction;
        setMove(d, first.start, first.end);
        d.toolRadius = first.toolDiameter / 2;
        if (!e.holeHits.empty()) {
            const PickHoleHit& pass = e.holeHits.front();
            d.toolNumber = pass.toolNumber;
            d.feed = pass.feed, d.spindleSpeed = pass.spindleSpeed;
            d.block = pass.block;
        }
    }
    return true;
}

const PickElement* detailedElement(long index)
{
    const std::vector<PickElement>& list = pickList().elements;
    if (index < 0 || index >= static_cast<long>(list.size()))
        return nullptr;
    const PickElement& e = list[static_cast<size_t>(index)];
    return e.hasDetail ? &e : nullptr;
}

} // namespace

long guiBuildPickDetail()
{
    CEngineLockGuard lock;
    long detailed = 0;
    // one replay finds the moves of every point picked on a tile stock
    const std::vector<PickElement>& list = pickList().elements;
    if (std::any_of(list.begin(), list.end(), [](const PickElement& e) { return !e.hasDetail && e.tilePick >= 0; }))
        if (const auto find = stkSlots().findDetailPicks)
            find();
    for (PickElement& e : pickList().elements) {
        if (!e.hasDetail) {
            const bool stock = buildStockDetail(e);
            const bool hole = buildHoleDetail(e, stock);
            e.hasDetail = stock || hole;
        }
        detailed += e.hasDetail ? 1 : 0;
    }
    return detailed;
}

long guiGetPickDetail(long index, int32_t* kind, int16_t flags[6], int32_t numbers[3], double values[11],
                      txpos points[8])
{
    CEngineLockGuard lock;
    const PickElement* e = detailedElement(index);
    if (!e)
        return kEngFailed;
    const PickDetail& d = e->detail;
    if (kind)
        *kind = static_cast<int32_t>(e->kind);
    if (flags) {
        // normal to the move within 0.001 degrees
        const bool across = slvec::Dot(d.moveDirection, d.moveDirection) > 0.5 &&
                            std::fabs(slvec::Dot(d.toolAxis, d.moveDirection)) <= std::sin(0.001 * kPi / 180);
        const int16_t f[6] = {0, across, d.axisDistance > kTiny, 1, d.aboveCuttingPart, 0};
        std::copy(std::begin(f), std::end(f), flags);
    }
    if (numbers) {
        numbers[0] = d.toolNumber;
        numbers[1] = e->hole >= 0 ? 1 : 0;
        numbers[2] = d.arc ? 1 : 0;
    }
    if (values) {
        const double perRev = std::fabs(d.spindleSpeed) > kTiny ? d.feed / d.spindleSpeed : 0;
        const double roughness = std::fabs(d.toolRadius) > kTiny ? perRev * perRev / (8 * d.toolRadius) : 0;
        const double v[11] = {perRev,         d.feed,      d.spindleSpeed, d.toolRadius, roughness, d.axisDistance,
                              d.holeDepth,    d.arcRadius, 0,              d.heightAboveCut, 0};
        std::copy(std::begin(v), std::end(v), values);
    }
    if (points) {
        const txpos q[8] = {d.tip, d.axisPoint, d.point, d.holeEntrance, d.toolAxis, d.moveDirection, d.moveStart, d.moveEnd};
        std::copy(std::begin(q), std::end(q), points);
    }
    return 0;
}

int64_t pickedBlockPosition(long index)
{
    CEngineLockGuard lock;
    const PickElement* e = detailedElement(index);
    return e && e->detail.block >= 0 ? e->detail.block : 0;
}

const wchar_t* guiGetPickedObj(int32_t* channel)
{
    CEngineLockGuard lock;
    for (long i = static_cast<long>(pickList().elements.size()) - 1; i >= 0; --i)
        if (const int64_t position = pickedBlockPosition(i); position > 0)
            return prgObjectAt(position, channel);
    return prgObjectAt(0, channel);
}

long guiGetPickHole(long index, int32_t* count)
{
    CEngineLockGuard lock;
    const std::vector<PickElement>& list = pickList().elements;
    if (index < 0 || index >= static_cast<long>(list.size()))
        return kEngFailed;
    if (count)
        *count = static_cast<int32_t>(list[static_cast<size_t>(index)].holeHits.size());
    return 0;
}

long guiGetPickHoleDetail(long index, long hole, int32_t* tool, double* feed, double* speed, wchar_t* text1,
                          wchar_t* text2)
{
    CEngineLockGuard lock;
    const PickElement* e = detailedElement(index);
    if (!e)
        return kEngFailed;
    if (hole < 0 || hole >= static_cast<long>(e->holeHits.size()))
        return 0;
    const PickHoleHit& h = e->holeHits[static_cast<size_t>(hole)];
    if (tool)
        *tool = h.toolNumber;
    if (feed)
        *feed = h.feed;
    if (speed)
        *speed = h.spindleSpeed;
    if (text1)
        std::swprintf(text1, kHoleTextChars, L"%.511ls", prgBlockTextAt(h.block, kHoleTextChars - 1).c_str());
    if (text2)
        std::swprintf(text2, kHoleTextChars, L"%.511ls", h.toolName.empty() ? L"-" : h.toolName.c_str());
    return 0;
}
