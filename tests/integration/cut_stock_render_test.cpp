// The example job's cut stock, as the run leaves it, through the view's display pass: the
// depth it composites into the frame against the stock's own STL mesh drawn by GL with the
// same matrices.
#include "engine/view/view_fixture.h"
#include "solid/glview/view_fixture.h"

#include "gui_files.h"
#include "plat_files.h"
#include "sl_bass_pool.h"
#include "sl_bass_surface.h"
#include "sl_view.h"
#include "sl_view_bass.h"
#include "tilestock/bass_record.h"
#include "tilestock/tile_stock.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The triangles of a binary STL file, nine floats each.
std::vector<float> readBinaryStl(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> corners;
    if (bytes.size() < 84)
        return corners;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    if (bytes.size() < 84 + size_t{50} * count)
        return corners;
    corners.resize(size_t{9} * count);
    for (uint32_t t = 0; t < count; ++t)
        std::memcpy(&corners[size_t{9} * t], bytes.data() + 84 + size_t{50} * t + 12, 36);
    return corners;
}

// How much the reference depth changes from pixel p to a covered neighbour: the turned image
// of a rolled view samples up to a pixel away from the window's pixel centres.
double neighbourSlope(const std::vector<float>& depth, int width, int height, long p)
{
    const long x = p % width, y = p / width;
    double slope = 0;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        if (x + dx < 0 || y + dy < 0 || x + dx >= width || y + dy >= height)
            continue;
        const float n = depth[(y + dy) * width + x + dx];
        if (n < 1)
            slope = std::max(slope, std::fabs(static_cast<double>(n) - depth[p]));
    }
    return slope;
}

std::vector<float> frameDepth(int width, int height)
{
    std::vector<float> depth(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    return depth;
}

// Window depth of a world point under the current matrices.
double windowDepth(const txpos& p)
{
    GLdouble m[16], q[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, q);
    double e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = m[i] * p.x + m[4 + i] * p.y + m[8 + i] * p.z + m[12 + i];
    double z = 0, w = 0;
    for (int k = 0; k < 4; ++k) {
        z += q[4 * k + 2] * e[k];
        w += q[4 * k + 3] * e[k];
    }
    return (z / w + 1) / 2;
}

class CutStockRender : public ViewJobTest {
protected:
    void SetUp() override
    {
        ViewJobTest::SetUp();
        if (IsSkipped())
            return;
        if (fineness() != jobTestFineness()) {
            ASSERT_EQ(jobBuildStock(job_, fineness()), 0);
        }
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        slBassThreadPoolWait();
        stock_ = wrkTileBassOf(0);
        ASSERT_NE(stock_, nullptr);
        const std::wstring stl = scratch_.folder() + L"/cut.stl";
        ASSERT_EQ(slSaveBassToStl(stock_, stl.c_str(), 1), 0);
        mesh_ = readBinaryStl(stl);
        ASSERT_GT(mesh_.size(), 9u * 100);
        newView();
    }
    virtual int fineness() const { return jobTestFineness(); }
    void TearDown() override
    {
        endView();
        ViewJobTest::TearDown();
    }

    void newView()
    {
        endView();
        view_ = slCreateView();
        ASSERT_EQ(slBuildView(view_, surface_.get(), "cut stock"), 0);
        slSetViewSize(view_, kWidth, kHeight);
        ASSERT_EQ(slBuildBassViewBuf(view_, 1), 0);
    }
    void endView()
    {
        if (view_) {
            slEndDraw(view_, 0);
            slDestroyView(view_);
            view_ = nullptr;
        }
    }

    // A view plane fitted to the stock's box, the picture rolled by roll degrees.
    void look(long plane, double roll)
    {
        const txpos& o = stock_->BassOriginInWorld;
        slSetViewPlane(view_, plane);
        slSetViewRange(view_, o.x, o.y, o.z, o.x + job_.stockX, o.y + job_.stockY, o.z + job_.stockZ);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
        glEnable(GL_DEPTH_TEST);
        RollPicture(roll);
    }

    std::vector<float> meshDepth()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        for (size_t i = 0; i + 2 < mesh_.size(); i += 3)
            glVertex3f(mesh_[i], mesh_[i + 1], mesh_[i + 2]);
        glEnd();
        return frameDepth(kWidth, kHeight);
    }

    // The largest window depth of one tile step along X or Y, or of one Z step.
    double tileStepDepth() const
    {
        const txpos& o = stock_->BassOriginInWorld;
        const double d = stock_->dTileSize, z = stock_->pTiles->dZStep, base = windowDepth(o);
        return std::max({std::fabs(windowDepth({o.x + d, o.y, o.z}) - base),
                         std::fabs(windowDepth({o.x, o.y + d, o.z}) - base),
                         std::fabs(windowDepth({o.x, o.y, o.z + z}) - base)});
    }

    SLbass* stock_ = nullptr;
    SLview* view_ = nullptr;
    std::vector<float> mesh_;
};

