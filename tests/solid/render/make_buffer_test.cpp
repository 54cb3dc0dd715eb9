#include "glview/bass_view.h"
#include "glview/composite.h"
#include "render/compare_colour.h"
#include "render/make_buffer.h"
#include "render/render_frame.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_color.h"
#include "sl_view_bass.h"
#include "solid/glview/view_fixture.h"
#include "solid/render/column_pass.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_closed_surface.h"
#include "tilestock/bass_record.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct RecordDeleter {
    void operator()(tagBassView* r) const { BassViewFree(r); }
};
using RecordPtr = std::unique_ptr<tagBassView, RecordDeleter>;

// How a rendered image agrees with the stock's closed surface drawn by GL.
struct Agreement {
    long pixels = 0, coverageAgrees = 0, bothCover = 0, depthAgrees = 0;
    double Coverage() const { return pixels ? static_cast<double>(coverageAgrees) / pixels : 0; }
    double Depth() const { return bothCover ? static_cast<double>(depthAgrees) / bothCover : 0; }
};

// A view of the 100 x 80 x 30 block (optionally with a 10 deep pocket over x 30..70,
// y 20..50) filling most of the 256-pixel window.
class MakeBufferTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        slBassThreadPoolInit(3);
        stock_.reset(slCreateBass());
        FacetsPtr box(slBoxFacets(100, 80, 30));
        ASSERT_EQ(slBuildBassFacets(stock_.get(), box.get(), 1, txpos{0, 0, 0}), 0);
        ASSERT_EQ(slBuildBassViewBuf(view_, 1), 0);
    }

    // The block again on tiles of `tileSize`: coarse enough that a tile spans pixels.
    void coarseStock(double tileSize)
    {
        stock_.reset(slCreateBass());
        FacetsPtr box(slBoxFacets(100, 80, 30));
        ASSERT_EQ(slBuildSpecBassFacets(stock_.get(), box.get(), 1, txpos{0, 0, 0}, txpos{0, 0, 0}, tileSize), 0);
    }

    void cutPocket()
    {
        slBassSubtractInit(stock_.get());
        FacetsPtr pocket(slBoxFacets(40, 30, 10));
        Translate(pocket.get(), 30, 20, 20);
        slBassSubtractSync(stock_.get(), pocket.get(), nullptr);
        slBassThreadPoolWait();
    }

    // A view plane, then the stock turned about its centre by turn degrees about Z, and the
    // whole picture rolled by roll degrees about the viewing axis.
    void look(long plane, double turn = 0, double roll = 0)
    {
        slSetViewPlane(view_, plane);
        slSetViewRange(view_, 100, 80, 30, 0, 0, 0);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
        glEnable(GL_DEPTH_TEST);
        RollPicture(roll);
        glTranslated(50, 40, 15);
        glRotated(turn, 0, 0, 1);
        glTranslated(-50, -40, -15);
    }

    RecordPtr setUp(uint32_t flags)
    {
        const SLbassViewBuf* set = view_->bassViewBuf[0];
        return RecordPtr(BassViewSetUp(stock_.get(), view_, flags,
                                       {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr},
                                       nullptr));
    }

    static long nearColumn(const tagBassView* r) { return static_cast<long>(r->nearCorner.x + 0.5); }

    // Comparison options against target: three levels each way, gouge levels red, uncut blue.
    static BassMdlcmpView comparisonWith(SLbass* target)
    {
        BassMdlcmpView compare{};
        compare.target = target;
        compare.gougeLevels = compare.uncutLevels = 3;
        for (int n = 0; n < 3; ++n) {
            compare.gougeLimit[n] = compare.uncutLimit[n] = 0.01 * (n + 1);
            compare.gougeColour[n][0] = compare.uncutColour[n][2] = 1;
        }
        return compare;
    }

    RecordPtr comparisonSetUp(uint32_t flags, BassMdlcmpView& compare)
    {
        view_->mdlCmpOn = 1;
        EXPECT_EQ(slBuildBassViewMdlCmpBuf(view_), 0);
        const SLbassViewBuf* set = view_->bassViewBuf[0];
        return RecordPtr(BassViewSetUp(stock_.get(), view_, flags,
                                       {set->color, set->colorRot, set->depth, set->depthRot, view_->mdlCmpBuf,
                                        view_->mdlCmpRotBuf},
                                       &compare));
    }

    RecordPtr render(uint32_t flags = 0)
    {
        RecordPtr r = setUp(flags);
        if (r) {
            EXPECT_EQ(MakeBuffer(stock_.get(), r.get(), r->firstColumn, r->lastColumn, nearColumn(r.get())), 0);
        }
        return r;
    }

    // The window's depth after drawing the stock's closed surface with GL, and its colours
    // when `colour` is given (faces lit with their own normals in colour entry `shade`).
    std::vector<float> referenceDepth(std::vector<uint32_t>* colour = nullptr, int shade = 0)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BassClosedSurface mesh;
        EXPECT_TRUE(BassBuildClosedSurface(stock_.get(), mesh));
        if (colour)
            slSetGlShadeColor(shade, 100);
        glBegin(GL_TRIANGLES);
        for (const auto& t : mesh.triangles) {
            const txpos &a = mesh.points[t[0]], &b = mesh.points[t[1]], &c = mesh.points[t[2]];
            const txpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
            glNormal3d(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
            for (uint32_t k : t)
                glVertex3d(mesh.points[k].x, mesh.points[k].y, mesh.points[k].z);
        }
        glEnd();
        std::vector<float> depth(kSurfaceSide * kSurfaceSide);
        glReadPixels(0, 0, kSurfaceSide, kSurfaceSide, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        if (colour) {
            colour->resize(depth.size());
            glReadPixels(0, 0, kSurfaceSide, kSurfaceSide, GL_RGBA, GL_UNSIGNED_BYTE, colour->data());
        }
        return depth;
    }

    // The window's depth after drawing axis-aligned boxes {x0, y0, z0, x1, y1, z1} with GL.
    static std::vector<float> boxesDepth(const std::vector<std::array<double, 6>>& boxes)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_QUADS);
        for (const auto& b : boxes)
            for (int axis = 0; axis < 3; ++axis)
                for (int side = 0; side < 2; ++side) {
                    const double at = b[axis + 3 * side];
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    const double us[4] = {b[u], b[u + 3], b[u + 3], b[u]}, vs[4] = {b[v], b[v], b[v + 3], b[v + 3]};
                    for (int k = 0; k < 4; ++k) {
                        double p[3];
                        p[axis] = at;
                        p[u] = us[k];
                        p[v] = vs[k];
                        glVertex3d(p[0], p[1], p[2]);
                    }
                }
        glEnd();
        std::vector<float> depth(kSurfaceSide * kSurfaceSide);
        glReadPixels(0, 0, kSurfaceSide, kSurfaceSide, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        return depth;
    }

    // The block with its pocket as five boxes (the floor slab and the pocket's four rims),
    // of which the part on the kept side of a plane at `at` across `axis` (0 x .. 2 z; -1
    // none): below it, or above it when `above`.
    static std::vector<float> pocketedBlockDepth(int axis = -1, double at = 0, bool above = false)
    {
        std::vector<std::array<double, 6>> boxes = {{0, 0, 0, 100, 80, 20},
                                                    {0, 0, 20, 30, 80, 30},
                                                    {70, 0, 20, 100, 80, 30},
                                                    {30, 0, 20, 70, 20, 30},
                                                    {30, 50, 20, 70, 80, 30}};
        std::vector<std::array<double, 6>> kept;
        for (auto b : boxes) {
            if (axis >= 0) {
                double& end = above ? b[axis] : b[axis + 3];
                end = above ? std::max(end, at) : std::min(end, at);
            }
            if (b[0] < b[3] && b[1] < b[4] && b[2] < b[5])
                kept.push_back(b);
        }
        return boxesDepth(kept);
    }

    // The pass's images for 1, 2 and 5 workers of the pool, byte for byte.
    void workerCountsGiveOneImage(uint32_t flags)
    {
        cutPocket();
        look(3, 30, 10);
        sameImagesForAnyWorkers(flags);
    }

    void sameImagesForAnyWorkers(uint32_t flags)
    {
        std::vector<uint32_t> colour;
        std::vector<float> depth;
        for (int workers : {1, 2, 5}) {
            slBassThreadPoolInit(workers);
            RecordPtr r = render(flags);
            ASSERT_TRUE(r);
            const std::vector<uint32_t> c(r->images.color, r->images.color + r->renderPixels);
            const std::vector<float> d(r->images.depth, r->images.depth + r->renderPixels);
            if (colour.empty()) {
                colour = c;
                depth = d;
                continue;
            }
            EXPECT_EQ(c, colour) << workers << " workers";
            EXPECT_TRUE(std::memcmp(d.data(), depth.data(), d.size() * sizeof(float)) == 0) << workers << " workers";
        }
    }

    // How much the reference depth changes from this pixel to a covered neighbour: a turned
    // image samples up to a pixel away from the window's pixel centres.
    static double pixelSlope(const std::vector<float>& reference, long x, long y)
    {
        double slope = 0;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const long nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kSurfaceSide || ny >= kSurfaceSide)
                continue;
            const float n = reference[ny * kSurfaceSide + nx];
            if (n < 1)
                slope = std::max(slope, std::fabs(static_cast<double>(n) - reference[y * kSurfaceSide + x]));
        }
        return slope;
    }

    // A turned render image is upright: its pixel centres are not the window's, where GL
    // decides what a pixel covers. For such a view the reference is drawn turned the same way
    // (a window turn about the screen centre, then the image's origin moved to the window's),
    // so GL's pixel (x, y) is the image's pixel (x, y) and both are sampled at one point.
    Agreement compare(const tagBassView* r, const std::function<std::vector<float>()>& drawReference)
    {
        if (r->imageAngle == 0)
            return compare(r, drawReference());
        GLint viewport[4];
        GLdouble projection[16];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        const double c = std::cos(-r->imageAngle), s = std::sin(-r->imageAngle);
        const double kx = viewport[2] / 2.0, ky = viewport[3] / 2.0, ox = viewport[0] + kx, oy = viewport[1] + ky;
        // Window point w -> R (w - centre) + centre - origin, written on normalised coordinates.
        const double ex = r->screenCentre.x - r->rotOrigin.x - ox, ey = r->screenCentre.y - r->rotOrigin.y - oy;
        const double cx = ox - r->screenCentre.x, cy = oy - r->screenCentre.y;
        const double bx = (c * cx - s * cy + ex) / kx, by = (s * cx + c * cy + ey) / ky;
        const GLdouble turn[16] = {c, s * kx / ky, 0, 0, -s * ky / kx, c, 0, 0, 0, 0, 1, 0, bx, by, 0, 1};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(turn);
        glMultMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        const std::vector<float> reference = drawReference();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        return compare(r, reference, true);
    }
    Agreement compare(const tagBassView* r)
    {
        return compare(r, [this] { return referenceDepth(); });
    }

    Agreement compare(const tagBassView* r, const std::vector<float>& reference, bool inImageFrame = false)
    {
        BassRenderFrame frame;
        EXPECT_TRUE(BassBuildRenderFrame(r, stock_.get(), nullptr, frame));
        // One tile step's depth, or the depth of one Z step in a view where tiles keep their depth.
        const double tolerance = std::max({r->stepAbs[2], r->stepAbs[5], 1e-5});
        Agreement a;
        for (long row = 0; row < r->renderHeight; ++row)
            for (long column = 0; column < r->renderWidth; ++column) {
                double wx = column + 0.5, wy = row + 0.5;
                if (!inImageFrame)
                    BassImagePixelToWindow(frame, column, row, wx, wy);
                const long x = static_cast<long>(std::floor(wx)), y = static_cast<long>(std::floor(wy));
                if (x < 0 || y < 0 || x >= kSurfaceSide || y >= kSurfaceSide)
                    continue;
                const float ours = r->images.depth[row * r->renderWidth + column];
                const float theirs = reference[y * kSurfaceSide + x];
                ++a.pixels;
                a.coverageAgrees += (ours < 1) == (theirs < 1);
                if (ours < 1 && theirs < 1) {
                    ++a.bothCover;
                    a.depthAgrees += std::fabs(ours - theirs) <= std::max(tolerance, pixelSlope(reference, x, y));
                }
            }
        return a;
    }

    // A block on unit tiles whose front wall stands inside tile row 2 (y = 2.5), facing the
    // viewer, from height 0 to `top`; two cuts' colours meet on it along a zigzag, at height
    // `even` on the boards at even x and `odd` on the others: colour `low` below, `high` above
    // (and on the top). Heights in world units.
    void twoColourWall(double even, double odd, double top, uint8_t low, uint8_t high)
    {
        stock_ = MakeUnitGridBass({9, 7, 3});
        ASSERT_TRUE(stock_ && stock_->pTiles && stock_->pTiles->pStore);
        const BassTiles& t = *stock_->pTiles;
        auto units = [&](double z) { return static_cast<uint32_t>(std::lround(z / t.dZStep)); };
        auto bar = [&](int32_t p, uint32_t z, uint8_t aux, uint8_t below, uint8_t above) {
            BassBar b = Bar(p, z, aux);
            b.CL = below;
            b.CU = above;
            return b;
        };
        for (int32_t row = 0; row < t.nTileCntY; ++row)
            for (int32_t column = 0; column < t.nTileCntX; ++column) {
                const int32_t tile = BassTileNumber(t, column, row);
                BassBarVector& x = *BassBoard(stock_.get(), 0, tile);
                BassBarVector& y = *BassBoard(stock_.get(), 1, tile);
                x.clear();
                y.clear();
                if (row < 2)
                    continue;
                const uint32_t change = units(column % 2 ? odd : even);
                const int32_t reach = row == 2 ? 512 : kBassFullWidth; // from the board's far end
                Fill(y, {bar(reach, 0, kBarUpperSolid, low, low), bar(reach, change, kBarClassMask, low, high),
                         bar(reach, units(top), kBarLowerSolid, high, high)});
                if (row > 2)
                    Fill(x, {bar(kBassFullWidth, 0, kBarXBoard | kBarUpperSolid, low, low),
                             bar(kBassFullWidth, units(top), kBarXBoard | kBarLowerSolid, high, high)});
            }
    }

    BassPtr stock_;
};

