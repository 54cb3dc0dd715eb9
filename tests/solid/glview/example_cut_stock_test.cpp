// The display pass on the example job's cut stock as a batch run saved it: the set-up's image
// turn and axial view, the passes that must draw nothing, and the bar outlines of a tile on
// the pocket's rounded corner.
#include "glview/bass_view.h"
#include "sl_bass_pool.h"
#include "sl_color.h"
#include "sl_view_bass.h"
#include "solid/glview/example_cut_stock.h"
#include "solid/glview/feedback.h"
#include "solid/glview/view_fixture.h"
#include "tilestock/bass_record.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>
#include "tx_math.h"

namespace {

// The job's stock: 100 x 80 x 30 from the origin, faced to 29, the pocket X30..70 Y25..55
// down to 24 with corners of radius 8.
constexpr double kStockX = 100, kStockY = 80, kStockZ = 30;

class ExampleCutStockTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        std::string output;
        stock_ = loadExampleCutStock(&output);
        ASSERT_NE(stock_, nullptr) << output;
        slSetViewSize(view_, kSurfaceSide, kSurfaceSide);
        ASSERT_EQ(slBuildBassViewBuf(view_, 1), 0);
    }

    // A view plane fitted to the stock's box, the picture rolled by roll degrees.
    void look(long plane, double roll = 0)
    {
        const txpos& o = stock_->BassOriginInWorld;
        slSetViewPlane(view_, plane);
        slSetViewRange(view_, o.x, o.y, o.z, o.x + kStockX, o.y + kStockY, o.z + kStockZ);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
        glEnable(GL_DEPTH_TEST);
        RollPicture(roll);
    }

    tagBassView* setUp()
    {
        const SLbassViewBuf* set = view_->bassViewBuf[0];
        return BassViewSetUp(stock_.get(), view_, 0,
                             {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr}, nullptr);
    }

    std::array<int32_t, 4> changedTiles() const
    {
        const int32_t* w = stock_->pTiles->DirtyWindow;
        return {w[0], w[1], w[2], w[3]};
    }

    BassPtr stock_;
};

TEST_F(ExampleCutStockTest, SetUpTurnsTheImageOnlyForARollAndFindsTheAxialView)
{
    const struct {
        const char* name;
        long plane;
        double roll;
        double imageAngle; // its magnitude
        long axialView;
    } cases[] = {{"front", 1, 0, 0, 0}, {"front, rolled 30", 1, 30, kPi / 6, 0}, {"top", 0, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look(c.plane, c.roll);
        tagBassView* r = setUp();
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(std::fabs(r->imageAngle), c.imageAngle, 1e-6); // window points are floats
        EXPECT_EQ(r->axialView, c.axialView);
        BassViewFree(r);
    }

    // A posture angle of 4e-7 degrees counts as none; 6e-7 is a posture.
    look(3);
    for (auto [angle, on] : {std::pair{4e-7, 0L}, std::pair{6e-7, 1L}}) {
        stock_->dRotA = angle;
        tagBassView* r = setUp();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->postureOn[0], on) << angle;
        BassViewFree(r);
    }
}

