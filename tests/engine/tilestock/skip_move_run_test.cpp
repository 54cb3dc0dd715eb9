// The skip move through the run driver against a box stock: it stops where the tool of
// radius 5 first touches the stock, runs to its target when it touches nothing (with the
// warning when that is asked for), and does nothing in the look-ahead pass.
#include <algorithm>
#include <string>
#include <vector>

#include <cwchar>

#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "engine/tilestock/tile_fixture.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "handlers/skip_move.h"
#include "motion/mof_records.h"
#include "motion/vm_link.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "plat_text.h"
#include "tools/tool_files.h"
#include "sl_primitives.h"
#include "work/tool_touch.h"
#include "work/work_units.h"
#include "support/record_codes.h"

namespace {

class SkipMoveRun : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        const std::string tools = std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol";
        ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(tools).c_str(), 0), 0);
        const std::string mch = std::string(TX_TEST_DATA_DIR) + "/siemens_840d.mch";
        ASSERT_EQ(guiFileOpenMch(platFromUtf8(mch).c_str()), 0);
        buildBox(0, 40, 30, 20, 5); // its face x = 0 looks towards -X
        ncSkipMoveSettings() = SkipMoveSettings{};
    }
    void TearDown() override
    {
        ncSkipMoveSettings() = SkipMoveSettings{};
        TileEngineTest::TearDown();
    }
    void run(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        mofClearRecordedMotions();
        newMessageCodes();
        contexec();
    }
    // Motion type and X of the line records the skip block put (after the positioning).
    static std::vector<std::pair<int, double>> skipRecords()
    {
        std::vector<std::pair<int, double>> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord && (r.header.motionType == 5 || r.header.motionType == 51))
                out.emplace_back(r.header.motionType, r.values[0]);
        return out;
    }
};

TEST_F(SkipMoveRun, StopsWhereTheToolTouchesTheFace)
{
    run("T1 M06\nG90 G00 X-50. Y15. Z10.\nG31 X50.\nM30\n");
    const auto records = skipRecords();
    ASSERT_GE(records.size(), 2u);
    const std::vector<std::pair<int, double>> last(records.end() - 2, records.end());
    EXPECT_EQ(last[0].first, 5);
    EXPECT_EQ(last[1].first, 51);
    EXPECT_NEAR(last[0].second, -5.0, 0.5) << "the tool's side meets the face x = 0";
    EXPECT_NEAR(last[1].second, last[0].second, 1e-9);
    EXPECT_TRUE(ncSkipPosition().stored);
    EXPECT_EQ(ncStatusInputs().moveAbsolute, statFormatAddressInt(L'G', 31, 10));
    const std::vector<long> codes = newMessageCodes();
    EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](long c) { return c < 0; }), 0) << "no failure";
}

// A face mill touches with its inserts' outermost points (radius 24, half an insert above
// the tip), which only its section-based edge solid knows.
TEST_F(SkipMoveRun, AFaceMillTouchesWithItsInserts)
{
    const std::string tools = std::string(TX_TEST_DATA_DIR) + "/tool_kinds.tol";
    ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(tools).c_str(), 0), 0);
    run("T15 M06\nG90 G00 X-80. Y15. Z5.\nG31 X50.\nM30\n");
    const auto records = skipRecords();
    ASSERT_GE(records.size(), 2u);
    EXPECT_NEAR(records.back().second, -24.0, 0.5) << "the insert's widest point meets the face x = 0";
    EXPECT_TRUE(ncSkipPosition().stored);
}

// Under a translated frame the program's points stand 20 further on: the touch is still
// found where the machine meets the face, and the skip position is that point in the frame.
TEST_F(SkipMoveRun, UnderAFrameTheToolStopsWhereTheMachineMeetsTheFace)
{
    run("T1 M06\nG90 G00 X-50. Y15. Z10.\nTRANS X-20.\nG31 X30.\nM30\n");
    const auto records = skipRecords();
    ASSERT_GE(records.size(), 2u);
    EXPECT_NEAR(records.back().second, 15.0, 0.5) << "machine X -5 is program X 15";
    EXPECT_NEAR(ncModal().machinePos.x, -5.0, 0.5);
}