TEST_F(MakeBufferTest, TopViewDepthIsTheTopFaceAndThePocketFloor)
{
    cutPocket();
    look(0);
    RecordPtr r = render();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->imageAngle, 0);
    auto depthAtWorld = [&](double x, double y) {
        const txpos w = BassProjectWorldPoint({x, y, 0}, r.get());
        const long column = static_cast<long>(w.x) - static_cast<long>(r->renderMin.x);
        const long row = static_cast<long>(w.y) - static_cast<long>(r->renderMin.y);
        return r->images.depth[row * r->renderWidth + column];
    };
    const struct {
        double x, y, z;
    } cases[] = {{10, 10, 30}, {90, 70, 30}, {50, 35, 20}, {35, 25, 20}, {80, 35, 30}};
    for (const auto& c : cases)
        EXPECT_NEAR(depthAtWorld(c.x, c.y), BassProjectWorldPoint({c.x, c.y, c.z}, r.get()).z, 1e-6)
            << c.x << ", " << c.y;
    EXPECT_EQ(r->malformedBoards, 0);
}

TEST_F(MakeBufferTest, ImagesAgreeWithTheClosedSurfaceDrawnByGl)
{
    cutPocket();
    const struct {
        const char* name;
        long plane;
        double turn, roll;
        uint32_t flags;
        double coverage;
    } views[] = {
        // The front view's top and bottom edges lie on pixel centres, where GL's tie rule
        // decides. The slanted views hold ten tiles a pixel: a column drawn from a tile off
        // the pixel's centre moves each slanted silhouette sideways (99.1 % isometric).
        {"isometric", 3, 0, 0, 0, 0.995},
        {"front", 1, 0, 0, 0, 0.99},
        {"top", 0, 0, 0, 0, 0.99},
        {"top, rolled", 0, 0, 30, 0, 0.99},
        {"top, turned stock and rolled", 0, 20, 50, 0, 0.99},
        {"rolled", 3, 0, 30, 0, 0.99},
        {"below", 1, 0, 0, 0, 0.99},
        {"quadrant 1", 3, 90, 0, 0, 0.995},
        {"quadrant 2", 3, 180, 0, 0, 0.995},
        {"quadrant 3", 3, 270, 0, 0, 0.995},
        {"isometric, tile mode", 3, 0, 0, kBassShowTileMode, 0.995},
        {"quadrant 2, tile mode", 3, 180, 0, kBassShowTileMode, 0.995},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        look(v.plane, v.turn, v.roll);
        if (std::strcmp(v.name, "below") == 0)
            glRotated(-70, 1, 0, 0);
        RecordPtr r = render(v.flags);
        ASSERT_TRUE(r);
        const Agreement a = compare(r.get());
        EXPECT_GT(a.pixels, 1000);
        EXPECT_GE(a.Coverage(), v.coverage) << a.coverageAgrees << " of " << a.pixels;
        EXPECT_GE(a.Depth(), 0.95) << a.depthAgrees << " of " << a.bothCover;
    }
}

