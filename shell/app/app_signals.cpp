// SIGTERM, SIGINT and SIGHUP as a close request: blocked in every thread and taken by one
// thread of their own, so the program quits as if the user had closed its window.
#include "app/app_signals.h"

#include <csignal>
#include <ctime>
#include <unistd.h>

#include "app/txshell_app.h"

namespace {

sigset_t quitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// How often the waiting thread looks whether it is to end.
constexpr long kPollNs = 100L * 1000 * 1000;

} // namespace

TxQuitSignals::TxQuitSignals()
{
    const sigset_t set = quitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TxQuitSignals::~TxQuitSignals()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void TxQuitSignals::Start(std::function<void()> onQuit)
{
    onQuit_ = std::move(onQuit);
    thread_ = std::thread([this] { Wait(); });
}

void TxQuitSignals::Wait()
{
    const sigset_t set = quitSignals();
    const timespec poll{0, kPollNs};
    bool asked = false;
    while (!stop_) {
        if (sigtimedwait(&set, nullptr, &poll) < 0)
            continue;
        if (asked)
            _exit(kRunResultStopped); // the user insists: the files written so far are complete
        asked = true;
        if (onQuit_)
            onQuit_();
    }
}
