// The fixture offset of workpieces on rotary tables in programs run by the run driver: the
// row written from a source row, the shift and the turns about the rotary centres.
#include <cmath>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/fixture_offset.h"
#include "kinematics/kin_path_record.h"
#include "handlers/handler_support.h"
#include "ncdata/block_words.h"
#include "tx_math.h"

namespace {

// Programs of a set-up block, the block under test and M30 are stepped one block at a time, and
// the row that G54.4 writes is compared with values worked out by hand. load() chooses the rotary
// axes through the option text of the keyword and has to come before runBlock(), which runs the
// two blocks and sets the rotary centres between them. SetUp puts (100, 0, 0) into row 1 of the
// process settings, the source that H1 names. Those settings are shared state, so TearDown empties
// the offsets again.
class FixtureOffset : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        ncProcessSettings().workOffsets[1].coords = {100, 0, 0};
    }
    void TearDown() override
    {
        ncProcessSettings().workOffsets = WorkOffsetTable{};
        ProgramRun::TearDown();
    }
    void load(const std::string& options)
    {
        loadMachine("A_AXIS  A  5  +GA\nB_AXIS  B  6  +GB\nFIXTURE_OFFSET_OSP  G54.4  " + options + "\n",
                    {{"ADDRESS     GM/", "ADDRESS     GM/A5.3B5.3"}});
    }
    // Runs the block after the set-up block with the centres of A, B and C set.
    void runBlock(const std::string& block, const txpos& centreB = {0, 0, 0}, const txpos& centreC = {0, 0, 0})
    {
        open("G90G00X0Y0Z0\n" + block + "\nM30\n");
        step();
        // The centres go in between the two steps: the set-up block has already run, so the tested
        // block is the first to work with them.
        kinCurrentRecord().centreB = centreB;
        kinCurrentRecord().centreC = centreC;
        step();
    }
    static std::array<double, 3> row(int n)
    {
        const auto& c = ncWorkOffsets().rows[static_cast<size_t>(n)].coords;
        return {c[0], c[1], c[2]};
    }
    static void expectRow(int n, double x, double y, double z, const std::string& what)
    {
        const auto r = row(n);
        EXPECT_NEAR(r[0], x, 1e-9) << what;
        EXPECT_NEAR(r[1], y, 1e-9) << what;
        EXPECT_NEAR(r[2], z, 1e-9) << what;
    }
};

// B90 about the origin swings (100, 0, 0) onto -Z. About (50, 0, 0) the arm is 100 - 50 = 50 long,
// so C90 gives X 50 + 0 and Y 50.
TEST_F(FixtureOffset, OneAxisTurnsAboutTheAxisCentre)
{
    load("B");
    runBlock("G54.4H1P2B90.");
    expectRow(2, 100 * std::cos(kPi / 2), 0, -100, "B90 about the origin");
    EXPECT_FALSE(ncWordPresent(L'B')) << "the table does not turn";
    load("C");
    runBlock("G54.4H1P2C90.", {0, 0, 0}, {50, 0, 0});
    expectRow(2, 50, 50, 0, "C90 about (50, 0, 0)");
}

TEST_F(FixtureOffset, AxisSetsAndWords)
{
    struct Case {
        const char* options;
        const char* block;
        int target;
        double x, y, z;
    };
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    const double c10 = std::cos(kPi / 18), s10 = std::sin(kPi / 18);
    const double c20 = std::cos(kPi / 9), s20 = std::sin(kPi / 9);
    // The shift goes in before the turn: with Y2. and C30. the point (100, 2, 0) is turned, so the
    // 2 shows up in both X and Y.
    const Case cases[] = {
        {"AB", "G54.4H1P3A30.", 3, 100, 0, 0},              // B missing: no turn
        {"AB", "G54.4H1P3A30.X5.", 3, 105, 0, 0},           // the shift still applies
        {"C", "G54.4H1P2C30.Y2.", 2, 100 * c30 - 2 * s30, 100 * s30 + 2 * c30, 0},
        {"BC", "G54.4H1P2B10.C20.", 2, 100 * c10 * c20, 100 * c10 * s20, -100 * s10}, // B first, then C
        {"CB", "G54.4H1P2B10.C20.", 2, 100 * c20 * c10, 100 * s20, -100 * c20 * s10}, // C first, then B
        {"C", "G54.4H1P2B10.C20.", 2, 100, 0, 0},           // both words on a one-axis set: no turn
    };
    for (const Case& c : cases) {
        load(c.options);
        runBlock(c.block);
        expectRow(c.target, c.x, c.y, c.z, std::string(c.options) + " " + c.block);
    }
}

TEST_F(FixtureOffset, WithRotKeepsTheRotaryWordAndAddsJ)
{
    load("C  WITH_ROT");
    // J5. enters the rotary target, 30 + 5 = 35, but not the turn of the row, which stays at 30
    // degrees.
    runBlock("G54.4H1P2C30.J5.");
    expectRow(2, 100 * std::cos(kPi / 6), 100 * std::sin(kPi / 6), 0, "turned by C alone");
    EXPECT_DOUBLE_EQ(ncModal().programRotary.z, 35.0) << "the table turns to C + J";
}

TEST_F(FixtureOffset, RefusedBlocks)
{
    load("D");
    runBlock("G54.4H1P2X5.C90.");
    expectRow(2, 0, 0, 0, "an unknown axis set writes nothing");
    EXPECT_FALSE(ncWordPresent(L'X')) << "X is consumed";
    load("C");
    runBlock("G54.4H1P400.C90.");
    expectRow(1, 100, 0, 0, "source untouched");
    EXPECT_EQ(timesReported(kMsgBadWordValue), 1) << "a row the table does not have";
    // The axis set and the target row are valid here, so the missing H alone keeps row 2 at zero.
    runBlock("G54.4P2X5.C90.");
    expectRow(2, 0, 0, 0, "without H nothing is written");
}

} // namespace