// Seen from below the block shows its bottom face with a pocket cut into it from below,
// also straight up its vertical axis, which projects to a point there as it does from above.
TEST_F(MakeBufferTest, TheBlockSeenFromBelowShowsItsBottomFace)
{
    slBassSubtractInit(stock_.get());
    FacetsPtr pocket(slBoxFacets(40, 30, 10));
    Translate(pocket.get(), 30, 20, -1);
    slBassSubtractSync(stock_.get(), pocket.get(), nullptr);
    slBassThreadPoolWait();
    const struct {
        double tilt, turn; // degrees about the screen's X axis, the stock's turn about Z
    } views[] = {{170, 0}, {180, 0}, {190, 0}, {180, 30}, {180, 90}};
    for (const uint32_t flags : {0u, static_cast<uint32_t>(kBassShowTileMode)})
        for (const auto& v : views) {
            SCOPED_TRACE(std::to_string(v.tilt) + " tilted, " + std::to_string(v.turn) +
                         (flags ? " turned, tile mode" : " turned, board mode"));
            look(0, v.turn);
            glTranslated(50, 40, 15);
            glRotated(v.tilt, 1, 0, 0);
            glTranslated(-50, -40, -15);
            RecordPtr r = render(flags);
            ASSERT_TRUE(r);
            const Agreement a = compare(r.get());
            EXPECT_GT(a.bothCover, 4000);
            EXPECT_GE(a.Coverage(), 0.98) << a.coverageAgrees << " of " << a.pixels;
            EXPECT_GE(a.Depth(), 0.98) << a.depthAgrees << " of " << a.bothCover;
        }
}

