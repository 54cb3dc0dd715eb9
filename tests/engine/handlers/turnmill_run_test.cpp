// Turn-milling and chamfering switches in programs run by the run driver.
#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/mof_records.h"
#include "support/record_codes.h"

namespace {

class TurnMillRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("TURNMILL_ON  M60\nTURNMILL_OFF  M61\nCHAMFERING_ON  M62\nCHAMFERING_OFF  M63\n");
    }
};

// Outside turning mode the flag is set and the position record put; there is no machine
// model whose work shape could change.
TEST_F(TurnMillRun, SwitchesPutARapidPositionRecord)
{
    struct Case {
        const char* block;
        int16_t turnMill, chamfering;
        size_t records;
    };
    // both switched on before the block
    const Case cases[] = {{"M60", 1, 1, 1}, {"M61", 0, 1, 1}, {"M62", 1, 1, 0}, {"M63", 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G00X1.Y2.Z3.\nM62\nM60\n", c.block);
        EXPECT_EQ(ncModal().turnMillMode, c.turnMill);
        EXPECT_EQ(ncThreadChamfering(), c.chamfering);
        EXPECT_EQ(mofRecordedMotions().size(), c.records);
        if (c.records) {
            const MofRecord& r = mofRecordedMotions().front();
            EXPECT_EQ(r.code, kLineRecord);
            EXPECT_EQ(r.header.motionType, kMotionTypeRapid);
            EXPECT_EQ(r.values, (std::vector<double>{1.0, 2.0, 3.0}));
        }
        EXPECT_TRUE(reported().empty());
    }
}

} // namespace
