// A batch run as a user runs it on a definition of machines/: the program and a batch that
// cuts it into the 100 x 80 x 30 box with the example tools are written into a scratch
// folder, and txshell runs the batch there with a runtime and data folder of its own.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "plat_text.h"
#include "shell/app/app_env.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

class MachineBatch {
public:
    // Writes the machine, the tools, the program as part.h and the batch: the box, then the
    // commands given (which CUT part.h), then EXIT; runs it with the batch manager's report
    // as report.txt.
    ProgramOutcome run(const std::string& machine, const std::string& program, const std::string& commands) const
    {
        return runDefinition(definitionText(machine), program, commands);
    }
    // The same with the definition's text given, such as a machine of machines/ with a
    // keyword line changed.
    ProgramOutcome runDefinition(const std::string& definition, const std::string& program,
                                 const std::string& commands) const
    {
        return runEdition("-qor_%_", "LOADBOXMATERIAL 100 80 30", definition, program, commands);
    }
    // The same in the edition given, with the stock line given.
    ProgramOutcome runEdition(const std::string& edition, const std::string& stock, const std::string& definition,
                              const std::string& program, const std::string& commands) const
    {
        writeBytes(folder_.file(L"m.mch"), definition);
        copyExampleFiles(folder_, {"job.tol"});
        writeBytes(folder_.file(L"part.h"), program);
        writeBytes(folder_.file(L"run.txb"),
                   "LOADMACHINE m.mch\nLOADTOOLSET job.tol\n" + stock + "\n" + commands + "EXIT\n");
        return runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                          {edition, "-batchmode", "-batch", "run.txb", "-batchmanager", "report.txt"});
    }
    // The text of a definition of machines/.
    static std::string definitionText(const std::string& machine)
    {
        return readBytes(platFromUtf8(std::string(TX_MACHINES_DIR) + "/" + machine));
    }
    // The batch manager's report line: errors, warnings and the last status.
    std::string report() const { return readBytes(folder_.file(L"report.txt")); }
    // The volume every cutting move removed, from the cut-volume file.
    double cutVolume() const
    {
        const std::vector<std::string> lines = csvLines(readBytes(folder_.file(L"part.csv")));
        double sum = 0.0;
        for (size_t i = 1; i + 1 < lines.size(); ++i)
            sum += csvNumberAt(lines[i], 2);
        return sum;
    }
    std::wstring file(const wchar_t* name) const { return folder_.file(name); }
    // The user's settings file the run reads at start-up.
    void settings(const std::string& xml) const
    {
        std::filesystem::create_directories(data_.path() / "txshell");
        writeBytes(platFromUtf8((data_.path() / "txshell" / "txshell2025.xml").string()), xml);
    }

private:
    const TempFolder folder_{"machine-batch-"}, runtime_{"machine-runtime-"}, data_{"machine-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};
