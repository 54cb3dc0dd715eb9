// In-process window registry and message queues of the headless back-end.
#include "plat_window.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

struct QueuedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct Window {
    PlatWindowHandler handler;
    std::deque<QueuedMessage> queue;
};

// One mutex guards all windows and their queues.
struct Registry {
    std::mutex mutex;
    std::map<uintptr_t, Window> windows;
    // Starts at 1 because key 0 would be the null HWND. Keys only count up, so a stale handle does
    // not come to mean a newer window.
    uintptr_t nextKey = 1;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// A handle is just the registry key in pointer form and must not be dereferenced.
uintptr_t keyOf(HWND window) { return reinterpret_cast<uintptr_t>(window); }

// Takes the first queued message of one window together with its handler, so that the
// handler can run with the registry unlocked.
bool takeQueued(uintptr_t key, PlatWindowHandler* handler, QueuedMessage* message)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.windows.find(key);
    if (it == reg.windows.end() || it->second.queue.empty())
        return false;
    *handler = it->second.handler;
    *message = it->second.queue.front();
    it->second.queue.pop_front();
    return true;
}

} // namespace

HWND platCreateWindow(PlatWindowHandler handler)
{
    // Refusing an empty handler here lets the delivery code call handlers without a test.
    if (!handler)
        return nullptr;
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    const uintptr_t key = reg.nextKey++;
    reg.windows[key].handler = std::move(handler);
    return reinterpret_cast<HWND>(key);
}

BOOL DestroyWindow(HWND window)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    // The queue goes with the window, so undelivered messages are dropped, and the handler is not
    // told.
    return reg.windows.erase(keyOf(window)) ? TRUE : FALSE;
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
    std::lock_guard lock(reg.mutex);
    auto it = reg.windows.find(keyOf(window));
    if (it == reg.windows.end())
        return FALSE;
    // Only stored here; the handler runs once platPumpMessages reaches the message.
    it->second.queue.push_back({message, wParam, lParam});
    return TRUE;
}

// Runs the handler at once on the calling thread, ahead of anything posted earlier.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PlatWindowHandler handler;
    {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        auto it = reg.windows.find(keyOf(window));
        if (it == reg.windows.end())
            return 0;
        // Copied so that the call happens after the lock is released: the mutex is not recursive,
        // and the handler may post, send or destroy its own window.
        handler = it->second.handler;
    }
    return handler(window, message, wParam, lParam);
}

int platPumpMessages(HWND window)
{
    // Keys are copied first because handlers may change the map. A window created while all are
    // being pumped is not visited in this round.
    std::vector<uintptr_t> keys;
    if (window) {
        keys.push_back(keyOf(window));
    } else {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        for (const auto& entry : reg.windows)
            keys.push_back(entry.first);
    }
    int delivered = 0;
    for (uintptr_t key : keys) {
        PlatWindowHandler handler;
        QueuedMessage message;
        // The window is looked up afresh for each message, so one destroyed by its own handler
        // just ends the loop. Messages a handler posts to the same window are delivered in this
        // call too; a handler that reposts every time would keep it from returning.
        while (takeQueued(key, &handler, &message)) {
            handler(reinterpret_cast<HWND>(key), message.message, message.wParam, message.lParam);
            ++delivered;
        }
    }
    return delivered;
}

int platPendingMessageCount(HWND window)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.windows.find(keyOf(window));
    // An unknown handle reports 0, the same as an empty queue.
    return it == reg.windows.end() ? 0 : static_cast<int>(it->second.queue.size());
}
