// The txshell program run as a user runs it: its exit status and what it tells on stderr.
#include "app/instance_lock.h"
#include "foundation/last_state.h"
#include "app/txshell_app.h"
#include "shell/app/app_env.h"
#include "support/batch_exit.h"
#include "support/example_files.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TxshellProgram : public AppFolders {
protected:
    // Runs the program in the work folder with the test's XDG folders.
    ProgramOutcome run(const std::vector<std::string>& args) const
    {
        return runProgram(TXSHELL_PROGRAM, work_.path().string(), args);
    }
    std::string workFile(const char* name) const { return work_.path().string() + "/" + name; }

    const TempFolder work_{"txshell-work-"};
};

// The lines of a message log, without their line ends.
std::vector<std::string> logLines(const std::string& log)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < log.size();) {
        const size_t end = std::min(log.find('\n', at), log.size());
        std::string line = log.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// A line that is the text lookup's fallback: "Message <code>." or "unknown".
bool isFallbackLine(const std::string& line)
{
    static const std::regex fallback(R"(Message -[0-9]+\.|unknown)");
    return std::regex_search(line, fallback);
}

struct BadStart {
    const char* name;
    std::vector<std::string> args;
    const char* says;
    int status = kExitStartFailed;
};

const BadStart kBadStarts[] = {
    {"no switches at all", {}, "error 40049"},
    {"batch without edition", {"-batchmode", "-batch", "job.txb"}, "error 40049"},
    {"vinteq is no edition", {"-vinteq_%_", "-batchmode", "-batch", "job.txb"}, "error 40049"},
    {"over-long batch path", {"-qor_%_", "-batchmode", "-batch", std::string(300, 'j')}, "command line refused: -batch"},
    {"over-long text", {"-qor_%_", "-appname", std::string(400, 'n')}, "command line refused: -appname"},
    {"trailing -batch", {"-qor_%_", "-batchmode", "-batch"}, "batch mode needs a batch file"},
    // the start goes on past these; the batch file does not exist, so nothing runs
    {"unknown switch", {"-qor_%_", "-batchmode", "-batch", "job.txb", "-nosuch"}, "unknown switch -nosuch ignored",
     kExitBatchUnreadable},
    {"batch file missing", {"-QOR_%_", "-BatchMode", "-batch", "job.txb"}, "cannot read the batch file",
     kExitBatchUnreadable},
    {"slash is not a switch", {"-qor_%_", "-batch", "job.txb", "/batchmode"}, "argument \"/batchmode\" ignored",
     kExitBatchUnreadable},
};

TEST_F(TxshellProgram, BadStartsExitWithTheirStatusAndSayWhy)
{
    for (const BadStart& c : kBadStarts) {
        const ProgramOutcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.name << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.name << "\n" << outcome.output;
    }
}

TEST_F(TxshellProgram, RelativeBatchPathIsShownAbsolute)
{
    const ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "Sub/Job.TXB"});
    EXPECT_NE(outcome.output.find(workFile("Sub/Job.TXB")), std::string::npos) << outcome.output;
}

TEST_F(TxshellProgram, NoEditionTakesNoMarker)
{
    EXPECT_EQ(run({"-batchmode", "-batch", "job.txb"}).status, kExitStartFailed);
    EXPECT_FALSE(fs::exists(runtime() + "/txshell"));
}

