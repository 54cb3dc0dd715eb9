#include "glview/bass_view.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_matrix.h"
#include "sl_view_bass.h"
#include "solid/glview/box_stock_view.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_record.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include "tx_math.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;

// A 100 x 60 x 40 box stock centred on the origin, drawn in a 100 x 100 view whose range
// of +-100 makes 2.4 world units one pixel.
class BassShowTest : public BoxStockViewTest {
protected:
    void SetUp() override
    {
        BoxStockViewTest::SetUp();
        if (IsSkipped())
            return;
        glEnable(GL_DEPTH_TEST);
    }

    // The current frame after making the view current again with its plane.
    void usePlane(long plane)
    {
        slSetViewPlane(view_, plane);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
        glEnable(GL_DEPTH_TEST);
    }

    tagBassView* setUp(uint32_t flags = 0)
    {
        const SLbassViewBuf* set = view_->bassViewBuf[0];
        return BassViewSetUp(stock_.get(), view_, flags,
                             {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr}, nullptr);
    }

    // Hand-made stock images: the set's whole colour and depth images at one colour and depth.
    void paintImages(uint32_t colour, float depth)
    {
        SLbassViewBuf* set = view_->bassViewBuf[0];
        const size_t window = static_cast<size_t>(view_->width + 1) * (view_->height + 1);
        std::fill(set->color, set->color + window, colour);
        std::fill(set->depth, set->depth + window, depth);
    }

};

TEST_F(BassShowTest, FrontViewNeedsNoTurnAndTopViewIsAxial)
{
    usePlane(1); // looking along +Y: Z up on the screen
    tagBassView* front = setUp();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->imageAngle, 0);
    EXPECT_EQ(front->axialView, 0);
    EXPECT_EQ(front->renderWidth, static_cast<long>(100 / 2.4) + 1);
    BassViewFree(front);

    usePlane(0); // straight down Z
    tagBassView* top = setUp();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->axialView, 1);
    EXPECT_EQ(top->imageAngle, 0);
    BassCompleteDepthScale(stock_.get(), top); // the vertical axis is a point here
    EXPECT_EQ(top->zPerRow, 0);
    EXPECT_EQ(top->rowsPerZ, 0);
    EXPECT_TRUE(std::isfinite(top->zDepthStep));
    BassViewFree(top);
}

TEST_F(BassShowTest, RolledViewTurnsTheImageByTheRoll)
{
    usePlane(1);
    // Roll the front view by 30 degrees about the viewing axis.
    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glLoadIdentity();
    glRotated(30, 0, 0, 1);
    glMultMatrixd(modelview);
    tagBassView* rolled = setUp();
    ASSERT_NE(rolled, nullptr);
    EXPECT_NEAR(std::fabs(rolled->imageAngle), kPi / 6, 1e-6); // window points are floats
    EXPECT_EQ(rolled->spareInUse, 1);
    EXPECT_LE(rolled->renderWidth, view_->diagonal);
    BassViewFree(rolled);
}

TEST_F(BassShowTest, TinyPostureAnglesCountAsNone)
{
    stock_->dRotA = 4e-7;
    tagBassView* r = setUp();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->postureOn[0], 0);
    EXPECT_EQ(r->postureAngle[0], 0);
    BassViewFree(r);
    stock_->dRotA = 6e-7;
    r = setUp();
    EXPECT_EQ(r->postureOn[0], 1);
    EXPECT_DOUBLE_EQ(r->postureAngle[0], 1e-6);
    BassViewFree(r);
}

TEST_F(BassShowTest, BadIndexMissingSetOrOffScreenStockDrawNothing)
{
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    EXPECT_EQ(slShowBass_OLD(0, stock_.get(), view_, 8, nullptr), -1);
    EXPECT_EQ(slShowBass_OLD(0, stock_.get(), view_, -1, nullptr), -1);
    EXPECT_EQ(slShowBass_OLD(0, stock_.get(), view_, 1, nullptr), -1); // set 1 was never built
    EXPECT_EQ(slShowBass_OLD(0, nullptr, view_, 0, nullptr), -1);
    BassMdlcmpView noTarget = {};
    EXPECT_EQ(slShowBass_OLD(kBassShowGouge, stock_.get(), view_, 0, &noTarget), -1);

    slSetViewScroll(view_, 2, 0); // the stock leaves the window
    slEndDraw(view_, 0);
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    stock_->pTiles->DirtyWindow[0] = 3;
    EXPECT_EQ(slShowBass_OLD(0, stock_.get(), view_, 0, nullptr), -1);
    EXPECT_EQ(stock_->pTiles->DirtyWindow[0], 3);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
}

