// A rapid in 45-degree pieces, run by the run driver: each piece moves every axis that still
// has travel by the smallest travel left, so the first piece runs at 45 degrees.
#include "engine/handlers/program_run_fixture.h"
#include "motion/motion_record_kinds.h"

namespace {

class RapidPieces : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("RAPID_MOVE45        G06\n", {{"MODAL_GROUP   1  G00 G01 G02 G03", "MODAL_GROUP   1  G00 G01 G02 G03 G06"}});
    }
};

TEST_F(RapidPieces, EachPieceMovesTheAxesWithTravelLeft)
{
    struct Case {
        const char* block;
        std::vector<txpos> ends;
    };
    const Case cases[] = {
        {"G90G06X10.Y4.Z0", {{4, 4, 0}, {10, 4, 0}}},
        {"G91G06X10.Y-4.", {{4, -4, 0}, {10, -4, 0}}},
        {"G90G06X-3.Y6.Z9.", {{-3, 3, 3}, {-3, 6, 6}, {-3, 6, 9}}},
        {"G90G06Z0", {{0, 0, 0}}}, // no travel: the block's move as written
    };
    for (const Case& c : cases) {
        runLastBlock("G90G00X0Y0Z0\n", c.block);
        const auto lines = recordsWithCode(motRecordCode(MotionRecordKind::Line));
        ASSERT_EQ(lines.size(), c.ends.size()) << c.block;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].header.motionType, kMotionTypeRapid) << c.block;
            EXPECT_NEAR(lines[i].values[0], c.ends[i].x, 1e-9) << c.block << " piece " << i;
            EXPECT_NEAR(lines[i].values[1], c.ends[i].y, 1e-9) << c.block << " piece " << i;
            EXPECT_NEAR(lines[i].values[2], c.ends[i].z, 1e-9) << c.block << " piece " << i;
        }
    }
}

} // namespace
