// NURBS blocks in programs run by the run driver: the spans put as straight cutting
// records, their points against an independent evaluation, the number of pieces a span is
// cut into, the window of points and knots, and a block without its knot.
#include <cmath>
#include <string>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "session/run_driver.h"
#include "motion/mof_records.h"
#include "ncdata/nc_status_items.h"
#include "work/work_units.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgNurbsWithoutKnot = -2043;

class NurbsRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // weights with eight decimals
        loadMachine("NURBS_MOVE  G06.2\nNURBS_MOVE  G132\n", {{"G00 G01 G02 G03", "G00 G01 G02 G03 G06.2 G132"}, {"Q5.3R5.3", "Q5.3R1.8"}});
    }
    void TearDown() override
    {
        wrkDeleteUnit(-1);
        ProgramRun::TearDown();
    }
    // One work of the given tolerance: the chord of the output is ten times it.
    static void workWithTolerance(double tolerance)
    {
        wrkCreateUnit(0);
        tagWrkJigInterface r{};
        r.shape = 0;
        r.dims[0] = r.dims[1] = r.dims[4] = 10.0;
        r.prec = tolerance;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    }
    static std::vector<txpos> cutPoints()
    {
        std::vector<txpos> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord && r.header.motionType == kMotionTypeCutting && r.lineKind == kLineKindCutting)
                out.push_back({r.values[0], r.values[1], r.values[2]});
        return out;
    }
};

// A rational quadratic with the middle weight cos 45 degrees is a quarter circle: every
// point put lies at the radius, from the first control point to the last.
TEST_F(NurbsRun, RationalQuadraticIsAQuarterCircle)
{
    runWhole("G90G00X10.Y0Z0F100\nG06.2P3X10.Y0R1.K0.\nX10.Y10.R0.70710678K0.\nX0Y10.R1.K0.\nK1.\nK1.\nK1.\nM30\n");
    const std::vector<txpos> points = cutPoints();
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
    ASSERT_GE(points.size(), 5u) << "one span of at least four pieces";
    for (const txpos& p : points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-6) << p.x << "," << p.y;
    EXPECT_NEAR(points.front().x, 10.0, 1e-12);
    EXPECT_NEAR(points.back().y, 10.0, 1e-12);
    EXPECT_TRUE(allMessageCodes().empty());
    EXPECT_EQ(ncStatusInputs().moveAbsolute, L"G6.2");
}

// Order 3, four weighted points and the knots 0 0 0 0.4 1 1 1: two spans of four pieces
// each (the curve is small against the default chord of 2). The expected points come from
// de Boor's algorithm in homogeneous coordinates, worked out apart from the engine.
TEST_F(NurbsRun, SpanPointsMatchAnIndependentEvaluation)
{
    const txpos expected[] = {
        {0.0, 0.0, 0.0},
        {1.214285714286, 1.776785714286, 0.589285714286},
        {1.750000000000, 2.468750000000, 0.812500000000},
        {2.062500000000, 2.742187500000, 0.890625000000},
        {2.285714285714, 2.714285714286, 0.857142857143},
        {2.285714285714, 2.714285714286, 0.857142857143},
        {2.759036144578, 2.481927710843, 0.771084337349},
        {3.588235294118, 2.588235294118, 0.941176470588},
        {4.492537313433, 3.194029850746, 1.432835820896},
        {5.000000000000, 4.000000000000, 2.000000000000},
    };
    struct Case {
        const char* name;
        std::string program;
    };
    const Case cases[] = {
        {"absolute", "G90G00X0Y0Z0F100\nG06.2P3X0Y0Z0R1.K0.\nX2.Y3.Z1.R2.K0.\nX4.Y1.Z0R0.5K0.\nX5.Y4.Z2.R1.K0.4\n"
                     "K1.\nK1.\nK1.\nM30\n"},
        // incremental words add to the last control point, not to the last point put
        {"incremental", "G90G00X0Y0Z0F100\nG91\nG06.2P3X0R1.K0.\nX2.Y3.Z1.R2.K0.\nX2.Y-2.Z-1.R0.5K0.\n"
                        "X1.Y3.Z2.R1.K0.4\nK1.\nK1.\nK1.\nM30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runWhole(c.program);
        const std::vector<txpos> points = cutPoints();
        ASSERT_EQ(points.size(), std::size(expected));
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(points[i].y, expected[i].y, 1e-9) << i;
            EXPECT_NEAR(points[i].z, expected[i].z, 1e-9) << i;
        }
        EXPECT_TRUE(allMessageCodes().empty());
    }
}

