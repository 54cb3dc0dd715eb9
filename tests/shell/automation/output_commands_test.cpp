// The output commands: every bad argument is a syntax error when the batch is read (the
// batch then runs and writes nothing), the edition decides where a line is available, and
// the example batch's report, cut-volume CSV and -convstl STL
// hold the run's figures, in-process and through the txshell program.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "automation/batch_command_table.h"
#include "automation/engine_batch_host.h"
#include "automation/tx_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_report.h"
#include "integration/job_session.h"
#include "integration/stl_mesh_check.h"
#include "motion/motion_state.h"
#include "plat_text.h"
#include "shell/app/app_env.h"
#include "shell/automation/batch_host_double.h"
#include "support/batch_exit.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"

using namespace TXBATCH;

namespace {

constexpr int32_t kGrid3Axis = 1, kGridMultiAxis = 2, kTile = 16;

class OutputCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        copyExampleFiles(scratch_);
    }
    // Parses the lines in the edition; the batch's first error, or none.
    std::optional<BatchLineError> parse(const std::string& lines, int32_t modeFlags = kTile)
    {
        const std::wstring path = scratch_.file(L"o.txb");
        writeBytes(path, lines);
        host_ = RecordingBatchHost{};
        host_.modeFlags = modeFlags;
        batch_.RemoveAll();
        batch_.SetBatchFile(path, path);
        if (batch_.ReadBatchFile() && batch_.ParseCommands())
            return std::nullopt;
        EXPECT_FALSE(batch_.Errors().empty());
        return batch_.Errors().empty() ? BatchLineError{} : batch_.Errors().front();
    }

    const TempFolder scratch_{"output-commands-"};
    RecordingBatchHost host_;
    CTxBatch batch_{host_};
};

TEST_F(OutputCommands, BadArgumentsAreSyntaxErrorsWithTheirLine)
{
    const struct {
        const char* line;
        int32_t modeFlags;
        const wchar_t* detail;
    } cases[] = {
        {"REPORT", kTile, L"needs 1 argument"},
        {"REPORT times", kTile, L"clear or time expected: times"},
        {"REPORT time job.nc/report.csv", kTile, L"folder cannot be made"},
        {"SAVEWORK", kTile, L"needs 1 argument"},
        {"SW job.nc/x.wrk", kTile, L"folder cannot be made"},
        {"SWX 9 x.wrk", kTile, L"work number outside 0 to 8"},
        {"SWX 99999999999999999999 x.wrk", kTile, L"beyond the range of an integer"},
        {"SWX 1", kTile, L"needs 2 arguments"},
        {"HOLDERSIZE 0", kGrid3Axis, L"must be above 0"},
        {"HOLDERSIZE 10 -1", kGrid3Axis, L"must be above 0"},
        {"HOLDERSIZE big", kGrid3Axis, L"must be above 0: big"},
        {"PRINTZ 1", kGrid3Axis, L"needs 2 arguments"},
        {"PZ 1 1e999", kGrid3Axis, L"beyond the range of a number"},
        {"PSZ 0 0 10 10 -99999999999999999999 a b c d", kGrid3Axis, L"beyond the range of an integer"},
        {"FSZ out.txt 0 0 10 10 1 a b c", kGrid3Axis, L"needs 10 arguments"},
        {"ISZ job.nc/s.igs 0 0 10 10 1", kGrid3Axis, L"folder cannot be made"},
        {"ASZ out.txt 0 0 -1e999 10 1 a b c d", kGrid3Axis, L"beyond the range of a number"},
        {"ASZ job.nc/s.txt 0 0 10 10 1 a b c d", kGrid3Axis, L"folder cannot be made"},
        {"CS 0 0 10", kGrid3Axis, L"needs 4 arguments"},
        {"MODELCOMP missing.stl", kTile, L"file not found"},
        {"MC job.nc 1e999", kTile, L"beyond the range of a number"},
        {"MCX 1", kTile, L"needs 2 arguments"},
        {"ENTHICK -0.5", kGrid3Axis, L"must be above 0"},
        {"SAVEHOPT", kGrid3Axis, L"needs 1 argument"},
    };
    for (const auto& c : cases) {
        const std::optional<BatchLineError> error = parse("LM job.mch\n" + std::string(c.line) + "\n", c.modeFlags);
        ASSERT_TRUE(error) << c.line;
        EXPECT_EQ(error->line, 2) << c.line;
        EXPECT_EQ(error->number, kBatchSyntaxError) << c.line;
        EXPECT_NE(error->detail.find(c.detail), std::wstring::npos) << c.line << ": " << platToUtf8(error->detail);
        EXPECT_TRUE(host_.loads.empty()) << c.line;
    }
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(scratch_.file(L"x.wrk"))));
}

