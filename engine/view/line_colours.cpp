// The tool path's line colouring and its feed and load bands.
#include "view/line_colours.h"

#include "analysis/load_analysis.h"
#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "gui_load.h"
#include "gui_view.h"
#include "view/tool_path.h"
#include "core/modal_state.h"

#include <algorithm>

namespace {


// slow to fast, light to heavy: blue through green to red
constexpr std::array<uint32_t, 5> kBandColours = {0xFF0000, 0xFFA000, 0x00FF00, 0x00C8FF, 0x0000FF};
constexpr uint32_t kRapidColour = 0x00FFFF; // yellow, as rapids are drawn by move kind
constexpr uint32_t kNoLoadColour = 0xA0A0A0;
constexpr uint32_t kCuttingColour = 0xFFFF00; // cyan
constexpr std::array<uint32_t, 8> kToolColours = {0xFFFF00, 0x00FF00, 0xFF00FF, 0x0080FF,
                                                  0xFF8000, 0x8080FF, 0x00FFFF, 0xFFFFFF};

struct LineColourState {
    LineColouring pending;
    LineColouring applied;
};

LineColourState& state()
{
    static LineColourState s;
    return s;
}

bool validMode(long mode)
{
    return mode == kLineColourByKind || mode == kLineColourByTool || mode == kLineColourByFeed ||
           mode == kLineColourByLoad;
}

struct PathRange {
    bool anyFeed = false, anyLoad = false;
    double leastFeed = 0, greatestFeed = 0, greatestLoad = 0;
};

PathRange cuttingRange()
{
    PathRange range;
    viewForEachToolPathBlock([&range](const ToolPathBlock& block) {
        for (size_t i = 1; i < block.points.size(); ++i) {
            const ToolPathPoint& step = block.points[i];
            if (step.stepType == kMotionTypeRapid)
                continue;
            if (step.feed > 0) {
                range.leastFeed = range.anyFeed ? std::min(range.leastFeed, step.feed) : step.feed;
                range.greatestFeed = range.anyFeed ? std::max(range.greatestFeed, step.feed) : step.feed;
                range.anyFeed = true;
            }
            if (step.load >= 0) {
                range.greatestLoad = range.anyLoad ? std::max(range.greatestLoad, double(step.load)) : step.load;
                range.anyLoad = true;
            }
        }
    });
    return range;
}

void copyThresholds(std::array<double, 4>& to, const double* from) { std::copy(from, from + 4, to.begin()); }

} // namespace

void viewResetLineColours()
{
    CEngineLockGuard lock;
    state() = LineColourState{};
}

LineColouring viewAppliedLineColouring()
{
    CEngineLockGuard lock;
    return state().applied;
}

int viewLineColourBand(const std::array<double, 4>& thresholds, double value)
{
    return static_cast<int>(std::count_if(thresholds.begin(), thresholds.end(), [value](double t) { return t <= value; }));
}

uint32_t viewLineColourOf(const LineColouring& colouring, const ToolPathPoint& step)
{
    const bool rapid = step.stepType == kMotionTypeRapid;
    switch (colouring.mode) {
    case kLineColourByTool:
        return kToolColours[static_cast<size_t>(std::max(step.tool, 0)) % kToolColours.size()];
    case kLineColourByFeed:
        return rapid ? kRapidColour : kBandColours[viewLineColourBand(colouring.feedThresholds, step.feed)];
    case kLineColourByLoad:
        if (rapid)
            return kRapidColour;
        return step.load < 0 ? kNoLoadColour : kBandColours[viewLineColourBand(colouring.loadThresholds, step.load)];
    default:
        return rapid ? kRapidColour : kCuttingColour;
    }
}

float viewLineColourLoadNow()
{
    const LoadState& load = loadState();
    if ((load.settings & kLoadAnalysisOn) == 0 || load.records.empty())
        return ToolPathPoint::kNoLoadMeasured;
    return static_cast<float>(load.records.back().load);
}

long guiSetLineColorMode(long mode)
{
    if (!validMode(mode))
        return kEngFailed;
    CEngineLockGuard lock;
    state().pending.mode = mode;
    return 0;
}

long guiGetLineColorMode()
{
    CEngineLockGuard lock;
    return state().pending.mode;
}

long guiUpdateLineColor()
{
    CEngineLockGuard lock;
    state().applied = state().pending;
    return 0;
}

long guiSetLineColorModePrj(long mode)
{
    if (!validMode(mode))
        return kEngFailed;
    CEngineLockGuard lock;
    state().pending.mode = mode;
    state().applied.mode = mode;
    return 0;
}

long guiGetLineColorModePrj()
{
    CEngineLockGuard lock;
    return state().applied.mode;
}

long guiCheckDistributionF()
{
    CEngineLockGuard lock;
    return cuttingRange().anyFeed ? 1 : 0;
}

long guiCheckDistributionL()
{
    CEngineLockGuard lock;
    return cuttingRange().anyLoad ? 1 : 0;
}

long guiGetDistributionF(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    CEngineLockGuard lock;
    const PathRange range = cuttingRange();
    const auto& thresholds = state().pending.feedThresholds;
    std::copy(thresholds.begin(), thresholds.end(), params->dbls);
    params->dbls[4] = range.leastFeed;
    params->dbls[5] = range.greatestFeed;
    return 0;
}

long guiSetDistributionF(const tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    CEngineLockGuard lock;
    copyThresholds(state().pending.feedThresholds, params->dbls);
    return 0;
}

long guiGetDistributionL(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    CEngineLockGuard lock;
    const auto& thresholds = state().pending.loadThresholds;
    std::copy(thresholds.begin(), thresholds.end(), params->dbls);
    params->dbls[4] = cuttingRange().greatestLoad;
    return 0;
}

long guiSetDistributionL(const tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    CEngineLockGuard lock;
    copyThresholds(state().pending.loadThresholds, params->dbls);
    return 0;
}

namespace {

long bandColours(uint32_t* colours, long count, long wanted, bool load)
{
    if (!colours || count < wanted)
        return kEngFailed;
    std::copy(kBandColours.begin(), kBandColours.end(), colours);
    colours[5] = kRapidColour;
    if (load)
        colours[6] = kNoLoadColour;
    return 0;
}

} // namespace

long guiGetDistributionColorF(uint32_t* colours, long count) { return bandColours(colours, count, kFeedBandColours, false); }
long guiGetDistributionColorL(uint32_t* colours, long count) { return bandColours(colours, count, kLoadBandColours, true); }