// Tiles spanning several pixels are drawn in tile mode: each column's tiles swept into slabs.
// On 2.5 mm tiles the block and its pocket lie on tile edges, so the stock is exactly the
// five boxes GL draws (the closed surface would stand the low-side walls half a tile out).
TEST_F(MakeBufferTest, TileModeImagesAgreeWithTheBlockDrawnByGl)
{
    coarseStock(2.5);
    cutPocket();
    const struct {
        const char* name;
        long plane;
        double turn, roll;
    } views[] = {
        {"isometric", 3, 0, 0},      {"front", 1, 0, 0},         {"top", 0, 0, 0},         {"top, rolled", 0, 0, 30},
        {"rolled", 3, 0, 30},        {"below", 1, 0, 0},         {"quadrant 1", 3, 90, 0}, {"quadrant 2", 3, 180, 0},
        {"quadrant 3", 3, 270, 0},   {"turned 20", 3, 20, 0},
    };
    // Board mode too: a board walk cannot follow tiles this wide, so its columns sweep them.
    for (const uint32_t flags : {static_cast<uint32_t>(kBassShowTileMode), 0u})
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        SCOPED_TRACE(flags ? "tile mode" : "board mode");
        look(v.plane, v.turn, v.roll);
        if (std::strcmp(v.name, "below") == 0)
            glRotated(-70, 1, 0, 0);
        RecordPtr r = render(flags);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mode, flags ? kBassTileMode : kBassBoardMode);
        const Agreement a = compare(r.get(), [] { return pocketedBlockDepth(); });
        EXPECT_GT(a.pixels, 1000);
        EXPECT_GE(a.Coverage(), 0.99) << a.coverageAgrees << " of " << a.pixels;
        EXPECT_GE(a.Depth(), 0.99) << a.depthAgrees << " of " << a.bothCover;
    }
}

// A view section cuts the swept stock as it cuts the block: nothing on the removed side, the
// cut face where the plane meets material.
TEST_F(MakeBufferTest, TileModeSectionsCutTheStockAtTheirPlane)
{
    coarseStock(2.5);
    cutPocket();
    const struct {
        const char* name;
        int32_t axis; // 601 x, 602 y, 603 z
        double at;
        int32_t reverse; // 1 keeps the side above the plane
    } sections[] = {{"below z 25", 603, 25, 0}, {"above z 25", 603, 25, 1}, {"below x 50", 601, 50, 0},
                    {"above x 50", 601, 50, 1}, {"below y 40", 602, 40, 0}, {"above y 40", 602, 40, 1}};
    const struct {
        const char* name;
        long plane;
        double turn;
    } views[] = {{"isometric", 3, 0}, {"quadrant 2", 3, 180}, {"below", 1, 0}};
    BassViewSection& section = *stock_->pTiles->pViewSection;
    for (const auto& cut : sections)
        for (const auto& v : views) {
            SCOPED_TRACE(cut.name);
            SCOPED_TRACE(v.name);
            section = {1, cut.axis, {cut.at, cut.at, cut.at}, cut.reverse, 5};
            look(v.plane, v.turn);
            if (std::strcmp(v.name, "below") == 0)
                glRotated(-70, 1, 0, 0);
            RecordPtr r = render(kBassShowTileMode);
            ASSERT_TRUE(r);
            ASSERT_EQ(r->mode, kBassTileMode);
            const Agreement a = compare(r.get(), [&] { return pocketedBlockDepth(cut.axis - 601, cut.at, cut.reverse == 1); });
            EXPECT_GT(a.pixels, 1000);
            EXPECT_GE(a.Coverage(), 0.99) << a.coverageAgrees << " of " << a.pixels;
            EXPECT_GE(a.Depth(), 0.99) << a.depthAgrees << " of " << a.bothCover;
        }
    section = {};
}