TEST_F(TxshellProgram, SecondInstanceOnlyWithRunTwoThirdNever)
{
    AppInstanceLock first;
    ASSERT_EQ(first.TryAcquire(L"Qor00000014"), AppInstanceLock::kTaken);
    const std::vector<std::string> args{"-qor_%_", "-batchmode", "-batch", "job.txb"};
    ProgramOutcome outcome = run(args);
    EXPECT_EQ(outcome.status, kExitStartFailed);
    EXPECT_NE(outcome.output.find("error 40050"), std::string::npos) << outcome.output;

    writeSettings("<config><System><RunTwo>1</RunTwo></System></config>");
    outcome = run(args);
    EXPECT_EQ(outcome.output.find("error 40050"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("cannot read the batch file"), std::string::npos) << outcome.output;

    AppInstanceLock second;
    ASSERT_EQ(second.TryAcquire(L"Qor10000014"), AppInstanceLock::kTaken);
    outcome = run(args);
    EXPECT_NE(outcome.output.find("error 40050"), std::string::npos) << outcome.output;

    // another edition is not affected
    outcome = run({"-brenmo_%_", "-batchmode", "-batch", "job.txb"});
    EXPECT_EQ(outcome.output.find("error 40050"), std::string::npos) << outcome.output;
}

TEST_F(TxshellProgram, BatchNeverWritesItsProject)
{
    run({"-qor_%_", "-batchmode", "-batch", "job.txb"});
    EXPECT_FALSE(fs::exists(workFile("job.prjx")));
    writeBytes(platFromUtf8(workFile("job.prjx")), "as the user left it");
    run({"-qor_%_", "-batchmode", "-batch", "job.txb"});
    EXPECT_EQ(readBytes(platFromUtf8(workFile("job.prjx"))), "as the user left it");
}

TEST_F(TxshellProgram, BatchManagerGetsOneReportAlsoWhenTheStartFails)
{
    // the batch file cannot be read: one error, and the run result stays 4 (not run)
    run({"-qor_%_", "-batchmode", "-batch", "job.txb", "-batchmanager", "report.txt"});
    EXPECT_EQ(readBytes(platFromUtf8(workFile("report.txt"))), "1,0,4\n");
    fs::remove(workFile("report.txt"));
    run({"-batchmode", "-batch", "job.txb", "-batchmanager", "report.txt"});
    EXPECT_EQ(readBytes(platFromUtf8(workFile("report.txt"))), "0,0,4\n");
    fs::remove(workFile("report.txt"));
    // without a batch there is no caller to report to
    runProgram(TXSHELL_PROGRAM, work_.path().string(), {"-qor_%_", "-batchmanager", "report.txt"}, "end with Ctrl+C");
    EXPECT_FALSE(fs::exists(workFile("report.txt")));
}

// The example job as a user runs it: the batch beside the job's files; a batch with a bad
// line runs nothing and writes no work file.
TEST_F(TxshellProgram, ExampleBatchCutsTheStockAndABadLineRunsNothing)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "job.nc", "job.txb"});
    ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "job.txb", "-batchmanager", "report.txt"});
    EXPECT_EQ(outcome.status, kExitBatchCompleted) << outcome.output;
    EXPECT_TRUE(fs::exists(workFile("job.wrk"))) << outcome.output;
    // the job's two warnings: it cuts without M03 and M08
    EXPECT_EQ(readBytes(platFromUtf8(workFile("report.txt"))), "0,3,3\n");

    fs::remove(workFile("job.wrk"));
    writeBytes(platFromUtf8(workFile("bad.txb")),
               "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n# a comment\n"
               "LOADMACHNE job.mch\nCUT job.nc ic_asw_a_ job.wrk\nEXIT\n");
    outcome = run({"-qor_%_", "-batchmode", "-batch", "bad.txb"});
    EXPECT_EQ(outcome.status, kExitBatchUnreadable) << outcome.output;
    EXPECT_NE(outcome.output.find("line 5"), std::string::npos) << outcome.output;
    EXPECT_FALSE(fs::exists(workFile("job.wrk")));
}

