// The turning mode's cut slot on the engine's turn-centre stock: when it blocks, and when it
// converts the stock between its turning and milling forms (once per change of cut kind,
// never with the spindle stopped).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "tilestock/turn_centre_cut.h"
#include "gui_engine.h"
#include "gui_tools.h"
#include "handlers/machine_functions.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "motion/motion_state.h"
#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_tcstock.h"
#include "stockengine/stock_engine.h"
#include "tools/current_tool.h"
#include "tools/cut_warnings.h"
#include "work/work_units.h"

namespace {

constexpr double kPiValue = 3.14159265358979323846;

class TurnCentreCut : public ::testing::Test {
protected:
    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[kFlagDravik] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        guiSetAppDataPath(scratch_.folder().c_str());
        ASSERT_EQ(guiInitDll(1), 0);
        ASSERT_EQ(cutResetTCStock(), 0);
        stock_ = cutTurnCentreStock();
        ASSERT_EQ(txlBuildTCStockCylinder(stock_, 60, 60, 100, 1), 0);
        cutResetTurnMillCounts();
        motionExecState() = CurrentMove{};
        motionExecState().kind = MotionRecordKind::Line;
        motPathMotion().cutting = CuttingData{};
        ncModal().turnMillMode = 0;
        ncMachineFunctions().chuckTableGap = 0;
        spindle(1);
    }
    void TearDown() override { guiTermDll(); }

    static void spindle(int32_t turn)
    {
        if (WorkUnit* unit = wrkGetUnit(0))
            unit->rotating = turn;
    }
    bool anyMarked() const
    {
        for (const tagRvlForms* f = stock_->turnRvl->forms; f; f = f->next)
            if (turnMark(f->aux.bytes) == 1.0)
                return true;
        return false;
    }
    // The marks of an element made by turning.
    static tagRvlAux turnedAux()
    {
        tagRvlAux marked{};
        setTurnMark(marked.bytes, 1.0);
        return marked;
    }
    // The profile's side element as turning leaves it: marked and moved in to radius x.
    tagRvlForms* turnSide(double x) const
    {
        tagRvlForms* side = stock_->turnRvl->forms->next;
        side->aux = turnedAux();
        side->start.x = side->end.x = x;
        return side;
    }
    // The texts of the run's reports that a cut could not be subtracted.
    static std::vector<std::wstring> subtractFailures()
    {
        std::vector<std::wstring> failed;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == kMsgSubtractFailed)
                failed.push_back(std::wstring(n->msg.text) + L" " + n->msg.detail);
        return failed;
    }
    static int32_t move(bool checkCollisions = false)
    {
        const StockCutMove move{{40, 0, 10}, {40, 0, 20}, kMotionTypeCutting, checkCollisions, toolCurrentTool()};
        return cutTurnAndBrepMove(0, move);
    }

    const TempFolder scratch_{"turn-centre-cut-"};
    TXLtcstock* stock_ = nullptr;
};

TEST_F(TurnCentreCut, IsTheCutSlotOfTheTurningMode)
{
    EXPECT_EQ(stkSlots().cut, &cutTurnAndBrepMove);
    EXPECT_NE(stkSlots().build, nullptr);
    EXPECT_NE(stkSlots().save, nullptr);
}

TEST_F(TurnCentreCut, ComparedStockIsBlockedAndSearchRunCutsNothing)
{
    stock_->stockFlag = 1;
    EXPECT_EQ(move(), -1);
    ASSERT_NE(msgList(), nullptr);
    bool reported = false;
    for (MessageNode* n = msgList()->first; n; n = n->next)
        reported = reported || n->msg.code == kMsgStockBlocked;
    EXPECT_TRUE(reported);
    engRunState().runKind = kRunPreScan;
    EXPECT_EQ(move(), 0);
    engRunState().runKind = kRunIdle;
}