TEST_F(MakeBufferTest, BoxColoursAgreeWithTheSurfaceLitByGl)
{
    const struct {
        const char* name;
        long plane;
        double turn, roll;
        bool tiles; // on the coarse block in tile mode
    } views[] = {{"isometric", 3, 0, 0, false},          {"front", 1, 0, 0, false},
                 {"quadrant 2", 3, 180, 0, false},       {"rolled", 3, 0, 30, false},
                 {"isometric, tile mode", 3, 0, 0, true}, {"front, tile mode", 1, 0, 0, true},
                 {"quadrant 2, tile mode", 3, 180, 0, true}, {"rolled, tile mode", 3, 0, 30, true}};
    const BassBarVector* board = BassBoard(stock_.get(), 0, BassTileNumber(*stock_->pTiles, 5, 5));
    ASSERT_TRUE(board && !board->empty());
    const int shade = (*board)[0].CU; // the box has one colour
    const ColourMapInForce colours(shade, 200, 150, 90);
    ASSERT_TRUE(colours.map);
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        if (v.tiles && stock_->pTiles->nTileCntX > 50)
            coarseStock(2.5);
        look(v.plane, v.turn, v.roll);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glEnable(GL_NORMALIZE);
        // The software copy takes highlights about the light's direction where GL takes them
        // about the half vector; without a specular material both light alike.
        const GLfloat black[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        RecordPtr r = render(v.tiles ? kBassShowTileMode : 0);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mode, v.tiles ? kBassTileMode : kBassBoardMode);
        std::vector<uint32_t> reference;
        const std::vector<float> depth = referenceDepth(&reference, shade);
        BassRenderFrame frame;
        ASSERT_TRUE(BassBuildRenderFrame(r.get(), stock_.get(), nullptr, frame));
        long both = 0, close = 0;
        for (long row = 0; row < r->renderHeight; ++row)
            for (long column = 0; column < r->renderWidth; ++column) {
                double wx, wy;
                BassImagePixelToWindow(frame, column, row, wx, wy);
                const long x = static_cast<long>(std::floor(wx)), y = static_cast<long>(std::floor(wy));
                const long pixel = row * r->renderWidth + column;
                if (x < 0 || y < 0 || x >= kSurfaceSide || y >= kSurfaceSide || !(r->images.depth[pixel] < 1) ||
                    !(depth[y * kSurfaceSide + x] < 1))
                    continue;
                ++both;
                const uint32_t ours = r->images.color[pixel], theirs = reference[y * kSurfaceSide + x];
                bool near = true;
                for (int ch = 0; ch < 3; ++ch)
                    near = near && std::abs(static_cast<int>((ours >> 8 * ch) & 0xFF) - static_cast<int>((theirs >> 8 * ch) & 0xFF)) <= 8;
                close += near;
            }
        EXPECT_GT(both, 1000);
        EXPECT_GE(static_cast<double>(close) / both, 0.95) << close << " of " << both;
    }
}

TEST_F(MakeBufferTest, ImagesAreTheSameForAnyNumberOfWorkers)
{
    workerCountsGiveOneImage(0);
}

TEST_F(MakeBufferTest, TileModeImagesAreTheSameForAnyNumberOfWorkers)
{
    coarseStock(2.5);
    workerCountsGiveOneImage(kBassShowTileMode);
}

// Two cuts' colours meet on a wall along a line that climbs and falls across each tile of
// the wall, between the heights where the tile's two boards change colour: the display pass
// colours the wall below the line in one colour and above it in the other, wherever the line
// lies inside a tile, for any number of workers.
TEST_F(MakeBufferTest, TileModeColoursAWallOnEachSideOfTheLineTwoCutsMeetAlong)
{
    const ColourMapInForce colours(5, 200, 150, 90);
    ASSERT_TRUE(colours.map);
    constexpr uint8_t kLow = 3, kHigh = 5;
    const double even = 0.3, odd = 1.7;
    twoColourWall(even, odd, 2, kLow, kHigh);
    const double length = stock_->pTiles->nTileCntX - 1;
    slSetViewPlane(view_, 3);
    slSetViewRange(view_, length + 1, stock_->pTiles->nTileCntY, 2, 0, 0, 0);
    slEndDraw(view_, 0);
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    RecordPtr r = render(kBassShowTileMode);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->mode, kBassTileMode);
    const txpos wall = {0, -1, 0};
    const uint32_t low = slGlColor(kLow, &wall) & 0xFFFFFFu, high = slGlColor(kHigh, &wall) & 0xFFFFFFu;
    ASSERT_NE(low, high);
    long seen = 0, checked = 0;
    for (double x = 0.3; x < length; x += 0.37)
        for (double z = 0.05; z < 2; z += 0.1) {
            const double from = static_cast<long>(x) % 2 ? odd : even, to = from == odd ? even : odd;
            const double line = from + (to - from) * (x - std::floor(x));
            if (std::fabs(z - line) < 0.15)
                continue;
            const txpos w = BassProjectWorldPoint({x, 2.5, z}, r.get());
            const long column = static_cast<long>(w.x) - static_cast<long>(r->renderMin.x);
            const long row = static_cast<long>(w.y) - static_cast<long>(r->renderMin.y);
            if (column < 0 || column >= r->renderWidth || row < 0 || row >= r->renderHeight)
                continue;
            const long pixel = row * r->renderWidth + column;
            ++checked;
            if (std::fabs(r->images.depth[pixel] - w.z) > 1e-3)
                continue; // hidden, or the wall's edge
            ++seen;
            EXPECT_EQ(r->images.color[pixel] & 0xFFFFFFu, z < line ? low : high) << "x " << x << ", z " << z;
        }
    EXPECT_GT(seen, 100) << "of " << checked;
    sameImagesForAnyWorkers(kBassShowTileMode);
}

