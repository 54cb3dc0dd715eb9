// The preview records, their checks, the preview outline's line editing, the tool-setting
// coordinates and stations, and the small tables of the tool dialogs, called as the
// dialogs call them once the example job's files are loaded.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/tool_preview.h"
#include "core/engine_lock.h"
#include "engine/tools/tool_gui_fixture.h"
#include "gui_view.h"
#include "gui_tools.h"
#include "mchdef/mch_definition.h"
#include "plat_draw_surface.h"
#include "sl_matrix.h"
#include "tools/channel_tools.h"
#include "tools/tool_gui_state.h"
#include "plat_text.h"
#include "txl_biteshape.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "tx_math.h"

namespace {

// Tests on this fixture fill a tagGUIPackParams block, send chosen groups of it to the shared
// preview record with guiSetPreviewToolParam or guiSetPreviewHolderParam, then ask the check
// functions for a verdict and the guiSetPreview functions for the shape. The bit mask of the send
// says which groups of the block count, so a value placed in a slot has to be matched by its bit.
class ToolPreviews : public ExampleToolsLoaded {
protected:
    // Starts the preview record afresh, so no value of the case before is left in it, and sends
    // the kind (bit 1) and the dimensions (bit 4). points is for user tools and stays null for the
    // others; it is a run of x, height, radius triples closed by a triple of zeros.
    static void previewTool(int32_t kind, double dia, double length, double edge, const double* points = nullptr)
    {
        ASSERT_EQ(guiInitPreviewToolData(), 0);
        tagGUIPackParams block{};
        // The kind goes into two slots. ints[2] is the kind itself, while ints[4] goes along with
        // the dimensions: readLoadedCnmg has to fill ints[4] before a read, whereas ints[2] comes
        // back from it.
        block.ints[2] = block.ints[4] = kind;
        block.dbls[0] = dia, block.dbls[1] = length, block.dbls[2] = edge, block.dbls[6] = edge;
        guiSetPreviewToolParam((1u << 1) | (1u << 4), &block, const_cast<double*>(points), nullptr, nullptr);
    }

