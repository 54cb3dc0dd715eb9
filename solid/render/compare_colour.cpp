// Gouge and uncut colours from comparison codes and distances to the target.
#include "render/compare_colour.h"

#include "sl_vec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns a comparison code byte, and on target-marked pixels also the measured distance, into one
// signed level (gouge positive, uncut negative, 0 for neither), then into a colour.
// BassCompareColour unpacks the code's level range, picks a level by mode and marker, and passes
// it to BassCompareLevelColour. Pixels left without a level come out neutral grey.
constexpr double kTiny = 1e-10;

tagfloatpos neutral() { return {kBassNeutralGrey, kBassNeutralGrey, kBassNeutralGrey}; }

bool outsideArea(const tagBassView* r, const txpos& p)
{
    return p.x < r->areaMin.x || p.y < r->areaMin.y || p.z < r->areaMin.z || p.x > r->areaMax.x ||
           p.y > r->areaMax.y || p.z > r->areaMax.z;
}

double cosine(const txpos& a, const txpos& b)
{
    const double la = slvec::Length(a), lb = slvec::Length(b);
    return la < kTiny || lb < kTiny ? 0 : slvec::Dot(a, b) / (la * lb);
}

// The highest level n (counting down from `levels`) whose limit less the resolution lies
// below dist; 0 when even the first does not.
int levelFor(double dist, const double* limits, long levels, double resolution)
{
    // With limits 0.1, 0.2, 0.5 and resolution 0.01, a distance of 0.195 fails 0.49 but passes
    // 0.19, giving 2.
    for (long n = std::min(levels, 3L); n >= 1; --n)
        if (limits[n - 1] - resolution < dist)
            return static_cast<int>(n);
    return 0;
}

// Measures the target-to-stock offset along the stock normal; its angle to bodyViewDir gives the
// sign, and a right angle counts as uncut. Reads compareView unchecked, so the caller must have
// ruled out null.
int distanceLevel(const tagBassView* r, const BassCompareRecord& record)
{
    const txpos d = slvec::Sub(record.stock, record.target);
    const double length = slvec::Length(d);
    if (length <= kTiny)
        return 0;
    const double ca = cosine(d, r->bodyViewDir);
    const double dist = std::fabs(cosine(d, record.normal) * length);
    const BassMdlcmpView* c = r->compareView;
    if (ca > 0)
        return levelFor(dist, c->gougeLimit, c->gougeLevels, r->modelResolution);
    return -levelFor(dist, c->uncutLimit, c->uncutLevels, r->modelResolution);
}

} // namespace

void BassCompareLevelRange(uint8_t code, int& low, int& high)
{
    // Ascending order makes the first set bit the low level and the last one the high: 0x21 gives
    // -2 and 1.
    static constexpr int kOrder[6] = {-3, -2, -1, 1, 2, 3};
    low = high = 0;
    bool any = false;
    for (int level : kOrder) {
        const uint8_t bit = level > 0 ? static_cast<uint8_t>(1u << (level - 1)) : static_cast<uint8_t>(0x10u << (-level - 1));
        if (!(code & bit))
            continue;
        if (!any)
            low = level;
        high = level;
        any = true;
    }
}

tagfloatpos BassCompareLevelColour(const tagBassView* r, int level)
{
    const BassMdlcmpView* c = r->compareView;
    if (level == 0 || !c)
        return neutral();
    const int n = std::min(std::abs(level), 3) - 1;
    const float* rgb = nullptr;
    if (level > 0 && (r->flags & kBassShowGouge))
        rgb = c->gougeColour[n];
    else if (level < 0 && (r->flags & kBassShowUncut))
        rgb = c->uncutColour[n];
    return rgb ? tagfloatpos{rgb[0], rgb[1], rgb[2]} : neutral();
}

tagfloatpos BassCompareColour(const tagBassView* r, const BassCompareRecord& record, bool targetMarker, uint8_t code)
{
    const BassMdlcmpView* c = r->compareView;
    if (!c || (c->areaOnly && outsideArea(r, record.stock)))
        return neutral();
    int low = 0, high = 0;
    BassCompareLevelRange(code, low, high);
    if (r->mode == kBassBoardMode)
        return BassCompareLevelColour(r, low);
    // The larger magnitude wins and a tie goes to high: -2 and 1 give -2, -2 and 2 give 2.
    if (!targetMarker)
        return BassCompareLevelColour(r, std::abs(low) > std::abs(high) ? low : high);
    // The distance picks the level, but only within the levels the cut recorded on the bar.
    const int level = distanceLevel(r, record);
    if (level == 0)
        return neutral();
    // For a range of -1 to 2, a measured 3 becomes 2.
    return BassCompareLevelColour(r, std::clamp(level, low, high));
}
