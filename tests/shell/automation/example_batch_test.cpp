// The example job run as a user runs it (the txshell program), as a batch file through the
// batch runner against the real engine (no frame), and compared with the same job set up
// through the engine's own entry points: the work files must be the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "automation/engine_batch_host.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_holder_opt.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "shell/app/app_env.h"
#include "support/batch_exit.h"
#include "support/program_run.h"
#include "support/example_files.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"
#include "gridstock/z_match.h"
#include "gridstock/grid_measures.h"
#include "gridstock/grid_model.h"

using namespace TXBATCH;

namespace {

std::wstring copyExamples(const TempFolder& scratch)
{
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "job.txb"});
    return scratch.file(L"job.txb");
}

std::wstring errorLines(const EngineBatchHost& host)
{
    std::wstring out;
    for (const std::wstring& line : host.Output())
        if (line.rfind(L"error", 0) == 0)
            out += line + L"\n";
    return out;
}

// The engine's message list: code and detail, one message per line.
std::wstring engineMessages()
{
    std::wstring out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        out += std::to_wstring(n->msg.code) + L" [" + n->msg.detail + L"]\n";
    return out;
}

TEST(ExampleBatch, WritesTheWorkFileTheEngineWritesForTheSameJob)
{
    const TempFolder batchRun{"example-batch-"}, directRun{"example-direct-"};
    ASSERT_FALSE(batchRun.folder().empty());
    ASSERT_FALSE(directRun.folder().empty());

    const std::wstring batchFile = copyExamples(batchRun);
    ASSERT_EQ(jobStartEngine(batchRun.folder(), false), 0);
    EngineBatchHost host;
    EXPECT_EQ(RunBatchFile(batchFile, host), kBatchCompleted);
    guiTermDll();
    EXPECT_EQ(errorLines(host), L"");
    ASSERT_FALSE(host.Posted().empty());
    EXPECT_EQ(host.Posted().back().first, kPostClose);
    const std::string batchWork = readBytes(batchRun.file(L"job.wrk"));
    ASSERT_FALSE(batchWork.empty());

    const ExampleJob job;
    ASSERT_EQ(jobStartEngine(directRun.folder(), false), 0);
    ASSERT_EQ(jobLoad(jobExampleFiles(), job, jobDefaultFineness()), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::wstring directWork = directRun.file(L"direct.wrk");
    ASSERT_EQ(guiFileSaveWrk(0, 0, directWork.c_str()), 0);
    guiTermDll();

    EXPECT_TRUE(batchWork == readBytes(directWork)) << "the work files differ";

    // the program: its frame runs the same steps as jobs on worker threads
    const TempFolder programRun{"example-program-"}, runtime{"example-runtime-"}, data{"example-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExamples(programRun);
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, programRun.path().string(), {"-qor_%_", "-batchmode", "-batch", "job.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_TRUE(readBytes(programRun.file(L"job.wrk")) == batchWork) << "the program's work file differs";

    // the same job from the batch's own project: machine, tools and stock come from
    // job_prj.prjx beside the batch, which only cuts; the project is left as it was
    copyExampleFiles(programRun, {"job_prj.txb", "job_prj.prjx"});
    const std::string project = readBytes(programRun.file(L"job_prj.prjx"));
    const ProgramOutcome fromProject =
        runProgram(TXSHELL_PROGRAM, programRun.path().string(), {"-qor_%_", "-batchmode", "-batch", "job_prj.txb"});
    EXPECT_EQ(fromProject.status, 0) << fromProject.output;
    EXPECT_TRUE(readBytes(programRun.file(L"job_prj.wrk")) == batchWork) << "the project's work file differs";
    EXPECT_EQ(readBytes(programRun.file(L"job_prj.prjx")), project);
    // its REPORT time without a CSV file appends the tool report to the project's run report
    const std::string runReport = readBytes(programRun.file(L"job_prj.txt"));
    EXPECT_NE(runReport.find("Files: job.nc / job.mch / job.tol"), std::string::npos) << runReport;
    const size_t t1 = runReport.find(":::::\r\nT01  FLAT"), t3 = runReport.find(":::::\r\nT03  DRILL");
    EXPECT_NE(t1, std::string::npos) << runReport;
    EXPECT_NE(t3, std::string::npos) << runReport;
    EXPECT_LT(t1, t3);
}

// The optional stop and block skip switched by the batch reach the engine, and echo their state.
TEST(ExampleBatch, SwitchesReachTheEngine)
{
    const TempFolder scratch{"example-batch-switch-"};
    ASSERT_FALSE(scratch.folder().empty());
    const std::wstring batchFile = scratch.file(L"s.txb");
    writeBytes(batchFile, "OPSTOP on\nOPSKIP\nOPSTOP OFF\nECHO off\nOPSKIP off\n");
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    guiSetOpStop(1);
    EngineBatchHost host;
    EXPECT_EQ(RunBatchFile(batchFile, host), kBatchCompleted);
    const int16_t stop = guiGetOpStop(), skip = guiGetOpSkip(0);
    guiTermDll();
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(skip, 0);
    const std::vector<std::wstring> echoed{L"1.  OPSTOP on", L"$  OPSTOP on",   L"2.  OPSKIP",
                                           L"$  OPSKIP on",  L"3.  OPSTOP OFF", L"$  OPSTOP off",
                                           L"4.  ECHO off"};
    EXPECT_EQ(host.Output(), echoed);
}

// A batch with a bad line loads nothing into the engine and writes no work file.
TEST(ExampleBatch, ABadLineRunsNothing)
{
    const TempFolder scratch{"example-batch-bad-"};
    ASSERT_FALSE(scratch.folder().empty());
    const std::wstring batchFile = copyExamples(scratch);
    std::string text = readBytes(batchFile);
    text.insert(text.find("EXIT"), "LOADBOXMATERIAL 100 80\n");
    writeBytes(batchFile, text);

    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    EngineBatchHost host;
    EXPECT_EQ(RunBatchFile(batchFile, host), kBatchUnparsable);
    wchar_t machine[260] = L"";
    guiGetMchPathName(machine);
    const std::wstring reported = engineMessages();
    guiTermDll();
    EXPECT_NE(reported.find(L"-1600 [line 12: LOADBOXMATERIAL needs 3 arguments, 2 given]"), std::wstring::npos)
        << platToUtf8(reported);
    EXPECT_NE(std::wstring(machine), scratch.file(L"job.mch"));
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(scratch.file(L"job.wrk"))));
    EXPECT_NE(errorLines(host).find(L"error -1600: line 12: LOADBOXMATERIAL needs 3 arguments"), std::wstring::npos)
        << platToUtf8(errorLines(host));
}

// The volume cell of CUTVOLUME's totals line ("Total,,<volume>,..."), or -1.
double totalCutVolume(const std::string& report)
{
    const size_t total = report.rfind("Total,,");
    return total == std::string::npos ? -1.0 : std::atof(report.c_str() + total + 7);
}

// The written length of a tool line ("T1  FLAT  10.0000 <length> ..."), or -1.
double writtenLength(const std::string& file, const std::string& head)
{
    const size_t at = file.find(head);
    return at == std::string::npos ? -1.0 : std::stod(file.substr(at + head.size()));
}

} // namespace

