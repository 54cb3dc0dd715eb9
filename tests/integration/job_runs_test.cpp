// Programs of their own run on the example job's machine, tools and box stock. One
// physical tool path written through every kind of coordinate frame a program can use
// (machine coordinates, a local shift, another work offset selected in the move's block
// or before it, a coordinate setting) cuts the same stock: the run executes every move
// record in one frame whatever frame the program wrote it in; so does the slot written
// through a G68 rotation, a G51.1 mirror or a G51 scaling. A tool's life length from
// the tool file warns once when the run cuts past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "motion/motion_state.h"
#include "plat_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tools/offset_memory.h"
#include "tx_math.h"

namespace {

// Work offsets of the runs (rows: 2 is G54, 3 is G55), in machine coordinates; the box
// stock lies at the machine origin.
constexpr double kG54[3] = {10.0, 5.0, -2.0};
constexpr double kG55[3] = {30.0, -10.0, 5.0};

// Physical path of every program, machine coordinates of the tool tip: into the stock's
// side at Z25 (a slot 5 deep), a helical circle of radius 5 down to Z24 in two arcs,
// retract to Z40, over to (60, 20), down to Z26, a second slot to X80, retract. The first
// part is written by every program in G54, the work offset the definition selects at the
// start (program Z = machine Z + 2).
const char* const kApproach = "T1 M06\n"
                              "G90 G00 X-20. Y35. Z42. S3000 M03 M08\n"
                              "G00 Z27.\n"
                              "G01 X40. F600.\n"
                              "G02 X40. Y25. Z26.5 I0. J-5.\n"
                              "G02 X40. Y35. Z26. I0. J5.\n";
const double kHelixLength = std::hypot(10.0 * kPi, 1.0);
const double kCutLength = 60.0 + kHelixLength + 14.0 + 20.0;

struct FramedProgram {
    const char* name;
    const char* rest; // from the helix's end at machine (50, 40, 24)
};

const FramedProgram kPrograms[] = {
    {"G54 only", "G00 Z42.\nG00 X50. Y15.\nG01 Z28.\nG01 X70.\nG00 Z42.\nM30\n"},
    {"G53 retract and traverse", "G53 Z40.\nG53 X60. Y20.\nG01 Z28.\nG01 X70.\nG00 Z42.\nM30\n"},
    // The length offset (50) puts the tip below the spindle that G53 places.
    {"G53 under a length offset", "G00 Z42.\nG43 H1 Z42.\nG53 Z90.\nG53 X60. Y20.\nG01 Z28.\nG01 X70.\nG00 Z42.\nM30\n"},
    {"G52 local shift", "G00 Z42.\nG52 X10. Y-5.\nG00 X40. Y20.\nG01 Z28.\nG01 X60.\nG00 Z42.\nG52 X0. Y0.\nM30\n"},
    {"G55 in the move's block", "G00 Z42.\nG55 G00 X30. Y30. Z35.\nG01 Z21.\nG01 X50.\nG00 Z35.\nM30\n"},
    {"G55 before the move", "G00 Z42.\nG55\nG00 X30. Y30.\nG01 Z21.\nG01 X50.\nG00 Z35.\nM30\n"},
    {"G92 coordinate setting", "G00 Z42.\nG92 X0. Y0. Z0.\nG00 X10. Y-20.\nG01 Z-14.\nG01 X30.\nG00 Z0.\nM30\n"},
};

// The same second slot written through the program's own transforms: turned 90 degrees
// about (60, 15), mirrored about X60, scaled twice about the slot's start.
const char* const kTransformBindings = "ROTATE_ON  G68\nROTATE_CANCEL  G69\nMIRROR_ON  G51.1\nMIRROR_CANCEL  G50.1\n"
                                       "SCALE_ON  G51\nSCALE_CANCEL  G50\n";
const FramedProgram kTransformedPrograms[] = {
    {"G68 rotation", "G00 Z42.\nG68 X60. Y15. R90.\nG00 X60. Y25.\nG01 Z28.\nG01 Y5.\nG00 Z42.\nG69\nG00 X70. Y15.\nM30\n"},
    {"G51.1 mirror", "G00 Z42.\nG51.1 X60.\nG00 X70. Y15.\nG01 Z28.\nG01 X50.\nG00 Z42.\nG50.1 X0\nG00 X70.\nM30\n"},
    {"G51 scaling", "G00 Z42.\nG00 X50. Y15.\nG01 Z28.\nG51 X50. Y15. Z28. P2000\nG01 X60.\nG00 Z42.\nG50\n"
                    "G00 X70. Z42.\nM30\n"},
};

// Errors and warnings of the message list, one per line with its code.
std::string reportedErrors()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + "\n";
    return out;
}

struct RunResult {
    std::string stockBytes, errors;
    double cutLength = 0.0, removed = 0.0;
    txpos end{};
};

class JobRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.empty());
        // The example's definition with the local shift and machine-coordinate keywords; its
        // H word takes the offset the run sets instead of measuring the tool.
        files_ = jobExampleFiles();
        const std::wstring mch = folder_ + L"runs.mch";
        std::string definition = readBytes(files_.mch);
        const std::string measured = "SET_CUTTER_LENGTH_OFFSET    H  set_length";
        const size_t at = definition.find(measured);
        ASSERT_NE(at, std::string::npos);
        definition.replace(at, measured.size(), "SET_CUTTER_LENGTH_OFFSET    H");
        writeBytes(mch, definition + "SELECT_WORK52       G52\nSELECT_WORK53       G53\n" + kTransformBindings);
        files_.mch = mch;
    }

    RunResult run(const FramedProgram& p) { return run(std::string(kApproach) + p.rest); }

    RunResult run(const std::string& program)
    {
        RunResult out;
        const ExampleJob job;
        EXPECT_EQ(jobStartEngine(folder_, false), 0);
        EXPECT_EQ(jobLoad(files_, job, jobCoarsestFineness()), 0);
        WorkOffsetTable& rows = ncProcessSettings().workOffsets;
        rows = WorkOffsetTable{};
        std::copy(std::begin(kG54), std::end(kG54), rows[2].coords.begin());
        std::copy(std::begin(kG55), std::end(kG55), rows[3].coords.begin());
        toolSetOffsetGeometry(1, 50.0);
        const std::wstring nc = folder_ + L"run.nc", wrk = folder_ + L"run.wrk";
        writeBytes(nc, program);
        const double before = jobStockVolume();
        EXPECT_EQ(jobRun(nc), 0);
        out.removed = before - jobStockVolume();
        out.cutLength = motRunTotals().cutLength;
        out.end = motPathMotion().lastPosition;
        out.errors = reportedErrors();
        EXPECT_EQ(guiFileSaveWrk(0, 0, wrk.c_str()), 0);
        out.stockBytes = readBytes(wrk);
        ncProcessSettings() = ProcessSettings{};
        toolSetOffsetGeometry(1, 0.0);
        guiTermDll();
        return out;
    }

    const TempFolder scratch_{"job-runs-"};
    const std::wstring& folder_ = scratch_.folder();
    JobFiles files_;
};

TEST_F(JobRuns, EveryFrameCutsTheSamePhysicalPathIntoTheSameStock)
{
    const RunResult reference = run(kPrograms[0]);
    ASSERT_EQ(reference.errors, "");
    ASSERT_GT(reference.stockBytes.size(), 128u);
    EXPECT_NEAR(reference.cutLength, kCutLength, 1e-9);
    EXPECT_GT(reference.removed, 0.0);
    for (const FramedProgram& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const RunResult r = run(p);
        EXPECT_EQ(r.errors, "");
        EXPECT_NEAR(r.cutLength, reference.cutLength, 1e-9);
        EXPECT_NEAR(r.removed, reference.removed, 1e-6);
        EXPECT_TRUE(r.stockBytes == reference.stockBytes) << "the stock differs";
        EXPECT_NEAR(r.end.x, 80.0, 1e-9);
        EXPECT_NEAR(r.end.y, 20.0, 1e-9);
        EXPECT_NEAR(r.end.z, 40.0, 1e-9);
    }
}

TEST_F(JobRuns, RotatedMirroredAndScaledProgramsCutTheSameSlot)
{
    const RunResult reference = run(kPrograms[0]);
    ASSERT_EQ(reference.errors, "");
    for (const FramedProgram& p : kTransformedPrograms) {
        SCOPED_TRACE(p.name);
        const RunResult r = run(p);
        EXPECT_EQ(r.errors, "");
        EXPECT_NEAR(r.cutLength, reference.cutLength, 1e-9);
        EXPECT_NEAR(r.removed, reference.removed, 1e-6);
        EXPECT_TRUE(r.stockBytes == reference.stockBytes) << "the stock differs";
        EXPECT_NEAR(r.end.x, 80.0, 1e-9);
        EXPECT_NEAR(r.end.y, 20.0, 1e-9);
        EXPECT_NEAR(r.end.z, 40.0, 1e-9);
    }
}

// The example's D6 ball end mill along the stock, its tip 3 below the top (program Z29 is
// machine Z27): a half cylinder of radius 3 the stock's 100 long, 450 pi mm3 by hand, and
// the same stock whatever the frame the same path is written in.
TEST_F(JobRuns, ABallSlotRemovesTheHalfCylinderWorkedOutByHand)
{
    const char* const slot = "T2 M06\nG90 G00 X-20. Y35. Z42. S3000 M03 M08\nG00 Z29.\nG01 X100. F600.\n"
                             "G00 Z42.\nM30\n";
    const RunResult r = run(slot);
    ASSERT_EQ(r.errors, "");
    const double expected = 450 * kPi;
    EXPECT_NEAR(r.removed, expected, expected * 0.005);
    const RunResult shifted = run("T2 M06\nG55\nG90 G00 X-40. Y50. Z35. S3000 M03 M08\nG00 Z22.\n"
                                  "G01 X80. F600.\nG00 Z35.\nM30\n");
    EXPECT_EQ(shifted.errors, "");
    EXPECT_TRUE(shifted.stockBytes == r.stockBytes) << "the stock differs";
}

// The last cutting-condition value of a tool line is the tool's life cut length: the
// program cuts about 96 mm with T1.
TEST_F(JobRuns, ToolLifeFromTheToolFileWarnsOnceWhenTheRunCutsPastIt)
{
    const std::string program = std::string(kApproach) + "G01 X45.\nM30\n";
    for (const auto& [life, warnings] : {std::pair{"50.", 1}, std::pair{"100.", 0}, std::pair{"0", 0}}) {
        SCOPED_TRACE(life);
        files_.tol = folder_ + L"life.tol";
        writeBytes(files_.tol, "/1 STD_HOLDER 40 60\nT1 FLAT 10 60 25 1 /1\n"
                              "< CUT_CONDITION 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 " + std::string(life) + "\n");
        const RunResult r = run(program);
        int reported = 0;
        for (size_t at = r.errors.find("-5045 "); at != std::string::npos; at = r.errors.find("\n-5045 ", at + 1))
            ++reported;
        EXPECT_EQ(reported, warnings) << r.errors;
    }
}

} // namespace
