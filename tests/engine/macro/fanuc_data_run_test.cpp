// Data setting and system variables in whole programs run on the fixture machine: G10
// work and tool offsets, positions read back through #5xxx, and a refused write.
#include "core/message_list.h"
#include "core/modal_state.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "handlers/work_offsets.h"
#include "macro/fanuc_cnc.h"
#include "motion/motion_state.h"
#include "tools/offset_memory.h"

namespace {

class FanucDataRun : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(openFixtureDefinition(), 0);
        toolOffsetMemory() = OffsetMemory{};
    }
    void run(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        contexec();
    }
    static double variable(long number)
    {
        auto* cnc = dynamic_cast<CNCFanucBase*>(cncGetClassObject());
        vardats v;
        EXPECT_NE(cnc, nullptr);
        if (cnc)
            cnc->ReadVariable(v, number);
        return v.value;
    }
    static std::vector<long> codes() { return allMessageCodes(); }
};

TEST_F(FanucDataRun, G10WorkOffsetMovesTheNextSelection)
{
    // From the new G54 zero (machine X 10) an incremental X1. ends at machine X 11.
    run("G90G00X0Y0Z0\nG10L2P1X10.\nG54G90X0\nG54G91X1.\n#101=#5021\n#102=#5001\n#103=#5221\nM30\n");
    EXPECT_NEAR(ncModal().machinePos.x, 11.0, 1e-9);
    EXPECT_NEAR(variable(101), 11.0, 1e-9);
    EXPECT_NEAR(variable(102), 1.0, 1e-9);
    EXPECT_NEAR(variable(103), 10.0, 1e-9);
}

TEST_F(FanucDataRun, TheModalMValueIsTheLastCodeOfTheFirstMGroup)
{
    run("M03\n#101=#4113\nM08\n#102=#4113\nM05\n#103=#4113\nM30\n");
    EXPECT_EQ(variable(101), 3.0);
    EXPECT_EQ(variable(102), 3.0) << "M08 belongs to the second group";
    EXPECT_EQ(variable(103), 5.0);
}

TEST_F(FanucDataRun, G10ToolOffsetsReadBackAndReadOnlyWritesAreReported)
{
    run("G10L10P1R5.\nG10L12P3R2.\nG10L11P1R0.25\n#101=#2001\n#102=#12003\n#103=#11001\n#4001=1\nM30\n");
    EXPECT_EQ(variable(101), 5.0);
    EXPECT_EQ(variable(102), 2.0);
    EXPECT_EQ(variable(103), 0.25);
    const auto c = codes();
    EXPECT_EQ(std::count(c.begin(), c.end(), kMsgMacroWriteRefused), 1) << "reported in the run, not again in the pre-scan";
}

} // namespace