    // One mask serves both the read from the tool list and the send to the preview, so the groups
    // filled by the first are the groups taken by the second. Dropping a bit here drops it on both
    // sides.
    static constexpr uint32_t kInsertGroups = (1u << 0) | (1u << 1) | (1u << 4) | (1u << 13) | (1u << 14) |
                                              (1u << 15) | (1u << 16) | (1u << 17) | (1u << 8);
    // The insert dialog's groups of a loaded CNMG 120408 (80 degree rhombus, 12.7, r 0.8).
    static void readLoadedCnmg(tagGUIPackParams& block)
    {
        const std::wstring inserts = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/lathe_inserts.tol");
        // A result of -1 is let through here, as in the face mill test; it is the selection of
        // tool 2 on the next line that proves the insert really arrived.
        ASSERT_GE(guiLoadTolFile(0, inserts.c_str(), 0, 0), -1);
        ASSERT_EQ(guiSetNextToolItem(0, 3, 2, nullptr), 0);
        // These two slots are inputs of the read. The kind is then expected back in ints[2] and
        // the 'Q' in ints[13], slots that this helper leaves untouched.
        block.ints[4] = kBiteOuterCut;
        block.ints[15] = 'Q';
        ASSERT_EQ(guiGetCurToollistData(kInsertGroups, &block, nullptr, nullptr, nullptr), 0);
    }
};

TEST_F(ToolPreviews, RejectedMillingToolsAreReportedWithTheirCause)
{
    // The rows also pin the order of the checks. With length 0 and edge 20 the edge is longer than
    // the tool as well, yet the missing length has to be the cause reported, so that check must
    // come before the comparison of edge and length.
    const struct {
        double dia, length, edge;
        long result, cause;
    } cases[] = {
        {10.0, 50.0, 0.0, -320, -1160},  // no cutting edge
        {0.0, 50.0, 20.0, -318, -1151},  // no diameter
        {10.0, 0.0, 20.0, -319, -1152},  // no length
        {10.0, 20.0, 30.0, -300, -1122}, // edge longer than the tool
    };
    for (const auto& c : cases) {
        previewTool(kToolFlat, c.dia, c.length, c.edge);
        EXPECT_EQ(guiCheckMillParams(), c.result) << c.dia << " " << c.length << " " << c.edge;
        // The return value and the message's cause are separate codes: the check returns -320, for
        // instance, while the message -1121 carries -1160. Both are compared, because a dialog may
        // show one and branch on the other.
        EXPECT_EQ(causeOf(-1121), c.cause) << c.result;
    }
    // A sound tool after four refused ones shows that a refusal does not stick to the record, and
    // that the check does not simply refuse whatever it is given.
    previewTool(kToolFlat, 10.0, 50.0, 20.0);
    EXPECT_EQ(guiCheckMillParams(), 0);
    EXPECT_EQ(guiSetPreviewTool(), 0);
}

// A face mill whose tip and shank make no tool is refused with the value at fault named in
// the message's detail (tip D10, shank D40: tip radius 5, shank radius 20).
TEST_F(ToolPreviews, ARefusedFaceMillNamesTheValueAtFault)
{
    // The rows walk round two ranges. The shank's height above the tip must be more than 0 and may
    // equal the tip radius, as 5 is taken and 10 refused. The tip's distance from the axis must be
    // more than 20 and not more than 20 + 5 = 25, so 24 passes while 18 and 30 fail on either
    // side.
    const struct {
        double tipFromAxis, shankAboveTip;
        const wchar_t* detail; // empty: the face mill is taken
    } cases[] = {
        {24, 5, L""},
        {24, 10, L"the shank above the tip (10) is more than the tip radius (5)"},
        {24, 0, L"the shank above the tip (0) must be more than 0"},
        {18, 5, L"the tip from the axis (18) must be more than the shank's lower radius (20)"},
        {30, 5, L"the tip from the axis (30) is more than the shank's lower radius (20) and the tip radius (5) together"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(guiInitPreviewToolData(), 0);
        tagGUIPackParams block{};
        block.ints[2] = block.ints[4] = kToolFaceMill;
        block.ints[20] = 5; // one cylinder
        block.ints[21] = 1; // a round tip
        block.dbls[54] = c.shankAboveTip;
        block.dbls[55] = c.tipFromAxis;
        // Both lists hold diameters first: the tip's 10 gives the radius 5 and the shank's 40 the
        // radius 20 that the expected details quote.
        std::vector<double> tip{10}, shank{40, 50};
        // Bits 28 to 30 are added to the usual kind and dimension groups because this tool also
        // sends the tip and shank lists.
        guiSetPreviewToolParam((1u << 1) | (1u << 4) | 0x70000000u, &block, nullptr, &tip, &shank);
        guiSetPreviewTool();
        // The message list is rebuilt before the check and walked after it. The walk does not stop
        // at the first hit, so the last -1121 in the list is the one compared; msgList() may be
        // null, which leaves refusal null.
        msgRebuildFilteredList(0);
        const long result = guiCheckMillParams();
        const MessageNode* refusal = nullptr;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == -1121)
                refusal = n;
        // An accepted row needs no refusal, so it ends here, before the assertions that demand a
        // message.
        if (*c.detail == 0) {
            EXPECT_EQ(result, 0) << c.tipFromAxis << " " << c.shankAboveTip;
            continue;
        }
        EXPECT_NE(result, 0) << c.detail;
        ASSERT_NE(refusal, nullptr) << c.detail;
        EXPECT_EQ(std::wstring(refusal->msg.detail), c.detail);
        EXPECT_EQ(causeOf(-1121), -1157) << c.detail;
    }
}

// A user tool whose arcs need more levels than its profile holds is refused by the
// preview and by the check.
TEST_F(ToolPreviews, UserToolWithTooManyProfileLevelsIsRefused)
{
    // Thirty triples with radius 1.5 make thirty arcs, from (4.0, 0.5) up to (5.45, 58.5). It is
    // the arcs that use up the levels; the zero triple after them ends the list.
    std::vector<double> points;
    for (int i = 0; i < 30; ++i)
        points.insert(points.end(), {4.0 + 0.05 * i, 0.5 + 2.0 * i, 1.5});
    points.insert(points.end(), {0.0, 0.0, 0.0});
    previewTool(kToolUserDef, 0.0, 0.0, 20.0, points.data());
    // The overflow is already known once the groups are sent, before any shape is asked for. The
    // preview and the check below must then each refuse the tool with the same cause.
    ASSERT_EQ(toolProfileOverflow(), 1);
    EXPECT_EQ(guiSetPreviewTool(), -1);
    EXPECT_EQ(causeOf(-1121), -1148);
    EXPECT_EQ(guiCheckMillParams(), -1);
    EXPECT_EQ(causeOf(-1121), -1148);

    // A flat tool has no profile: the refused user tool before it must not refuse it, whether
    // the preview starts afresh or the flat tool's groups are sent over the user tool.
    previewTool(kToolFlat, 10.0, 50.0, 20.0);
    EXPECT_EQ(guiSetPreviewTool(), 0);
    previewTool(kToolUserDef, 0.0, 0.0, 20.0, points.data());
    // Sent without guiInitPreviewToolData in between, so the record still holds what the user tool
    // left in it apart from the groups overwritten here. This is the case in which a stale
    // overflow could be held against the flat tool.
    tagGUIPackParams flat{};
    flat.ints[2] = flat.ints[4] = kToolFlat;
    flat.dbls[0] = 10.0, flat.dbls[1] = 50.0, flat.dbls[2] = flat.dbls[6] = 20.0;
    guiSetPreviewToolParam((1u << 1) | (1u << 4), &flat, nullptr, nullptr, nullptr);
    EXPECT_EQ(guiSetPreviewTool(), 0);
    EXPECT_EQ(guiCheckMillParams(), 0);

    // Two points with radius 0 give a straight side from height 0 to 30 and fit the profile
    // easily. The overflow must go back to 0 with this send, or one bad user tool would block the
    // good ones after it.
    const std::vector<double> few{4.0, 0.0, 0.0, 4.0, 30.0, 0.0, 0.0, 0.0, 0.0};
    previewTool(kToolUserDef, 0.0, 0.0, 20.0, few.data());
    EXPECT_EQ(toolProfileOverflow(), 0);
    EXPECT_EQ(guiSetPreviewTool(), 0);
}

// The zero record has to be turned down by the build and by the check alike. Of the check's result
// just the sign is fixed; the cause in the message is what tells the user where to look.
TEST_F(ToolPreviews, InsertPreviewNeedsAnAcceptedInsert)
{
    previewTool(kBiteOuterCut, 0.0, 0.0, 0.0); // every value 0
    EXPECT_EQ(guiSetPreviewBite(), -1);
    EXPECT_LT(guiCheckBiteParams(), 0);
    EXPECT_EQ(causeOf(-1121), -1141) << "its geometry";
}

// The insert dialog reads a loaded insert (a CNMG 120408: 80 degree rhombus, 12.7, r 0.8),
// sends it to the preview and gets its insert shape built.
TEST_F(ToolPreviews, LoadedInsertGoesThroughTheDialogIntoThePreview)
{
    tagGUIPackParams block{};
    // A failed ASSERT inside a helper leaves just the helper. This wrapper ends the test too, so
    // the lines below never work on a block that was only partly read.
    ASSERT_NO_FATAL_FAILURE(readLoadedCnmg(block));
    EXPECT_EQ(block.ints[2], kBiteOuterCut);
    EXPECT_EQ(block.ints[13], 'Q');
    EXPECT_EQ(block.dbls[26], 0.8) << "the nose radius";
    ASSERT_EQ(guiInitPreviewToolData(), 0);
    guiSetPreviewToolParam(kInsertGroups, &block, nullptr, nullptr, nullptr);
    EXPECT_EQ(guiCheckBiteParams(), 0);
    EXPECT_EQ(guiSetPreviewBite(), 0);
    // Asserted rather than expected, since the next two lines read through the pointer. buildState
    // 0 stands for a finished build, and the nose radius must have come through the dialog's block
    // unchanged.
    ASSERT_NE(toolPreviewInsert().biteShape, nullptr);
    EXPECT_EQ(toolPreviewInsert().biteShape->buildState, 0);
    EXPECT_NEAR(toolPreviewInsert().biteShape->noseRadius, 0.8, 1e-12);
}

// A holder sends its kind in ints[2] and ints[3], where a tool uses ints[2] and ints[4], and its
// dimensions under bit 2 of the mask 0x6. Setting and judging are separate steps: the setter
// returns 0 even for a diameter of -5, and it is guiCheckHolderParams that refuses it.
TEST_F(ToolPreviews, HolderChecksOfThePreviewHolder)
{
    tagGUIPackParams block{};
    block.ints[2] = block.ints[3] = kHolderStd;
    block.dbls[0] = 40.0, block.dbls[1] = 60.0;
    ASSERT_EQ(guiSetPreviewHolderParam(0, 0x6, &block, nullptr), 0);
    EXPECT_EQ(guiCheckHolderParams(), 0);
    block.dbls[0] = -5.0;
    ASSERT_EQ(guiSetPreviewHolderParam(0, 0x6, &block, nullptr), 0);
    EXPECT_EQ(guiCheckHolderParams(), -1);
    // Holder refusals are filed under -1142, not under the -1121 of tools and inserts, so the
    // cause has to be looked up there.
    EXPECT_EQ(causeOf(-1142), -1145);
    EXPECT_EQ(guiSetPreviewHolderParam(0, 0x6, nullptr, nullptr), -1);
}

// The holder preview shows the preview holder once the dialog asks for it, and from then on
// whatever the holder's values are at each draw.
TEST_F(ToolPreviews, TheHolderPreviewShowsThePreviewHolderOnceAskedTo)
{
    constexpr long kHolderPreview = 256;
    // The pointer to the shown holder outlives a single test, so it is cleared first; a holder
    // shown earlier would otherwise make the next expectation fail.
    toolShownPreviewHolder() = nullptr;
    tagGUIPackParams block{};
    block.ints[2] = block.ints[3] = kHolderStd;
    block.dbls[0] = 40.0, block.dbls[1] = 60.0;
    ASSERT_EQ(guiSetPreviewHolderParam(0, 0x6, &block, nullptr), 0);
    txpos lo{}, hi{};
    EXPECT_FALSE(toolPreviewBox(kHolderPreview, &lo, &hi)) << "nothing is shown before it is asked for";
    EXPECT_EQ(guiSetPreviewHolder(), 0);
    ASSERT_TRUE(toolPreviewBox(kHolderPreview, &lo, &hi));
    // The box is that of the solid, so a diameter of 40 reaches x = 20 while the length 60 is the
    // top in z.
    EXPECT_DOUBLE_EQ(hi.x, 20.0);
    EXPECT_DOUBLE_EQ(hi.z, 60.0);
    // There is no second guiSetPreviewHolder after this change. The box must still grow to 50 / 2
    // = 25, which shows that the preview reads the live record and not values taken when it was
    // asked to show the holder.
    block.dbls[0] = 50.0;
    ASSERT_EQ(guiSetPreviewHolderParam(0, 0x6, &block, nullptr), 0);
    ASSERT_TRUE(toolPreviewBox(kHolderPreview, &lo, &hi));
    EXPECT_DOUBLE_EQ(hi.x, 25.0);
}

TEST_F(ToolPreviews, PreviewLinesAreEditedPointByPoint)
{
    // The outline is shared state that the fixture does not reset here, so the test empties it
    // before and after its own edits.
    guiTermPreviewLine();
    ASSERT_EQ(guiSetPreviewLine({0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 10.0, 30.0, 0.0}), 0);
    EXPECT_EQ(guiGetPreviewLineItemCount(), 3);
    // Adding puts (5, 40) at the end, and inserting at 1 moves the later points up by one. The
    // outline is then (0,0), (5,0), (10,0), (10,30), (5,40), which is why the point added first is
    // changed below through index 4.
    guiAddPreviewLineItem(5.0, 40.0, 0.0);
    guiInsertPreviewLineItem(1, 5.0, 0.0, 0.0);
    EXPECT_EQ(guiGetPreviewLineItemCount(), 5);
    double first = -1, second = -1, radius = -1;
    guiGetPreviewLineItemData(1, &first, &second, &radius);
    EXPECT_EQ(first, 5.0);
    EXPECT_EQ(second, 0.0);
    EXPECT_EQ(radius, 0.0);
    guiSetPreviewLineItem(4, 6.0, 42.0, 0.0);
    // The radius pointer may be null when the caller does not want that value.
    guiGetPreviewLineItemData(4, &first, &second, nullptr);
    EXPECT_EQ(first, 6.0);
    EXPECT_EQ(second, 42.0);
    // The three variables go back to -1 so that a write by the next call would show. Index 5
    // equals the count, the first one past the end, and must leave them alone.
    first = second = radius = -1;
    guiGetPreviewLineItemData(5, &first, &second, &radius); // at the count: nothing
    EXPECT_EQ(first, -1.0);
    EXPECT_EQ(radius, -1.0);
    EXPECT_EQ(guiGetSelectedLineIndex(), -1);
    guiSetSelectedLineItem(2);
    EXPECT_EQ(guiGetSelectedLineIndex(), 2);
    guiDeletePreviewLineItem(2);
    EXPECT_EQ(guiGetSelectedLineIndex(), -1) << "deleting clears the selection";
    EXPECT_EQ(guiGetPreviewLineItemCount(), 4);
    guiTermPreviewLine();
    EXPECT_EQ(guiGetPreviewLineItemCount(), 0);
}

// The outline's turn check, its reversal and a corner's fillet, on a 10 by 10 square: a
// 90-degree corner rounded with R2 moves back by 2 along both sides.
TEST_F(ToolPreviews, TheOutlinesOrderIsCheckedAndReversedAndACornerRounded)
{
    // Reads the whole outline back as one flat list of triples, so that order, positions and radii
    // can be compared in a single step.
    const auto lines = [] {
        std::vector<double> read;
        for (long i = 0; i < guiGetPreviewLineItemCount(); ++i) {
            double x = 0, z = 0, r = 0;
            guiGetPreviewLineItemData(i, &x, &z, &r);
            read.insert(read.end(), {x, z, r});
        }
        return read;
    };
    // The points run (0,0), (0,10), (10,10), (10,0), which is clockwise with the first value to
    // the right and the second up. The order check takes the other direction, so reversing the
    // list turns -1 into 0.
    ASSERT_EQ(guiSetPreviewLine({0, 0, 0, 0, 10, 0, 10, 10, 0, 10, 0, 0}), 0);
    EXPECT_EQ(guiCheckPreviewLineOrder(), -1) << "clockwise: every corner turns right";
    guiReverseOrderPreviewLine();
    EXPECT_EQ(guiCheckPreviewLineOrder(), 0);
    EXPECT_EQ(lines(), (std::vector<double>{10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0, 0}));

    // A right-angled corner rounded with R needs R of length on both sides. R20 does not fit on
    // sides of 10, and a refused fillet has to leave the four points as they were.
    EXPECT_FALSE(guiSetFilletLineItem(0, 20.0)) << "longer than the sides";
    EXPECT_EQ(guiGetPreviewLineItemCount(), 4);
    ASSERT_TRUE(guiSetFilletLineItem(0, 2.0));
    // Corner 0 is (10, 0), whose neighbours are the last point (0, 0) and the next one (10, 10).
    // It gives way to (8, 0) and (10, 2), so four points become five. The radius 2 is stored with
    // the second of them, the point where the arc ends.
    const std::vector<double> rounded = lines(), expected{8, 0, 0, 10, 2, 2, 10, 10, 0, 0, 10, 0, 0, 0, 0};
    ASSERT_EQ(rounded.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rounded[i], expected[i], 1e-9) << i;
    guiTermPreviewLine();
}

TEST_F(ToolPreviews, TriplesAndProfilePiecesConvert)
{
    // Eight numbers make two triples with two left over. A radius other than 0 is what marks a
    // piece as an arc, so the first piece is straight and the second is an arc of radius 2.
    const std::vector<udefparam> pieces = guiConvertDoubleToUdefParamArray({0, 0, 0, 10, 5, 2, 20, 5});
    ASSERT_EQ(pieces.size(), 2u) << "the incomplete triple is dropped";
    EXPECT_FALSE(pieces[0].arc);
    EXPECT_EQ(pieces[0].radius, 0.0);
    EXPECT_TRUE(pieces[1].arc);
    EXPECT_EQ(pieces[1].radius, 2.0);
    EXPECT_EQ(pieces[1].x, 10.0);
    EXPECT_EQ(pieces[1].y, 5.0);
    EXPECT_EQ(guiConvertUdefParamArrayToDouble(pieces), (std::vector<double>{0, 0, 0, 10, 5, 2}));
    // On the way back the arc flag decides, not the radius: a piece marked as straight writes 0
    // even though it still holds 3.
    const std::vector<udefparam> flagless{{1.0, 2.0, 3.0, false}};
    EXPECT_EQ(guiConvertUdefParamArrayToDouble(flagless), (std::vector<double>{1, 2, 0}));
}

// These tests change the machine definition, which is shared by the whole process. The controller
// id is saved after the base set-up, and both it and the angle entry of channel 0 are put back
// before the base tear-down.
class ToolSetting : public ExampleToolsLoaded {
protected:
    void SetUp() override
    {
        ExampleToolsLoaded::SetUp();
        saved_ = mchDef().machine.controllerId;
    }
    void TearDown() override
    {
        mchDef().machine.controllerId = saved_;
        mchDef().machine.toolAngles[0] = ToolAngleEntry{};
        ExampleToolsLoaded::TearDown();
    }
    // The tool-setting system of channel 0 as "TOOLANGLE" leaves it for the rotation.
    static void setAngle(double angle)
    {
        ToolAngleEntry& e = mchDef().machine.toolAngles[0];
        e.set = 1;
        e.angle = angle;
        // The matrix is reset each time because the nose test sets three angles in a row on the
        // same entry. It turns by the negated angle, in radians: 90 degrees become -pi / 2.
        slM4x4pReset(&e.matrix);
        slM4x4pRotY(&e.matrix, -angle * kPi / 180.0);
    }
    int32_t saved_ = 0;
};

TEST_F(ToolSetting, NoseNumbersFollowTheControllerAndRotation)
{
    mchDef().machine.controllerId = 13;
    setAngle(-90.0);
    EXPECT_EQ(guiGetToolSettingCoordNose(0, 3), 4);
    EXPECT_EQ(guiGetToolSettingCoordNoseInv(0, 4), 3) << "14 converts back to 3";
    setAngle(90.0);
    EXPECT_EQ(guiGetToolSettingCoordNose(0, 3), 3);
    setAngle(-180.0);
    EXPECT_EQ(guiGetToolSettingCoordNose(0, 1), 4) << "21";
    // Numbers outside the nose range go through both directions unchanged.
    for (long odd : {-1L, 12L}) {
        EXPECT_EQ(guiGetToolSettingCoordNose(0, odd), odd);
        EXPECT_EQ(guiGetToolSettingCoordNoseInv(0, odd), odd);
    }
    // The -180 degree entry is still set at this point. Going there and back must return each nose
    // from 0 to 9, which can hold only if no two of them are sent to the same number.
    mchDef().machine.controllerId = 1;
    for (long nose = 0; nose <= 9; ++nose)
        EXPECT_EQ(guiGetToolSettingCoordNoseInv(0, guiGetToolSettingCoordNose(0, nose)), nose);
    EXPECT_EQ(guiGetToolSettingCoordNose(0, 5), 7);
    EXPECT_EQ(guiGetToolSettingCoordNose(13, 5), 7) << "a channel without a system";
}

TEST_F(ToolSetting, PointsTurnIntoTheSystemAndBack)
{
    const txpos p{1.0, 2.0, 3.0};
    // No system is set yet, so the point must come back as it went in; this relies on TearDown
    // clearing the entry after other tests.
    const txpos unchanged = guiGetToolSettingCoordPos(0, p);
    EXPECT_EQ(unchanged.x, 1.0);
    EXPECT_EQ(unchanged.z, 3.0);
    setAngle(90.0);
    EXPECT_EQ(guiGetToolSettingCoordRotY(0), 90.0);
    tagGUIPackParams block{};
    guiGetToolSettingCoord(0, &block);
    EXPECT_EQ(block.flags[0], 1);
    EXPECT_EQ(block.trailDbls[1], 90.0);
    const txpos turned = guiGetToolSettingCoordPos(0, p);
    // A turn about Y keeps the distance from that axis, here the square root of 1 + 9. At 90
    // degrees x and z change places, so x gets the size 3; its sign is left open, and the inverse
    // below must restore all three coordinates.
    EXPECT_NEAR(std::hypot(turned.x, turned.z), std::hypot(1.0, 3.0), 1e-12);
    EXPECT_NEAR(std::fabs(turned.x), 3.0, 1e-12);
    const txpos back = guiGetToolSettingCoordPosInv(0, turned);
    EXPECT_NEAR(back.x, 1.0, 1e-12);
    EXPECT_NEAR(back.y, 2.0, 1e-12);
    EXPECT_NEAR(back.z, 3.0, 1e-12);
}

TEST_F(ToolSetting, StationsLinkTheirToolHolderAndAttachment)
{
    tagGUIPackParams block{};
    // The block names station 7 and tool 2 and nothing more. The holder 1 expected below therefore
    // has to come from the tool's own entry, and the comparisons are by pointer: the station links
    // to the entries of the magazine's lists, not to copies.
    block.ints[0] = 7;
    block.ints[1] = 2;
    guiAddStation(0, &block);
    tagToolMagazine* magazine = toolChannelRecord(0).magazine;
    const tagToolStation* station = txlGetToolStation(magazine, 7);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->tool, txlExistToolList(magazine, 2, L'T'));
    EXPECT_EQ(station->holder, txlGetHolderList(magazine, 1));
    EXPECT_EQ(station->attachment, nullptr);
    // The check links a station anew to the tool of the station's own number. Station 7 held tool
    // 2, but there is no tool 7, so the link ends up null.
    guiTool_CheckStation(0);
    EXPECT_EQ(txlGetToolStation(magazine, 7)->tool, nullptr) << "no tool numbered 7";

    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    // The start values are ones the call would not produce, which separates written results from
    // untouched ones. Without an attachment the number becomes -1, while the position is not
    // written and keeps its -9.
    long tool = -5, attachment = -5;
    double position[3] = {-9, -9, -9};
    EXPECT_EQ(guiSaveCurStationID(0, &tool, &attachment, position), 0);
    EXPECT_EQ(tool, 1);
    EXPECT_EQ(attachment, -1);
    EXPECT_EQ(position[0], -9.0);
    EXPECT_EQ(guiSaveCurStationID(3, &tool, nullptr, nullptr), -1);
    EXPECT_EQ(guiInitStationVm(0, 1), 0) << "the tool set holds one station at a time";
    EXPECT_EQ(toolChannelRecord(0).station.tool, nullptr);
    EXPECT_EQ(guiInitStationVm(12, 1), 0);
}

