// The cut of the 5-axis grid against its oracles: a tilted flat mill's pass and a plunge
// along its axis against the sampled ring solid, quarter arcs against their analytic swept
// volume, and the five-axis example. Slow under the sanitizers: built without them only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/gridstock/five_axis_run_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gui_batch.h"
#include "integration/stl_mesh_check.h"
#include "tx_math.h"

namespace {

TEST_F(FiveAxisRun, ATiltedFlatMillRemovesWhatItsRingSolidSweeps)
{
    const double before = gridVolume5();
    // a diagonal pass 10 deep, entered and left outside the box; the program ends on it
    run("T1M6\nS3000M03M08\nG90G00X-20.Y10.Z30.\nG01Z-10.F500\nX120.Y90.\nM30\n", 30);
    const FiveAxisCutState& s = grdFiveAxisState();
    EXPECT_NEAR(s.posture[2][2], std::cos(30 * kPi / 180), 1e-9) << "the head's tilt reaches the cut";
    EXPECT_EQ(s.axial, 0);
    EXPECT_GT(s.bandTriangles, 0);
    const double removed = before - gridVolume5();
    const double expected = oracleOfLastMove();
    std::printf("removed %.1f mm3, oracle %.1f mm3, error %+.2f %%\n", removed, expected,
                100 * (removed - expected) / expected);
    EXPECT_GT(expected, 10000);
    EXPECT_NEAR(removed, expected, expected * 0.01);
    EXPECT_EQ(failures(), std::vector<long>{});
}

TEST_F(FiveAxisRun, APlungeAlongTheTiltedAxisCutsOnlyTheEnds)
{
    // find the posture first, then plunge 20 along the axis, off it by 0.05 degrees
    run("T1M6\nS3000M03M08\nG90G00X50.Y50.Z60.\nM30\n", 30);
    const txpos top{50, 50, 10};
    txpos bottom = alongAxis(top, -20);
    bottom.y += 20 * std::tan(0.05 * kPi / 180);
    char program[200];
    std::snprintf(program, sizeof program, "T1M6\nS3000M03M08\nG90G00X%.3fY%.3fZ%.3f\nG01X%.3fY%.3fZ%.3fF500\nM30\n", top.x, top.y,
                  top.z, bottom.x, bottom.y, bottom.z);
    const double before = gridVolume5();
    run(program, 30);
    const FiveAxisCutState& s = grdFiveAxisState();
    EXPECT_EQ(s.axial, 1);
    EXPECT_EQ(s.bandTriangles, 0);
    EXPECT_GT(s.capTriangles, 0);
    const double removed = before - gridVolume5();
    const double expected = oracleOfLastMove();
    EXPECT_NEAR(removed, expected, expected * 0.02);
}

class FiveAxisArcRun : public FiveAxisRunFixture {
protected:
    void SetUp() override
    {
        FiveAxisRunFixture::SetUp();
        loadTools("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nT2 BALL 10 50 20 2 /1\n");
    }
    static double volume() { return gridVolume5(); }
};

TEST_F(FiveAxisArcRun, QuarterArcsRemoveTheirAnalyticSweptVolume)
{
    // a quarter arc of radius 10 about (10, 10), 3 deep, entered by a plunge at its start
    constexpr double R = 10, r = 5, d = 3;
    const double segment = r * r * std::acos((r - d) / r) - (r - d) * std::sqrt(2 * r * d - d * d);
    struct Case {
        const char* tool;
        double expected;
    } cases[] = {
        {"T1", kPi * R * r * d + kPi * r * r * d},                            // annular sector and one disk
        {"T2", segment * R * kPi / 2 + kPi * d * d * (3 * r - d) / 3},        // Pappus and one cap
    };
    for (const Case& c : cases) {
        buildBox(30, 30, 10, 0.1);
        const double before = volume();
        run(std::string(c.tool) + "M6\nG90G00X20.Y10.Z5.S3000M03M08\nG01Z-3.F500\nG03X10.Y20.I-10.J0.\nG00Z30.\nM30\n", 0);
        EXPECT_NE(grdFiveAxisState().arcClass, 0u) << c.tool;
        const double removed = before - volume();
        std::printf("%s: removed %.2f mm3, analytic %.2f, error %+.2f %%\n", c.tool, removed, c.expected,
                    100 * (removed - c.expected) / c.expected);
        EXPECT_NEAR(removed, c.expected, c.expected * 0.015) << c.tool;
        EXPECT_EQ(failures(), std::vector<long>{}) << c.tool;
    }
}

// Every cell beside the quarter arc and off the cut's boundary against a brute-force oracle
// of the upright tool swept along it: its lowest surface over the cell lies at the tip plus
// the profile at the cell's least distance from the arc, within one height unit and one
// pitch of the profile's slope there (the ball's polygon adds its chords' sagitta).
TEST_F(FiveAxisArcRun, EveryCellOfAQuarterArcIsTheSweptToolsLowestSurface)
{
    constexpr double R = 10, r = 5, d = 3, pitch = 0.1;
    // the ball's profile is a polygon of 15-degree steps: its surface lies up to the chord's
    // sagitta above the true sphere
    const struct {
        const char* tool;
        bool ball;
        double chord;
    } cases[] = {{"T1", false, 0}, {"T2", true, r * (1 - std::cos(7.5 * kPi / 180))}};
    for (const auto& c : cases) {
        buildBox(30, 30, 10, pitch);
        run(std::string(c.tool) + "M6\nG90G00X20.Y10.Z5.S3000M03M08\nG01Z-3.F500\nG03X10.Y20.I-10.J0.\nG00Z30.\nM30\n", 0);
        const GridStock& g = grdModel();
        const double tip = g.maxz - d;
        int checked = 0, wrong = 0;
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix) {
                const double x = g.originX + ix / g.sx, y = g.originY + iy / g.sx;
                // cells beside the arc from (20, 10) to (10, 20) about (10, 10): their least
                // distance from it is the distance from its circle (the end caps are the
                // plunge's and the stop's, drawn from the tool's rings)
                const double rho = std::hypot(x - 10, y - 10), angle = std::atan2(y - 10, x - 10);
                if (angle <= 0 || angle >= kPi / 2)
                    continue;
                const double dist = std::fabs(rho - R);
                if (std::fabs(dist - r) < 2 * pitch)
                    continue; // the boundary
                const double lift = dist >= r ? HUGE_VAL : c.ball ? r - std::sqrt(r * r - dist * dist) : 0;
                const double expected = std::min(tip + lift, g.maxz);
                const double slope = dist >= r || !c.ball ? 0 : dist / std::sqrt(r * r - dist * dist);
                const std::vector<CellSpan> stack = cellStack(ix, iy);
                const double top = stack.empty() ? g.originZ : g.originZ + stack.back().top / g.hs;
                ++checked;
                wrong += std::fabs(top - expected) > 1 / g.hs + pitch * slope + c.chord + 1e-9;
            }
        EXPECT_GT(checked, 30000) << c.tool;
        EXPECT_EQ(wrong, 0) << c.tool;
    }
}

} // namespace

