// Turning, panning, zooming and picking a view of the example job, and the posture text
// that brings a view back.
#include "engine/view/view_fixture.h"

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "gui_modelcomp.h"
#include "gui_pick.h"
#include "sl_bass.h"
#include "tilestock/bass_record.h"
#include "tilestock/tile_stock.h"

#include <cmath>
#include "tx_math.h"

namespace {

const txpos kCorners[] = {{0, 0, 0}, {100, 80, 29}, {100, 0, 0}, {0, 80, 29}};

class ViewNavigationTest : public ViewJobTest {
protected:
    void SetUp() override
    {
        ViewJobTest::SetUp();
        if (IsSkipped())
            return;
        view_ = openView();
        ASSERT_EQ(view_, 0);
        ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0);
    }

    std::array<double, 3> projected(const txpos& p)
    {
        std::array<double, 3> w{};
        EXPECT_EQ(viewProjectPoint(view_, p, w.data()), 0);
        return w;
    }

    std::wstring posture()
    {
        wchar_t text[512] = {};
        EXPECT_GT(guiGetPostureTxView(view_, text, 512), 0);
        return text;
    }

    long view_ = -1;
};

TEST_F(ViewNavigationTest, APostureTextBringsBackTheTurnedZoomedPannedView)
{
    ASSERT_EQ(guiRotateTxView(view_, 1, 0, 0), 0);
    ASSERT_EQ(guiRotateTxView(view_, 0, 37, -21), 0);
    ASSERT_EQ(guiRotateTxView(view_, 2, 0, 0), 0);
    ASSERT_EQ(guiZoomTxView(view_, 0, 0, 90), 0);
    ASSERT_EQ(guiScrollKeyTxView(view_, 2, 0), 0);
    const std::wstring saved = posture();
    std::vector<std::array<double, 3>> before;
    for (const txpos& c : kCorners)
        before.push_back(projected(c));

    ASSERT_EQ(guiSetPlaneTxView(view_, 0), 0);
    ASSERT_NE(projected(kCorners[1])[0], before[1][0]);
    ASSERT_EQ(guiSetPostureTxView(view_, saved.c_str()), 0) << platToUtf8(saved);
    for (size_t i = 0; i < before.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(projected(kCorners[i])[static_cast<size_t>(k)], before[i][static_cast<size_t>(k)], 1e-9);
    EXPECT_EQ(posture(), saved);
}

TEST_F(ViewNavigationTest, MalformedPostureTextsLeaveTheViewUnchanged)
{
    const std::wstring saved = posture();
    for (const wchar_t* text : {L"", L"v2;3;0,0,0;0,0;1,1,1,0,0,0;1", L"v1;3;0,0;0,0;1,1,1,0,0,0;1",
                                L"v1;4;0,0,0;0,0;1,1,1,0,0,0;1", L"v1;3;0,0,0;0,0;1,1,1,0,0,0;0",
                                L"v1;3;0,0,0;0,0;1,1,1,0,0,0;1;", L"v1;3;nan,0,0;0,0;1,1,1,0,0,0;1",
                                L"v1;3;0,0,0;0,0;0,0,0,1,1,1;1", L"v1;3;0,0,0;0,0;1,1,1,0,0,0;1e999"})
        EXPECT_EQ(guiSetPostureTxView(view_, text), -1) << platToUtf8(text);
    EXPECT_EQ(posture(), saved);
    wchar_t tiny[8];
    EXPECT_EQ(guiGetPostureTxView(view_, tiny, 8), -1);
    EXPECT_EQ(guiGetPostureTxView(9, tiny, 8), -1);
}

TEST_F(ViewNavigationTest, DragsTurnByTheirDeltasAndALostEndDoesNotBlockARun)
{
    const std::wstring before = posture();
    EXPECT_EQ(guiRotateTxView(view_, 0, 0, 0), -1) << "no delta";
    EXPECT_EQ(guiScrollKeyTxView(view_, 0, 0), -1);
    EXPECT_EQ(posture(), before);
    ASSERT_EQ(guiRotateTxView(view_, 1, 0, 0), 0);
    ASSERT_EQ(guiRotateTxView(view_, 0, 4, 0), 0);
    // the drag's end never comes: the run still takes the lock and cuts
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    EXPECT_LT(jobStockVolume(), job_.stockVolume() - 0.9 * job_.cutVolume());
    // 4 pixels across 400 turn the view 4.5 degrees about its Z axis
    ASSERT_EQ(guiSetPlaneTxView(view_, 0), 0);
    const std::array<double, 3> origin = projected({50, 40, 0}), east = projected({60, 40, 0});
    ASSERT_EQ(guiRotateTxView(view_, 0, 4, 0), 0);
    const std::array<double, 3> origin2 = projected({50, 40, 0}), east2 = projected({60, 40, 0});
    const double a1 = std::atan2(east[1] - origin[1], east[0] - origin[0]);
    const double a2 = std::atan2(east2[1] - origin2[1], east2[0] - origin2[0]);
    EXPECT_NEAR(std::fabs(a2 - a1) * 180 / kPi, 4.5, 1e-6);
}

// While a drag turns the view, the stock is drawn fast as its coarse outline, in the same
// place; the drag's end draws the stock image again.
TEST_F(ViewNavigationTest, ADragDrawsTheStocksOutlineUntilItEnds)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetShowToolPath(view_, 0x20), 0); // the stock alone
    const Picture still = surfacePixels();
    const Rgb background = still.at(1, 1);
    const auto compare = [&](const Picture& other, long* changed, long* moved) {
        *changed = *moved = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                *changed += other.at(x, y) != still.at(x, y);
                *moved += (other.at(x, y) == background) != (still.at(x, y) == background);
            }
    };
    ASSERT_EQ(guiRotateTxView(view_, 1, 0, 0), 0);
    ASSERT_EQ(guiRotateTxView(view_, 0, 8, 0), 0);
    ASSERT_EQ(guiRotateTxView(view_, 0, -8, 0), 0); // back where it started
    long changed = 0, moved = 0, stock = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            stock += still.at(x, y) != background;
    compare(surfacePixels(), &changed, &moved);
    EXPECT_GT(changed, stock / 10) << "the outline, not the stock image";
    EXPECT_LT(moved, stock / 20) << "the outline covers what the stock covers";
    ASSERT_EQ(guiRotateTxView(view_, 2, 0, 0), 0);
    compare(surfacePixels(), &changed, &moved);
    EXPECT_EQ(changed, 0) << "the drag's end draws the stock image again";
}