// The optimised tool file of the example job as txshell writes it: each tool the run used
// gets the tool margin (70) plus the stick-out its holder needed to clear the stock, the
// unused one keeps its own length, and a second batch cuts with the written file.
//   T1: the run starts with the tip at the stock's lower corner, so its holder must clear
//       the whole 30 mm of the stock before the facing takes the first millimetre off.
//   T3: drills 10 mm deep below the faced top.
// The search stops a few hundredths above the contact. The longer tools only move their
// holders away from the work: the job cut with the written file removes what the example
// job removes with its own tool file.
TEST(ExampleBatch, OptimisedToolFileIsWrittenAndReloads)
{
    const TempFolder scratch{"example-batch-optim-"}, runtime{"example-optim-runtime-"}, data{"example-optim-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch,
                     {"job.mch", "job.tol", "job.nc", "job.txb", "optimize_tools.txb", "optimize_tools_rerun.txb"});
    std::map<std::string, double> cutVolume;
    for (const char* batch : {"job.txb", "optimize_tools.txb", "optimize_tools_rerun.txb"}) {
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-qor_%_", "-batchmode", "-batch", batch});
        EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << batch << "\n" << outcome.output;
        cutVolume[batch] = totalCutVolume(readBytes(scratch.file(L"job.csv")));
        std::filesystem::remove(platToUtf8(scratch.file(L"job.csv")));
    }
    EXPECT_GT(cutVolume["job.txb"], 16000.0);
    EXPECT_NEAR(cutVolume["optimize_tools_rerun.txb"], cutVolume["job.txb"], 1e-3);
    const std::string written = readBytes(scratch.file(L"job_opt.tol"));
    const struct {
        const char* head;
        double least, most;
    } tools[] = {
        {"T1  FLAT  10.0000 ", 70.0 + 30.0, 70.0 + 30.0 + 0.05},
        {"T2  BALL  6.0000 ", 50.0, 50.0},
        {"T3  DRILL  8.0000 ", 70.0 + 10.0, 70.0 + 10.0 + 0.05},
    };
    for (const auto& t : tools) {
        const double length = writtenLength(written, t.head);
        EXPECT_GE(length, t.least) << t.head << "\n" << written;
        EXPECT_LE(length, t.most) << t.head << "\n" << written;
    }
}