class ToolTables : public ExampleToolsLoaded {};

TEST_F(ToolTables, DefaultsByKindTravelWithTheToolFile)
{
    // The defaults are looked up by tool kind and parameter id, and both must be known for a read
    // to succeed.
    double value = 0.0;
    EXPECT_EQ(guiGetToolDefaultParams(90001, 2, &value), -1) << "never set";
    EXPECT_EQ(guiSetToolDefaultParams(90001, 2, 50.0), 0);
    EXPECT_EQ(guiGetToolDefaultParams(90001, 2, &value), 0);
    EXPECT_EQ(value, 50.0);
    EXPECT_EQ(guiGetToolDefaultParams(90001, 57, &value), -1) << "no such id for FLAT";
    EXPECT_EQ(guiGetToolDefaultParams(12345, 1, &value), -1);
    EXPECT_EQ(guiSetToolDefaultParams(12345, 1, 1.0), 0);

    // the drill's point angle is kept as the edge length of its diameter and length
    guiSetToolDefaultParams(90010, 1, 8.0);
    guiSetToolDefaultParams(90010, 2, 70.0);
    guiSetToolDefaultParams(90010, 58, 118.0);
    ASSERT_EQ(guiGetToolDefaultParams(90010, 58, &value), 0);
    EXPECT_NEAR(value, 118.0, 1e-9);

    const double record[20] = {1.5, 2.5};
    // Record 74 is the last one that can be set; 75 is refused.
    EXPECT_EQ(guiSetToolDefineParams(74, record), 0);
    EXPECT_EQ(guiSetToolDefineParams(75, record), -1);
    const std::wstring saved = scratch_.file(L"defaults.tol");
    ASSERT_EQ(guiSaveTolFile(0, saved.c_str()), 0);
    // The table is emptied between saving and loading, and the flag is seen to fall to 0. Without
    // this the values found after the load might just be those still in memory.
    guiResetToolDefineParams();
    wchar_t flag = 9;
    double* values = nullptr;
    ASSERT_EQ(guiGetToolDefineParams(74, &flag, &values), 0);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(guiLoadTolFile(0, saved.c_str(), 0, 0), 0);
    ASSERT_EQ(guiGetToolDefineParams(74, &flag, &values), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(values[1], 2.5);
    ASSERT_EQ(guiGetToolDefaultParams(90001, 2, &value), 0);
    EXPECT_EQ(value, 50.0);
    EXPECT_EQ(guiGetToolDefineParams(-1, &flag, &values), -1);
}

TEST_F(ToolTables, SmallQueriesOfTheDialogs)
{
    // Mode 1 turns the point angle into the height of the drill's tip: half of 8 over the tangent
    // of half of 118 degrees, about 2.403. Mode 3 goes the other way and gets 118 from that
    // height.
    EXPECT_NEAR(guiUpdateDrillParam(1, 8.0, 118.0, 0.0, 70.0), 4.0 / std::tan(59.0 * kPi / 180.0), 1e-9);
    EXPECT_NEAR(guiUpdateDrillParam(3, 8.0, 0.0, 4.0 / std::tan(59.0 * kPi / 180.0), 70.0), 118.0, 1e-9);
    EXPECT_EQ(guiUpdateDrillParam(2, 8.0, 118.0, 2.0, 70.0), 0.0);
    tagGUIPackParams block{};
    guiGetOptimParams(&block);
    // The int slots 35 and 40 carry the bit pattern of a float. They have to be copied byte by
    // byte; a plain conversion would turn the pattern into some large whole number.
    float first, last;
    std::memcpy(&first, &block.ints[35], sizeof first);
    std::memcpy(&last, &block.ints[40], sizeof last);
    EXPECT_EQ(first, 5.0f);
    EXPECT_EQ(last, 3000.0f);
    EXPECT_EQ(block.dbls[22], 1000.0);
    EXPECT_EQ(guiGetMaxOffset(), 10000u);

    wchar_t mill = 9;
    // Clears the current entry, which may still point at a tool from earlier calls, so that both
    // queries meet the case of no selection.
    toolCurrentEntry() = nullptr;
    EXPECT_EQ(guiGetCurToolIsMill(&mill), -1);
    EXPECT_EQ(guiInitCurToollistData(), -1);
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    EXPECT_EQ(guiGetCurToolIsMill(&mill), 0);
    EXPECT_EQ(mill, 1);
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    // Mounting the station gives the tool its solid; this call drops it again, as the next line
    // confirms.
    EXPECT_EQ(guiInitCurToollistData(), 0);
    EXPECT_FALSE(toolCurrentEntry()->IsMillShapeBuilt());
}

} // namespace

