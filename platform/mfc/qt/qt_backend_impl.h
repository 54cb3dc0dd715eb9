// What the Qt back-end's files share: the application, the pump and the live frame peers.
#pragma once
#include <QApplication>
#include <QObject>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/qt/qt_backend.h"

class TxQtFramePeer;

// Lives on the GUI thread; receives the wake event and the Qt timers of our windows.
class TxQtPump : public QObject {
public:
    explicit TxQtPump(TxQtBackend::Impl& owner) : m_owner(owner) {}
    bool event(QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TxQtBackend::Impl& m_owner;
};

struct TxQtBackend::Impl {
    std::vector<std::string> argumentText;
    std::vector<char*> arguments;
    int argumentCount = 0;
    std::unique_ptr<QApplication> application;
    std::unique_ptr<TxQtPump> pump;
    int wakeType = 0;
    std::atomic<bool> wakePending{false};
    std::atomic<long> wakes{0}, messages{0}, fullBatches{0};
    // Qt timer id by (window, timer id) and back.
    std::map<std::pair<HWND, UINT_PTR>, int> qtTimers;
    std::map<int, std::pair<HWND, UINT_PTR>> ourTimers;
    PlatIdleHandler idle;
    std::vector<TxQtFramePeer*> frames;

    void Wake();
    // Hands on up to kPumpBatch messages; wakes again when more are left.
    void Drain();
    void TimerChanged(HWND window, UINT_PTR id, UINT periodMs);
    void TimerFired(int qtTimerId);
    // Idle work before Qt sleeps: the frames' command states and panes, the idle handler.
    void BeforeBlocking();
};
