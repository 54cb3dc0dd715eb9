// Clipping profiles at the turning axis, closing, deleting degenerate elements, comparing
// circles and dividing arcs and circles into points.
#include <gtest/gtest.h>

#include <cmath>

#include "rvl/wire_internal.h"
#include "solid/rvl/wire_fixture.h"

namespace {

// Checks the wireframe routines that cut a closed profile at an axis and keep its positive side,
// then those that close chains, drop empty elements, compare circles and sample curves. Clipping
// first chains the list into a loop, so a list that cannot be chained is refused before any cut.
// The lists are changed in place and read back through their owners. Points are taken through the
// library's own start and end functions, so lines and arcs are handled alike.
std::vector<txpos> startsOf(tagWireframe* list)
{
    std::vector<txpos> out;
    for (tagWireframe* w : elementsOf(list))
        out.push_back(wire::startPoint(w));
    return out;
}

// The cut at x = 0 leaves three sides: bottom, right and top. With keepClosed a line along the
// axis from (0, 2) to (0, -2) is added, so the list has four elements. The return value is 3
// either way and so is not the length of the closed list.
TEST(WireframeClip, RectangleAcrossTheAxisKeepsItsPositiveHalf)
{
    for (long keepClosed : {1, 0}) {
        WireList rect(polygon({{-1, -2, 0}, {3, -2, 0}, {3, 2, 0}, {-1, 2, 0}}));
        EXPECT_EQ(slClipWirframe(rect.get(), kWfClipAxisX, keepClosed, 0.001), 3);
        const auto starts = startsOf(rect.get());
        const std::vector<txpos> expected = {{0, -2, 0}, {3, -2, 0}, {3, 2, 0}, {0, 2, 0}};
        ASSERT_EQ(starts.size(), keepClosed ? 4u : 3u);
        for (size_t i = 0; i < starts.size(); ++i) {
            EXPECT_DOUBLE_EQ(starts[i].x, expected[i].x) << i;
            EXPECT_DOUBLE_EQ(starts[i].y, expected[i].y) << i;
        }
        const txpos last = wire::endPoint(elementsOf(rect.get()).back());
        EXPECT_DOUBLE_EQ(last.y, keepClosed ? -2 : 2);
        // An open profile has no orientation, so the direction is asked only of the closed one.
        if (keepClosed) {
            EXPECT_EQ(slCheckRotOneLineWireFrame(rect.get()), kWfCcw);
        }
    }
}

// At y = 0 the circle is 1 below its centre, so it is crossed at x = +/-sqrt(4 - 1), about 1.732.
// The widest points lie at y = 1 and survive, which is why the least x is still -2. The greatest y
// is 1 + 2 = 3.
TEST(WireframeClip, ClipAtTheOtherAxisAndThroughAnArc)
{
    // A disc of two half circles about (0, 1) with radius 2, clipped at y = 0.
    WireList disc(linkElements({arc(0, 1, 2, 0, 180, kWfCcw), arc(0, 1, 2, 180, 360, kWfCcw)}));
    ASSERT_GT(slClipWirframe(disc.get(), kWfClipAxisY, 1, 0.001), 0);
    txpos max{}, min{};
    ASSERT_EQ(slGetMinMaxWireFrame(&max, &min, disc.get()), 0);
    EXPECT_NEAR(min.y, 0, 1e-9);
    EXPECT_NEAR(max.y, 3, 1e-9);
    EXPECT_NEAR(min.x, -2, 1e-9);
    EXPECT_EQ(slCheckRotOneLineWireFrame(disc.get()), kWfCcw);
    const txpos begin = wire::startPoint(disc.get());
    EXPECT_NEAR(begin.x, -std::sqrt(3.0), 1e-6); // the bottom crossing: least run coordinate
}

// What remains goes from (3, 0) up to (3, 2), across to (-1, 2) and down to (-1, 0). The result
// must begin after the gap, not at the rectangle's old first corner, or the open chain would be
// broken in the middle.
TEST(WireframeClip, OpenClipAtTheOtherAxisDropsTheClosingLine)
{
    WireList rect(polygon({{-1, -2, 0}, {3, -2, 0}, {3, 2, 0}, {-1, 2, 0}}));
    EXPECT_EQ(slClipWirframe(rect.get(), kWfClipAxisY, 0, 0.001), 3);
    const auto e = elementsOf(rect.get());
    ASSERT_EQ(e.size(), 3u);
    for (const tagWireframe* w : e)
        EXPECT_FALSE(w->start.y == 0 && w->end.y == 0) << "the line along y = 0 stays";
    EXPECT_DOUBLE_EQ(e.front()->start.x, 3); // from the top crossing round to the bottom one
    EXPECT_DOUBLE_EQ(e.back()->end.x, -1);
}

// Returns 0 when nothing lies beyond the axis; the first point and the number of elements stay as
// they were.
TEST(WireframeClip, ProfileOnThePositiveSideIsLeftAlone)
{
    WireList rect(polygon({{1, 1, 0}, {3, 1, 0}, {3, 2, 0}, {1, 2, 0}}));
    EXPECT_EQ(slClipWirframe(rect.get(), kWfClipAxisX, 1, 0.001), 0);
    EXPECT_EQ(rect->start.x, 1);
    EXPECT_EQ(slCntWireFrame(rect.get(), 0), 4);
}

TEST(WireframeClip, MoreThanTwoHundredRecordedElementsFailAndChangeNothing)
{
    std::vector<txpos> ring;
    // The ring has radius 10 about x = 2, so it meets x = 0 where the cosine is -0.2, near 101.5
    // degrees. About 203 of 360 degrees are kept, some 338 of the 600 sides, well above the limit
    // of 200.
    for (int i = 0; i < 600; ++i)
        ring.push_back({10 * std::cos(i * 2 * kPi / 600) + 2, 10 * std::sin(i * 2 * kPi / 600), 0});
    WireList list(polygon(ring));
    const txpos firstStart = list->start;
    EXPECT_EQ(slClipWirframe(list.get(), kWfClipAxisX, 1, 0.001), -1);
    EXPECT_EQ(slCntWireFrame(list.get(), 0), 600);
    EXPECT_EQ(list->start.x, firstStart.x);
    // An open chain cannot be clipped: the chaining's refusal comes back as it is.
    WireList open(linkElements({slBuildWireFrameLine1(-1, 0, 0, 1, 0, 0)}));
    EXPECT_EQ(slClipWirframe(open.get(), kWfClipAxisX, 1, 0.001), kWfErrNotOneLoop);
}

// The added line runs from the end of the last element to the start of the first and takes their z
// values, here 2 and 1. The routine returns 1 when it added a line and 0 when the chain was
// already closed.
TEST(WireframeChecks, ClosingAnOpenChain)
{
    WireList open(linkElements({slBuildWireFrameLine1(0, 0, 1, 5, 0, 0), slBuildWireFrameLine1(5, 0, 0, 5, 5, 2)}));
    EXPECT_EQ(slOpenWfToCloseWf(open.get()), 1);
    const tagWireframe* closing = elementsOf(open.get()).back();
    EXPECT_EQ(closing->start.z, 2);
    EXPECT_EQ(closing->end.z, 1);
    EXPECT_EQ(slOpenWfToCloseWf(open.get()), 0);
}

// Three of the five go: the circle, despite its radius of 1, the arc whose two angles are both 30,
// and the last line, whose length of 0.00001 is below the tolerance. Ownership is taken from the
// returned head, not the old one, as the first record could be among those deleted.
TEST(WireframeChecks, DeletingDegenerateElements)
{
    const txpos c{0, 0, 0};
    tagWireframe* list = linkElements({slBuildWireFrameLine1(0, 0, 0, 5, 0, 0), slBuildWireFrameCircle(&c, 1),
                                       slBuildWireFrameLine1(5, 0, 0, 5, 5, 0), arc(1, 1, 1, 30, 30, kWfCcw),
                                       slBuildWireFrameLine1(5, 5, 0, 5.00001, 5, 0)});
    WireList kept(slDeleteZeroWireFrame(list, 0.001));
    const auto e = elementsOf(kept.get());
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1]->end.y, 5);
    EXPECT_EQ(e[1]->next, nullptr);
}