// The chord is ten times the finest work tolerance; a span is never cut into fewer than 4
// pieces, nor more than 10,000 (the chord grows instead).
TEST_F(NurbsRun, PiecesFollowTheTolerance)
{
    struct Case {
        double tolerance;
        const char* end; // of a straight order-2 span from the origin
        size_t records;
    };
    const Case cases[] = {
        {0.01, "X6.Y8.", 101}, // box diagonal 10, chord 0.1
        {0.2, "X6.Y8.", 6},    // chord 2: five pieces
        {0.2, "X0.3", 5},      // short: the least four
        {0.01, "X1200.Y1600.", 10001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        workWithTolerance(c.tolerance);
        runWhole(std::string("G90G00X0Y0Z0F100\nG06.2P2X0Y0K0.\n") + c.end + "K0.\nK1.\nK1.\nM30\n");
        EXPECT_EQ(cutPoints().size(), c.records);
        wrkDeleteUnit(-1);
    }
}

// The search run shows the curve's word after straight moves and a straight move's after the
// curve, as the run does.
TEST_F(NurbsRun, TheResetsPassShowsTheLastMovesWord)
{
    const struct {
        const char* program;
        const wchar_t* status;
    } cases[] = {
        {"G01X1.\nG01X2.\nG06.2P2X0Y0K0.\nX5.K0.\nK1.\nK1.\n", L"G6.2"},
        {"G06.2P2X0Y0K0.\nX5.K0.\nK1.\nK1.\nG01X1.\nG01X2.\n", L"G1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        open(std::string("G90G00X0Y0Z0F100\n") + c.program + "M30\n");
        ncStatusInputs().moveAbsolute.clear();
        runPreScan();
        EXPECT_EQ(ncStatusInputs().moveAbsolute, c.status);
    }
}

TEST_F(NurbsRun, WindowRules)
{
    struct Case {
        const char* name;
        std::string program;
        size_t records;
        std::vector<long> messages;
        const wchar_t* status;
    };
    const Case cases[] = {
        {"a block without its knot drops the curve", "G06.2P2X0Y0K0.\nX5.\nK1.\nK1.\n", 0, {kMsgNurbsWithoutKnot},
         L"G6.2"},
        {"Q knots", "G132P2X0Y0Q0.\nX5.Q0.\nQ1.\nQ1.\n", 5, {}, L"G132"},
        // the window 0 0 0 0 has an empty span: no point, but the window still moves on
        {"an empty span puts nothing", "G06.2P2X0Y0K0.\nX5.K0.\nK0.\nK0.\nK1.\n", 0, {}, L"G6.2"},
        {"an order out of range is 4", "G06.2P7X0K0.\nX1.K0.\nX2.K0.\nX3.K0.\nK1.\nK1.\nK1.\nK1.\n", 5, {}, L"G6.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runWhole("G90G00X0Y0Z0F100\n" + c.program + "G01X1.\nM30\n");
        EXPECT_EQ(cutPoints().size(), c.records + 1) << "and the straight move after it";
        EXPECT_EQ(allMessageCodes(), c.messages);
        EXPECT_EQ(ncStatusInputs().moveAbsolute, L"G1") << "the straight move shows its own word";
        EXPECT_EQ(ncModal().programPos.x, 1.0);
        runWhole("G90G00X0Y0Z0F100\n" + c.program + "M30\n");
        EXPECT_EQ(ncStatusInputs().moveAbsolute, c.status);
    }
}

// The search run before a run meets every block the run meets: a block's message is the run's
// alone, so a batch counts one error for one faulty block.
TEST_F(NurbsRun, TheSearchRunLeavesABlocksMessageToTheRun)
{
    open("G90G00X0Y0Z0F100\nG06.2P2X0Y0K0.\nX5.\nK1.\nK1.\nG01X1.\nM30\n");
    runPreScan();
    EXPECT_TRUE(reported().empty());
    EXPECT_NEAR(ncModal().programPos.x, 1.0, 1e-12) << "the search run still went past the curve";
}

} // namespace