TEST_F(MakeBufferTest, MalformedBoardIsDrawnEmptyAndCountedAndBadModeFails)
{
    const BassTiles& t = *stock_->pTiles;
    // In the middle, three by three boards whose first bar closes a run instead of opening one:
    // a view with more tiles than pixels reads some of them, not all.
    constexpr int32_t kBroken = 3;
    for (int32_t row = 0; row < kBroken; ++row)
        for (int32_t column = 0; column < kBroken; ++column)
            Fill(*BassBoard(stock_.get(), 0, BassTileNumber(t, t.nTileCntX / 2 + column, t.nTileCntY / 2 + row)),
                 {Bar(1024, 100, kBarXBoard | kBarLowerSolid | kBarSign),
                  Bar(1024, 200, kBarXBoard | kBarLowerSolid | kBarSign)});
    RecordPtr r;
    // From the top and isometrically: ray cast and drawn board by board.
    for (long plane : {0L, 3L}) {
        SCOPED_TRACE(plane);
        look(plane);
        r = render();
        ASSERT_TRUE(r);
        EXPECT_GT(r->malformedBoards, 0) << "the boards the pass met are counted";
        EXPECT_LE(r->malformedBoards, kBroken * kBroken);
        const txpos w = BassProjectWorldPoint({20, 20, 30}, r.get());
        const long pixel = (static_cast<long>(w.y) - static_cast<long>(r->renderMin.y)) * r->renderWidth +
                           static_cast<long>(w.x) - static_cast<long>(r->renderMin.x);
        EXPECT_LT(r->images.depth[pixel], 1.0f) << "the other columns are drawn";
    }

    r->mode = 7;
    EXPECT_EQ(MakeBuffer(stock_.get(), r.get(), r->firstColumn, r->lastColumn, 0), -1);
    EXPECT_EQ(MakeBuffer(nullptr, r.get(), r->firstColumn, r->lastColumn, 0), -1);
}

TEST_F(MakeBufferTest, PickFindsThePocketFloorAndTheTopAndNothingBesideTheStock)
{
    cutPocket();
    look(0);
    const BassTiles& t = *stock_->pTiles;
    const struct {
        double x, y, z;
    } cases[] = {{50, 35, 20}, {35, 25, 20}, {10, 10, 30}, {90, 70, 30}, {80, 35, 30}};
    for (const auto& c : cases) {
        RecordPtr r = setUp(0);
        ASSERT_TRUE(r);
        const txpos w = BassProjectWorldPoint({c.x, c.y, c.z}, r.get());
        view_->pickX = static_cast<long>(w.x);
        view_->pickY = static_cast<long>(w.y);
        ASSERT_EQ(slShowBass_OLD(kBassShowPick, stock_.get(), view_, 0, nullptr), 0);
        ASSERT_EQ(t.bPicked, 1) << c.x << ", " << c.y;
        // Straight down, the pick pixel's centre gives the tile whatever its height.
        const txpos centre = BassUnprojectWindowPoint(view_, view_->pickX + 0.5, view_->pickY + 0.5, 0.5);
        const txpos& o = stock_->BassOriginInWorld;
        EXPECT_NEAR(t.nPickX, std::floor((centre.x - o.x) / stock_->dTileSize), 1.0);
        EXPECT_NEAR(t.nPickY, std::floor((centre.y - o.y) / stock_->dTileSize), 1.0);
        EXPECT_NEAR(t.nPickZ * t.dZStep + o.z, c.z, t.dZStep + 1e-9);
    }
    view_->pickX = 2;
    view_->pickY = 2;
    ASSERT_EQ(slShowBass_OLD(kBassShowPick, stock_.get(), view_, 0, nullptr), 0);
    EXPECT_EQ(t.bPicked, 0);
}