namespace {

std::string exampleFile(const char* name)
{
    std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/../../examples/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The example of the 5-axis grid edition (examples/five_axis.txb): its machine turns the
// head by the program's B, a pass at 30 degrees and an upright quarter arc.
TEST_F(FiveAxisRunFixture, TheExampleRemovesItsTiltedPassAndItsArc)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleFile("five_axis.mch"), L"mch-").c_str()), 0);
    loadTools(exampleFile("job.tol"));
    ASSERT_EQ(guiBatchSetLoadBoxMaterial(0, 100, 80, 30, 0, {}, 0, {}), 0);
    const GridStock& g = grdModel();
    ASSERT_EQ(g.mode, kGridMode5Axis);
    EXPECT_EQ(failures(), std::vector<long>{}) << "the standard stock saves and loads its grid work file";
    GridMeasures m;
    ASSERT_TRUE(wrkGridVolume5(&m));
    const double before = m.volume;
    ASSERT_EQ(prgOpenProgram(writeFile(exampleFile("five_axis.h")).c_str()), 0);
    treset_sw(0);
    contexec();
    EXPECT_EQ(failures(), std::vector<long>{});
    ASSERT_TRUE(wrkGridVolume5(&m));
    const double removed = before - m.volume;
    const double rows[3][3] = {{std::cos(kPi / 6), 0, -0.5}, {0, 1, 0}, {0.5, 0, std::cos(kPi / 6)}};
    // the pass: the ring solid of the D10 x 60 tool tilted 30 degrees about Y, 5 deep from
    // X-20 to X120 at Y22.5 (its sides off the cell lattice); the arc: R 20, 3 deep, pi R r d + pi r^2 d
    const double pass = sweptBoxVolume(RingSolid({{0, 0}, {5, 0}, {5, 25}, {5, 60}}, rows), {-20, 22.5, 25}, {120, 22.5, 25}, 0.2);
    const double arc = kPi * 20 * 5 * 3 + kPi * 25 * 3;
    std::printf("removed %.1f mm3: pass %.1f + arc %.1f = %.1f\n", removed, pass, arc, pass + arc);
    EXPECT_NEAR(removed, pass + arc, (pass + arc) * 0.01);

    // the cut stock as STL, as -convstl writes it: closed, and holding the grid's volume
    const std::wstring stl = tempFolder_ + L"five_axis.stl";
    ASSERT_EQ(guiFileSaveWrkToStl(0, stl.c_str()), 0);
    const StlMeshReport mesh = stlMeshCheck(stl);
    EXPECT_EQ(mesh.openEdges, 0);
    EXPECT_EQ(mesh.overusedEdges, 0);
    EXPECT_NEAR(mesh.volume, m.volume, m.volume * 1e-4) << "single-precision corners";
}

} // namespace
