// The example job (machine, tools, program, batch and the project beside it) copied into a
// folder of its own and run as a user runs it, through txshell; the program and the batch
// may be edited first.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

// The example job in a folder of its own, its program edited first.
class ExampleBatch {
public:
    static inline const std::vector<const char*> kJobFiles{"job.mch", "job.tol", "job.nc", "job.txb", "job.prjx"};

    explicit ExampleBatch(const std::string& fromLine = {}, const std::string& toLines = {},
                          const std::string& batchLineBeforeCut = {})
    {
        for (const char* name : kJobFiles)
            std::filesystem::copy_file(std::string(TX_EXAMPLES_DIR) + "/" + name, path(name));
        if (!fromLine.empty())
            replaceLine("job.nc", fromLine, toLines);
        if (!batchLineBeforeCut.empty())
            replaceLine("job.txb", "CUT job.nc ic_asw_a_ job.wrk",
                        batchLineBeforeCut + "\nCUT job.nc ic_asw_a_ job.wrk");
    }
    ProgramOutcome run() const
    {
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime_.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data_.path().string()};
        return runProgram(TXSHELL_PROGRAM, folder_.path().string(), {"-qor_%_", "-batchmode", "-batch", "job.txb"});
    }
    std::string read(const char* name) const { return readBytes(folder_.file(platFromUtf8(name))); }
    bool exists(const char* name) const { return std::filesystem::exists(path(name)); }
    // Lines added at the end of one of the job's files (job.prjx: the project's settings).
    void append(const char* name, const std::string& lines) const
    {
        writeBytes(folder_.file(platFromUtf8(name)), read(name) + lines);
    }
    // The user's settings file the run reads at start-up.
    void settings(const std::string& xml) const
    {
        std::filesystem::create_directories(data_.path() / "txshell");
        writeBytes(platFromUtf8((data_.path() / "txshell" / "txshell2025.xml").string()), xml);
    }

    // The line that holds `from` (the first) becomes `to`.
    void replaceLine(const char* name, const std::string& from, const std::string& to) const
    {
        std::string text = read(name);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << name << ": " << from;
        text.replace(at, from.size(), to);
        writeBytes(folder_.file(platFromUtf8(name)), text);
    }

private:
    std::string path(const char* name) const { return platToUtf8(folder_.file(platFromUtf8(name))); }

    const TempFolder folder_{"example-batch-"}, runtime_{"example-batch-runtime-"}, data_{"example-batch-data-"};
};