TEST_F(SkipMoveRun, AMoveThatMissesEndsAtItsTarget)
{
    ncSkipMoveSettings().warnWithoutTouch = true;
    run("T1 M06\nG90 G00 X-50. Y15. Z50.\nG31 X50.\nM30\n");
    const auto records = skipRecords();
    ASSERT_GE(records.size(), 2u);
    EXPECT_DOUBLE_EQ(records.back().second, 50.0);
    const std::vector<long> codes = newMessageCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgSkipNoTouch), 1);
    run("T1 M06\nG90 G00 X-50. Y15. Z50.\nG31\nM30\n");
    const std::vector<long> noAxis = newMessageCodes();
    EXPECT_EQ(std::count(noAxis.begin(), noAxis.end(), kMsgSkipNoAxis), 1);
}

TEST_F(SkipMoveRun, TheLookAheadPassMovesNothing)
{
    run("T1 M06\nG90 G00 X-50. Y15. Z10.\nM30\n");
    mofClearRecordedMotions();
    const int32_t kind = engRunState().runKind;
    engRunState().runKind = kRunLookAheadScan;
    ncBlockWords().at(L'X').present = 1;
    ncBlockWords().at(L'X').value = 50.0;
    kwSkipMove(ncCurrentBlockWords(), nullptr, nullptr);
    engRunState().runKind = kind;
    EXPECT_TRUE(mofRecordedMotions().empty());
}

TEST_F(SkipMoveRun, TheAxisConversionTurnsTheWordsFirst)
{
    run("T1 M06\nG90 G00 X-50. Y15. Z10.\nM30\n");
    mofClearRecordedMotions();
    ncModal().axisConvMode = kAxisConvG19PyPzPx; // the program's Z is the machine's X
    ncBlockWords().at(L'Z').present = 1;
    ncBlockWords().at(L'Z').value = 50.0;
    kwSkipMove(ncCurrentBlockWords(), nullptr, nullptr);
    ncModal().axisConvMode = kAxisConvNone;
    EXPECT_EQ(ncModal().motionCode, kMoveSkip) << "the cut takes the skip lines for a measuring move";
    const auto records = skipRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NEAR(records.back().second, -5.0, 0.5) << "along X to the face, not up Z";
}

// With its "vm_comp" option on the multi-axis grid edition, and a machine model loaded, the
// skip move asks the works' own shapes: here the work's auxiliary model stands 10 mm short of
// the tile stock's face, so the move stops 10 mm earlier; without the option, at the stock.
TEST_F(SkipMoveRun, TheVmCompOptionAsksTheWorksShapes)
{
    run("T1 M06\nG90 G00 X-50. Y15. Z10.\nM30\n");
    const bool madeUnit = wrkGetUnit(0) == nullptr;
    ASSERT_EQ(wrkCreateUnit(0), 0);
    WorkItem* work = wrkFindWork(0);
    ASSERT_NE(work, nullptr);
    work->pos = {-10, 0, 0};
    work->auxStl = 1;
    work->auxStlFacets = slBoxFacets(40, 30, 20);
    ASSERT_GE(vmLoadModel(platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/../../examples/mill3.msf").c_str()), 0);
    KeywordDefinition def;
    std::wcsncpy(def.options[0].data(), L"vm_comp", kKeywordOptionChars);
    const int32_t modeFlags = engState().ncEngineModeFlags;
    struct Case {
        bool option;
        int32_t modeFlags;
        double end;
    } cases[] = {
        {true, modeFlags | kModeGridMultiAxis, -15.0},
        {false, modeFlags | kModeGridMultiAxis, -5.0},
        {true, modeFlags & ~kModeGridMultiAxis, -5.0},
    };
    for (const Case& c : cases) {
        ncSetPositionFromProgram(-50, 15, 10);
        mofClearRecordedMotions();
        ncBlockWords().at(L'X').present = 1;
        ncBlockWords().at(L'X').value = 50.0;
        engState().ncEngineModeFlags = c.modeFlags;
        kwSkipMove(ncCurrentBlockWords(), nullptr, c.option ? &def : nullptr);
        engState().ncEngineModeFlags = modeFlags;
        const auto records = skipRecords();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_NEAR(records.back().second, c.end, 0.5) << c.option << " " << c.modeFlags;
    }
    vmUnloadModel();
    work->auxStl = 0;
    if (madeUnit)
        wrkDeleteUnit(0);
}

TEST(ToolTouch, NoToolOrNoMoveTouchesNothing)
{
    double r = -1.0;
    EXPECT_FALSE(wrkToolTouchWorks({0, 0, 0}, {0, 0, 0}, &r));
    EXPECT_FALSE(wrkToolTouchWorks({0, 0, 0}, {1, 0, 0}, nullptr));
}

} // namespace