TEST(WireframeChecks, ComparingCircles)
{
    const txpos a{0, 0, 0}, b{5, 5, 0};
    WireList first(linkElements({slBuildWireFrameCircle(&a, 1), slBuildWireFrameCircle(&b, 2),
                                 slBuildWireFrameLine1(0, 0, 0, 1, 1, 0)}));
    WireList second(linkElements({slBuildWireFrameCircle(&b, 2.00001), slBuildWireFrameCircle(&a, 1)}));
    EXPECT_EQ(slCompWireFrame(first.get(), second.get(), 0.001), 0);
    for (tagWireframe* w : elementsOf(first.get()))
        EXPECT_EQ(w->compFlag, w->kind == kWfCircle ? kWfCompMatched : kWfCompNone);
    for (tagWireframe* w : elementsOf(second.get()))
        EXPECT_EQ(w->compFlag, kWfCompMatched);

    // The second list's other circle was the partner of the first list's head, so now each is left
    // without a match and the result is -1.
    second->next->radius = 3;
    EXPECT_EQ(slCompWireFrame(first.get(), second.get(), 0.001), -1);
    EXPECT_EQ(first->compFlag, kWfCompOnlyFirst);
    EXPECT_EQ(second->next->compFlag, kWfCompOnlySecond);
    ASSERT_EQ(slChangWireFrameColorOnCompFlg(first.get(), 10, 11, 12, 13), 0);
    // Of the four colours passed, the third goes to elements found only in the first list.
    EXPECT_EQ(first->color, 12);

    // With no second list every element of the first is marked, this time the line too, and the
    // result is still 0.
    EXPECT_EQ(slCompWireFrame(first.get(), nullptr, 0.001), 0);
    for (tagWireframe* w : elementsOf(first.get()))
        EXPECT_EQ(w->compFlag, kWfCompOnlyFirst);
    EXPECT_EQ(slCompWireFrame(nullptr, nullptr, 0.001), -1);
}

