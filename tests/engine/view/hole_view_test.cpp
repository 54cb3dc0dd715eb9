// The holes a run recorded, in the view: drawn only while the hole display is on, green and
// the current hole red; a pick on a hole makes it the current hole the hole report reads.
#include "engine/view/view_fixture.h"

#include "analysis/hole_list.h"
#include "gui_hole.h"

namespace {

constexpr long kHolePickMode = 0x400000;
const Rgb kHoleColour{0, 200, 0}, kCurrentHoleColour{255, 0, 0};

TEST_F(ViewJobTest, ShownHolesAreDrawnAndAPickMakesOneTheCurrentHole)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    guiSetHoleCheck(1);
    ASSERT_EQ(jobRun(platFromUtf8(TX_EXAMPLES_DIR "/holes.nc")), 0);
    long count = 0;
    ASSERT_EQ(guiGetHoleCount(0, &count), 0);
    ASSERT_EQ(count, 5) << "four corners and the centre";
    std::vector<std::array<int, 2>> entrances;
    for (const HoleRecord& hole : holHoleList().Holes())
        entrances.push_back(shownAt(view, HoleList::Entrance(hole)));
    auto drawnAt = [&](size_t hole, const Rgb& colour) {
        EXPECT_EQ(guiDrawTxView(view), 0);
        return surfacePixels().near(entrances[hole][0], entrances[hole][1], colour, 2);
    };
    EXPECT_FALSE(drawnAt(2, kHoleColour)) << "the display starts off";

    guiSetShowHole(1);
    for (size_t i = 0; i < entrances.size(); ++i)
        EXPECT_TRUE(drawnAt(i, kHoleColour)) << i;

    EXPECT_EQ(guiPickTxView(view, kHolePickMode, entrances[2][0], entrances[2][1]), 1);
    long current = -1;
    ASSERT_EQ(guiGetCurHoleIndex(&current, 0), 0);
    EXPECT_EQ(current, 2);
    EXPECT_TRUE(drawnAt(2, kCurrentHoleColour));
    EXPECT_FALSE(drawnAt(2, kHoleColour));
    EXPECT_TRUE(drawnAt(3, kHoleColour));
    // a pick far from every hole leaves the current hole
    EXPECT_EQ(guiPickTxView(view, kHolePickMode, 2, 2), 0);
    ASSERT_EQ(guiGetCurHoleIndex(&current, 0), 0);
    EXPECT_EQ(current, 2);

    guiSetShowHole(0);
    EXPECT_FALSE(drawnAt(2, kCurrentHoleColour));
    EXPECT_FALSE(drawnAt(3, kHoleColour));
    guiPickTxView(view, kHolePickMode, entrances[4][0], entrances[4][1]); // the stock under it is hit
    ASSERT_EQ(guiGetCurHoleIndex(&current, 0), 0);
    EXPECT_EQ(current, 2) << "hidden holes are not picked";
    guiSetHoleCheck(0);
}

} // namespace
