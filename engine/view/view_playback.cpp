// The run's playback at the animation speeds.
#include "view/view_playback.h"

#include "core/axis_table.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "core/lock_hand_over.h"
#include "drawing/frame_outside_lock.h"
#include "view/view_draw.h"
#include "drawing/view_postures.h"
#include "core/modal_state.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// A frame of the stock costs a good part of this, so the tool moves at ten frames a second.
constexpr Millis kFrame{100};
constexpr int kFastestLevel = 4; // runs flat out
constexpr double kFallbackFeed = 3000.0; // mm/min, for a move without a feed

// The step's machine time in minutes: at the fixed animation feed when one is set, else
// rapids at the machine's rapid rate and the rest at the programmed feed.
double stepMinutes(const txpos& from, const txpos& to, int stepType)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
    double speed = stepType == kMotionTypeRapid ? mchDef().rates.rapidXY : motPathMotion().feedRate;
    if (runOptions().animWait > 0)
        speed = runOptions().animWait;
    if (!(speed > 1e-5))
        speed = kFallbackFeed;
    return length / speed;
}

// Where each path's tool was last drawn by the playback, and the shown time its steps
// since then owe: steps shorter than a frame are played together.
struct PlayedStep {
    txpos end{0, 0, 0};
    bool known = false;
    Millis owed{0};
};
std::array<PlayedStep, 48> g_played;

} // namespace

void viewForgetPlayedSteps() { g_played.fill(PlayedStep{}); }

double viewPlaybackFactor(int slider)
{
    // a level's frame time is the machine time one frame shows
    if (slider < 0 || slider >= kFastestLevel)
        return 0.0;
    const auto level = static_cast<size_t>(slider);
    double frameTime = runOptions().animSpeeds[level];
    if (!std::isfinite(frameTime) || !(frameTime > 0))
        frameTime = kDefaultAnimSpeeds[level]; // a file's zero plays as the default does
    return frameTime / kFrame.count();
}

void viewPlayStep(const txpos& to, int stepType)
{
    const size_t pathIndex = static_cast<size_t>(std::clamp(ncCurrentPath(), 0, static_cast<int32_t>(g_played.size()) - 1));
    PlayedStep& played = g_played[pathIndex];
    const double factor = viewPlaybackFactor(runOptions().animSlider);
    if (!played.known || factor <= 0 || engStartup().flag(kFlagBatchMode)) {
        played = {to, true, Millis{0}};
        return;
    }
    played.owed += Millis{stepMinutes(played.end, to, stepType) * 60000.0 / factor};
    if (played.owed < kFrame)
        return;
    const txpos from = played.end;
    const Millis shown = played.owed;
    played = {to, true, Millis{0}};
    PathMotion& path = motPathMotion();
    const Clock::time_point start = Clock::now();
    const int frames = std::max(1, static_cast<int>(shown / kFrame));
    runSettleStockForRedraw();
    for (int k = 1; k <= frames && !engRunState().engStopFlag; ++k) {
        const double f = static_cast<double>(k) / frames;
        path.toolPosition = {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y), from.z + f * (to.z - from.z)};
        viewRedrawReleasingLock(viewActiveNumber(), kViewDrawTileMode);
        const Clock::time_point due = start + std::chrono::duration_cast<Clock::duration>(shown * f);
        CEngineLock::ReleaseWhile([due] { std::this_thread::sleep_until(due); });
    }
    path.toolPosition = to;
}
