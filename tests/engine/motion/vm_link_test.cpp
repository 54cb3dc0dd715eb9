// The machine model during a run: the example mill's definition, its machine model and
// collide.nc through the run driver; the head driven into the table is reported with both
// components and the block (its detail record names them for the user to look at) in each
// block it stands in the table, a rapid past the X limit as axis 1 in its block. The model
// checks only while the simulation switch asks it to.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "gui_files.h"
#include "gui_optimize.h"
#include "gui_view.h"
#include "motion/axis_values.h"
#include "motion/vm_history.h"
#include "motion/vm_link.h"
#include "tools/offset_memory.h"
#include "support/machine_collision_switch.h"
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

// The blocks the messages were reported in: each detail starts with its block's text.
std::vector<std::wstring> blocksOf(const std::vector<const tagMessage*>& messages)
{
    std::vector<std::wstring> blocks;
    for (const tagMessage* m : messages) {
        const std::wstring detail = m->detail;
        blocks.push_back(detail.substr(0, detail.find(L" (")));
    }
    return blocks;
}

class VmLink : public EngineTest {
protected:
    void TearDown() override
    {
        vmReplaySettings() = {};
        vmUnloadModel();
        guiSetOptT(0);
        EngineTest::TearDown();
    }
    static long loadMill3Model()
    {
        return vmLoadModel(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str());
    }
    // Runs collide.nc through the run driver; the machine collisions it reported.
    std::vector<const tagMessage*> runCollide(long code = kMsgMachineCollision)
    {
        EXPECT_EQ(prgOpenProgram(writeFile(exampleBytes("collide.nc")).c_str()), 0);
        treset_sw(0);
        takePosted();
        msgRebuildFilteredList(0);
        for (int block = 0; block < 7; ++block)
            blockexec();
        return reported(code);
    }
};

// The head stands in the table at the end of the plunge and at the start of the rise out of
// it: both blocks report the pair.
TEST_F(VmLink, CollideProgramReportsTheHeadInTheTableInEachBlockAndTheXLimit)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("mill3.mch"), L"mch-").c_str()), 0);
    ASSERT_EQ(setMachineCollisionSwitch(true), 0);
    ASSERT_GE(loadMill3Model(), 0);
    const auto collisions = runCollide();
    ASSERT_EQ(blocksOf(collisions), (std::vector<std::wstring>{L"G00 Z-210.", L"G00 Z0"}));
    EXPECT_EQ(collisions[0]->location & 0xFFFFFF, kLocationMachineReport);
    const std::wstring detail = collisions[0]->detail;
    EXPECT_NE(detail.find(L"head / table"), std::wstring::npos) << std::string(detail.begin(), detail.end());
    ASSERT_TRUE(collisions[0]->attrFlags & kMsgLinksColDetail) << "the collision links its detail";
    tagGUIPackParams pair{};
    ASSERT_EQ(guiGetColDetail(collisions[0]->linkedRecord, &pair), 0);
    EXPECT_EQ(std::wstring(pair.texts[0]) + L" / " + pair.texts[1], L"head / table");
    for (const long component : {pair.ints[1], pair.ints[2]}) {
        wchar_t name[64] = {};
        EXPECT_EQ(vmlGetCompName(vmModelNumber(), component, name), 0) << "a component of the model: " << component;
    }
    const auto strokes = reported(kMsgAxisBeyondStroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_FALSE(strokes[0]->attrFlags & kMsgLinksColDetail) << "a stroke has no collision detail";
    const std::wstring strokeDetail = strokes[0]->detail;
    EXPECT_NE(strokeDetail.find(L"X320."), std::wstring::npos);
    EXPECT_NE(strokeDetail.find(L"[AxisNo : 1]"), std::wstring::npos);
    // The model follows the axes: at the end the table stands at X320.
    txpos table{};
    ASSERT_EQ(vmlGetVmCompGravPos(vmModelNumber(), 3, &table, nullptr), 0);
    EXPECT_NEAR(table.x, 320.0, 1e-6);
}

