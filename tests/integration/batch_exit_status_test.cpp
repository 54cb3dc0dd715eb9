// What a script or a CI job can rely on from a batch run by txshell: the exit status says
// whether the batch was clean, and the report line's counts agree with it. A batch that ran
// to its end but had a command fail or an error posted exits 8, never 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/sanitizer_build.h"

namespace {

constexpr int kCleanExit = 0;
constexpr int kRanWithErrorsExit = 8;

// The example job as job.txb runs it, each part replaceable.
struct JobBatch {
    std::string machine = "LOADMACHINE job.mch\n";
    std::string tools = "LOADTOOLSET job.tol\n";
    std::string stock = "LOADBOXMATERIAL 100 80 30\n";
    std::string cut = "CUT job.nc ic_asw_a_ job.wrk\n";

    std::string text() const { return machine + tools + stock + cut + "EXIT\n"; }
};

class BatchExitStatus : public ::testing::Test {
protected:
    BatchExitStatus() { copyExampleFiles(folder_, {"job.mch", "job.tol", "job.nc", "mill3.mch", "mill3.msf", "lathe.mch", "lathe.tol", "lathe.nc"}); }

    ProgramOutcome Run(const std::string& batch, const char* edition = "-qor_%_")
    {
        writeBytes(folder_.file(L"x.txb"), batch);
        std::filesystem::remove(platToUtf8(folder_.file(L"report.txt")));
        return runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                          {edition, "-batchmode", "-batch", "x.txb", "-batchmanager", "report.txt"});
    }
    // The numbers of the report line "errors,warnings,result".
    std::vector<int> ReportLine() const
    {
        std::vector<int> numbers;
        std::istringstream line(Read(L"report.txt"));
        for (std::string number; std::getline(line, number, ',');)
            numbers.push_back(std::stoi(number));
        return numbers;
    }
    void Write(const wchar_t* name, const std::string& text) const { writeBytes(folder_.file(name), text); }
    std::string Read(const wchar_t* name) const { return readBytes(folder_.file(name)); }

