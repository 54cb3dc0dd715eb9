// The end of a record (EOR) under the feed optimisation, through txshell: the blocks before
// it are settled and written on their own, so each record's heaviest cut keeps its programmed
// feed. The example job's definition with EOR bound to M77, the example tools and box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "plat_text.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

// A full-width slot 2 deep, then a skim 0.2 deep, both by the D10 end mill at F600, with the
// block between them given.
std::string program(const std::string& between)
{
    return "G90 G17 G54\nT1 M06\nS3000 M03\nG00 Z50.\nG00 X10. Y40.\nG00 Z35.\nG01 Z28. F300.\nX60. F600.\n"
           "G00 Z35.\n" +
           between + "\nG00 X10. Y10.\nG01 Z29.8 F300.\nX60. F600.\nG00 Z35.\nM30\n";
}

// The optimised program txshell writes for the program.
std::string optimised(const std::string& nc)
{
    const TempFolder folder{"record-end-"}, runtime{"record-end-runtime-"}, data{"record-end-data-"};
    copyExampleFiles(folder, {"job.mch", "job.tol"});
    writeBytes(folder.file(L"job.mch"), readBytes(folder.file(L"job.mch")) + "\nEOR M77\n");
    writeBytes(folder.file(L"o.nc"), nc);
    writeBytes(folder.file(L"o.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                      "OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 100\nF_MAX 2400\nOUTFILE *.opt\n"
                                      "OUTFORM withdot\nCUT o.nc\nEXIT\n");
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "o.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("error"), std::string::npos) << outcome.output;
    std::string text = readBytes(folder.file(L"o.nc.opt"));
    std::erase(text, '\r'); // the program is written with CR LF
    return text;
}

TEST(RecordEndOptimise, EachRecordsHeaviestCutKeepsItsFeed)
{
    // one record: the skim is light beside the slot and runs at F_MAX
    const std::string whole = optimised(program("M09"));
    EXPECT_NE(whole.find("G00 X10. Y10.\nG01 Z29.8 F2400.\nX60. F2400.\n"), std::string::npos) << whole;
    // two records: the skim is the heaviest cut of its own and keeps F600
    const std::string split = optimised(program("M77"));
    EXPECT_NE(split.find("X60. F600.\nG00 Z35.\nM77\n"), std::string::npos) << split;
    const size_t skim = split.find("G00 X10. Y10.\n");
    ASSERT_NE(skim, std::string::npos) << split;
    EXPECT_NE(split.find("X60. F600.\nG00 Z35.\nM30", skim), std::string::npos) << split;
}

} // namespace