struct ViewCase {
    const char* name;
    long plane;
    double roll;
};

// Coverage agreement over the window and depth agreement where both cover.
struct Agreement {
    double coverage, depth;
    long covered;
};

Agreement agreement(const std::vector<float>& ours, const std::vector<float>& reference, double tolerance, int width,
                    int height)
{
    long coverageAgrees = 0, both = 0, depthAgrees = 0, covered = 0;
    for (size_t p = 0; p < ours.size(); ++p) {
        const bool a = ours[p] < 1, b = reference[p] < 1;
        covered += b;
        coverageAgrees += a == b;
        if (a && b) {
            ++both;
            const double slope = neighbourSlope(reference, width, height, static_cast<long>(p));
            depthAgrees += std::fabs(ours[p] - reference[p]) <= std::max(tolerance, slope);
        }
    }
    return {static_cast<double>(coverageAgrees) / static_cast<double>(ours.size()),
            both ? static_cast<double>(depthAgrees) / static_cast<double>(both) : 0, covered};
}

// The display pass (board mode at this fineness) against the mesh: coverage on 99 % of the
// window's pixels in every view, depth within a tile step's (or a Z step's) depth.
class CutStockRenderViews : public CutStockRender {
protected:
    Agreement shown(const ViewCase& v, int flags = 1)
    {
        look(v.plane, v.roll);
        const std::vector<float> reference = meshDepth();
        const double tolerance = std::max(tileStepDepth(), 1e-5);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_EQ(slShowBass_OLD(flags, stock_, view_, 0, nullptr), 0);
        return agreement(frameDepth(kWidth, kHeight), reference, tolerance, kWidth, kHeight);
    }
};

TEST_F(CutStockRenderViews, DisplayPassAgreesWithTheStocksMeshDrawnByGl)
{
    const ViewCase views[] = {
        {"isometric", 3, 0}, {"top", 0, 0}, {"top, rolled", 0, 40}, {"isometric, rolled", 3, 30}, {"front", 1, 0},
    };
    for (const ViewCase& v : views) {
        SCOPED_TRACE(v.name);
        const Agreement a = shown(v);
        EXPECT_GT(a.covered, 10000);
        EXPECT_GE(a.coverage, 0.99);
        if (v.plane != 3) { // the isometric views: see the wall test below
            EXPECT_GE(a.depth, 0.95);
        }
    }
}

// The +X wall stands inside its tiles (x 100 in a grid reaching 100.4). A column's walk that
// starts half a pixel beside the column draws it from boards a few tiles along the wall, about
// 1 mm too near along the line of sight (15 tile steps' depth over the whole face).
void expectWallDepths(const std::function<Agreement(const ViewCase&)>& shown)
{
    for (const ViewCase& v : {ViewCase{"isometric", 3, 0}, ViewCase{"isometric, rolled", 3, 30}}) {
        SCOPED_TRACE(v.name);
        EXPECT_GE(shown(v).depth, 0.95);
    }
}

