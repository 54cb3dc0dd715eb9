// The holes a run recorded, in the view: drawn only while the hole display is on, green and
// the current hole red; a pick on a hole makes it the current hole the hole report reads.
#include "engine/view/view_fixture.h"

#include <algorithm>
#include <cmath>

#include "analysis/hole_list.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "gui_hole.h"
#include "gui_pick.h"
#include "motion/motion_state.h"
#include "view/pick_list.h"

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

// A picked hole lists the passes that drilled it, replayed from the run's records: the
// spot drill's and then the peck drill's (its pecks one pass), each with its tool, feed,
// speed and block; the centre hole only the peck drill's.
TEST_F(ViewJobTest, APickedHoleListsThePassesThatDrilledIt)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    guiSetHoleCheck(1);
    ASSERT_EQ(jobRun(platFromUtf8(TX_EXAMPLES_DIR "/holes.nc")), 0);
    guiSetShowHole(1);
    ASSERT_EQ(guiInitPickTxView(kHolePickMode), 0);
    struct Pass {
        int32_t tool;
        double feed, speed;
        const wchar_t* block;
    };
    const Pass spot{2, 200, 1200, L"G99 G81 X20. Y20. R32. Z28. F200."};
    const struct Case {
        double x, y;
        std::vector<Pass> passes;
    } cases[] = {
        {20, 20, {spot, {3, 150, 900, L"G98 G83 X20. Y20. R32. Z15. Q5. F150."}}},
        {50, 40, {{3, 150, 900, L"X50. Y40."}}},
    };
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    for (const Case& c : cases) {
        const auto hole = std::find_if(holes.begin(), holes.end(), [&](const HoleRecord& h) {
            const txpos e = HoleList::Entrance(h);
            return std::fabs(e.x - c.x) < 1e-3 && std::fabs(e.y - c.y) < 1e-3;
        });
        ASSERT_NE(hole, holes.end());
        ASSERT_EQ(guiDrawTxView(view), 0);
        const auto at = shownAt(view, HoleList::Entrance(*hole));
        ASSERT_EQ(guiPickTxView(view, kHolePickMode, at[0], at[1]), 1);
    }
    int32_t count = 0;
    ASSERT_EQ(guiGetPickInfo(nullptr, &count), 0);
    ASSERT_EQ(count, 2);
    const RunTotals totals = motRunTotals();
    const double volume = jobStockVolume();
    EXPECT_EQ(guiBuildPickDetail(), 2);
    EXPECT_EQ(motRunTotals().cutLength, totals.cutLength);
    EXPECT_DOUBLE_EQ(jobStockVolume(), volume) << "the replay cuts nothing";
    EXPECT_EQ(holes.size(), 5u) << "and records no hole";
    for (long i = 0; i < count; ++i) {
        const Case& c = cases[i];
        int32_t n[3] = {}, passes = -1;
        double e[11] = {};
        txpos q[8] = {};
        ASSERT_EQ(guiGetPickDetail(i, nullptr, nullptr, n, e, q), 0);
        EXPECT_EQ(n[1] & 1, 1) << "the element has a hole";
        EXPECT_NEAR(q[3].x, c.x, 1e-3);
        EXPECT_NEAR(q[3].y, c.y, 1e-3);
        ASSERT_EQ(guiGetPickHole(i, &passes), 0);
        ASSERT_EQ(passes, static_cast<int32_t>(c.passes.size())) << c.x;
        for (int32_t k = 0; k < passes; ++k) {
            const Pass& want = c.passes[k];
            int32_t tool = 0;
            double feed = 0, speed = 0;
            wchar_t block[512] = {}, name[512] = {};
            ASSERT_EQ(guiGetPickHoleDetail(i, k, &tool, &feed, &speed, block, name), 0);
            EXPECT_EQ(tool, want.tool) << c.x << " pass " << k;
            EXPECT_DOUBLE_EQ(feed, want.feed) << c.x << " pass " << k;
            EXPECT_DOUBLE_EQ(speed, want.speed) << c.x << " pass " << k;
            EXPECT_EQ(std::wstring(block), want.block) << c.x << " pass " << k;
            EXPECT_NE(name[0], 0) << "the tool's name or the stand-in";
        }
        int32_t tool = -7;
        EXPECT_EQ(guiGetPickHoleDetail(i, passes, &tool, nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(tool, -7) << "past the last pass nothing is written";
    }
    EXPECT_EQ(guiGetPickHole(count, &count), -1);

    // the replay left the motion where the records end: no block runs until the reset
    contexec();
    const MessageNode* newest = msgList() ? msgList()->first : nullptr;
    while (newest && newest->next)
        newest = newest->next;
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->msg.code, -3930);
    treset_sw(0);
    EXPECT_EQ(engRunState().runBlocked, 0);
    guiSetShowHole(0);
    guiSetHoleCheck(0);
}

} // namespace
