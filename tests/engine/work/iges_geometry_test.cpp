// Curves, loops, trim tables and strips of the IGES import.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/engine_fixture.h"
#include "engine/work/iges_test_file.h"
#include "work/iges/iges_curves.h"
#include "work/iges/iges_surfaces.h"
#include "work/iges/iges_trim.h"

namespace {

constexpr long kSteps = 1200;

class IgesGeometryTest : public EngineTest {
protected:
    IgesReader& open(const std::vector<IgesTestEntity>& entities)
    {
        reader_ = IgesReader{};
        reader_.path = writeFile(igesTestFile(entities), L"igs-");
        EXPECT_EQ(igesOpenFile(reader_), 0);
        return reader_;
    }
    IgesPointList curve(const std::vector<IgesTestEntity>& entities, long pointer)
    {
        IgesPointList out;
        EXPECT_TRUE(igesAppendCurve(open(entities), pointer, kSteps, out));
        return out;
    }
    IgesReader reader_;
};

double area(const txpos c[3])
{
    const double ax = c[1].x - c[0].x, ay = c[1].y - c[0].y, bx = c[2].x - c[0].x, by = c[2].y - c[0].y;
    return std::fabs(ax * by - ay * bx) / 2;
}

TEST_F(IgesGeometryTest, CurvesBecomePolylines)
{
    // full circle of radius 2 about (1, 1), start at angle 0
    const IgesPointList circle = curve({igesTestEntity(100, {3, 1, 1, 3, 1, 3, 1})}, 1);
    ASSERT_EQ(circle.size(), 1201u);
    EXPECT_EQ(circle.x.front(), circle.x.back());
    EXPECT_EQ(circle.y.front(), circle.y.back());
    for (size_t i = 0; i < circle.size(); i += 100) {
        EXPECT_NEAR(std::hypot(circle.x[i] - 1, circle.y[i] - 1), 2, 1e-12);
        EXPECT_EQ(circle.z[i], 3);
    }
    // a quarter arc from (2, 0) to (0, 2) stays in the first quadrant
    const IgesPointList quarter = curve({igesTestEntity(100, {0, 0, 0, 2, 0, 0, 2})}, 1);
    for (size_t i = 0; i < quarter.size(); ++i)
        ASSERT_TRUE(quarter.x[i] >= -1e-12 && quarter.y[i] >= -1e-12) << i;
    // two lines meeting at (1, 0) as one composite: the joint once
    const IgesPointList joined = curve({igesTestEntity(110, {0, 0, 0, 1, 0, 0}), igesTestEntity(110, {1, 0, 0, 1, 1, 0}),
                                        igesTestEntity(102, {2, 1, 3})},
                                       5);
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined.x[1], 1);
    EXPECT_EQ(joined.y[2], 1);
    // an ellipse with semi axes 2 and 1, whole
    const IgesPointList ellipse = curve({igesTestEntity(104, {1, 0, 4, 0, 0, -4, 0, 2, 0, 2, 0}, 1)}, 1);
    ASSERT_EQ(ellipse.size(), 1201u);
    for (size_t i = 0; i < ellipse.size(); i += 50)
        EXPECT_NEAR(ellipse.x[i] * ellipse.x[i] / 4 + ellipse.y[i] * ellipse.y[i], 1, 1e-9);
    // the lower branch of a y-axis hyperbola y^2 - x^2 = 1 keeps negative y
    const IgesPointList lower = curve({igesTestEntity(104, {-1, 0, 1, 0, 0, -1, 0, -1, -std::sqrt(2.0), 1, -std::sqrt(2.0)}, 2)}, 1);
    for (size_t i = 0; i < lower.size(); i += 60)
        ASSERT_LT(lower.y[i], 0) << i;
}

