// Dwells as a batch user meets them, through txshell: the machine definition's DWELL line
// (its word, its unit, TIMEFIXED) decides how long G04 waits, and the report's other time
// holds the wait. Each case's seconds are worked out by hand from the definition.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/csv_lines.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

constexpr size_t kOtherTimeColumn = 7; // "Other time(min)" of the report

struct Case {
    const char* name;
    const char* definition; // example definition the DWELL line goes into
    const char* edition;
    const char* dwellLine;
    const char* program; // blocks between the tool call and M30
    double seconds;
};

// The definition with its DWELL line replaced and its spindle and coolant times dropped, so
// that the dwell is the run's only other time.
std::string definitionWith(const char* example, const std::string& dwellLine)
{
    const std::string text = readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + example));
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string line = text.substr(at, end - at);
        at = end;
        if (line.rfind("SPINDLE_TIME", 0) == 0 || line.rfind("COOLANT_TIME", 0) == 0 ||
            line.rfind("TOOLCHANGE_TIME", 0) == 0)
            continue;
        out += line.rfind("DWELL ", 0) == 0 ? dwellLine + "\r\n" : line;
    }
    return out;
}

double otherSeconds(const Case& c)
{
    const TempFolder folder{"dwell-"}, runtime{"dwell-runtime-"}, data{"dwell-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const bool lathe = std::string(c.definition).rfind("lathe", 0) == 0;
    writeBytes(folder.file(L"d.mch"), definitionWith(c.definition, c.dwellLine));
    std::filesystem::copy_file(std::string(TX_EXAMPLES_DIR) + (lathe ? "/lathe_turn.tol" : "/job.tol"),
                               platToUtf8(folder.file(L"d.tol")));
    writeBytes(folder.file(L"d.nc"), std::string("O1\n") + (lathe ? "T0101\n" : "") + c.program + "\nM30\n");
    writeBytes(folder.file(L"d.txb"), std::string("LOADMACHINE d.mch\nLOADTOOLSET d.tol\n") +
                                          (lathe ? "LOADBARMATERIAL 60 100 0 0 -200\n" : "LOADBOXMATERIAL 100 80 30\n") +
                                          "REPORT clear\nCUT d.nc\nREPORT time report.csv\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {c.edition, "-batchmode", "-batch", "d.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> report = csvLines(readBytes(folder.file(L"report.csv")));
    return report.size() < 2 ? -1.0 : csvNumberAt(report.back(), kOtherTimeColumn) * 60.0;
}

TEST(DwellBatch, TheDefinitionsDwellSettingsGiveTheWait)
{
    const char* const lathe = "lathe_turn.mch";
    const char* const mill = "job.mch";
    const Case cases[] = {
        // per minute: a point gives seconds, no point counts of the unit (0.001 s by default)
        {"lathe G98 X1.5", lathe, "-qor_%_", "DWELL G04", "G98\nG04 X1.5", 1.5},
        {"lathe G98 X1500", lathe, "-qor_%_", "DWELL G04", "G98\nG04 X1500", 1.5},
        {"lathe G98 X150 with unit 0.01", lathe, "-qor_%_", "DWELL G04 X 0.01", "G98\nG04 X150", 1.5},
        {"lathe G98 U1.5 by the U word", lathe, "-qor_%_", "DWELL G04 U", "G98\nG04 U1.5", 1.5},
        // U stands for X (the incremental diameter word) and owes nothing to the X before it
        {"lathe G98 U3. after X1.5", lathe, "-qor_%_", "DWELL G04", "G98\nG04 X1.5\nG04 U3.", 4.5},
        // per revolution: 1.5 revolutions at 600 per minute take 0.15 s; TIMEFIXED keeps seconds
        {"lathe G99 S600 X1.5", lathe, "-qor_%_", "DWELL G04", "G99 S600 M03\nG04 X1.5", 0.15},
        {"lathe G99 S600 X1.5 TIMEFIXED", lathe, "-qor_%_", "DWELL G04 X 0.001 TIMEFIXED", "G99 S600 M03\nG04 X1.5",
         1.5},
        // P counts the unit
        {"lathe G98 P1500", lathe, "-qor_%_", "DWELL G04 P 0.001", "G98\nG04 P1500", 1.5},
        {"lathe G98 P1500 with unit 0.01", lathe, "-qor_%_", "DWELL G04 PX 0.01", "G98\nG04 P150", 1.5},
        // the turning edition: the diameter X is no diameter in a dwell either
        {"turning edition G98 X1.5", lathe, "-dravik_%_", "DWELL G04", "G98\nG04 X1.5", 1.5},
        {"turning edition G99 S600 X1.5", lathe, "-dravik_%_", "DWELL G04", "G99 S600 M03\nG04 X1.5", 0.15},
        // the mill, per minute
        {"mill X1.5", mill, "-qor_%_", "DWELL G04", "G04 X1.5", 1.5},
        {"mill P1500", mill, "-qor_%_", "DWELL G04 PX 0.001", "G04 P1500", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the report gives minutes with four decimals
        EXPECT_NEAR(otherSeconds(c), c.seconds, 0.00006 * 60.0);
    }
}

} // namespace
