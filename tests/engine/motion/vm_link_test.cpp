// The machine model during a run: the example mill's definition, its machine model and
// collide.nc through the run driver; the head driven into the table is reported once with
// both components and the block, a rapid past the X limit as axis 1 in its block.
#include <fstream>
#include <iterator>
#include <string>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "gui_files.h"
#include "motion/axis_values.h"
#include "motion/vm_link.h"
#include "vml_machine.h"

namespace {

std::string exampleBytes(const char* name)
{
    std::ifstream in(std::string(TX_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<const tagMessage*> reported(long code)
{
    std::vector<const tagMessage*> found;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        if (m->msg.code == code)
            found.push_back(&m->msg);
    return found;
}

class VmLink : public EngineTest {
protected:
    void TearDown() override
    {
        vmUnloadModel();
        EngineTest::TearDown();
    }
};

TEST_F(VmLink, CollideProgramReportsTheHeadInTheTableOnceAndTheXLimit)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("mill3.mch"), L"mch-").c_str()), 0);
    ASSERT_GE(vmLoadModel(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    ASSERT_EQ(prgOpenProgram(writeFile(exampleBytes("collide.nc")).c_str()), 0);
    treset_sw(0);
    takePosted();
    msgResetList(0);
    for (int block = 0; block < 7; ++block)
        blockexec();
    const auto collisions = reported(kMsgMachineCollision);
    ASSERT_EQ(collisions.size(), 1u);
    EXPECT_EQ(collisions[0]->location & 0xFFFFFF, kLocationMachineReport);
    const std::wstring detail = collisions[0]->detail;
    EXPECT_NE(detail.find(L"G00 Z-210."), std::wstring::npos) << std::string(detail.begin(), detail.end());
    EXPECT_NE(detail.find(L"head / table"), std::wstring::npos);
    const auto strokes = reported(kMsgAxisBeyondStroke);
    ASSERT_EQ(strokes.size(), 1u);
    const std::wstring strokeDetail = strokes[0]->detail;
    EXPECT_NE(strokeDetail.find(L"X320."), std::wstring::npos);
    EXPECT_NE(strokeDetail.find(L"[AxisNo : 1]"), std::wstring::npos);
    // The model follows the axes: at the end the table stands at X320.
    txpos table{};
    ASSERT_EQ(vmlGetVmCompGravPos(vmModelNumber(), 3, &table, nullptr), 0);
    EXPECT_NEAR(table.x, 320.0, 1e-6);
}

TEST_F(VmLink, WithoutAModelARunChecksNothing)
{
    EXPECT_EQ(vmModelNumber(), -1);
    EXPECT_EQ(vmCheckCollisionNow(), 0);
    EXPECT_EQ(vmUpdateAxisPositions(), 0);
    EXPECT_LT(vmLoadModel(L"/nonexistent/none.msf"), 0);
    EXPECT_EQ(vmModelNumber(), -1);
}

} // namespace
