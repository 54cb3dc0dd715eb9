// The simulation reset sets how finely arcs are divided: the cutting tolerance from the
// works' tolerances (tile stock: a share of the finest one) and the segment counts from the
// second precision setting.
#include "core/modal_state.h"
#include "engine/work/work_fixture.h"
#include "macro/arc_resolution.h"
#include "mchdef/mch_definition.h"
#include "motion/interpolators.h"
#include "session/sim_reset.h"

namespace {

class ArcResolution : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        saved_ = motArcSettings();
    }
    void TearDown() override
    {
        ncPrecisionSettings() = PrecisionSettings{};
        motArcSettings() = saved_;
        WorkTest::TearDown();
    }
    static void addWorks(std::initializer_list<double> tolerances)
    {
        int32_t id = 0;
        for (double t : tolerances) {
            tagWrkJigInterface r = boxRecord(id, 5, 5, 5);
            ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
            wrkFindWork(id++)->shape.prec = t;
        }
    }
    ArcSettings saved_;
};

TEST_F(ArcResolution, TileStockTakesAShareOfTheFinestWorkTolerance)
{
    engState().ncEngineModeFlags |= kModeMaskTileStock;
    wrkForEachItem(kWrkKindWork, [](int32_t, WorkItem* w) { w->shape.prec = 0; });
    simReset();
    EXPECT_DOUBLE_EQ(motArcSettings().cuttingTolerance, 0.2) << "no work with a tolerance";
    addWorks({0.05, 0.02});
    simReset();
    EXPECT_DOUBLE_EQ(motArcSettings().cuttingTolerance, 0.01);
    ncPrecisionSettings().first = 5; // at most 3
    simReset();
    EXPECT_DOUBLE_EQ(motArcSettings().cuttingTolerance, 0.06);
}

TEST_F(ArcResolution, SegmentCountsFollowTheSecondPrecision)
{
    struct Case {
        bool tileStock;
        double second;
        std::array<int32_t, 3> counts;
    };
    const Case cases[] = {
        {true, 0, {36, 360, 360}},
        {true, 5, {108, 1080, 1080}},
        {true, 2, {72, 720, 720}},
        {false, 5, {36, 360, 360}},
    };
    for (const Case& c : cases) {
        engState().ncEngineModeFlags = c.tileStock ? kModeMaskTileStock : 0;
        ncPrecisionSettings().second = c.second;
        simReset();
        EXPECT_EQ(motArcSettings().segmentCounts, c.counts) << c.second;
    }
}

// A lathe divides its arcs by the reset's counts: outside an analysis run, turning, and a
// coarse count while it mills; milling on the tile stock by the chord rule, as a mill does in
// an analysis run.
TEST_F(ArcResolution, ALatheDividesItsArcsByTheResetsCounts)
{
    struct Case {
        int32_t lathe;
        bool tileStock, analysis, milling;
        int32_t divisions; // 0: the chord rule's
    };
    const Case cases[] = {
        {1, true, false, false, 720}, {1, true, true, false, 720}, {1, false, true, true, 36},
        {1, true, true, true, 0},     {0, true, false, true, 360}, {0, false, true, false, 0},
    };
    const int32_t savedLathe = ncLatheMachine();
    const double radius = 25.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lathe << c.tileStock << c.analysis << c.milling);
        engState().ncEngineModeFlags = c.tileStock ? kModeMaskTileStock : 0;
        ncPrecisionSettings().second = 2;
        ncLatheMachine() = c.lathe;
        simReset();
        motArcSettings().analysisRun = c.analysis;
        ncModal().turnMillMode = c.milling ? 1 : 0;
        EXPECT_EQ(ncGetArcDivision(radius), c.divisions ? c.divisions : ncGetArcChordDivision(radius));
    }
    ncLatheMachine() = savedLathe;
    ncModal().turnMillMode = 0;
}

} // namespace
