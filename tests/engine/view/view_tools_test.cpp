// The view tools over the example job: previews in views 6 to 8 with their items, measuring
// the cut stock through a pick, the STL view's export, the ruler and the test-log folder.
#include "engine/view/view_fixture.h"

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "gui_measure.h"
#include "work/stl_view_file.h"

#include <cmath>

namespace {

double distance(const double* a, const double* b) { return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])); }

class ViewToolsTest : public ViewJobTest {
protected:
    long openPreview(PlatDrawSurface* surface) { return guiInitPreview(nullptr, surface, 16, kWidth, kHeight, nullptr); }
};

TEST_F(ViewToolsTest, PreviewsOpenAsSixSevenEightAndAFourthIsRefused)
{
    std::vector<std::unique_ptr<PlatDrawSurface>> surfaces;
    std::string error;
    for (long expected = 6; expected <= 8; ++expected) {
        surfaces.push_back(platCreatePbufferSurface(kWidth, kHeight, &error));
        ASSERT_NE(surfaces.back(), nullptr) << error;
        EXPECT_EQ(openPreview(surfaces.back().get()), expected);
    }
    EXPECT_EQ(openPreview(surface_.get()), -9996);
    EXPECT_EQ(allMessageCodes().back(), -9996);
    EXPECT_EQ(guiInitPreview(nullptr, nullptr, 16, kWidth, kHeight, nullptr), -9996) << "no window";
    EXPECT_EQ(openView(), 0) << "the main views are apart";

    EXPECT_EQ(guiTermPreview(7, 16), 0);
    EXPECT_EQ(guiTermPreview(7, 16), -1);
    EXPECT_EQ(openPreview(surfaces[1].get()), 7) << "a closed preview frees its number";
    for (long number : {0L, 5L, 9L, -1L})
        EXPECT_EQ(guiTermPreview(number, 16), -1) << number;
    for (long number = 6; number <= 8; ++number)
        EXPECT_EQ(guiTermPreview(number, 16), 0);
    EXPECT_EQ(guiSetMinMaxPreview(6, 0, 16, 1), -1) << "no preview open";
}

