// The grid editions' PRECISION line through txshell: the pitch a load builds the stock at,
// whether the line comes before the load or after it, and a cut stock that keeps its cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

// A slot of the flat end mill D10 (T1) along Y at X50, 20 deep, through the whole 80 mm box.
// The grid removes every cell column whose node lies under the tool: the columns x = 45 to 55
// are 11 at pitch 1 and 21 at pitch 0.5, so the slot is 11 and 10.5 mm wide.
const char* const kSlot = "O3000\nG90 G17 G40 G80 G54\nT1 M06\nS3000 M03\nM08\nG00 X50. Y-10.\nG00 Z35.\n"
                          "G01 Z10. F300.\nG01 Y90. F600.\nG00 Z40.\nM30\n";
// A plunge of the same tool at X20 Y40 to Z20, away from the slot.
const char* const kHole = "O2000\nG90 G17 G40 G80 G54\nT1 M06\nS3000 M03\nM08\nG00 X20. Y40.\nG00 Z35.\n"
                          "G01 Z20. F100.\nG00 Z40.\nM30\n";
constexpr double kBox = 100.0 * 80 * 30;
constexpr double kSlotAtPitch1 = kBox - 11.0 * 80 * 20;   // 222400
constexpr double kSlotAtPitch05 = kBox - 10.5 * 80 * 20;  // 223200

struct BatchRun {
    ProgramOutcome outcome;
    std::vector<double> volumes;
    std::string log;
};

std::vector<double> volumesOf(const std::string& log)
{
    std::vector<double> volumes;
    const std::string key = "Stock volume ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        volumes.push_back(std::stod(log.substr(at + key.size())));
    return volumes;
}

BatchRun runBatch(const std::string& lines)
{
    const TempFolder folder{"gridprec-"}, runtime{"gridprec-runtime-"}, data{"gridprec-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.mch", "job.tol"});
    writeBytes(folder.file(L"slot.nc"), kSlot);
    writeBytes(folder.file(L"hole.nc"), kHole);
    writeBytes(folder.file(L"p.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\n" + lines + "EXIT\n");
    BatchRun run;
    run.outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "p.txb"});
    run.log = readBytes(folder.file(L"p.log"));
    run.volumes = volumesOf(run.log);
    return run;
}

const char* const kLoad = "LOADBOXMATERIAL 100 80 30\n";
const char* const kCutSlot = "CUT slot.nc\nPRINTVOLUME\n";

TEST(GridPrecisionBatch, ThePrecisionBeforeOrAfterALoadIsThePitchTheSlotIsCutAt)
{
    struct Case {
        const char* name;
        std::string lines;
        double volume;
        const char* printed;
    };
    const std::vector<Case> cases{
        {"before the load", std::string("PRECISION 1.0\n") + kLoad + "PRINTPRECISION\n" + kCutSlot, kSlotAtPitch1,
         "$  PRECISION 1.0000"},
        {"after the load", std::string(kLoad) + "PRECISION 1.0\nPRINTPRECISION\n" + kCutSlot, kSlotAtPitch1,
         "$  PRECISION 1.0000"},
        {"before, half", std::string("PRECISION 0.5\n") + kLoad + kCutSlot, kSlotAtPitch05, nullptr},
        {"after, half", std::string(kLoad) + "PRECISION 0.5\n" + kCutSlot, kSlotAtPitch05, nullptr},
        {"kept for the next load", std::string("PRECISION 1.0\n") + kLoad + kLoad + kCutSlot, kSlotAtPitch1, nullptr},
        {"printed before any load", "PRECISION 0.5\nPRINTPRECISION\n", 0, "$  PRECISION 0.5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchRun run = runBatch(c.lines);
        EXPECT_EQ(run.outcome.status, 0) << run.outcome.output;
        if (c.volume > 0) {
            ASSERT_EQ(run.volumes.size(), 1u) << run.log;
            EXPECT_NEAR(run.volumes[0], c.volume, 0.01) << run.log;
        }
        if (c.printed) {
            EXPECT_NE(run.outcome.output.find(c.printed), std::string::npos) << run.outcome.output;
        }
        EXPECT_EQ(run.outcome.output.find("-3998"), std::string::npos) << run.outcome.output;
    }
}

// A stock already cut is not built again (its cuts would be lost): it keeps its pitch, the
// batch says so, and the next load takes the precision.
TEST(GridPrecisionBatch, ACutStockKeepsItsCutsAndTheNextLoadTakesThePrecision)
{
    const std::string cutFirst = std::string(kLoad) + "CUT hole.nc\n";
    const BatchRun without = runBatch(cutFirst + kCutSlot);
    const BatchRun with = runBatch(cutFirst + "PRECISION 1.0\n" + kCutSlot + kLoad + kCutSlot);
    ASSERT_EQ(without.volumes.size(), 1u) << without.log;
    ASSERT_EQ(with.volumes.size(), 2u) << with.log;
    // the hole (pi x 5 x 5 x 10) and the slot at pitch 0.2 (51 columns, 10.2 mm), within the
    // columns at the slot's edges; at pitch 1 it would be some 1,300 mm3 less
    EXPECT_NEAR(without.volumes[0], kBox - 10.2 * 80 * 20 - M_PI * 25 * 10, 300) << without.log;
    EXPECT_DOUBLE_EQ(with.volumes[0], without.volumes[0]) << with.log;
    EXPECT_NEAR(with.volumes[1], kSlotAtPitch1, 0.01) << with.log;
    EXPECT_NE(with.outcome.output.find("warning -3998: The precision applies from the next load"), std::string::npos)
        << with.outcome.output;
    EXPECT_EQ(with.outcome.status, 0) << with.outcome.output;
}

} // namespace
