// What goes wrong in a batch reaches the user: txshell runs batches of the example job that
// fail in the ways users meet (a bad tool file, a tool the file lacks, no stock, a project
// that cannot be read, memory running out) and each failure must be an error of the report
// line, a line of the log beside the batch and a "file:line: error" line on stderr, while
// the results it leaves stay true: the tools a failed load kept, no cutting accounted for a
// tool that cut nothing, earlier output files left intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plat_text.h"
#include "shell/app/app_env.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "support/sanitizer_build.h"

namespace {

// A batch that ran to its end with errors.
constexpr int kRanWithErrorsExit = 8;

// The batch report of the example job: no errors and its two warnings (it cuts without M03
// and M08).
constexpr const char* kJobReport = "0,3,3\n";

// The example job as job.txb runs it, with the tool load and the program given.
std::string jobBatch(const std::string& toolLoads, const std::string& stock = "LOADBOXMATERIAL 100 80 30\n")
{
    return "LOADMACHINE job.mch\n" + toolLoads + stock +
           "REPORT clear\nCUTVOLUME on\nCUT job.nc ic_asw_a_ job.wrk\nREPORT time out/report.csv\nEXIT\n";
}

class BatchFailures : public ::testing::Test {
protected:
    BatchFailures() { copyExampleFiles(folder_); }

    // Runs x.txb (written from the text) as a user does, with the report line written.
    ProgramOutcome Run(const std::string& batch, const char* edition = "-qor_%_")
    {
        writeBytes(folder_.file(L"x.txb"), batch);
        std::filesystem::remove(platToUtf8(folder_.file(L"report.txt")));
        return runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                          {edition, "-batchmode", "-batch", "x.txb", "-batchmanager", "report.txt"});
    }
    std::string Read(const wchar_t* name) const { return readBytes(folder_.file(name)); }
    // The errors counted in the report line "errors,warnings,result".
    int ReportedErrors() const { return std::stoi(Read(L"report.txt")); }
    // The cut volume of the whole run (the totals line of the cut-volume file).
    double CutVolume() const { return csvNumberAt(csvLines(Read(L"job.csv")).back(), 2); }
    // The cutting length the run report gives the tool ("T3"); -1 when it has no row.
    double ReportedCutting(const std::string& tool) const
    {
        const std::vector<std::string> lines = csvLines(Read(L"out/report.csv"));
        const size_t cutLength = 10; // "Cutting length(mm)"
        for (const std::string& line : lines)
            if (csvCells(line).at(1) == tool)
                return csvNumberAt(line, cutLength);
        return -1.0;
    }
    std::string Batch() const { return platToUtf8(folder_.file(L"x.txb")); }