TEST_F(ExampleCutStockTest, ABadIndexAMissingSetOrAStockOffScreenDrawNothingAndKeepTheState)
{
    look(3);
    const int32_t range[4] = {2, 3, 5, 6}; // a changed-tile range left for the next pass
    std::copy(range, range + 4, stock_->pTiles->DirtyWindow);
    const std::array<int32_t, 4> changed = changedTiles();
    GLdouble modelview[16], projection[16], modelviewAfter[16], projectionAfter[16];
    GLint stacks[2], stacksAfter[2];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &stacks[0]);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &stacks[1]);

    EXPECT_EQ(slShowBass_OLD(1, stock_.get(), view_, 8, nullptr), -1);
    EXPECT_EQ(slShowBass_OLD(1, stock_.get(), view_, 1, nullptr), -1) << "set 1 was never built";
    EXPECT_EQ(changedTiles(), changed);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelviewAfter);
    glGetDoublev(GL_PROJECTION_MATRIX, projectionAfter);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &stacksAfter[0]);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &stacksAfter[1]);
    EXPECT_EQ(std::memcmp(modelview, modelviewAfter, sizeof modelview), 0);
    EXPECT_EQ(std::memcmp(projection, projectionAfter, sizeof projection), 0);
    EXPECT_EQ(stacksAfter[0], stacks[0]);
    EXPECT_EQ(stacksAfter[1], stacks[1]);

    slSetViewScroll(view_, 3, 0); // the stock leaves the window
    slEndDraw(view_, 0);
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    EXPECT_EQ(slShowBass_OLD(1, stock_.get(), view_, 0, nullptr), -1);
    EXPECT_EQ(changedTiles(), changed);
    std::vector<float> depth(size_t{kSurfaceSide} * kSurfaceSide);
    glReadPixels(0, 0, kSurfaceSide, kSurfaceSide, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    EXPECT_TRUE(std::all_of(depth.begin(), depth.end(), [](float d) { return d == 1.0f; })) << "nothing drawn";
}

// True when one of the tile's boards holds a bar at the height.
bool holdsHeight(const SLbass* stock, int32_t tile, double z)
{
    for (int set = 0; set < 2; ++set)
        for (const BassBar& bar : *BassBoard(stock, set, tile))
            if (std::fabs(bar.Z() / stock->pTiles->dZScale + stock->BassOriginInWorld.z - z) < 0.1)
                return true;
    return false;
}

// A tile on the pocket's corner wall (centre X38 Y33, radius 8), one whose boards hold both
// the floor and the faced top: its white outline is drawn on the window points of its bars (a
// board end or a bar's point along the board, at a bar's height), within a pixel.
TEST_F(ExampleCutStockTest, TheOutlineOfATileOnThePocketsEdgeLiesOnItsProjectedBarPoints)
{
    look(3);
    const BassTiles& t = *stock_->pTiles;
    const double d = stock_->dTileSize;
    const txpos& o = stock_->BassOriginInWorld;
    const double wall = 8 * std::sqrt(0.5);
    int32_t column = 0, row = 0, tile = 0;
    for (int k = 0; k < 25 && !tile; ++k) {
        column = static_cast<int32_t>((38 - wall - o.x) / d) + k % 5 - 2;
        row = static_cast<int32_t>((33 - wall - o.y) / d) + k / 5 - 2;
        const int32_t candidate = BassTileNumber(t, column, row);
        if (holdsHeight(stock_.get(), candidate, 24) && holdsHeight(stock_.get(), candidate, 29))
            tile = candidate;
    }
    ASSERT_NE(tile, 0) << "no tile near the corner holds both the floor and the top";
    // Seen isometrically with the grid stretched about the tile, so that a tile spans about 50
    // pixels while its whole height stays in the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-30, 1, 0, 0);
    glRotated(-45, 0, 0, 1);
    glScaled(40 / d, 40 / d, 1);
    glTranslated(-(o.x + (column + 0.5) * d), -(o.y + (row + 0.5) * d), -15);
    const FeedbackPrimitives drawn =
        captureFeedback([&] { EXPECT_EQ(slShowBassElm(0x40000, stock_.get(), tile), 0); });
    ASSERT_FALSE(drawn.lines.empty());

    std::vector<txpos> points; // window points, y from the bottom as the feedback gives them
    for (int set = 0; set < 2; ++set)
        for (const BassBar& bar : *BassBoard(stock_.get(), set, tile)) {
            const double z = bar.Z() / t.dZScale + o.z;
            // A bar's point counts from the board's start or end: its own flag says which, and a
            // partner's point is measured from the same end as the bar it pairs with.
            const double f = bar.Position() / 1024.0;
            for (double along : {0.0, 1.0, f, 1 - f}) {
                const txpos world = set == 0 ? txpos{o.x + (column + along) * d, o.y + row * d, z}
                                             : txpos{o.x + column * d, o.y + (row + along) * d, z};
                points.push_back(slGetGLScreenPoint3f(world));
            }
        }
    for (const auto& line : drawn.lines)
        for (const auto& v : line) {
            const bool onABarPoint = std::any_of(points.begin(), points.end(), [&](const txpos& p) {
                return std::fabs(v[0] - p.x) <= 1 && std::fabs(v[1] - p.y) <= 1;
            });
            EXPECT_TRUE(onABarPoint) << v[0] << ", " << v[1];
        }
}

