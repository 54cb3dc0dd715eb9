// Drawing revolved solids on a headless surface: the swept bands (counted through GL
// feedback), the section's sector with its caps, and the stencil-capped section plane.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sl_color.h"
#include "sl_rvl_ops.h"
#include "solid/support/gl_surface_fixture.h"

namespace {

using Rgb = std::array<int, 3>;

class RvlDraw : public GlSurfaceTest {
protected:
    void SetUp() override
    {
        GlSurfaceTest::SetUp();
        if (IsSkipped())
            return;
        map_ = slCreateColorMap();
        slColorMap(map_);
        // Model x to the right, model z upward, looking along +y from the -y side.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-16, 16, -16, 16, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-90, 1, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    void TearDown() override
    {
        slDestroyRvl(solid_);
        slDestroyColorMap(map_);
        GlSurfaceTest::TearDown();
    }
    // A closed profile through (z, x) corners, solid colour 2.
    void Make(const std::vector<std::pair<double, double>>& zx)
    {
        solid_ = slCreateRvl();
        solid_->color = 2;
        for (size_t i = 0; i < zx.size(); ++i) {
            const auto& a = zx[i];
            const auto& b = zx[(i + 1) % zx.size()];
            slPutRvlForm(&solid_->forms, kRvlLine, txpos{a.second, 0, a.first}, txpos{b.second, 0, b.first}, txpos{}, 2,
                         0, tagRvlAux{}, 1);
        }
    }
    // Screen pixel of model (x, z).
    static Rgb At(double x, double z) { return pixel(static_cast<int>(16 + x), static_cast<int>(16 + z)); }
    long Triangles(int section, double end, double start)
    {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        EXPECT_EQ(slShowRvl(0x2000, solid_, section, end, start, 0), 0);
        const GLint used = glRenderMode(GL_RENDER);
        long triangles = 0;
        for (GLint i = 0; i < used;) {
            const auto token = static_cast<GLint>(buffer[static_cast<size_t>(i)]);
            if (token == GL_POLYGON_TOKEN) {
                const auto n = static_cast<GLint>(buffer[static_cast<size_t>(i) + 1]);
                triangles += n == 3;
                i += 2 + 3 * n;
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                i += 2;
            } else {
                break;
            }
        }
        return triangles;
    }
    tagColorMap* map_ = nullptr;
    tagRvls* solid_ = nullptr;
};

TEST_F(RvlDraw, BandsFollowTheStepCountAndEndBelowOneDegree)
{
    glLoadIdentity();
    glOrtho(-50, 50, -50, 50, -100, 100);
    Make({{-10, 20}, {-10, 25}, {10, 25}, {10, 20}}); // a tube: four elements off the axis
    EXPECT_EQ(Triangles(0, 0, 0), 72 * 4 * 2);
    slSetRvlStepAngle(solid_, 0.5);
    EXPECT_EQ(Triangles(0, 0, 0), 720 * 4 * 2);
    slSetRvlStepAngle(solid_, 5);
    // The sector 0..90: 18 bands, and the two caps' tessellated triangles on top.
    EXPECT_GT(Triangles(1, 90, 0), 18 * 4 * 2);
    EXPECT_LE(Triangles(1, 90, 0), 18 * 4 * 2 + 2 * 4);
}

TEST_F(RvlDraw, SectorShowsItsCutFaceAndNothingElse)
{
    Make({{-10, 0}, {-10, 10}, {10, 10}, {10, 0}});
    slChangeColorMap(nullptr, 2, 200, 40, 40);
    ASSERT_EQ(slShowRvl(0x2000, solid_, 1, 90, 0, 0), 0);
    EXPECT_EQ(At(5, 0), (Rgb{200, 40, 40})); // the cut at 0 degrees, facing the viewer
    EXPECT_EQ(At(-5, 0), (Rgb{0, 0, 0}));    // the quarter from 90 to 180 is not drawn
    EXPECT_EQ(At(5, 13), (Rgb{0, 0, 0}));    // above the solid
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(slShowRvl(0x2000, solid_, 0, 0, 0, 0), 0);
    EXPECT_EQ(At(-5, 0), (Rgb{200, 40, 40})); // whole
    EXPECT_EQ(slShowRvl(0x2000, nullptr, 0, 0, 0, 0), -1);
}

TEST_F(RvlDraw, SectionPlaneIsCappedInItsColour)
{
    Make({{-10, 0}, {-10, 10}, {10, 10}, {10, 0}});
    slChangeColorMap(nullptr, 2, 200, 40, 40);
    slChangeColorMap(nullptr, 4, 30, 220, 60);
    slSetRvlSection(solid_, kRvlSectionY, txpos{0, 0, 0}, 1, 4); // keeps y >= 0
    ASSERT_EQ(slShowRvlSection(0x2000, solid_), 0);
    EXPECT_EQ(At(0, 0), (Rgb{30, 220, 60}));
    EXPECT_EQ(At(-6, 5), (Rgb{30, 220, 60}));
    EXPECT_EQ(At(13, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(slShowRvlContour(0x2000, solid_), 0);
    EXPECT_EQ(slShowRvlForm(solid_->forms), 0);
    EXPECT_EQ(slShowRvlForm(nullptr), -1);
}

} // namespace
