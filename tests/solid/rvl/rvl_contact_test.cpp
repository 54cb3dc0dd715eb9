// Checks between two profiles (divide check, contact, start position) and the conversions
// between profiles and wireframes.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "sl_facets.h"
#include "sl_g2.h"
#include "sl_rvl_ops.h"
#include "sl_wireframe.h"
#include "tx_math.h"

namespace {

using Corners = std::vector<std::pair<double, double>>; // (z, x)

tagRvls* Polygon(const Corners& zx, int32_t attr = 0)
{
    tagRvls* solid = slCreateRvl();
    for (size_t i = 0; i < zx.size(); ++i) {
        const auto& a = zx[i];
        const auto& b = zx[(i + 1) % zx.size()];
        slPutRvlForm(&solid->forms, kRvlLine, txpos{a.second, 0, a.first}, txpos{b.second, 0, b.first}, txpos{}, 0,
                     attr, tagRvlAux{}, 1);
    }
    return solid;
}

TEST(RvlChecks, DivideCheckCountsCrossingsAndRefusesAttributeOne)
{
    tagRvls* stock = Polygon({{0, 0}, {0, 25}, {100, 25}, {100, 0}});
    struct Case {
        const char* name;
        Corners tool;
        int32_t attr;
        long expected;
    };
    const Case cases[] = {
        {"groove: two crossings on two tool elements", {{40, 20}, {40, 30}, {50, 30}, {50, 20}}, 0, 0},
        {"any crossing of an attribute-1 element", {{40, 20}, {40, 30}, {50, 30}, {50, 20}}, 1, 2},
        {"one crossing on each of three tool elements", {{40, 20}, {40, 30}, {60, 20}, {50, 30}}, 0, 0},
        {"no crossing", {{140, 20}, {140, 30}, {150, 30}, {150, 20}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagRvls* tool = Polygon(c.tool, c.attr);
        EXPECT_EQ(slRvlDivideCheck(stock, tool), c.expected);
        slDestroyRvl(tool);
    }
    EXPECT_EQ(slRvlDivideCheck(nullptr, stock), kRvlErrRefused);
    slDestroyRvl(stock);
}

TEST(RvlChecks, ContactAndStartPosition)
{
    tagRvls* a = Polygon({{0, 0}, {0, 25}, {100, 25}, {100, 0}});
    tagRvls* b = Polygon({{100, 0}, {100, 10}, {120, 10}, {120, 0}});
    tagRvlForms* ea = nullptr;
    tagRvlForms* eb = nullptr;
    const double before = slG2GetTolerance();
    EXPECT_EQ(slContactRvl(a, b, &ea, &eb, 0.001), 0);
    ASSERT_NE(ea, nullptr);
    EXPECT_EQ(ea->start.z, 100); // the end face meets b's start face
    EXPECT_EQ(eb->start.z, 100);
    EXPECT_EQ(slG2GetTolerance(), before);
    ea = eb = nullptr;
    EXPECT_EQ(slContactRvl(a, b, &ea, &eb, -1), 0);
    EXPECT_EQ(ea, nullptr);

    // A start point on the other profile's boundary does not count.
    tagRvls* inner = Polygon({{-10, -5}, {-10, 0}, {0, 0}, {0, -5}});
    EXPECT_EQ(slIsInStartPosRvl(a, inner), nullptr);
    tagRvls* around = Polygon({{-10, -5}, {-10, 30}, {10, 30}, {10, -5}});
    EXPECT_EQ(slIsInStartPosRvl(a, around), a->forms);
    EXPECT_EQ(slIsInStartPosRvl(b, around), nullptr);
    for (tagRvls* s : {a, b, inner, around})
        slDestroyRvl(s);
}

TEST(RvlConvert, ArcPiecesBecomeOneWireframeArc)
{
    tagRvls* solid = slCreateRvl();
    // Three 30-degree pieces of one circle (centre z 10, x 0, radius 10), then a line.
    slPutRvlForm(&solid->forms, kRvlArcCw, txpos{0, 0, 0}, txpos{10, 0, 10}, txpos{0, 0, 10}, 0, 0, {}, 12);
    ASSERT_EQ(slCountRvlForm(solid), 3);
    slPutRvlForm(&solid->forms, kRvlLine, txpos{10, 0, 10}, txpos{0, 0, 0}, txpos{}, 0, 0, {}, 1);
    tagWireframe* wf = slCreateWireFrame();
    ASSERT_EQ(slCnvRvlToWireFrame(solid, wf), 0);
    EXPECT_EQ(wf->kind, kWfArc);
    EXPECT_EQ(wf->dir, kWfCw);
    EXPECT_NEAR(wf->startAngle, 180, 1e-9);
    EXPECT_NEAR(wf->endAngle, 90, 1e-9);
    ASSERT_NE(wf->next, nullptr);
    EXPECT_EQ(wf->next->kind, kWfLine);
    EXPECT_EQ(wf->next->next, nullptr);
    EXPECT_EQ(slCnvRvlToWireFrame(nullptr, wf), kSlErrGeneral);
    slDestroyWireFrame(wf);
    slDestroyRvl(solid);
}

TEST(RvlConvert, CounterClockwiseLoopIsReversedAndBeginsOnItsSmallestRadius)
{
    // A rectangle z 5..25, radius 4..12 (a ring), drawn counter-clockwise in (x axial, y radius).
    tagWireframe* wf = slBuildWireFrameLine1(5, 4, 0, 25, 4, 0);
    wf->next = slBuildWireFrameLine1(25, 4, 0, 25, 12, 0);
    wf->next->next = slBuildWireFrameLine1(25, 12, 0, 5, 12, 0);
    wf->next->next->next = slBuildWireFrameLine1(5, 12, 0, 5, 4, 0);
    tagRvls* solid = slCreateRvl();
    ASSERT_EQ(slCnvWireFrameToRvl(solid, wf, kWfClipAxisY, 0), 0);
    ASSERT_EQ(slCountRvlForm(solid), 4);
    EXPECT_GE(slVolumeRvl(solid), 0);
    EXPECT_NEAR(slVolumeRvl(solid), kPi * (144 - 16) * 20, 1e-9);
    // The axial line at radius 4 meets the bore; its smallest-z crossing is at z 5.
    EXPECT_EQ(solid->forms->start.x, 4);
    EXPECT_EQ(solid->forms->start.z, 5);
    slDestroyWireFrame(wf);
    slDestroyRvl(solid);
}

} // namespace

namespace {

TEST(RvlConvert, FacetsEncloseTheRevolvedPolygonVolume)
{
    // A tube 25/20 × 50 at 72 steps: the prism of the inscribed 72-gon ring.
    tagRvls* tube = Polygon({{0, 20}, {0, 25}, {50, 25}, {50, 20}});
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slCnvRvlToFacet(mesh, tube, 10), 0);
    const double ring = 72.0 / 2 * std::sin(2 * kPi / 72) * (625 - 400) * 50;
    EXPECT_NEAR(slVolumeFacet(mesh) / ring, 1, 1e-9);
    EXPECT_EQ(slGetTriangleCnt(mesh), 4 * 72 * 2);
    slDestroyFacet(mesh);

    // A cone reaching the axis: its degenerate triangles at the tip are left out.
    tagRvls* cone = Polygon({{0, 0}, {0, 10}, {30, 0}});
    mesh = slCreateFacet();
    ASSERT_EQ(slCnvRvlToFacet(mesh, cone, 0), 0);
    EXPECT_NEAR(slVolumeFacet(mesh) / (72.0 / 2 * std::sin(2 * kPi / 72) * 100 * 30 / 3), 1, 1e-9);
    slDestroyFacet(mesh);

    cone->forms->end.x = -1;
    mesh = slCreateFacet();
    EXPECT_EQ(slCnvRvlToFacet(mesh, cone, 0), kSlErrOpenRead);
    slDestroyFacet(mesh);
    slDestroyRvl(cone);
    slDestroyRvl(tube);
}

} // namespace

namespace {

// Area of the mesh's triangles whose corners all lie at the radius.
double AreaAtRadius(const SLfacet* mesh, double radius)
{
    double area = 0;
    for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
        bool on = true;
        for (int k = 0; k < p->count; ++k)
            on = on && std::fabs(std::hypot(p->vertices[k].x, p->vertices[k].y) - radius) < 1e-9;
        if (!on)
            continue;
        const txpos& a = p->vertices[0];
        const txpos u{p->vertices[1].x - a.x, p->vertices[1].y - a.y, p->vertices[1].z - a.z};
        const txpos v{p->vertices[2].x - a.x, p->vertices[2].y - a.y, p->vertices[2].z - a.z};
        area += 0.5 * std::sqrt(std::pow(u.y * v.z - u.z * v.y, 2) + std::pow(u.z * v.x - u.x * v.z, 2) +
                                std::pow(u.x * v.y - u.y * v.x, 2));
    }
    return area;
}

// The ring 25/20 x 50 as an open band: 5-degree sectors of its 72 steps, the last one as
// wide as what is left; the outer wall's chords cover 2 * 25 * sin(half sector) * 50 each,
// and every normal points into the ring's material (the inside of the duct it bounds).
TEST(RvlConvert, OpenBandCoversItsAnglesInSectorsWithNormalsReversed)
{
    tagRvls* ring = Polygon({{0, 20}, {0, 25}, {50, 25}, {50, 20}});
    const tagRvlForms* outer = ring->forms->next;
    ASSERT_GT(outer->startNormal.x, 0.9) << "the profile's normals point out of the material";
    const double chord5 = 2 * 25 * std::sin(2.5 * kPi / 180) * 50, chord2 = 2 * 25 * std::sin(1.0 * kPi / 180) * 50;
    struct Case {
        double from, to;
        long triangles;
        double outerArea;
    };
    const Case cases[] = {
        {0, 90, 4 * 18 * 2, 18 * chord5},
        {0, 92, 4 * 19 * 2, 18 * chord5 + chord2},
        {0, 90 + 1e-11, 4 * 18 * 2, 18 * chord5},
        {10, 100, 4 * 18 * 2, 18 * chord5},
    };
    for (const Case& c : cases) {
        SLfacet* mesh = slCreateFacet();
        ASSERT_EQ(slCnvRvlToDuctFacet(mesh, ring, c.from, c.to), 0) << c.to;
        EXPECT_EQ(slGetTriangleCnt(mesh), c.triangles) << c.to;
        EXPECT_NEAR(AreaAtRadius(mesh, 25), c.outerArea, 1e-9) << c.to;
        for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
            bool outerWall = true;
            for (int k = 0; k < p->count; ++k) {
                const txpos& v = p->vertices[k];
                const double angle = std::atan2(v.y, v.x) * 180 / kPi;
                EXPECT_TRUE(angle > c.from - 1e-9 && angle < c.to + 1e-9) << angle;
                outerWall = outerWall && std::fabs(std::hypot(v.x, v.y) - 25) < 1e-9;
            }
            for (int k = 0; outerWall && k < p->count; ++k) {
                const txpos& v = p->vertices[k];
                EXPECT_LT((p->records[k].x * v.x + p->records[k].y * v.y) / 25, -100) << "outer wall";
            }
        }
        EXPECT_NEAR(mesh->boxMax.z, 50, 0.02);
        slDestroyFacet(mesh);
    }
    SLfacet* mesh = slCreateFacet();
    for (const auto& [from, to] : {std::pair{0.0, 0.0}, {30.0, 20.0}, {-1.0, 90.0}, {0.0, 361.0}})
        EXPECT_EQ(slCnvRvlToDuctFacet(mesh, ring, from, to), -1) << from << " " << to;
    EXPECT_EQ(slCnvRvlToDuctFacet(nullptr, ring, 0, 90), -1);
    EXPECT_EQ(slGetTriangleCnt(mesh), 0);
    slDestroyFacet(mesh);
    slDestroyRvl(ring);
}

} // namespace