TEST_F(IgesGeometryTest, ACompositeBeyondThePointCapIsOutOfMemory)
{
    // two one-segment spline curves (cheap points), each sampled with half the cap
    const IgesTestEntity line = igesTestEntity(112, {1, 1, 3, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<IgesTestEntity> e{line, line, igesTestEntity(102, {2, 1, 3})};
    IgesPointList out;
    const long steps = static_cast<long>(kIgesMaxLoopPoints / 2) + 10;
    EXPECT_FALSE(igesAppendCurve(open(e), 5, steps, out));
    EXPECT_EQ(reader_.result, kEngNoMemory);
}

TEST_F(IgesGeometryTest, RationalCurveWithUnitWeightsIsPolynomial)
{
    auto parabola = [](double polynomial) {
        return igesTestEntity(126, {2, 2, 0, 0, polynomial, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 1, 0,
                                    0, 1});
    };
    const IgesPointList rational = curve({parabola(0)}, 1);
    const IgesPointList polynomial = curve({parabola(1)}, 1);
    ASSERT_EQ(rational.size(), 1201u);
    ASSERT_EQ(polynomial.size(), rational.size());
    for (size_t i = 0; i < rational.size(); i += 97) {
        EXPECT_NEAR(rational.x[i], polynomial.x[i], 1e-12);
        EXPECT_NEAR(rational.y[i], polynomial.y[i], 1e-12);
    }
    EXPECT_NEAR(rational.x.back(), 2, 1e-12); // closed at the end parameter
    EXPECT_NEAR(rational.y[600], 1, 1e-12);    // (1 - t)^2 0 + 2 t (1 - t) 2 + t^2 0 at t = 1/2
}

TEST_F(IgesGeometryTest, LoopsTakeTheParameterCurveOrTheModelCurve)
{
    std::vector<IgesTestEntity> e{igesTestEntity(110, {0, 0, 0, 1, 0, 0}),                            // 1
                                  igesTestEntity(100, {0, 0, 0, 1, 0, 1, 0}),                         // 3
                                  igesTestEntity(142, {0, 0, 0, 3, 1}),                               // 5 BPTR 0
                                  igesTestEntity(142, {0, 0, 11, 3, 1}),                              // 7 type 0
                                  igesTestEntity(142, {0, 0, 1, 3, 1}),                               // 9 a lone line
                                  IgesTestEntity{}};                                                  // 11 null
    e[5].paramPointerOverride = 0;
    IgesReader& reader = open(e);
    IgesPointList loop;
    bool missing = false;
    ASSERT_TRUE(igesLoadTrimLoop(reader, 5, kSteps, false, loop, missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(loop.size(), 1201u);
    ASSERT_TRUE(igesLoadTrimLoop(reader, 7, kSteps, false, loop, missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(loop.size(), 0u);
    missing = false;
    ASSERT_TRUE(igesLoadTrimLoop(reader, 9, kSteps, false, loop, missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(loop.size(), 0u);
    ASSERT_TRUE(igesLoadTrimLoop(reader, 9, kSteps, true, loop, missing)); // a plane's loop: CPTR
    EXPECT_EQ(loop.size(), 1201u);
}

IgesPointList square(double u0, double v0, double u1, double v1)
{
    IgesPointList loop;
    loop.add(u0, v0, 0);
    loop.add(u1, v0, 0);
    loop.add(u1, v1, 0);
    loop.add(u0, v1, 0);
    loop.add(u0, v0, 0);
    return loop;
}

TEST_F(IgesGeometryTest, TrimTableClassifiesNodesByCrossings)
{
    const IgesPointList outer = square(0.25, 0.25, 3.75, 3.75);
    std::vector<IgesPointList> inner{square(1.5, 1.5, 2.5, 2.5)};
    IgesTrimTable table;
    const double range[4] = {0, 4, 0, 4};
    ASSERT_EQ(igesBuildTrimTable(table, &outer, inner, range, 1, 1), 0);
    EXPECT_EQ(table.columns, 34);
    auto inside = [&](double u, double v) { return table.at(table.columnOf(u), table.rowOf(v)).inside; };
    EXPECT_EQ(inside(0, 0), 0);
    EXPECT_EQ(inside(1, 1), 1);
    EXPECT_EQ(inside(3, 3), 1);
    EXPECT_EQ(inside(2, 2), 0); // inside the inner loop
    EXPECT_EQ(inside(4, 2), 0);
    // without an outer loop the domain is inside and the inner loop cuts its hole
    ASSERT_EQ(igesBuildTrimTable(table, nullptr, inner, range, 1, 1), 0);
    EXPECT_EQ(inside(0, 0), 1);
    EXPECT_EQ(inside(2, 2), 0);
    // crossings are stored in 1/255 of a cell, a crossing on a node as 1
    IgesPointList wedge;
    const double corners[4][2] = {{0.5, 0.5}, {2.5, 2.5}, {2.5, 0.5}, {0.5, 0.5}};
    for (const auto& p : corners)
        wedge.add(p[0], p[1], 0);
    ASSERT_EQ(igesBuildTrimTable(table, &wedge, {}, range, 1, 1), 0);
    EXPECT_EQ(table.at(table.columnOf(1), table.rowOf(1)).rowCross, 1);
    EXPECT_EQ(table.at(table.columnOf(2.5), table.rowOf(1)).rowCross, 127);
}

TEST_F(IgesGeometryTest, DiagonalCornersGiveABandOfFourTriangles)
{
    IgesTrimTable table;
    table.columns = table.rows = 3;
    table.cells.assign(9, IgesTrimCell{});
    table.at(0, 0).inside = 1;
    table.at(1, 1).inside = 1;
    table.at(0, 0).rowCross = table.at(0, 0).colCross = 128;
    table.at(1, 0).colCross = table.at(0, 1).rowCross = 128;
    const IgesEvaluator flat = [](double u, double v) { return txpos{u, v, 0}; };
    std::vector<txpos> p{{0, 0, 0}, {0, 1, 0}}, q{{1, 0, 0}, {1, 1, 0}};
    IgesStrip strip;
    strip.previous = &p;
    strip.current = &q;
    strip.du = strip.dv = 1;
    strip.table = &table;
    strip.evaluate = &flat;
    std::vector<std::array<txpos, 3>> triangles;
    igesTriangulateStrip(strip, [&](const txpos c[3]) { triangles.push_back({c[0], c[1], c[2]}); });
    ASSERT_EQ(triangles.size(), 4u);
    double total = 0;
    for (const auto& t : triangles)
        total += area(t.data());
    // the cell less its two outside corners' triangles (each about 1/8)
    EXPECT_NEAR(total, 1 - 2 * (127.0 / 255) * (128.0 / 255) / 2, 1e-9);
    // untrimmed: two triangles covering the cell
    triangles.clear();
    strip.table = nullptr;
    igesTriangulateStrip(strip, [&](const txpos c[3]) { triangles.push_back({c[0], c[1], c[2]}); });
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_NEAR(area(triangles[0].data()) + area(triangles[1].data()), 1, 1e-12);
}

TEST_F(IgesGeometryTest, SurfacesEvaluateAndPlanesStandOnZ)
{
    IgesPlane plane{0, 0, 2, 6};
    EXPECT_TRUE(igesPlaneUsable(plane));
    EXPECT_DOUBLE_EQ(igesEvalPlane(plane, IgesMatrix{}, 5, 7).z, 3);
    EXPECT_FALSE(igesPlaneUsable(IgesPlane{1, 0, 0, 1}));
    // one bicubic patch: z = s + t^2 over [0, 2] x [0, 1]
    IgesSplineSurface s;
    s.m = s.n = 1;
    s.tu = {0, 2};
    s.tv = {0, 1};
    s.coefficients.assign(48, 0);
    s.coefficients[1] = 1;       // X = s
    s.coefficients[16 + 4] = 1;  // Y = t
    s.coefficients[32 + 1] = 1;  // Z = s ...
    s.coefficients[32 + 8] = 1;  // ... + t^2
    const txpos p = igesEvalSplineSurface(s, IgesMatrix{}, 1.5, 0.5);
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, 0.5);
    EXPECT_DOUBLE_EQ(p.z, 1.75);
    EXPECT_DOUBLE_EQ(igesEvalSplineSurface(s, IgesMatrix{}, 9, 9).z, 3); // limited to the range
}

} // namespace
