// Position compensation (G45-G48 style) in programs run by the run driver: the offset word
// selects the value, the keywords lengthen or shorten the move of their own block only.
#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/motion_state.h"
#include "tools/offset_memory.h"

namespace {

// Runs short programs block by block on a machine whose definition binds the six compensation
// keywords, then compares the tool's X and the modal state with expected values. The fixture puts
// 5.0 in radius offset 1, and the programs select it with D1. Each step() runs one block, so the
// step counts must match the program lines.
constexpr const char* kBindings = "POSITION_COMP_STRETCH        G45\n"
                                  "POSITION_COMP_SHORTEN        G46\n"
                                  "POSITION_COMP_STRETCH2       G47\n"
                                  "POSITION_COMP_SHORTEN2       G48\n"
                                  "POSITION_COMP_STRETCH_HALF   G45.1\n"
                                  "POSITION_COMP_SHORTEN_HALF   G46.1\n";

class PositionComp : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // The offset table is global: clearing it here and in TearDown keeps offsets from passing
        // between tests.
        toolOffsetMemory() = OffsetMemory{};
        ASSERT_TRUE(toolSetOffset(OffsetTable::Radius, 1, false, 5.0));
        // D selects the position offset instead of the cutter diameter offset, and its format
        // widens to four digits, which D2000 needs.
        loadMachine(kBindings, {{"SET_CUTTER_DIAMETER_OFFSET  D  set_radius", "SET_CUTTER_POSITION_OFFSET  D"},
                                {"T4D3H3", "T4D4H3"}});
    }
    void TearDown() override
    {
        toolOffsetMemory() = OffsetMemory{};
        ProgramRun::TearDown();
    }
    static double toolX() { return motPathMotion().lastPosition.x; }
};

TEST_F(PositionComp, TheKeywordsLengthenOrShortenTheMoveOfTheirBlock)
{
    struct Case {
        const char* keyword;
        double move, travel;
    };
    // With offset 5, G45 adds it once (20 to 25), G47 twice (30) and G45.1 half (22.5); a negative
    // move grows away from zero, -20 to -25.
    const Case cases[] = {{"G45", 20, 25},   {"G45", -20, -25}, {"G46", 20, 15},     {"G47", 20, 30},
                          {"G47", -20, -30}, {"G48", 20, 10},   {"G45.1", 20, 22.5}, {"G46.1", 20, 17.5}};
    for (const Case& c : cases) {
        const std::string move = std::to_string(static_cast<int>(c.move)) + ".";
        open("G90G00X0Y0Z0\nG91" + std::string(c.keyword) + "X" + move + "D1\nX" + move + "\nM30\n");
        step();
        msgRebuildFilteredList(0);
        step();
        EXPECT_DOUBLE_EQ(toolX(), c.travel) << c.keyword << " " << c.move;
        EXPECT_EQ(timesReported(9063), 1) << c.keyword;
        step();
        // Incremental mode makes the travels add up: for G45, 25 + 20 = 45.
        EXPECT_DOUBLE_EQ(toolX(), c.travel + c.move) << "the next move is plain: " << c.keyword;
    }
}

TEST_F(PositionComp, OffsetNumberSelection)
{
    open("G90G00X0Y0Z0\nD1\nG45\nG91X20.\nD0G45X20.\nD2000G45X20.\nM30\n");
    step(2);
    EXPECT_EQ(ncModal().posCompOffsetNo, 1);
    EXPECT_DOUBLE_EQ(ncModal().posCompValue, 5.0);
    // Runs the lone G45, then the plain X20.
    step(2);
    EXPECT_DOUBLE_EQ(toolX(), 20.0) << "a keyword without a move leaves the next block's move alone";
    step();
    EXPECT_DOUBLE_EQ(toolX(), 40.0) << "offset number 0 applies nothing";
    step();
    EXPECT_EQ(ncModal().posCompOffsetNo, 2000);
    EXPECT_DOUBLE_EQ(ncModal().posCompValue, 5.0) << "a number past the table keeps the value";
}

} // namespace
