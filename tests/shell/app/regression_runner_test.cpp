// The regression-test runner end to end: txshell in test mode driven by the controller
// script over its socket, and the program's own exit and status file for one item.
#include "app/txshell_app.h"
#include "shell/app/app_env.h"
#include "support/program_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class RegressionRunner : public AppFolders {
protected:
    std::string List(const std::string& name, const std::string& items, const std::string& root) const
    {
        const std::string path = work_.path().string() + "/" + name;
        std::ofstream(path) << "<TestList>" << items << "<TestDataRoot>" << root << "</TestDataRoot></TestList>\n";
        return path;
    }
    // The example job in a folder of its own: a run writes its logs beside the project, and
    // other tests copy the examples folder while this one runs. With brokenArc its program
    // has an arc without its centre.
    std::string CopiedJob(const char* name, bool brokenArc = false) const
    {
        const fs::path folder = work_.path() / name;
        fs::create_directories(folder);
        for (const char* file : {"job.prjx", "job.mch", "job.tol"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / file, folder / file, fs::copy_options::overwrite_existing);
        std::ifstream in(fs::path(TX_EXAMPLES_DIR) / "job.nc");
        std::ofstream out(folder / "job.nc");
        std::string line;
        for (int n = 0; std::getline(in, line); ++n)
            out << line << "\n" << (brokenArc && n == 3 ? "G02 X10 Y10\n" : "");
        return folder.string();
    }
    static std::string Item(int id, const std::string& project)
    {
        return "<Item><ID>" + std::to_string(id) + "</ID><SubID>1</SubID><Project>" + project +
               "</Project><Index>" + std::to_string(id) + "</Index></Item>";
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    const TempFolder work_{"txshell-test-"};
};

// Two example jobs, one that runs and one whose project is missing: the controller reports
// each and fails as a whole; the item's log folder is made under the log folder.
TEST_F(RegressionRunner, ControllerReportsEachJobAndTheOutcome)
{
    const std::string job = CopiedJob("job");
    const std::string list = List("two jobs.xml", Item(1, "job.prjx") + Item(2, "missing &apos;job&apos;.prjx"), job);
    const std::string logs = work_.path().string() + "/logs";
    const ProgramOutcome outcome = runProgram(TX_SOURCE_DIR "/scripts/regression-test", work_.path().string(),
                                              {list, "--txshell", TXSHELL_PROGRAM, "--logdir", logs});
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("pass 1/1 job.prjx (exit 0, errors 0)"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("FAIL 2/1 missing 'job'.prjx (exit 8"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("1 of 2 passed"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(logs + "/TestLogs_00001_01_QR"));

    const ProgramOutcome one = runProgram(TX_SOURCE_DIR "/scripts/regression-test", work_.path().string(),
                                          {List("one.xml", Item(1, "job.prjx"), job), "--txshell", TXSHELL_PROGRAM});
    EXPECT_EQ(one.status, 0) << one.output;
    EXPECT_NE(one.output.find("1 of 1 passed"), std::string::npos) << one.output;
}

// The program alone: its exit status per case and the status file it leaves, private to
// the user.
TEST_F(RegressionRunner, ProgramExitsWithTheItemsOutcome)
{
    const struct {
        const char* what;
        std::string items; // empty: the list file does not exist
        std::string root;
        int status;
        const char* report; // its start: the errors may be counted more than once
    } cases[] = {
        {"a job that runs", Item(1, "job.prjx"), CopiedJob("job"), 0, "0,0,3\n"},
        {"a program with an error", Item(3, "job.prjx"), CopiedJob("broken", true), kExitRanWithErrors, ""},
        {"a missing project", Item(2, "missing.prjx"), CopiedJob("job"), kExitRanWithErrors, "1,0,3\n"},
        {"a list without items", "", CopiedJob("job"), 4, "0,0,4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string list = c.items.empty() ? work_.path().string() + "/absent.xml" : List("l.xml", c.items, c.root);
        const std::string status = work_.path().string() + "/status.txt";
        fs::remove(status);
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, work_.path().string(), {"-qor_%_", "-testf", list, "-testcontroller", status});
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        if (*c.report)
            EXPECT_EQ(Read(status), c.report);
        else
            EXPECT_TRUE(Read(status).rfind("0,", 0) != 0 && Read(status).size() > 4) << Read(status) << ": errors counted";
        struct stat info {};
        ASSERT_EQ(::stat(status.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

} // namespace