TEST(WireframeChecks, SeparationPoints)
{
    WireList a(arc(0, 0, 1, 350, 10, kWfCcw));
    txpos p[8];
    ASSERT_EQ(slGetArcSeparatePoint(a.get(), p, 8), 0);
    for (int i = 0; i < 8; ++i) {
        // The arc passes through 0 degrees, so its sweep is 20 and not -340. Eight points give
        // steps of 20 / 8 = 2.5 degrees, and the last lies at 367.5: the end point itself is not
        // produced.
        const double t = (350 + 2.5 * i) * kDegree;
        EXPECT_NEAR(p[i].x, std::cos(t), 1e-12);
        EXPECT_NEAR(p[i].y, std::sin(t), 1e-12);
    }
    const txpos c{1, 2, 3};
    WireList circle(slBuildWireFrameCircle(&c, 2));
    // With the normal along x, the centre's first two values are read in the circle's own plane
    // and become y and z, while the third is the depth and becomes x. Point 1 of 4 is at 90
    // degrees: (1, 2 + 2) at depth 3 gives (3, 1, 4).
    circle->normal = {1, 0, 0};
    ASSERT_EQ(slGetCircleSeparatePoint_3D(circle.get(), p, 4), 0);
    EXPECT_DOUBLE_EQ(p[1].x, 3); // depth along x
    EXPECT_DOUBLE_EQ(p[1].y, 1);
    EXPECT_DOUBLE_EQ(p[1].z, 4);
    EXPECT_EQ(slGetCircleSeparatePoint(circle.get(), p, 0), -1);
    EXPECT_EQ(slGetArcSeparatePoint(circle.get(), p, 4), -1);
    // A normal that leans between the axes is refused.
    circle->normal = {0.5, 0.5, 0.7};
    EXPECT_EQ(slGetCircleSeparatePoint_3D(circle.get(), p, 4), -1);
}

} // namespace
