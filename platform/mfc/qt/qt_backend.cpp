// The Qt 6 back-end: real windows on an X display, with the headless back-end's message queue
// pumped on the GUI thread in bounded batches through one registered Qt event.
#include "mfc/qt/qt_backend.h"

#include <QDialog>
#include <QCursor>
#include <QMenu>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>

#include <cstdlib>

#include "mfc/qt/qt_backend_impl.h"
#include "mfc/qt/qt_clipboard.h"
#include "mfc/qt/qt_frame_peer.h"
#include "image_encoders.h"
#include "mfc/qt/qt_print.h"
#include "mfc/qt/qt_text.h"
#include "plat_window_gui.h"
#include "tx_edit.h"

namespace {

// Idle calls one quiet moment may take; the rest waits for the next.
constexpr int kIdleCallsPerBlock = 4;

#if defined(__SANITIZE_THREAD__)
// GCC announces the thread sanitizer by a macro, Clang through __has_feature, so both are asked.
#define TX_THREAD_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TX_THREAD_CHECKED 1
#endif
#endif

#ifdef TX_THREAD_CHECKED
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

// Qt hands a posted event over under a lock of its own that the thread checker does not
// see; the two ends of the hand-over are told to it.
void eventPosted([[maybe_unused]] QEvent* event)
{
#ifdef TX_THREAD_CHECKED
    // Must come before the event is posted; it pairs with the acquire on the same address in
    // eventReceived.
    __tsan_release(event);
#endif
}

void eventReceived([[maybe_unused]] QEvent* event)
{
#ifdef TX_THREAD_CHECKED
    __tsan_acquire(event);
#endif
}

} // namespace

bool TxQtPump::event(QEvent* event)
{
    eventReceived(event);
    if (event->type() != static_cast<QEvent::Type>(m_owner.wakeType))
        return QObject::event(event);
    // Cleared before Drain, not after. A message posted during the drain then gets a wake of its
    // own; cleared afterwards, the flag would swallow that wake and the message could stay in the
    // queue.
    m_owner.wakePending.store(false);
    ++m_owner.wakes;
    m_owner.Drain();
    return true;
}

void TxQtPump::timerEvent(QTimerEvent* event) { m_owner.TimerFired(event->timerId()); }

void TxQtBackend::Impl::Wake()
{
    // The exchange is atomic, so of several threads posting at once only the one that finds false
    // posts an event.
    if (!wakePending.exchange(true)) {
        auto* wake = new QEvent(static_cast<QEvent::Type>(wakeType));
        eventPosted(wake);
        // Qt owns the event from here on and deletes it after delivery.
        QCoreApplication::postEvent(pump.get(), wake);
    }
}

void TxQtBackend::Impl::Drain()
{
    MSG msg;
    for (int handed = 0; handed < TxQtBackend::kPumpBatch; ++handed) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return;
        if (msg.message == WM_QUIT) {
            // The exit code becomes the result of QApplication::exec and so of RunMessageLoop.
            // Messages still queued are left there.
            QCoreApplication::exit(static_cast<int>(msg.wParam));
            return;
        }
        ++messages;
        DispatchMessageW(&msg);
    }
    // More may be queued: input events are taken before the next batch.
    ++fullBatches;
    // With 200 messages queued, three full batches of 64 are followed by one of 8. After exactly
    // 64 the extra wake finds the queue empty and returns at once.
    Wake();
}

void TxQtBackend::Impl::TimerChanged(HWND window, UINT_PTR id, UINT periodMs)
{
    // Qt starts and stops a timer only on the thread of its object, so a call from another thread
    // is queued to the pump's thread and runs there later.
    if (QThread::currentThread() != pump->thread()) {
        QMetaObject::invokeMethod(pump.get(), [this, window, id, periodMs] { TimerChanged(window, id, periodMs); },
                                  Qt::QueuedConnection);
        return;
    }
    const auto key = std::make_pair(window, id);
    // The old timer goes first in every case: a new period replaces it, and a period of 0 only
    // removes it.
    if (const auto old = qtTimers.find(key); old != qtTimers.end()) {
        pump->killTimer(old->second);
        ourTimers.erase(old->second);
        qtTimers.erase(old);
    }
    if (periodMs == 0)
        return;
    const int qtId = pump->startTimer(static_cast<int>(periodMs), Qt::PreciseTimer);
    // startTimer gives 0 on failure; nothing is recorded then.
    if (qtId == 0)
        return;
    qtTimers[key] = qtId;
    // The two maps mirror each other, one found by window and id, the other by Qt's timer id for
    // TimerFired. Change them together.
    ourTimers[qtId] = key;
}

void TxQtBackend::Impl::TimerFired(int qtTimerId)
{
    const auto found = ourTimers.find(qtTimerId);
    if (found == ourTimers.end())
        return;
    // The timer is marked due first, so that the drain right after it can already find its
    // message.
    platMarkTimerDue(found->second.first, found->second.second);
    Drain();
}