// The nearest point where the segment a..b meets the mesh, or false.
bool FirstMeshHit(const BassClosedSurface& mesh, const txpos& a, const txpos& b, txpos& hit)
{
    const txpos d{b.x - a.x, b.y - a.y, b.z - a.z};
    double best = 2;
    for (const auto& t : mesh.triangles) {
        const txpos &p0 = mesh.points[t[0]], &p1 = mesh.points[t[1]], &p2 = mesh.points[t[2]];
        const txpos e1{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, e2{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        const txpos p{d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x};
        const double det = e1.x * p.x + e1.y * p.y + e1.z * p.z;
        if (std::fabs(det) < 1e-14)
            continue;
        const txpos s0{a.x - p0.x, a.y - p0.y, a.z - p0.z};
        const double u = (s0.x * p.x + s0.y * p.y + s0.z * p.z) / det;
        const txpos q{s0.y * e1.z - s0.z * e1.y, s0.z * e1.x - s0.x * e1.z, s0.x * e1.y - s0.y * e1.x};
        const double v = (d.x * q.x + d.y * q.y + d.z * q.z) / det;
        const double tt = (e2.x * q.x + e2.y * q.y + e2.z * q.z) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && tt >= 0 && tt < best)
            best = tt;
    }
    if (best > 1)
        return false;
    hit = {a.x + best * d.x, a.y + best * d.y, a.z + best * d.z};
    return true;
}

// After a tile-mode pass the pick sweeps the pick column's tiles too: the first run that
// covers the pick pixel names its tile and the height there.
TEST_F(MakeBufferTest, TileModePickNamesTheTileAndHeightUnderThePickPixel)
{
    coarseStock(2.5);
    cutPocket();
    look(3);
    ASSERT_EQ(slShowBass_OLD(kBassShowTileMode, stock_.get(), view_, 0, nullptr), 0);
    ASSERT_EQ(view_->bassShowMode, static_cast<uint32_t>(kBassTileMode));
    // What each pick pixel shows: the block's own faces drawn by GL, read back at its centre.
    const std::vector<float> shown = pocketedBlockDepth();
    const BassTiles& t = *stock_->pTiles;
    // Picks are cast through the material columns, whose walls stand on the tile-centre
    // lines: on a wall the point seen may lie up to half a tile (here about 3 mm of height
    // along the line of sight) from the wall the block shows.
    const struct {
        const char* name;
        double x, y, z, heightTolerance;
    } cases[] = {{"pocket floor", 60, 45, 20, 1.0},       {"top", 10, 10, 30, 1.0},
                 {"far top", 90, 70, 30, 1.0},            {"front face", 50, 0, 15, 3.5},
                 {"pocket's far wall", 50, 50, 25, 3.5}, {"pocket's side wall", 70, 35, 25, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordPtr r = setUp(0);
        ASSERT_TRUE(r);
        const txpos w = BassProjectWorldPoint({c.x, c.y, c.z}, r.get());
        view_->pickX = static_cast<long>(w.x);
        view_->pickY = static_cast<long>(w.y);
        const float depth = shown[view_->pickY * kSurfaceSide + view_->pickX];
        ASSERT_LT(depth, 1.0f);
        const txpos seen = BassUnprojectWindowPoint(view_, view_->pickX + 0.5, view_->pickY + 0.5, depth);
        ASSERT_EQ(slShowBass_OLD(kBassShowPick, stock_.get(), view_, 0, nullptr), 0);
        ASSERT_EQ(t.bPicked, 1);
        EXPECT_NEAR(t.nPickX, std::floor(seen.x / 2.5), 1.0);
        EXPECT_NEAR(t.nPickY, std::floor(seen.y / 2.5), 1.0);
        EXPECT_NEAR(t.nPickZ * t.dZStep, seen.z, c.heightTolerance);
    }
    view_->pickX = 2;
    view_->pickY = 2;
    ASSERT_EQ(slShowBass_OLD(kBassShowPick, stock_.get(), view_, 0, nullptr), 0);
    EXPECT_EQ(t.bPicked, 0);
}

TEST_F(MakeBufferTest, PickAgreesWithTheSurfaceUnderThePickPoint)
{
    cutPocket();
    look(3);
    BassClosedSurface mesh;
    ASSERT_TRUE(BassBuildClosedSurface(stock_.get(), mesh));
    const BassTiles& t = *stock_->pTiles;
    const txpos& o = stock_->BassOriginInWorld;
    // Pocket floor, its walls and the top around it.
    const txpos points[] = {{35, 25, 20}, {50, 35, 20}, {65, 45, 20}, {40, 45, 20}, {60, 25, 20}, {45, 30, 20},
                            {30, 35, 25}, {70, 35, 25}, {50, 20, 25}, {50, 50, 25}, {30, 25, 28}, {50, 50, 22},
                            {10, 10, 30}, {90, 70, 30}, {80, 35, 30}, {20, 60, 30}, {50, 10, 30}, {50, 65, 30},
                            {85, 15, 30}, {15, 75, 30}};
    for (const txpos& c : points) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        RecordPtr r = setUp(0);
        ASSERT_TRUE(r);
        const txpos w = BassProjectWorldPoint(c, r.get());
        view_->pickX = static_cast<long>(w.x);
        view_->pickY = static_cast<long>(w.y);
        txpos hit;
        const txpos a = BassUnprojectWindowPoint(view_, view_->pickX + 0.5, view_->pickY + 0.5, 0);
        const txpos b = BassUnprojectWindowPoint(view_, view_->pickX + 0.5, view_->pickY + 0.5, 1);
        ASSERT_TRUE(FirstMeshHit(mesh, a, b, hit));
        ASSERT_EQ(slShowBass_OLD(kBassShowPick, stock_.get(), view_, 0, nullptr), 0);
        ASSERT_EQ(t.bPicked, 1);
        EXPECT_NEAR(t.nPickX, std::floor((hit.x - o.x) / stock_->dTileSize), 1.0);
        EXPECT_NEAR(t.nPickY, std::floor((hit.y - o.y) / stock_->dTileSize), 1.0);
        const double z = (hit.z - o.z) / t.dZStep;
        const bool wall = c.z != 20 && c.z != 30;
        if (!wall) {
            EXPECT_NEAR(t.nPickZ, z, 1.0);
            continue;
        }
        // Walls stand on tile-centre lines, where the surface pulls them onto the outline:
        // the hit moves by up to a tile's diagonal along the line of sight.
        const double slope = std::fabs(b.z - a.z) / std::hypot(b.x - a.x, b.y - a.y);
        EXPECT_NEAR(t.nPickZ, z, slope * stock_->dTileSize * std::sqrt(2.0) / t.dZStep);
    }
}

// The cut stock compared with itself: both passes sweep the same tiles alike, so the target's
// marker lies under every pixel of the stock, with the same point, and every colour is
// neutral. Tile mode at two finenesses, and board mode where tiles are wider than a walk.
TEST_F(MakeBufferTest, StockComparedWithItselfIsNeutralWhereverItIsDrawn)
{
    const struct {
        const char* name;
        double tileSize; // 0: the default
        uint32_t mode;
    } cases[] = {
        {"tile mode", 0, kBassShowTileMode},
        {"tile mode, coarse tiles", 2.5, kBassShowTileMode},
        {"board mode, tiles wider than a walk", 2.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tileSize > 0)
            coarseStock(c.tileSize);
        cutPocket();
        look(3);
        BassMdlcmpView compare = comparisonWith(stock_.get());
        const uint32_t flags = kBassShowGouge | kBassShowUncut | c.mode;
        RecordPtr r = comparisonSetUp(flags, compare);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->mode, c.mode ? kBassTileMode : kBassBoardMode);
        if (!c.mode) {
            ASSERT_GT(r->boardSpanMax - r->boardSpanMin, 1.5);
        }
        const long near = nearColumn(r.get());
        r->compareSide = 1;
        ASSERT_EQ(MakeBuffer(stock_.get(), r.get(), r->firstColumn, r->lastColumn, near), 0);
        long marked = 0;
        for (long p = 0; p < r->renderPixels; ++p)
            marked += (r->images.color[p] & 0xFF) == 1;
        EXPECT_GT(marked, 1000);
        r->compareSide = -1;
        ASSERT_EQ(MakeBuffer(stock_.get(), r.get(), r->firstColumn, r->lastColumn, near), 0);
        const auto* records = static_cast<const BassCompareRecord*>(r->images.mdlCmp);
        long covered = 0;
        for (long p = 0; p < r->renderPixels; ++p) {
            if (!(r->images.depth[p] < 1))
                continue;
            ++covered;
            const BassCompareRecord& rec = records[p];
            ASSERT_EQ(rec.target.x, rec.stock.x) << "the target was drawn under every stock pixel";
            ASSERT_EQ(rec.target.y, rec.stock.y);
            ASSERT_EQ(rec.target.z, rec.stock.z);
            const uint32_t w = r->images.color[p];
            ASSERT_TRUE((w & 0xFF) == ((w >> 8) & 0xFF) && (w & 0xFF) == ((w >> 16) & 0xFF)) << std::hex << w;
        }
        EXPECT_EQ(covered, marked);
        // The whole pass with comparison succeeds as well.
        EXPECT_EQ(slShowBass_OLD(static_cast<int>(flags), stock_.get(), view_, 0, &compare), 0);
    }
}

