// The simulation reset sets how finely arcs are divided: the cutting tolerance from the
// works' tolerances (tile stock: a share of the finest one) and the segment counts from the
// second precision setting.
#include "engine/work/work_fixture.h"
#include "macro/arc_resolution.h"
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
    engState().modeFlags |= kModeMaskTileStock;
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
        engState().modeFlags = c.tileStock ? kModeMaskTileStock : 0;
        ncPrecisionSettings().second = c.second;
        simReset();
        EXPECT_EQ(motArcSettings().segmentCounts, c.counts) << c.second;
    }
}

} // namespace
