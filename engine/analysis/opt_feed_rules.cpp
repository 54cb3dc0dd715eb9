// The rules that shape an optimised feed: near feed, Z angle, approach, corner, material.
#include "analysis/opt_feed_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/opt_settings.h"
#include "mchdef/mch_definition.h"
#include "core/engine_status.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

constexpr double kDegree = 180.0 / kPi;
constexpr int kStraight = 180;
constexpr int kAngleSlots = 6;

bool feedsGiven() { return optSettings().feedMode == kOptFeedSpecified; }

// A rule's value as a feed for the move: a feed as given, or a rate of its default feed.
double ruleFeed(double value, const OptRuleMove& m) { return feedsGiven() ? value : value * m.defaultFeed; }

double zAngleFeed(int slot, const OptRuleMove& m)
{
    const OptSettings& s = optSettings();
    return ruleFeed(feedsGiven() ? s.zAngleValues[slot] : s.zAngleValues[kAngleSlots + slot] * 0.01, m);
}

// A material table of the machine definition gives the override as a fraction; without one
// the override is the percentage given directly. The override is a rate: it has no meaning
// when the feeds are given.
double materialFactor()
{
    const OptSettings& s = optSettings();
    if (!s.machineTime || feedsGiven())
        return 1.0;
    return mchDef().rates.materials.empty() ? s.overrideS * 0.01 : s.overrideM;
}

// A move of the corner's run: cutting with the same tool and not after a rapid in between.
bool joined(const OptRuleMove& a, const OptRuleMove& b) { return a.cuts && b.cuts && a.tool == b.tool && !b.afterRapid; }

// Slows the joined cuts from first on, every one some part of which lies within the
// distance of first's start.
void slowAhead(const std::vector<OptRuleMove>& moves, std::vector<double>& feeds, size_t first, double distance,
               double slow)
{
    double covered = 0.0;
    for (size_t j = first; j < moves.size() && covered < distance; ++j) {
        feeds[j] = std::min(feeds[j], ruleFeed(slow, moves[j]));
        covered += moves[j].length;
        if (j + 1 == moves.size() || !joined(moves[j], moves[j + 1]))
            break;
    }
}

// A cut entering the stock is slowed, and so are the cuts joined to it that start within
// the approach distance of where it began.
void approachTheStock(const std::vector<OptRuleMove>& moves, std::vector<double>& feeds)
{
    const OptSettings& s = optSettings();
    const double slow = feedsGiven() ? s.approachFeed : s.approachRate * 0.01;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (!moves[i].cuts || (i > 0 && joined(moves[i - 1], moves[i])))
            continue;
        if (!moves[i].entersBySplit)
            feeds[i] = std::min(feeds[i], ruleFeed(slow, moves[i]));
        if (i + 1 < moves.size() && joined(moves[i], moves[i + 1]))
            slowAhead(moves, feeds, i + 1, s.approachDistance - moves[i].length, slow);
    }
}

void slowCorner(const std::vector<OptRuleMove>& moves, std::vector<double>& feeds, size_t before, double slow)
{
    const OptSettings& s = optSettings();
    // back from the corner: every move some part of which lies within the distance before it
    double covered = 0.0;
    for (size_t j = before + 1; j-- > 0 && covered < s.cornerBefore;) {
        feeds[j] = std::min(feeds[j], ruleFeed(slow, moves[j]));
        covered += moves[j].length;
        if (j == 0 || !joined(moves[j - 1], moves[j]))
            break;
    }
    slowAhead(moves, feeds, before + 1, s.cornerAfter, slow);
}

// Moves that follow each other without a rapid, with one tool.
bool adjacent(const OptRuleMove& a, const OptRuleMove& b) { return a.tool == b.tool && !b.afterRapid; }