namespace {

constexpr int kSize = 200;

// A preview window of the kind drawn into a 200 x 200 headless surface, along -Y and fitted
// to its record: the preview's number and its pixels (rows from the bottom).
struct DrawnPreview {
    std::unique_ptr<PlatDrawSurface> surface;
    long number = -1;
    std::vector<uint8_t> rgba;

    // Returns false just when no headless surface can be made, and the tests then skip themselves.
    // Other failures are recorded as expectations and the drawing goes on.
    bool Draw(long kind)
    {
        std::string error;
        surface = platCreatePbufferSurface(kSize, kSize, &error);
        if (!surface)
            return false;
        number = guiInitPreview(nullptr, surface.get(), kind, kSize, kSize, nullptr);
        EXPECT_EQ(number, 6);
        guiSetPlaneTxView(number, 1); // along -Y
        EXPECT_EQ(guiSetMinMaxPreview(number, 0, kind, 1), 0);
        rgba.resize(size_t{kSize} * kSize * 4);
        // The lock covers the direct GL calls below and is taken after the gui calls, not around
        // them.
        CEngineLockGuard lock;
        EXPECT_TRUE(surface->MakeCurrent());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        surface->Done();
        return true;
    }
    // A pixel that differs from the background (the corner pixel).
    bool Coloured(int x, int row) const
    {
        // Compares red, green and blue with the pixel at the bottom left and ignores alpha. It
        // holds as long as the drawing leaves that corner free. Pixel 3 of row 2, for example,
        // starts at byte (2 * 200 + 3) * 4 = 1612.
        return std::memcmp(rgba.data() + (size_t(row) * kSize + x) * 4, rgba.data(), 3) != 0;
    }
    // The window position of a model point.
    std::array<double, 2> At(const txpos& p) const
    {
        double window[3] = {};
        // The projection needs the open preview, so At must not be called after guiTermPreview.
        // Its second value counts from the bottom, like the rows of the pixels.
        EXPECT_EQ(viewProjectPoint(number, p, window), 0);
        return {window[0], window[1]};
    }
};

// The tool dialog's preview window (kind 64) shows the preview tool on its holder.
TEST_F(ToolPreviews, PreviewWindowShowsTheToolOnItsHolder)
{
    ASSERT_EQ(guiInitPreviewToolData(), 0);
    tagGUIPackParams block{};
    block.ints[2] = block.ints[4] = kToolFlat;
    block.ints[7] = 1; // the example job's STD_HOLDER 40 x 60
    block.dbls[0] = 10.0, block.dbls[1] = 50.0, block.dbls[2] = 20.0;
    guiSetPreviewToolParam((1u << 1) | (1u << 4) | (1u << 8), &block, nullptr, nullptr, nullptr);
    ASSERT_EQ(guiSetPreviewTool(), 0);

    DrawnPreview drawn;
    if (!drawn.Draw(64))
        GTEST_SKIP() << "no headless GL context here";
    // pixels of the row at height z that differ from the background
    auto widthAt = [&](double z, double* pxPerMm) {
        // Two points 10 mm apart at the same height give the scale of the fitted view, so no pixel
        // size has to be assumed.
        const auto centre = drawn.At(txpos{0, 0, z}), side = drawn.At(txpos{10, 0, z});
        *pxPerMm = std::fabs(side[0] - centre[0]) / 10.0;
        const int row = static_cast<int>(centre[1]);
        int count = 0;
        for (int x = 0; x < kSize; ++x)
            count += drawn.Coloured(x, row) ? 1 : 0;
        return count;
    };
    double scale = 0.0;
    // The tool fills the heights 0 to 50 and its holder 50 to 110, so 25 and 80 cut through the
    // middle of each. The scale is required to be above 0.5 because at a much smaller one the
    // tolerance of one pixel would accept nearly any width.
    const int tool = widthAt(25.0, &scale);
    ASSERT_GT(scale, 0.5);
    EXPECT_NEAR(tool, 10.0 * scale, 1.0) << "the tool's diameter";
    const int holder = widthAt(80.0, &scale);
    EXPECT_NEAR(holder, 40.0 * scale, 1.0) << "the holder's diameter";
    EXPECT_EQ(guiTermPreview(drawn.number, 64), 0);
}

using WindowPolygon = std::vector<std::array<double, 2>>;

// Counts the edges that a ray towards larger x crosses; an odd number means inside. The comparison
// of the two heights skips level edges, so the division never has a zero below it, and counts a
// corner shared by two edges once. In a square from 0 to 10 the point (5, 5) crosses just the edge
// at x = 10.
bool inside(const WindowPolygon& polygon, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto &a = polygon[i], &b = polygon[j];
        if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
            in = !in;
    }
    return in;
}

