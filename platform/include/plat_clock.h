// The clock that the message queues' timers run on: the real monotonic clock, or a
// clock that tests move by hand so timer behaviour is exact and instant.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed start.
    virtual int64_t NowMs() const = 0;
    // How long a queue waiting for a timer due at `dueMs` sleeps in real time; none when
    // only a post or a move of this clock can bring the time nearer.
    virtual std::optional<std::chrono::milliseconds> RealWaitUntil(int64_t dueMs) const = 0;
};

class RealClock : public Clock {
public:
    int64_t NowMs() const override;
    std::optional<std::chrono::milliseconds> RealWaitUntil(int64_t dueMs) const override;
};

// Stands still until Advance moves it; Advance wakes the waiting queues.
class ManualClock : public Clock {
public:
    int64_t NowMs() const override { return now_.load(); }
    std::optional<std::chrono::milliseconds> RealWaitUntil(int64_t) const override
    {
        return std::nullopt;
    }
    void Advance(int64_t ms);

private:
    std::atomic<int64_t> now_{0};
};

// The clock every queue's timers use; null restores the real clock. The caller keeps the
// clock alive while it is set. Timers set before the change keep their due times.
void platSetClock(Clock* clock);
Clock& platClock();