// The moves that cut nothing but lie within the near distance of a cut, before or after
// it, run at the near feed instead of the air-cut feed (unless the stock engine measured
// their distance from the stock itself).
void nearTheStock(const std::vector<OptRuleMove>& moves, std::vector<double>& feeds)
{
    const OptSettings& s = optSettings();
    if (!s.airCut || s.airNearSpeed <= 0.0 || s.airDistance <= 0.0)
        return;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (!moves[i].cuts)
            continue;
        double covered = 0.0;
        for (size_t j = i; j > 0 && adjacent(moves[j - 1], moves[j]) && !moves[j - 1].cuts && covered < s.airDistance;
             --j) {
            if (!moves[j - 1].nearMeasured)
                feeds[j - 1] = s.airNearSpeed;
            covered += moves[j - 1].length;
        }
        covered = 0.0;
        for (size_t j = i + 1; j < moves.size() && adjacent(moves[j - 1], moves[j]) && !moves[j].cuts &&
                               covered < s.airDistance;
             ++j) {
            if (!moves[j].nearMeasured)
                feeds[j] = s.airNearSpeed;
            covered += moves[j].length;
        }
    }
}

} // namespace

OptCornerTable optBuildCornerTable()
{
    const OptSettings& s = optSettings();
    const bool given = feedsGiven();
    const double scale = given ? 1.0 : 0.01;
    OptCornerTable table{};
    if (!s.cornerTable) {
        table.fill((given ? s.cornerFeed : s.cornerRate) * scale);
        return table;
    }
    const auto& values = given ? s.cornerFeeds : s.cornerRates;
    std::array<int, 5> at{};
    for (size_t k = 0; k < at.size(); ++k)
        at[k] = std::clamp(static_cast<int>(std::lround(s.cornerRanges[k])), 0, kStraight);
    for (int a = 0; a <= kStraight; ++a) {
        double v = values.back();
        if (a <= at.front()) {
            v = values.front();
        } else {
            for (size_t k = 0; k + 1 < at.size(); ++k) {
                if (a > at[k + 1])
                    continue;
                const int span = at[k + 1] - at[k];
                v = span > 0 ? values[k] + (values[k + 1] - values[k]) * (a - at[k]) / span : values[k + 1];
                break;
            }
        }
        table[a] = v * scale;
    }
    return table;
}

int optCornerAngle(const txpos& out, const txpos& in)
{
    const double lo = slvec::Length(out), li = slvec::Length(in);
    if (lo < 1e-12 || li < 1e-12)
        return kEngFailed;
    const double c = std::clamp((out.x * in.x + out.y * in.y + out.z * in.z) / (lo * li), -1.0, 1.0);
    // the turn between the directions; a straight run turns by nothing and has 180 degrees
    return kStraight - static_cast<int>(std::lround(std::acos(c) * kDegree));
}

int optZAngleSlot(const txpos& d)
{
    if (slvec::Length(d) < 1e-12 || d.z == 0.0)
        return kNoIndex;
    const long e = std::lround(std::atan2(std::fabs(d.z), std::hypot(d.x, d.y)) * kDegree);
    const int up = d.z > 0.0 ? 3 : 0;
    if (e >= 90)
        return up;
    if (e >= 60)
        return up + 1;
    if (e >= 30)
        return up + 2;
    return kNoIndex;
}

void optApplyFeedRules(const std::vector<OptRuleMove>& moves, std::vector<double>& feeds)
{
    const OptSettings& s = optSettings();
    nearTheStock(moves, feeds);
    for (size_t i = 0; i < moves.size() && s.zAngle; ++i) {
        const int slot = moves[i].cuts ? optZAngleSlot(moves[i].in) : -1;
        if (slot >= 0)
            feeds[i] = zAngleFeed(slot, moves[i]);
    }
    if (s.approach)
        approachTheStock(moves, feeds);
    if (s.corner) {
        const OptCornerTable table = optBuildCornerTable();
        const int limit = static_cast<int>(std::lround(s.cornerAngle));
        for (size_t i = 0; i + 1 < moves.size(); ++i) {
            if (!joined(moves[i], moves[i + 1]))
                continue;
            const int angle = optCornerAngle(moves[i].out, moves[i + 1].in);
            if (angle >= 0 && angle < kStraight && angle <= limit)
                slowCorner(moves, feeds, i, table[angle]);
        }
    }
    const double factor = materialFactor();
    for (size_t i = 0; i < moves.size(); ++i)
        if (moves[i].cuts)
            feeds[i] *= factor;
}