    const TempFolder folder_{"batch-exit-"}, runtime_{"batch-exit-runtime-"}, data_{"batch-exit-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};

TEST_F(BatchExitStatus, ACleanBatchExitsZero)
{
    const ProgramOutcome run = Run(JobBatch{}.text());
    EXPECT_EQ(run.status, kCleanExit) << run.output;
    // warnings leave a batch clean: the job cuts without M03 and M08 (the coolant said again
    // for the drill)
    EXPECT_EQ(Read(L"report.txt"), "0,3,3\n") << run.output;
}

// Each batch runs to its end; what went wrong is an error of the report line and the exit
// status, while the report line itself keeps its form ("errors,warnings,3").
TEST_F(BatchExitStatus, ABatchThatRanWithErrorsExitsWithItsOwnStatus)
{
    const std::string g00 = "O2000\nG90 G00 X0 Y0 Z0\n";
    Write(L"bad_diameter.tol", "T1 FLAT abc 60 25 1\nT3 DRILL 8.5 70 2.4 4\n");
    Write(L"no_drill.tol", "T1 FLAT 10 60 25 1\n");
    Write(L"collision.nc", g00 + "G00 Z-100.\nG00 Z-210.\nG00 Z0\nM30\n");
    Write(L"overstroke.nc", g00 + "G00 X320.\nM30\n");
    JobBatch badDiameter, noDrill, noStock, badMachine, collision, overstroke;
    badDiameter.tools = "LOADTOOLSET bad_diameter.tol\n";
    noDrill.tools = "LOADTOOLSET no_drill.tol\n";
    noStock.stock = "";
    Write(L"bad.mch", "ADDRESS\nCUTTING_MOVE G01 G01 G01 G01 G01 G01 G01 G01\n\xff\xfe\n");
    badMachine.machine = "LOADMACHINE bad.mch\n";
    for (JobBatch* b : {&collision, &overstroke})
        b->machine = "LOADMACHINE mill3.mch\nLOAD_VM on mill3.msf\n";
    collision.cut = "CUT collision.nc ic_asw_a_ c.wrk\n";
    overstroke.cut = "CUT overstroke.nc ic_asw_a_ c.wrk\n";
    JobBatch thinWall, thickWall;
    thinWall.cut = "ENTHICK 0.1\n";
    thickWall.cut = "ENTHICK 20.5\n";
    JobBatch turningBox;
    turningBox.machine = "LOADMACHINE lathe.mch\n";
    turningBox.tools = "LOADTOOLSET lathe.tol\n";
    turningBox.cut = "CUT lathe.nc\n";
    const char* grid = "-brenmo_%_"; // the 3-axis grid, 0.2 mm cells
    const struct {
        const char* name;
        std::string batch;
        const char* edition = "-qor_%_";
        const char* said = nullptr; // on stderr
    } cases[] = {
        {"a tool file with a bad diameter", badDiameter.text()},
        {"a tool the file lacks", noDrill.text()},
        {"no stock", noStock.text()},
        {"a machine definition that does not load", badMachine.text()},
        {"a collision", collision.text()},
        {"an over-stroke", overstroke.text()},
        {"a thickness below one cell", thinWall.text(), grid,
         "x.txb:4: error -3910: The thickness cannot be applied. (0.1 mm on a grid of 0.2 mm cells; The thickness is "
         "below one cell.)"},
        {"a thickness above its limit", thickWall.text(), grid,
         "x.txb:4: error -3910: The thickness cannot be applied. (20.5 mm on a grid of 0.2 mm cells; The thickness "
         "is above its limit.)"},
        // one error at the stock line, then the CUT has no stock, with no per-move noise
        {"a box stock in the turning edition", turningBox.text(), "-dravik_%_",
         "x.txb:3: error -1603: The batch command could not be carried out. (the turning edition turns a bar: give "
         "the stock with LOADBARMATERIAL)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramOutcome run = Run(c.batch, c.edition);
        EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
        const std::vector<int> line = ReportLine();
        ASSERT_EQ(line.size(), 3u) << Read(L"report.txt");
        EXPECT_GE(line[0], 1) << run.output;
        EXPECT_EQ(line[2], 3) << "the batch ran to its end";
        EXPECT_EQ(run.output.find("error -9998"), std::string::npos) << "a failure without its cause: " << run.output;
        if (c.said) {
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        }
    }
}

// Programs that never end are ended by the run with an error naming why: no move for
// millions of blocks, an error on every pass of a loop, or moves that never get further in
// the program. The report line counts them.
TEST_F(BatchExitStatus, AnEndlessProgramIsCutOffWithAnError)
{
#if defined(TX_ADDRESS_SANITIZED)
    GTEST_SKIP() << "tens of millions of blocks: the normal build runs them, the sanitizers would take too long";
#endif
    Write(L"goto.nc", "N10 GOTO10\nM30\n");
    Write(L"while.nc", "WHILE[1EQ1]DO1\nEND1\nM30\n");
    // the counter's increment cannot be read: it errs on every pass and never counts up
    Write(L"garbled.nc", "G90 G00 X-20. Y40. Z40.\n#1=0\nWHILE[#1LT10]DO1\nG00 X[-20.+#1]\n#1=#1+*1\nEND1\nM30\n");
    // moves back and forth above the stock for ever
    Write(L"moving.nc", "G90 G00 X-20. Y40. Z40.\nN10 G00 X-10.\nX-20.\nGOTO10\nM30\n");
    JobBatch batch;
    batch.cut = "CUT goto.nc ic_asw_a_ goto.wrk\nCUT while.nc ic_asw_a_ while.wrk\nCUT garbled.nc ic_asw_a_ g.wrk\n"
                "CUT moving.nc ic_asw_a_ m.wrk\n";
    const ProgramOutcome run = Run(batch.text());
    EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
    EXPECT_EQ(ReportLine().at(2), 3);
    const std::string batchFile = "x.txb:";
    for (const char* said : {":4: error -3935: The run was ended before the end of the program, which loops for ever "
                             "without a move: blocks in a row without a move 5000000",
                             ":5: error -3935: The run was ended before the end of the program, which loops for ever "
                             "without a move: blocks in a row without a move 5000000",
                             ":6: error -3937: The run was ended before the end of the program, which errs on every pass "
                             "of a loop: errors since it last got further in its text 1000",
                             ":7: error -3936: The run was ended before the end of the program, which loops for ever "
                             "without getting further in its text: blocks since it last did 20000000"}) {
        EXPECT_NE(run.output.find(said), std::string::npos) << said << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("loop for ever?"), std::string::npos) << run.output;
    // the preparation of the garbled loop stops at the same bound, not after millions of errors
    EXPECT_LT(ReportLine().at(0), 2 * 1000 + 10) << run.output.substr(0, 2000);
}

} // namespace

// Stock sizes no machine holds and files that are not there are refused at their line, in
// words, before anything runs (the batch exits as one with a bad line); a project value that
// is no number refuses the project.
TEST_F(BatchExitStatus, BadArgumentsAreRefusedAtTheirLine)
{
    constexpr int kBadLineExit = 6;
    const std::string tooLarge = "(line 3: a stock size must be above 0 and at most 100000 mm: ";
    const struct {
        const char* name;
        std::string line; // in place of the stock's
        std::string why;
    } cases[] = {
        {"1e9", "LOADBOXMATERIAL 100 80 1e9", tooLarge + "1e9)"},
        {"1E999", "LOADBOXMATERIAL 100 80 1E999", "(line 3: argument 3 is beyond the range of a number: 1E999)"},
        {"1e308", "LOADBOXMATERIAL 100 80 1e308", tooLarge + "1e308)"},
        {"0", "LOADBOXMATERIAL 100 0 30", tooLarge + "0)"},
        {"-2147483649", "LOADBOXMATERIAL -2147483649 80 30", tooLarge + "-2147483649)"},
        {"bar diameter", "LOADBARMATERIAL 1e6 50", tooLarge + "1e6)"},
        {"a missing program", "CUT missing.nc ic_asw_a_ job.wrk", "(line 3: file not found: "},
        {"a missing machine definition", "LOADMACHINE missing.mch", "(line 3: file not found: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobBatch batch;
        batch.stock = c.line + "\n";
        const ProgramOutcome run = Run(batch.text());
        EXPECT_EQ(run.status, kBadLineExit) << run.output;
        EXPECT_NE(run.output.find("x.txb: error -1600: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("-9998"), std::string::npos) << run.output;
    }
    std::string project = readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.prjx"));
    const size_t at = project.find(".wrkjig.param 100.0000");
    ASSERT_NE(at, std::string::npos);
    for (const char* width : {"nan", "1e999"}) {
        SCOPED_TRACE(width);
        std::string bad = project;
        bad.replace(at + 14, 8, width);
        Write(L"x.prjx", bad);
        JobBatch batch;
        batch.stock = "";
        const ProgramOutcome run = Run(batch.text());
        EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
        EXPECT_NE(run.output.find(": error -1964: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(std::string("not a number a double can hold: ") + width), std::string::npos)
            << run.output;
    }
}

// The writers: -convstl makes its folder as every batch writer does; a work file or report
// that cannot be written is the engine's error in words, without a second one saying the
// batch line could not be read.
TEST_F(BatchExitStatus, WritersMakeTheirFolderOrFailOnce)
{
    writeBytes(folder_.file(L"x.txb"), JobBatch{}.text());
    const ProgramOutcome stl = runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                                          {"-qor_%_", "-batchmode", "-batch", "x.txb", "-convstl", "new/sub/cut.stl"});
    EXPECT_EQ(stl.status, kCleanExit) << stl.output;
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(folder_.file(L"new/sub/cut.stl")))) << stl.output;

    std::filesystem::create_directories(platToUtf8(folder_.file(L"taken.wrk")));
    std::filesystem::create_directories(platToUtf8(folder_.file(L"taken.csv")));
    const struct {
        const char* name;
        const char* line;
        const char* error; // the one error, on stderr
    } cases[] = {
        {"a work file over a folder", "SAVEWORK taken.wrk\n", "x.txb:5: error -1991: "},
        {"a report over a folder", "REPORT time taken.csv\n", "x.txb:5: error -3908: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobBatch batch;
        batch.cut += c.line;
        const ProgramOutcome run = Run(batch.text());
        EXPECT_EQ(run.status, kRanWithErrorsExit) << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("-1600"), std::string::npos) << run.output;
    }
}
