// Set-up and run-control lines run as a user runs them, through the batch runner against
// the real engine: what each line sets is read back from the engine afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "automation/engine_batch_host.h"
#include "core/axis_table.h"
#include "core/message_list.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "core/path_registry.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_file.h"
#include "plat_text.h"
#include "support/example_files.h"
#include "support/stl_box.h"
#include "work/work_units.h"

using namespace TXBATCH;

namespace {

constexpr uint32_t kOptCutComp = 0x10;
constexpr uint32_t kOptCollision = 0x40;
// The example job has no M03 and no M08: each run of it says so once, at its first cut.
const std::wstring kJobWarnings =
    L"-6000 [T1 G01 X110. F1200.]\n-6001 [T1 G01 X110. F1200.]\n-6000 [T3 G01 Z#26 F#9]\n";

// A scratch folder with the example's machine, tools and program, an engine started in
// it, and a batch run through the runner.
class BatchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        copyExampleFiles(scratch_);
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        started_ = true;
    }
    void TearDown() override
    {
        if (started_)
            guiTermDll();
    }

    int run(const std::string& lines, const wchar_t* name = L"run.txb")
    {
        const std::wstring path = scratch_.file(name);
        writeBytes(path, lines);
        return RunBatchFile(path, host_);
    }

    // The engine's errors and warnings (not its information): code and detail, one a line.
    static std::wstring engineMessages()
    {
        std::wstring out;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code < 0)
                out += std::to_wstring(n->msg.code) + L" [" + n->msg.detail + L"]\n";
        return out;
    }

    // A closed box written as a text STL file into the scratch folder.
    std::wstring writeStlBox(double x, double y, double z, const wchar_t* name)
    {
        const std::wstring path = scratch_.file(name);
        EXPECT_EQ(writeStlBoxFile(path, x, y, z), 0);
        return path;
    }

    bool exists(const wchar_t* name) const { return std::filesystem::exists(platToUtf8(scratch_.file(name))); }

    const TempFolder scratch_{"batch-run-"};
    EngineBatchHost host_;
    bool started_ = false;
};

void expectPos(const txpos& actual, const txpos& expected, const char* what)
{
    EXPECT_DOUBLE_EQ(actual.x, expected.x) << what;
    EXPECT_DOUBLE_EQ(actual.y, expected.y) << what;
    EXPECT_DOUBLE_EQ(actual.z, expected.z) << what;
}

tagWrkJigInterface workRecord(int32_t id)
{
    tagWrkJigInterface record{};
    record.id = id;
    EXPECT_EQ(wrkGetWorkParam(&record), 0);
    return record;
}

TEST_F(BatchRun, SetUpLinesReachTheEngine)
{
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBAR 40 60 1 2 3 0 0 90\nFP 1 2 3 4 5 6\nRP2 7 8 9\nRP 10 11 12\n"
                  "BX 13 14\nCX 15 16\nST T3 C4\nCC\nCUT_COMP\nWAITSEC 1\nECHO off\nEXIT\n"),
              kBatchCompleted);
    EXPECT_EQ(engineMessages(), L"");

    const tagWrkJigInterface bar = workRecord(0);
    EXPECT_EQ(bar.shape, kShapeCylinder);
    EXPECT_DOUBLE_EQ(bar.dims[1], 40);
    EXPECT_DOUBLE_EQ(bar.dims[5], 60);
    expectPos(bar.pos, {1, 2, 3}, "bar position");
    expectPos(bar.rot, {0, 0, 90}, "bar rotation");

    const ProcessSettings& settings = ncProcessSettings();
    const size_t channel = static_cast<size_t>(std::max(ncCurrentPath(), 0));
    expectPos(settings.pathStartXYZ[channel], {1, 2, 3}, "from point");
    expectPos(settings.pathStartUVW[channel], {4, 5, 6}, "second from point");
    expectPos(settings.referencePointXYZ[0], {10, 11, 12}, "return point 1");
    expectPos(settings.referencePointXYZ[1], {7, 8, 9}, "return point 2");
    EXPECT_DOUBLE_EQ(mchDef().axes.tableCentres[1].x, 13);
    EXPECT_DOUBLE_EQ(mchDef().axes.tableCentres[1].z, 14);
    EXPECT_DOUBLE_EQ(mchDef().axes.tableCentres[2].x, 15);
    EXPECT_DOUBLE_EQ(mchDef().axes.tableCentres[2].y, 16);

    EXPECT_EQ(guiBatchGetToolColor(), 4);
    tagGUIPackParams options{};
    guiGetSimSetting(1, &options);
    EXPECT_EQ(static_cast<uint32_t>(options.ints[0]) & (kOptCollision | kOptCutComp | kSimCutting),
              kOptCollision | kOptCutComp | kSimCutting);
    // the wait ended at once without a frame, and the batch went on to its end
    EXPECT_EQ(host_.FrameCalls(), std::vector<std::wstring>{L"wait 1"});
    EXPECT_EQ(host_.Output().back(), L"13.  ECHO off");
}

