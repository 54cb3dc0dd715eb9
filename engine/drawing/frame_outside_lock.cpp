// The run thread's frame with its stock images rendered and the frame shown outside the
// engine lock.
#include "drawing/frame_outside_lock.h"

#include "core/engine_lock.h"
#include "core/lock_hand_over.h"
#include "sl_view.h"
#include "sl_view_bass.h"
#include "drawing/view_postures.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct FrameState {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread::id drawer; // the thread drawing a frame, default while none
    long view = -1;
    std::atomic<bool> image{false}; // the drawer renders a stock image without the lock
};

FrameState& state()
{
    static FrameState* instance = new FrameState; // threads may still ask at process exit
    return *instance;
}

thread_local bool t_releasing = false; // this thread's frame renders its images lock-free

bool drawnElsewhere(const FrameState& s) { return s.drawer != std::thread::id() && s.drawer != std::this_thread::get_id(); }

void setImage(bool on)
{
    FrameState& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.image = on;
    }
    s.changed.notify_all();
}

struct ImageCall {
    void (*render)(void*);
    void* data;
};

void renderWithLockFree(void (*render)(void*), void* data)
{
    if (!t_releasing) {
        render(data);
        return;
    }
    ImageCall call{render, data};
    setImage(true);
    runReleaseLockInsideBlock(
        [](void* p) {
            const ImageCall& c = *static_cast<const ImageCall*>(p);
            c.render(c.data);
            setImage(false); // before the lock is taken again: a waiter may hold it
        },
        &call);
}

void setDrawer(std::thread::id drawer, long view)
{
    FrameState& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.drawer = drawer;
        s.view = view;
    }
    s.changed.notify_all();
}

} // namespace

long viewDrawFrameReleasingLock(long number, uint32_t flags, long (*draw)(long number, uint32_t flags))
{
    CEngineLockGuard lock;
    slSetBassImageRunner(renderWithLockFree);
    setDrawer(std::this_thread::get_id(), number);
    t_releasing = true;
    const long result = draw(number, flags);
    t_releasing = false;
    setDrawer(std::thread::id(), -1);
    return result;
}

void viewAwaitStockImage()
{
    FrameState& s = state();
    // only a lock holder waits: worker tasks the image pass may queue behind never hold it
    if (!s.image.load() || !CEngineLock::IsHeldByCaller())
        return;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return !s.image || !drawnElsewhere(s); });
}

bool viewStockImageElsewhere()
{
    FrameState& s = state();
    std::lock_guard lock(s.mutex);
    return s.image && drawnElsewhere(s);
}

void viewAwaitFrameOf(long number)
{
    FrameState& s = state();
    const auto drawing = [&] {
        std::lock_guard lock(s.mutex);
        return drawnElsewhere(s) && (number < 0 || s.view == number);
    };
    // Asked again once the lock is back: the drawer may have begun its next frame before.
    while (drawing())
        CEngineLock::ReleaseWhile([&] {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&] { return !drawnElsewhere(s) || (number >= 0 && s.view != number); });
        });
}

void viewEndFrame(SLview* view)
{
    if (!t_releasing) {
        slEndDraw(view, 1);
        return;
    }
    runReleaseLockInsideBlock([](void* v) { slEndDraw(static_cast<SLview*>(v), 1); }, view);
}

postures* viewSlotToDraw(long number)
{
    viewAwaitFrameOf(number);
    return viewSlot(number);
}