TEST_F(ViewNavigationTest, AZoomDragScalesTheVisibleExtentByItsDelta)
{
    // {vertical delta, how much larger the box looks}: 1 - d / 100 of the extent, at least 0.3
    const std::array<double, 2> cases[] = {{40, 1 / 0.6}, {-50, 1 / 1.5}, {90, 1 / 0.3}, {500, 1 / 0.3}};
    for (const auto& [delta, magnified] : cases) {
        ASSERT_EQ(guiSetPlaneTxView(view_, 0), 0);
        const auto width = [&] { return projected(kCorners[1])[0] - projected(kCorners[0])[0]; };
        const double before = width();
        ASSERT_EQ(guiZoomTxView(view_, 0, 0, static_cast<long>(delta)), 0);
        EXPECT_NEAR(width() / before, magnified, 1e-6) << delta; // the view keeps floats
    }
}

TEST_F(ViewNavigationTest, PicksNeedPickBitsAndAPointInTheWindow)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    EXPECT_EQ(guiPickTxView(view_, 0x100, 200, 150), -3906);
    EXPECT_EQ(allMessageCodes().back(), -3906);
    for (const auto& p : {std::array<long, 2>{-1, 10}, {10, -1}, {kWidth, 10}, {10, kHeight}})
        EXPECT_EQ(guiPickTxView(view_, 0x10000, p[0], p[1]), -1);
    EXPECT_EQ(guiPickTxView(9, 0x10000, 10, 10), -1);
    EXPECT_EQ(guiPickTxView(view_, 0x10000, 2, 2), 0) << "the background";
    long work = 0;
    EXPECT_EQ(guiGetPickTxView(view_, &work, nullptr, nullptr), -1);

    // The pocket floor's centre and a point of the faced top give the stock's height there,
    // within one height unit and a tile.
    const SLbass* stock = wrkTileBassOf(0);
    ASSERT_NE(stock, nullptr);
    const double tolerance = stock->pTiles->dZStep + slGetBassTileSize(stock);
    for (const txpos& at : {txpos{50, 40, 24}, txpos{20, 20, 29}}) {
        const std::array<double, 3> w = projected(at);
        EXPECT_GT(guiPickTxView(view_, 0x10000, static_cast<long>(w[0]), kHeight - 1 - static_cast<long>(w[1])), 0);
        double z = 0;
        ASSERT_EQ(guiGetPickTxView(view_, &work, nullptr, &z), 0);
        EXPECT_EQ(work, 0);
        EXPECT_NEAR(z, at.z, tolerance) << at.x << "," << at.y;
    }
}