// A placement group is taken only when all three of its numbers are there.
TEST_F(BatchRun, PlacementGroupsAreTakenWhenComplete)
{
    struct Case {
        const char* line;
        txpos position, rotation;
    } cases[] = {
        {"LBAR 40 60 1 2", {}, {}},
        {"LBAR 40 60 1 2 3 4 5", {1, 2, 3}, {}},
        {"LBAR 40 60 1 2 3 4 5 6", {1, 2, 3}, {4, 5, 6}},
        {"LBOXX 1 10 20 30 1 2 3 4 5 6", {1, 2, 3}, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        host_ = EngineBatchHost{};
        ASSERT_EQ(run(std::string(c.line) + "\n"), kBatchCompleted) << c.line;
        const tagWrkJigInterface work = workRecord(0);
        expectPos(work.pos, c.position, c.line);
        expectPos(work.rot, c.rotation, c.line);
    }
}

// A number is read as far as it goes: text after it is ignored and a word reads 0, each said
// in a warning naming the batch file and line, and the line still runs.
TEST_F(BatchRun, NumbersAreReadAsFarAsTheyGoAndWhatIsLeftOutIsSaid)
{
    struct Case {
        const char* line;
        double diameter;
        txpos position;
        std::vector<std::wstring> warnings;
    } cases[] = {
        {"LBAR 40 60 1e1 +2.5 -.5", 40, {10, 2.5, -0.5}, {}},
        {"LBAR 40.5mm 60", 40.5, {}, {L"argument 1 \"40.5mm\" read as 40.5; the characters after the number are ignored"}},
        {"LBAR 40 60 1mm x 3", 40, {1, 0, 3},
         {L"argument 3 \"1mm\" read as 1; the characters after the number are ignored",
          L"argument 4 \"x\" is not a number; 0 is used"}},
        {"LBAR 40 60 0x10 inf 3", 40, {0, 0, 3},
         {L"argument 3 \"0x10\" read as 0; the characters after the number are ignored",
          L"argument 4 \"inf\" is not a number; 0 is used"}},
    };
    for (const Case& c : cases) {
        host_ = EngineBatchHost{};
        ASSERT_EQ(run(std::string(c.line) + "\n"), kBatchCompleted) << c.line;
        const tagWrkJigInterface bar = workRecord(0);
        EXPECT_DOUBLE_EQ(bar.dims[1], c.diameter) << c.line;
        expectPos(bar.pos, c.position, c.line);
        std::vector<std::wstring> warnings;
        const std::wstring lead = scratch_.file(L"run.txb") + L":1: warning: ";
        for (const std::wstring& out : host_.Output())
            if (out.starts_with(lead))
                warnings.push_back(out.substr(lead.size()));
        EXPECT_EQ(warnings, c.warnings) << c.line;
    }
}

// The tool SETTOOL chooses is handed to the frame just before the CUT's run, and the
// engine's tool switch is off again once the run starts; a stray CUT word is ignored.
TEST_F(BatchRun, TheColouredToolGoesToTheFrameBeforeTheRun)
{
    writeBytes(scratch_.file(L"empty.nc"), "O1000\nG90\nM30\nO2000\nG91\nM30\n");
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBOX 10 10 10\nST T2\nCUT empty.nc\nST T0 C3\n"
                  "CUT empty.nc O2000 stray-word\n"),
              kBatchCompleted);
    EXPECT_EQ(host_.FrameCalls(), std::vector<std::wstring>{L"message 11043 2"});
    EXPECT_EQ(guiBatchGetTool(), 0);
    EXPECT_EQ(guiBatchGetToolColor(), 3);

}

