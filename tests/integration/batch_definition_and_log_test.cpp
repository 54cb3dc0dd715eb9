// What a batch of the example job tells when its inputs or its own log let it down, run
// through txshell as a user runs it: a machine definition that binds no linear cutting move
// is reported when it loads and its G01 blocks are refused (they never run as the motion
// before them); a log beside the batch that cannot be written, on a full disk or in a
// read-only folder, is reported as an error rather than lost in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

class BatchDefinitionAndLog : public ::testing::Test {
protected:
    BatchDefinitionAndLog() { copyExampleFiles(folder_); }

    std::string Path(const char* name) const { return platToUtf8(folder_.file(platFromUtf8(name))); }
    // The example job with its files named by absolute paths, so that the batch may lie in
    // another folder; the report line goes to report.txt beside the job.
    std::string JobBatch() const
    {
        return "LOADMACHINE " + Path("job.mch") + "\nLOADTOOLSET " + Path("job.tol") +
               "\nLOADBOXMATERIAL 100 80 30\nCUT " + Path("job.nc") + " ic_asw_a_ " + Path("job.wrk") + "\nEXIT\n";
    }
    std::vector<std::string> BatchArgs(const std::string& batch) const
    {
        return {"-qor_%_", "-batchmode", "-batch", batch, "-batchmanager", Path("report.txt")};
    }
    // The errors counted in the report line "errors,warnings,result".
    int ReportedErrors() const { return std::stoi(readBytes(folder_.file(L"report.txt"))); }

    const TempFolder folder_{"batch-def-log-"}, runtime_{"batch-def-log-runtime-"}, data_{"batch-def-log-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};

size_t countOf(const std::string& text, const std::regex& pattern)
{
    return static_cast<size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// Without CUTTING_MOVE the job's G01 blocks once ran as the G00 or G03 before them: the
// facing passes as rapids, the pocket's sides as arcs without a centre.
TEST_F(BatchDefinitionAndLog, ADefinitionWithoutItsCuttingMoveIsReportedAndItsG01BlocksRefused)
{
    std::string mch = readBytes(folder_.file(L"job.mch"));
    const size_t at = mch.find("\nCUTTING_MOVE ");
    ASSERT_NE(at, std::string::npos);
    mch.erase(at + 1, mch.find('\n', at + 1) - at); // the line with its end
    writeBytes(folder_.file(L"job.mch"), mch);
    writeBytes(folder_.file(L"x.txb"), JobBatch());
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder_.path().string(), BatchArgs(Path("x.txb")));
    const std::string& out = outcome.output;
    EXPECT_EQ(countOf(out, std::regex("warning -1027: The machine definition binds no linear cutting move")), 1u) << out;
    // (the arcs that follow a refused G01 start where it left the tool, and err as they may)
    const size_t errorsOfG01 = countOf(out, std::regex(R"(: error -\d+: [^\n]*\(G01 [^\n]*\)\n)"));
    const size_t refusedG01 = countOf(out, std::regex(R"(: error -2032: [^\n]*binds no function[^\n]*\(G01 [^\n]*\)\n)"));
    EXPECT_GE(refusedG01, 30u) << out; // each of the program's G01 blocks, once at least
    EXPECT_EQ(errorsOfG01, refusedG01) << out; // each as refused, none as the arc before it
    EXPECT_GE(ReportedErrors(), static_cast<int>(refusedG01));
}

// A definition line the reader refuses (a controller name spelt in lower case, which the
// table does not hold) fails the load: the batch says the file could not be loaded, at which
// line, with the line itself, and does not claim it could not be opened.
TEST_F(BatchDefinitionAndLog, ARefusedDefinitionLineIsNamedWithItsNumber)
{
    std::string mch = readBytes(folder_.file(L"job.mch"));
    const size_t at = mch.find("\nMACRO ");
    ASSERT_NE(at, std::string::npos);
    mch.replace(at + 1, mch.find('\n', at + 1) - at - 1, "MACRO fanuc_16m");
    const int line = 2 + static_cast<int>(std::count(mch.begin(), mch.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    writeBytes(folder_.file(L"job.mch"), mch);
    writeBytes(folder_.file(L"x.txb"), "LOADMACHINE job.mch\nEXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder_.path().string(), BatchArgs(Path("x.txb")));
    const std::string& out = outcome.output;
    EXPECT_NE(out.find("error -1994: The machine-definition file cannot be loaded. (" + Path("job.mch") + ":" +
                       std::to_string(line) + "; "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(": MACRO fanuc_16m)"), std::string::npos) << out;
    EXPECT_EQ(out.find("cannot be opened"), std::string::npos) << out;
    EXPECT_EQ(ReportedErrors(), 1);
}

// The batch lies in a tmpfs of its own (a mount namespace of an unprivileged user), made
// full or read-only before txshell starts, so that its log beside it cannot be written.
struct LostLog {
    const char* what;
    const char* prepare; // shell commands on the folder "$d" once the batch is in it
};

const LostLog kLostLogs[] = {
    {"full disk", "dd if=/dev/zero of=\"$d/fill\" bs=1k count=64 2>/dev/null; true"},
    {"read-only folder", "mount -o remount,ro \"$d\""},
};

TEST_F(BatchDefinitionAndLog, ALogThatCannotBeWrittenIsReported)
{
    const std::string mount = Path("mnt");
    std::filesystem::create_directory(mount);
    for (const LostLog& c : kLostLogs) {
        SCOPED_TRACE(c.what);
        writeBytes(folder_.file(L"x.txb"), JobBatch());
        const std::string script = "d=" + mount + " && mount -t tmpfs -o size=12k tmpfs \"$d\" && cp " + Path("x.txb") +
                                   " \"$d/x.txb\" && " + c.prepare + " && echo prepared && exec " + TXSHELL_PROGRAM +
                                   " -qor_%_ -batchmode -batch \"$d/x.txb\" -batchmanager " + Path("report.txt");
        const ProgramOutcome outcome =
            runProgram("/usr/bin/unshare", folder_.path().string(), {"-rm", "/bin/sh", "-c", script});
        if (outcome.output.find("prepared") == std::string::npos)
            GTEST_SKIP() << "no tmpfs of a mount namespace here: " << outcome.output;
        const std::string lost = "error -4: The file cannot be written: " + mount + "/x.log";
        EXPECT_EQ(countOf(outcome.output, std::regex(lost)), 1u) << outcome.output;
        EXPECT_EQ(ReportedErrors(), 1) << outcome.output;
    }
}

} // namespace