// A second work floats above the first one's pocket: a click where both show picks the one
// nearer the viewer, whatever its number; a click beside it the first work's top.
TEST_F(ViewNavigationTest, APickWhereTwoWorksOverlapTakesTheNearerOne)
{
    ASSERT_EQ(jobBuildBoxWork(1, {20, 20, 10}, {40, 30, 45}, jobTestFineness()), 0);
    ASSERT_NE(wrkTileBassOf(1), nullptr);
    ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0); // fitted to both works
    const struct {
        txpos at;
        long work;
    } cases[] = {{{50, 40, 55}, 1}, {{45, 35, 55}, 1}, {{10, 10, 30}, 0}};
    for (const auto& c : cases) {
        const std::array<double, 3> w = projected(c.at);
        ASSERT_GT(guiPickTxView(view_, 0x10000, static_cast<long>(w[0]), kHeight - 1 - static_cast<long>(w[1])), 0);
        long work = -1;
        double z = 0;
        ASSERT_EQ(guiGetPickTxView(view_, &work, nullptr, &z), 0);
        EXPECT_EQ(work, c.work) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(z, c.at.z, 1) << c.at.x << "," << c.at.y;
    }
}

// The project's view-selection switch: a view that shows one work fits and turns about that
// work's box (its middle comes to the window's middle), otherwise about all works' box. Work
// 0 is the example's 100 x 80 x 29 stock at the origin; work 1 a 40 x 30 x 45 box beside it.
TEST_F(ViewNavigationTest, TheViewSelectionSwitchFitsAViewToTheOneWorkItShows)
{
    ASSERT_EQ(jobBuildBoxWork(1, {40, 30, 45}, {200, 0, 0}, jobTestFineness()), 0);
    const auto setSwitch = [](bool on) {
        tagGUIPackParams block{};
        block.ints[0] = on ? 0x100 : 0;
        block.ints[1] = 0x100;
        guiSetSimSetting(17, &block, false);
    };
    const txpos workOneMiddle{220, 15, 22.5}, bothMiddle{120, 40, 22.5};
    const struct {
        bool on;
        long shown;
        txpos middle;
    } cases[] = {{true, 1, workOneMiddle}, {false, 1, bothMiddle}, {true, -1, bothMiddle}};
    for (const auto& c : cases) {
        setSwitch(c.on);
        ASSERT_EQ(guiSetShowWorkID(view_, c.shown), 0);
        ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0);
        const std::array<double, 3> w = projected(c.middle);
        EXPECT_NEAR(w[0], kWidth / 2.0, 2) << c.on << " " << c.shown;
        EXPECT_NEAR(w[1], kHeight / 2.0, 2) << c.on << " " << c.shown;
    }
    setSwitch(false);
}

