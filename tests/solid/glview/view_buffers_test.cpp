#include "sl_view.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The buffers need a size, not a context: a view that was never built is enough.
struct ViewBuffersTest : ::testing::Test {
    void SetUp() override
    {
        view = slCreateView();
        ASSERT_NE(view, nullptr);
        view->width = view->height = 100;
    }
    void TearDown() override { slDestroyView(view); }

    int builtSets() const
    {
        int n = 0;
        for (const SLbassViewBuf* set : view->bassViewBuf)
            n += set != nullptr;
        return n;
    }

    SLview* view = nullptr;
};

TEST_F(ViewBuffersTest, SetsAreSizedForTheWindowAndAnyTurn)
{
    ASSERT_EQ(slBuildBassViewBuf(view, 2), 0);
    EXPECT_EQ(view->diagonal, 143);
    EXPECT_EQ(builtSets(), 2);
    const SLbassViewBuf* set = view->bassViewBuf[0];
    // Zeroed blocks of their fixed sizes: the last element of each is addressable.
    EXPECT_EQ(set->color[10200], 0u);
    EXPECT_EQ(set->depth[10200], 0.0f);
    EXPECT_EQ(set->colorRot[143 * 143 - 1], 0u);
    EXPECT_EQ(set->depthRot[143 * 143 - 1], 0.0f);
}

TEST_F(ViewBuffersTest, CountIsClampedToTheStockSlots)
{
    struct Case {
        long count;
        int sets;
    } cases[] = {{12, 8}, {0, 0}, {-3, 0}, {3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(slBuildBassViewBuf(view, c.count), 0);
        EXPECT_EQ(builtSets(), c.sets) << c.count;
    }
}

TEST_F(ViewBuffersTest, ComparisonBuffersFollowTheSwitch)
{
    ASSERT_EQ(slBuildBassViewBuf(view, 1), 0);
    EXPECT_EQ(view->mdlCmpBuf, nullptr);
    view->mdlCmpOn = 1;
    ASSERT_EQ(slBuildBassViewBuf(view, 1), 0);
    EXPECT_NE(view->mdlCmpBuf, nullptr);
    EXPECT_NE(view->mdlCmpRotBuf, nullptr);
    EXPECT_EQ(slDestroyBassViewMdlCmpBuf(view), 0);
    EXPECT_EQ(view->mdlCmpBuf, nullptr);
    EXPECT_EQ(builtSets(), 1);
}

TEST_F(ViewBuffersTest, HugeWindowIsRefusedWithNothingLeft)
{
    ASSERT_EQ(slBuildBassViewBuf(view, 2), 0);
    view->width = view->height = INT_MAX;
    EXPECT_EQ(slBuildBassViewBuf(view, 2), kSlErrNoMemory);
    EXPECT_EQ(builtSets(), 0);
    view->mdlCmpOn = 1;
    EXPECT_EQ(slBuildBassViewMdlCmpBuf(view), -1);
    EXPECT_EQ(view->mdlCmpBuf, nullptr);
    EXPECT_EQ(view->mdlCmpRotBuf, nullptr);
}

TEST(ViewBuffersNull, NullViewIsRefused)
{
    EXPECT_EQ(slBuildBassViewBuf(nullptr, 1), -1);
    EXPECT_EQ(slBuildBassViewMdlCmpBuf(nullptr), -1);
    EXPECT_EQ(slDestroyBassViewBuf(nullptr), -1);
    EXPECT_EQ(slDestroyBassViewMdlCmpBuf(nullptr), -1);
}

} // namespace