// The head low beside the table, a contour along X at a Y the head only just reaches: under
// cutter compensation (radius 5) the model stands where the tool centre goes, so a
// programmed line into the table that the tool centre keeps clear of collides with nothing,
// and the converse collides in every block that has the tool centre in the table: the
// approach, the line and the departure from its end.
TEST_F(VmLink, UnderCompensationTheModelFollowsTheToolCentrePath)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("mill3.mch"), L"mch-").c_str()), 0);
    ASSERT_EQ(setMachineCollisionSwitch(true), 0);
    ASSERT_GE(loadMill3Model(), 0);
    ASSERT_TRUE(toolSetOffset(OffsetTable::Radius, 1, false, 5.0));
    const struct {
        const char* what;
        const char* side;
        const char* y;
        std::vector<std::wstring> collisions;
    } cases[] = {
        {"programmed line into the table, tool centre clear (G42)", "G42", "-48.", {}},
        {"programmed line clear, tool centre into the table (G41)", "G41", "-55.",
         {L"G41 D1 G01 X-50. Y-55. F1000.", L"G01 X50.", L"G40 G01 X100. Y-100."}},
        {"both clear", "G42", "-55.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = std::string("G90 G00 X-100. Y-100. Z0\nG00 Z-205.\n") + c.side +
                                    " D1 G01 X-50. Y" + c.y + " F1000.\nG01 X50.\nG40 G01 X100. Y-100.\nG00 Z0\nM30\n";
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        takePosted();
        msgRebuildFilteredList(0);
        for (int block = 0; block < 7; ++block)
            blockexec();
        EXPECT_EQ(blocksOf(reported(kMsgMachineCollision)), c.collisions);
    }
}

TEST_F(VmLink, WithoutAModelARunChecksNothing)
{
    EXPECT_EQ(vmModelNumber(), -1);
    EXPECT_EQ(vmCheckCollisionNow(), 0);
    EXPECT_EQ(vmUpdateAxisPositions(), 0);
    EXPECT_LT(vmLoadModel(L"/nonexistent/none.msf"), 0);
    EXPECT_EQ(vmModelNumber(), -1);
    // The switch is kept for a later model; handed over without one only when asked, and
    // then the model library's refusal is the setting's result.
    EXPECT_EQ(setMachineCollisionSwitch(true), 0);
    EXPECT_LT(setMachineCollisionSwitch(true, true), 0);
}

// The model checks while the switch is on, and, with the tile stock, while the tool-length
// optimisation (T) is on, which reports what it meets under its own number; a model loaded
// later takes the switch as it stands. Checking, the plunge into the table and the rise out
// of it report the head.
TEST_F(VmLink, CollisionCheckFollowsTheSimulationSwitch)
{
    struct Case {
        const char* what;
        bool switchOn;
        bool optimiseLengths;
        bool loadAfterSwitch;
        size_t collisions;
        long code = kMsgMachineCollision;
    };
    const Case cases[] = {
        {"on", true, false, false, 2},
        {"switched off on the loaded model", false, false, false, 0},
        {"off, lengths optimised on the tile stock", false, true, false, 2, kMsgMachineCollisionHolderOpt},
        {"off before the load", false, false, true, 0},
        {"on before the load", true, false, true, 2},
    };
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("mill3.mch"), L"mch-").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vmUnloadModel();
        ASSERT_EQ(setMachineCollisionSwitch(!c.switchOn), 0);
        if (!c.loadAfterSwitch) {
            ASSERT_GE(loadMill3Model(), 0);
        }
        guiSetOptT(c.optimiseLengths ? 1 : 0);
        ASSERT_EQ(setMachineCollisionSwitch(c.switchOn), 0);
        if (c.loadAfterSwitch) {
            ASSERT_GE(loadMill3Model(), 0);
        }
        EXPECT_EQ(runCollide(c.code).size(), c.collisions);
    }
}