// LOAD_VM hangs the batch's stock on the example mill's machine model, which the CUT then
// moves without a collision; a machine file that cannot be read (a block closed that was
// never opened) fails the line.
TEST_F(TxshellProgram, LoadVmPutsTheStockOnTheMachineModelForTheCut)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "mill3.msf"});
    writeBytes(platFromUtf8(workFile("short.nc")), "G90 G54 T1 M06\nG00 X10. Y10. Z40. S3000 M03 M08\nG01 X50. F500.\nM30\n");
    const std::string setUp = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n";
    const std::string cut = "CUT short.nc ic_asw_a_\nEXIT\n";
    writeBytes(platFromUtf8(workFile("vm.txb")), setUp + "LOAD_VM on mill3.msf\n" + cut);
    ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "vm.txb", "-batchmanager", "report.txt"});
    EXPECT_EQ(outcome.status, kExitBatchCompleted) << outcome.output;
    EXPECT_EQ(readBytes(platFromUtf8(workFile("report.txt"))), "0,0,3\n") << outcome.output;

    writeBytes(platFromUtf8(workFile("bad.msf")), "MSFVER 2.0\nCOMP_END\n");
    writeBytes(platFromUtf8(workFile("novm.txb")), setUp + "LOAD_VM on bad.msf\n" + cut);
    outcome = run({"-qor_%_", "-batchmode", "-batch", "novm.txb", "-batchmanager", "report.txt"});
    EXPECT_NE(readBytes(platFromUtf8(workFile("report.txt"))).rfind("0,", 0), 0u) << outcome.output;
    EXPECT_NE(outcome.output.find("machine model not loaded"), std::string::npos) << outcome.output;
}

// A machine file with lines the load ignores still loads, and the batch says which lines
// those are, in words, naming the file and the line: a component keyword above the first
// component block, and a placement with two of its three values. The base keeps no
// placement, so it stands 150 higher than the file meant and the tool's first move meets it.
TEST_F(TxshellProgram, LoadVmNamesTheMachineFileLinesItIgnored)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "mill3.msf"});
    std::string model = readBytes(platFromUtf8(workFile("mill3.msf")));
    const auto replaceLine = [&model](const std::string& from, const std::string& to) {
        const size_t at = model.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        model.replace(at, model.find('\n', at) - at, to);
    };
    replaceLine("MCHAXIS_ANGLE", "MCHAXIS_ANGLE 0 0 0\nCOMP_SHOW YES"); // line 6
    replaceLine("COMP_OFFSET\t\t\t0.0000 0.0000 -150.0000", "COMP_OFFSET 0.0 -150.0"); // line 14
    writeBytes(platFromUtf8(workFile("warn.msf")), model);
    writeBytes(platFromUtf8(workFile("short.nc")), "G90 G54 T1 M06\nG00 X10. Y10. Z40. S3000 M03 M08\nM30\n");
    writeBytes(platFromUtf8(workFile("warn.txb")), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                                   "LOAD_VM on warn.msf\nCUT short.nc ic_asw_a_\nEXIT\n");
    const ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "warn.txb", "-batchmanager", "report.txt"});
    EXPECT_EQ(outcome.status, kExitRanWithErrors) << outcome.output;
    EXPECT_EQ(readBytes(platFromUtf8(workFile("report.txt"))), "1,2,3\n") << outcome.output;
    EXPECT_NE(outcome.output.find("TOOL-1 meets base"), std::string::npos) << outcome.output;
    const std::string file = workFile("warn.msf");
    for (const std::string& said :
         {"warning -23501: The machine file line lies outside a component block and is ignored: " + file +
              ": COMP_SHOW YES [ Line : 6 ]",
          "warning -23503: A line of the machine file has fewer values than expected: " + file +
              ": COMP_OFFSET 0.0 -150.0 [ Line : 14 ]"})
        EXPECT_NE(outcome.output.find(said), std::string::npos) << said << "\nin\n" << outcome.output;
}

// A program long enough to be stopped while it cuts: forty layers of zigzag passes.
std::string longProgram()
{
    std::string text = "O2000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y0.\nG00 Z29.\nF1200.\n";
    char line[64];
    for (int layer = 1; layer <= 40; ++layer) {
        std::snprintf(line, sizeof line, "G01 Z%.1f\n", 29.0 - 0.5 * layer);
        text += line;
        for (int pass = 0; pass < 100; ++pass) {
            std::snprintf(line, sizeof line, "G01 X%s Y%.1f\n", pass % 2 ? "-10." : "110.", 0.8 * pass);
            text += line;
        }
    }
    return text + "G00 Z40.\nM30\n";
}

