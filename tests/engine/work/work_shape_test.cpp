// Facets of work shapes: which dimensions feed each primitive, the axis of the lying bars,
// STL shape files, the result codes of failures, and jaw profiles and jaw sets.
#include <cmath>
#include <cwchar>
#include <tuple>

#include "engine/work/work_fixture.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_rvl_ops.h"
#include "sl_stl.h"
#include "sl_wireframe.h"
#include "work/work_shape.h"
#include "tx_math.h"

namespace {

struct Box {
    txpos min, max;
};

Box boxOf(const tagfacets* set)
{
    Box b{};
    slGetMinMaxFacets(&b.min, &b.max, set);
    return b;
}

txpos sizeOf(const Box& b) { return {b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z}; }

class WorkShapeTest : public WorkTest {
protected:
    void TearDown() override
    {
        wrkFreeShapeObjects(&shape_);
        WorkTest::TearDown();
    }
    WorkShapeDef shape_{};
};

TEST_F(WorkShapeTest, PrimitivesTakeTheirDimensions)
{
    struct Case {
        int32_t code;
        std::vector<std::pair<int, double>> dims;
        txpos size;
    };
    const Case cases[] = {
        {kShapeBox, {{0, 50}, {1, 40}, {2, 7}, {3, 9}, {4, 30}}, {50, 40, 30}}, // d2, d3 play no part
        {kShapeCylinder, {{1, 20}, {5, 35}}, {20, 20, 35}},
        {kShapeCylinderX, {{1, 20}, {5, 35}}, {35, 20, 20}},
        {kShapeCylinderY, {{1, 20}, {5, 35}}, {20, 35, 20}},
        {kShapeChuckBar, {{1, 80}, {5, 12}}, {80, 80, 12}},
    };
    for (const Case& c : cases) {
        shape_ = WorkShapeDef{};
        shape_.code = c.code;
        for (auto [i, v] : c.dims)
            shape_.dims[i] = v;
        ASSERT_EQ(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsMain), 0) << c.code;
        const txpos s = sizeOf(boxOf(shape_.facets));
        EXPECT_NEAR(s.x, c.size.x, 0.05) << c.code;
        EXPECT_NEAR(s.y, c.size.y, 0.05) << c.code;
        EXPECT_NEAR(s.z, c.size.z, 0.05) << c.code;
        wrkFreeShapeObjects(&shape_);
    }
}

// The revolved solids a turning stock and a gripping chuck are made of: each shape's radial
// and axial extent.
TEST_F(WorkShapeTest, RevolvedSolidsTakeTheirDimensions)
{
    struct Case {
        int32_t code;
        std::vector<std::pair<int, double>> dims;
        double xmin, xmax, zmin, zmax;
    };
    const Case cases[] = {
        {kShapeCylinder, {{1, 40}, {5, 30}}, 0, 20, 0, 30},
        {kShapeCylinderEx, {{1, 40}, {2, 10}, {5, 25}}, 5, 20, 0, 25},
        {kShapeCone, {{1, 40}, {2, 20}, {5, 30}}, 0, 20, 0, 30},
        {kShapePrism, {{1, 40}, {5, 10}, {8, 6}}, 0, 20, 0, 10},
        {kShapePyramid, {{1, 40}, {2, 20}, {5, 10}, {8, 4}}, 0, 20, 0, 10},
        // jaws 28 to 40 out, widened to the corners a 10 mm jaw sweeps, 30 mm before the face
        {kShapeJawBlock, {{0, 10}, {1, 12}, {2, 28}, {5, 30}, {7, -30}, {8, 3}}, 28, std::hypot(40.0, 5.0), -30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        shape_ = WorkShapeDef{};
        shape_.code = c.code;
        for (auto [i, v] : c.dims)
            shape_.dims[i] = v;
        ASSERT_EQ(wrkBuildShapeRvl(&shape_), 0);
        double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
        slGetRvlMinMax(shape_.rvl, &zmin, &zmax, &xmin, &xmax);
        EXPECT_NEAR(xmin, c.xmin, 1e-6);
        EXPECT_NEAR(xmax, c.xmax, 1e-6);
        EXPECT_NEAR(zmin, c.zmin, 1e-6);
        EXPECT_NEAR(zmax, c.zmax, 1e-6);
        wrkFreeShapeObjects(&shape_);
    }
    shape_ = WorkShapeDef{};
    shape_.code = kShapeBox;
    EXPECT_EQ(wrkBuildShapeRvl(&shape_), kEngOperationFailed) << "a box does not turn";
}

TEST_F(WorkShapeTest, StlStockIsReadFromItsFile)
{
    const std::wstring path = writeStlBox(10, 20, 30);
    for (int32_t code : {kShapeStlStock, kShapeJigStl, kShapeChuckStl}) {
        shape_ = WorkShapeDef{};
        shape_.code = code;
        std::wcscpy(shape_.path, path.c_str());
        ASSERT_EQ(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsMain), 0) << code;
        EXPECT_EQ(shape_.facets->triangleCount, 12);
        const txpos s = sizeOf(boxOf(shape_.facets));
        EXPECT_NEAR(s.y, 20, 1e-6);
        wrkFreeShapeObjects(&shape_);
    }
}

