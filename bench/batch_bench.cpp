// The shell's overhead on a job: the example job run from start to exit as a user runs it
// (txshell -batchmode -batch job.txb, a new process that starts the engine, reads the
// batch, loads, cuts, saves the work file and exits) against the same job through the
// engine's API (start, load, run, save, stop) in a forked process, so that both pay for a
// fresh process's memory the same way. Both at the default fineness, each in a folder of
// its own.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui_engine.h"
#include "gui_files.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Copies the example's files into the folder and returns the batch file's path.
std::string copyExample(const TempFolder& folder)
{
    for (const char* name : {"job.mch", "job.tol", "job.nc", "job.txb"})
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, folder.path() / name);
    return (folder.path() / "job.txb").string();
}

// Runs txshell on the batch with private XDG folders; its exit status, or -1.
int runShell(const TempFolder& folder, const std::string& batch)
{
    const std::string runtime = (folder.path() / "runtime").string();
    const std::string data = (folder.path() / "data").string();
    ::mkdir(runtime.c_str(), 0700);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::unsetenv("DISPLAY");
        if (!std::freopen("/dev/null", "w", stderr))
            ::_exit(127);
        ::execl(TXSHELL_PROGRAM, TXSHELL_PROGRAM, "-qor_%_", "-batchmode", "-batch", batch.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void BM_ExampleBatchThroughShell(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const TempFolder folder{"bench-batch-"};
        const std::string batch = copyExample(folder);
        state.ResumeTiming();
        if (runShell(folder, batch) != 0) {
            state.SkipWithError("txshell did not complete the batch");
            return;
        }
    }
}
BENCHMARK(BM_ExampleBatchThroughShell)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The job through the engine's API; 0 when every step succeeded.
int runJobThroughEngine(const TempFolder& folder)
{
    const ExampleJob job;
    const std::wstring work = folder.file(L"job.wrk");
    const bool done = jobStartEngine(folder.folder(), false) == 0 &&
                      jobLoad(jobExampleFiles(), job, jobDefaultFineness()) == 0 &&
                      jobRun(jobExampleFiles().nc) == 0 && guiFileSaveWrk(0, 0, work.c_str()) == 0;
    guiTermDll();
    return done ? 0 : 1;
}

void BM_ExampleJobThroughEngine(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const TempFolder folder{"bench-direct-"};
        state.ResumeTiming();
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(runJobThroughEngine(folder));
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the job did not run through the engine");
            return;
        }
    }
}
BENCHMARK(BM_ExampleJobThroughEngine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