// Lines that depend on the edition: 1 ready, 9 not available (-3990 when they run).
TEST_F(OutputCommands, EditionDecidesWhereALineIsAvailable)
{
    const struct {
        const char* line;
        int32_t modeFlags;
        int status;
    } cases[] = {
        {"PRINTPRECISION", kTile, 9}, {"PPREC", kGrid3Axis, 1},    {"PV", kTile, 9},
        {"PG", kGrid3Axis, 1},        {"PZ 1 2", kTile, 9},        {"HOLDERSIZE 10", kTile, 9},
        {"ET", kTile, 9},             {"ET", kGrid3Axis, 1},       {"SH h.txt", kTile, 9},
        {"CSZ 0 0 1 1", kTile, 9},    {"CSZ 0 0 1 1", kGrid3Axis, 1}, {"MC job.nc", kGridMultiAxis, 9},
        {"PRINT", kTile, 1},          {"PRINT \"two words\" x", kTile, 1}, {"PT", kTile, 1},
        {"PPOS", kTile, 1},           {"REPORT CLEAR extra", kTile, 1}, {"REPORT time", kTile, 1},
        // a design model the batch writes before the comparison
        {"SW sub/design.wrk\nMC sub/design.wrk 0.1", kTile, 1},
    };
    for (const auto& c : cases) {
        parse(std::string(c.line) + "\n", c.modeFlags);
        ASSERT_FALSE(batch_.Commands().empty()) << c.line;
        EXPECT_EQ(batch_.Commands().back()->status, c.status) << c.line << " in edition " << c.modeFlags;
    }
}

TEST_F(OutputCommands, PrintWritesItsTextWhateverTheEchoSays)
{
    ASSERT_FALSE(parse("ECHO off\nPRINT \"cut, then report\"\nPRINT\nPRINT one two\n"));
    while (batch_.RunNext() != kResultEnd && !host_.posts.empty() && host_.posts.back() != kPostClose) {
    }
    EXPECT_EQ(host_.output, (std::vector<std::wstring>{L"1.  ECHO off", L"$  cut, then report", L"$  one"}));
}

