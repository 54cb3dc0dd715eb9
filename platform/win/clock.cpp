// The real and the hand-moved clock of the message queues' timers.
#include "plat_clock.h"

#include "win/queue_wake.h"

int64_t RealClock::NowMs() const
{
    using namespace std::chrono;
    // The steady clock is not moved by changes to the system time. Its starting point is
    // arbitrary, so only differences between two readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<std::chrono::milliseconds> RealClock::RealWaitUntil(int64_t dueMs) const
{
    const int64_t left = dueMs - NowMs();
    // An overdue time gives a zero wait: due at 100 with the clock at 130 leaves -30, returned as
    // 0.
    return std::chrono::milliseconds(left > 0 ? left : 0);
}

void ManualClock::Advance(int64_t ms)
{
    now_ += ms;
    // Sleeping threads worked out their waits from the old time, so they are woken after the move
    // to look again.
    platWakeAllQueues();
}

namespace {

std::atomic<Clock*>& currentClock()
{
    static std::atomic<Clock*> clock{nullptr};
    return clock;
}

} // namespace

void platSetClock(Clock* clock)
{
    currentClock() = clock;
    // The new clock is stored first, so a woken thread already reads it.
    platWakeAllQueues();
}

Clock& platClock()
{
    static RealClock real;
    Clock* clock = currentClock().load();
    // Null selects the real clock. An installed clock is not owned here and must outlive its use.
    return clock ? *clock : real;
}