// SETTOOL's colour is the one T1's cuts take, through the program's own tool change as
// well, for a milling cutter and a turning insert alike: the stock is what the tool file's
// colour 6 gives, and T0 gives the file's colour back.
TEST_F(BatchRun, TheColouredToolCutsInTheBatchsColour)
{
    writeBytes(scratch_.file(L"face.nc"), "G90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y0. S3000 M03 M08\nG00 Z29.\n"
                                          "G01 X110. F1200.\nG00 Z40.\nM30\n");
    copyExampleFiles(scratch_, {"lathe.mch", "lathe.tol", "lathe.nc"});
    const struct {
        const char *machine, *tools, *program, *stock, *ownColour, *sixColour;
    } cases[] = {
        {"job.mch", "job.tol", "face.nc", "LBOX 100 80 30", "T1 FLAT 10 60 25 1 ", "T1 FLAT 10 60 25 6 "},
        {"lathe.mch", "lathe.tol", "lathe.nc", "LBAR 42 50 0 0 -50", "T1 0 1 RIGHTBITE", "T1 0 6 RIGHTBITE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        std::string tools = readBytes(scratch_.file(platFromUtf8(c.tools)));
        const std::string own = c.ownColour;
        ASSERT_NE(tools.find(own), std::string::npos);
        writeBytes(scratch_.file(L"six.tol"), tools.replace(tools.find(own), own.size(), c.sixColour));
        const std::string load = std::string(c.stock) + "\n", cut = std::string("CUT ") + c.program + " ic_asw_a_ ";
        ASSERT_EQ(run(std::string("LM ") + c.machine + "\nLT six.tol\n" + load + cut + "file-six.wrk\n" + "LT " +
                      c.tools + "\n" + load + cut + "file-one.wrk\n" + load + "ST T1 C6\n" + cut + "batch-six.wrk\n" +
                      load + "ST T0\n" + cut + "batch-off.wrk\n"),
                  kBatchCompleted);
        const std::string fileSix = readBytes(scratch_.file(L"file-six.wrk"));
        const std::string fileOne = readBytes(scratch_.file(L"file-one.wrk"));
        ASSERT_FALSE(fileSix.empty());
        EXPECT_NE(fileSix, fileOne);
        EXPECT_EQ(readBytes(scratch_.file(L"batch-six.wrk")), fileSix);
        EXPECT_EQ(readBytes(scratch_.file(L"batch-off.wrk")), fileOne);
    }
}

// The motion-record file of a run names the files the run was made of: itself, the
// program, the run report, the machine definition, an empty block and the work's file.
TEST_F(BatchRun, TheMotionRecordFileNamesTheFilesOfItsRun)
{
    const std::wstring report = scratch_.file(L"report.txt");
    pathSetName(kPathText, 0, report.c_str(), kPathSetPath); // as a project registers it
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBOX 100 80 30\nCUT job.nc ic_asw_b_ kept.wrk\nLW kept.wrk\nCUT job.nc\n"),
              kBatchCompleted);
    mof_infos header{};
    ASSERT_EQ(mofin_begin(L"", &header), kMofHeaderBytes);
    mofin_init();
    const auto text = [](const char16_t* t) { return std::wstring(t, t + std::char_traits<char16_t>::length(t)); };
    const auto block = [&](int i) { return text(header.paths[i].path); };
    const auto name = [&](int i) { return text(header.paths[i].name); };
    EXPECT_EQ(block(0), mofout_path());
    EXPECT_EQ(name(1), L"job.nc");
    EXPECT_EQ(block(2), report);
    EXPECT_EQ(block(3), scratch_.file(L"job.mch"));
    EXPECT_EQ(name(3), L"job.mch");
    EXPECT_EQ(block(4), L"");
    EXPECT_EQ(block(5), scratch_.file(L"kept.wrk"));
}