// A quit signal during a CUT stops the run, closes the program as stopped within
// seconds, and leaves no work file behind.
TEST_F(TxshellProgram, TerminationDuringACutStopsWithoutAWorkFile)
{
    copyExampleFiles(work_, {"job.mch", "job.tol"});
    writeBytes(platFromUtf8(workFile("long.nc")), longProgram());
    writeBytes(platFromUtf8(workFile("long.txb")),
               "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
               "CUT long.nc ic_asw_a_ long.wrk\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, work_.path().string(),
                   {"-qor_%_", "-batchmode", "-batch", "long.txb", "-batchmanager", "report.txt"}, "CUT long.nc");
    EXPECT_EQ(outcome.status, kRunResultStopped) << outcome.output;
    EXPECT_GE(outcome.afterSignal, 0.0);
    EXPECT_LT(outcome.afterSignal, 5.0);
    EXPECT_FALSE(fs::exists(workFile("long.wrk")));
    EXPECT_EQ(readBytes(platFromUtf8(workFile("report.txt"))), "0,0,5\n");
}

// Engine errors during a CUT: the batch goes on and counts them, unless a PROMPT line asked
// for their review; nobody answers in a batch, so the review stops the CUT and the batch.
TEST_F(TxshellProgram, EngineErrorsHaltTheBatchOnlyAfterPrompt)
{
    copyExampleFiles(work_, {"job.mch", "job.tol"});
    writeBytes(platFromUtf8(workFile("typos.nc")), "O1234\nG90 G00 X10. Y20. Z50.\nN30 X#\nN40 Y#\nM30\n");
    const std::string setUp = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n";
    const std::string cut = "CUT typos.nc ic_asw_a_ typos.wrk\nEXIT\n";
    const struct {
        const char* name;
        std::string batch;
        int status;
        bool workFile;
    } cases[] = {
        {"no review", setUp + cut, kExitRanWithErrors, true},
        {"review", setUp + "PROMPT\n" + cut, kRunResultStopped, false},
    };
    for (const auto& c : cases) {
        fs::remove(workFile("typos.wrk"));
        writeBytes(platFromUtf8(workFile("typos.txb")), c.batch);
        const ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "typos.txb"});
        EXPECT_EQ(outcome.status, c.status) << c.name << "\n" << outcome.output;
        EXPECT_EQ(fs::exists(workFile("typos.wrk")), c.workFile) << c.name;
    }
}

// Past the message list's capacity the batch report still counts every error reported:
// 40,000 blocks with a character the block does not allow, one error each.
TEST_F(TxshellProgram, BatchReportCountsEveryErrorPastTheListsCapacity)
{
    copyExampleFiles(work_, {"job.mch", "job.tol"});
    std::string program = "O1234\nG90 G00 X10. Y20. Z50.\n";
    for (int i = 0; i < 40000; ++i)
        program += "N" + std::to_string(i) + " X10. $\n";
    writeBytes(platFromUtf8(workFile("many.nc")), program + "M30\n");
    writeBytes(platFromUtf8(workFile("many.txb")), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\n"
                                                   "LOADBOXMATERIAL 100 80 30\nCUT many.nc ic_asw_a_ many.wrk\nEXIT\n");
    const ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "many.txb", "-batchmanager", "report.txt"});
    EXPECT_EQ(outcome.status, kExitRanWithErrors) << outcome.output;
    EXPECT_EQ(readBytes(platFromUtf8(workFile("report.txt"))), "40000,0,3\n");
}

