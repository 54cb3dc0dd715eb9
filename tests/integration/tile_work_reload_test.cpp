// The tile stock's work file read back through txshell: the example job's cut stock saved by
// CUT and loaded by LOADWORK in a later batch is the same solid, closed, with the job's
// removed volume (16,258.7 mm3 by hand) taken from the 100 x 80 x 30 box.
#include <gtest/gtest.h>

#include <string>

#include "plat_text.h"
#include "support/admesh_report.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

TEST(TileWorkReload, TheSavedCutStockLoadsBackAsTheSameSolid)
{
    const TempFolder folder{"tilereload-"}, runtime{"tilereload-runtime-"}, data{"tilereload-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.mch", "job.tol", "job.nc"});
    const std::string setup = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\n";
    writeBytes(folder.file(L"cut.txb"), setup + "LOADBOXMATERIAL 100 80 30\nCUT job.nc ic_asw_a_ job.wrk\nEXIT\n");
    writeBytes(folder.file(L"load.txb"), setup + "LOADWORK job.wrk\nEXIT\n");
    double volume[2] = {0, 0};
    const char* const batches[] = {"cut.txb", "load.txb"};
    for (int i = 0; i < 2; ++i) {
        const std::string stl = platToUtf8(folder.file(i == 0 ? L"cut.stl" : L"load.stl"));
        const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                                  {"-qor_%_", "-batchmode", "-batch", batches[i], "-convstl", stl});
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        volume[i] = AdmeshVolume(stl);
    }
    if (volume[0] < 0)
        GTEST_SKIP() << "no admesh";
    EXPECT_NEAR(volume[0], 100.0 * 80 * 30 - 16258.7, 0.001 * 16258.7);
    // the reloaded solid's STL differs from the cut one's by about 1.3 mm3 (6e-6 of it)
    EXPECT_NEAR(volume[1], volume[0], 1e-5 * volume[0]);
}

} // namespace