// A CUT that keeps the works before its run writes them to its work file; loading that
// file back gives the uncut stock again, so a second program cuts only what it removes
// itself (here a part of the first: its passes over the top).
TEST_F(BatchRun, AStockKeptBeforeACutIsWhatTheNextCutCuts)
{
    writeBytes(scratch_.file(L"face.nc"), "G90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y0. S3000 M03 M08\nG00 Z29.\n"
                                          "G01 X110. F1200.\nG01 Y8.\nG01 X-10.\nG00 Z40.\nM30\n");
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBOX 100 80 30\nCUT face.nc ic_asw_a_ face-only.wrk\n", L"face.txb"),
              kBatchCompleted);
    const std::string faceOnly = readBytes(scratch_.file(L"face-only.wrk"));
    ASSERT_FALSE(faceOnly.empty());

    host_ = EngineBatchHost{};
    ASSERT_EQ(run("LBOX 100 80 30\nCUT job.nc ic_asw_b_ kept/before.wrk\nLW kept/before.wrk\n"
                  "CUT face.nc ic_asw_a_ restored.wrk\n"),
              kBatchCompleted);
    EXPECT_EQ(engineMessages(), kJobWarnings);
    ASSERT_FALSE(readBytes(scratch_.file(L"kept/before.wrk")).empty());
    EXPECT_TRUE(readBytes(scratch_.file(L"restored.wrk")) == faceOnly) << "the restored box was not what was cut";

    // without the restore, the face program cuts the stock the whole job left
    host_ = EngineBatchHost{};
    ASSERT_EQ(run("LBOX 100 80 30\nCUT job.nc\nCUT face.nc ic_asw_a_ unrestored.wrk\n", L"control.txb"),
              kBatchCompleted);
    EXPECT_FALSE(readBytes(scratch_.file(L"unrestored.wrk")) == faceOnly);
}

// STL stocks and jigs are built from their files; a shape file the engine cannot read is
// reported with its name and the batch goes on.
TEST_F(BatchRun, ShapeFilesBuildStocksAndJigsOrSayWhyNot)
{
    writeStlBox(30, 20, 10, L"box.stl");
    writeBytes(scratch_.file(L"part.rvl"), "not a revolved solid\n");
    ASSERT_EQ(run("LM job.mch\nLS box.stl 5 6 7\nLR part.rvl\nLSTLJIG 2 box.stl\nLBOXJIG 3 1 2 3 4 5 6\nEXIT\n"),
              kBatchCompleted);
    const std::wstring messages = engineMessages();
    EXPECT_NE(messages.find(L"-1990 [" + scratch_.file(L"part.rvl") + L"]"), std::wstring::npos)
        << platToUtf8(messages);

    const tagWrkJigInterface stl = workRecord(0);
    EXPECT_EQ(stl.shape, kShapeStlStock) << "the unreadable shape left the STL stock";
    EXPECT_EQ(std::wstring(stl.path), scratch_.file(L"box.stl"));
    expectPos(stl.pos, {5, 6, 7}, "STL position");
    for (const int32_t jig : {1, 2}) {
        tagWrkJigInterface record{};
        record.id = jig;
        EXPECT_EQ(wrkGetJigParam(&record), 0) << jig;
        EXPECT_EQ(record.shape, jig == 1 ? kShapeStlStock : kShapeBox) << jig;
    }
}

