// Both tessellators: triangle counts of simple rings, holes and islands, winding,
// small-triangle flags and the calling-order errors.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "sl_box.h"
#include "sl_facets.h"
#include "sl_g2.h"
#include "sl_tess.h"

namespace {

// Feeds point rings to the single-contour and the nested-contour tessellator and judges the
// resulting triangle lists by count, signed area and status. RunSingle and RunNested make the
// begin, vertex and end calls in the order the library demands and hand back the owned
// tessellator, whose list Triangles copies. A triangle names its corners by the order in which
// points were added, so the helpers that measure area need the points in that same order. The last
// tests cover calls out of order and the kernel settings that a tessellation changes for a while.
struct Point {
    double x, y;
};
using Ring = std::vector<Point>;

// One overload for each tessellator type, so the same deleter serves both kinds of unique_ptr.
struct TessDeleter {
    void operator()(SLtess* t) const { slDestroyTess(t); }
    void operator()(SLtesssp* t) const { slDestroyTessSP(t); }
};

// Walks the linked list from its head and copies the nodes. The copies' next pointers still lead
// into the tessellator's list, so use them no longer than the tessellator lives.
std::vector<SLtessTriangle> Triangles(const SLtessTriangle* list)
{
    std::vector<SLtessTriangle> out;
    for (; list != nullptr; list = list->next)
        out.push_back(*list);
    return out;
}

// Doubled signed area of triangle t over the points in the order they were added.
double TwiceArea(const SLtessTriangle& t, const std::vector<Point>& points)
{
    const Point &a = points[t.a], &b = points[t.b], &c = points[t.c];
    // Positive for counter-clockwise corners, negative for clockwise, 0 for points on one line.
    // (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1.
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// The areas keep their signs, so a triangle wound the wrong way lowers the sum instead of hiding
// in it.
double TotalArea(const std::vector<SLtessTriangle>& triangles, const std::vector<Point>& points)
{
    double sum = 0;
    for (const auto& t : triangles)
        sum += TwiceArea(t, points) / 2;
    return sum;
}

// The side is twice half, so Square(1) has area 4, Square(2) 16 and Square(3) 36.
Ring Square(double half, bool clockwise = false)
{
    Ring r = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    if (clockwise)
        std::reverse(r.begin(), r.end());
    return r;
}

std::unique_ptr<SLtesssp, TessDeleter> RunSingle(const Ring& ring, long orientation, long* status)
{
    std::unique_ptr<SLtesssp, TessDeleter> tess(slCreateTessSP());
    slTessSPBeginPolygon(tess.get(), orientation);
    for (const Point& p : ring)
        slTessSPVertex(tess.get(), p.x, p.y);
    *status = slTessSPEndPolygon(tess.get(), nullptr);
    return tess;
}

TEST(SingleContour, SimpleRings)
{
    struct Case {
        const char* name;
        Ring ring;
        long orientation;
        size_t triangles;
        double area;
    };
    // A ring of n points gives n - 2 triangles, even with a point in the middle of a side: 5
    // points make 3. Orientation 1 goes with counter-clockwise rings, 2 with clockwise ones, and 4
    // lets the tessellator find out. Clockwise rings keep their winding, hence the area of -4.
    const Case cases[] = {
        {"square", Square(1), 1, 2, 4},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 1, 1, 0.5},
        {"point on side", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, 3, 4},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1, 4, 3},
        {"clockwise declared", Square(1, true), 2, 2, -4},
        {"clockwise detected", Square(1, true), 4, 2, -4},
    };
    for (const Case& c : cases) {
        long status = 0;
        auto tess = RunSingle(c.ring, c.orientation, &status);
        std::vector<Point> points(c.ring.begin(), c.ring.end());
        auto triangles = Triangles(tess->triangles);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(triangles.size(), c.triangles) << c.name;
        EXPECT_NEAR(TotalArea(triangles, points), c.area, 1e-12) << c.name;
        // Checks the triangles one by one, since the total could hide errors that cancel out. Zero
        // is allowed because of the point on a side.
        for (const auto& t : triangles)
            EXPECT_GE(TwiceArea(t, points) * (c.area > 0 ? 1 : -1), 0) << c.name;
        EXPECT_EQ(tess->ring, nullptr) << c.name;
    }
}

