// The conversational drilling cycles: the cycle's Q parameters become one request to the
// shared hole cycle (positioning to the R level, feed to the bottom, dwell, return at the
// current position); the pecks and chip-breaking retractions are accounted arithmetically,
// not moved.
#include "controllers/conversational_holes.h"

#include <algorithm>
#include <cmath>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "controllers/heid_state.h"
#include "cycles/hole_cycles.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "macro/calc_variables.h"
#include "motion/move_accounting.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

namespace {

// Runs one conversational drilling cycle from its Q parameters. heidDrillingCycle reads them into
// a HoleRequest and applies the plunge feed, and cycRunHoleCycle hands the hole to the shared
// cycle. For the cycles with infeeds, the infeed rules are filled in afterwards and
// cycAccountPecks adds the extra travel and dwell. The plane, the return mode and the feed used
// for accounting are shared modal state, changed for a while and put back, whereas the cycle's
// retract feed and return height stay set.
constexpr uint16_t kConversationalMarker = 95;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kFallbackRetractFeed = 120000.0;
constexpr int32_t kPlaneCodeXY = 1100, kPlaneCodeZX = 1101, kPlaneCodeYZ = 1102;
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};

double q(int32_t number) { return calcGetVariable(number); }

// The plane a request names, kept and put back around the hole.
class PlaneForHole {
public:
    explicit PlaneForHole(int32_t code)
    {
        // An unknown code leaves the program's own plane in force, and the destructor then has
        // nothing to put back.
        if (code != kPlaneCodeXY && code != kPlaneCodeZX && code != kPlaneCodeYZ)
            return;
        ModalState& m = ncModal();
        kept_ = true;
        plane_ = m.planeCode;
        normal_ = m.planeNormalAxis;
        m.planeCode = code == kPlaneCodeXY ? kPlaneXY : code == kPlaneCodeZX ? kPlaneZX : kPlaneYZ;
        m.planeNormalAxis = code == kPlaneCodeXY ? kAxisCodeZ : code == kPlaneCodeZX ? kAxisCodeY : kAxisCodeX;
    }
    ~PlaneForHole()
    {
        if (!kept_)
            return;
        ncModal().planeCode = plane_;
        ncModal().planeNormalAxis = normal_;
    }
    PlaneForHole(const PlaneForHole&) = delete;
    PlaneForHole& operator=(const PlaneForHole&) = delete;

private:
    bool kept_ = false;
    int32_t plane_ = kPlaneXY;
    wchar_t normal_ = kAxisCodeZ;
};

// Further infeeds after the first, each smaller by the decrement down to the minimum;
// -1 when they would not end within the allowed count.
long furtherInfeeds(const HoleRequest& r)
{
    // Works on magnitudes, so a depth of -20 counts like 20. Depth 20, first infeed 10, decrement
    // 2 and minimum 4 go 10, 8, 6: the sum passes 20 after two further infeeds, and the result is
    // 2.
    const double g = std::fabs(r.firstInfeed), d = std::fabs(r.depth), f = std::fabs(r.infeedDecrement);
    if (g < kZeroTolerance)
        return 0;
    // Without a minimum the decrement is the floor: 10 with decrement 3 goes on with 7, 4, 3, 3.
    // If both are zero, the infeed stays constant.
    const double floor = r.minimumInfeed < kZeroTolerance ? f : r.minimumInfeed;
    double step = g, sum = g;
    long count = 0;
    while (std::fabs(d - sum) > kZeroTolerance && d > sum) {
        if (step > floor)
            step = step - f < floor ? floor : std::max(f, step - f);
        // Ends a run of tiny infeeds that would otherwise loop for very long or without end.
        if (++count > kMaxInfeeds || step <= kZeroTolerance)
            return kEngFailed;
        sum += step;
    }
    return count;
}

// A length accounted along the tool axis at the feed.
void accountAtFeed(int motionType, double length, double feed)
{
    ModalState& m = ncModal();
    // The feed is passed through the modal state, so the program's own value has to be put back
    // after the call.
    const double kept = m.feedModal;
    m.feedModal = feed;
    motAccountMove(motionType, kLineKindCycle1, 0.0, 0.0, length, 0.0, 0.0, 0.0);
    m.feedModal = kept;
}

struct Retraction {
    int16_t type;
    double feed;
};

