// The machine model as each run of a batch starts, through txshell: the example mill with
// its model, a program that hangs a station into the channel's sub set with VMACT_ATTACH,
// and a program that does not. Run after the first, the second must meet the machine as it
// would on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plat_text.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/batch_exit.h"

namespace {

size_t countOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// T1 goes down past the table's top from the machine's zero: the rapid, the feed and the rise
// each find T1 in the table. With every pair of a step reported, the T1 hung in the sub set
// meets it there too, as a second pair of each block.
const char* const kPlain = "G90 G00 X0 Y0 Z0\nT1 M06\nG00 Z-100. S3000 M03 M08\nG01 Z-110. F300.\nG00 Z0\nM30\n";
const char* const kAttaching = "G90 G00 X0 Y0 Z0\nT1 M06\nM50 X0 Y1 A2\nG00 Z-100. S3000 M03 M08\nG01 Z-110. F300.\nG00 Z0\nM30\n";

TEST(MachineModelReset, ARunStartsWithoutTheSubSetsAnEarlierRunHung)
{
    const TempFolder folder{"model-reset-"}, runtime{"model-reset-runtime-"}, data{"model-reset-data-"};
    copyExampleFiles(folder, {"mill3.msf", "job.tol"});
    std::ifstream in(std::string(TX_EXAMPLES_DIR) + "/mill3.mch", std::ios::binary);
    std::string mch((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string address = "K5.3";
    ASSERT_NE(mch.find(address), std::string::npos);
    mch.replace(mch.find(address), address.size(), "K5.3B5.3C5.3");
    writeBytes(folder.file(L"m.mch"), mch + "\nVMACT_ATTACH M50\n");
    writeBytes(folder.file(L"plain.h"), kPlain);
    writeBytes(folder.file(L"attach.h"), kAttaching);
    std::filesystem::create_directories(data.path() / "txshell");
    writeBytes(platFromUtf8((data.path() / "txshell" / "txshell2025.xml").string()),
               "<config><Common><VmAllCollision>1</VmAllCollision></Common></config>");
    writeBytes(folder.file(L"run.txb"), "LOADMACHINE m.mch\nLOAD_VM on mill3.msf\nLOADTOOLSET job.tol\n"
                                        "LOADBOXMATERIAL 100 80 30\nCUT plain.h\nCUT attach.h\nCUT plain.h\nEXIT\n");
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "run.txb", "-batchmanager", "r.txt"});
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    for (const char* block : {"attach.h:4:", "attach.h:5:", "attach.h:6:"})
        EXPECT_EQ(countOf(outcome.output, std::string(block) + " error -5020: Machine collision"), 2u)
            << "the sub set's tool meets the table too: " << outcome.output;
    for (const char* block : {"plain.h:3:", "plain.h:4:", "plain.h:5:"})
        EXPECT_EQ(countOf(outcome.output, std::string(block) + " error -5020: Machine collision"), 2u)
            << "once in each plain run: the sub set is empty again when the program runs anew: " << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"r.txt")), "12,0,3\n") << outcome.output;
}

} // namespace
