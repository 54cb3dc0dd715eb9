// A project keeps the postures of the open 3D views: saved with the example job shown in a
// turned view, loaded again, the view is brought back to that posture as plane 114.
#include "engine/view/view_fixture.h"

#include "project/prj_serialize_manager.h"

namespace {

const txpos kCorners[] = {{0, 0, 0}, {100, 80, 29}, {100, 0, 0}, {0, 80, 29}};

using PrjViewPosturesTest = ViewJobTest;

TEST_F(PrjViewPosturesTest, ALoadedProjectTurnsItsViewBackToTheSavedPosture)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiRotateKeyTxView(view, 28, -14), 0);
    ASSERT_EQ(guiZoomTxView(view, 0, 0, 60), 0);
    ASSERT_EQ(guiScrollKeyTxView(view, 0, 2), 0);
    std::vector<std::array<double, 3>> saved;
    for (const txpos& c : kCorners) {
        std::array<double, 3> w{};
        ASSERT_EQ(viewProjectPoint(view, c, w.data()), 0);
        saved.push_back(w);
    }
    const std::wstring path = scratch_.file(L"views.prjx");
    ASSERT_EQ(CTxPrjSerializeManager().Save(path, 2, 1, true, nullptr), 0);

    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(CTxPrjSerializeManager().Load(path, false), 0);
    EXPECT_EQ(guiGetLastViewCnt(), 1);
    ASSERT_EQ(guiSetPlaneTxView(view, 114), 0);
    for (size_t i = 0; i < saved.size(); ++i) {
        std::array<double, 3> w{};
        ASSERT_EQ(viewProjectPoint(view, kCorners[i], w.data()), 0);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(w[k], saved[i][k], 1e-9) << "corner " << i;
    }
}

} // namespace
