// The hole comparison and the hole report's cycle details through the run driver: the
// example job's bolt circle drilled by G81 with the hole check on, against an ezdxf layer of
// its centres (one 0.02 off, two extra); the hole-check example's spot and peck cycles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/dxf/dxf_fixture.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_hole.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

// Tallies of a result list by outcome. The last two kinds are the mismatches, and their sum is
// compared with the comparison's own error count.
struct Counts {
    int matched = 0, holeOnly = 0, positionOnly = 0;
};

Counts counted(const std::vector<txHoleCompResult>& results)
{
    Counts c;
    for (const txHoleCompResult& r : results) {
        // The order of the tests matters: the hole index is looked at only once a match is ruled
        // out, so a matched result that also carries a hole index is not counted as hole only.
        if (r.matched)
            ++c.matched;
        else if (r.hole >= 0)
            ++c.holeOnly;
        else
            ++c.positionOnly;
    }
    return c;
}

class HoleCompare : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob{}, jobCoarsestFineness()), 0);
        guiSetHoleCheck(1);
    }
    void TearDown() override
    {
        // The switch and the loaded drawings are reset while the engine is still up; guiTermDll
        // comes last.
        guiSetHoleCheck(0);
        guiAllUnloadDxfDisplay();
        guiTermDll();
    }
    // Every call writes the same p.nc, so a second run in one test replaces the first program. The
    // return value is jobRun's, 0 on success, and the callers assert it.
    long run(const std::string& program)
    {
        const std::wstring path = scratch_.file(L"p.nc");
        writeBytes(path, program);
        return jobRun(path);
    }

    const TempFolder scratch_{"hole-compare-"};
};

TEST_F(HoleCompare, BoltCircleAgainstTheDrawingsCentres)
{
    ASSERT_EQ(run(jobBoltCircleByG81()), 0);
    ASSERT_EQ(guiLoadDxfDisplay(platFromUtf8(TX_DXF_DATA_DIR "/bolt_circle.dxf").c_str(), 1), 0);
    const long layer = entryNamed(L"HOLES");
    ASSERT_GE(layer, 0);
    // Six centres belong to the drilled circle, one of them 0.02 off, and two have no hole.
    ASSERT_EQ(guiGetDxfCircleCenterCount(layer), 8);

    CTxHoleCompare& compare = *guiGetHoleCompareInstance();
    compare.Init(1);
    EXPECT_EQ(compare.Exec({layer}), -1); // no direction chosen yet
    tagGUIPackParams directions{};
    // The six holes are parallel and make one direction, along +Z, so below index 0 is accepted
    // and index 1 refused.
    ASSERT_EQ(compare.GetHoleDirParam(&directions), 1);
    EXPECT_EQ(directions.leadInts[6], 1);
    EXPECT_EQ(directions.ints[0], 6);
    EXPECT_NEAR(directions.trailDbls[2], 1.0, 1e-9);
    ASSERT_EQ(compare.SetCurrentHoleDir(0, -1), 0);
    EXPECT_EQ(compare.SetCurrentHoleDir(1, -1), -1);
    EXPECT_EQ(guiGetHoleState(0), 1);

    // At 0.01 the centre that is 0.02 off misses its hole: 5 match, the sixth hole stands alone,
    // and its centre joins the two extra ones as 3 lone positions, 9 results in all. At 0.05 it
    // matches, leaving 6 and 2, so 8 results.
    const struct {
        double tolerance;
        int matched, holeOnly, positionOnly;
    } cases[] = {{0.01, 5, 1, 3}, {0.05, 6, 0, 2}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(compare.SetTolerance(c.tolerance), c.tolerance);
        // Exec returns the number of results, not of errors. The additional entry 99 adds nothing
        // to the count.
        ASSERT_EQ(compare.Exec({layer, 99}), c.matched + c.holeOnly + c.positionOnly) << c.tolerance;
        std::vector<txHoleCompResult> results;
        ASSERT_TRUE(compare.GetResult(results));
        const Counts n = counted(results);
        EXPECT_EQ(n.matched, c.matched) << c.tolerance;
        EXPECT_EQ(n.holeOnly, c.holeOnly) << c.tolerance;
        EXPECT_EQ(n.positionOnly, c.positionOnly) << c.tolerance;
        EXPECT_EQ(compare.m_nErrorCount, c.holeOnly + c.positionOnly);
    }
    // A refused tolerance leaves the old one in force, and the call returns that one: 0.05 from
    // the last case.
    EXPECT_DOUBLE_EQ(compare.SetTolerance(1e-11), 0.05);
    EXPECT_DOUBLE_EQ(compare.SetTolerance(-1), 0.05);

    // the first result: the hole at 15 degrees, drilled by T3, at the R level where its
    // drilling starts; highlighted when it is the current result
    std::vector<txHoleCompResult> results;
    // These are still the results of the 0.05 case, the last one executed, in which every hole is
    // matched.
    ASSERT_TRUE(compare.GetResult(results));
    EXPECT_NEAR(results[0].x, 50 + 30 * std::cos(kPi / 12), 1e-3);
    EXPECT_NEAR(results[0].z, 31, 1e-3);
    compare.SetCurrentResult(0);
    std::vector<long> processes;
    ASSERT_TRUE(compare.GetCurrentProcessParam(processes));
    EXPECT_EQ(processes, std::vector<long>{3});
    EXPECT_EQ(guiGetHoleState(results[0].hole), 3);
    // An index past the results leaves none current, so the process query fails rather than
    // answering for result 0.
    compare.SetCurrentResult(99);
    EXPECT_FALSE(compare.GetCurrentProcessParam(processes));
    compare.Init(0);
    EXPECT_FALSE(compare.GetResult(results));
    // -1 tells "nothing compared" apart from a comparison that found 0 errors.
    EXPECT_EQ(compare.m_nErrorCount, -1);
}

