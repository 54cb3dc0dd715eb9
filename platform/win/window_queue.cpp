// Window handle registry and the per-thread message queues of the headless back-end.
// Lock order: the registry, then a queue. Handlers and idle handlers run with neither
// locked, so they may post, send, create or destroy windows.
#include "plat_status.h"
#include "plat_window.h"
#include "plat_window_gui.h"

#include "plat_clock.h"
#include "win/queue_wake.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Shortest timer period, so a zero period cannot starve the rest of the queue.
constexpr UINT kMinTimerPeriodMs = 10;

// Identified by window and id together; SetTimer keeps at most one entry for each pair. dueMs is
// on the scale of platClock().
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT periodMs;
    int64_t dueMs;
};

// One thread's messages, timers and quit request, guarded by mutex. The thread and each of its
// windows share ownership, so the queue outlives the thread while a window still refers to it.
struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable wake;
    // Counts every change a waiting GetMessageW must look at (post, quit, timer, clock).
    uint64_t generation = 0;
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    // A flag rather than a queued message, which lets posted messages overtake it. A second
    // PostQuitMessage before delivery only replaces the code.
    bool quitPosted = false;
    int quitCode = 0;
    PlatIdleHandler idle;
    // Set by a GUI back-end whose event loop serves this thread instead of GetMessageW.
    std::shared_ptr<const PlatQueueHooks> hooks;

    // Call with mutex held: the generation is a plain integer, and waitForChange compares it under
    // the same lock.
    void changed()
    {
        ++generation;
        wake.notify_all();
    }
};

// A registered window; its owner thread is the one whose queue it holds.
struct Window {
    PlatWindowHandler handler;
    std::shared_ptr<ThreadQueue> queue;
    // Set while the WM_DESTROY handler runs. The window still works during that time, but a nested
    // or concurrent DestroyWindow is turned away.
    bool destroying = false;
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<uintptr_t, Window> windows;
    // Weak, so the list does not keep the queues of finished threads alive.
    std::vector<std::weak_ptr<ThreadQueue>> queues;
    // Key 0 is left out because it would be the null HWND, which means any window in filters.
    uintptr_t nextKey = 1;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

uintptr_t keyOf(HWND window) { return reinterpret_cast<uintptr_t>(window); }

// Keeps the queue alive for as long as the thread runs, even when it has no windows.
thread_local std::shared_ptr<ThreadQueue> tlsQueue;

// The hooks are called after the locks are let go: a back-end may post to its toolkit
// from them, and the toolkit's locks must never nest inside ours.
void callWake(const std::shared_ptr<const PlatQueueHooks>& hooks)
{
    if (hooks && hooks->wake)
        hooks->wake();
}

void callTimerChanged(const std::shared_ptr<const PlatQueueHooks>& hooks, HWND window, UINT_PTR id, UINT periodMs)
{
    if (hooks && hooks->timerChanged)
        hooks->timerChanged(window, id, periodMs);
}

// The calling thread's queue, made on first use.
const std::shared_ptr<ThreadQueue>& ownQueue()
{
    if (!tlsQueue) {
        tlsQueue = std::make_shared<ThreadQueue>();
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        // Entries of finished threads are swept whenever a new queue is added, which keeps the
        // list from growing with each thread ever started.
        std::erase_if(reg.queues, [](const auto& queue) { return queue.expired(); });
        reg.queues.push_back(tlsQueue);
    }
    return tlsQueue;
}

// Returns owning pointers, so callers can lock each queue after the registry is unlocked without
// it disappearing.
std::vector<std::shared_ptr<ThreadQueue>> liveQueues()
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    for (const auto& weak : reg.queues)
        if (auto queue = weak.lock())
            queues.push_back(std::move(queue));
    return queues;
}

// The queue of a live window; null for an unknown or departing handle.
std::shared_ptr<ThreadQueue> queueOf(HWND window)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.windows.find(keyOf(window));
    // A window whose WM_DESTROY handler is still running is found as well; its entry goes only at
    // the end of DestroyWindow.
    return it == reg.windows.end() ? nullptr : it->second.queue;
}

// Gives a copy, so the handler can be called with the registry unlocked and stays valid if the
// window is destroyed meanwhile. Empty for an unknown handle.
PlatWindowHandler handlerOf(HWND window)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.windows.find(keyOf(window));
    return it == reg.windows.end() ? PlatWindowHandler() : it->second.handler;
}

// A null window lets messages of every window through. The bounds are inclusive, and 0 with 0
// means no restriction on the message.
struct Filter {
    HWND window;
    UINT first;
    UINT last;

