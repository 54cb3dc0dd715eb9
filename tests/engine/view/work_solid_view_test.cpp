// The works of the display edition in the 3D view: each work set up is shown by a display
// solid of its shape where it stands, its flat section on a lathe.
#include "engine/view/view_fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine_state.h"
#include "gui_view.h"
#include "mchdef/mch_definition.h"
#include "sl_surface_solid.h"
#include "stockengine/stock_engine.h"
#include "tilestock/tile_stock.h"
#include "work/work_build.h"
#include "work/work_placement.h"
#include "work/work_solid.h"
#include "work/work_units.h"
#include "tx_math.h"

namespace {

struct Box {
    txpos lo, hi;
};

Box boundsOf(const tagSolid* solid)
{
    constexpr double kFar = std::numeric_limits<double>::max();
    Box b{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    for (const tagSolidSurface* s = solid ? solid->surfaces : nullptr; s; s = s->next)
        for (int32_t i = 0; i < s->count; ++i) {
            const txpos& p = s->vertices[i];
            b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
            b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
        }
    return b;
}

void expectBox(const Box& got, const Box& want, double tolerance)
{
    EXPECT_NEAR(got.lo.x, want.lo.x, tolerance);
    EXPECT_NEAR(got.lo.y, want.lo.y, tolerance);
    EXPECT_NEAR(got.lo.z, want.lo.z, tolerance);
    EXPECT_NEAR(got.hi.x, want.hi.x, tolerance);
    EXPECT_NEAR(got.hi.y, want.hi.y, tolerance);
    EXPECT_NEAR(got.hi.z, want.hi.z, tolerance);
}

class DisplayEditionWorks : public ViewJobTest {
protected:
    void SetUp() override
    {
        ViewJobTest::SetUp();
        if (IsSkipped())
            return;
        engFreeStockModels(); // the job's tile stocks, before the engine turns to display only
        engState().ncEngineModeFlags =
            (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeToolEdition;
        wrkSelectStockEngine();
        origin_ = {0, 0, 0};
        wrkToMachinePos(&origin_);
    }
    void TearDown() override
    {
        ncLatheMachine() = 0;
        ViewJobTest::TearDown();
    }
    void setUpWork(int32_t shape, std::initializer_list<std::pair<int, double>> dims, const txpos& at = {0, 0, 0})
    {
        tagWrkJigInterface r{};
        r.id = 0;
        r.shape = shape;
        for (const auto& [index, value] : dims)
            r.dims[index] = value;
        r.pos = at;
        r.prec = 0.5;
        r.col = 0x8080;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    }
    // Turns the view to the standard plane that looks straight down the Z axis.
    bool lookDown(long view)
    {
        for (long plane = 0; plane < 10; ++plane) {
            if (guiSetPlaneTxView(view, plane) != 0)
                continue;
            double a[3], b[3];
            viewProjectPoint(view, {50, 40, 0}, a);
            viewProjectPoint(view, {50, 40, 30}, b);
            if (std::hypot(a[0] - b[0], a[1] - b[1]) < 1e-6)
                return true;
        }
        return false;
    }
    Box shifted(const Box& b) const
    {
        return {{b.lo.x + origin_.x, b.lo.y + origin_.y, b.lo.z + origin_.z},
                {b.hi.x + origin_.x, b.hi.y + origin_.y, b.hi.z + origin_.z}};
    }
    txpos origin_{};
};

// Each shape's solid spans what its dimensions say, where the work stands; a bar lying along
// X or Y is the upright bar turned onto that axis about the work's origin.
TEST_F(DisplayEditionWorks, EachShapeIsShownWhereItsDimensionsPutIt)
{
    const double kChord = 1.0 - std::cos(kPi / 8); // a coarse polygon may cut a circle's side short
    const struct {
        const char* name;
        int32_t shape;
        std::initializer_list<std::pair<int, double>> dims;
        txpos at;
        Box box;
    } cases[] = {
        {"box 100 x 80 x 30", kShapeBox, {{0, 100}, {1, 80}, {4, 30}}, {0, 0, 0}, {{0, 0, 0}, {100, 80, 30}}},
        {"box moved", kShapeBox, {{0, 100}, {1, 80}, {4, 30}}, {10, -5, 2}, {{10, -5, 2}, {110, 75, 32}}},
        {"bar 60 across, 40 long", kShapeCylinder, {{1, 60}, {5, 40}}, {0, 0, 0}, {{-30, -30, 0}, {30, 30, 40}}},
        {"cone 60 to 20, 50 high", kShapeCone, {{1, 60}, {2, 20}, {5, 50}}, {0, 0, 0}, {{-30, -30, 0}, {30, 30, 50}}},
        // -90 degrees about Y takes +Z to -X, +90 about X takes it to -Y
        {"bar along X", kShapeCylinderX, {{1, 60}, {5, 40}}, {0, 0, 0}, {{-40, -30, -30}, {0, 30, 30}}},
        {"bar along Y", kShapeCylinderY, {{1, 60}, {5, 40}}, {0, 0, 0}, {{-30, -40, -30}, {30, 0, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUpWork(c.shape, c.dims, c.at);
        ASSERT_NE(wrkWorkSolid(0), nullptr);
        expectBox(boundsOf(wrkWorkSolid(0)), shifted(c.box), 30 * kChord + 1e-9);
    }
}

// Seen from above, the box is drawn in the work's colour by the outline of its faces, in
// the work's place, and nothing beside it.
TEST_F(DisplayEditionWorks, TheViewDrawsTheWorksSolid)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    setUpWork(kShapeBox, {{0, 100}, {1, 80}, {4, 30}});
    ASSERT_TRUE(lookDown(view));
    ASSERT_EQ(guiDrawTxView(view), 0);
    const Rgb colour{0x80, 0x80, 0}; // the work's colour: red and green 128
    const auto at = [&](double x, double y) { return shownAt(view, {origin_.x + x, origin_.y + y, origin_.z + 30}); };
    const Picture shown = surfacePixels();
    for (const auto& edge : {at(50, 0), at(50, 80), at(0, 40), at(100, 40)}) {
        ASSERT_TRUE(edge[0] >= 0 && edge[0] < kWidth && edge[1] >= 0 && edge[1] < kHeight) << "the view fits the work";
        EXPECT_TRUE(shown.near(edge[0], edge[1], colour, 2)) << edge[0] << "," << edge[1];
    }
    const auto beside = at(-20, 40);
    EXPECT_FALSE(shown.near(beside[0], beside[1], colour, 2)) << "beside the box";

    // the work taken away: its solid goes and the view shows nothing there
    setUpWork(kShapeNone, {});
    EXPECT_EQ(wrkWorkSolid(0), nullptr);
    ASSERT_EQ(guiDrawTxView(view), 0);
    const auto edge = at(50, 0);
    EXPECT_FALSE(surfacePixels().near(edge[0], edge[1], colour, 2));
}

// On a lathe a rotational shape is its section: one flat face in the XZ plane, as wide as
// the shape and as high; a box stays a box.
TEST_F(DisplayEditionWorks, ALatheShowsTheSectionOfARotationalShape)
{
    ncLatheMachine() = 1;
    setUpWork(kShapeCone, {{1, 60}, {2, 20}, {5, 50}});
    const tagSolid* cone = wrkWorkSolid(0);
    ASSERT_NE(cone, nullptr);
    ASSERT_NE(cone->surfaces, nullptr);
    EXPECT_EQ(cone->surfaces->next, nullptr) << "one face";
    EXPECT_EQ(cone->surfaces->count, 4);
    expectBox(boundsOf(cone), shifted({{-30, 0, 0}, {30, 0, 50}}), 1e-9);
    setUpWork(kShapeBox, {{0, 100}, {1, 80}, {4, 30}});
    expectBox(boundsOf(wrkWorkSolid(0)), shifted({{0, 0, 0}, {100, 80, 30}}), 1e-9);
}

TEST_F(DisplayEditionWorks, AWorkBeyondTheSolidTableGetsNone)
{
    const WorkShapeDef shape{kShapeBox, {100, 80, 0, 0, 30}, {}, 0, 0, nullptr, nullptr, nullptr};
    EXPECT_EQ(wrkBuildWorkSolid(nullptr, {0, 0, 0}, kWrkSolidCount, &shape), -1);
    EXPECT_EQ(wrkWorkSolid(kWrkSolidCount), nullptr);
    EXPECT_EQ(wrkBuildWorkSolid(nullptr, {0, 0, 0}, 0, nullptr), -1);
}

} // namespace
