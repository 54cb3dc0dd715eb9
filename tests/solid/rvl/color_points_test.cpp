// Colour-point lists of the turning comparison: the pre-test of element pairs, copying a
// node, the colour of a piece at a crossing, and removing degenerate profile elements.
#include <gtest/gtest.h>

#include <memory>

#include "sl_cplist.h"
#include "sl_rvl_ops.h"
#include "sl_wireframe.h"

namespace {

// Frees an element through slDestroyWireFrame when its Wf goes out of scope, which also covers a
// test that stops early at an ASSERT. An element handed to a node must be taken out with release()
// first, or it would have two owners.
struct WfDeleter {
    void operator()(tagWireframe* w) const { slDestroyWireFrame(w); }
};
using Wf = std::unique_ptr<tagWireframe, WfDeleter>;

Wf Line(double x0, double y0, double x1, double y1)
{
    return Wf(slBuildWireFrameLine1(x0, y0, 0, x1, y1, 0));
}

// The builder takes no direction, so dir is set on the finished element.
Wf Arc(double cx, double cy, double r, double a0, double a1, int32_t dir)
{
    const txpos c{cx, cy, 0};
    Wf w(slBuildWireFrameArc(&c, r, a0, a1));
    w->dir = dir;
    return w;
}

// The margin lies between 0.5 and 2 in these cases. The line at y 5.5 is 0.5 outside radius 5 and
// the one at y 7 is 2 outside. For the arcs, centres 10.5 apart less radii 5 + 5 leave 0.5, and
// centres 12 apart leave 2. The near arc's quarter turns away from the first arc, yet the pair
// still counts as a possible crossing, so a positive answer does not promise that the drawn spans
// meet.
TEST(ColorPoints, PreTestRulesOutPairsThatCannotCross)
{
    const Wf arc = Arc(0, 0, 5, 0, 180, kWfCcw);
    const txpos centre{0, 0, 0};
    const Wf circle(slBuildWireFrameCircle(&centre, 5));
    struct Case {
        const char* name;
        const tagWireframe* a;
        const tagWireframe* b;
        long expected;
    };
    const Wf parallel1 = Line(0, 0, 10, 0), parallel2 = Line(5, 0.00005, 15, 0.00005), apart = Line(20, 0, 30, 0);
    const Wf halfOutside = Line(-10, 5.5, 10, 5.5), farOutside = Line(-10, 7, 10, 7);
    const Wf nearArc = Arc(10.5, 0, 5, 0, 90, kWfCw), farArc = Arc(12, 0, 5, 0, 90, kWfCw);
    // The table only borrows its pointers; the Wf objects above own the elements and must outlive
    // the loop.
    const Case cases[] = {
        {"parallel lines with overlapping boxes", parallel1.get(), parallel2.get(), kCpMayCross},
        {"lines apart", parallel1.get(), apart.get(), kCpCannotCross},
        {"a line 0.5 outside the circle is within the margin", halfOutside.get(), arc.get(), kCpMayCross},
        {"arc and line the other way round", arc.get(), farOutside.get(), kCpCannotCross},
        {"arcs within the margin", arc.get(), nearArc.get(), kCpMayCross},
        {"arcs apart", arc.get(), farArc.get(), kCpCannotCross},
        {"a circle is no pair", arc.get(), circle.get(), -1},
        {"null", nullptr, arc.get(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slPreCrossCheck(c.a, c.b), c.expected) << c.name;
}

TEST(ColorPoints, CopyingANodeWithAndWithoutElement)
{
    tagCpList* source = slCreateCpList();
    tagCpList* destination = slCreateCpList();
    source->param = 2.5;
    source->flag = 7;
    source->point = txpos{1, 2, 3};
    destination->next = source; // cleared by the copy
    // A source without an element gives -1, yet the rest of the node is still copied and the
    // destination holds an element of kind 0. A caller can't take -1 to mean that the destination
    // is unchanged.
    EXPECT_EQ(slCopyOneCpList(destination, source), -1);
    ASSERT_NE(destination->element, nullptr);
    EXPECT_EQ(destination->element->kind, 0);
    EXPECT_EQ(destination->next, nullptr);
    EXPECT_EQ(destination->flag, 7);
    source->element = Arc(1, 2, 3, 10, 20, kWfCw).release();
    source->element->color = 4;
    source->element->layer = 2;
    // The second copy goes into a destination that already holds an element, and must replace its
    // kind, geometry, direction and colour.
    ASSERT_EQ(slCopyOneCpList(destination, source), 0);
    EXPECT_EQ(destination->element->kind, kWfArc);
    EXPECT_EQ(destination->element->radius, 3);
    EXPECT_EQ(destination->element->endAngle, 20);
    EXPECT_EQ(destination->element->dir, kWfCw);
    EXPECT_EQ(destination->element->color, 4);
    EXPECT_EQ(slCopyOneCpList(nullptr, source), -1);
    slDestroyCpList(destination);
    slDestroyCpList(source);
}

// The node swaps the axes of W: its x is W's z and its y is W's x, so the point (5, 10) is z 5 at
// radius 10. Swapping either the side or the end flag alone swaps W's colour 3 with the given
// colour 9.
TEST(ColorPoints, PieceColourBySideOfTheTarget)
{
    // The piece W runs along radius 10 (x radius, z axial) from z 0 to z 10; the target
    // crosses it at z 5 (x axial, y radius in the node).
    Wf w(slBuildWireFrameLine1(10, 0, 0, 10, 0, 10));
    w->color = 3;
    tagCpList* node = slCreateCpList();
    node->point = txpos{5, 10, 0};
    node->element = Line(5, 0, 5, 20).release();
    struct Case {
        long side, endFlag, expected;
    };
    for (const Case c : {Case{0, 1, 3}, Case{1, 1, 9}, Case{0, 0, 9}, Case{1, 0, 3}})
        EXPECT_EQ(slPutColor(w.get(), node, {}, {}, c.side, 9, c.endFlag), c.expected) << c.side << c.endFlag;
    // The tested end on the crossed line: W's colour from the start, the given one at the end.
    Wf onLine(slBuildWireFrameLine1(10, 0, 5, 10, 0, 5));
    onLine->start = txpos{10, 0, 5};
    EXPECT_EQ(slPutColor(onLine.get(), node, {}, {}, 0, 9, 1), 9);
    Wf fromLine(slBuildWireFrameLine1(10, 0, 5, 10, 0, 8));
    fromLine->color = 3;
    EXPECT_EQ(slPutColor(fromLine.get(), node, {}, {}, 0, 9, 0), 3);

    // An arc target (centre z 5, radius 3, turning 410) crossed at z 2: the side decides.
    slDestroyWireFrame(node->element);
    // The old element is destroyed before its pointer is overwritten, since the node held the only
    // one. The arc's lowest z is 5 - 3 = 2, where the new point lies.
    node->element = Arc(5, 10, 3, 90, 270, kWfCcw).release();
    node->point = txpos{2, 10, 0};
    EXPECT_EQ(slPutColor(w.get(), node, {}, {}, 0, 9, 1), 9);
    EXPECT_EQ(slPutColor(w.get(), node, {}, {}, 1, 9, 1), 3);
    // With dir 0 the call that just gave 3 gives 0, which is neither W's colour nor the given one.
    node->element->dir = 0;
    EXPECT_EQ(slPutColor(w.get(), node, {}, {}, 1, 9, 1), 0);
    EXPECT_EQ(slPutColor(nullptr, node, {}, {}, 1, 9, 1), -1);
    slDestroyCpList(node);
}

// Against the tolerance 1e-7, a to b has length 0 and goes, while the other two are 1e-6 long and
// stay. The removed form stood first and ended at z 0, so an end z of 0.000001 at the head shows
// that the list's start moved on.
TEST(ColorPoints, DegenerateElementsLeaveTheProfile)
{
    tagRvls* solid = slCreateRvl();
    const txpos a{5, 0, 0}, b{5, 0, 0}, c{5, 0, 0.000001}, d{5.000001, 0, 0.000001};
    slPutRvlForm(&solid->forms, kRvlLine, a, b, {}, 0, 0, {}, 1);
    slPutRvlForm(&solid->forms, kRvlLine, b, c, {}, 0, 0, {}, 1);
    slPutRvlForm(&solid->forms, kRvlLine, c, d, {}, 0, 0, {}, 1);
    EXPECT_EQ(slDeleteZeroRvlForm(solid, 1e-7), solid);
    EXPECT_EQ(slCountRvlForm(solid), 2);
    EXPECT_EQ(solid->forms->end.z, 0.000001);
    EXPECT_EQ(slDeleteZeroRvlForm(nullptr, 1e-7), nullptr);
    slDestroyRvl(solid);
}

} // namespace