TEST_F(CutStockRenderViews, WallsInsideTheirTilesKeepTheirDepthInIsometricViews)
{
    expectWallDepths([this](const ViewCase& v) { return shown(v); });
}

// The stock read back from its work file (which drops the bars on a line between their
// neighbours) draws the picture the run's stock drew, pixel for pixel.
TEST_F(CutStockRenderViews, AReloadedStockDrawsTheSamePicture)
{
    const ViewCase views[] = {{"isometric", 3, 0}, {"top, rolled", 0, 40}, {"front", 1, 0}};
    auto draw = [&](const ViewCase& v) {
        look(v.plane, v.roll);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_EQ(slShowBass_OLD(1, stock_, view_, 0, nullptr), 0);
        std::vector<uint8_t> colour(size_t{4} * kWidth * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
        return std::pair{colour, frameDepth(kWidth, kHeight)};
    };
    std::vector<std::pair<std::vector<uint8_t>, std::vector<float>>> before;
    for (const ViewCase& v : views) {
        before.push_back(draw(v));
        EXPECT_GT(std::count_if(before.back().second.begin(), before.back().second.end(), [](float d) { return d < 1; }),
                  10000) << v.name;
    }
    const std::wstring work = scratch_.folder() + L"/cut.wrk";
    ASSERT_EQ(guiFileSaveWrk(0, 0, work.c_str()), 0);
    ASSERT_EQ(guiFileOpenWrk(0, work.c_str()), 0);
    slBassThreadPoolWait();
    stock_ = wrkTileBassOf(0);
    ASSERT_NE(stock_, nullptr);
    newView(); // nothing the view kept of the first stock
    for (size_t i = 0; i < std::size(views); ++i) {
        SCOPED_TRACE(views[i].name);
        const auto after = draw(views[i]);
        long colours = 0, depths = 0;
        for (size_t p = 0; p < after.second.size(); ++p) {
            colours += std::memcmp(&after.first[4 * p], &before[i].first[4 * p], 4) != 0;
            // a wall met between farther bars may lie a rounding further: on a coarse stock,
            // whose wide tiles are swept, that shifts a wall pixel's depth by a hair
            depths += std::fabs(after.second[p] - before[i].second[p]) > 1e-3f;
        }
        EXPECT_EQ(colours, 0);
        EXPECT_EQ(depths, 0);
    }
}

// The coarsest stock: a tile spans about 2.6 pixels, more than a board walk can follow.
class CoarseCutStockRenderViews : public CutStockRenderViews {
protected:
    int fineness() const override { return jobCoarsestFineness(); }
};

TEST_F(CoarseCutStockRenderViews, WallsKeepTheirDepthWhenATileSpansSeveralPixels)
{
    expectWallDepths([this](const ViewCase& v) { return shown(v); });
}

// Asked for tile mode, as the engine's view asks unless the display is fine: the top and
// front views, where a tile is wider than a pixel column, render in tile mode; the slanted
// views hold more than a tile a column and stay in board mode, where tiles this wide are
// swept whole as well.
TEST_F(CoarseCutStockRenderViews, AskedForTileModeTheDisplayPassAgreesWithTheStocksMeshDrawnByGl)
{
    const ViewCase views[] = {
        {"isometric", 3, 0}, {"top", 0, 0}, {"top, rolled", 0, 40}, {"isometric, rolled", 3, 30}, {"front", 1, 0},
    };
    for (const ViewCase& v : views) {
        SCOPED_TRACE(v.name);
        const Agreement a = shown(v, 1 | kBassShowTileMode);
        EXPECT_GT(a.covered, 10000);
        EXPECT_GE(a.coverage, 0.99);
        EXPECT_GE(a.depth, 0.95);
    }
}

} // namespace