// WAITSEC waits in the frame's countdown, then the batch goes on.
TEST_F(TxshellProgram, WaitSecWaitsThenGoesOn)
{
    writeBytes(platFromUtf8(workFile("wait.txb")), "WAITSEC 1\nECHO off\nEXIT\n");
    const ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "wait.txb"});
    EXPECT_EQ(outcome.status, kExitBatchCompleted) << outcome.output;
    EXPECT_GE(outcome.seconds, 1.0);
    EXPECT_NE(outcome.output.find("ECHO off"), std::string::npos) << outcome.output;
}

} // namespace

namespace {

// The example job opened as a project without a batch: the program says which project is
// open, and its close remembers it in the last-state file, which the next start opens
// unless the settings ask for the default project.
TEST_F(TxshellProgram, ProjectOpensAndTheNextStartReopensIt)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
    const std::string opened = workFile("job.prjx") + " is open";
    auto start = [this](const std::vector<std::string>& args) {
        return runProgram(TXSHELL_PROGRAM, work_.path().string(), args, "end with Ctrl+C");
    };
    ProgramOutcome outcome = start({"-qor_%_", "-prjf", "job.prjx"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(opened), std::string::npos) << outcome.output;
    const std::string keep = data() + "/txshell/Qor/keep.trxx";
    ASSERT_TRUE(fs::exists(keep));
    EXPECT_EQ(fs::file_size(keep), kLastStateSize);

    outcome = start({"-qor_%_"});
    EXPECT_NE(outcome.output.find(opened), std::string::npos) << outcome.output;

    writeSettings("<config><Common><PrjLoadDefault>1</PrjLoadDefault></Common></config>");
    outcome = start({"-qor_%_"});
    EXPECT_NE(outcome.output.find("no project is open"), std::string::npos) << outcome.output;
}

// A project file named without -prjf opens as the project; a file of another kind or a
// name of no file is named as ignored, and no project is open.
TEST_F(TxshellProgram, AProjectFileNamedWithoutItsSwitchOpens)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
    const struct {
        const char* argument;
        std::string says;
        bool opens = false;
    } cases[] = {
        {"job.prjx", workFile("job.prjx") + " is open", true},
        {"job.nc", "argument \"job.nc\" ignored: it is no project file"},
        {"gone.prjx", "argument \"gone.prjx\" ignored: there is no such file"},
    };
    for (const auto& c : cases) {
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, work_.path().string(), {"-qor_%_", c.argument}, "end with Ctrl+C");
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.argument << "\n" << outcome.output;
        EXPECT_EQ(outcome.output.find("no project is open") == std::string::npos, c.opens) << outcome.output;
        // the next start would reopen the project the last one had open
        fs::remove(data() + "/txshell/Qor/keep.trxx");
    }
}

// A backslash is a plain character of a folder's name: the project of folder "a\b" opens
// again at the next start, and not the project of "a/b" beside it.
TEST_F(TxshellProgram, TheNextStartReopensAProjectWhoseFolderNameHoldsABackslash)
{
    for (const char* folder : {"a\\b", "a/b"}) {
        fs::create_directories(workFile(folder));
        for (const char* name : {"job.mch", "job.tol", "job.nc", "job.prjx"})
            fs::copy_file(std::string(TX_EXAMPLES_DIR) + "/" + name, workFile(folder) + "/" + name);
    }
    auto start = [this](const std::vector<std::string>& args) {
        return runProgram(TXSHELL_PROGRAM, work_.path().string(), args, "end with Ctrl+C");
    };
    const std::string opened = workFile("a\\b/job.prjx") + " is open";
    ProgramOutcome outcome = start({"-qor_%_", "-prjf", "a\\b/job.prjx"});
    ASSERT_NE(outcome.output.find(opened), std::string::npos) << outcome.output;
    outcome = start({"-qor_%_"});
    EXPECT_NE(outcome.output.find(opened), std::string::npos) << outcome.output;
}

} // namespace

