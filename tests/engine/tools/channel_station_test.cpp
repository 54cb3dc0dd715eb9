// Mounting and taking off stations of a channel, and the posture of what is mounted:
// tip offsets by control point, control-point difference, pivot, tool-setting rotation,
// and the tool-load record that carries the tip offset.
#include <cmath>

#include "core/modal_state.h"
#include "core/nc_word_defs.h"
#include "engine/core/engine_fixture.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "sl_matrix.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_magazine.h"
#include "txl_toolshape.h"

namespace {

// Mounts and takes off stations of channel 0 and checks what that leaves in the channel record, in
// the tool posture and in the recorded motions. Tool files give the magazine its stations, the
// machine definition gives control point, pivot and setting rotation, and a mount turns both into
// tip offsets. The machine definition therefore has to be set before the mount whose offsets are
// read. Tip offsets point down from the spindle, so a longer tool gives a more negative z.
constexpr int32_t kMachineZeroPoint = 1;

// The what text tells the calls apart, since a failure is reported at these lines and not at the
// caller's.
void expectPos(const txpos& p, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
}

// Each test starts with two milling tools in the magazine, nothing mounted by the fixture itself,
// and a control point that lets the tool length into the posture.
class ChannelStation : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // T5: tool length 100 in a holder of length 50
        const std::wstring path = writeFile("/1 STD_HOLDER 40 60\n/2 STD_HOLDER 30 50\nT1 FLAT 10 50 20 1 /1\n"
                                            "T5 FLAT 10 100 20 1 /2\n",
                                            L"tol-");
        ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
        mchDef().rates.controlPoint = kMachineZeroPoint;
    }
    // The machine definition and the posture are shared state, so the values that the tests change
    // are put back here; otherwise a pivot or a rotation would shift the tips of later tests.
    void TearDown() override
    {
        MachineDefinition& d = mchDef();
        d.rates.controlPoint = 0;
        d.rates.controlPointDiff[0] = {0, 0, 0};
        d.machine.pivotLengths[0] = 0.0;
        d.machine.toolAngles[0] = ToolAngleEntry{};
        toolPosture() = ToolPosture{};
        EngineTest::TearDown();
    }
    // Both helpers return references into the channel record, so a test sees the effect of its
    // last call without fetching anything again.
    static StationState& station() { return toolChannelRecord(0).station; }
    static StationState& previous() { return toolChannelRecord(0).previousStation; }
};

TEST_F(ChannelStation, MountingBuildsTheSolidOnceAndUnloadingKeepsThePrevious)
{
    EXPECT_EQ(toolSetCurrentStation(0, 0), kToolOk);
    EXPECT_EQ(previous().number, 0) << "unloading nothing keeps an empty previous station";

    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    tagToolList* tool = toolGetCurrentToolList(0);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->number, 1);
    EXPECT_EQ(station().holder->id, 1);
    ASSERT_NE(tool->millShape, nullptr);
    const tagToolShape* built = tool->millShape;
    // Mounting the same station again must reuse the solid, so the pointer stays equal to the one
    // noted after the first mount.
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    EXPECT_EQ(tool->millShape, built) << "a built solid is kept";

    EXPECT_EQ(toolSetCurrentStation(0, 0), kToolOk);
    EXPECT_EQ(station().number, 0);
    EXPECT_EQ(station().tool, nullptr);
    EXPECT_EQ(previous().number, 1);
    // The previous station refers to the same list entry, not to another entry for the same tool.
    EXPECT_EQ(previous().tool, tool);
}

TEST_F(ChannelStation, UnknownStationClearsTheMountedOne)
{
    // A tool is mounted first, so that the empty station below is the work of number 42. The call
    // still answers kToolOk; only the station shows that nothing was found.
    ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
    EXPECT_EQ(toolSetCurrentStation(0, 42), kToolOk);
    EXPECT_EQ(station().number, 0);
    EXPECT_EQ(station().tool, nullptr);
}

TEST_F(ChannelStation, NoMagazineMeansNoCurrentToolWhateverTheStationHolds)
{
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    ChannelToolRecord& r = toolChannelRecord(0);
    tagToolMagazine* kept = r.magazine;
    r.magazine = nullptr;
    EXPECT_EQ(toolGetCurrentToolList(0), nullptr);
    // With the magazine back, the tool is found without a new mount: the station kept it all
    // along, and the null came from the magazine alone.
    r.magazine = kept;
    EXPECT_NE(toolGetCurrentToolList(0), nullptr);
}

TEST_F(ChannelStation, AttachmentCallsTakeOffTheToolOnlyForMinusOne)
{
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    EXPECT_EQ(toolSetCurrentAttachment(0, 3), kToolOk);
    EXPECT_NE(station().tool, nullptr) << "an attachment not in the list keeps the tool";
    EXPECT_EQ(toolSetCurrentAttachment(0, -1), kToolOk);
    EXPECT_EQ(station().tool, nullptr);
    EXPECT_EQ(station().holder, nullptr);
}

