// An index head's turn through the run driver: the head mounted by its tool turns with the
// turn record, and the tool tip it carries swings with it.
#include <cmath>
#include <string>
#include <vector>

#include "engine/handlers/program_run_fixture.h"
#include "gui_tools.h"
#include "kinematics/kin_orientation.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "motion/axis_values.h"
#include "motion/motion_sinks.h"
#include "motion/vm_link.h"
#include "plat_text.h"
#include "core/run_options.h"
#include "stockengine/stock_engine.h"
#include "tools/attachment_turn.h"
#include "txl_attach.h"

namespace {

class AttachmentTurnRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("C_AXIS_INDEXHEAD  C\nB_AXIS_INDEXHEAD  B\nINDEXHEAD  M63  0  90\nINDEXHEAD  M64  0  0\nINDEXHEAD  M65  90  0\n"
                    "TOOL_ORIENTATION  M19  r\n");
        const std::wstring tools = writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n<    WITH_IDX_NO 7\n", L"tol-");
        ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
    }
    void loadHead(const char* line)
    {
        ASSERT_EQ(guiLoadIdxFile(writeFile(line, L"idx-").c_str()), 0);
    }
    static const tagAttachPose* pose()
    {
        const tagAttachList* a = toolChannelRecord(0).station.attachment;
        return a && a->attachment ? a->attachment->pose : nullptr;
    }
};

// A right-angle head puts the tip 210 out along +X and 50 down (attach_station_test); a
// quarter turn of its spin carries the tip a quarter turn round the spindle, and
// the turn back brings it home.
TEST_F(AttachmentTurnRun, TheMountedHeadTurnsAndCarriesTheTip)
{
    loadHead("IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    runLastBlock("T1M06\n", "M63");
    ASSERT_NE(pose(), nullptr);
    EXPECT_NEAR(pose()->rotation.z, 90.0, 1e-9) << "the head's spin";
    const txpos turned = toolPosture().toolTipOffset;
    EXPECT_NEAR(turned.x, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(turned.y), 210.0, 1e-9) << "a quarter turn off +X, as far out";
    EXPECT_NEAR(turned.z, -50.0, 1e-9) << "a spin keeps the tip's height";

    runWhole("T1M06\nM63\nM64\nM30\n");
    const txpos home = toolPosture().toolTipOffset;
    EXPECT_NEAR(home.x, 210.0, 1e-9);
    EXPECT_NEAR(home.y, 0.0, 1e-9);
    EXPECT_NEAR(home.z, -50.0, 1e-9);
}

// A universal head swivels: its turn is told in steps of the record's step angle (12
// degrees: 90 / 12 gives 7 steps), the last one landing on the end angles.
TEST_F(AttachmentTurnRun, AUniversalHeadSwivelsInSteps)
{
    loadHead("IDX7 IDX_UNIVERSAL 100 0 50 20 40 10 30 0 0 0 0 right\n");
    static std::vector<double> swivels;
    swivels.clear();
    const auto kept = motSinks().turnAttachment;
    motSinks().turnAttachment = [](const double angles[3], int32_t* kind) {
        if (angles)
            swivels.push_back(angles[1]);
        return toolTurnPathAttachment(angles, kind);
    };
    runLastBlock("T1M06\n", "M65");
    motSinks().turnAttachment = kept;
    ASSERT_NE(pose(), nullptr);
    EXPECT_NEAR(pose()->rotation.y, 90.0, 1e-9);
    EXPECT_NEAR(pose()->rotation.z, 0.0, 1e-9);
    // the load's orientation record sets the head to its start once; the turn record goes as
    // a position and as a rapid, each turning from the start
    ASSERT_EQ(swivels.size(), 15u);
    EXPECT_EQ(swivels[0], 0.0);
    for (size_t k = 0; k < 7; ++k)
        EXPECT_NEAR(swivels[k + 1], k == 6 ? 90.0 : 90.0 * (k + 1) / 7, 1e-9) << k;
    const txpos tilted = toolPosture().toolTipOffset;
    EXPECT_GT(std::hypot(tilted.x, tilted.y), 1.0) << "the tool no longer hangs along the spindle";
}

// With a machine model the head's swivel and spin become the model's first two further
// targets (spin 0, swivel 1), so the head's parts turn in the scene too.
TEST_F(AttachmentTurnRun, TheMachineModelTakesTheHeadsAngles)
{
    loadHead("IDX7 IDX_UNIVERSAL 100 0 50 20 40 10 30 0 0 0 0 right\n");
    ASSERT_GE(vmLoadModel(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    runLastBlock("T1M06\n", "M65");
    const AxisValueStore& v = axisValues();
    EXPECT_NEAR(v.furtherTarget[1], 90.0, 1e-9);
    EXPECT_NEAR(v.furtherTarget[0], 0.0, 1e-9);
    runLastBlock("T1M06\nM65\n", "M63");
    EXPECT_NEAR(v.furtherTarget[1], 0.0, 1e-9);
    EXPECT_NEAR(v.furtherTarget[0], 90.0, 1e-9);
    vmUnloadModel();
}

// The head turns the tool where its point stays: the cut slot still gets the turn, so the
// turned tool cuts the work it now reaches.
TEST_F(AttachmentTurnRun, ATurnInPlaceReachesTheCut)
{
    loadHead("IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    static int cuts;
    cuts = 0;
    const uint32_t switches = runOptions().simSwitches;
    runOptions().simSwitches |= kSimCutting;
    stkSlots().cut = [](int32_t, const StockCutMove&) {
        ++cuts;
        return int32_t{0};
    };
    runLastBlock("T1M06\n", "M63");
    stkSlots().cut = nullptr;
    runOptions().simSwitches = switches;
    EXPECT_GT(cuts, 0);
}

// A milling tool loaded in a head starts the tool-direction orientation at its base with
// an orientation record of the load; a programmed orientation then turns the head's spin
// and the orientation together.
TEST_F(AttachmentTurnRun, AToolLoadedInAHeadStartsTheOrientationThatTurnsTheHead)
{
    constexpr int kOrientationRecord = 1416;
    loadHead("IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    runLastBlock("M19R45.\n", "T1M06");
    const std::vector<MofRecord> records = recordsWithCode(kOrientationRecord);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].values[15], 1.0) << "put by the load";
    EXPECT_EQ(records[0].values[5], 0.0);
    EXPECT_EQ(records[0].values[8], 0.0) << "the load clears the programmed turn";
    EXPECT_EQ(records[0].header.motionType, kMotionTypePosition);
    ASSERT_NE(kinOrientation(), nullptr);
    EXPECT_EQ(kinOrientation()->total(), 0.0);

    runLastBlock("T1M06\n", "M19R30.");
    EXPECT_NEAR(kinOrientation()->total(), 30.0, 1e-12);
    ASSERT_NE(pose(), nullptr);
    EXPECT_NEAR(pose()->rotation.z, 30.0, 1e-9) << "the head's spin";
}

} // namespace
