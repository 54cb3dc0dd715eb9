// The views' background and tool colours as the options hand them over: one colour or a
// gradient across or up the view, on the views open and the ones opened later, read back
// as set; the settings file's texts read as the colours they name.
#include "engine/view/view_fixture.h"

#include "engine_status_codes.h"
#include "gui_engine.h"
#include "gui_view_colours.h"
#include "view/view_colours.h"

namespace {

tagGUIPackParams colourBlock(int16_t mode, const Rgb& first, const Rgb& second)
{
    tagGUIPackParams p{};
    p.flags[0] = mode;
    for (int c = 0; c < 3; ++c) {
        p.flags[1 + c] = static_cast<int16_t>(first[static_cast<size_t>(c)]);
        p.flags[4 + c] = static_cast<int16_t>(first[static_cast<size_t>(c)]);
        p.flags[7 + c] = static_cast<int16_t>(second[static_cast<size_t>(c)]);
    }
    p.flags[10] = 0;
    p.flags[11] = 0;
    p.flags[12] = 2;
    return p;
}

class ViewColoursTest : public ViewJobTest {
protected:
    void TearDown() override
    {
        viewColourSettings() = ViewColourSettings{};
        ViewJobTest::TearDown();
    }
    // Whether the colour's red is within a few steps of red.
    static bool redNear(const Rgb& colour, int red) { return std::abs(colour[0] - red) <= 3; }
};

TEST_F(ViewColoursTest, TheBackgroundIsOneColourOrAGradientAcrossOrUp)
{
    ASSERT_EQ(openView(), 0);
    const Rgb blue{10, 20, 200};
    tagGUIPackParams p = colourBlock(0, blue, {0, 0, 0});
    ASSERT_EQ(guiSetSimSetting(7, &p, false), 0);
    ASSERT_EQ(guiDrawTxView(0), 0);
    EXPECT_EQ(surfacePixels().at(1, 1), blue);

    p = colourBlock(1, {0, 0, 0}, {200, 0, 0}); // left to right
    ASSERT_EQ(guiSetSimSetting(7, &p, false), 0);
    ASSERT_EQ(guiDrawTxView(0), 0);
    Picture picture = surfacePixels();
    EXPECT_TRUE(redNear(picture.at(0, 1), 0)) << picture.at(0, 1)[0];
    EXPECT_TRUE(redNear(picture.at(kWidth - 1, 1), 200)) << picture.at(kWidth - 1, 1)[0];
    EXPECT_TRUE(redNear(picture.at(0, kHeight - 1), 0)) << "the same at the bottom";

    p = colourBlock(2, {0, 0, 0}, {200, 0, 0}); // bottom to top
    ASSERT_EQ(guiSetSimSetting(7, &p, false), 0);
    ASSERT_EQ(guiTermTxView(0), 0);
    ASSERT_EQ(openView(), 0) << "a view opened later takes the background";
    ASSERT_EQ(guiDrawTxView(0), 0);
    picture = surfacePixels();
    EXPECT_TRUE(redNear(picture.at(1, kHeight - 1), 0)) << picture.at(1, kHeight - 1)[0];
    EXPECT_TRUE(redNear(picture.at(1, 0), 200)) << picture.at(1, 0)[0];
    EXPECT_TRUE(redNear(picture.at(kWidth - 1, 0), 200)) << "the same at the right";
}

TEST_F(ViewColoursTest, TheSettingsReadBackAsSetWithinTheirRanges)
{
    tagGUIPackParams p = colourBlock(2, {300, -5, 7}, {1, 2, 3});
    p.flags[10] = 12;
    p.flags[11] = 40; // beyond the palette: its last colour
    p.ints[0] = 1;
    ASSERT_EQ(guiSetSimSetting(7, &p, false), 0);
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetSimSetting(7, &back), 0);
    const int16_t expected[] = {2, 255, 0, 7, 255, 0, 7, 1, 2, 3, 12, 12, 2};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(back.flags[i], expected[i]) << i;
    EXPECT_EQ(back.ints[0], 1);
    EXPECT_EQ(viewToolColourIndex(0, 140), 12) << "the chosen colours replace the tool's own";
    EXPECT_EQ(viewToolColourIndex(2, 2), 2);

    back.ints[0] = 0;
    back.flags[0] = 9; // no such mode: one colour
    ASSERT_EQ(guiSetSimSetting(7, &back, false), 0);
    EXPECT_EQ(viewColourSettings().backMode, 0);
    EXPECT_EQ(viewToolColourIndex(0, 140), 140) << "the tool's own colour again";
}