// The user lines of a tool file ("U" and a number) go through the run untouched: a user
// record (U1 to U74) comes back with its 20 values, a tool-kind record (U90001, the flat
// end mill) with its 14, and a number of neither is dropped.
TEST(ExampleBatch, UserLinesOfTheToolFileAreWrittenBack)
{
    const TempFolder scratch{"example-batch-user-"}, runtime{"example-user-runtime-"}, data{"example-user-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    writeBytes(scratch.file(L"job.tol"), readBytes(scratch.file(L"job.tol")) + "U3 1.5 2\nU90001 7\nU99 5\n");
    writeBytes(scratch.file(L"run.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                         "CUT job.nc\nSAVEOPTTOLFILE out.tol\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-qor_%_", "-batchmode", "-batch", "run.txb"});
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string written = readBytes(scratch.file(L"out.tol"));
    // A whole line: the values, then the end of the line (CRLF in the file's form).
    auto hasLine = [&written](const std::string& head, int zeros) {
        std::string line = head;
        for (int i = 0; i < zeros; ++i)
            line += " 0.0000";
        const size_t at = written.find(line);
        return at != std::string::npos && (written[at + line.size()] == '\r' || written[at + line.size()] == '\n');
    };
    EXPECT_TRUE(hasLine("U3 1.5000 2.0000", 18)) << written;
    EXPECT_TRUE(hasLine("U90001 7.0000", 13)) << written;
    EXPECT_EQ(written.find("U99"), std::string::npos) << written;
}

// Tool comments are the user's notes on the tools: the optimised tool file keeps them whole,
// the example's long T3 note as well as one of 255 characters, the most a tool-file line
// carries after its '#'. Read back and written again without the optimisation, the file
// comes out the same: the tools the run used keep the lengths the first run gave them.
TEST(ExampleBatch, ToolCommentsAreWrittenWholeAndReadBackTheSame)
{
    const TempFolder scratch{"example-batch-comment-"}, runtime{"example-comment-runtime-"}, data{"example-comment-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    std::string longest(255, 'x');
    for (size_t i = 0; i < longest.size(); i += 10)
        longest[i] = static_cast<char>('0' + i / 10 % 10);
    writeBytes(scratch.file(L"job.tol"), readBytes(scratch.file(L"job.tol")) + "T4 FLAT 4 40 10 5 /1 #" + longest + "\n");
    writeBytes(scratch.file(L"a.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                       "OPTIMIZE tool\nTOOLMARGIN 70\nCUT job.nc\nSAVEOPTTOLFILE a.tol\nEXIT\n");
    writeBytes(scratch.file(L"b.txb"), "LOADMACHINE job.mch\nLOADTOOLSET a.tol\nLOADBOXMATERIAL 100 80 30\n"
                                       "CUT job.nc\nSAVEOPTTOLFILE b.tol\nEXIT\n");
    for (const char* batch : {"a.txb", "b.txb"}) {
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-qor_%_", "-batchmode", "-batch", batch});
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << batch << "\n" << outcome.output;
    }
    const std::string written = readBytes(scratch.file(L"a.tol"));
    EXPECT_NE(written.find(" /1 #drill D8, 118 degree point: its cutting part is the 2.4 mm point cone\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find(" /1 #" + longest + "\r\n"), std::string::npos) << written;
    EXPECT_EQ(readBytes(scratch.file(L"b.tol")), written);
}

// A tool file that cannot be written fails the line and keeps the file that was there.
TEST(ExampleBatch, OptimisedToolFileFailureKeepsTheOldFile)
{
    const TempFolder scratch{"example-batch-optim-ro-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "optimize_tools.txb"});
    const std::wstring target = scratch.file(L"job_opt.tol");
    writeBytes(target, "old\n");
    std::filesystem::permissions(platToUtf8(target), std::filesystem::perms::owner_read);
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    EngineBatchHost host;
    RunBatchFile(scratch.file(L"optimize_tools.txb"), host);
    const std::wstring messages = engineMessages();
    guiTermDll();
    EXPECT_NE(errorLines(host).find(L"optimised tool file not written"), std::wstring::npos) << errorLines(host);
    EXPECT_NE(messages.find(L"-1989"), std::wstring::npos) << messages;
    EXPECT_EQ(readBytes(target), "old\n");
}

namespace {

std::vector<std::string> textLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = bytes.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(bytes.substr(from, end - from));
    return lines;
}

// The cutting-load analysis in the 3-axis grid edition, as grid_load.txb runs it: the example
// job without spindle speeds gives one message and no file, the job with them a line per
// cutting step.
TEST(ExampleBatch, GridCutVolumeWritesTheLoadFileOfEachCut)
{
    const TempFolder scratch{"example-batch-load-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "load.nc", "grid_load.txb"});
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
    wrkSelectStockEngine();
    EngineBatchHost host;
    EXPECT_EQ(RunBatchFile(scratch.file(L"grid_load.txb"), host), kBatchCompleted);
    const std::wstring messages = engineMessages();
    guiTermDll();
    std::printf("%ls", messages.c_str());
    EXPECT_EQ(errorLines(host), L"");
    size_t speedMessages = 0;
    for (size_t at = 0; (at = messages.find(L"-6007 [", at)) != std::wstring::npos; ++at)
        ++speedMessages;
    EXPECT_EQ(speedMessages, 1u) << "job.nc cuts without a spindle speed";
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(scratch.file(L"job_load.txt"))));

    const std::vector<std::string> lines = textLines(readBytes(scratch.file(L"load_load.txt")));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
    // the first facing pass runs along the stock's edge at 1 mm: half the D10 mill's width
    EXPECT_EQ(lines[0].substr(0, lines[0].rfind('\t')), "0\t1\t1200.000\t3000.000\t1.000\t5.000");
    // the pocket's first pass after its plunge: 5 mm deep at the full width
    const auto slot = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("0\t1\t600.000\t3000.000\t", 0) == 0; });
    ASSERT_NE(slot, lines.end());
    EXPECT_NE(slot->find("\t5.001\t10.000\t"), std::string::npos) << *slot;
    EXPECT_EQ(lines.size(), 395u) << "one line per cutting step, as examples/README.md says";
}

// The stock's measures and heights in the 3-axis grid edition: PRINTVOLUME, PRINTGRAVITY and
// PRINTZ put the grid's own figures into the message list, before and after the cut, each
// height message carrying its point.
TEST(ExampleBatch, GridStockMeasuresAndHeightsReachTheMessageList)
{
    const TempFolder scratch{"example-batch-measures-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    writeBytes(scratch.file(L"m.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                       "CUT job.nc ic_asw_a_ cut.wrk\nPV\nPG\nPZ 0.1 0.1\nPZ 500 40\nEXIT\n");
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
    wrkSelectStockEngine();
    EngineBatchHost host;
    EXPECT_EQ(RunBatchFile(scratch.file(L"m.txb"), host), kBatchCompleted);
    GridMeasures cut;
    ASSERT_TRUE(wrkGridVolume3(&cut));
    const double corner = grdStockHeightAt(0.1, 0.1), bottom = grdModel().originZ, heightUnit = 1.0 / grdModel().hs;
    std::vector<tagMessage> found;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code == 9109 || n->msg.code == 9110 || n->msg.code == 504 || n->msg.code == 9429)
            found.push_back(n->msg);
    guiTermDll();
    EXPECT_EQ(errorLines(host), L"");
    ASSERT_EQ(found.size(), 5u);
    wchar_t volume[64];
    std::swprintf(volume, std::size(volume), L"Stock volume %.3f mm3", cut.volume);
    EXPECT_EQ(found[0].code, 9109);
    EXPECT_EQ(std::wstring(found[0].text), volume);
    EXPECT_LT(cut.volume, 100 * 80 * 30.0) << "the job removed material";
    EXPECT_EQ(found[1].code, 9110);
    EXPECT_EQ(found[2].code, 504);
    EXPECT_EQ(found[2].positionKind, kMsgPositionPoint);
    EXPECT_NEAR(found[2].position.x, cut.centre.x, 1e-9);
    EXPECT_NEAR(found[2].position.y, cut.centre.y, 1e-9);
    EXPECT_NEAR(found[2].position.z, cut.centre.z, 1e-9);
    const struct {
        double x, y, z;
    } heights[] = {{0.1, 0.1, corner}, {500, 40, bottom}};
    for (size_t i = 0; i < 2; ++i) {
        const tagMessage& m = found[3 + i];
        EXPECT_EQ(m.code, 9429);
        EXPECT_EQ(m.positionKind, kMsgPositionPoint);
        EXPECT_EQ(m.position.x, heights[i].x);
        EXPECT_EQ(m.position.y, heights[i].y);
        EXPECT_NEAR(m.position.z, heights[i].z, 1e-9) << platToUtf8(m.text);
    }
    EXPECT_NEAR(corner, 29.0, heightUnit) << "the facing pass takes 1 mm off the top";
}

// A stock placed away from the origin (the 60 x 60 x 30 box from X-30 Y-30 Z10) answers its
// heights, sections and section cut at the points where it stands. By hand: the grid holds the
// box, 60 x 60 x 30 = 108000 mm3; its top is at Z40 and a point off it reports its floor, Z10;
// cutting away the side of Y0 below the line (the line's cells too, each half a pitch wide
// either side of its point) leaves 60 x 29.9 x 30 = 53820 mm3; the section along Y0 has its
// walls at X-30 and X30, from Z10 up to Z40.
TEST(ExampleBatch, PlacedGridStockIsQueriedWhereItStands)
{
    const TempFolder scratch{"example-batch-placed-"}, runtime{"example-placed-runtime-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol"});
    writeBytes(scratch.file(L"p.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 60 60 30 -30 -30 10\n"
                                       "PRINTVOLUME\nPRINTZ -10 10\nPRINTZ 40 40\nPRINTZ 31 0\n"
                                       "PRINTSECTIONZ -40 0 40 0 10 POLYGON 2c 5c 0a\nCUTSECTION -30 0 30 0\n"
                                       "PRINTVOLUME\nPRINTZ 0 10\nPRINTZ 0 -10\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "p.txb"});
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string log = readBytes(scratch.file(L"p.log"));
    const char* const expected[] = {
        "Stock volume 108000.000 mm3",
        "Stock height Z40.000 at X-10.000 Y10.000", // inside
        "Stock height Z10.000 at X40.000 Y40.000",  // off the stock
        "Stock height Z10.000 at X31.000 Y0.000",   // just past its far edge
        " -30.000,   0.000,  10.000,",               // the wall at X-30, its foot
        " -30.000,   0.000,  40.000,",
        "  30.000,   0.000,  40.000,",               // the wall at X30
        "  30.000,   0.000,  10.000,",
        "Stock volume 53820.000 mm3",
        "Stock size X60.000 Y29.900 Z30.000",
        "Stock height Z40.000 at X0.000 Y10.000",   // kept
        "Stock height Z10.000 at X0.000 Y-10.000",  // cut away
    };
    size_t at = 0;
    for (const char* line : expected) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        if (found != std::string::npos)
            at = found + std::strlen(line);
    }
}

} // namespace

namespace {

// SAVEHOPT after a grid CUT with the holder optimisation on writes the result file, which
// the holder reader takes back.
TEST(ExampleBatch, GridSaveHoptWritesTheHolderResult)
{
    const TempFolder scratch{"example-batch-hopt-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    const std::wstring batchFile = scratch.file(L"h.txb");
    writeBytes(batchFile, "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nOPTIMIZE h&tool\n"
                          "CUT job.nc\nSAVEHOPT job.hop\nOPTIMIZE off\n");
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
    wrkSelectStockEngine();
    EngineBatchHost host;
    EXPECT_EQ(RunBatchFile(batchFile, host), kBatchCompleted);
    EXPECT_EQ(errorLines(host), L"");
    const std::string text = readBytes(scratch.file(L"job.hop"));
    EXPECT_EQ(text.rfind("[HolderOptimisation]\r\n", 0), 0u) << text;
    // the job's three tools, each with the tool file's one holder
    EXPECT_NE(text.find("Tools=3\r\n"), std::string::npos) << text;
    guiResetOptHolder();
    EXPECT_EQ(guiFileOpenHop(scratch.file(L"job.hop").c_str()), 0);
    EXPECT_EQ(guiGetOhToolCnt(), 3);
    // T1 mills the pocket 5 deep after facing: the collet holder must stand 5 mm out at least
    EXPECT_EQ(guiCheckOptHolder(0), 1);
    guiTermDll();
    std::printf("%s", text.c_str());
}

} // namespace
