// The grid stock built through the work model's build slot in the grid modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "core/message_list.h"
#include "engine/gridstock/grid_shapes.h"
#include "engine/work/work_fixture.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/grid_measures.h"
#include "plat_text.h"
#include "plat_window.h"
#include "work/work_build.h"

namespace {

class GridBuild : public WorkTest {
protected:
    void TearDown() override
    {
        grdFreeModel();
        WorkTest::TearDown();
    }
    void selectMode(int32_t modeBit)
    {
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | modeBit;
        wrkSelectStockEngine();
        ASSERT_NE(stkSlots().build, nullptr);
    }
    // An ASCII STL of the triangles in the test folder; turned: each wound the other way round,
    // its normal pointing away from the origin.
    std::wstring writeStl(const std::vector<txpos>& t, bool turned = false)
    {
        const std::wstring path = tempFolder_ + L"shape.stl";
        files_.push_back(path);
        FILE* f = std::fopen(platToUtf8(path).c_str(), "w");
        EXPECT_NE(f, nullptr);
        std::fprintf(f, "solid s\n");
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const txpos c{t[i].x + t[i + 1].x + t[i + 2].x, t[i].y + t[i + 1].y + t[i + 2].y,
                          t[i].z + t[i + 1].z + t[i + 2].z};
            if (turned)
                std::fprintf(f, "facet normal %.9g %.9g %.9g\nouter loop\n", c.x, c.y, c.z);
            else
                std::fprintf(f, "facet normal 0 0 0\nouter loop\n");
            static constexpr int kOrder[2][3] = {{0, 1, 2}, {0, 2, 1}};
            for (int k : kOrder[turned])
                std::fprintf(f, "vertex %.9g %.9g %.9g\n", t[i + k].x, t[i + k].y, t[i + k].z);
            std::fprintf(f, "endloop\nendfacet\n");
        }
        std::fprintf(f, "endsolid s\n");
        std::fclose(f);
        return path;
    }
    void buildStl(const std::wstring& path, double pitch)
    {
        tagWrkJigInterface r = boxRecord(0, 0, 0, 0);
        r.shape = kShapeStlStock;
        r.prec = pitch;
        std::wcscpy(r.path, path.c_str());
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    }
};

TEST_F(GridBuild, BoxWorkBuildsTheFiveAxisGrid)
{
    selectMode(kModeGridMultiAxis);
    tagWrkJigInterface r = boxRecord(0, 40, 30, 20);
    r.prec = 0.5;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    const GridStock& g = grdModel();
    ASSERT_EQ(g.mode, kGridMode5Axis);
    EXPECT_NEAR(g.maxx - g.originX, 40, 1e-6);
    const std::vector<CellSpan> centre = cellStack(g.nx / 2, g.ny / 2);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0].top - centre[0].bottom, 16382);
    EXPECT_NEAR(gridVolume(), 40.5 * 30.5 * 20, 40.5 * 30.5 * 20 * 0.002);
    GridMeasures m;
    ASSERT_TRUE(wrkGridVolume5(&m));
    EXPECT_NEAR(m.volume, 40 * 30 * 20, 1e-6) << "the box's own size, not a pitch more each way";
    EXPECT_NEAR(m.extent.x, 40, 1e-9);
    EXPECT_NEAR(m.centre.x, 20, 1e-6);
    EXPECT_NEAR(m.centre.z, 10, 0.01);
    EXPECT_FALSE(wrkGridVolume3(&m));
}