double distanceToEdges(const WindowPolygon& polygon, double x, double y)
{
    double best = 1e300;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto &a = polygon[i], &b = polygon[j];
        const double dx = b[0] - a[0], dy = b[1] - a[1], length2 = dx * dx + dy * dy;
        // The foot of the perpendicular is held within the edge. For an edge from (0,0) to (10,0)
        // and the point (13, 4), t is 1.3 and becomes 1, which gives the distance 5 to the end
        // point. Two equal points in a row have length 0 and are measured as a point.
        const double t = length2 > 0 ? std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - a[0] - t * dx, y - a[1] - t * dy));
    }
    return best;
}

// The insert preview (kind 128) of a CNMG 120408 with its holder, seen along -Y: every
// coloured pixel lies within a pixel of the placed outlines (insert and holder), and every
// pixel more than a pixel inside one of them is coloured.
TEST_F(ToolPreviews, InsertPreviewColoursItsPlacedOutline)
{
    tagGUIPackParams block{};
    ASSERT_NO_FATAL_FAILURE(readLoadedCnmg(block));
    ASSERT_EQ(guiInitPreviewToolData(), 0);
    guiSetPreviewToolParam(kInsertGroups, &block, nullptr, nullptr, nullptr);
    ASSERT_EQ(guiSetPreviewBite(), 0);

    DrawnPreview drawn;
    if (!drawn.Draw(128))
        GTEST_SKIP() << "no headless GL context here";
    const tagBiteShape& shape = *toolPreviewInsert().biteShape;
    std::vector<WindowPolygon> outlines;
    for (const tagBiteViews* line : {shape.viewInsertPlaced, shape.viewOffsetPlaced}) {
        WindowPolygon polygon;
        for (const tagBiteViews* v = line; v; v = v->next)
            polygon.push_back(drawn.At(v->point));
        // Either list may be missing or too short to enclose an area and is then left out. At
        // least one must remain, or the check for blank pixels would have nothing to look at.
        if (polygon.size() >= 3)
            outlines.push_back(polygon);
    }
    ASSERT_FALSE(outlines.empty());

    int coloured = 0, strayed = 0, uncovered = 0;
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x) {
            const double cx = x + 0.5, cy = row + 0.5;
            // Pixels within one pixel of an edge are neither strayed nor uncovered, whichever
            // colour they have, because the rasterizer may decide them either way. Both flags
            // gather over the outlines, so the holder's area counts as well as the insert's.
            bool near = false, deep = false;
            for (const WindowPolygon& polygon : outlines) {
                const bool in = inside(polygon, cx, cy);
                const double d = distanceToEdges(polygon, cx, cy);
                near = near || in || d <= 1.0;
                deep = deep || (in && d > 1.0);
            }
            const bool on = drawn.Coloured(x, row);
            coloured += on ? 1 : 0;
            strayed += on && !near ? 1 : 0;
            uncovered += deep && !on ? 1 : 0;
        }
    // At least a twentieth of the 40000 pixels, so more than 2000, must be coloured.
    EXPECT_GT(coloured, kSize * kSize / 20) << "the fit makes the insert fill the window";
    EXPECT_EQ(strayed, 0) << "pixels outside the outlines";
    EXPECT_EQ(uncovered, 0) << "pixels inside the outlines left blank";
    EXPECT_EQ(guiTermPreview(drawn.number, 128), 0);
}

