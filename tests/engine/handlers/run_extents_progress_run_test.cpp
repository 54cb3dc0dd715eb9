// What a run reports about the program as a whole: the smallest and largest programmed
// positions at its end, and its progress against the moves the reset's pre-scan ran.
#include <string>

#include "core/run_options.h"
#include "core/work_offset_state.h"
#include "gui_batch.h"
#include "handlers/arc_geometry.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "session/run_driver.h"
#include "work/work_build.h"

namespace {

class RunReports : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("");
    }
    // The texts of the position-extremes messages of the last run, smallest first.
    static std::vector<std::wstring> extremesTexts()
    {
        std::vector<std::wstring> out;
        for (long i = 0; i < guiGetMessageCount(8); ++i) {
            const tagMessage* m = guiGetMessage(i);
            const std::wstring text = m->text;
            if (text.find(L"programmed position") != std::wstring::npos)
                out.push_back(text);
        }
        return out;
    }
};

TEST_F(RunReports, ExtremesHoldTheStartAndEveryProgrammedEnd)
{
    runOptions().simSwitches |= kSimPositionExtremes;
    open("G90G00X10.Y20.Z30.\nG01X-5.Y40.Z5.F100.\nG02X5.Y50.R10.\nM30\n");
    const txpos start = motPathMotion().lastPosition; // the rewind puts the tool here
    const ProgramExtents& e = motRunExtents();
    EXPECT_DOUBLE_EQ(e.minimum.x, std::min(start.x, -5.0));
    EXPECT_DOUBLE_EQ(e.maximum.y, std::max(start.y, 50.0));
    EXPECT_DOUBLE_EQ(e.minimum.z, std::min(start.z, 5.0));
    EXPECT_DOUBLE_EQ(e.maximum.z, std::max(start.z, 30.0));
    const ProgramExtents prepared = e;
    // every run reports them, and a rewind without a new load starts from the same ones
    for (int run = 0; run < 2; ++run) {
        msgRebuildFilteredList(0);
        contexec();
        const auto texts = extremesTexts();
        ASSERT_EQ(texts.size(), 2u) << run;
        wchar_t expected[2][96];
        std::swprintf(expected[0], 96, L"Smallest programmed position X%.3f Y%.3f Z%.3f", prepared.minimum.x,
                      prepared.minimum.y, prepared.minimum.z);
        std::swprintf(expected[1], 96, L"Largest programmed position X%.3f Y%.3f Z%.3f", prepared.maximum.x,
                      prepared.maximum.y, prepared.maximum.z);
        EXPECT_EQ(texts[0], expected[0]) << run;
        EXPECT_EQ(texts[1], expected[1]) << run;
        treset_sw(0);
    }
}

// The rewind widens them by the box of the works of the first work unit.
TEST_F(RunReports, ExtremesHoldTheWorksOfTheFirstUnit)
{
    ASSERT_EQ(guiBatchSetLoadBoxMaterial(0, 400, 300, 50, 1, txpos{-100, -50, -20}, 0, txpos{}), 0);
    open("G90G00X10.Y20.Z30.\nM30\n");
    txpos lo{}, hi{};
    ASSERT_EQ(wrkComputeUnitBounds(0, &lo, &hi), 0);
    const ProgramExtents& e = motRunExtents();
    EXPECT_DOUBLE_EQ(e.minimum.x, lo.x);
    EXPECT_DOUBLE_EQ(e.minimum.y, lo.y);
    EXPECT_DOUBLE_EQ(e.maximum.x, hi.x);
    EXPECT_LT(e.minimum.x, -99.0);
    EXPECT_GT(e.maximum.x, 299.0);
}

TEST_F(RunReports, ProgressFollowsTheAccountedMoves)
{
    open("G91G01X10.F100.\nG00Y20.\nG01X-10.\nM30\n");
    RunState& run = engRunState();
    EXPECT_DOUBLE_EQ(run.progressTotal, 40.0);
    EXPECT_DOUBLE_EQ(run.progressCount, 0.0);
    const struct {
        int blocks;
        double count;
    } steps[] = {{1, 10.0}, {1, 30.0}, {1, 40.0}};
    for (const auto& s : steps) {
        step(s.blocks);
        EXPECT_DOUBLE_EQ(run.progressCount, s.count);
    }
    // a run from the top posts the share done after each block that ends on a multiple of 5 %
    treset_sw(0);
    takePosted();
    contexec();
    std::vector<WPARAM> percents;
    for (const auto& p : takePosted())
        if (p.message == 1527)
            percents.push_back(p.wParam);
    EXPECT_EQ(percents, (std::vector<WPARAM>{0, 25, 75, 100}));
    // a second load of the same moves keeps its total: the last run's count is not carried in
    open("G91G01X10.F100.\nG00Y20.\nG01X-10.\nM30\n");
    EXPECT_DOUBLE_EQ(run.progressTotal, 40.0);
}