// The tool colours set on their own read back through the colour exchange, held to the
// palette, and leave the background as it was.
TEST_F(ViewColoursTest, ToolColoursSetOnTheirOwn)
{
    tagGUIPackParams p = colourBlock(1, {10, 20, 30}, {40, 50, 60});
    ASSERT_EQ(guiSetSimSetting(7, &p, false), 0);
    guiSetToolColor(1, 4, 40, -3);
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetSimSetting(7, &back), 0);
    const int16_t expected[] = {1, 10, 20, 30, 10, 20, 30, 40, 50, 60, 4, 12, 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(back.flags[i], expected[i]) << i;
    EXPECT_EQ(back.ints[0], 1);
    EXPECT_EQ(viewToolColourIndex(0, 140), 4);
    guiSetToolColor(7, 4, 5, 6); // no such scheme: the tools' own colours
    EXPECT_EQ(viewToolColourIndex(0, 140), 140);
}

TEST_F(ViewColoursTest, TheSettingsFilesTextsNameTheBackground)
{
    const struct {
        long kind;
        const wchar_t* text;
        long result;
    } cases[] = {
        {0, L"1", 0}, {1, L"10:20:30", 0}, {2, L"1 : 2 : 3", 0}, {3, L"300:0:9", 0},
        {1, L"10:20", -1}, {2, L"a:b:c", -1}, {0, L"", -1}, {4, L"1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guiSetViewBackColor(c.kind, c.text), c.result) << c.kind << " " << c.text;
    const ViewColourSettings& s = viewColourSettings();
    EXPECT_EQ(s.backMode, 1);
    EXPECT_EQ((Rgb{s.simple[0], s.simple[1], s.simple[2]}), (Rgb{10, 20, 30}));
    EXPECT_EQ((Rgb{s.gradient1[0], s.gradient1[1], s.gradient1[2]}), (Rgb{1, 2, 3}));
    EXPECT_EQ((Rgb{s.gradient2[0], s.gradient2[1], s.gradient2[2]}), (Rgb{255, 0, 9}));
    EXPECT_EQ(guiSetViewBackColor(1, nullptr), -1);
}

} // namespace

namespace {

// The mark and point sizes from the settings file: a size of 0 or less keeps the one held,
// and they read back through the view size exchange the options page uses.
TEST_F(ViewColoursTest, ViewShowSizeKeepsOnlySizesAboveZero)
{
    EXPECT_EQ(guiSetViewShowSize(nullptr, 0), kEngFailed);
    tagGUIPackParams saved{};
    guiGetSimSetting(21, &saved);
    const struct {
        int32_t mark, point, wantMark, wantPoint;
    } cases[] = {{14, 3, 14, 3}, {0, -3, 14, 3}, {12, 2, 12, 2}};
    for (const auto& c : cases) {
        tagGUIPackParams block{};
        block.ints[0] = c.mark;
        block.ints[1] = c.point;
        EXPECT_EQ(guiSetViewShowSize(&block, 0), 0);
        tagGUIPackParams read{};
        guiGetSimSetting(21, &read);
        EXPECT_EQ(read.ints[0], c.wantMark) << c.mark;
        EXPECT_EQ(read.ints[1], c.wantPoint) << c.point;
    }
    guiSetSimSetting(21, &saved, false);
}

TEST_F(ViewColoursTest, HolderDisplaySwitchesReadBackAsSet)
{
    txHolderDdabuf3Setting saved;
    guiGetHolderDdabuf3Setting(saved);
    guiDisableHolderDdabuf3(1);
    guiEnableShowHolderDdabuf3(5);
    guiSetOptionHolderDdabuf3(0, 0);
    guiSetOptionHolderDdabuf3(1, 1);
    guiSetOptionHolderDdabuf3(2, 1); // no such option
    guiSetMeshHolderDdabuf3(0.5);
    guiSetMeshHolderDdabuf3(-1.0); // kept only above 0
    guiSetHolderCol3Classic(3);
    txHolderDdabuf3Setting read;
    guiGetHolderDdabuf3Setting(read);
    EXPECT_EQ(read.enabled, 0);
    EXPECT_EQ(read.shown, 1);
    EXPECT_EQ(read.options, 0x2u);
    EXPECT_DOUBLE_EQ(read.mesh, 0.5);
    EXPECT_EQ(read.classic, 1);
    guiDisableHolderDdabuf3(saved.enabled ? 0 : 1);
    guiEnableShowHolderDdabuf3(saved.shown);
    guiSetOptionHolderDdabuf3(0, saved.options & 0x1);
    guiSetOptionHolderDdabuf3(1, saved.options & 0x2);
    guiSetHolderCol3Classic(saved.classic);
}

} // namespace