TEST(SingleContour, CoordinatesGluCannotTakeAreRefused)
{
    // 1e200 is finite but lies beyond GLU's coordinate limit of 1e150, so a test for NaN and
    // infinity alone would let it through.
    for (double bad : {double(NAN), double(INFINITY), 1e200}) {
        long status = 0;
        auto tess = RunSingle({{0, 0}, {bad, 0}, {1, 1}, {0, 1}}, 1, &status);
        EXPECT_EQ(status, kSlErrGeneral) << bad;
        EXPECT_EQ(tess->triangles, nullptr) << bad;
    }
}

TEST(SingleContour, CollinearTriangleIsFlaggedSmall)
{
    long status = 0;
    auto tess = RunSingle({{0, 0}, {1, 1}, {2, 2}}, 4, &status);
    auto triangles = Triangles(tess->triangles);
    ASSERT_EQ(triangles.size(), 1u);
    // The flat triangle is kept and marked, not dropped, so callers must look at the flag if they
    // need a usable area.
    EXPECT_EQ(triangles[0].small, 1);
    EXPECT_EQ(slTessSPEndPolygon(nullptr, nullptr), kSlErrGeneral);
}

// Describes nested contours: each entry is (depth change before it, ring, orientation).
struct Contour {
    // Nesting level, 1 for an outermost contour. It may exceed the level of the contour before it
    // by at most 1, because RunNested opens one contour per entry.
    int depth;
    Ring ring;
    int orientation;
};

std::unique_ptr<SLtess, TessDeleter> RunNested(const std::vector<Contour>& contours, int property, long* status,
                                               std::vector<Point>* points)
{
    std::unique_ptr<SLtess, TessDeleter> tess(slCreateTess());
    slSetTessProperty(tess.get(), property);
    slTessBeginPolygon(tess.get());
    int open = 0;
    for (const Contour& c : contours) {
        // Closes contours until the new one fits its level. Levels 1, 1 end the first before the
        // second begins; levels 1, 2 leave the first open, which makes the second its child.
        while (open >= c.depth) {
            slTessEndContour(tess.get());
            --open;
        }
        slTessBeginContour(tess.get(), c.orientation);
        ++open;
        for (const Point& p : c.ring) {
            slTessVertex(tess.get(), p.x, p.y);
            // Appended across contours in calling order, so the index here equals the vertex
            // number in the triangles.
            points->push_back(p);
        }
    }
    while (open-- > 0)
        slTessEndContour(tess.get());
    *status = slTessEndPolygon(tess.get(), nullptr);
    return tess;
}

TEST(NestedContours, HolesAndIslands)
{
    struct Case {
        const char* name;
        int property;
        std::vector<Contour> contours;
        size_t triangles;
        double area;
    };
    // Property 1 fills the material alone: 16 - 4 = 12 for the hole. Property 2 fills the hole as
    // well, with two more triangles and area 16, so those are counter-clockwise too. Orientation 0
    // asks for detection here.
    const Case cases[] = {
        {"hole", 1, {{1, Square(2), 1}, {2, Square(1, true), 2}}, 8, 12},
        {"hole, every region", 2, {{1, Square(2), 1}, {2, Square(1, true), 2}}, 10, 16},
        {"hole detected", 1, {{1, Square(2), 0}, {2, Square(1, true), 0}}, 8, 12},
        {"island", 1, {{1, Square(3), 1}, {2, Square(2, true), 2}, {3, Square(1), 1}}, 10, 36 - 16 + 4},
        {"two outlines", 1, {{1, Square(1), 1}, {1, {{3, 0}, {4, 0}, {3, 1}}, 1}}, 3, 4.5},
    };
    for (const Case& c : cases) {
        long status = 0;
        std::vector<Point> points;
        auto tess = RunNested(c.contours, c.property, &status, &points);
        auto triangles = Triangles(tess->triangles);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(triangles.size(), c.triangles) << c.name;
        EXPECT_NEAR(TotalArea(triangles, points), c.area, 1e-12) << c.name;
        EXPECT_EQ(tess->contours, nullptr) << c.name;
    }
}