// Board mode colours a compared stock by the levels its bars carry; the target only marks.
TEST_F(MakeBufferTest, BoardModeComparisonColoursByTheBarsLevels)
{
    cutPocket();
    look(3);
    BassMdlcmpView compare = comparisonWith(stock_.get());
    const struct {
        const char* name;
        uint32_t flags;
        uint8_t code;
        bool red, blue;
    } cases[] = {
        {"no levels", kBassShowGouge | kBassShowUncut, 0x00, false, false},
        {"gouge 1 and uncut 1: the lower level", kBassShowGouge | kBassShowUncut, 0x11, false, true},
        {"gouge 2", kBassShowGouge | kBassShowUncut, 0x02, true, false},
        {"gouge 2, gouge not shown", kBassShowUncut, 0x02, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BassTiles& t = *stock_->pTiles;
        for (int32_t tile = 1; tile <= t.nTileCntX * t.nTileCntY; ++tile)
            for (int set = 0; set < 2; ++set)
                if (BassBarVector* bars = BassBoard(stock_.get(), set, tile))
                    for (BassBar& bar : *bars)
                        bar.AttrU = bar.AttrL = c.code;
        RecordPtr r = comparisonSetUp(c.flags, compare);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->mode, kBassBoardMode);
        const long near = nearColumn(r.get());
        r->compareSide = 1;
        ASSERT_EQ(MakeBuffer(stock_.get(), r.get(), r->firstColumn, r->lastColumn, near), 0);
        r->compareSide = -1;
        ASSERT_EQ(MakeBuffer(stock_.get(), r.get(), r->firstColumn, r->lastColumn, near), 0);
        long covered = 0, neutral = 0, red = 0, blue = 0;
        for (long p = 0; p < r->renderPixels; ++p) {
            if (!(r->images.depth[p] < 1))
                continue;
            ++covered;
            const uint32_t w = r->images.color[p];
            const uint32_t R = w & 0xFF, G = (w >> 8) & 0xFF, B = (w >> 16) & 0xFF;
            neutral += R == G && G == B;
            red += R > G && R > B;
            blue += B > R && B > G;
        }
        ASSERT_GT(covered, 1000);
        EXPECT_EQ(neutral, c.red || c.blue ? 0 : covered);
        EXPECT_EQ(red, c.red ? covered : 0);
        EXPECT_EQ(blue, c.blue ? covered : 0);
        // The stock pass keeps the target's marks under it.
        const BassCompareRecord* records = static_cast<const BassCompareRecord*>(r->images.mdlCmp);
        long marked = 0;
        for (long p = 0; p < r->renderPixels; ++p)
            marked += r->images.depth[p] < 1 && records[p].target.z != 0;
        EXPECT_GE(static_cast<double>(marked) / covered, 0.99) << marked << " of " << covered;
        EXPECT_EQ(slShowBass_OLD(static_cast<int>(c.flags), stock_.get(), view_, 0, &compare), 0);
    }
}

TEST_F(MakeBufferTest, TargetReachingPastTheStockIsDrawnWhole)
{
    BassPtr target(slCreateBass());
    FacetsPtr box(slBoxFacets(140, 80, 30));
    ASSERT_EQ(slBuildBassFacets(target.get(), box.get(), 1, txpos{-20, 0, 0}), 0);
    look(0);
    view_->mdlCmpOn = 1;
    ASSERT_EQ(slBuildBassViewMdlCmpBuf(view_), 0);
    BassMdlcmpView compare{};
    compare.target = target.get();
    const SLbassViewBuf* set = view_->bassViewBuf[0];
    RecordPtr r(BassViewSetUp(stock_.get(), view_, kBassShowGouge,
                              {set->color, set->colorRot, set->depth, set->depthRot, view_->mdlCmpBuf, view_->mdlCmpRotBuf},
                              &compare));
    ASSERT_TRUE(r);
    EXPECT_GE(r->compareTiles[0] * stock_->dTileSize, 140 - 1e-9);
    r->compareSide = 1;
    ASSERT_EQ(MakeBuffer(target.get(), r.get(), r->firstColumn, r->lastColumn, nearColumn(r.get())), 0);
    // A point of the target's top left of the stock is inside the images and marked.
    const txpos w = BassProjectWorldPoint({-10, 40, 30}, r.get());
    const long column = static_cast<long>(w.x) - static_cast<long>(r->renderMin.x);
    const long row = static_cast<long>(w.y) - static_cast<long>(r->renderMin.y);
    ASSERT_TRUE(column >= 0 && column < r->renderWidth && row >= 0 && row < r->renderHeight) << column << ", " << row;
    EXPECT_EQ(r->images.color[row * r->renderWidth + column] & 0xFF, 1u);
}

} // namespace