    const TempFolder folder_{"batch-failures-"}, runtime_{"batch-failures-runtime-"}, data_{"batch-failures-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};

// A tool file that cannot be loaded after a good one: the cut is the good file's cut, and
// the log and stderr say which file failed and why.
TEST_F(BatchFailures, AFailedToolLoadKeepsTheToolsLoadedBefore)
{
    const ProgramOutcome good = Run(jobBatch("LOADTOOLSET job.tol\n"));
    ASSERT_EQ(good.status, 0) << good.output;
    ASSERT_EQ(Read(L"report.txt"), kJobReport) << good.output;
    const double volume = CutVolume();

    const struct {
        const char* name;
        std::string file;
        const char* why; // on stderr, before the load's own failure
    } cases[] = {
        {"not a text file", std::string("T1\0\x01\xff", 5), nullptr},
        {"refused line", "T1 FLAT 10 60 25 1\nT3 DRILL abc 70 2.4 4\n", ":3: error -1149: "},
        {"number no record keeps", "T1 FLAT 10 60 25 1\nP3 1 2 3 4 5 6 7 8 1e999\n", ":3: error -1149: The tool list has a faulty tool. (P3)"},
        // the geometry checks: a corner radius of 6 on a diameter of 10; T-slot corners of
        // 2 x 3 on an edge of 5
        {"bull-nose corner above half the diameter", "T1 FLAT 10 60 25 1\nT2 BULLNOSE 10 50 20 6\n",
         ":3: error -1149: The tool list has a faulty tool. (T2)"},
        {"T-slot corners beyond the edge", "T1 FLAT 10 60 25 1\nT4 TSLOT 20 50 5 8 3\n",
         ":3: error -1149: The tool list has a faulty tool. (T4)"},
        {"attribute beyond single precision", "T11 BORE 12 60 20 9\n<    HOLE_CONDITION 1e39\n",
         ":3: error -1149: The tool list has a faulty tool. (T11)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder_.file(L"bad.tol"), c.file);
        const ProgramOutcome bad = Run(jobBatch("LOADTOOLSET job.tol\nLOADTOOLSET bad.tol\n"));
        EXPECT_EQ(bad.status, kRanWithErrorsExit) << bad.output;
        EXPECT_GE(ReportedErrors(), 1);
        EXPECT_DOUBLE_EQ(CutVolume(), volume) << "the cut is made with job.tol's tools";
        const std::string failed = Batch() + ":3: error -1988: ";
        EXPECT_NE(bad.output.find(failed), std::string::npos) << bad.output;
        EXPECT_NE(Read(L"x.log").find("[E:-1988"), std::string::npos) << Read(L"x.log");
        EXPECT_NE(Read(L"x.log").find(platToUtf8(folder_.file(L"bad.tol"))), std::string::npos);
        if (c.why) {
            EXPECT_NE(bad.output.find(Batch() + c.why), std::string::npos) << "names the refused tool: " << bad.output;
        }
    }
}

// A face mill needs the tile stock: the grid and turning editions load its file and say why
// it cannot cut there.
TEST_F(BatchFailures, AFaceMillOutsideTheTileStockIsReported)
{
    copyExampleFiles(folder_, {"facemill.tol"});
    for (const char* edition : {"-brenmo_%_", "-dravik_%_"}) {
        SCOPED_TRACE(edition);
        const ProgramOutcome run = Run("LOADMACHINE job.mch\nLOADTOOLSET facemill.tol\nEXIT\n", edition);
        EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
        EXPECT_EQ(ReportedErrors(), 1) << run.output;
        EXPECT_NE(run.output.find(Batch() + ":2: error -1159: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("(T7)"), std::string::npos) << run.output;
    }
    const ProgramOutcome tile = Run("LOADMACHINE job.mch\nLOADTOOLSET facemill.tol\nEXIT\n");
    EXPECT_EQ(Read(L"report.txt"), "0,0,3\n") << tile.output;
}

// Runs that used to cut nothing and report success. Each is an error with its words, its
// place and (for a block) its block, and the drill the tool file lacks gets no cutting in
// the run report.
TEST_F(BatchFailures, ANoCutIsAnErrorAndNeverCountsAsCutting)
{
    const std::string withoutDrill = "/1 STD_HOLDER 40 60\nT1 FLAT 10 60 25 1 /1\n";
    const struct {
        const char* name;
        std::string tools; // written as the tool file t.tol
        std::string batch;
        std::string expected; // on stderr
    } cases[] = {
        {"drill diameter 0", withoutDrill + "T3 DRILL 0 70 2.4 4 /1\n", jobBatch("LOADTOOLSET t.tol\n"),
         "job.nc:48: error -1965: "},
        {"drill diameter -10", withoutDrill + "T3 DRILL -10 70 2.4 4 /1\n", jobBatch("LOADTOOLSET t.tol\n"),
         "job.nc:48: error -1965: "},
        {"drill diameter abc", withoutDrill + "T3 DRILL abc 70 2.4 4 /1\n", jobBatch("LOADTOOLSET t.tol\n"),
         "job.nc:48: error -1965: "},
        {"drill diameter 1e20", withoutDrill + "T3 DRILL 1e20 70 2.4 4 /1\n", jobBatch("LOADTOOLSET t.tol\n"),
         "job.nc:48: error -1965: "},
        {"drill not in the tool file", withoutDrill, jobBatch("LOADTOOLSET t.tol\n"), "job.nc:48: error -1965: "},
        {"no stock", withoutDrill, jobBatch("LOADTOOLSET t.tol\n", ""), "x.txb:5: error -1966: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder_.file(L"t.tol"), c.tools);
        std::filesystem::remove_all(platToUtf8(folder_.file(L"out")));
        const ProgramOutcome run = Run(c.batch);
        EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
        EXPECT_GE(ReportedErrors(), 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        const std::string log = Read(L"x.log");
        EXPECT_NE(log.find("[E:" + c.expected.substr(c.expected.find("-"), 5)), std::string::npos) << log;
        EXPECT_LE(ReportedCutting("T3"), 0.0) << Read(L"out/report.csv");
        if (c.expected.find("-1965") == std::string::npos)
            continue;
        EXPECT_NE(log.find("T3: T3 M06"), std::string::npos) << "the block that called it: " << log;
        size_t said = 0;
        for (size_t at = run.output.find("(T3: "); at != std::string::npos; at = run.output.find("(T3: ", at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << "once per tool, not per move";
    }
}

// A batch's own project that cannot be read (an unbalanced quote) is said once, with its line, and
// the batch runs without it.
TEST_F(BatchFailures, AnUnreadableBaseProjectIsReported)
{
    writeBytes(folder_.file(L"x.prjx"), "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-12-17(thu) 12:00\n"
                                        ".mchfile \"job.mch\n.tolfiles1 job.tol\n");
    const ProgramOutcome run = Run(jobBatch("LOADTOOLSET job.tol\n"));
    EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
    EXPECT_EQ(ReportedErrors(), 1) << run.output;
    EXPECT_NE(run.output.find(Batch() + ": error -1964: "), std::string::npos) << run.output;
    EXPECT_NE(Read(L"x.log").find("x.prjx (line 2)"), std::string::npos) << Read(L"x.log");
    size_t said = 0;
    for (size_t at = run.output.find("x.prjx (line 2)"); at != std::string::npos; at = run.output.find("x.prjx (line 2)", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << "said once, by the batch's error, not again by a message box: " << run.output;
    EXPECT_GT(CutVolume(), 16000.0) << "the batch's own lines still run";
}

// A report line that cannot be delivered leaves the caller without a result: the exit
// status says so.
TEST_F(BatchFailures, AnUndeliveredReportLineFailsTheExitStatus)
{
    writeBytes(folder_.file(L"x.txb"), "LOADMACHINE job.mch\nEXIT\n");
    const ProgramOutcome run = runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                                          {"-qor_%_", "-batchmode", "-batch", "x.txb", "-batchmanager",
                                           platToUtf8(folder_.file(L"no-such-folder/report.txt"))});
    EXPECT_EQ(run.status, 7) << run.output;
    EXPECT_NE(run.output.find("batch report not delivered"), std::string::npos) << run.output;
}

// The example job with its address space limited: every run ends in words and counts what
// failed, never an abort; a run that could not finish leaves the work file of an earlier
// run as it was.
TEST_F(BatchFailures, RunningOutOfMemoryEndsTheRunInWords)
{
    const char* prlimit = "/usr/bin/prlimit";
    if (!std::filesystem::exists(prlimit))
        GTEST_SKIP() << "no prlimit";
#if defined(TX_ADDRESS_SANITIZED)
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any address-space limit";
#endif
    const ProgramOutcome first = Run(jobBatch("LOADTOOLSET job.tol\n"));
    ASSERT_EQ(Read(L"report.txt"), kJobReport) << first.output;
    const std::string earlier = Read(L"job.wrk");
    for (const int megabytes : {300, 600, 1200}) {
        SCOPED_TRACE(megabytes);
        std::filesystem::remove(platToUtf8(folder_.file(L"report.txt")));
        const ProgramOutcome run =
            runProgram(prlimit, folder_.path().string(),
                       {"--as=" + std::to_string(megabytes * 1024LL * 1024LL), TXSHELL_PROGRAM, "-qor_%_",
                        "-batchmode", "-batch", "x.txb", "-batchmanager", "report.txt"});
        EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output;
        const int errors = ReportedErrors();
        if (errors == 0) {
            EXPECT_EQ(run.status, 0) << run.output;
            continue; // enough memory here for the whole job
        }
        EXPECT_TRUE(run.status == kRanWithErrorsExit || run.status == 5) << run.output;
        EXPECT_NE(run.output.find("error -"), std::string::npos) << run.output;
        EXPECT_TRUE(Read(L"job.wrk") == earlier) << "a failed run keeps the earlier work file\n" << run.output;
    }
}

// The display-only edition keeps no stock: the job runs, and the one failure is the work
// file it was asked to save, said as such, not an engine failure over a backup it cannot make.
TEST_F(BatchFailures, TheDisplayOnlyEditionSaysItCannotSaveTheWorkFile)
{
    const ProgramOutcome outcome = Run(jobBatch("LOADTOOLSET job.tol\n"), "-pelmor_%_");
    EXPECT_EQ(outcome.status, kRanWithErrorsExit) << outcome.output;
    EXPECT_NE(outcome.output.find("error -1991: The work file cannot be saved."), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("-9998"), std::string::npos) << outcome.output;
    EXPECT_EQ(ReportedErrors(), 1) << outcome.output;
}

// A work file the batch cannot write (a folder stands at its path): every message of the
// failed save names the batch's SAVEWORK line, not the last block the cut before it ran.
TEST_F(BatchFailures, AFailedSaveIsSaidAtTheBatchLine)
{
    std::filesystem::remove_all(platToUtf8(folder_.file(L"out")));
    std::filesystem::create_directories(platToUtf8(folder_.file(L"out/y.wrk")));
    std::string batch = jobBatch("LOADTOOLSET job.tol\n");
    batch.insert(batch.rfind("EXIT\n"), "SAVEWORK out/y.wrk\n");
    const ProgramOutcome run = Run(batch);
    EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
    EXPECT_NE(run.output.find("x.txb:8: error -1991: "), std::string::npos) << run.output;
    const size_t openFailure = run.output.find("error -5:");
    ASSERT_NE(openFailure, std::string::npos) << run.output;
    const size_t lineStart = run.output.rfind('\n', openFailure) + 1;
    EXPECT_EQ(run.output.substr(lineStart, openFailure - lineStart), Batch() + ":8: ") << run.output;
}

} // namespace