Retraction retractionOf(int32_t cycle, double plungeFeed)
{
    switch (cycle) {
    case 201: case 202: case 203: case 241:
        return {kMotionTypeRapid, q(208) > kZeroTolerance ? q(208) : plungeFeed};
    case 206: case 207: return {kMotionTypeCutting, plungeFeed};
    case 209: {
        // A factor outside 0.0001 to 10 counts as 1; a factor of 2 turns a plunge feed of 500 into
        // a retraction at 1000.
        const double factor = q(403) < 0.0001 || q(403) > 10.0 ? 1.0 : q(403);
        return {kMotionTypeCutting, factor * plungeFeed};
    }
    default: return {kMotionTypeRapid, ncModal().feedModal};
    }
}

double plungeFeedOf(int32_t cycle)
{
    switch (cycle) {
    case 204: return q(254);
    // Feed from Q239 per turn times the spindle speed: 1.5 at 1000 turns gives 1500. The sign of
    // either is dropped.
    case 207: case 209: return std::fabs(q(239) * ncModal().spindleSpeedModal);
    default: return q(206);
    }
}

// The infeed rules of the pecking and chip-breaking cycles; false for the others.
bool infeedsOf(int32_t cycle, HoleRequest& r)
{
    switch (cycle) {
    case 200:
        // A minimum equal to the first infeed keeps the infeeds constant.
        r.minimumInfeed = r.firstInfeed;
        r.retractDistance = r.clearance;
        return true;
    case 203:
        r.minimumInfeed = std::fabs(q(205));
        r.infeedDecrement = std::fabs(q(212));
        r.retractDistance = r.clearance;
        r.chipBreaking = std::fabs(q(213)) > 0.0 ? 1 : 0;
        // The cap keeps the value within int32_t before the cast; cycAccountPecks then tests the
        // count against kMaxInfeeds.
        r.chipBreakCount = r.chipBreaking ? static_cast<int32_t>(std::min(std::trunc(std::fabs(q(213))), 1e9)) : 0;
        return true;
    case 205:
        r.minimumInfeed = std::fabs(q(205));
        r.infeedDecrement = std::fabs(q(212));
        r.retractDistance = std::fabs(q(258));
        r.chipBreaking = std::fabs(q(257)) > 0.0 ? 1 : 0;
        r.chipBreakCount = r.chipBreaking;
        return true;
    case 209: {
        const bool breaks = std::fabs(q(256)) >= 0.1;
        // Q256 counts in units of Q239: 2 with 1.5 retracts by 3.
        r.retractDistance = breaks ? std::fabs(q(256)) * q(239) : 0.0;
        r.chipBreaking = r.chipBreakCount = breaks ? 1 : 0;
        return true;
    }
    default: return false;
    }
}

} // namespace

void cycApplyFeedWord(const BlockWords& words) { kwFeedrate(words, nullptr, nullptr); }

void cycRunHoleCycle(const HoleRequest& request, const BlockWords& words)
{
    // Has to stand first, so that the axis lookup and the cycle below run in the requested plane;
    // the old plane returns when the function ends.
    const PlaneForHole plane(request.planeCode);
    // The cycle reads the request's levels laid over the words given, absolute whatever the
    // program's mode; the block's own words stay as written.
    WordOverlay levels = ncOverlayOf(words);
    // Both levels are measured from the surface: surface 0, depth -20 and clearance 2 give a
    // bottom of -20 and an R level of 2.
    heidLayWord(levels, words, kAxisLetters[cycPlaneAxes().drill], request.surface + request.depth);
    heidLayWord(levels, words, L'R', request.surface + request.clearance);
    levels.incremental = false;
    const BlockWords cycleWords(words.table(), &levels);
    HoleCycleSpec spec = cycSpec(cycleWords, nullptr, nullptr, request.cycle, kConversationalMarker,
                                 static_cast<uint16_t>(request.retractType));
    spec.dwell = request.dwellSeconds / kSecondsPerMinute;
    cycHoleCycleOptions(cycleWords, spec);
}