    bool matches(HWND hwnd, UINT message) const
    {
        if (window && hwnd != window)
            return false;
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
};

MSG makeMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The clock value is cut to the width of DWORD, and the cursor position is reported as 0, 0.
    return {window, message, wParam, lParam, static_cast<DWORD>(platClock().NowMs()), {0, 0}};
}

// The due timer matching the filter that fell due first; null when none is due.
Timer* firstDueTimer(ThreadQueue& queue, const Filter& filter, int64_t now)
{
    Timer* first = nullptr;
    for (Timer& timer : queue.timers)
        if (timer.dueMs <= now && filter.matches(timer.window, WM_TIMER) &&
            (!first || timer.dueMs < first->dueMs))
            first = &timer;
    return first;
}

// Takes (or, without remove, copies) the next message the filter lets through: posted
// messages, then the quit request, then one due timer. Called with the queue locked.
bool takePosted(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out)
{
    // Searches in posting order. Messages that the filter holds back keep their places for a later
    // call.
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!filter.matches(it->hwnd, it->message))
            continue;
        *out = *it;
        if (remove)
            queue.posted.erase(it);
        return true;
    }
    return false;
}

bool takeNext(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out)
{
    if (takePosted(queue, filter, remove, out))
        return true;
    // The filter is not consulted: once no posted message matches, a quit request gets through
    // even to a caller asking for one window or range.
    if (queue.quitPosted) {
        *out = makeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
        if (remove)
            queue.quitPosted = false;
        return true;
    }
    const int64_t now = platClock().NowMs();
    if (Timer* timer = firstDueTimer(queue, filter, now)) {
        *out = makeMsg(timer->window, WM_TIMER, timer->id, 0);
        // The next period counts from now rather than from the missed time: due at 100 with a
        // period of 50 and taken at 230, the timer is next due at 280. A mere peek leaves it due.
        if (remove)
            timer->dueMs = now + timer->periodMs; // a late timer fires once: no catch-up
        return true;
    }
    return false;
}

// Sleeps until the queue changes or the first matching timer falls due.
void waitForChange(ThreadQueue& queue, std::unique_lock<std::mutex>& lock, const Filter& filter)
{
    // The lock has been held since takeNext found nothing, so no change can slip in between that
    // look and this reading. The comparison also filters out spurious wake-ups.
    const uint64_t seen = queue.generation;
    auto changed = [&] { return queue.generation != seen; };
    // Timers the filter excludes are ignored; waking for them would give the caller nothing to
    // take.
    const Timer* next = nullptr;
    for (const Timer& timer : queue.timers)
        if (filter.matches(timer.window, WM_TIMER) && (!next || timer.dueMs < next->dueMs))
            next = &timer;
    // An empty result, whether for lack of a timer or because the clock can't tell a real wait,
    // means sleeping until changed() is called. After a timeout the loop in GetMessageW finds the
    // due timer itself.
    const auto realWait = next ? platClock().RealWaitUntil(next->dueMs) : std::nullopt;
    if (realWait)
        queue.wake.wait_for(lock, *realWait, changed);
    else
        queue.wake.wait(lock, changed);
}

// Removes one posted message of the window (of any window for null), for platPumpMessages.
bool takePostedFor(ThreadQueue& queue, HWND window, MSG* out)
{
    // The lock ends with this call, so the message can be dispatched with the queue unlocked.
    // Timers and the quit request are not taken on this path.
    std::lock_guard lock(queue.mutex);
    return takePosted(queue, Filter{window, 0, 0}, true, out);
}

} // namespace

void platWakeAllQueues()
{
    // Works on a snapshot, so the registry is not locked while each queue is locked in turn.
    for (const auto& queue : liveQueues()) {
        std::shared_ptr<const PlatQueueHooks> hooks;
        {
            std::lock_guard lock(queue->mutex);
            queue->changed();
            hooks = queue->hooks;
        }
        callWake(hooks);
    }
}

HWND platCreateWindow(PlatWindowHandler handler)
{
    if (!handler)
        return nullptr;
    // Must come before the registry lock: on a thread's first use ownQueue locks the registry
    // itself, and that mutex is not recursive.
    std::shared_ptr<ThreadQueue> queue = ownQueue();
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    const uintptr_t key = reg.nextKey++;
    reg.windows[key] = Window{std::move(handler), std::move(queue), false};
    return reinterpret_cast<HWND>(key);
}

