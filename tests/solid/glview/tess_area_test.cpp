#include "glview/gl_tess.h"
#include "solid/glview/feedback.h"
#include "solid/glview/view_fixture.h"
#include "sl_view_tess.h"

#include <cmath>

namespace {

class TessTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        tess_ = slCreateGLTess();
        ASSERT_NE(tess_, nullptr);
    }
    void TearDown() override
    {
        slDestroyGLTess(tess_);
        DrawingViewTest::TearDown();
    }

    size_t trianglesOf(std::initializer_list<txpos> contour, size_t* pushed)
    {
        const FeedbackPrimitives drawn = captureFeedback([&] {
            slBeginPolygonGLTess(tess_);
            for (const txpos& p : contour)
                slPushVertexGLTess(tess_, p);
            *pushed = glTessCounts().pushed;
            slEndPolygonGLTess(tess_);
        });
        return drawn.polygons.size();
    }

    GLUtesselator* tess_ = nullptr;
};

TEST_F(TessTest, ConsecutiveDuplicatesAreDroppedAndEverythingIsFreed)
{
    struct Case {
        std::initializer_list<txpos> contour;
        size_t pushed, triangles;
    } cases[] = {
        {{{0, 0, 0}, {0, 0, 0}, {40, 0, 0}, {40, 40, 0}}, 3, 1},
        {{{0, 0, 0}, {40, 0, 0}, {0, 0, 0}}, 3, 0}, // A, B, A: all kept, no area
        {{{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}, 4, 2},
    };
    for (const Case& c : cases) {
        size_t pushed = 0;
        EXPECT_EQ(trianglesOf(c.contour, &pushed), c.triangles);
        EXPECT_EQ(pushed, c.pushed);
        EXPECT_EQ(glTessCounts().pushed, 0u);
    }
}

TEST_F(TessTest, SelfCrossingContourGetsCombinedVerticesThatAreFreed)
{
    size_t pushed = 0;
    EXPECT_EQ(trianglesOf({{0, 0, 0}, {40, 40, 0}, {40, 0, 0}, {0, 40, 0}}, &pushed), 2u);
    EXPECT_GE(glTessCounts().lastCombined, 1u);
    EXPECT_EQ(glTessCounts().combined, 0u);
    EXPECT_EQ(slBeginPolygonGLTess(nullptr), -1);
}

TEST(AreaMap, PointsFallIntoTheLowerAreaOnBoundaries)
{
    CSlAreaMap map;
    map.SetAreaCnt(2, 3, 4);
    txpos lo = {0, 0, 0}, hi = {10, 30, 40};
    map.BuildArea(lo, hi);
    EXPECT_EQ(map.GetAreaCount(), 24);
    struct Case {
        txpos point;
        long index;
    } cases[] = {{{7, 15, 35}, 21}, {{5, 1, 1}, 0}, {{10, 30, 40}, 23}, {{-10, 1, 1}, -1}, {{-5, 1, 1}, 0},
                 {{NAN, 1, 1}, -1}, {{1e300, 1, 1}, -1}};
    for (Case& c : cases)
        EXPECT_EQ(map.GetIndex(c.point), c.index) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    std::vector<long> crossed;
    map.GetIndexSegment({-10, 1, 1}, {-10, 1, 1}, crossed);
    EXPECT_EQ(crossed, std::vector<long>{-1});
    map.SetAreaCnt(0, -1, 5);
    map.BuildArea(lo, hi);
    EXPECT_EQ(map.GetAreaCount(), 30);
}

TEST(AreaMap, SegmentsListOnlyTheAreasOfTheGrid)
{
    CSlAreaMap map;
    map.SetAreaCnt(2, 2, 1);
    txpos lo = {0, 0, 0}, hi = {10, 10, 10};
    map.BuildArea(lo, hi);
    std::vector<long> crossed;
    map.GetIndexSegment({1, 1, 5}, {9, 1, 5}, crossed);
    EXPECT_EQ(crossed, (std::vector<long>{0, 1}));
    // Starting left of the grid at row 1: the cell number -1 must not alias area 1.
    map.GetIndexSegment({-7, 7, 5}, {3, 7, 5}, crossed);
    EXPECT_EQ(crossed, (std::vector<long>{2}));
    txpos entry, exit;
    EXPECT_EQ(map.GetCrossPosSegment(0, {2, 2, 5}, {20, 2, 5}, &entry, &exit), 2);
    EXPECT_DOUBLE_EQ(entry.x, 2);
    EXPECT_DOUBLE_EQ(exit.x, 5);
    EXPECT_EQ(map.GetCrossPosSegment(4, {2, 2, 5}, {20, 2, 5}, &entry, &exit), 0);
    // A segment in the plane of a face belongs to the lower areas and touches the upper.
    map.GetIndexSegment({5, 1, 5}, {5, 9, 5}, crossed);
    EXPECT_EQ(crossed, (std::vector<long>{0, 2}));
    EXPECT_EQ(map.GetCrossPosSegment(1, {5, 1, 5}, {5, 9, 5}, nullptr, nullptr), 2);
}

TEST(AreaMap, OverflowingCountsGiveNoAreas)
{
    CSlAreaMap map;
    map.SetAreaCnt(1L << 40, 1L << 40, 1L << 40);
    txpos lo = {0, 0, 0}, hi = {1, 1, 1};
    map.BuildArea(lo, hi);
    EXPECT_EQ(map.GetAreaCount(), 0);
    txpos p = {0.5, 0.5, 0.5};
    EXPECT_EQ(map.GetIndex(p), -1);
}

TEST_F(DrawingViewTest, AreaMapContoursDrawOnlyTheOuterFaces)
{
    CSlAreaMap map;
    map.SetAreaCnt(1, 2, 2);
    txpos lo = {-20, -20, -20}, hi = {20, 20, 20};
    map.BuildArea(lo, hi);
    // One area along X: its -X faces only; along Y and Z both outer faces. Each quad
    // reaches the feedback as two triangles.
    EXPECT_EQ(captureFeedback([&] { map.DrawContours(); }).polygons.size(), 4u * 3u * 2u);
    EXPECT_EQ(captureFeedback([&] { map.Draw(-1); }).polygons.size(), 4u * 6u * 2u);
    CSlAreaMap empty;
    EXPECT_TRUE(captureFeedback([&] { empty.Draw(-1); }).polygons.empty());
}

} // namespace