// A sweep outline of the example's box (drawn clockwise and closed by the builder) is cut by
// the example program as the box itself is; an outline that breaks the grammar is reported.
TEST_F(BatchRun, SweepFileStocksAreCutAsTheShapeTheyOutline)
{
    const auto totalOf = [&](const std::string& load) {
        EXPECT_EQ(run("LM job.mch\nLT job.tol\n" + load + "\nCUTVOLUME\nCUT job.nc\n"), kBatchCompleted);
        const std::string report = readBytes(scratch_.file(L"job.csv"));
        const size_t total = report.rfind("Total,,");
        EXPECT_NE(total, std::string::npos) << report;
        return total == std::string::npos ? 0.0 : std::stod(report.substr(total + 7));
    };
    writeBytes(scratch_.file(L"box.swp"), "xyplane 0 30\nfrom 0 0\nline 0 80\n100 80\n100 0\n");
    const double box = totalOf("LBOX 100 80 30");
    const double swept = totalOf("LSWP box.swp");
    EXPECT_EQ(engineMessages(), kJobWarnings + kJobWarnings);
    EXPECT_EQ(workRecord(0).shape, kShapeSweepFile);
    EXPECT_GT(box, 16000.0);
    EXPECT_NEAR(swept, box, box * 0.005);

    writeBytes(scratch_.file(L"broken.swp"), "xyplane 0 30\nfrom 0 0\nzxplane\n");
    ASSERT_EQ(run("LM job.mch\nLSWP broken.swp\nEXIT\n"), kBatchCompleted);
    EXPECT_NE(engineMessages().find(L"-1990 [" + scratch_.file(L"broken.swp") + L"]"), std::wstring::npos);
    EXPECT_EQ(workRecord(0).shape, kShapeSweepFile) << "the stock loaded before stays";
}

// VANDORDE_BCOM makes each later CUT write the run's errors beside its program, or the given
// text when the run reported none; without it no such file is written.
TEST_F(BatchRun, AResultFileSetUpWritesEachCutsErrorsBesideItsProgram)
{
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBOX 100 80 30\nCUT job.nc\n"), kBatchCompleted);
    EXPECT_FALSE(exists(L"job.res"));
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBOX 100 80 30\nVANDORDE_BCOM res NO_ERRORS sec\nCUT job.nc\n"),
              kBatchCompleted);
    ASSERT_TRUE(exists(L"job.res"));
    EXPECT_EQ(readBytes(scratch_.file(L"job.res")).rfind("NO_ERRORS", 0), 0u);

    // a run that reports an error writes its line instead
    writeBytes(scratch_.file(L"bad.nc"), "G21 G17 G90\nT1 M06\nG00 X10. Y10. Z50.\nG04 Q\nM30\n");
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBOX 100 80 30\nVANDORDE_BCOM res NO_ERRORS sec\nCUT bad.nc\n"),
              kBatchCompleted);
    const std::string errors = readBytes(scratch_.file(L"bad.res"));
    EXPECT_EQ(errors.find("NO_ERRORS"), std::string::npos) << errors;
    EXPECT_FALSE(errors.empty());
}

TEST_F(BatchRun, UnloadingEmptiesTheWorkUnits)
{
    ASSERT_EQ(run("LM job.mch\nLBOX 10 10 10\nLBOXJIG 1 1 2 3\nULWORKJIG_ALL\n"), kBatchCompleted);
    EXPECT_EQ(wrkFindWork(0), nullptr);
    EXPECT_EQ(wrkFindItem(kWrkKindJig, 0), nullptr);
}

// A jig the batch unloads is gone from the run as well: the slot beside the box that runs
// through where it stood meets it only while it is loaded.
TEST_F(BatchRun, AnUnloadedJigNoLongerMeetsTheTool)
{
    writeBytes(scratch_.file(L"beside.nc"), "G90 G17 G40 G80 G54\nT1 M06\nG00 Z80.\nG00 X150. Y40.\nG00 Z10.\n"
                                            "G01 X200. F600.\nG00 Z80.\nM30\n");
    const auto contacts = [] {
        const std::wstring messages = engineMessages();
        size_t count = 0;
        for (size_t at = messages.find(L"-5006 ["); at != std::wstring::npos; at = messages.find(L"-5006 [", at + 1))
            ++count;
        return count;
    };
    for (const char* unload : {"", "ULWORKJIG_ALL\nLBOX 100 80 30\n"}) {
        const size_t before = contacts(); // the engine's list keeps the earlier runs' messages
        ASSERT_EQ(run(std::string("LM job.mch\nLT job.tol\nLBOX 100 80 30\nLBOXJIG 0 40 40 20 160 20 0\nCCJIG ON\n") +
                      unload + "CUT beside.nc\n"),
                  kBatchCompleted);
        EXPECT_EQ(contacts() > before, *unload == 0) << (*unload ? "unloaded" : "loaded") << "\n" << engineMessages();
    }
}

