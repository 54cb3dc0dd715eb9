// Stock above the cutting length in the 3-axis grid edition, through txshell: the shank
// meets it, except where a bull-nose tool first meets it within a cell of its rim, as it
// does going sideways into the stock; a plunge brings the stock under the tool's middle and
// is met by the shank with every tool.
#include <gtest/gtest.h>

#include <string>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

constexpr const char* kShankMet = "The tool meets the stock above its cutting part.";

// D10 tools with a cutting length of 5 on the example's holder; T2 has a 2 mm corner.
constexpr const char* kTools = "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 5 1 /1\nT2 BULLNOSE 10 50 5 2 2 /1\n";

struct Case {
    const char* name;
    const char* tool;
    const char* moves; // the tool 10 deep into the box's top at Z30
    bool shankMet;
};

TEST(GridRimCut, StockAboveTheCuttingLengthIsMetByTheShankUnlessABullNoseMeetsItAtItsRim)
{
    const char* const sideways = "G00 X-10. Y40. Z40.\nZ20.\nG01 X50. F600.\nG00 Z40.\n";
    const char* const plunge = "G00 X50. Y40. Z40.\nG01 Z20. F300.\nG00 Z40.\n";
    const Case cases[] = {
        {"flat end mill sideways", "T1", sideways, true},
        {"bull-nose sideways", "T2", sideways, false},
        {"bull-nose plunge", "T2", plunge, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"gridrim-"}, runtime{"gridrim-runtime-"}, data{"gridrim-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"job.mch"});
        writeBytes(folder.file(L"t.tol"), kTools);
        writeBytes(folder.file(L"p.nc"), std::string("O1\n") + c.tool + " M06\nS3000 M03\nM08\n" + c.moves + "M30\n");
        writeBytes(folder.file(L"b.txb"), "LOADMACHINE job.mch\nLOADTOOLSET t.tol\nLOADBOXMATERIAL 100 80 30\n"
                                          "COLLISIONCHECK ON\nCUT p.nc\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "b.txb"});
        EXPECT_EQ(outcome.output.find(kShankMet) != std::string::npos, c.shankMet) << outcome.output;
    }
}

} // namespace