TEST_F(TurnCentreCut, TwoMillingMovesConvertOnceAndTurningConvertsBackOnce)
{
    ncModal().turnMillMode = 1;
    move();
    ASSERT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile | kTcsHasBrep);
    const double milled = slVolumeBrep(stock_->brep);
    // Turning marks left on the profile now would be carried over by a second conversion.
    turnSide(25);
    move();
    EXPECT_DOUBLE_EQ(slVolumeBrep(stock_->brep), milled);
    EXPECT_EQ(cutTurnMillCounts().millCutCount, 2);

    ncModal().turnMillMode = 0;
    move();
    EXPECT_FALSE(anyMarked()); // rebuilt from the B-rep
    EXPECT_EQ(cutTurnMillCounts().turnCutCount, cutTurnMillCounts().millCutCount);
    stock_->turnRvl->forms->aux = turnedAux();
    move();
    EXPECT_TRUE(anyMarked()); // not rebuilt again
}

// A milled stock whose B-rep cannot be made a profile again (here one without faces) keeps
// the profile it had, which turning goes on cutting, and the run says so: an empty profile
// would let every later turning move pass through the bar unseen.
TEST_F(TurnCentreCut, AFailedConversionBackToTurningKeepsTheProfileAndIsReported)
{
    ncModal().turnMillMode = 1;
    move();
    ASSERT_NE(stock_->brep, nullptr);
    const double volume = slVolumeRvl(stock_->turnRvl);
    slDestroyBrep(stock_->brep);
    stock_->brep = slCreateBrep();
    ncModal().turnMillMode = 0;
    move();
    ASSERT_NE(stock_->turnRvl, nullptr);
    EXPECT_DOUBLE_EQ(slVolumeRvl(stock_->turnRvl), volume);
    EXPECT_NE(stock_->baseRvl, nullptr);
    const std::vector<std::wstring> failed = subtractFailures();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find(L"cannot be made a turning profile"), std::wstring::npos);
}

// Turning the milled solid cannot take in (here a changed run lying on no element of the
// profile it was turned from) stays on the solid, and the run says so: milling would cut
// material the bar no longer has, and the next turning would bring it back.
TEST_F(TurnCentreCut, AFailedUpdateOfTheMilledSolidIsReported)
{
    ncModal().turnMillMode = 1;
    move();
    ASSERT_NE(stock_->brep, nullptr);
    const double solid = slVolumeBrep(stock_->brep);
    tagRvlForms* side = turnSide(25);
    side->start.z += 1;
    side->end.z -= 1;
    cutTurnMillCounts().turnCutCount = cutTurnMillCounts().millCutCount + 1; // turned since
    move();
    EXPECT_DOUBLE_EQ(slVolumeBrep(stock_->brep), solid);
    const std::vector<std::wstring> failed = subtractFailures();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find(L"cannot be taken off the milled stock"), std::wstring::npos) << failed[0];
}

TEST_F(TurnCentreCut, StoppedSpindleWithTableGapNeitherConvertsNorCuts)
{
    ncModal().turnMillMode = 1;
    move();
    ncModal().turnMillMode = 0;
    ncMachineFunctions().chuckTableGap = 5;
    spindle(0);
    tagRvlAux marked{};
    setTurnMark(marked.bytes, 1.0);
    stock_->turnRvl->forms->aux = marked;
    const double volume = slVolumeRvl(stock_->turnRvl);
    EXPECT_EQ(move(), 0);
    EXPECT_TRUE(anyMarked()); // not converted
    EXPECT_DOUBLE_EQ(slVolumeRvl(stock_->turnRvl), volume);
    EXPECT_LT(cutTurnMillCounts().turnCutCount, cutTurnMillCounts().millCutCount);
}

} // namespace