// CUTVOLUME on reports the volume of the next CUT beside its program, then switches off.
TEST_F(BatchRun, TheCutVolumeIsReportedForTheCutAfterCutVolumeOn)
{
    std::filesystem::copy_file(platToUtf8(scratch_.file(L"job.nc")), platToUtf8(scratch_.file(L"second.nc")));
    ASSERT_EQ(run("LM job.mch\nLT job.tol\nLBOX 100 80 30\nCUTVOLUME\nCUT job.nc\nCUT second.nc\n"), kBatchCompleted);
    EXPECT_EQ(engineMessages(), kJobWarnings + kJobWarnings);
    const std::string report = readBytes(scratch_.file(L"job.csv"));
    ASSERT_EQ(report.rfind("No,Tool,Volume(mm3),Time(s),Length(mm),F,S,Block\r\n", 0), 0u) << report;
    const size_t total = report.rfind("Total,,");
    ASSERT_NE(total, std::string::npos) << report;
    EXPECT_GT(std::stod(report.substr(total + 7)), 16000.0) << report;
    EXPECT_FALSE(exists(L"second.csv"));
}

} // namespace

namespace {

// A machine model the batch loads checks for collisions from the load on, until
// COLLISIONCHECK_VM off, and again after COLLISIONCHECK_VM on: the head driven into the
// table is reported only while it checks.
TEST_F(BatchRun, TheLoadedMachineModelChecksUntilTheBatchSwitchesItOff)
{
    copyExampleFiles(scratch_, {"mill3.mch", "mill3.msf"});
    writeBytes(scratch_.file(L"head.nc"), "G90 G54 T1 M06\nG00 X0 Y0 Z0\nG00 Z-210.\nG00 Z0\nM30\n");
    const struct {
        const char* switches;
        size_t collisions;
    } cases[] = {{"", 1}, {"COLLISIONCHECK_VM off\n", 0}, {"COLLISIONCHECK_VM off\nCOLLISIONCHECK_VM on\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        msgRebuildFilteredList(0);
        ASSERT_EQ(run(std::string("LM mill3.mch\nLT job.tol\nLBOX 100 80 30\nLOAD_VM on mill3.msf\n") + c.switches +
                      "CUT head.nc ic_asw_a_\nEXIT\n"),
                  kBatchCompleted);
        const std::wstring messages = engineMessages();
        size_t collisions = 0;
        const std::wstring headInTable = L"-5020 [G00 Z-210. (head / table )]";
        for (size_t at = messages.find(headInTable); at != std::wstring::npos; at = messages.find(headInTable, at + 1))
            ++collisions;
        EXPECT_EQ(collisions, c.collisions) << platToUtf8(messages);
    }
}

// Without a machine model the check cannot run: the line fails in words instead of
// echoing as if the check were on.
TEST_F(BatchRun, TheMachineModelCheckAskedForWithoutAModelFailsInWords)
{
    copyExampleFiles(scratch_, {"mill3.mch"});
    msgRebuildFilteredList(0);
    ASSERT_EQ(run("LM mill3.mch\nCOLLISIONCHECK_VM on\nCOLLISIONCHECK_VM off\nEXIT\n"), kBatchCompleted);
    const std::wstring messages = engineMessages();
    EXPECT_NE(messages.find(L"-1603 [no machine model is loaded"), std::wstring::npos) << platToUtf8(messages);
    EXPECT_EQ(messages.find(L"-1603", messages.find(L"-1603") + 1), std::wstring::npos) << "off needs no model";
    EXPECT_EQ(host_.SimOptions() & kSimMachineCollision, 0u);
}

} // namespace