// A cylinder is built with the plain pair: its upright side only names the spans' side, each
// covered cell holds one span from the floor to the top.
TEST_F(GridBuild, CylinderWorkBuildsOneSpanPerCoveredCell)
{
    selectMode(kModeGridMultiAxis);
    tagWrkJigInterface r = boxRecord(0, 0, 0, 0);
    r.shape = kShapeCylinder;
    r.dims[1] = 40;
    r.dims[5] = 25;
    r.prec = 0.5;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    const GridStock& g = grdModel();
    ASSERT_EQ(g.mode, kGridMode5Axis);
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            const std::vector<CellSpan> stack = cellStack(ix, iy);
            ASSERT_LE(stack.size(), 1u) << ix << "," << iy;
            if (!stack.empty() && stack[0].top != 0) {
                ASSERT_EQ(stack[0].bottom, 0);
                ASSERT_EQ(stack[0].top, kGridMaxHeight5);
            }
        }
    // each cell the facets reach counts whole, half a cell past the rim (as the box's 40.5 x 30.5)
    const double reached = std::acos(-1.0) * 20.25 * 20.25 * 25;
    EXPECT_NEAR(gridVolume(), reached, reached * 0.002);
}

TEST_F(GridBuild, StlSphereVolumesThroughTheBuildSlot)
{
    const std::vector<txpos> sphere = sphereFacets(20, 100, 100);
    const std::wstring path = writeStl(sphere);
    const double exact = 4.0 / 3.0 * std::acos(-1.0) * 8000;
    selectMode(kModeGridMultiAxis);
    buildStl(path, 0.2);
    EXPECT_NEAR(grdModel().pitch, 0.2, 1e-9);
    EXPECT_NEAR(gridVolume(), exact, exact * 0.005);
    std::printf("5-axis: %.1f mm3 against %.1f (%+.2f %%)\n", gridVolume(), exact, 100 * (gridVolume() / exact - 1));
    selectMode(kModeGrid3Axis);
    buildStl(path, 0.2);
    const double underTop = 5.0 / 3.0 * std::acos(-1.0) * 8000;
    EXPECT_NEAR(gridVolume(), underTop, underTop * 0.005);
    std::printf("3-axis: %.1f mm3 against %.1f (%+.2f %%)\n", gridVolume(), underTop,
                100 * (gridVolume() / underTop - 1));
}

// An STL whose facets are wound inwards while their normals point out builds the same solid:
// the stored normals say where the outside is.
TEST_F(GridBuild, FacetsWoundAgainstTheirNormalsBuildTheSameSolid)
{
    const std::wstring path = writeStl(sphereFacets(20, 60, 60), true);
    const double exact = 4.0 / 3.0 * std::acos(-1.0) * 8000;
    selectMode(kModeGridMultiAxis);
    buildStl(path, 0.5);
    EXPECT_NEAR(gridVolume(), exact, exact * 0.02);
    const GridStock& g = grdModel();
    const std::vector<CellSpan> centre = cellStack(g.nx / 2, g.ny / 2);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0].bottom, 0);
    EXPECT_EQ(centre[0].top, kGridMaxHeight5);
}

// The build posts its progress to the frame: twenty times over the facets, then ten times
// over the cells it finishes, each pass from 0 upward.
TEST_F(GridBuild, ProgressGoesToTheFrameInBothPasses)
{
    std::vector<WPARAM> progress;
    const HWND frame = platCreateWindow([&](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == 1527)
            progress.push_back(w);
        return 0;
    });
    const HWND saved = engState().frame;
    engState().frame = frame;
    const std::wstring path = writeStl(sphereFacets(20, 40, 40));
    selectMode(kModeGridMultiAxis);
    buildStl(path, 0.5);
    platPumpMessages(frame);
    engState().frame = saved;
    DestroyWindow(frame);
    ASSERT_GE(progress.size(), 2u);
    // the finishing pass starts where the percentage falls back
    size_t split = 1;
    while (split < progress.size() && progress[split] >= progress[split - 1])
        ++split;
    const std::vector<WPARAM> facetPass(progress.begin(), progress.begin() + static_cast<ptrdiff_t>(split));
    const std::vector<WPARAM> finishPass(progress.begin() + static_cast<ptrdiff_t>(split), progress.end());
    ASSERT_EQ(facetPass.size(), 20u);
    EXPECT_EQ(facetPass.front(), 0u);
    EXPECT_EQ(facetPass.back(), 95u);
    ASSERT_FALSE(finishPass.empty());
    EXPECT_EQ(finishPass.front(), 0u);
    EXPECT_LE(finishPass.back(), 100u);
}