TEST_F(ChannelStation, AttachedComponentSetFollowsTheCurrentStation)
{
    ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
    EXPECT_EQ(toolSetStationAttached(0, 5, 3), kToolOk);
    EXPECT_EQ(station().componentSet, 3);
    // The set is stored with the magazine's station 1 in any case, and goes to the mounted station
    // only when the numbers match. So 2 is found in the magazine while mounted station 5 keeps its
    // 3.
    EXPECT_EQ(toolSetStationAttached(0, 1, 2), kToolOk);
    EXPECT_EQ(station().componentSet, 3) << "another station's set leaves the mounted one";
    EXPECT_EQ(txlGetToolStation(toolChannelRecord(0).magazine, 1)->value, 2);
    // Unlike mounting an unknown number, which answers kToolOk, this fails for a station that is
    // not there.
    EXPECT_EQ(toolSetStationAttached(0, 99, 1), kEngFailed);
}

TEST_F(ChannelStation, MillingTipOffsetIsToolPlusHolderLength)
{
    ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
    // Tool length 100 plus holder length 50 gives 150, downwards.
    expectPos(toolPosture().toolTipOffset, 0, 0, -150, "tip offset");
    expectPos(toolPosture().toolTipOffsetMachine, 0, 0, -150, "machine tip offset");
    txpos cut{};
    expectPos(*toolGetTipOffset(0, 0, &cut), 0, 0, -150, "cutting tip offset");

    // Cleared first, so that back() below can only be a record made by the load call.
    mofClearRecordedMotions();
    toolRecordLoadPosition();
    ASSERT_FALSE(mofRecordedMotions().empty());
    const MofRecord& r = mofRecordedMotions().back();
    EXPECT_EQ(r.code, motRecordCode(MotionRecordKind::MultiAxisMove));
    ASSERT_EQ(r.values.size(), 21u);
    EXPECT_DOUBLE_EQ(r.values[7], 0.0);
    EXPECT_DOUBLE_EQ(r.values[9], 150.0) << "records carry the tip offset negated";
}

TEST_F(ChannelStation, EndOfToolControlPointWithoutModelGivesZeroOffsets)
{
    // Changed before the mount, because the mount works out the posture offsets from it.
    mchDef().rates.controlPoint = 0;
    ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
    expectPos(toolPosture().toolTipOffset, 0, 0, 0, "tip offset");
    txpos cut{};
    expectPos(*toolGetTipOffset(0, 0, &cut), 0, 0, -150, "cutting still sees the tool length");
}

TEST_F(ChannelStation, ControlPointDifferenceAndPivotShiftTheTip)
{
    struct Case {
        const char* name;
        txpos difference;
        double pivotLength;
        double headLength;
        double expectedZ;
    };
    // The head length counts only when a pivot length is set, and 0 counts as set. The first case
    // has head length 7 but no pivot and stays at -150; the third has pivot 0 and reaches -(150 +
    // 7) = -157. The difference is taken off as well, so the last case gives -(150 + 7 + 3) =
    // -160.
    const Case cases[] = {
        {"plain", {0, 0, 0}, kNcValueNotSet, 7.0, -150},
        {"difference", {1, 2, 3}, kNcValueNotSet, 0.0, -153},
        {"pivot 0 is a pivot", {0, 0, 0}, 0.0, 7.0, -157},
        {"pivot and difference", {0, 0, 3}, 0.0, 7.0, -160},
    };
    for (const Case& c : cases) {
        mchDef().rates.controlPointDiff[0] = c.difference;
        mchDef().machine.pivotLengths[0] = c.pivotLength;
        toolPosture().headLengthTerm = c.headLength;
        // Station 5 is already mounted from the second case on, yet mounting it again must work
        // out the offsets afresh from the changed values.
        ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
        const txpos tip = toolPosture().toolTipOffset;
        EXPECT_NEAR(tip.x, -c.difference.x, 1e-9) << c.name;
        EXPECT_NEAR(tip.z, c.expectedZ, 1e-9) << c.name;
    }
}

TEST_F(ChannelStation, ToolSettingRotationIsTakenBackOutOfTheProgramOffset)
{
    ToolAngleEntry& angle = mchDef().machine.toolAngles[0];
    angle.set = 1;
    slM4x4pReset(&angle.matrix);
    // a quarter turn about Y: z goes to x
    angle.matrix.m[0] = 0;
    angle.matrix.m[2] = -1;
    // The point is multiplied as a row, so the new x is z * m[8] and the new z is z * m[10]: (0,
    // 0, -150) becomes (-150, 0, 0).
    angle.matrix.m[8] = 1;
    angle.matrix.m[10] = 0;
    ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
    expectPos(toolPosture().toolTipOffsetMachine, -150, 0, 0, "machine offset is rotated");
    expectPos(toolPosture().toolTipOffset, 0, 0, -150, "program offset is not");
}

TEST_F(ChannelStation, AttachmentPartMatrixNeedsAMountedAttachment)
{
    ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
    tagSLm4x4s out{};
    // Part 0 is one that a mounted head does answer for, so -1 here comes from the missing
    // attachment and not from the part number.
    EXPECT_EQ(toolGetAttachmentPartMatrix(&out, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(toolGetAttachmentPartMatrix(&out, 0, 0, 3, 0, 0, 0), -1);
}

} // namespace