TEST_F(WorkShapeTest, RevolvedProfileFilesAreSweptAboutZ)
{
    // A bar of radius 10 and length 100 as a profile file and as a DXF outline (x axial,
    // y radius), both swept in 72 steps.
    const std::wstring profile = writeFile("from 10 0\nline 10 100\nline 0 100\n", L"bar-");
    tagWireframe* outline = slBuildWireFrameLine1(0, 0, 0, 0, 10, 0);
    outline->next = slBuildWireFrameLine1(0, 10, 0, 100, 10, 0);
    outline->next->next = slBuildWireFrameLine1(100, 10, 0, 100, 0, 0);
    outline->next->next->next = slBuildWireFrameLine1(100, 0, 0, 0, 0, 0);
    const std::wstring dxf = tempFolder_ + L"bar.dxf";
    ASSERT_EQ(slWriteWireFrameToDXF(dxf.c_str(), outline, 0), 0);
    slDestroyWireFrame(outline);
    // a chuck from a DXF profile is built the same way, and is its own revolved form
    for (auto [code, path, kind] : {std::tuple{kShapeRvlFile, profile, kWrkFacetsMain},
                                    std::tuple{kShapeDxfFile, dxf, kWrkFacetsMain},
                                    std::tuple{kShapeChuckDxf, dxf, kWrkFacetsMain},
                                    std::tuple{kShapeChuckDxf, dxf, kWrkFacetsRevolved}}) {
        shape_ = WorkShapeDef{};
        shape_.code = code;
        std::wcscpy(shape_.path, path.c_str());
        ASSERT_EQ(wrkBuildShapeFacets(&shape_, 0, kind), 0) << code << " " << kind;
        const tagfacets* built = kind == kWrkFacetsMain ? shape_.facets : shape_.rvlFacets;
        ASSERT_NE(built, nullptr);
        const txpos s = sizeOf(boxOf(built));
        EXPECT_NEAR(s.x, 20, 1e-9);
        EXPECT_NEAR(s.z, 100, 1e-9);
        EXPECT_EQ(built->triangleCount, 3 * 72 * 2 - 2 * 72); // the end discs' centre triangles are single
        wrkFreeShapeObjects(&shape_);
    }
    shape_ = WorkShapeDef{};
    shape_.code = kShapeRvlFile;
    const std::wstring bad = writeFile("from 10 5\n", L"bad-");
    std::wcscpy(shape_.path, bad.c_str());
    EXPECT_EQ(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsMain), kEngOperationFailed);
    std::wcscpy(shape_.path, (tempFolder_ + L"missing.txt").c_str());
    EXPECT_EQ(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsMain), kEngErrNoFile);
    EXPECT_EQ(shape_.facets, nullptr);
}