// Close up on the pocket's corner (a tile step over 3 pixels across) a board-mode pass draws
// the image in flat blocks of the step's width, while the view's own image stays as rendered.
TEST_F(ExampleCutStockTest, CloseUpTheDrawnImageIsInFlatBlocksAndTheViewsImageIsNot)
{
    struct Colours { // lit colours to tell the faces apart
        tagColorMap* map = slCreateColorMap();
        ~Colours() { slDestroyColorMap(map); }
    } colours;
    ASSERT_NE(colours.map, nullptr);
    slSetDefaultColorMap(colours.map);
    slColorMap(colours.map);
    look(3);
    const txpos& o = stock_->BassOriginInWorld;
    // The corner brought to the window's centre, then zoomed in on.
    const txpos corner = slGetGLScreenPoint3f({o.x + 32.3, o.y + 27.3, o.z + 26});
    const double half = kSurfaceSide / 2.0;
    slSetViewScroll(view_, -(corner.x - half) / view_->pixelsPerUnit[0] / view_->viewWidth,
                    (corner.y - half) / view_->pixelsPerUnit[1] / view_->viewHeight);
    slSetViewZoom(view_, 32);
    slEndDraw(view_, 0);
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    glEnable(GL_DEPTH_TEST);
    tagBassView* r = setUp();
    ASSERT_NE(r, nullptr);
    const long block = static_cast<long>(std::max(std::fabs(r->stepX.x), std::fabs(r->stepY.x)));
    const long x0 = static_cast<long>(r->renderMin.x), y0 = static_cast<long>(r->renderMin.y);
    const long width = r->renderWidth, height = r->renderHeight;
    BassViewFree(r);
    EXPECT_GT(block, 3);

    ASSERT_EQ(slShowBass_OLD(1, stock_.get(), view_, 0, nullptr), 0);
    const size_t pixels = size_t{kSurfaceSide} * kSurfaceSide;
    std::vector<uint32_t> frame(pixels);
    std::vector<float> depth(pixels);
    glReadPixels(0, 0, kSurfaceSide, kSurfaceSide, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    glReadPixels(0, 0, kSurfaceSide, kSurfaceSide, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    const uint32_t* image = view_->bassViewBuf[0]->color;
    long flatBlocks = 0, unevenImageBlocks = 0;
    for (long by = 0; by + block <= height; by += block)
        for (long bx = 0; bx + block <= width; bx += block) {
            bool flat = true, even = true, any = false;
            uint32_t drawn = 0, rendered = 0;
            for (long y = by; y < by + block; ++y)
                for (long x = bx; x < bx + block; ++x) {
                    const long wx = x0 + x, wy = y0 + y;
                    if (wx < 0 || wy < 0 || wx >= kSurfaceSide || wy >= kSurfaceSide)
                        continue;
                    const size_t at = static_cast<size_t>(wy) * kSurfaceSide + static_cast<size_t>(wx);
                    if (depth[at] >= 1)
                        continue; // the stock left this pixel to the frame
                    const uint32_t own = image[y * width + x] | 0xFF000000u;
                    if (!any)
                        drawn = frame[at], rendered = own, any = true;
                    flat = flat && frame[at] == drawn;
                    even = even && own == rendered;
                }
            if (any) {
                EXPECT_TRUE(flat) << "block at " << bx << ", " << by;
                flatBlocks += flat;
                unevenImageBlocks += !even;
            }
        }
    EXPECT_GT(flatBlocks, 100);
    EXPECT_GT(unevenImageBlocks, 0) << "the view's image was smoothed";
}

} // namespace