TEST(NestedContours, VertexNumbersRunOnAcrossPolygons)
{
    long status = 0;
    std::vector<Point> points;
    auto tess = RunNested({{1, Square(1), 1}}, 1, &status, &points);
    // Starting another polygon clears neither the earlier triangles nor the vertex counter. The
    // second square gets the numbers 4 to 7.
    slTessBeginPolygon(tess.get());
    slTessBeginContour(tess.get(), 1);
    for (const Point& p : Square(1))
        slTessVertex(tess.get(), p.x + 5, p.y);
    slTessEndContour(tess.get());
    ASSERT_EQ(slTessEndPolygon(tess.get(), nullptr), 0);
    EXPECT_EQ(tess->nextVertex, 8);
    auto triangles = Triangles(tess->triangles);
    ASSERT_EQ(triangles.size(), 4u);
    // The newest triangles stand at the head of the list, so the first one belongs to the second
    // square.
    EXPECT_GE(std::min({triangles[0].a, triangles[0].b, triangles[0].c}), 4);
}

TEST(NestedContours, CallingOrderErrors)
{
    std::unique_ptr<SLtess, TessDeleter> tess(slCreateTess());
    EXPECT_EQ(slTessVertex(tess.get(), 0, 0), kSlErrGeneral);
    ASSERT_EQ(slTessBeginPolygon(tess.get()), 0);
    EXPECT_EQ(slTessVertex(tess.get(), 0, 0), kSlErrGeneral);
    EXPECT_EQ(slTessEndContour(tess.get()), kSlErrGeneral);
    slTessBeginContour(tess.get(), 1);
    slTessVertex(tess.get(), 0, 0);
    EXPECT_EQ(slTessEndPolygon(tess.get(), nullptr), kSlErrGeneral);
    EXPECT_EQ(slSetTessProperty(tess.get(), 3), kSlErrGeneral);
    int property = 0;
    ASSERT_EQ(slGetTessProperty(tess.get(), &property), 0);
    // The refused value 3 leaves the property as it was, at its initial 1.
    EXPECT_EQ(property, 1);
    double tolerance = 0;
    ASSERT_EQ(slGetTessTolerance(tess.get(), &tolerance), 0);
    EXPECT_EQ(tolerance, 0.0001);
    EXPECT_EQ(slSetTessThreshold(nullptr, 1), kSlErrGeneral);
    // Destroying with the contour still open frees it (ASan checks).
}

TEST(ToleranceScope, KernelToleranceAndMarginComeBack)
{
    // Values unlike the tessellator's own 0.0001, so a tolerance that was not restored would show.
    slG2SetTolerance(0.001);
    slSetMarginMinMaxD(0.5);
    long status = 0;
    std::vector<Point> points;
    auto done = RunNested({{1, Square(2), 1}, {2, Square(1, true), 2}}, 1, &status, &points);
    EXPECT_EQ(slG2GetTolerance(), 0.001);
    EXPECT_EQ(slGetMarginMinMaxD(), 0.5);

    std::unique_ptr<SLtess, TessDeleter> open(slCreateTess());
    slSetTessTolerance(open.get(), 0.01);
    slTessBeginPolygon(open.get());
    // While the polygon is open the kernel works with the tessellator's tolerance, so other
    // geometry calls made in between are affected too.
    EXPECT_EQ(slG2GetTolerance(), 0.01);
    slTessBeginContour(open.get(), 1);
    // Ending with an open contour fails but still restores both settings. Otherwise one faulty
    // outline would alter later geometry.
    EXPECT_EQ(slTessEndPolygon(open.get(), nullptr), kSlErrGeneral);
    EXPECT_EQ(slG2GetTolerance(), 0.001);
    EXPECT_EQ(slGetMarginMinMaxD(), 0.5);

    auto single = RunSingle(Square(1), 1, &status);
    EXPECT_EQ(slG2GetTolerance(), 0.001);
    // Both settings are global to the process, so they are set back here for the tests that
    // follow.
    slG2SetTolerance(0.0001);
    slSetMarginMinMaxD(0);
}

} // namespace