TEST_F(BassShowTest, PassCompositesTheImagesAndEmptiesTheChangedRange)
{
    usePlane(1);
    // A GL part in front of the stock's right half.
    glColor3ub(0, 255, 0);
    glBegin(GL_QUADS);
    for (auto [x, z] : {std::pair{10.0, -30.0}, std::pair{80.0, -30.0}, std::pair{80.0, 30.0}, std::pair{10.0, 30.0}})
        glVertex3d(x, -60, z);
    glEnd();

    // The stock is drawn behind the part: its front face where the part leaves it free.
    stock_->pTiles->DirtyWindow[0] = 2;
    ASSERT_EQ(slShowBass_OLD(0, stock_.get(), view_, 0, nullptr), 0);
    EXPECT_EQ(stock_->pTiles->DirtyWindow[0], -1);
    EXPECT_EQ(view_->bassShowMode, static_cast<uint32_t>(kBassBoardMode));
    EXPECT_NEAR(depthAt(40, 50), 0.475f, 1e-3) << "the front face at y -30";
    EXPECT_EQ(pixel(60, 50), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(depthAt(5, 50), 1.0f) << "outside the stock's rectangle";

    // The next pass, the view unchanged, draws again only what the changed tiles cover (here
    // the first tile, at the stock's left edge); hand-made images elsewhere are kept: the stock
    // at depth 0.48, behind its front face, in front of the empty frame and behind the part.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    paintImages(kRed, 0.48f);
    stock_->pTiles->DirtyWindow[0] = stock_->pTiles->DirtyWindow[1] = 0;
    stock_->pTiles->DirtyWindow[2] = stock_->pTiles->DirtyWindow[3] = 0;
    ASSERT_EQ(slShowBass_OLD(0, stock_.get(), view_, 0, nullptr), 0);
    EXPECT_EQ(pixel(40, 50), (std::array<int, 3>{255, 0, 0}));
    EXPECT_NEAR(depthAt(40, 50), 0.48f, 1e-6);
    EXPECT_NEAR(depthAt(30, 50), 0.475f, 1e-3) << "the changed column is drawn again";
    EXPECT_EQ(pixel(5, 50), (std::array<int, 3>{0, 0, 0})) << "outside the stock's rectangle";
}

TEST_F(BassShowTest, AGlPartCrossingTheStockAndTheStockHideEachOther)
{
    usePlane(1);
    // A slanted part: in front of the stock's front face (y -30) left of x = 0, behind it right.
    glColor3ub(0, 255, 0);
    glBegin(GL_QUADS);
    for (auto [x, y, z] : {std::tuple{-40.0, -60.0, -10.0}, std::tuple{40.0, 0.0, -10.0}, std::tuple{40.0, 0.0, 10.0},
                           std::tuple{-40.0, -60.0, 10.0}})
        glVertex3d(x, y, z);
    glEnd();
    ASSERT_EQ(slShowBass_OLD(0, stock_.get(), view_, 0, nullptr), 0);
    EXPECT_EQ(pixel(40, 50), (std::array<int, 3>{0, 255, 0})) << "the part hides the stock";
    EXPECT_LT(depthAt(40, 50), 0.475f);
    EXPECT_NE(pixel(60, 50), (std::array<int, 3>{0, 255, 0})) << "the stock hides the part";
    EXPECT_NEAR(depthAt(60, 50), 0.475f, 1e-3);
    // Above and below the part the stock is seen on both sides.
    EXPECT_NEAR(depthAt(40, 57), 0.475f, 1e-3);
}

TEST_F(BassShowTest, PickPassReportsTheTileUnderThePickPointAndDrawsNothing)
{
    usePlane(1);
    view_->pickX = 40;
    view_->pickY = 50;
    stock_->pTiles->bPicked = 0;
    ASSERT_EQ(slShowBass_OLD(kBassShowPick, stock_.get(), view_, 0, nullptr), 0);
    EXPECT_EQ(pixel(40, 50), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(view_->bassShowMode, 0u) << "only an ordinary pass sets the mode a pick renders in";
    // The pixel's centre lies at x -22.8, z 1.2 on the front face (2.4 units a pixel).
    const BassTiles& t = *stock_->pTiles;
    const double d = stock_->dTileSize, zStep = t.dZStep;
    ASSERT_EQ(t.bPicked, 1);
    EXPECT_NEAR(t.nPickX, (-22.8 - stock_->BassOriginInWorld.x) / d, 1.0);
    EXPECT_EQ(t.nPickY, 0);
    EXPECT_NEAR(t.nPickZ * zStep + stock_->BassOriginInWorld.z, 1.2, zStep + 1e-9);

    view_->pickX = 5; // beside the stock
    ASSERT_EQ(slShowBass_OLD(kBassShowPick, stock_.get(), view_, 0, nullptr), 0);
    EXPECT_EQ(stock_->pTiles->bPicked, 0);
}

TEST_F(BassShowTest, DrawingAtAnotherPlacementRestoresThePlacement)
{
    const SLbass before = *stock_;
    const tagSLm4x4s quarterTurn = slM4x4RotIJK(90, 0, 0, 1);
    const txpos origin = {5, 6, 7};
    EXPECT_EQ(slShowBassEx(0, stock_.get(), view_, 0, &origin, &quarterTurn), 0);
    EXPECT_EQ(std::memcmp(&before, stock_.get(), sizeof before), 0);
    EXPECT_EQ(slShowBassEx(0, stock_.get(), view_, 8, nullptr, nullptr), -1) << "the pass's failure is passed on";
    EXPECT_EQ(std::memcmp(&before, stock_.get(), sizeof before), 0);
    EXPECT_EQ(slShowBassEx(0, nullptr, view_, 0, nullptr, nullptr), -1);
}

TEST(BassPosture, RotationsAndTheirPostureAngles)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    ASSERT_EQ(slRotateBass(stock.get(), 1, 0, 0, 90), 0);
    const double* m = stock->MatRotation.m;
    EXPECT_EQ(m[5], 0.0);
    EXPECT_EQ(m[10], 0.0);
    EXPECT_EQ(m[6], 1.0);
    EXPECT_EQ(m[9], -1.0);

    struct Case {
        txpos axis;
        double angles[3];
    } cases[] = {{{0, 1, 0}, {0, 30, 0}}, {{1, 0, 0}, {-30, 0, 0}}, {{0, 0, 1}, {0, 0, -30}}};
    for (const Case& c : cases) {
        slM4x4pReset(&stock->MatRotation);
        ASSERT_EQ(slRotateBass(stock.get(), c.axis.x, c.axis.y, c.axis.z, 30), 0);
        ASSERT_EQ(slSetBassPosture(stock.get()), 0);
        EXPECT_NEAR(stock->dRotA, c.angles[0], 1e-9);
        EXPECT_NEAR(stock->dRotB, c.angles[1], 1e-9);
        EXPECT_NEAR(stock->dRotC, c.angles[2], 1e-9);
        const tagSLm4x4s back = slM4x4Concate(stock->MatPosture, stock->MatPostureInv);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(back.m[i], i % 5 == 0, 1e-12);
    }
    // Other axes and non-finite angles leave the rotation as it is.
    slM4x4pReset(&stock->MatRotation);
    EXPECT_EQ(slRotateBass(stock.get(), 0, 0, 2, 30), 0);
    EXPECT_EQ(slRotateBass(stock.get(), 0.6, 0.8, 0, 30), 0);
    EXPECT_EQ(slRotateBass(stock.get(), 1, 0, 0, NAN), -1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stock->MatRotation.m[i], i % 5 == 0);
    EXPECT_EQ(slRotateBass(nullptr, 1, 0, 0, 1), -502);
    EXPECT_EQ(slSetBassPosture(nullptr), -502);
}

} // namespace
