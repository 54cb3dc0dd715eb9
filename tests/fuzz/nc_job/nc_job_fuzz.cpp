// Runs arbitrary NC programs of up to 2 KB as a user's job runs them: the engine in the
// tile-stock edition with cutting on, the example machine definition and tools read once,
// and a coarse box stock (below) built anew after every input that moved the tool, so each
// program cuts the same stock. The run goes through treset_sw and contexec (stop marks
// included); a run still going after a few seconds is stopped as a user stops it (a program
// may loop for ever with moves, as it would on the machine). The message list is emptied
// after each input.
#include "core/message_list.h"
#include "core/program_text.h"
#include "gui_engine.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "motion/motion_state.h"
#include "plat_text.h"
#include "sl_bass_pool.h"
#include "support/scratch_folder.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr size_t kMaxProgramBytes = 2048;
constexpr int kMaxRunsPerInput = 8;
// How long an input's runs may go on before the user's Stop; well inside the fuzzer's
// timeout, which also covers the stock's rebuild.
constexpr auto kRunBudget = std::chrono::seconds(4);

// Presses Run > Stop (the engine's cycle-stop request) when an input's runs take longer
// than the budget.
class StopAfterBudget {
public:
    StopAfterBudget() : m_thread([this] { Watch(); }) { m_thread.detach(); }
    void Arm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + kRunBudget;
        m_armed = true;
        m_pressed = false;
        m_wake.notify_one();
    }
    // Whether Stop was pressed since Arm.
    bool Disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
        return m_pressed;
    }
    bool Pressed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pressed;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_armed && !m_pressed; });
            if (m_wake.wait_until(lock, m_deadline, [this] { return !m_armed; }))
                continue;
            *guiGetGuiStop() = 1;
            m_pressed = true;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_pressed = false;
    std::thread m_thread;
};

// The stock: the example's box grown eight times along X and Y about its middle, at the
// coarsest fineness. Tiles and bars grow with the box, so the example's moves cross an
// eighth as many bars in each direction and cut in a fraction of the time, through the same
// path.
long buildStock()
{
    constexpr double kGrowth = 8.0;
    const ExampleJob job;
    const txpos size{job.stockX * kGrowth, job.stockY * kGrowth, job.stockZ};
    const txpos corner{-(kGrowth - 1) * job.stockX / 2, -(kGrowth - 1) * job.stockY / 2, 0.0};
    return jobBuildBoxWork(0, size, corner, jobCoarsestFineness());
}

void startJobOnce()
{
    // The engine's data folder, removed when the fuzzer exits.
    static const TempFolder dataFolder("fuzz-nc-job-");
    static bool started = false;
    if (started)
        return;
    started = true;
    if (dataFolder.folder().empty())
        std::abort();
    if (jobStartEngine(dataFolder.folder(), false) != 0 ||
        jobLoad(jobExampleFiles(), ExampleJob(), jobCoarsestFineness()) != 0 || buildStock() != 0)
        std::abort(); // the example job itself must always load
}

// Whether the last run moved the tool at all, and so may have cut the stock.
bool toolMoved()
{
    const RunTotals& totals = motRunTotals();
    return totals.rapidLength != 0.0 || totals.cutLength != 0.0 || totals.rotaryTime != 0.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxProgramBytes)
        return 0;
    static ScratchFile scratch(L"fuzz-nc-job-");
    startJobOnce();
    static bool stockTouched = false;
    if (stockTouched && buildStock() != 0)
        std::abort();
    static StopAfterBudget* stop = new StopAfterBudget; // its thread lives as long as the process
    if (prgOpenProgram(scratch.Write(data, size).c_str()) == 0) {
        stop->Arm(); // the reset's pre-scan runs the program too
        treset_sw(0);
        for (int run = 0; run < kMaxRunsPerInput && !prgIsEmpty() && !stop->Pressed(); ++run)
            contexec();
        stop->Disarm();
        *guiGetGuiStop() = 0;
    }
    slBassThreadPoolWait();
    stockTouched = toolMoved();
    msgRebuildFilteredList(0);
    return 0;
}
