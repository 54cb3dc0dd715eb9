// Debug drawing of the tile stock (boards near a tile, the work box, the schematic machine)
// and the two test postures.
#include <cmath>

#include "sl_bass_build.h"
#include "sl_bass_debug.h"
#include "sl_bass_pool.h"
#include "sl_matrix.h"
#include "solid/glview/box_stock_view.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_record.h"

namespace {

// Starts from a black frame with depth test and lighting off, so a coloured pixel can only come
// from the calls a test makes, whatever their depth.
class BassDebugDraw : public BoxStockViewTest {
protected:
    void SetUp() override
    {
        BoxStockViewTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before its GL calls.
        if (IsSkipped())
            return;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
    }
    static GLint StackDepth()
    {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }
    // Alpha is left out because the clear colour already sets it to 1. With four bytes a pixel,
    // the rows need no padding under GL's default pack alignment.
    bool AnythingDrawn() const
    {
        std::vector<unsigned char> rgba(4 * view_->width * view_->height);
        glReadPixels(0, 0, view_->width, view_->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] || rgba[i + 1] || rgba[i + 2])
                return true;
        return false;
    }
};

TEST_F(BassDebugDraw, BoardsNearACornerTileAreDrawnAndTheMatrixStackIsKept)
{
    const GLint before = StackDepth();
    // A missing view or a missing stock is refused with -1.
    EXPECT_EQ(slDbgCheckBuildBassCompGL(stock_.get(), nullptr, 0, 0, 0, 1, 1), -1);
    EXPECT_EQ(slDbgCheckBuildBassCompGL(nullptr, view_, 0, 0, 0, 1, 1), -1);
    ASSERT_EQ(slDbgCheckBuildBassCompGL(stock_.get(), view_, 0, 0, 0, 1, 1), 0);
    glFinish();
    EXPECT_TRUE(AnythingDrawn());
    EXPECT_EQ(StackDepth(), before);

    // The step is compared exactly, so a height factor such as 2.0 must leave no rounding behind
    // in the stock.
    const double zStep = stock_->pTiles->dZStep;
    slDbgShowBassBar(stock_.get(), 3, 3, 0, 2.0);
    slDbgShowBassBar(stock_.get(), stock_->pTiles->nTileCntX - 1, 0, 0, 1.0); // no next column
    EXPECT_EQ(stock_->pTiles->dZStep, zStep);
    EXPECT_EQ(StackDepth(), before);
}

TEST_F(BassDebugDraw, WorkBoxMachineAndUnitBoxDraw)
{
    const GLint before = StackDepth();
    DbgDrawWorkBox(stock_.get(), 1);
    const txpos at{0, 0, 0}, angles{10, 20, 30};
    slDbgLikeVM_DrawComp(stock_.get(), &at, &angles, 1);
    // The machine is also drawn without a stock.
    slDbgLikeVM_DrawComp(nullptr, &at, &angles, 0);
    glPushMatrix();
    glScaled(40, 40, 40);
    DbgDrawUnitBox(25, 0, 0);
    glPopMatrix();
    glFinish();
    // The frame is not cleared between the calls, so this holds as soon as one of them has drawn.
    EXPECT_TRUE(AnythingDrawn());
    EXPECT_EQ(StackDepth(), before);
    // SetUp turned lighting off, and the drawing calls must hand it back that way.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST(BassTestPosture, ZeroAnglesKeepThePlacementAndTurnsFollowThePivots)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {100, 60, 40});
    const txpos position{10, 20, 30}, none{0, 0, 0};
    slDbgLikeVM_BassPosture(stock.get(), &position, &none);
    // Indices 0, 5, 10 and 15 are the diagonal, so this expects the identity: with zero angles the
    // position goes into the origin alone.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(stock->MatPlacement.m[k], (k % 5 == 0) ? 1.0 : 0.0) << k;
    EXPECT_EQ(stock->BassOriginInWorld.x, 10 + stock->FormOrigin.x);

    const txpos quarterC{0, 0, 90};
    slDbgLikeVM_BassPosture(stock.get(), &position, &quarterC);
    // The stock keeps the C angle with its sign reversed.
    EXPECT_EQ(stock->dRotC, -90);
    // A point one unit along x from the C pivot (the position) turns a quarter about it.
    const txpos p = slMultiM4x4({11, 20, 30}, &stock->MatPlacement);
    // Distance 1 with x at 10 leaves y at 19 or 21, so the sense of the turn stays open here.
    EXPECT_NEAR(std::hypot(p.x - 10, p.y - 20), 1, 1e-12);
    EXPECT_NEAR(p.x, 10, 1e-12);

    tagdiffrotaxis given{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    slDbgVM_BassMatrix(stock.get(), &position, &quarterC, &given);
    EXPECT_EQ(given.c.x, 7);
    // Now the C pivot is the position plus (7, 8, 9): a point beside it turns about it.
    const txpos q = slMultiM4x4({18, 28, 39}, &stock->MatPlacement);
    // The pivot is (10+7, 20+8, 30+9) = (17, 28, 39). The point one unit along x from it lands one
    // unit along y, which fixes the sense of the turn.
    EXPECT_NEAR(q.x, 17, 1e-9);
    EXPECT_NEAR(q.y, 29, 1e-9);
    // Pivots that are all zero are filled in by the call, while the given ones above were kept.
    tagdiffrotaxis filled{};
    slDbgVM_BassMatrix(stock.get(), &position, &none, &filled);
    EXPECT_LT(filled.a.y, 0);
    EXPECT_GT(filled.b.x, 0);
}

} // namespace