// The rubber band is drawn over the view while it is open; the model comparison's area is
// the box of the stock surfaces the band holds.
TEST_F(ViewNavigationTest, TheRubberBandIsDrawnAndGivesTheBoxOfTheStockInside)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const Picture plain = surfacePixels();
    txpos c1{-1, -1, -1}, c2{-1, -1, -1};
    guiGetRubberBandAreaModelComp(view_, &c1, &c2);
    EXPECT_EQ(c1.x, -1) << "no band: the corners stay";
    EXPECT_EQ(guiDrawRubberBandTxView(view_, 10, 10), -1) << "no band to draw";

    ASSERT_EQ(guiBeginRubberBandTxView(view_, 1, 1), 0);
    EXPECT_EQ(guiDrawRubberBandTxView(view_, 1, 1), -1) << "the corner has not moved";
    guiGetRubberBandAreaModelComp(view_, &c1, &c2);
    EXPECT_EQ(c1.x, -1) << "a band over the background only";
    ASSERT_EQ(guiDrawRubberBandTxView(view_, kWidth - 2, kHeight - 2), 0);
    const Picture banded = surfacePixels();
    EXPECT_EQ(banded.at(kWidth - 2, kHeight / 2), (Rgb{255, 255, 255})) << "the band's right edge";
    EXPECT_NE(banded.rgba, plain.rgba);

    guiGetRubberBandAreaModelComp(view_, &c1, &c2);
    const double slack = 1.5; // a tile and a pixel
    EXPECT_NEAR(c1.x, 0, slack);
    EXPECT_NEAR(c1.y, 0, slack);
    EXPECT_NEAR(c2.x, 100, slack);
    EXPECT_NEAR(c2.y, 80, slack);
    EXPECT_NEAR(c2.z, 29, slack) << "the faced top";
    EXPECT_LT(c1.z, 1) << "the sides reach the bottom";

    // half the window wide from the left: the box stops short of the stock's far end
    ASSERT_EQ(guiBeginRubberBandTxView(view_, 0, 0), 0);
    ASSERT_EQ(guiDrawRubberBandTxView(view_, kWidth / 2, kHeight - 1), 0);
    txpos h1{}, h2{};
    guiGetRubberBandAreaModelComp(view_, &h1, &h2);
    EXPECT_NEAR(h1.x, 0, slack);
    EXPECT_LT(h2.x, c2.x - 5);

    ASSERT_EQ(guiEndRubberBandTxView(view_), 0);
    EXPECT_EQ(surfacePixels().rgba, plain.rgba) << "the band is gone";
    EXPECT_EQ(guiBeginRubberBandTxView(5, 0, 0), -1);
    EXPECT_EQ(guiEndRubberBandTxView(9), -1);
}

// An area zoom brings the band's contents to fill the window: the world point under the
// band's middle comes to the window's middle, the band's width to the window's.
TEST_F(ViewNavigationTest, AnAreaZoomFillsTheWindowWithTheBand)
{
    const txpos a{20, 20, 29}, b{60, 50, 29};
    const auto pa = projected(a), pb = projected(b);
    const auto top = [&](double y) { return static_cast<long>(kHeight - 1 - y); };
    ASSERT_EQ(guiBeginRubberBandTxView(view_, static_cast<long>(pa[0]), top(pa[1])), 0);
    EXPECT_EQ(guiAreaZoomTxView(view_, static_cast<long>(pa[0]) + 10, top(pa[1]) + 5), 0) << "a band too small";
    const std::wstring unchanged = posture();
    ASSERT_EQ(guiAreaZoomTxView(view_, static_cast<long>(pb[0]), top(pb[1])), 0);
    EXPECT_NE(posture(), unchanged);
    const double bandW = std::fabs(pb[0] - pa[0]), bandH = std::fabs(pb[1] - pa[1]);
    const double scale = std::min(kWidth / bandW, kHeight / bandH);
    const auto qa = projected(a), qb = projected(b);
    EXPECT_NEAR(std::fabs(qb[0] - qa[0]), bandW * scale, 3);
    EXPECT_NEAR((qa[0] + qb[0]) / 2, kWidth / 2.0, 3);
    EXPECT_NEAR((qa[1] + qb[1]) / 2, kHeight / 2.0, 3);
    EXPECT_EQ(guiAreaZoomTxView(7, 0, 0), -1);
}

} // namespace