// Rows are laid out at the X pitch, so a depth that is no whole number of pitches puts the
// box's far Y face between two rows: the measures still give the box as it was given.
TEST_F(GridBuild, BoxOfNoWholeNumberOfPitchesMeasuresItsOwnSize)
{
    const struct Case {
        int32_t mode;
        double x, y, z, pitch;
    } cases[] = {
        {kModeGrid3Axis, 100, 50.5, 30, 1},      // the face half a pitch short of the last row
        {kModeGridMultiAxis, 100, 50.5, 30, 1},
        {kModeGrid3Axis, 100, 80, 30, 0.7},      // 114.4 rows of 100 / 143 mm
        {kModeGridMultiAxis, 100, 50, 30, 5},    // 37.5 rows, too few but built
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.x << " x " << c.y << " at " << c.pitch);
        selectMode(c.mode);
        tagWrkJigInterface r = boxRecord(0, c.x, c.y, c.z);
        r.prec = c.pitch;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        GridMeasures m;
        ASSERT_TRUE(c.mode == kModeGrid3Axis ? wrkGridVolume3(&m) : wrkGridVolume5(&m));
        EXPECT_NEAR(m.volume, c.x * c.y * c.z, 1e-6 * c.x * c.y * c.z);
        EXPECT_NEAR(m.extent.x, c.x, 1e-6);
        EXPECT_NEAR(m.extent.y, c.y, 1e-6);
        EXPECT_NEAR(m.extent.z, c.z, 1e-6);
        EXPECT_NEAR(m.centre.x, c.x / 2, 1e-6);
        EXPECT_NEAR(m.centre.y, c.y / 2, 1e-6);
        EXPECT_NEAR(m.centre.z, c.z / 2, 1e-3);
        grdFreeModel();
    }
}

// A cone of 48 fan facets, radius 4 and 29 high (|nz| about 0.137: steep, but scanned as faces
// looking up), over a flat cone 0.5 deep: every top of the five-axis grid lies on the facets,
// within about one pitch's rise of 0.7 mm, and the volume comes near the mesh's.
TEST_F(GridBuild, SteepFacetsGiveTheTopsTheyHaveOverEachCell)
{
    const double pi = std::acos(-1.0), radius = 4, rim = 0.5, height = 29;
    const int n = 48;
    std::vector<txpos> t;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * pi * i / n, a1 = 2 * pi * (i + 1) / n;
        const txpos p{20 + radius * std::cos(a0), 20 + radius * std::sin(a0), rim};
        const txpos q{20 + radius * std::cos(a1), 20 + radius * std::sin(a1), rim};
        t.insert(t.end(), {txpos{20, 20, rim + height}, p, q, txpos{20, 20, 0}, q, p});
    }
    const double meshVolume = n * radius * radius * std::sin(2 * pi / n) / 2 * (rim + height) / 3;
    selectMode(kModeGridMultiAxis);
    buildStl(writeStl(t), 0.1);
    const GridStock& g = grdModel();
    int checked = 0;
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            const double r = std::hypot(ix / g.sx - radius, iy / g.sx - radius);
            if (r > radius - 0.3) // the polygon's flats inside the circle
                continue;
            const std::vector<CellSpan> stack = cellStack(ix, iy);
            ASSERT_FALSE(stack.empty()) << ix << "," << iy;
            EXPECT_NEAR(stack.back().top / g.hs, rim + height * (1 - r / radius), 1.0) << ix << "," << iy;
            ++checked;
        }
    EXPECT_GT(checked, 4000);
    EXPECT_NEAR(gridVolume(), meshVolume, meshVolume * 0.03);
}