// Works in two locked steps with the handler call between them: mark the window, tell its handler,
// then remove it with its messages and timers.
BOOL DestroyWindow(HWND window)
{
    Registry& reg = registry();
    PlatWindowHandler handler;
    {
        std::lock_guard lock(reg.mutex);
        auto it = reg.windows.find(keyOf(window));
        if (it == reg.windows.end() || it->second.destroying)
            return FALSE;
        it->second.destroying = true;
        handler = it->second.handler;
    }
    // Runs unlocked on the calling thread, with the window still registered: the handler can use
    // it, and whatever it posts to it is cleared below.
    handler(window, WM_DESTROY, 0, 0);
    std::vector<UINT_PTR> stoppedTimers;
    std::shared_ptr<const PlatQueueHooks> hooks;
    {
        std::lock_guard lock(reg.mutex);
        // Looked up again because the handler may have created windows, and a rehash invalidates
        // iterators. The entry is still there: the destroying flag stops any other call from
        // erasing it.
        auto it = reg.windows.find(keyOf(window));
        ThreadQueue& queue = *it->second.queue;
        {
            std::lock_guard queueLock(queue.mutex);
            std::erase_if(queue.posted, [&](const MSG& msg) { return msg.hwnd == window; });
            std::erase_if(queue.timers, [&](const Timer& timer) {
                if (timer.window != window)
                    return false;
                stoppedTimers.push_back(timer.id);
                return true;
            });
            // Taken while the queue is locked and called only after both locks are gone.
            hooks = queue.hooks;
        }
        // Comes after the queue's lock is released: this entry may hold the last reference to the
        // queue, whose mutex must not be destroyed while locked.
        reg.windows.erase(it);
    }
    // A period of 0 tells the back-end that the timer is gone.
    for (const UINT_PTR id : stoppedTimers)
        callTimerChanged(hooks, window, id, 0);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    return reg.windows.count(keyOf(window)) ? TRUE : FALSE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Registry& reg = registry();
    std::shared_ptr<const PlatQueueHooks> hooks;
    {
        // The registry stays locked while queueing, so nothing lands after DestroyWindow.
        std::lock_guard lock(reg.mutex);
        auto it = reg.windows.find(keyOf(window));
        if (it == reg.windows.end())
            return FALSE;
        ThreadQueue& queue = *it->second.queue;
        std::lock_guard queueLock(queue.mutex);
        try {
            queue.posted.push_back(makeMsg(window, message, wParam, lParam));
        } catch (const std::bad_alloc&) {
            return FALSE; // no room for the message: the poster learns it as from any failed post
        }
        // Under the same lock as the push, so a waiting thread that sees the new generation also
        // finds the message.
        queue.changed();
        hooks = queue.hooks;
    }
    callWake(hooks);
    return TRUE;
}

// Runs the handler directly on the calling thread, even if another thread owns the window. The
// result is 0 for an unknown window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PlatWindowHandler handler = handlerOf(window);
    return handler ? handler(window, message, wParam, lParam) : 0;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return kPlatFailed;
    // Reads only the calling thread's queue; messages for windows of other threads do not appear
    // here.
    ThreadQueue& queue = *ownQueue();
    const Filter filter{window, filterMin, filterMax};
    LONG idleCount = 0;
    bool idleDone = false;
    std::unique_lock lock(queue.mutex);
    while (!takeNext(queue, filter, true, msg)) {
        // Idle work runs only when nothing can be taken, one step at a time with a fresh look at
        // the queue after each. The handler gets 0, 1, 2 and so on; once it returns false, it is
        // not called again within this GetMessageW call.
        if (!idleDone && queue.idle) {
            // Copied because platSetIdleHandler may replace the stored handler while the lock is
            // open, even from inside the handler.
            PlatIdleHandler idle = queue.idle;
            lock.unlock();
            idleDone = !idle(idleCount++);
            lock.lock();
            continue;
        }
        waitForChange(queue, lock, filter);
    }
    // FALSE for WM_QUIT is what ends the usual message loop. A WM_QUIT posted as an ordinary
    // message has the same effect.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg)
{
    if (!msg)
        return FALSE;
    // Neither waits nor runs the idle handler. Without PM_REMOVE the message, quit request or due
    // timer stays to be taken again.
    ThreadQueue& queue = *ownQueue();
    std::lock_guard lock(queue.mutex);
    const bool remove = (removeMsg & PM_REMOVE) != 0;
    return takeNext(queue, Filter{window, filterMin, filterMax}, remove, msg) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    // A message without a window, such as WM_QUIT, finds no handler and gives 0.
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode)
{
    // Addresses the calling thread only; other threads keep running their loops.
    ThreadQueue& queue = *ownQueue();
    std::shared_ptr<const PlatQueueHooks> hooks;
    {
        std::lock_guard lock(queue.mutex);
        queue.quitPosted = true;
        queue.quitCode = exitCode;
        queue.changed();
        hooks = queue.hooks;
    }
    callWake(hooks);
}