// Runs on Qt's aboutToBlock signal, just before the event loop would sleep.
void TxQtBackend::Impl::BeforeBlocking()
{
    for (TxQtFramePeer* frame : frames)
        frame->Refresh();
    if (!idle)
        return;
    // The handler gets 0, 1, 2 and 3 at most, and ends the round early by returning false.
    for (LONG count = 0; count < kIdleCallsPerBlock; ++count)
        if (!idle(count))
            break;
}

TxQtBackend::TxQtBackend() : HeadlessBackend(TxModalPolicy::Unattended), m(std::make_unique<Impl>()) {}

namespace {

// A context menu at the cursor, where the user's click asked for it; the chosen command or 0.
UINT showPopupMenu(const TxPopupMenu& menu, int, int)
{
    QMenu popup;
    for (const auto& [id, text] : menu.commands) {
        // Id 0 stands for a separator here, so a result of 0 can only mean that nothing was
        // chosen.
        if (id == 0) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(txToQt(text));
        action->setData(static_cast<uint>(id));
        action->setCheckable(menu.IsChecked(id));
        action->setChecked(menu.IsChecked(id));
        action->setEnabled(!menu.IsDisabled(id));
    }
    // Blocks until the menu closes. The action belongs to popup, so its id is read before popup
    // goes out of scope.
    const QAction* chosen = popup.exec(QCursor::pos());
    return chosen ? chosen->data().toUInt() : 0;
}

} // namespace

std::unique_ptr<TxQtBackend> TxQtBackend::Create(int argc, const char* const* argv, std::string* error)
{
    if (!std::getenv("DISPLAY")) {
        if (error)
            *error = "no X display (DISPLAY is not set)";
        return nullptr;
    }
    // Our windows are X windows that EGL draws into: only the xcb platform fits.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<TxQtBackend> backend(new TxQtBackend());
    Impl& m = *backend->m;
    for (int i = 0; i < argc; ++i)
        m.argumentText.emplace_back(argv[i]);
    if (m.argumentText.empty())
        m.argumentText.emplace_back("txshell");
    // The pointers are taken only after the last string is in, since a growing vector can move its
    // strings.
    for (std::string& text : m.argumentText)
        m.arguments.push_back(text.data());
    // Ends the list as argv does and is not counted. QApplication keeps referring to the count and
    // the array, so both live in Impl beside it.
    m.arguments.push_back(nullptr);
    m.argumentCount = static_cast<int>(m.argumentText.size());
    m.application = std::make_unique<QApplication>(m.argumentCount, m.arguments.data());
    m.wakeType = QEvent::registerEventType();
    m.pump = std::make_unique<TxQtPump>(m);
    Impl* impl = &m;
    PlatQueueHooks hooks{[impl] { impl->Wake(); },
                         [impl](HWND window, UINT_PTR id, UINT periodMs) { impl->TimerChanged(window, id, periodMs); }};
    // Set only after wakeType and the pump exist, because a post may call Wake at once and Wake
    // uses both.
    platSetQueueHooks(&hooks);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, m.pump.get(),
                     [impl] { impl->BeforeBlocking(); });
    m.Wake(); // what was queued before the hooks
    TxSetMenuTracker(showPopupMenu);
    txInstallQtPrinting();
    txInstallQtClipboard();
    return backend;
}

TxQtBackend::~TxQtBackend()
{
    for (const auto& [dialog, window] : m_modeless) {
        // Disconnected first, so that deleting the window cannot run what was connected to
        // finished.
        QObject::disconnect(window, &QDialog::finished, nullptr, nullptr);
        delete window;
    }
    m_modeless.clear();
    TxSetMenuTracker(nullptr);
    txRemoveQtClipboard();
    AfxSetPrintDeviceMaker(nullptr);
    AfxSetFixedFontLister(nullptr);
    AfxSetImageServices(nullptr, nullptr);
    // The hooks go before the pump, since they post to it and start timers on it.
    platSetQueueHooks(nullptr);
    // Objects marked with deleteLater are deleted now, while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pump is a QObject with timers, so it goes before the application.
    m->pump.reset();
    m->application.reset();
}

void TxQtBackend::Wake() { m->Wake(); }

int TxQtBackend::RunMessageLoop(const PlatIdleHandler& idle)
{
    // Kept only while the loop runs; outside it BeforeBlocking refreshes the frames and makes no
    // idle calls.
    m->idle = idle;
    m->Wake();
    const int code = QApplication::exec();
    m->idle = nullptr;
    return code;
}

// Asks done once before any event runs, then about every 5 ms. Without done it runs for the full
// ms.
void TxQtBackend::ProcessEventsFor(int ms, const std::function<bool()>& done)
{
    if (done && done())
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done && done())
            loop.quit();
    });
    poll.start(5);
    // The loop is the context object, so if done ends it early, this timer does not fire on a
    // destroyed loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TxPumpStats TxQtBackend::PumpStats() const { return {m->wakes.load(), m->messages.load(), m->fullBatches.load()}; }

std::unique_ptr<TxFramePeer> TxQtBackend::CreateFramePeer(CFrameWnd& frame, const TxFrameLayout& layout)
{
    auto peer = std::make_unique<TxQtFramePeer>(frame, layout, m->frames);
    return peer;
}