namespace {

// The grid example watched by the safe monitor with the collision check on: a record opens
// each window of 50 blocks of the job's 117, each with the stock before and after its first
// block; a collision inside a window is recorded against that window's pair. When the
// program ends, the index beside the project keeps the collisions and those pairs; the pairs
// no record needs go. The 3-axis grid edition sees the first rapid through the stock and the
// drill's shank at each of its six holes (first to third window), the 5-axis grid edition the holder
// near the stock in that rapid and the drill's first cut without coolant (second window);
// each pair in its edition's body.
TEST_F(TxshellProgram, GridBatchWatchedByTheSafeMonitorKeepsItsCollisionsAtExit)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "job.nc", "grid_safemon.txb", "grid_safemon.prjx"});
    const struct {
        const char *edition, *body;
        std::vector<const char*> kept, gone;
    } editions[] = {{"-brenmo_%_", "SOLID3", {"1", "2", "3"}, {}}, {"-kestal_%_", "SOLID5", {"1", "2"}, {"3"}}};
    for (const auto& e : editions) {
        fs::remove_all(workFile("grid_safemon"));
        const ProgramOutcome outcome = run({e.edition, "-batchmode", "-batch", "grid_safemon.txb"});
        EXPECT_EQ(outcome.status, kExitRanWithErrors) << "the job's collisions: " << outcome.output;
        EXPECT_NE(outcome.output.find("Connected to RavuRaz"), std::string::npos) << outcome.output;
        const std::string index = readBytes(platFromUtf8(workFile("grid_safemon/grid_safemon.safemon")));
        EXPECT_NE(index.find("<batch>"), std::string::npos) << e.edition << "\n" << index;
        EXPECT_NE(index.find("<fileno>0</fileno>"), std::string::npos) << e.edition << "\n" << index;
        EXPECT_NE(index.find("<block>G00 X-10. Y0.</block>"), std::string::npos) << e.edition << "\n" << index;
        const std::string folder = workFile("grid_safemon/job/");
        EXPECT_TRUE(fs::exists(folder + "job.nc")) << e.edition;
        for (const char* n : e.kept)
            for (const char* letter : {"A", "B"}) {
                const std::string file = folder + letter + "000000000" + n + ".wrk";
                EXPECT_NE(readBytes(platFromUtf8(file)).find(e.body), std::string::npos) << e.edition << " " << file;
            }
        for (const char* n : e.gone)
            for (const char* letter : {"A", "B"})
                EXPECT_FALSE(fs::exists(folder + letter + "000000000" + n + ".wrk")) << e.edition << " " << letter << n;
    }
}

// The message logs the example batches write beside their projects: every message the run
// posts has its text, so no line is the lookup's fallback ("unknown" for a GUI text,
// "Message <code>." for a message), and the run's own messages read as they should: the
// radius compensation cancel of the safety line, and in the 3-axis grid the first rapid
// through the stock and the drill's shank in it. Those are the only errors: the job run as
// its example shows it, with its STL written by -convstl, reports none (the STL's path was
// read as the work's file after the project load and reported as a stock not loaded).
TEST_F(TxshellProgram, ExampleBatchLogsGiveEveryMessageItsText)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "job.nc", "job.txb", "job.prjx", "job_prj.txb", "job_prj.prjx",
                             "grid_safemon.txb", "grid_safemon.prjx"});
    const struct {
        const char *edition, *batch, *log;
        std::vector<const char*> lines;
        std::vector<std::string> more = {};
    } runs[] = {
        {"-qor_%_", "job.txb", "job.log", {"Cutter radius compensation cancelled"}},
        {"-qor_%_", "job.txb", "job.log", {"Cutter radius compensation cancelled"}, {"-convstl", "out/stock.stl"}},
        // an STL into a folder that does not exist: the folder is made, as every writer's
        {"-qor_%_", "job.txb", "job.log", {"Cutter radius compensation cancelled"}, {"-convstl", "missing/stock.stl"}},
        {"-qor_%_", "job_prj.txb", "job_prj.log", {"Cutter radius compensation cancelled"}},
        {"-brenmo_%_",
         "grid_safemon.txb",
         "grid_safemon.log",
         {"Cutter radius compensation cancelled", "error : The tool meets the stock in a rapid move, or its holder does.  [E:-5001, F:422, I:11]",
          "    ==> T1 G00 X-10. Y0. / Stock",
          "error : The tool meets the stock above its cutting part.  [E:-5000, F:422, I:9]",
          "    ==> T3 G01 Z#26 F#9 / Stock"}},
    };
    for (const auto& r : runs) {
        std::vector<std::string> args{r.edition, "-batchmode", "-batch", r.batch};
        args.insert(args.end(), r.more.begin(), r.more.end());
        const ProgramOutcome outcome = run(args);
        EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << r.batch << "\n" << outcome.output;
        const std::string log = readBytes(platFromUtf8(workFile(r.log)));
        const std::vector<std::string> lines = logLines(log);
        EXPECT_FALSE(lines.empty()) << r.log;
        for (const std::string& line : lines) {
            // the fallback may follow a cause line, which has no line end of its own
            const std::string fallback = "unknown";
            const bool endsInFallback =
                line.size() >= fallback.size() && line.compare(line.size() - fallback.size(), fallback.size(), fallback) == 0;
            EXPECT_FALSE(endsInFallback) << r.log << ": " << line;
            EXPECT_EQ(line.find("Message -"), std::string::npos) << r.log << ": " << line;
            if (line.rfind("error", 0) == 0) { // an error line begins with its kind
                EXPECT_TRUE(std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end()) << r.log << ": " << line;
            }
        }
        for (const char* expected : r.lines)
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), expected) != lines.end())
                << r.log << " lacks \"" << expected << "\"\n" << log;
    }
}