void platSetQueueHooks(const PlatQueueHooks* hooks)
{
    ThreadQueue& queue = *ownQueue();
    std::lock_guard lock(queue.mutex);
    // Stores a copy, so the caller's structure may go away. A call in progress on another thread
    // keeps the old hooks alive through its own pointer. Null removes them.
    queue.hooks = hooks ? std::make_shared<const PlatQueueHooks>(*hooks) : nullptr;
}

void platMarkTimerDue(HWND window, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> queue = queueOf(window);
    if (!queue)
        return;
    std::lock_guard lock(queue->mutex);
    const int64_t now = platClock().NowMs();
    // Only pulls the time forward: a timer due at 500 becomes due at 300 if that is now, while one
    // already overdue keeps its earlier time and with it its place before others.
    for (Timer& timer : queue->timers)
        if (timer.window == window && timer.id == id && timer.dueMs > now)
            timer.dueMs = now;
    // Wakes a waiting GetMessageW, but the back-end's hooks are not called from here.
    queue->changed();
}

void platSetIdleHandler(PlatIdleHandler handler)
{
    ThreadQueue& queue = *ownQueue();
    std::lock_guard lock(queue.mutex);
    // Applies to the calling thread's queue alone. An empty handler turns idle work off.
    queue.idle = std::move(handler);
}

// The callback argument is ignored: expiry is reported as a WM_TIMER message. Returns the id, or 0
// for id 0 or an unknown window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC)
{
    if (id == 0)
        return 0;
    std::shared_ptr<ThreadQueue> queue = queueOf(window);
    if (!queue)
        return 0;
    // A request for 0 ms becomes 10, while 25 stays 25.
    const UINT period = elapseMs < kMinTimerPeriodMs ? kMinTimerPeriodMs : elapseMs;
    const int64_t due = platClock().NowMs() + period;
    std::shared_ptr<const PlatQueueHooks> hooks;
    {
        std::lock_guard lock(queue->mutex);
        auto& timers = queue->timers;
        // Setting an existing timer again replaces its period and restarts its wait instead of
        // adding a second one.
        auto it = std::find_if(timers.begin(), timers.end(),
                               [&](const Timer& t) { return t.window == window && t.id == id; });
        if (it == timers.end())
            timers.push_back({window, id, period, due});
        else
            *it = {window, id, period, due};
        // The owner thread may be asleep until a later timer, so it has to work out its wait
        // again.
        queue->changed();
        hooks = queue->hooks;
    }
    callTimerChanged(hooks, window, id, period);
    return id;
}

// WM_TIMER messages are made only when asked for, so removing the entry leaves no expiry of this
// timer waiting in the queue.
BOOL KillTimer(HWND window, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> queue = queueOf(window);
    if (!queue)
        return FALSE;
    std::shared_ptr<const PlatQueueHooks> hooks;
    size_t removed = 0;
    {
        std::lock_guard lock(queue->mutex);
        removed = std::erase_if(queue->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
        queue->changed();
        hooks = queue->hooks;
    }
    // The back-end is told only if a timer was really removed; stopping an unknown one just
    // returns FALSE.
    if (removed)
        callTimerChanged(hooks, window, id, 0);
    return removed ? TRUE : FALSE;
}

// Runs handlers on the calling thread, even for windows that other threads own, and delivers
// posted messages only.
int platPumpMessages(HWND window)
{
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    if (window) {
        if (auto queue = queueOf(window))
            queues.push_back(std::move(queue));
    } else {
        queues = liveQueues();
    }
    int delivered = 0;
    for (const auto& queue : queues) {
        MSG msg;
        // Messages that handlers post to the queue being drained are delivered in the same call.
        // When all queues are pumped, one posted to a queue already passed stays for the next
        // call.
        while (takePostedFor(*queue, window, &msg)) {
            DispatchMessageW(&msg);
            ++delivered;
        }
    }
    return delivered;
}

int platPendingMessageCount(HWND window)
{
    std::shared_ptr<ThreadQueue> queue = queueOf(window);
    if (!queue)
        return 0;
    std::lock_guard lock(queue->mutex);
    // Counted by window because all windows of a thread share one queue. Due timers and a quit
    // request are not included.
    return static_cast<int>(std::count_if(queue->posted.begin(), queue->posted.end(),
                                          [&](const MSG& msg) { return msg.hwnd == window; }));
}
