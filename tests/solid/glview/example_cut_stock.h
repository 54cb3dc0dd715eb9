// The example job's cut stock as a user's batch run leaves it: txshell runs examples/job.txb
// once per process in a scratch folder (private runtime and data folders), and the tile
// stock is read back from the work file the batch saved. Shared by tests and benchmarks that
// need the renderer's internals, which a program linking the engine cannot reach.
#pragma once
#include <filesystem>
#include <string>

#include "sl_bass.h"
#include "solid/tilestock/bass_test_util.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

// The work file of the batch's CUT line; empty when the batch failed (the reason in *output).
inline std::wstring exampleCutStockFile(std::string* output = nullptr)
{
    static const TempFolder folder{"tx-example-cut-"};
    static std::string log;
    static const bool ran = [] {
        const TempFolder runtime{"tx-example-cut-runtime-"}, data{"tx-example-cut-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"job.mch", "job.tol", "job.nc", "job.txb"});
        std::filesystem::create_directory(folder.path() / "out"); // the batch's report goes there
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "job.txb"});
        log = outcome.output;
        return outcome.status == 0;
    }();
    if (output)
        *output = log;
    return ran ? folder.file(L"job.wrk") : std::wstring();
}

// The tile stock of that work file (its body starts at the headed stock record), or null.
inline BassPtr loadExampleCutStock(std::string* output = nullptr)
{
    const std::wstring path = exampleCutStockFile(output);
    if (path.empty())
        return nullptr;
    const size_t body = readBytes(path).find("BASS_IOH_");
    BassPtr stock(slCreateBass());
    if (body == std::string::npos || slReadFileBass(path.c_str(), static_cast<int>(body), nullptr, stock.get(), 0, 0))
        return nullptr;
    return stock;
}
