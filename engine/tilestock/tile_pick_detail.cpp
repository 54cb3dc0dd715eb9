// The detail of points picked on a tile stock: the run's motion records replayed with the
// feature search on, the first move whose tool covers a pick giving its move and tool.
#include "tilestock/tile_pick_detail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "drawing/pick_records.h"
#include "motion/mof_file.h"
#include "sl_bass.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pool.h"
#include "sl_bass_pick.h"
#include "sl_vec.h"
#include "tilestock/tile_stock.h"
#include "core/engine_status.h"

namespace {

// Detail picks are numbered on the stocks from here on, far beyond any feature's number;
// the numbers only grow, so a pick left on a stock from a forgotten list matches nothing.
constexpr long kDetailNumberBase = 0x1000000;

struct DetailPick {
    long number = 0;
    std::unique_ptr<WrkFeatureHit> hit;
};

struct DetailPicks {
    std::vector<DetailPick> picks;
    long next = kDetailNumberBase;
};

DetailPicks& detailPicks()
{
    static DetailPicks s;
    return s;
}

DetailPick* pickNumbered(long number)
{
    std::vector<DetailPick>& picks = detailPicks().picks;
    const auto it = std::find_if(picks.begin(), picks.end(), [&](const DetailPick& p) { return p.number == number; });
    return it == picks.end() ? nullptr : &*it;
}

} // namespace

long tileAddDetailPick(int32_t work)
{
    SLbass* bass = wrkTileBassOf(work);
    txpos point{0, 0, 0}, normal{0, 0, 0};
    if (!bass || slBassPickGetCoord(bass, &point, &normal) != 0)
        return kEngFailed;
    DetailPicks& s = detailPicks();
    const long number = s.next++;
    slSetFeaturePickNumberBass(bass, number);
    s.picks.push_back({number, nullptr});
    return number - kDetailNumberBase;
}

bool tileDetailPickFound(long number, const StockCutMove& move, const txpos& first, const txpos& second,
                            double distance)
{
    if (number < kDetailNumberBase)
        return false;
    DetailPick* pick = pickNumbered(number);
    if (pick && !pick->hit) {
        pick->hit = tileNewFeatureHit(move, first, second, distance);
        pick->hit->done = true;
    }
    return true;
}

long tileDetailReplay()
{
    const std::vector<DetailPick>& picks = detailPicks().picks;
    const auto found = [&] {
        return std::count_if(picks.begin(), picks.end(), [](const DetailPick& p) { return p.hit != nullptr; });
    };
    if (found() == static_cast<long>(picks.size()))
        return found();
    // the re-cut replay through the tile cut slot: in feature mode its moves only search
    const bool searching = tileFeaturePickMode();
    tileSetFeaturePickMode(true);
    slBassThreadPoolWait(); // the replay keeps the run's totals, which the pool may still add to
    mofReplayPath(3, 0, nullptr);
    tileSetFeaturePickMode(searching);
    return found();
}

const WrkFeatureHit* tileDetailHit(long id)
{
    const DetailPick* pick = id >= 0 ? pickNumbered(id + kDetailNumberBase) : nullptr;
    return pick ? pick->hit.get() : nullptr;
}

void tileClearDetailPicks() { detailPicks().picks.clear(); }

bool tileDetailOfPick(long id, const txpos& point, PickDetail* detail)
{
    constexpr double kTiny = 1e-10;
    const WrkFeatureHit* hit = tileDetailHit(id);
    if (!hit)
        return false;
    PickDetail& d = *detail;
    d.toolNumber = hit->toolNumber;
    d.feed = hit->feed, d.spindleSpeed = hit->spindleSpeed;
    d.toolRadius = hit->radius;
    d.point = point;
    d.moveStart = hit->moveStart, d.moveEnd = hit->moveEnd;
    const txpos along = slvec::Sub(hit->moveEnd, hit->moveStart);
    const double length2 = slvec::Dot(along, along);
    const double t = length2 > kTiny ? std::clamp(slvec::Dot(slvec::Sub(point, hit->moveStart), along) / length2, 0.0, 1.0) : 0;
    d.tip = {hit->moveStart.x + t * along.x, hit->moveStart.y + t * along.y, hit->moveStart.z + t * along.z};
    d.axisPoint = {d.tip.x, d.tip.y, point.z};
    d.axisDistance = std::hypot(point.x - d.tip.x, point.y - d.tip.y);
    d.arc = hit->arc, d.arcRadius = hit->arcRadius;
    d.block = hit->blockPosition;
    return true;
}