// tests/data/cad/block_with_hole.step: a 10 x 20 x 30 block with a through hole of radius 3
// along Z at (5, 10), written by OpenCASCADE's STEP writer.
TEST_F(WorkShapeTest, StepFilesAreConvertedAndReadAsStl)
{
    shape_.code = kShapeStep;
    shape_.dims[1] = 0.01; // linear tolerance
    shape_.dims[2] = 0.1;  // angular tolerance, radians
    const std::string step = std::string(TX_TEST_DATA_DIR) + "/cad/block_with_hole.step";
    std::wcscpy(shape_.path, std::wstring(step.begin(), step.end()).c_str());
    ASSERT_EQ(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsMain), 0);
    const txpos s = sizeOf(boxOf(shape_.facets));
    EXPECT_NEAR(s.x, 10, 1e-6);
    EXPECT_NEAR(s.y, 20, 1e-6);
    EXPECT_NEAR(s.z, 30, 1e-6);
    SLfacet* mesh = slConvFacetsToFacet(shape_.facets);
    ASSERT_NE(mesh, nullptr);
    // the hole's polygon is inscribed in its circle: the mesh holds a little more
    const double exact = 10 * 20 * 30 - kPi * 3 * 3 * 30;
    EXPECT_GT(slVolumeFacet(mesh), exact);
    EXPECT_LT(slVolumeFacet(mesh), exact * 1.002);
    slDestroyFacet(mesh);

    for (const std::wstring& bad : {tempFolder_ + L"missing.step", writeFile("ISO-10303-21;\nHEADER;\n", L"cut-")}) {
        wrkFreeShapeObjects(&shape_);
        shape_ = WorkShapeDef{};
        shape_.code = kShapeStep;
        std::wcscpy(shape_.path, bad.c_str());
        EXPECT_LT(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsMain), 0);
        EXPECT_EQ(shape_.facets, nullptr);
    }
}

TEST_F(WorkShapeTest, FailuresGiveTheirCodesAndNoFacets)
{
    struct Case {
        int32_t code;
        int32_t kind;
        std::wstring path;
        long result;
    };
    const std::wstring broken = writeFile("solid x\n  facet normal 0 0 1\n  garbage\n", L"bad-");
    const Case cases[] = {
        {kShapeStlStock, kWrkFacetsMain, tempFolder_ + L"missing.stl", kEngErrNoFile},
        {kShapeStlStock, kWrkFacetsMain, broken, kEngOperationFailed},
        {4242, kWrkFacetsMain, L"", kEngOperationFailed},
        {kShapeBox, kWrkFacetsRevolved, L"", kEngOperationFailed}, // a box has no revolved form
    };
    for (const Case& c : cases) {
        shape_ = WorkShapeDef{};
        shape_.code = c.code;
        shape_.dims[0] = shape_.dims[1] = shape_.dims[4] = 10;
        std::wcscpy(shape_.path, c.path.c_str());
        EXPECT_EQ(wrkBuildShapeFacets(&shape_, 0, c.kind), c.result) << c.code;
        EXPECT_EQ(c.kind == kWrkFacetsMain ? shape_.facets : shape_.rvlFacets, nullptr);
    }
}

TEST_F(WorkShapeTest, ResultMapping)
{
    const std::pair<long, long> cases[] = {{-1200, -1400}, {-1011, -200}, {-1006, -100}, {-6, -100},
                                           {-14, -1804},   {-5, -3},      {-77, -9998},  {3, 3}};
    for (auto [library, result] : cases)
        EXPECT_EQ(wrkMapShapeResult(library), result) << library;
}

TEST_F(WorkShapeTest, JawProfiles)
{
    WorkShapeDef jaw{};
    jaw.code = kShapeJawBlock;
    jaw.dims[0] = 6; // width: the corners lie 3 off the profile plane
    jaw.dims[1] = 5;
    jaw.dims[2] = 10;
    jaw.dims[5] = 40;
    std::vector<JawPoint> p;
    ASSERT_EQ(wrkJawProfile(&jaw, &p, true), 0);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0].radial, 10);
    EXPECT_DOUBLE_EQ(p[2].radial, std::sqrt(225.0 + 9.0));
    EXPECT_DOUBLE_EQ(p[1].axial, 40);

    WorkShapeDef outer{};
    outer.code = kShapeJawOuter;
    outer.dims[1] = 8;  // b
    outer.dims[2] = 3;  // step height
    outer.dims[3] = 20; // a + d4
    outer.dims[4] = 2;  // clamp offset
    outer.dims[5] = 15;
    outer.dims[6] = 30;
    ASSERT_EQ(wrkJawProfile(&outer, &p, false), 0);
    const std::vector<std::pair<double, double>> stepped = {{0, 23}, {15, 23}, {15, 18}, {30, 18}, {30, 26}, {0, 26}};
    ASSERT_EQ(p.size(), stepped.size());
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_DOUBLE_EQ(p[i].axial, stepped[i].first) << i;
        EXPECT_DOUBLE_EQ(p[i].radial, stepped[i].second) << i;
    }
    outer.code = kShapeJawInner; // the inner jaw swaps the two lengths
    ASSERT_EQ(wrkJawProfile(&outer, &p, false), 0);
    EXPECT_DOUBLE_EQ(p[1].axial, 30);
    EXPECT_DOUBLE_EQ(p[3].axial, 15);

    outer.code = kShapeBox;
    EXPECT_EQ(wrkJawProfile(&outer, &p, false), -1);
    EXPECT_EQ(wrkJawProfile(nullptr, &p, false), -1);
}

