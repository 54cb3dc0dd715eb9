// The tool path's line colouring: the band a value falls in whatever order the thresholds
// were given in, the settings reaching the drawing only once applied, and the feed and load
// of each step kept through the path.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/view/view_fixture.h"
#include "gui_types.h"
#include "gui_view.h"
#include "view/line_colours.h"
#include "view/tool_path.h"

namespace {

TEST(LineColourBands, AValueCountsTheThresholdsAtOrBelowIt)
{
    struct Case {
        std::array<double, 4> thresholds;
        double value;
        int band;
    };
    const Case cases[] = {
        {{10, 20, 30, 40}, 5, 0},  {{10, 20, 30, 40}, 10, 1}, {{10, 20, 30, 40}, 35, 3},
        {{10, 20, 30, 40}, 99, 4}, {{40, 30, 20, 10}, 25, 2}, {{0, 0, 0, 0}, 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewLineColourBand(c.thresholds, c.value), c.band) << c.value;
}

TEST(LineColourModes, SettingsReachTheDrawingOnlyOnceApplied)
{
    ASSERT_EQ(guiSetLineColorMode(kLineColourByKind), 0);
    ASSERT_EQ(guiUpdateLineColor(), 0);
    EXPECT_EQ(guiSetLineColorMode(3), -1);
    EXPECT_EQ(guiGetLineColorMode(), kLineColourByKind);
    tagGUIPackParams bands{};
    bands.dbls[0] = 5, bands.dbls[1] = 1, bands.dbls[2] = 7, bands.dbls[3] = 2;
    ASSERT_EQ(guiSetDistributionL(&bands), 0);
    ASSERT_EQ(guiSetLineColorMode(kLineColourByLoad), 0);
    EXPECT_EQ(viewAppliedLineColouring().mode, kLineColourByKind);
    ASSERT_EQ(guiUpdateLineColor(), 0);
    const LineColouring applied = viewAppliedLineColouring();
    EXPECT_EQ(applied.mode, kLineColourByLoad);
    EXPECT_EQ(applied.loadThresholds, (std::array<double, 4>{5, 1, 7, 2})) << "kept as given";
    viewResetLineColours();
    EXPECT_EQ(viewAppliedLineColouring().mode, kLineColourByKind);
    EXPECT_EQ(viewAppliedLineColouring().loadThresholds, (std::array<double, 4>{}));
}

// A path whose later steps carry a load: the earlier ones come back without one, and the
// load range and feed range are those of the cutting steps only.
TEST(LineColourPath, EachStepKeepsItsFeedAndLoad)
{
    viewResetToolPath();
    const std::vector<ToolPathPoint> steps = {
        {{0, 0, 0}, 5, -1, 1, -1, -1, 1, 5000, -1}, {{1, 0, 0}, 3, -1, 1, -1, -1, 2, 300, -1},
        {{2, 0, 0}, 3, -1, 1, -1, -1, 2, 300, 12.5f}, {{3, 0, 0}, 3, -1, 1, -1, -1, 2, 900, 40},
    };
    for (const ToolPathPoint& s : steps)
        viewAddToolPathPoint(s);
    std::vector<ToolPathPoint> back;
    viewForEachToolPathBlock([&back](const ToolPathBlock& block) {
        back.insert(back.end(), block.points.begin(), block.points.end());
    });
    ASSERT_EQ(back.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(back[i].feed, steps[i].feed) << i;
        EXPECT_EQ(back[i].load, steps[i].load) << i;
    }
    EXPECT_EQ(guiCheckDistributionF(), 1);
    EXPECT_EQ(guiCheckDistributionL(), 1);
    tagGUIPackParams range{};
    ASSERT_EQ(guiGetDistributionF(&range), 0);
    EXPECT_EQ(range.dbls[4], 300);
    EXPECT_EQ(range.dbls[5], 900);
    ASSERT_EQ(guiGetDistributionL(&range), 0);
    EXPECT_EQ(range.dbls[4], 40);
    viewResetToolPath();
    EXPECT_EQ(guiCheckDistributionF(), 0);
}

} // namespace

namespace {

// The example job's facing pass at F1200 drawn in the top feed band's colour once the bands
// are applied, in the move-kind colour before.
class LineColourDrawing : public ViewJobTest {};

TEST_F(LineColourDrawing, TheFacingPassIsDrawnInItsFeedBandsColour)
{
    const txpos facing{50, 0, 29}; // "G01 X110. F1200." at Y0
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const auto at = shownAt(view, facing);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_TRUE(surfacePixels().near(at[0], at[1], Rgb{0, 255, 255}));

    tagGUIPackParams bands{};
    bands.dbls[0] = 200, bands.dbls[1] = 400, bands.dbls[2] = 800, bands.dbls[3] = 1000;
    ASSERT_EQ(guiSetDistributionF(&bands), 0);
    ASSERT_EQ(guiSetLineColorMode(kLineColourByFeed), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_TRUE(surfacePixels().near(at[0], at[1], Rgb{0, 255, 255})) << "not applied yet";
    ASSERT_EQ(guiUpdateLineColor(), 0);
    std::array<uint32_t, 6> colours{};
    ASSERT_EQ(guiGetDistributionColorF(colours.data(), 6), 0);
    const uint32_t top = colours[4];
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_TRUE(surfacePixels().near(at[0], at[1], Rgb{static_cast<uint8_t>(top & 0xFF),
                                                       static_cast<uint8_t>((top >> 8) & 0xFF),
                                                       static_cast<uint8_t>((top >> 16) & 0xFF)}));
    viewResetLineColours();
}

} // namespace