TEST_F(ViewToolsTest, PreviewItemsKeepToTheirSlots)
{
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    tagGUIPackParams box{};
    box.ints[0] = 8451;
    box.dbls[0] = 10, box.dbls[1] = 20, box.dbls[4] = 30;
    ASSERT_EQ(guiCreatePreviewFacet(p, 63, &box), 0);
    ASSERT_EQ(guiSetPreviewFacetOffset(p, 63, txpos{5, 0, 0}, 0), 0);
    txpos lo{}, hi{};
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 63, &lo, &hi), 0);
    EXPECT_NEAR(hi.x - lo.x, 10, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 20, 1e-9);
    EXPECT_NEAR(hi.z - lo.z, 30, 1e-9);
    ASSERT_EQ(guiSetPreviewFacetMatrix(p, 63, txpos{0, 0, 90}, 0), 0);
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 63, &lo, &hi), 0);
    EXPECT_NEAR(hi.x - lo.x, 20, 1e-9) << "turned a quarter about Z";

    tagGUIPackParams fileShape{};
    fileShape.ints[0] = 11904;
    EXPECT_EQ(guiCreatePreviewFacet(p, 1, &fileShape), -1) << "a file shape without a file";
    tagGUIPackParams none{};
    EXPECT_EQ(guiCreatePreviewFacet(p, 63, &none), 0);
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 63, &lo, &hi), 0);
    EXPECT_EQ(hi.x - lo.x, 0) << "code 0 empties the slot";
    const struct {
        long number, slot;
    } bad[] = {{p, 64}, {p, -1}, {7, 0}, {5, 0}, {9, 0}};
    for (const auto& c : bad) {
        EXPECT_EQ(guiCreatePreviewFacet(c.number, c.slot, &box), -1) << c.number << " " << c.slot;
        EXPECT_EQ(guiSetPreviewFacetColor(c.number, c.slot, 1, 2, 3), -1);
        EXPECT_EQ(guiGetPreviewFacetMinMax(c.number, c.slot, &lo, &hi), -1);
        EXPECT_EQ(guiSetPvMinMaxBox(c.number, c.slot, &lo, &hi), -1);
    }

    // points 0 to 63; 64 would be one past them
    const txpos at{1, 2, 3};
    EXPECT_EQ(guiCreatePreviewPoint(p, 0, &at, L"a label too long", 0), 0);
    EXPECT_EQ(guiCreatePreviewPoint(p, 63, &at, L"P63", 0), 0);
    EXPECT_EQ(guiCreatePreviewPoint(p, 64, &at, L"P64", 0), -1);
    EXPECT_EQ(guiCreatePreviewPoint(p, 5, nullptr, L"", 0), 0) << "no position: nothing";
    EXPECT_EQ(guiSetPreviewPointColor(p, 5, 1, 2, 3), -1) << "never made";
    EXPECT_EQ(guiSetPreviewPointColor(p, 63, 1, 2, 3), 0);
    EXPECT_EQ(guiDestroyPreviewPoint(p, 64), -1);
    EXPECT_EQ(guiDestroyPreviewPoint(p, -1), 0);
    EXPECT_EQ(guiSetPreviewPointColor(p, 63, 1, 2, 3), -1) << "all gone";

    EXPECT_EQ(guiCreatePreviewAxis(p, 4, 255, 0, 0, 0, 255, 0, 0, 0, 255), 0);
    EXPECT_EQ(guiCreatePreviewAxis(p, 5, 255, 0, 0, 0, 255, 0, 0, 0, 255), -1);
    const double length = 10;
    EXPECT_EQ(guiSetPreviewArrowColor(p, 3, 1, 1, 1), -1);
    EXPECT_EQ(guiSetPreviewArrow(p, 3, at, txpos{0, 0, 1}, &length, 0), 0);
    EXPECT_EQ(guiSetPreviewArrowColor(p, 3, 1, 1, 1), 0);
    EXPECT_EQ(guiSetMinMaxPreview(p, 0, 16, 1), 0);
    EXPECT_EQ(guiSetMinMaxPreview(10, 0, 16, 1), -1);

    txpos bmin{0, 0, 0}, bmax{10, 20, 0}, turn{0, 0, 90};
    ASSERT_EQ(guiRotateMinMax(&bmin, &bmax, &turn), 0);
    EXPECT_NEAR(bmin.x, -20, 1e-9);
    EXPECT_NEAR(bmax.y, 10, 1e-9);
    EXPECT_EQ(guiTermPreview(p, 16), 0);
}

// Seen from above, the pocket's floor of the cut job (24 above the stock's bottom).
TEST_F(ViewToolsTest, ThicknessFromAboveAtThePocketFloor)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 0), 0); // from above
    ASSERT_EQ(guiDrawTxView(view), 0);
    const std::array<int, 2> floor = shownAt(view, txpos{45, 40, 24});
    ASSERT_EQ(guiPickTxView(view, 0x100000, floor[0], floor[1]), 1);

    tagGUIPackParams m{};
    ASSERT_EQ(guiInitMeasureThick(&m), 0);
    ASSERT_EQ(guiPickMeasureThick(&m), 1);
    const double* t = m.trailDbls;
    std::printf("first %.3f %.3f %.3f second %.3f %.3f %.3f\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    EXPECT_NEAR(t[2], 24, 0.05);
    EXPECT_NEAR(distance(t, t + 3), 24, 0.05);
    EXPECT_NEAR(t[8], -1, 1e-6) << "into the material, down";

    // through the air above the floor: nothing stands over the open pocket
    m.flags[0] = 1;
    EXPECT_EQ(guiPickMeasureThick(&m), 2);
    // a typed direction along X through the air over the floor: the pocket's wall at X 70
    tagGUIPackParams x{};
    x.flags[0] = 1, x.flags[1] = 1;
    x.trailDbls[0] = 1;
    ASSERT_EQ(guiPickMeasureThick(&x), 1);
    EXPECT_NEAR(x.trailDbls[3], 70, 0.5);
    EXPECT_NEAR(x.trailDbls[6], 1, 1e-12);
    tagGUIPackParams zero{};
    zero.flags[1] = 1;
    EXPECT_EQ(guiPickMeasureThick(&zero), 3);
    EXPECT_EQ(guiPickMeasureThick(nullptr), -1);
}

} // namespace