TEST_F(WorkShapeTest, JawSetHasItsJawsAroundTheAxis)
{
    shape_.code = kShapeJawBlock;
    shape_.dims[0] = 10; // width
    shape_.dims[1] = 15; // radial height
    shape_.dims[2] = 30; // radial position
    shape_.dims[5] = 20; // length along the axis
    shape_.dims[7] = 5;  // axial offset
    shape_.dims[8] = 3;
    ASSERT_EQ(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsMain), 0);
    WorkShapeDef single = shape_;
    single.facets = nullptr;
    single.dims[8] = 1;
    ASSERT_EQ(wrkBuildShapeFacets(&single, 0, kWrkFacetsMain), 0);
    EXPECT_EQ(shape_.facets->triangleCount, 3 * single.facets->triangleCount);
    const Box b = boxOf(shape_.facets);
    // the jaws stand in front of the axial offset, over their length
    EXPECT_NEAR(b.min.z, 5, 1e-9);
    EXPECT_NEAR(b.max.z, 25, 1e-9);
    // three jaws 120 degrees apart reach radius 45 in one direction at least
    EXPECT_NEAR(std::max({b.max.x, -b.min.x, b.max.y, -b.min.y}), 45, 0.5);
    wrkFreeShapeObjects(&single);

    // turned about the axis, the jaws sweep a ring from their inner face (radius 30, nearer
    // than any corner) out to their outer corners, over the same axial extent
    tagfacets* ring = wrkJawEnvelopeFacets(shape_);
    ASSERT_NE(ring, nullptr);
    const Box r = boxOf(ring);
    EXPECT_NEAR(r.min.z, 5, 1e-9);
    EXPECT_NEAR(r.max.z, 25, 1e-9);
    for (double reach : {r.max.x, -r.min.x, r.max.y, -r.min.y}) // all round, not only where a jaw stands
        EXPECT_NEAR(reach, std::hypot(45.0, 5.0), 0.1);
    double bore = 1e300;
    for (long t = 0; t < ring->triangleCount; ++t) {
        txpos c[3];
        ASSERT_EQ(slGetFposVertexFacets(&c[0], &c[1], &c[2], ring, t), 0);
        for (const txpos& v : c)
            bore = std::min(bore, std::hypot(v.x, v.y));
    }
    EXPECT_NEAR(bore, 30, 1e-6) << "the bore inside the jaws stays open";
    slDestroyFacets(ring);
    WorkShapeDef none{};
    EXPECT_EQ(wrkJawEnvelopeFacets(none), nullptr);
}