// Every example batch, run with each edition its README runs it in (the tile edition when
// it names none), logs its messages in words: no line is a lookup's fallback. A batch
// without a project of its own gets one of only the project header beside it, which names
// its message log.
TEST_F(TxshellProgram, EveryExampleBatchLogsItsMessagesInWords)
{
    const fs::path examples(TX_EXAMPLES_DIR);
    std::set<std::pair<std::string, std::string>> runs; // edition, batch
    {
        std::ifstream readme(examples / "README.md");
        const std::regex command(R"(txshell (-[a-z]+_%_).*?([a-z_0-9]+\.txb))");
        std::string line;
        std::smatch m;
        while (std::getline(readme, line))
            if (std::regex_search(line, m, command))
                runs.emplace(m[1], m[2]);
    }
    for (const auto& entry : fs::directory_iterator(examples)) {
        const std::string name = entry.path().filename().string();
        const bool listed = std::any_of(runs.begin(), runs.end(), [&](const auto& r) { return r.second == name; });
        if (entry.path().extension() == ".txb" && !listed)
            runs.emplace("-qor_%_", name);
    }
    ASSERT_GT(runs.size(), 25u);
    int folder = 0, logged = 0;
    for (const auto& [edition, batch] : runs) {
        const fs::path at = work_.path() / std::to_string(folder++);
        fs::create_directories(at);
        for (const auto& file : fs::directory_iterator(examples))
            fs::copy(file.path(), at / file.path().filename(), fs::copy_options::recursive);
        const std::string stem = fs::path(batch).stem().string();
        if (!fs::exists(at / (stem + ".prjx")))
            std::ofstream(at / (stem + ".prjx"))
                << "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-12-17(thu) 12:00\n";
        const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, at.string(), {edition, "-batchmode", "-batch", batch});
        // a run that says nothing leaves no log
        const std::string log = readBytes(platFromUtf8((at / (stem + ".log")).string()));
        logged += log.empty() ? 0 : 1;
        for (const std::string& line : logLines(log))
            EXPECT_FALSE(isFallbackLine(line)) << edition << " " << batch << ": " << line;
    }
    EXPECT_GT(logged, 15) << "too few runs logged anything to tell";
}