// A face mill taken from its tool file into the dialog and the preview: its solid, with the
// outline's reference points drawn over it; the point at the insert's reach (24, 0) lies
// beside the round insert, where nothing else is drawn.
TEST_F(ToolPreviews, FaceMillPreviewShowsItsOutlinePoints)
{
    const std::wstring tools = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/facemill.tol");
    ASSERT_GE(guiLoadTolFile(0, tools.c_str(), 0, 0), -1);
    ASSERT_EQ(guiSetNextToolItem(0, 3, 7, nullptr), 0);
    const uint32_t all = 0xFFFFFFFFu;
    tagGUIPackParams block{};
    std::vector<double> tip, shank;
    ASSERT_EQ(guiGetCurToollistData(all, &block, nullptr, &tip, &shank), 0);
    ASSERT_EQ(guiInitPreviewToolData(), 0);
    // The same full mask and the same two lists go from the tool list into the preview, so the
    // face mill's tip and shank travel along with the block.
    guiSetPreviewToolParam(all, &block, nullptr, &tip, &shank);
    ASSERT_EQ(guiSetPreviewTool(), 0);
    ASSERT_NE(toolPreviewShapeTool().edgeShapeEx, nullptr);

    DrawnPreview drawn;
    if (!drawn.Draw(64))
        GTEST_SKIP() << "no headless GL context here";
    // whether anything but the background is drawn within a pixel of (x, 0, z)
    const auto drawnNear = [&](double x, double z) {
        const auto at = drawn.At(txpos{x, 0, z});
        const int col = static_cast<int>(at[0]), row = static_cast<int>(at[1]);
        // Looks at the 3 x 3 pixels round the projected point, since a small mark may fall on a
        // neighbour after rounding down; pixels beyond the window are left out.
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c)
                if (r >= 0 && r < kSize && c >= 0 && c < kSize && drawn.Coloured(c, r))
                    return true;
        return false;
    };
    EXPECT_TRUE(drawnNear(24, 0)) << "the insert's reach";
    EXPECT_TRUE(drawnNear(22, 5)) << "the insert";
    // A point that must stay blank, as proof that the two hits above are not owed to a window
    // coloured throughout.
    EXPECT_FALSE(drawnNear(26, 10)) << "beside the tool";
    EXPECT_EQ(guiTermPreview(drawn.number, 64), 0);
}

} // namespace