// The example batch through the runner and the engine: the report's header is the
// getter's, its total the run's cutting time and the hand value; the cut-volume CSV sums
// to what the stock lost.
TEST(ExampleBatchResults, ReportAndCutVolumeHoldTheRunsFigures)
{
    const TempFolder scratch{"example-results-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "job.txb"});
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    EngineBatchHost host;
    ASSERT_EQ(RunBatchFile(scratch.file(L"job.txb"), host), kBatchCompleted);

    const std::vector<std::string> report = csvLines(readBytes(scratch.file(L"out/report.csv")));
    ASSERT_EQ(report.size(), 4u);
    tagGUIPackParams header{};
    header.ints[0] = 1;
    ASSERT_EQ(guiGetReportHeader(&header), 0);
    std::string headings;
    for (int c = 0; c < header.leadInts[0]; ++c)
        headings += (c ? "," : "") + platToUtf8(header.texts[c]);
    EXPECT_EQ(report[0], headings);
    const size_t cutTime = 6; // "Cutting time(min)"
    ASSERT_EQ(csvCells(report[0]).at(cutTime), "Cutting time(min)");
    EXPECT_EQ(csvCells(report[3]).at(0), "Total");
    EXPECT_NEAR(csvNumberAt(report[3], cutTime), motRunTotals().cutTime, 0.0001);
    EXPECT_NEAR(csvNumberAt(report[3], cutTime), 1.8697, 1.8697 * 0.001);

    const std::vector<std::string> graph = csvLines(readBytes(scratch.file(L"job.csv")));
    ASSERT_GT(graph.size(), 2u);
    double volume = 0.0;
    for (size_t i = 1; i + 1 < graph.size(); ++i)
        volume += csvNumberAt(graph[i], 2);
    const double after = jobStockVolume();
    ASSERT_EQ(jobBuildStock(ExampleJob{}, jobDefaultFineness()), 0);
    const double removed = jobStockVolume() - after;
    guiTermDll();
    EXPECT_NEAR(volume, removed, removed * 0.005);
}

// The same batch as a user runs it, with -convstl: the STL is closed and encloses what the
// batch's work file holds; a bad output line ends the program with 6 before anything runs.
TEST(ExampleBatchResults, ProgramWritesTheStlAndABadOutputLineWritesNothing)
{
    const TempFolder scratch{"example-convstl-"}, runtime{"example-runtime-"}, data{"example-data-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "job.txb"});
    const std::string batch = readBytes(scratch.file(L"job.txb"));

    std::string bad = batch;
    bad.insert(bad.find("EXIT"), "REPORT time out/second.csv CutTime\nSWX 9 out/nine.wrk\n");
    writeBytes(scratch.file(L"job.txb"), bad);
    const std::vector<std::string> args{"-qor_%_", "-batchmode", "-batch", "job.txb", "-convstl", "out/stock.stl"};
    ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, scratch.path().string(), args);
    EXPECT_EQ(outcome.status, 6) << outcome.output;
    EXPECT_NE(outcome.output.find("line 13: work number outside 0 to 8"), std::string::npos) << outcome.output;
    // the output folders are made when the lines are read; no file is written in them
    for (const wchar_t* written : {L"out/report.csv", L"out/second.csv", L"out/stock.stl", L"job.wrk", L"job.csv"})
        EXPECT_FALSE(std::filesystem::exists(platToUtf8(scratch.file(written)))) << platToUtf8(written);

    writeBytes(scratch.file(L"job.txb"), batch);
    outcome = runProgram(TXSHELL_PROGRAM, scratch.path().string(), args);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> report = csvLines(readBytes(scratch.file(L"out/report.csv")));
    ASSERT_EQ(report.size(), 4u);
    EXPECT_NEAR(csvNumberAt(report[3], 6), 1.8697, 1.8697 * 0.001);

    const std::wstring stl = scratch.file(L"out/stock.stl");
    const StlMeshReport mesh = stlMeshCheck(stl);
    ASSERT_EQ(mesh.readStatus, 0);
    EXPECT_EQ(mesh.openEdges, 0);
    EXPECT_EQ(mesh.overusedEdges, 0);
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    ASSERT_EQ(guiFileOpenMch(scratch.file(L"job.mch").c_str()), 0);
    ASSERT_EQ(guiFileOpenWrk(0, scratch.file(L"job.wrk").c_str()), 0);
    const double stock = jobStockVolume();
    guiTermDll();
    EXPECT_NEAR(mesh.volume, stock, stock * 0.001);
    const std::optional<AdmeshReport> admesh = runAdmesh(platToUtf8(stl));
    if (!admesh)
        GTEST_SKIP() << "admesh is not installed";
    EXPECT_EQ(admesh->openEdges, 0) << admesh->output;
    EXPECT_EQ(admesh->backwardsEdges, 0) << admesh->output;
}

// A line or an output that has nothing to work on says so and fails the batch: the volume
// of no stock, and, in the display-only edition (which keeps no stock), the volume and the
// STL of the stock.
TEST(ExampleBatchResults, NothingToMeasureOrWriteIsSaidInWords)
{
    const TempFolder scratch{"example-nostock-"}, runtime{"example-runtime-"}, data{"example-data-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol"});
    const struct {
        const char* edition;
        const char* lines;
        std::vector<std::string> told;
    } cases[] = {
        {"-brenmo_%_", "LM job.mch\nPRINTVOLUME\n", {"error -1603", "there is no stock to measure"}},
        {"-pelmor_%_", "LM job.mch\nLT job.tol\nLBOX 100 80 30\nPRINTVOLUME\n",
         {"warning -3990", "PRINTVOLUME is not available in this edition", "error -3912",
          "the STL of work 0 was not written"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        writeBytes(scratch.file(L"n.txb"), std::string(c.lines) + "EXIT\n");
        const ProgramOutcome outcome = runProgram(
            TXSHELL_PROGRAM, scratch.path().string(), {c.edition, "-batchmode", "-batch", "n.txb", "-convstl", "n.stl"});
        EXPECT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
        for (const std::string& told : c.told)
            EXPECT_NE(outcome.output.find(told), std::string::npos) << told << ": " << outcome.output;
    }
}

// The cutting-condition example as a user runs it: with -kembrasi each block whose feed or
// speed leaves its tool's recommendation is reported once, with the values checked, in every
// edition that cuts a stock (a plunge along the tool axis is checked against the finishing
// feed); without the switch nothing is.
TEST(ExampleBatchResults, TheCuttingConditionsOfTheToolsAreCheckedWhenAskedFor)
{
    const TempFolder scratch{"conditions-"}, runtime{"conditions-runtime-"}, data{"conditions-data-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"job.mch", "conditions.tol", "conditions.nc", "conditions.txb"});
    const std::vector<std::string> expected = {
        "conditions.nc:18: error -6003", "N130 G01 X60. F600. : T1 F = 600.000 S = 8000.000",
        "conditions.nc:19: error -6003", "conditions.nc:26: error -6003",
        "N200 G01 Z19. F150. : T3 F = 150.000 S = 900.000", "conditions.nc:26: warning -6006",
    };
    for (const char* edition : {"-qor_%_", "-brenmo_%_", "-kestal_%_"}) {
        SCOPED_TRACE(edition);
        const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, scratch.path().string(),
                                                  {edition, "-kembrasi", "-batchmode", "-batch", "conditions.txb"});
        ASSERT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
        for (const std::string& text : expected)
            EXPECT_NE(outcome.output.find(text), std::string::npos) << text << "\n" << outcome.output;
        for (const char* quiet : {"conditions.nc:15:", "conditions.nc:17:", "-1204", "-1201", "-1200"})
            EXPECT_EQ(outcome.output.find(quiet), std::string::npos) << quiet << "\n" << outcome.output;
        // the arc of N140 is cut in many steps and reported once
        const std::string arc = "conditions.nc:19: error -6003";
        const size_t first = outcome.output.find(arc);
        EXPECT_EQ(outcome.output.find(arc, first + 1), std::string::npos) << outcome.output;
    }

    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-qor_%_", "-batchmode", "-batch", "conditions.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("-600"), std::string::npos) << outcome.output;
}

// FROMPOINT puts the tool where the next run starts: an incremental move goes from there.
TEST(ExampleBatchResults, TheRunStartsAtTheFromPoint)
{
    const TempFolder scratch{"from-point-"}, runtime{"from-point-runtime-"}, data{"from-point-data-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol"});
    writeBytes(scratch.file(L"down.nc"), "G91 G00 Z-5.\nM30\n");
    writeBytes(scratch.file(L"f.txb"), "LM job.mch\nLT job.tol\nLBOX 100 80 30\nCUT down.nc\nPPOS\n"
                                       "FROMPOINT 10 20 50\nCUT down.nc\nPPOS\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-qor_%_", "-batchmode", "-batch", "f.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const size_t first = outcome.output.find("$  X0.0000, Y0.0000, Z-5.0000");
    ASSERT_NE(first, std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("$  X10.0000, Y20.0000, Z45.0000", first), std::string::npos) << outcome.output;
}

// The program with an add-in folder in its settings: the add-in bound to NC loading
// converts the CUT's program (the file it names is cut), and the one bound to work saving
// takes part in SAVEWORK (it is told the work coordinate, all zero in an empty table),
// whose file the program still writes.
TEST(ExampleBatchResults, ProgramLoadsAndSavesThroughTheConfiguredAddIn)
{
    const TempFolder scratch{"addin-program-"}, runtime{"addin-runtime-"}, data{"addin-data-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const std::string log = scratch.path().string() + "/calls.txt";
    const ScopedEnv logEnv{"TX_TEST_ADDIN_LOG", log};
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    std::filesystem::copy_file(platToUtf8(scratch.file(L"job.nc")), platToUtf8(scratch.file(L"job.nc.1")));
    const std::filesystem::path addins = scratch.path() / "addins";
    std::filesystem::create_directory(addins);
    std::filesystem::permissions(addins, std::filesystem::perms::owner_all);
    std::filesystem::copy_file(TX_TEST_ADDIN, addins / "TxTestU.so");
    std::filesystem::permissions(addins / "TxTestU.so", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(data.path() / "txshell");
    writeBytes(platFromUtf8((data.path() / "txshell/txshell2025.xml").string()),
               "<config><Common><AddInsPath>" + addins.string() +
                   "</AddInsPath><AddInLoadNCU>TxTestU</AddInLoadNCU><AddInSaveWRKU>txtestu</AddInSaveWRKU>"
                   "</Common></config>");
    writeBytes(scratch.file(L"a.txb"), "LM job.mch\nLT job.tol\nLBOX 100 80 30\nCUT job.nc\nSW out/a.wrk\nEXIT\n");

    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-qor_%_", "-batchmode", "-batch", "a.txb"});
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string calls = readBytes(platFromUtf8(log));
    EXPECT_NE(calls.find("load 1 " + platToUtf8(scratch.file(L"job.nc"))), std::string::npos) << calls;
    EXPECT_NE(calls.find("save 512 " + platToUtf8(scratch.file(L"out/a.wrk"))), std::string::npos) << calls;
    EXPECT_NE(calls.find("done 1\npos 2 1 0 0 0\npos 2 2 0 0 0\ndone 2\n"), std::string::npos) << calls;
    EXPECT_FALSE(readBytes(scratch.file(L"out/a.wrk")).empty());
}

} // namespace