// The machine-model example in a batch: the head driven into the table is logged naming both
// components and the block, the table past its X limit naming the axis, the value and the
// limits; a command the edition does not offer says so.
TEST_F(TxshellProgram, MachineModelMessagesNameWhatCollidedAndTheAxis)
{
    copyExampleFiles(work_, {"mill3.mch", "mill3.msf", "collide.nc", "collide.txb", "job.tol"});
    std::string batch = readBytes(platFromUtf8(workFile("collide.txb")));
    batch.insert(batch.find("EXIT"), "PRINTVOLUME\n");
    std::ofstream(workFile("collide.txb"), std::ios::binary | std::ios::trunc) << batch;
    std::ofstream(workFile("collide.prjx"))
        << "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-12-17(thu) 12:00\n";
    const ProgramOutcome outcome = run({"-qor_%_", "-batchmode", "-batch", "collide.txb"});
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::vector<std::string> lines = logLines(readBytes(platFromUtf8(workFile("collide.log"))));
    for (const char* expected :
         {"error : Machine collision: head meets table in block G00 Z-210.  [E:-5020, F:392, I:0]",
          "    ==> G00 Z-210. (head / table )",
          "error : Machine collision: head meets table in block G00 Z0  [E:-5020, F:392, I:0]",
          "error : Axis beyond its stroke: X_AXIS at 320.000, limits -300.000 to 300.000 in block G00 X320.  "
          "[E:-5021, F:392, I:0]",
          "warning : The batch command is not available in this edition.  [E:-3990, F:108, I:0]",
          "    ==> 11.  PRINTVOLUME: PRINTVOLUME is not available in this edition"})
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), expected) != lines.end()) << "lacks \"" << expected << "\"";
    for (const std::string& line : lines)
        EXPECT_FALSE(isFallbackLine(line)) << line;
}

// The grid example's cutting load through the program: the job without spindle speeds
// writes no load file, the one with them a line per cutting step.
TEST_F(TxshellProgram, GridBatchWritesTheLoadFileOfTheCutWithSpindleSpeeds)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "job.nc", "load.nc", "grid_load.txb"});
    const ProgramOutcome outcome = run({"-brenmo_%_", "-batchmode", "-batch", "grid_load.txb"});
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_FALSE(fs::exists(workFile("job_load.txt")));
    const std::string text = readBytes(platFromUtf8(workFile("load_load.txt")));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 395) << "one line per cutting step";
    EXPECT_EQ(text.rfind("0\t1\t1200.000\t3000.000\t1.000\t5.000\t", 0), 0u) << text.substr(0, 80);
}

} // namespace

namespace {

// The section of the grid example's cut stock through the program: the POLYGON text and the
// IGES points along the line, then the stock cut along it and saved.
TEST_F(TxshellProgram, GridBatchWritesTheSectionAndCutsTheStockAlongItsLine)
{
    copyExampleFiles(work_, {"job.mch", "job.tol", "job.nc", "grid_section.txb"});
    const ProgramOutcome outcome = run({"-brenmo_%_", "-batchmode", "-batch", "grid_section.txb"});
    EXPECT_EQ(outcome.status, kExitBatchCompleted) << outcome.output;
    const std::string text = readBytes(platFromUtf8(workFile("out/grid_section.txt")));
    EXPECT_EQ(text.rfind("\nPOLYGON \\\n", 0), 0u) << text.substr(0, 40);
    const long points = std::count(text.begin(), text.end(), '\n') - 2;
    const std::string iges = readBytes(platFromUtf8(workFile("out/grid_section.igs")));
    EXPECT_EQ(static_cast<long>(iges.size()), 81 * (2 + 3 + 3 * points + 1));
    char terminate[80];
    std::snprintf(terminate, sizeof terminate, "S0000002G0000003D%07ldP%07ld", 2 * points, points);
    EXPECT_EQ(iges.substr(iges.size() - 81, 32), terminate);
    // the same grid, half of it emptied
    EXPECT_EQ(readBytes(platFromUtf8(workFile("grid_section.wrk"))).size(), 1206654u);
}

} // namespace