// A turned box is laid into the grid as the turn places it: its size, its centre and its
// volume are the hand values of the turned 40 x 30 x 20 box, whose centre is (20, 15, 10)
// before the turn.
TEST_F(GridBuild, TurnedBoxIsLaidTurned)
{
    const double c30 = std::sqrt(3.0) / 2, s30 = 0.5;
    struct Case {
        int32_t mode;
        txpos rotation, size, centre;
    } cases[] = {
        {kModeGrid3Axis, {0, 0, 90}, {30, 40, 20}, {-15, 20, 10}},
        {kModeGridMultiAxis, {0, 0, 90}, {30, 40, 20}, {-15, 20, 10}},
        {kModeGrid3Axis, {0, 0, 30}, {40 * c30 + 30 * s30, 40 * s30 + 30 * c30, 20},
         {20 * c30 - 15 * s30, 20 * s30 + 15 * c30, 10}},
        {kModeGridMultiAxis, {30, 0, 0}, {40, 30 * c30 + 20 * s30, 30 * s30 + 20 * c30},
         {20, 15 * c30 - 10 * s30, 15 * s30 + 10 * c30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", turn " << c.rotation.x << " " << c.rotation.y
                                        << " " << c.rotation.z);
        selectMode(c.mode);
        tagWrkJigInterface r = boxRecord(0, 40, 30, 20);
        r.prec = 0.25;
        r.rot = c.rotation;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        GridMeasures m;
        ASSERT_TRUE(c.mode == kModeGrid3Axis ? wrkGridVolume3(&m) : wrkGridVolume5(&m));
        for (const auto& [got, hand] : {std::pair{m.extent, c.size}, std::pair{m.centre, c.centre}}) {
            EXPECT_NEAR(got.x, hand.x, 0.25);
            EXPECT_NEAR(got.y, hand.y, 0.25);
            EXPECT_NEAR(got.z, hand.z, 0.25);
        }
        EXPECT_NEAR(m.volume, 24000, 24000 * 0.01);
        grdFreeModel();
    }
}

// The 3-axis grid keeps one height per cell: a box tilted off its faces would be filled
// under its lower side, so the build refuses it and says why.
TEST_F(GridBuild, TiltedStockIsRefusedByTheThreeAxisGrid)
{
    selectMode(kModeGrid3Axis);
    tagWrkJigInterface r = boxRecord(0, 40, 30, 20);
    r.prec = 0.5;
    r.rot = {30, 0, 0};
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    const MessageNode* last = msgList()->last;
    EXPECT_NE(wrkBuildWorks(0, 0), 0);
    int reports = 0;
    for (const MessageNode* n = last ? last->next : msgList()->first; n; n = n->next)
        reports += n->msg.code == kMsgStockBuildFailed;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(grdModel().mode, 0) << "no grid was laid";
}

TEST_F(GridBuild, CancelledBuildFails)
{
    selectMode(kModeGridMultiAxis);
    tagWrkJigInterface r = boxRecord(0, 40, 30, 20);
    r.prec = 0.5;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    stkCancelRequest() = 1;
    EXPECT_NE(wrkBuildWorks(0, 0), 0);
    EXPECT_EQ(grdModel().abort, 1);
    EXPECT_EQ(stkCancelRequest().load(), 0);
}

TEST_F(GridBuild, AShapeWithoutFacetsIsReported)
{
    selectMode(kModeGrid3Axis);
    tagWrkJigInterface r = boxRecord(0, 0, 0, 0);
    r.shape = kShapeStlStock;
    r.prec = 0.5;
    std::wcscpy(r.path, (tempFolder_ + L"missing.stl").c_str());
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    const MessageNode* last = msgList()->last;
    wrkBuildWorks(0, 1); // the work falls back to a default shape
    int reports = 0;
    for (const MessageNode* n = last ? last->next : msgList()->first; n; n = n->next)
        reports += n->msg.code == kMsgStockBuildFailed;
    EXPECT_EQ(reports, 1);
}

} // namespace