TEST_F(HoleCompare, TheReportShowsEachCyclesReferencePointsAndPecks)
{
    ASSERT_EQ(run(readBytes(platFromUtf8(TX_EXAMPLES_DIR "/holes.nc"))), 0);
    guiInitHoleReport();
    long count = 0;
    ASSERT_EQ(guiGetHoleCount(0, &count), 0);
    ASSERT_EQ(count, 5);
    // The selection goes from hole to process: the process count and the details below are those
    // of the current hole.
    ASSERT_EQ(guiSetCurHole(0, 0), 0);
    ASSERT_EQ(guiGetHoleProcessCount(&count), 0);
    ASSERT_EQ(count, 2);

    // the spot of the ball end mill: G99 G81 from Z50, R32, to Z28
    ASSERT_EQ(guiSetCurProcess(0, 0), 0);
    txpos i{}, r{}, z{}, p[3]{};
    guiGetHoleDetailPos(0, &i, &r, &z);
    EXPECT_NEAR(i.z, 50, 1e-6);
    EXPECT_NEAR(r.z, 32, 1e-6);
    EXPECT_NEAR(z.z, 28, 1e-6);
    EXPECT_NEAR(i.x, 20, 1e-6);
    EXPECT_EQ(guiHoleIsIntermittent(), 0);
    guiGetHoleDetailOption(0, &p[0], &p[1], &p[2]);
    // A cycle without pecks has no intermediate bottoms, so all three points give the final depth.
    for (const txpos& bottom : p)
        EXPECT_NEAR(bottom.z, 28, 1e-6);
    tagGUIPackParams marks{};
    ASSERT_EQ(guiGetHoleMarkPoints(&marks), 0);
    ASSERT_EQ(marks.ints[0], 1);
    EXPECT_NEAR(marks.dbls[0], 28, 1e-6);

    // the peck drill: G98 G83 from Z50, R32, to Z15 in 5 mm pecks
    ASSERT_EQ(guiSetCurProcess(1, 0), 0);
    EXPECT_EQ(guiHoleIsIntermittent(), 1);
    guiGetHoleDetailPos(0, &i, &r, &z);
    EXPECT_NEAR(i.z, 50, 1e-6);
    EXPECT_NEAR(r.z, 32, 1e-6);
    EXPECT_NEAR(z.z, 15, 1e-6);
    guiGetHoleDetailOption(0, &p[0], &p[1], &p[2]);
    // Each peck goes 5 mm deeper from the R level: 32 - 5 = 27, then 22, then 17.
    EXPECT_NEAR(p[0].z, 27, 1e-6);
    EXPECT_NEAR(p[1].z, 22, 1e-6);
    EXPECT_NEAR(p[2].z, 17, 1e-6);
    ASSERT_EQ(guiGetHoleMarkPoints(&marks), 0);
    // Three full pecks and the rest: a fourth full one from 17 would reach 12, so it stops at the
    // programmed 15, 2 mm deeper.
    ASSERT_EQ(marks.ints[0], 4);
    EXPECT_NEAR(marks.dbls[2], 17, 1e-6);
    EXPECT_NEAR(marks.dbls[3], 15, 1e-6);
    // option 1: along the hole's axis from its entrance
    txpos entrance{};
    guiGetHoleDetailPos(1, &i, &entrance, nullptr);
    guiGetHoleDetailOption(1, &p[0], nullptr, nullptr);
    // Option 0 gave the program's X20 for this point; measured along the axis it has no sideways
    // offset.
    EXPECT_EQ(i.x, 0);
    // The depth between two points does not depend on where the axis has its zero: 50 - 27 = 23.
    EXPECT_NEAR(i.z - p[0].z, 23, 1e-6);

    // no such process: nothing current
    EXPECT_EQ(guiSetCurProcess(2, 0), -1);
    guiGetHoleDetailPos(0, &i, nullptr, nullptr);
    EXPECT_EQ(i.z, 0);
    EXPECT_EQ(guiGetHoleMarkPoints(nullptr), -1);
    EXPECT_EQ(guiTermHoleReport(), 0);
    // After the report ends the call still returns 0, so a caller has to look at the count to see
    // that there is nothing.
    EXPECT_EQ(guiGetHoleProcessCount(&count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(HoleCompare, DisplayStatesAndCoordinateChoice)
{
    EXPECT_EQ(guiInitHoleState(0), -1); // no holes yet
    ASSERT_EQ(run(readBytes(platFromUtf8(TX_EXAMPLES_DIR "/holes.nc"))), 0);
    EXPECT_EQ(guiInitHoleState(0), 0);
    EXPECT_EQ(guiSetHoleState(4, 0, 1), 0);
    EXPECT_EQ(guiGetHoleState(4), 1);
    // The example has five holes, so 4 is the last valid index and 5 the first refused.
    EXPECT_EQ(guiSetHoleState(5, 0, 1), -1);
    // Hole 0 exists, so it is the second argument, 4, that is refused here.
    EXPECT_EQ(guiSetHoleState(0, 4, 1), -1);
    EXPECT_EQ(guiGetHoleState(5), -1);
    // The order of the rows matters, as the setting carries over: 3 and -1 are ignored and leave
    // the 1 set before them, while 0, 1 and 2 are taken.
    const struct {
        long given, kept;
    } choices[] = {{0, 0}, {1, 1}, {3, 1}, {-1, 1}, {2, 2}};
    for (const auto& c : choices) {
        guiSetCoord(c.given);
        EXPECT_EQ(guiGetCoord(), c.kept) << c.given;
    }
}

} // namespace
