// Feature pick bookkeeping: the picked features in pick order, the feature mode that turns
// a run into a search for the moves that cut them, and the hit record each found feature
// gets from the move, block and tool that cut it first.
#include "tilestock/tile_feature_pick.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/program_text.h"
#include "gui_work.h"
#include "motion/mof_file.h"
#include "motion/motion_record_kinds.h"
#include "motion/motion_state.h"
#include "sl_bass.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pick.h"
#include "txl_stock.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "txl_magazine.h"
#include "tilestock/tile_pick_detail.h"
#include "tilestock/tile_stock.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr size_t kBlockTextChars = 511;

struct FeaturePickState {
    std::vector<WrkPickEntry> list;
    bool mode = false;
    bool allReached = false;
};

FeaturePickState& state()
{
    static FeaturePickState s;
    return s;
}

bool isFeature(const WrkPickEntry& e) { return (e.flags & kWrkPickFeature) == kWrkPickFeature; }

long featureCount()
{
    long n = 0;
    for (const WrkPickEntry& e : state().list)
        n += isFeature(e) ? 1 : 0;
    return n;
}

// The number-th picked feature (from 1), or null.
WrkPickEntry* featureNumbered(long number)
{
    long n = 0;
    for (WrkPickEntry& e : state().list)
        if (isFeature(e) && ++n == number)
            return &e;
    return nullptr;
}

void forEachTileStock(void (*apply)(SLbass*, long), long value)
{
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w)
        if (SLbass* bass = wrkTileBassOf(w))
            apply(bass, value);
}

// The largest radius of the milling tool's tip profile, or its cutting diameter's half
// when it has no built profile.
double largestRadius(const tagToolList& tool)
{
    const tagToolShape* shape = tool.millShape;
    if (!shape || shape->outlinecount <= 0)
        return tool.GetMaxEdgeDia(false) / 2;
    double r = 0;
    for (int32_t i = 0; i < shape->outlinecount; ++i)
        r = std::max(r, shape->outline[i].x);
    return r;
}

} // namespace

std::unique_ptr<WrkFeatureHit> tileNewFeatureHit(const StockCutMove& move, const txpos& first, const txpos& second,
                                                double distance)
{
    auto hit = std::make_unique<WrkFeatureHit>();
    hit->first = first;
    hit->second = second;
    hit->distance = distance;
    hit->moveStart = move.start;
    hit->moveEnd = move.end;
    // a replay executes the records without the program: the record names its block
    hit->blockPosition = mofBlockInHand();
    hit->blockText = prgBlockTextAt(hit->blockPosition, kBlockTextChars);
    const PathMotion& path = motPathMotion();
    hit->feed = path.feedRate, hit->spindleSpeed = path.spindleSpeed;
    hit->arc = motIsArcKind(motionExecState().kind);
    hit->arcRadius = hit->arc ? motionExecState().radius : 0;
    if (const tagToolList* tool = move.tool) {
        hit->toolNumber = tool->number;
        if (txlIsTurnTool(tool)) {
            hit->turning = true;
        } else if (!tool->IsUserDefToolEx()) {
            hit->radius = largestRadius(*tool);
            hit->diameter = 2 * hit->radius;
            hit->segment = tileToolSegmentAt(tool->millShape, distance);
        }
    }
    return hit;
}

WrkToolSegment tileToolSegmentAt(const tagToolShape* shape, double height)
{
    constexpr double kRangeTolerance = 1e-4;
    WrkToolSegment segment;
    if (!shape || height < 0)
        return segment;
    double low = 0;
    for (int32_t i = 0; i < shape->outlinecount; ++i) {
        const OutlineElm& e = shape->outline[i];
        if (height >= low - kRangeTolerance && height <= e.z + kRangeTolerance)
            return {i, e.kind, e.radius};
        low = e.z;
    }
    segment.index = shape->outlinecount;
    return segment;
}

std::vector<WrkPickEntry>& tilePickList() { return state().list; }

long tileAddFeaturePick(int32_t work)
{
    SLbass* bass = wrkTileBassOf(work);
    txpos point{0, 0, 0}, normal{0, 0, 0};
    // the stock records the pick for its search when the boards give a point there
    if (!bass || slBassPickGetCoord(bass, &point, &normal) != 0)
        return kEngFailed;
    WrkPickEntry entry;
    entry.work = work;
    entry.position = point;
    state().list.push_back(std::move(entry));
    const long number = featureCount();
    slSetFeaturePickNumberBass(bass, number);
    return number;
}

void tileSetFeaturePickMode(bool on)
{
    // a found feature keeps its hit record: the stock reports each pick once
    state().mode = on;
    forEachTileStock(slSetFeatureTargetBass, on ? kBassFeatureTargetPicks : 0);
}

long guiSetFeaturePickMode(long on)
{
    if (!(engState().ncEngineModeFlags & kModeMaskTileStock))
        return kEngFailed;
    tileSetFeaturePickMode(on != 0);
    return 0;
}

bool tileFeaturePickMode() { return state().mode; }

bool tileAllFeaturesReached() { return state().allReached; }

void tileClearFeaturePicks()
{
    tileSetFeaturePickMode(false);
    state().list.clear();
    state().allReached = false;
    tileClearDetailPicks();
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w)
        slBassFeatureFree(wrkTileBassOf(w));
}

void wrkTileFeaturePick(TXLstock* stock, const StockCutMove& move)
{
    SLbass* bass = stock ? stock->bass : nullptr;
    if (!bass)
        return;
    long number = 0;
    txpos first{0, 0, 0}, second{0, 0, 0};
    double distance = -1;
    while (slGetDataFeaturePickBass(bass, &number, &first, &second, &distance)) {
        if (tileDetailPickFound(number, move, first, second, distance))
            continue;
        if (number < 1 || number > static_cast<long>(state().list.size()))
            break;
        WrkPickEntry* entry = featureNumbered(number);
        if (!entry)
            break;
        if (!entry->hit)
            entry->hit = tileNewFeatureHit(move, first, second, distance);
        entry->position = first;
        entry->hit->done = true;
        entry->isHit = true;
    }
    bool all = true;
    for (const WrkPickEntry& e : state().list)
        if (isFeature(e) && !e.hit)
            all = false;
    if (all)
        state().allReached = true;
}
