// Runs of NC programs through the run driver in the 5-axis grid edition: a tool tilted by
// the spindle head removes what its ring solid sweeps, rapids remove nothing, a plunge along
// the tilted axis cuts only the ends of the tool, and tool kinds the sweep has no rule for
// say so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/gridstock/five_axis_run_fixture.h"
#include "gridstock/grid_measures.h"

namespace {

constexpr const char* kTools = "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nT2 FLATTAPER 10 50 20 5 1 /1\n";
const std::vector<RingLevel> kFlat10{{0, 0}, {5, 0}, {5, 20}, {5, 50}};

double gridVolume5()
{
    GridMeasures m;
    EXPECT_TRUE(wrkGridVolume5(&m));
    return m.volume;
}

class FiveAxisRun : public FiveAxisRunFixture {
protected:
    void SetUp() override
    {
        FiveAxisRunFixture::SetUp();
        loadTools(kTools);
        buildBox(100, 100, 50, 0.5);
        msgResetList(0);
    }
    // What the oracle says the state's last move swept, with the flat mill at its posture.
    double oracleOfLastMove()
    {
        const FiveAxisCutState& s = grdFiveAxisState();
        return sweptBoxVolume(RingSolid(kFlat10, s.posture), s.start, s.end, 0.02);
    }
    // The program position of the tip moved along the tilted tool axis by d.
    static txpos alongAxis(const txpos& p, double d)
    {
        const auto& m = grdFiveAxisState().posture;
        return {p.x + d * m[2][0], p.y + d * m[2][1], p.z + d * m[2][2]};
    }
};

TEST_F(FiveAxisRun, ATiltedFlatMillRemovesWhatItsRingSolidSweeps)
{
    const double before = gridVolume5();
    // a diagonal pass 10 deep, entered and left outside the box; the program ends on it
    run("T1M6\nG90G00X-20.Y10.Z30.\nG01Z-10.F500\nX120.Y90.\nM30\n", 30);
    const FiveAxisCutState& s = grdFiveAxisState();
    EXPECT_NEAR(s.posture[2][2], std::cos(30 * M_PI / 180), 1e-9) << "the head's tilt reaches the cut";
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

TEST_F(FiveAxisRun, RapidsChangeNothing)
{
    const double before = gridVolume5();
    run("T1M6\nG90G00X-20.Y10.Z30.\nZ-10.\nX120.Y90.\nM30\n", 30);
    EXPECT_EQ(gridVolume5(), before);
    EXPECT_EQ(grdFiveAxisState().pairsWritten, 0);
}

TEST_F(FiveAxisRun, APlungeAlongTheTiltedAxisCutsOnlyTheEnds)
{
    // find the posture first, then plunge 20 along the axis, off it by 0.05 degrees
    run("T1M6\nG90G00X50.Y50.Z60.\nM30\n", 30);
    const txpos top{50, 50, 10};
    txpos bottom = alongAxis(top, -20);
    bottom.y += 20 * std::tan(0.05 * M_PI / 180);
    char program[200];
    std::snprintf(program, sizeof program, "T1M6\nG90G00X%.3fY%.3fZ%.3f\nG01X%.3fY%.3fZ%.3fF500\nM30\n", top.x, top.y,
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

TEST_F(FiveAxisRun, ATaperedFlatMillMovedSidewaysIsAnUnknownKind)
{
    const double before = gridVolume5();
    run("T2M6\nG90G00X-20.Y50.Z30.\nG01Z-10.F500\nX120.\nM30\n", 30);
    EXPECT_EQ(gridVolume5(), before);
    EXPECT_EQ(failures(), std::vector<long>{kMsgGridUnknownToolKind});
    EXPECT_EQ(std::wstring(msgList()->last->msg.detail), L"unkown tooltype 90014");
}

} // namespace