// The reset's pre-scan takes a shorter way through a move whose steps only move the path
// on, and a shorter one still when nothing keeps a copy of its records (as in a batch run);
// a pre-scan whose steps would cut takes every step the whole way. All come to the same
// extents and progress total, to the bit.
TEST_F(RunReports, PreScanExtentsAndTotalAsEveryStepGivesThem)
{
    ncProcessSettings().workOffsets[2].coords = {100, -20, 5}; // G55
    const struct {
        const char* name;
        const char* program;
    } cases[] = {
        {"lines", "G90G00X10.Y20.Z30.\nG01X-5.Y40.Z5.F100.\nG91X3.Y-7.Z2.\nM30\n"},
        {"arcs in three planes",
         "G90G00X0Y0Z0\nG17G02X10.Y0.I5.J0.F100.\nG18G03X15.Z5.I5.K0.\nG19G02Y10.Z5.J5.K0.\n"
         "G17G03X5.Y5.Z-3.R8.\nG02X5.Y5.I-3.J0.\nM30\n"},
        {"canned cycle", "G90G00X0Y0Z10.\nG99G81X10.Y10.Z-5.R2.F100.\nX20.Y-15.\nG80\nM30\n"},
        {"sub-program call", "G90G00X0Y0Z10.\nM98P1000\nG01X-8.Y3.F100.\nM30\nO1000\nG91G01X55.Y5.\nM99\n"},
        {"work-offset change", "G90G54G00X10.Y10.Z10.\nG55G01X10.Y10.F100.\nG02X20.Y20.R10.\nG54G00X-30.\nM30\n"},
    };
    RunState& run = engRunState();
    for (const auto& c : cases)
        for (const size_t recordCopy : {kMofRecordCopyCapacity, size_t{0}}) {
            SCOPED_TRACE(std::string(c.name) + (recordCopy ? ", records copied" : ", no record copy"));
            mofSetRecordCapacity(recordCopy);
            open(c.program);
            mofSetRecordCapacity(kMofRecordCopyCapacity);
            const ProgramExtents light = motRunExtents();
            const double lightTotal = run.progressTotal;
            prgOpenProgram(writeFile(c.program).c_str()); // a new load prepares again
            run.cuttingRun = 1;
            treset_sw(0);
            run.cuttingRun = 0;
            const ProgramExtents& full = motRunExtents();
            for (const auto& [a, b] :
                 {std::pair{light.minimum, full.minimum}, std::pair{light.maximum, full.maximum}}) {
                EXPECT_EQ(a.x, b.x);
                EXPECT_EQ(a.y, b.y);
                EXPECT_EQ(a.z, b.z);
            }
            EXPECT_EQ(lightTotal, run.progressTotal);
            EXPECT_GT(lightTotal, 10.0); // the moves were scanned
        }
    ncProcessSettings().workOffsets = WorkOffsetTable{};
}

// The reset's pre-scan reads every block the run reads again: a block's error or warning is
// told by the run alone, once, and not a second time from the pre-scan.
TEST_F(RunReports, ABlocksMessageIsToldOncePreScanAndRunTogether)
{
    const struct {
        const char* name;
        const char* program;
        long code;
    } cases[] = {
        {"arc without centre", "G90G17G00X20.Y40.Z25.\nG02X50.\nG01X60.F600.\nM30\n", kMsgArcNoCentre},
        {"radius too small", "G90G17G00X0Y0Z0\nG02X10.Y0R4.F100.\nM30\n", kMsgArcRadiusTooSmall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msgRebuildFilteredList(0);
        open(c.program); // the reset's pre-scan reads the faulty block first
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
        EXPECT_EQ(timesReported(c.code), 1);
    }
}

} // namespace