void cycAccountPecks(const HoleRequest& request)
{
    const long count = furtherInfeeds(request);
    // The larger of the computed infeeds and the requested chip breaks decides; n - 1 retractions
    // are accounted from it.
    const long n = std::max(count, static_cast<long>(request.chipBreakCount));
    if (count < 0 || n > kMaxInfeeds) {
        if (cycReportsInThisRun()) {
            ncSetErrorBlockText(L"(Loop Count)");
            msgReport(kMsgCycleWordRefused, 0, msgLocation(kLocationInfeedCount, 1), 0);
        }
        return;
    }
    if (n < 2)
        return;
    const double k = static_cast<double>(n - 1);
    const double travel = k * request.retractDistance;
    double back = travel, rapid = 0.0;
    if (!request.chipBreaking) {
        const double g = request.firstInfeed, e = request.minimumInfeed, f = request.infeedDecrement;
        double reached = 0.0;
        back = 0.0;
        for (long i = 1; i <= n - 1; ++i) {
            // Adds up the depth reached before each full retraction. With infeeds of 5, n = 3 and
            // a retract distance of 2, back is 5 + 10 = 15, travel is 4 and rapid is 11, so the
            // way out equals the rapid return plus the part fed again. Chip breaking skips this:
            // back is just travel.
            reached += std::max(e, g - static_cast<double>(i - 1) * f);
            back += reached;
        }
        rapid = back - travel;
    }
    const HoleCycleState& c = ncHoleCycleState();
    const double retractFeed = c.cycRetractFeed > kZeroTolerance ? c.cycRetractFeed : ncModal().feedModal;
    accountAtFeed(kMotionTypeCutting, travel, ncModal().feedModal);
    accountAtFeed(request.retractType, back, retractFeed);
    accountAtFeed(kMotionTypeRapid, rapid, ncModal().feedModal);
    ncModal().extraTime += k * request.topDwellSeconds / kSecondsPerMinute;
}

void heidDrillingCycle(const BlockWords& words, int32_t cycle, int16_t patternFlag)
{
    if (cycle == 240 && std::trunc(q(343)) == 1.0)
        return; // a centering given by diameter makes no hole
    HoleRequest r;
    r.cycle = cycle;
    r.depth = cycle == 204 ? q(249) : q(201);
    // Leaves before any modal state is touched.
    if (std::fabs(r.depth) <= kZeroTolerance)
        return;
    r.clearance = q(200);
    r.surface = q(203);
    const double secondClearance = q(204);
    r.dwellSeconds = cycle == 204 ? std::fabs(q(255)) : q(211);
    r.firstInfeed = std::fabs(cycle == 209 ? q(257) : q(202));
    HoleCycleState& c = ncHoleCycleState();
    const uint16_t keptMode = c.cycReturnMode;
    // Within a pattern (bit 0 of the flag) Q301 alone decides; otherwise a positive second
    // clearance does. If neither applies, the return mode already in force stays.
    const bool secondLevel = (patternFlag & 1) ? std::trunc(q(301)) == 1.0 : secondClearance > kZeroTolerance;
    if (secondLevel)
        c.cycReturnMode = kReturnToSecondLevel;
    c.cycReturnHeight = c.cycReturnMode == kReturnToSecondLevel ? q(203) + secondClearance : 0.0;
    if (cycle == 204 && q(250) > kZeroTolerance) {
        // Cycle 204 works upwards from below. With Q203 0, Q250 20, Q200 2, Q249 5 and no Q252,
        // the surface is -22 and the depth 7, so the hole runs from -22 up to -15.
        r.surface = q(203) - q(250) - q(200) - (q(252) > kZeroTolerance ? q(252) : 0.0);
        r.depth = q(249) + q(200);
        r.clearance = 0.0;
    }
    const double plungeFeed = plungeFeedOf(cycle);
    WordOverlay fed = ncOverlayOf(words); // the feed handler and the cycle read the plunge feed as F
    heidLayWord(fed, words, L'F', plungeFeed);
    const BlockWords holeWords(words.table(), &fed);
    cycApplyFeedWord(holeWords);
    // Comes after the feed word has been applied, because the default case reads the modal feed.
    const Retraction retraction = retractionOf(cycle, plungeFeed);
    r.retractType = retraction.type;
    c.cycRetractFeed = retraction.feed > kZeroTolerance ? retraction.feed : kFallbackRetractFeed;
    cycRunHoleCycle(r, holeWords);
    // Fills the request only after the hole has run, so these infeed values serve the accounting
    // alone.
    if (infeedsOf(cycle, r)) {
        r.topDwellSeconds = q(210);
        cycAccountPecks(r);
    }
    c.cycReturnMode = keptMode;
}