namespace {

// In turn-mill mode a milling tool cuts the B-rep: a D10 end mill across the bar's end.
TEST_F(TurnCentreCut, MillingToolCutsTheBrepInTurnMillMode)
{
    const std::wstring tools = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.tol");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), 0);
    ASSERT_EQ(toolSetCurrentStation(0, 1), 0);
    ASSERT_NE(toolGetCurrentToolList(0), nullptr);
    motPathMotion().cutting.toolValue = 1.0;
    ncModal().turnMillMode = 1;
    move(); // the first milling move converts the stock
    ASSERT_NE(stock_->brep, nullptr);
    const double before = slVolumeBrep(stock_->brep);
    EXPECT_EQ(cutTurnAndBrepMove(0, {{40, 0, 95}, {-40, 0, 95}, kMotionTypeCutting, false, toolCurrentTool()}), 1);
    const double removed = before - slVolumeBrep(stock_->brep);
    // A slot 10 wide and 5 deep across the bar's end face, less the round ends outside it.
    EXPECT_GT(removed, 0.9 * 10 * 5 * 58);
    EXPECT_LT(removed, 10 * 5 * 60);
}

// A milling cut the B-rep stock cannot take leaves the stock as it was and the run says so;
// a cut that goes through says nothing. A stock with a hole in its end face where the tool
// passes: the cut's walls cross the face along loops that cannot close.
TEST_F(TurnCentreCut, AMillingCutTheBrepCannotTakeIsReported)
{
    const std::wstring tools = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.tol");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), 0);
    ASSERT_EQ(toolSetCurrentStation(0, 1), 0);
    motPathMotion().cutting.toolValue = 1.0;
    ncModal().turnMillMode = 1;
    move(); // the first milling move converts the stock
    ASSERT_NE(stock_->brep, nullptr);
    const auto failedCuts = [] {
        long count = 0;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            count += n->msg.code == kMsgSubtractFailed ? 1 : 0;
        return count;
    };
    cutTurnAndBrepMove(0, {{40, 0, 95}, {-40, 0, 95}, kMotionTypeCutting, false, toolCurrentTool()});
    EXPECT_EQ(failedCuts(), 0);
    tagBreps* brep = stock_->brep;
    long holes = 0;
    for (int32_t f = 0; f < brep->fcnt; ++f) {
        tagBrepFacets& facet = brep->ftbl[f];
        bool onEnd = (facet.life & kBrepAlive) != 0;
        for (int32_t v : facet.vid)
            onEnd = onEnd && std::fabs(brep->vtbl[v].pos.z - 100) < 1e-9 && brep->vtbl[v].pos.y > 10;
        if (onEnd) {
            facet.life &= static_cast<uint16_t>(~kBrepAlive);
            ++holes;
        }
    }
    ASSERT_GT(holes, 0);
    const std::string before = std::to_string(slVolumeBrep(brep));
    cutTurnAndBrepMove(0, {{40, 20, 95}, {-40, 20, 95}, kMotionTypeCutting, false, toolCurrentTool()});
    EXPECT_EQ(failedCuts(), 1);
    EXPECT_EQ(std::to_string(slVolumeBrep(stock_->brep)), before) << "the stock was changed";
}

// With the interference check on, a right-angle head mounted on the milling tool is swept
// over each milling move against the B-rep stock: a head that passes through the bar
// raises the work's attachment warning while the tool itself stays clear of it.
TEST_F(TurnCentreCut, AMountedHeadMeetingTheBrepStockIsReported)
{
    const std::wstring tools = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.tol");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), 0);
    const std::wstring heads = scratch_.file(L"heads.idx");
    writeBytes(heads, "IDX1 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    ASSERT_EQ(guiLoadIdxFile(heads.c_str()), 0);
    ASSERT_EQ(toolSetCurrentStation(0, 1), 0);
    ASSERT_EQ(toolSetCurrentAttachment(0, 1), 0);
    ASSERT_NE(toolChannelRecord(0).station.attachment, nullptr);
    motPathMotion().cutting.toolValue = 1.0;
    ncModal().turnMillMode = 1;
    move(true); // the first milling move converts the stock; the interference check is on
    ASSERT_NE(stock_->brep, nullptr);
    const struct {
        const char* name;
        txpos from, to;
        bool meets;
    } cases[] = {
        // the tool points along +X, its head lies 110 to 210 behind the tip and 50 above it
        {"head through the bar", {300, 0, 0}, {150, 0, 0}, true},
        {"head beyond the bar's end", {300, 0, 200}, {150, 0, 200}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolResetCutWarnings(false);
        const double before = slVolumeBrep(stock_->brep);
        cutTurnAndBrepMove(0, {c.from, c.to, kMotionTypeCutting, true, toolCurrentTool()});
        EXPECT_EQ(toolCutWarnings().rows[kWarnAttachment][0], c.meets ? kWarnRaised : kWarnNone);
        EXPECT_NEAR(slVolumeBrep(stock_->brep), before, 1e-6 * before) << "the tool itself cuts nothing";
    }
    toolSetCurrentAttachment(0, -1);
}

} // namespace

namespace {

// The insert turns with the head: a head turned half a turn about X mirrors the insert in
// Z, so a pass along +Z from the bar's other end removes what the plain insert removes
// along -Z; without the head's turn the mirrored pass leads with the other edge.
TEST_F(TurnCentreCut, TheInsertTurnsWithTheHead)
{
    const std::wstring tools = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/lathe_turn.tol");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), 0);
    ASSERT_EQ(toolSetCurrentStation(0, 1), 0);
    ASSERT_NE(toolGetCurrentToolList(0), nullptr);
    ASSERT_NE(toolInsertShape(toolGetCurrentToolList(0)), nullptr);
    motPathMotion().cutting.toolValue = 1.0;
    KinM4 halfTurnAboutX = kKinIdentity;
    halfTurnAboutX[5] = halfTurnAboutX[10] = -1;
    auto removedBy = [this](const txpos& from, const txpos& to, const KinM4& head) {
        EXPECT_EQ(txlBuildTCStockCylinder(stock_, 60, 60, 100, 1), 0);
        cutResetTurnMillCounts();
        kinCurrentRecord().headMatrix = head;
        motionExecState().start = from;
        motionExecState().end = to;
        const double before = slVolumeRvl(stock_->turnRvl);
        cutTurnAndBrepMove(0, {from, to, kMotionTypeCutting, false, toolCurrentTool()});
        kinCurrentRecord().headMatrix = kKinIdentity;
        return before - slVolumeRvl(stock_->turnRvl);
    };
    const double plain = removedBy({25, 0, 110}, {25, 0, 50}, kKinIdentity);
    EXPECT_GT(plain, 0.9 * kPiValue * (900 - 625) * 50);
    EXPECT_NEAR(removedBy({25, 0, -10}, {25, 0, 50}, halfTurnAboutX), plain, 1e-3 * plain);
    EXPECT_GT(std::fabs(removedBy({25, 0, -10}, {25, 0, 50}, kKinIdentity) - plain), 5e-3 * plain);
}


// A feed move the run divides into steps is cut as the tool gets there: after the first of
// five steps of a pass at radius 25 from the bar's end (Z100) to Z50, the bar is turned over
// its first 10 mm only; after the last, over the whole 50.
TEST_F(TurnCentreCut, ASteppedMoveCutsAsTheToolGetsThere)
{
    const std::wstring tools = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/lathe_turn.tol");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), 0);
    ASSERT_EQ(toolSetCurrentStation(0, 1), 0);
    ASSERT_NE(toolInsertShape(toolGetCurrentToolList(0)), nullptr);
    motPathMotion().cutting.toolValue = 1.0;
    motPathMotion().feedRate = 100;
    const txpos from{25, 0, 100}, to{25, 0, 50};
    CurrentMove& m = motionExecState();
    m.start = from;
    m.end = to;
    m.stepCount = 5;
    const double before = slVolumeRvl(stock_->turnRvl), ring = kPiValue * (900 - 625);
    std::vector<double> removed;
    for (m.stepIndex = 0; m.stepIndex < m.stepCount; ++m.stepIndex) {
        motStepState().flagWord = m.stepIndex == m.stepCount - 1 ? kStepFlagLast : 0;
        cutTurnAndBrepMove(0, {from, to, kMotionTypeCutting, false, toolCurrentTool()});
        removed.push_back(before - slVolumeRvl(stock_->turnRvl));
    }
    // Ahead of the tool the insert leaves its own shape on the bar: the 0.8 nose about
    // (25.8, 0.8) above the tool point and the main edge tangent to it, 5 degrees back from
    // the radial (a 95-degree holder), out to radius 30: 158.15 mm3 by midpoint sums of
    // 2 pi r times the height of that outline.
    const double ahead = 158.15;
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(removed[k], ring * 10 * (k + 1) - ahead, 0.001 * ring * 50) << "step " << k;
}

} // namespace