CVmMotion stateAt(double x)
{
    CVmMotion m;
    m.values[0] = x;
    return m;
}

TEST(VmMotionHistory, ReplayPositionsStepAtMostFiveApartOrByTheDivideCount)
{
    struct Case {
        const char* what;
        std::vector<double> xs;
        long divideCount; // of the second entry
        long positions;
    };
    const Case cases[] = {
        {"0 to 10: 10 / 5 + 1", {0, 10}, 1, 3},
        {"a repeated state is one entry", {0, 0, 0}, 1, 0},
        {"divide count above the length's count", {0, 10}, 201, 201},
        {"4.9 apart: one position", {0, 4.9}, 1, 1},
    };
    for (const Case& c : cases) {
        CVmMotionHistory h;
        for (size_t i = 0; i < c.xs.size(); ++i)
            h.Add(stateAt(c.xs[i]), i == 1 ? c.divideCount : 1);
        std::vector<CVmMotion> out;
        EXPECT_EQ(h.Expand(&out), c.positions) << c.what;
        if (c.positions == 3) {
            EXPECT_DOUBLE_EQ(out[0].values[0], 0.0);
            EXPECT_NEAR(out[1].values[0], 10.0 / 3, 1e-12);
            EXPECT_NEAR(out[2].values[0], 20.0 / 3, 1e-12);
        }
    }
    CVmMotionHistory h;
    EXPECT_EQ(h.Expand(nullptr), -1);
    // A divide count below 1 takes the previous entry's.
    h.Add(stateAt(0), 7);
    h.Add(stateAt(1), 0);
    std::vector<CVmMotion> out;
    EXPECT_EQ(h.Expand(&out), 7);
}

TEST(VmMotionHistory, ClosedBlocksBeyondTheReplayCountAreDropped)
{
    CVmMotionHistory h;
    for (int block = 0; block < 5; ++block) {
        h.Add(stateAt(block), 1);
        h.Add(stateAt(block + 0.5), 1);
        h.CloseSegment(2, 1);
    }
    EXPECT_EQ(h.EntryCount(), 4u);
    ASSERT_NE(h.Last(), nullptr);
    EXPECT_DOUBLE_EQ(h.Last()->values[0], 4.5);
    // Without a replay only the last state stays, for the next block to start from.
    h.CloseSegment(0, 1);
    EXPECT_EQ(h.EntryCount(), 1u);
    EXPECT_DOUBLE_EQ(h.Last()->values[0], 4.5);
}

TEST_F(VmLink, TheRunRecordsItsAxisStatesForTheReplayOfTheLastBlocks)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("mill3.mch"), L"mch-").c_str()), 0);
    ASSERT_EQ(setMachineCollisionSwitch(true), 0);
    ASSERT_GE(loadMill3Model(), 0);
    ASSERT_EQ(prgOpenProgram(writeFile(exampleBytes("collide.nc")).c_str()), 0);
    const auto runAll = [this] {
        treset_sw(0);
        takePosted();
        for (int block = 0; block < 7; ++block)
            blockexec();
    };
    vmReplaySettings() = {1, 50};
    runAll();
    const size_t kept = vmHistory().EntryCount();
    EXPECT_GT(kept, 3u);
    std::vector<CVmMotion> positions;
    EXPECT_GT(vmHistoryExpand(&positions), static_cast<long>(kept));
    // The replay starts at the run's start: all axes at their start values.
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.front().values[2], 0.0, 1e-9);

    vmReplaySettings() = {1, 1};
    runAll();
    EXPECT_LT(vmHistory().EntryCount(), kept);
    vmReplaySettings() = {0, 0};
    runAll();
    EXPECT_LE(vmHistory().EntryCount(), 1u);
    vmUnloadModel();
    EXPECT_EQ(vmHistory().EntryCount(), 0u);
}

} // namespace