// A jaw drawn as a DXF outline (x along the axis, y radial) is the block jaw of the same
// outline: the same jaw set, the same revolved form, both moved in by the clamp offset.
TEST_F(WorkShapeTest, AJawDrawnAsADxfOutlineIsTheBlockJawOfTheSameOutline)
{
    const double corners[][2] = {{0, 30}, {20, 30}, {20, 45}, {0, 45}};
    tagWireframe* outline = nullptr;
    for (int i = 3; i >= 0; --i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % 4];
        tagWireframe* line = slBuildWireFrameLine1(a[0], a[1], 0, b[0], b[1], 0);
        line->next = outline;
        outline = line;
    }
    const std::wstring dxf = tempFolder_ + L"jaw.dxf";
    ASSERT_EQ(slWriteWireFrameToDXF(dxf.c_str(), outline, 0), 0);
    slDestroyWireFrame(outline);
    for (const double clamp : {0.0, 2.0}) {
        SCOPED_TRACE(clamp);
        WorkShapeDef block{};
        block.code = kShapeJawBlock;
        block.dims[1] = 15, block.dims[2] = 30, block.dims[5] = 20;
        WorkShapeDef drawn{};
        drawn.code = kShapeJawDxf;
        std::wcscpy(drawn.path, dxf.c_str());
        for (WorkShapeDef* jaw : {&block, &drawn})
            jaw->dims[0] = 10, jaw->dims[4] = clamp, jaw->dims[7] = 5, jaw->dims[8] = 3;
        for (const int32_t kind : {kWrkFacetsMain, kWrkFacetsRevolved}) {
            ASSERT_EQ(wrkBuildShapeFacets(&block, 0, kind), 0);
            ASSERT_EQ(wrkBuildShapeFacets(&drawn, 0, kind), 0) << kind;
            const tagfacets* want = kind == kWrkFacetsMain ? block.facets : block.rvlFacets;
            const tagfacets* got = kind == kWrkFacetsMain ? drawn.facets : drawn.rvlFacets;
            ASSERT_NE(got, nullptr) << kind;
            const Box w = boxOf(want), g = boxOf(got);
            for (const auto& [a, b] : {std::pair{w.min, g.min}, std::pair{w.max, g.max}}) {
                EXPECT_NEAR(a.x, b.x, 1e-6) << kind;
                EXPECT_NEAR(a.y, b.y, 1e-6) << kind;
                EXPECT_NEAR(a.z, b.z, 1e-6) << kind;
            }
        }
        ASSERT_EQ(wrkBuildShapeRvl(&drawn), 0);
        double zLow = 0, zHigh = 0, rLow = 0, rHigh = 0;
        slGetRvlMinMax(drawn.rvl, &zLow, &zHigh, &rLow, &rHigh);
        EXPECT_NEAR(zLow, 5, 1e-6) << "in front of the axial offset";
        EXPECT_NEAR(zHigh, 25, 1e-6);
        EXPECT_NEAR(rHigh, std::hypot(45.0 - clamp, 5.0), 0.1) << "out to the jaw's outer corners";
        wrkFreeShapeObjects(&block);
        wrkFreeShapeObjects(&drawn);
    }
}

// The revolved form of a lathe chuck's jaws and body: the solid they sweep turning about
// the spindle axis, all round, over the jaws' axial extent; a shape with no round form
// builds none.
TEST_F(WorkShapeTest, TheRevolvedFormOfJawsAndChuckBodyIsTheSolidTheySweep)
{
    shape_.code = kShapeJawBlock;
    shape_.dims[0] = 10, shape_.dims[1] = 15, shape_.dims[2] = 30, shape_.dims[5] = 20;
    shape_.dims[7] = 5, shape_.dims[8] = 3;
    ASSERT_EQ(wrkBuildShapeFacets(&shape_, 0, kWrkFacetsRevolved), 0);
    ASSERT_NE(shape_.rvlFacets, nullptr);
    EXPECT_EQ(shape_.facets, nullptr) << "only the revolved form";
    const Box b = boxOf(shape_.rvlFacets);
    EXPECT_NEAR(b.min.z, 5, 1e-9);
    EXPECT_NEAR(b.max.z, 25, 1e-9);
    for (double reach : {b.max.x, -b.min.x, b.max.y, -b.min.y})
        EXPECT_NEAR(reach, std::hypot(45.0, 5.0), 0.1) << "the jaws' outer corners, all round";
    double bore = 1e300;
    for (long t = 0; t < shape_.rvlFacets->triangleCount; ++t) {
        txpos c[3];
        ASSERT_EQ(slGetFposVertexFacets(&c[0], &c[1], &c[2], shape_.rvlFacets, t), 0);
        for (const txpos& v : c)
            bore = std::min(bore, std::hypot(v.x, v.y));
    }
    EXPECT_NEAR(bore, 30, 1e-6) << "the jaws' inner face";
    wrkFreeShapeObjects(&shape_);

    WorkShapeDef body{};
    body.code = kShapeChuckBar;
    body.dims[1] = 100, body.dims[5] = 60;
    ASSERT_EQ(wrkBuildShapeFacets(&body, 0, kWrkFacetsRevolved), 0);
    const Box c = boxOf(body.rvlFacets);
    EXPECT_NEAR(c.max.x, 50, 1e-6);
    EXPECT_NEAR(c.max.z - c.min.z, 60, 1e-6);
    wrkFreeShapeObjects(&body);

    WorkShapeDef box{};
    box.code = kShapeBox;
    box.dims[0] = box.dims[1] = box.dims[4] = 10;
    EXPECT_LT(wrkBuildShapeFacets(&box, 0, kWrkFacetsRevolved), 0);
    EXPECT_EQ(box.rvlFacets, nullptr);
}

} // namespace
