// Turning insert shapes: the insert corners against hand-computed geometry, the holder
// outline, placement by hand, setting angle and tip direction, the revolved lists, and
// the builds of a turning tool file with every insert kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "txl_biteshape.h"
#include "txl_checks.h"
#include "txl_formulas.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "sl_stl.h"
#include "support/admesh_report.h"
#include "support/scratch_folder.h"

namespace {

// Radians in one degree.
constexpr double kDeg = 0.017453292519943295;

// Fills a turning tool record by hand in place of the file reader. Kind and biteKind are set
// alike, p holds the values of the holder and q those of the insert that the letter selects; a
// letter of 0 means no insert. Both counts come from the vector sizes, which must fit the record's
// arrays as they are not checked.
tagToolList Insert(int32_t kind, int32_t hand, std::vector<double> p, wchar_t letter, std::vector<double> q)
{
    tagToolList t;
    t.letter = L'T';
    t.number = 1;
    t.kind = t.biteKind = kind;
    t.hand = hand;
    t.cutColor = 140;
    t.biteParamCount = static_cast<int32_t>(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        t.biteParams[i].value = p[i];
    t.biteSideLetter = letter;
    t.biteParam2Count = static_cast<int32_t>(q.size());
    for (size_t i = 0; i < q.size(); ++i)
        t.biteParams2[i].value = q[i];
    return t;
}

// An outer cutting tool with a fixed holder, so that tests vary just the insert. Of the holder
// values, 95 is the approach angle, 16 the width and the last 5 the thickness.
tagToolList OuterCut(wchar_t letter, std::vector<double> q, int32_t hand = kHandRight)
{
    return Insert(kBiteOuterCut, hand, {95, 20, 25, 20, 16, 5}, letter, std::move(q));
}

// A shape built for a record, which then owns it.
struct Built {
    // The record must outlive each use of the shape, because it owns it; there is no destructor
    // here that would release it.
    explicit Built(tagToolList& tool) : shape(txlCreateBiteShape()), result(txlBuildBiteShape(shape, 0, 0, &tool)) {}
    // Must stay declared before result: members are initialised in declaration order, and the
    // build that gives result needs the shape.
    tagBiteShape* shape;
    long result;
};

// Turns the linked outline into a vector, so that tests can index its nodes and reach the last
// one. The nodes stay owned by the shape and are gone after a rebuild.
std::vector<const tagBiteForms*> Nodes(const tagBiteForms* list)
{
    std::vector<const tagBiteForms*> nodes;
    for (; list; list = list->next)
        nodes.push_back(list);
    return nodes;
}

// Angle in radians in the x-z plane, counted from the z axis towards x; y plays no part.
double Direction(const txpos& from, const txpos& to) { return std::atan2(to.x - from.x, to.z - from.z); }

// Distance to the endless line through a and b, from the cross product divided by the length of
// ab. The two points must differ, or the division is by zero.
double DistanceToLine(const txpos& p, const txpos& a, const txpos& b)
{
    const double dx = b.x - a.x, dz = b.z - a.z;
    return std::fabs((p.x - a.x) * dz - (p.z - a.z) * dx) / std::hypot(dx, dz);
}

// The included angle at the nose: the first cutting edge runs from the last node's point
// to the first node's, the second from the nose arc's end onwards.
double NoseAngle(const tagBiteShape& s)
{
    const auto n = Nodes(s.insertOutline);
    const txpos& a = n.back()->point;
    const txpos& b = n[0]->point;
    // With a rounded nose, node 1 is the arc and the second edge starts at its end; on a sharp
    // insert both edges share node 0's point.
    const size_t second = n[1]->kind == kBiteArcCw ? 1 : 0;
    const txpos& c = n[second]->point;
    const txpos& d = n[second + 1]->point;
    // Both directions lead away from the nose, so their difference is the angle between the edges.
    double angle = std::fabs(Direction(b, a) - Direction(c, d)) / kDeg;
    // The two directions may lie on either side of the wrap at 180 degrees: a difference of 280
    // stands for 80.
    if (angle > 180)
        angle = 360 - angle;
    return angle;
}

// Inscribed circle of a sharp tangential polygon: 4 area / perimeter.
double InscribedDiameter(const tagBiteShape& s)
{
    const auto n = Nodes(s.insertOutline);
    double area = 0, perimeter = 0;
    // Sums the cross products of neighbouring corners for twice the area, and the edge lengths for
    // the perimeter; the modulo closes the outline. A square of side 12.7 gives 4 * 161.29 / 50.8
    // = 12.7.
    for (size_t i = 0; i < n.size(); ++i) {
        const txpos& p = n[i]->point;
        const txpos& q = n[(i + 1) % n.size()]->point;
        area += p.z * q.x - q.z * p.x;
        perimeter += std::hypot(q.x - p.x, q.z - p.z);
    }
    return 4 * std::fabs(area / 2) / perimeter;
}

// The values for the insert letter, and the nose angle, inscribed diameter and nose radius
// expected from them. The nose radius is the last entry of q, which the test relies on.
struct IsoCase {
    const char* name;
    wchar_t letter;
    std::vector<double> q;
    double angle, d, r;
};

TEST(InsertShape, IsoInsertsMeetAtTheirAnglesWithTheNoseTouchingBothEdges)
{
    const IsoCase cases[] = {
        {"CNMG 120408", 'Q', {80, 12.7, 0.8}, 80, 12.7, 0.8},
        {"DNMG 150608", 'Q', {55, 12.7, 0.8}, 55, 12.7, 0.8},
        {"VNMG 160404", 'Q', {35, 9.525, 0.4}, 35, 9.525, 0.4},
        {"TNMG 160408", 'T', {9.525, 0.8}, 60, 9.525, 0.8},
        {"SNMG 120408", 'S', {12.7, 0.8}, 90, 12.7, 0.8},
    };
    for (const IsoCase& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList tool = OuterCut(c.letter, c.q);
        Built b(tool);
        // The outline is indexed from here on, so a failed build has to end the test.
        ASSERT_EQ(b.result, 0);
        const tagBiteShape& s = *b.shape;
        EXPECT_NEAR(NoseAngle(s), c.angle, 1e-9);
        const auto n = Nodes(s.insertOutline);
        ASSERT_EQ(n[1]->kind, kBiteArcCw);
        const txpos& centre = n[1]->centre;
        // A nose arc that touches both edges has its centre exactly one radius from each of them.
        // The third check adds that the arc's start lies on that circle.
        EXPECT_NEAR(DistanceToLine(centre, n.back()->point, n[0]->point), c.r, 1e-9);
        EXPECT_NEAR(DistanceToLine(centre, n[1]->point, n[2]->point), c.r, 1e-9);
        EXPECT_NEAR(std::hypot(n[0]->point.x - centre.x, n[0]->point.z - centre.z), c.r, 1e-9);

        std::vector<double> sharp = c.q;
        // Setting the last value to 0 removes the nose arc. The outline is then the full polygon,
        // for which the formula in InscribedDiameter holds.
        sharp.back() = 0;
        tagToolList sharpTool = OuterCut(c.letter, sharp);
        Built sb(sharpTool);
        ASSERT_EQ(sb.result, 0);
        EXPECT_NEAR(InscribedDiameter(*sb.shape), c.d, 1e-9);
        EXPECT_NEAR(NoseAngle(*sb.shape), c.angle, 1e-9);
    }
}

TEST(InsertShape, DiamondCornerPointsAreTheHandComputedOnes)
{
    // 55 degree rhombus, inscribed circle 12.7, nose 0.4, approach 95, tip direction 0,
    // no setting angle: turned by 95 - 90 + 27.5 = 32.5 degrees after the nose centre is
    // moved to the origin.
    tagToolList tool = OuterCut('Q', {55, 12.7, 0.4});
    // Tip direction 0 leaves the nose centre at the origin, as the expected values assume.
    tool.biteSub = 0;
    Built b(tool);
    ASSERT_EQ(b.result, 0);
    // Half the nose angle, the nose radius and the turn.
    const double h = 27.5 * kDeg, r = 0.4, a = 32.5 * kDeg;
    // A rhombus is its inscribed diameter divided by the sine of its angle along each side, here
    // about 15.50.
    const double side = 12.7 / std::sin(55 * kDeg);
    // Takes points of an insert whose sharp corner is at the origin and whose body runs to
    // negative x. The nose centre lies r / sin h, about 0.866, behind that corner, so this is
    // added to x first; the turn then goes about the nose centre.
    auto place = [&](double x, double z) {
        const double px = x + r / std::sin(h), pz = z;
        return txpos{std::cos(a) * px + std::sin(a) * pz, 0, std::cos(a) * pz - std::sin(a) * px};
    };
    // The x of both tangent points before the shift: the nose centre's -0.866 plus r sin h, about
    // -0.682.
    const double t = -r / std::sin(h) + r * std::sin(h);
    // In outline order: where the first edge meets the nose, where the arc ends, a side corner,
    // the far corner and the other side corner. The far one is the long diagonal, 12.7 / sin h, or
    // about 27.5, from the nose.
    const txpos expected[] = {place(t, -r * std::cos(h)), place(t, r * std::cos(h)),
                              place(-side * std::cos(h), side * std::sin(h)), place(-12.7 / std::sin(h), 0),
                              place(-side * std::cos(h), -side * std::sin(h))};
    const auto n = Nodes(b.shape->insertOutline);
    // Five nodes: the rhombus's three other corners and two tangent points in place of the fourth.
    ASSERT_EQ(n.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(n[i]->point.x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(n[i]->point.z, expected[i].z, 1e-12) << i;
    }
    EXPECT_NEAR(n[1]->centre.x, 0, 1e-12);
    EXPECT_NEAR(n[1]->centre.z, 0, 1e-12);
    // The first tangent point by hand: (r sin h, -r cos h) about the nose centre, turned
    // by 32.5 degrees: (-r sin 5, -r cos 5).
    EXPECT_NEAR(n[0]->point.x, -0.4 * std::sin(5 * kDeg), 1e-12);
    EXPECT_NEAR(n[0]->point.z, -0.4 * std::cos(5 * kDeg), 1e-12);
}

TEST(InsertShape, RoundInsertIsFourArcsAboutOneCentre)
{
    // The right hand and the centred tool are both built, as neither may change the insert's
    // circle.
    for (int32_t hand : {kHandRight, kHandCenter}) {
        tagToolList tool = Insert(kBiteOuterProfile, hand, {25, 15, 20, 16, 5}, 'R', {12});
        Built b(tool);
        ASSERT_EQ(b.result, 0) << hand;
        const auto n = Nodes(b.shape->insertOutline);
        ASSERT_EQ(n.size(), 4u);
        for (const tagBiteForms* node : n) {
            EXPECT_EQ(node->kind, kBiteArcCw);
            // The centres are compared with the first node's and not with a fixed point, so the
            // test does not depend on where the insert is placed.
            EXPECT_NEAR(node->centre.x, n[0]->centre.x, 1e-12);
            EXPECT_NEAR(node->centre.z, n[0]->centre.z, 1e-12);
            // The single insert value 12 is the diameter, hence 6.
            EXPECT_NEAR(std::hypot(node->point.x - node->centre.x, node->point.z - node->centre.z), 6, 1e-12);
        }
    }
}

TEST(InsertShape, OuterCutHolderContinuesTheSecondEdgeToTheShank)
{
    tagToolList tool = OuterCut('S', {12.7, 0.8});
    Built b(tool);
    ASSERT_EQ(b.result, 0);
    const tagBiteShape& s = *b.shape;
    ASSERT_NE(s.biteStart, nullptr);
    // The second edge is carried on to z = 20; the outline then runs back to x = -20, across the
    // shank's width of 16 to z = 4, back to x = -25 and in again to the insert.
    const txpos expected[] = {{1.6907, 0, 20}, {-20, 0, 20}, {-20, 0, 4}, {-25, 0, 4}, {-11.9244, 0, 0.2402}};
    // biteStart itself comes before the holder, so the walk begins one node after it, and biteEnd
    // is the fifth node from there.
    const tagBiteForms* n = s.biteStart->next;
    for (const txpos& e : expected) {
        ASSERT_NE(n, nullptr);
        // The expected points are rounded to four decimals, so no tighter tolerance would do.
        EXPECT_NEAR(n->point.x, e.x, 1e-4);
        EXPECT_NEAR(n->point.z, e.z, 1e-4);
        EXPECT_EQ(n->attribute, kBiteHolder);
        n = n->next;
    }
    EXPECT_EQ(s.biteEnd, s.biteStart->next->next->next->next->next);
    // The build also writes to the record it was given, not just to the shape.
    EXPECT_DOUBLE_EQ(tool.edgeLength, 16) << "holder width";
    EXPECT_DOUBLE_EQ(tool.length, 20) << "holder length";
}

// Copies the points out, so that two outlines can be compared by index.
std::vector<txpos> Points(const tagBiteForms* list)
{
    std::vector<txpos> points;
    for (; list; list = list->next)
        points.push_back(list->point);
    return points;
}

TEST(InsertShape, NegativeSettingFlipsTheHandAndTipDirectionShifts)
{
    // A right-hand tool set to -30 must equal a left-hand one set to +30, point for point: the
    // sign turns the hand over and the size gives the angle.
    tagToolList right = OuterCut('S', {12.7, 0.8});
    right.setAngle = -30;
    tagToolList left = OuterCut('S', {12.7, 0.8}, kHandLeft);
    left.setAngle = 30;
    Built r(right), l(left);
    ASSERT_EQ(r.result, 0);
    ASSERT_EQ(l.result, 0);
    const auto a = Points(r.shape->outline), b = Points(l.shape->outline);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-12) << i;
        EXPECT_NEAR(a[i].z, b[i].z, 1e-12) << i;
    }

    tagToolList plain = OuterCut('S', {12.7, 0.8});
    // Copied before either tool is built, so the two records differ in the tip direction alone.
    tagToolList tipped = plain;
    tipped.biteSub = 3;
    Built p(plain), t(tipped);
    const auto u = Points(p.shape->outline), v = Points(t.shape->outline);
    ASSERT_EQ(u.size(), v.size());
    for (size_t i = 0; i < u.size(); ++i) {
        // Tip direction 3 moves the whole outline by the nose radius, 0.8, along both x and z.
        EXPECT_NEAR(v[i].x - u[i].x, 0.8, 1e-12);
        EXPECT_NEAR(v[i].z - u[i].z, 0.8, 1e-12);
    }
}

// Length of a revolved list.
long Count(const tagRvlForms* f)
{
    long n = 0;
    for (; f; f = f->next)
        ++n;
    return n;
}

TEST(InsertShape, RebuildReleasesTheFirstBuildAndBadLettersFail)
{
    tagToolList tool = OuterCut('S', {12.7, 0.8});
    tagBiteShape* shape = txlCreateBiteShape();
    ASSERT_EQ(txlBuildBiteShape(shape, 0, 0, &tool), 0);
    const long nodes = static_cast<long>(Nodes(shape->outline).size());
    const long forms = Count(shape->rvlOutline);
    // Builds into the same shape again. Had the first lists been kept and appended to, both counts
    // would have doubled.
    ASSERT_EQ(txlBuildBiteShape(shape, 0, 0, &tool), 0);
    EXPECT_EQ(static_cast<long>(Nodes(shape->outline).size()), nodes);
    EXPECT_EQ(Count(shape->rvlOutline), forms);

    // Neither U nor an absent letter selects an insert for an outer cut, and after such a failure
    // the shape's buildState is not zero.
    for (wchar_t letter : {L'U', L'\0'}) {
        tagToolList none = OuterCut(letter, {});
        EXPECT_EQ(txlBuildBiteShape(shape, 0, 0, &none), kBiteBadLetter) << int(letter);
        EXPECT_NE(shape->buildState, 0);
        // One shape serves several records in this test. Its pointer is taken out of each before
        // the record is destroyed, as the shape is released once, at the end.
        none.biteShape = nullptr;
    }
    tagToolList none;
    tagToolList odd = OuterCut('W', {12.7, 0.8});
    EXPECT_EQ(txlBuildBiteShape(shape, 0, 0, &odd), kBiteBadLetter);
    tagToolList kind = OuterCut('S', {12.7, 0.8});
    // Only biteKind is changed while kind stays an outer cut, so it is biteKind that the build
    // goes by.
    kind.biteKind = kBiteUserDef2;
    EXPECT_EQ(txlBuildBiteShape(shape, 0, 0, &kind), kBiteBadKind);
    EXPECT_EQ(txlBuildBiteShape(nullptr, 0, 0, &tool), kBiteNoShape);
    // The shape was first built for this record. After being built for others it must no longer be
    // held here, or it would have two owners.
    EXPECT_EQ(tool.biteShape, nullptr);
    none.biteShape = odd.biteShape = kind.biteShape = nullptr;
    txlDestroyBiteShape(shape);
}

TEST(InsertShape, SettingAngles)
{
    struct Case {
        double setting, angle;
        long mirrored;
    };
    // A negative setting loses its sign, is brought below 360 and reports mirrored: -400 gives 400
    // and then 40. A positive one is passed on as it is, so 400 stays 400.
    for (const Case c : {Case{-400, 40, 1}, Case{400, 400, 0}, Case{-30, 30, 0 + 1}, Case{0, 0, 0}}) {
        // Both start at -1, which is never a right answer here, so an output left unwritten is
        // noticed.
        double angle = -1;
        long mirrored = -1;
        txlGetBiteSetting(c.setting, &angle, &mirrored);
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.setting;
        EXPECT_EQ(mirrored, c.mirrored) << c.setting;
    }
    double angle = 0;
    long mirrored = 0;
    // A value this large cannot be reduced by taking off 360 again and again, since the
    // subtraction would not change it. The result must still land in the range.
    txlGetBiteSetting(-1e300, &angle, &mirrored);
    EXPECT_GE(angle, 0);
    EXPECT_LT(angle, 360);
}

TEST(InsertShape, FigureEightCrossesTwice)
{
    tagRvlForms* head = nullptr;
    // The first and third segments cross at x = 5, z = 5. That one crossing point is reported as
    // 2.
    const txpos p[] = {{0, 0, 0}, {10, 0, 10}, {10, 0, 0}, {0, 0, 10}};
    // The modulo joins the last point to the first, so the chain is closed.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(slPutRvlForm(&head, kRvlLine, p[i], p[(i + 1) % 4], {}, 0, 0, tagRvlAux{}, 1), 0);
    EXPECT_EQ(txlBiteCrossCheck(head), 2);
    slFreeRvlForm(head);

    // The old list has been freed, so the head must be null again before a new one is begun.
    head = nullptr;
    const txpos q[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(slPutRvlForm(&head, kRvlLine, q[i], q[(i + 1) % 4], {}, 0, 0, tagRvlAux{}, 1), 0);
    // Neighbouring sides of the square meet at its corners, and such shared ends must not be
    // counted.
    EXPECT_EQ(txlBiteCrossCheck(head), 0);
    slFreeRvlForm(head);
}

TEST(InsertShape, DrillWithoutLetterRepeatsItsOutline)
{
    // The values are total length 130, cutting length 30, diameter 10 and point angle 118.
    tagToolList tool = Insert(kBiteLDrill, kHandNone, {130, 30, 10, 118}, 0, {});
    Built b(tool);
    ASSERT_EQ(b.result, 0);
    // With no insert letter no separate holder part is marked, and the cutting list has as many
    // forms as the outline.
    EXPECT_EQ(b.shape->biteStart, nullptr);
    EXPECT_EQ(Count(b.shape->rvlBite), Count(b.shape->rvlOutline));
    // The point is a cone of radius 5 and half angle 59 degrees, so it is 5 / tan 59 long.
    EXPECT_NEAR(b.shape->pointLength, 5 / std::tan(59 * kDeg), 1e-12);
    EXPECT_NEAR(b.shape->pointLength, 3.0043, 1e-4);
}

} // namespace

#include "cut/fixtures/mesh_checks.h"

namespace {

// A revolved user tool: a point cone to radius 3 over 2, the cutting part to x = -10 (the
// 'L' item's place), the profile on to x = -30 and a shank of the 'L' length 30 behind it.
tagToolList RevolvedUserTool()
{
    tagToolList t = Insert(kBiteUserDef, kHandCenter, {}, 0, {});
    // The items go in pairs of x and radius, except the 'L' item, which stands alone between two
    // pairs. Its place ends the cutting part and its value gives the shank length.
    const udefps items[] = {{0, 0}, {0, 0}, {0, -2}, {0, 3}, {0, -10}, {0, 3}, {'L', 30}, {0, -30}, {0, 3}};
    // The count must match the array above.
    txlPackUdefPrm(&t, items, 9);
    return t;
}

// admesh's verdict on the mesh written as binary STL: no facet left unconnected, no edge
// that needed a fix.
void ExpectAdmeshClosed(const tagfacets* mesh, const TempFolder& folder)
{
    const std::wstring stl = folder.file(L"solid.stl");
    // The format is chosen before the file is opened.
    slSetWriteTypeSTL(false);
    ASSERT_EQ(slOpenFileSTL(stl.c_str()), 0);
    for (long t = 0; t < slGetFacetsCount(mesh); ++t) {
        txpos v[3], n;
        slGetFposVertexFacets(&v[0], &v[1], &v[2], mesh, t);
        slGetNrmFacets(&n, mesh, t, 1);
        ASSERT_EQ(slWriteTriangleSTL(n, v[0], v[1], v[2]), 0);
    }
    // The file must be closed before the external program reads it, or its last facets might still
    // be in a buffer.
    ASSERT_EQ(slCloseFileSTL(), 0);
    const std::string report = platToUtf8(folder.file(L"admesh.txt"));
    // Both output streams go to one report, whose text is then searched and also shown on failure.
    const std::string command = "admesh --exact " + platToUtf8(stl) + " > " + report + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = readBytes(folder.file(L"admesh.txt"));
    for (const char* label : {"Total disconnected facets", "Backwards edges", "Facets reversed"})
        EXPECT_EQ(AdmeshCount(text, label), 0) << label << "\n" << text;
}

// Takes the record by value, so the tool passed in keeps its own angle; the table below uses one
// tool both plain and turned.
tagToolList Setting(tagToolList t, double angle)
{
    t.setAngle = angle;
    return t;
}

TEST(InsertSolid, SolidsOfEveryKindAreClosedAndOutward)
{
    const tagToolList innerS = Insert(kBiteInnerCut, kHandRight, {95, 10, 5, 15, 2, 5, 150, 16, 16}, 'S', {9.525, 0.4});
    const std::vector<std::pair<const char*, tagToolList>> tools = {
        {"outer S", Insert(kBiteOuterCut, kHandRight, {95, 20, 25, 20, 16, 5}, 'S', {12.7, 0.8})},
        {"outer S left", Insert(kBiteOuterCut, kHandLeft, {95, 20, 25, 20, 16, 5}, 'S', {12.7, 0.8})},
        {"outer Q centre", Insert(kBiteOuterCut, kHandCenter, {95, 25, 15, 0, 16, 5}, 'Q', {55, 12.7, 0.4})},
        {"groove", Insert(kBiteOuterGroove, kHandRight, {25, 12, 16, 5}, 'L', {10, 3, 0.2})},
        {"outer S bevelled", Insert(kBiteOuterCut, kHandRight, {95, 25, 20, 20, 16, 5, 30, 2}, 'S', {12.7, 0.8})},
        {"outer S bevelled, setting -30",
         Setting(Insert(kBiteOuterCut, kHandLeft, {95, 25, 20, 20, 16, 5, 30, 2}, 'S', {12.7, 0.8}), -30)},
        {"inner S", innerS},
        {"inner S left", Insert(kBiteInnerCut, kHandLeft, {95, 10, 5, 15, 2, 5, 150, 16, 16}, 'S', {9.525, 0.4})},
        {"inner S setting -30", Setting(innerS, -30)},
        {"inner groove", Insert(kBiteInnerGroove, kHandRight, {10, 5, 15, 2, 5, 150, 16, 16}, 'L', {3, 4, 0.2})},
        {"inner thread", Insert(kBiteInnerThread, kHandRight, {10, 5, 3, 2, 5, 150, 8, 8}, 'T', {3, 0.1})},
        {"user revolved", RevolvedUserTool()},
        {"ldrill", Insert(kBiteLDrill, kHandNone, {130, 30, 10, 118}, 0, {})},
        {"innerdrill", Insert(kBiteInnerDrill, kHandNone, {100, 30, 10}, 0, {})},
        {"lcdrill", Insert(kBiteLCDrill, kHandNone, {130, 30, 10, 118, 130, 16, 16, 90}, 0, {})},
    };
    // The outside check runs only where the program is installed; the edge and volume checks below
    // run in any case.
    const bool admesh = std::system("command -v admesh > /dev/null 2>&1") == 0;
    TempFolder folder("insert-solid-");
    // Each tool is copied out of the table, so the build changes the copy and the copy owns the
    // shape.
    for (auto [name, tool] : tools) {
        SCOPED_TRACE(name);
        Built b(tool);
        ASSERT_EQ(b.result, 0);
        for (const tagfacets* mesh : {b.shape->insertFacets, b.shape->holderFacets}) {
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(meshcheck::OpenEdges(mesh), 0);
            // An empty mesh is allowed, but it has no volume to test and nothing to write.
            if (slGetFacetsCount(mesh) == 0)
                continue;
            // The signed volume is positive only if the facets face outwards as a whole; a closed
            // mesh turned inside out passes the edge check but fails here.
            EXPECT_GT(meshcheck::SignedVolume(mesh), 0);
            if (admesh && !folder.folder().empty())
                ExpectAdmeshClosed(mesh, folder);
        }
    }
}

TEST(InsertSolid, SlabThicknessesFollowTheHolderThickness)
{
    struct Case {
        double holder, setting;
        double insertLow, insertHigh, holderLow, holderHigh;
    };
    // With a holder 5 thick the insert is 1 thick and the holder starts 0.2 below the top face, so
    // the two overlap. At 0.5 the insert is 0.1 thick and the holder starts right under it. A
    // negative setting puts the same slabs above y = 0 instead of below.
    const Case cases[] = {{5, 0, -1, 0, -5.2006, -0.2}, {0.5, 0, -0.1, 0, -0.6006, -0.1}, {5, -30, 0, 1, 0.2, 5.2006}};
    for (const Case& c : cases) {
        tagToolList tool = Insert(kBiteOuterCut, kHandRight, {95, 20, 25, 20, 16, c.holder}, 'S', {12.7, 0.8});
        tool.setAngle = c.setting;
        Built b(tool);
        ASSERT_EQ(b.result, 0);
        txpos low{}, high{};
        slGetMinMaxFacets(&low, &high, b.shape->insertFacets);
        EXPECT_NEAR(low.y, c.insertLow, 1e-12);
        EXPECT_NEAR(high.y, c.insertHigh, 1e-12);
        slGetMinMaxFacets(&low, &high, b.shape->holderFacets);
        EXPECT_NEAR(low.y, c.holderLow, 1e-12);
        EXPECT_NEAR(high.y, c.holderHigh, 1e-12);
    }
    // A square insert's slab holds its polyline's area times its thickness.
    tagToolList square = Insert(kBiteOuterCut, kHandRight, {95, 20, 25, 20, 16, 5}, 'S', {12.7, 0});
    Built b(square);
    ASSERT_EQ(b.result, 0);
    EXPECT_NEAR(meshcheck::SignedVolume(b.shape->insertFacets), 12.7 * 12.7 * 1, 1e-9);
}

TEST(InsertSolid, BevelThinsTheHolderTowardsItsFront)
{
    // bevel of 30 degrees and height 2 under a holder 5 thick
    tagToolList plain = Insert(kBiteOuterCut, kHandRight, {95, 25, 20, 20, 16, 5}, 'S', {12.7, 0.8});
    tagToolList bevelled = Insert(kBiteOuterCut, kHandRight, {95, 25, 20, 20, 16, 5, 30, 2}, 'S', {12.7, 0.8});
    // The two tools differ just by the added 30 and 2, so a difference between the solids comes
    // from the bevel.
    Built a(plain), b(bevelled);
    ASSERT_EQ(a.result, 0);
    ASSERT_EQ(b.result, 0);
    const tagfacets* mesh = b.shape->holderFacets;
    // First pass: find the holder's foremost x, which the second pass needs for sorting the
    // vertices.
    double front = -1e300;
    for (long t = 0; t < slGetFacetsCount(mesh); ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], mesh, t);
        for (const txpos& p : v)
            front = std::max(front, p.x);
    }
    // Starting from 0 works because this holder lies wholly below y = 0.
    double lowestAtFront = 0, lowestBehind = 0;
    for (long t = 0; t < slGetFacetsCount(mesh); ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], mesh, t);
        for (const txpos& p : v) {
            if (p.x > front - 1e-9)
                lowestAtFront = std::min(lowestAtFront, p.y);
            // A bevel 2 high at 30 degrees reaches 2 tan 30, about 1.155, back from the front.
            // Vertices further back than that belong to the part of full thickness.
            if (p.x < front - 2 * std::tan(30 * kDeg) - 1e-9)
                lowestBehind = std::min(lowestBehind, p.y);
        }
    }
    EXPECT_NEAR(lowestAtFront, -3.2006, 1e-9) << "only 5 - 2 thick at the front";
    EXPECT_NEAR(lowestBehind, -5.2006, 1e-9);
    EXPECT_LT(meshcheck::SignedVolume(mesh), meshcheck::SignedVolume(a.shape->holderFacets));
}

TEST(InsertSolid, BoringBarHoldersAreTheHeadAndTheBar)
{
    // bar of diameter 16 about z = 5 back to x = -150, under a head pyramid 8 deep
    tagToolList bar = Insert(kBiteInnerCut, kHandRight, {95, 10, 5, 15, 2, 5, 150, 16, 16}, 'S', {9.525, 0.4});
    Built b(bar);
    ASSERT_EQ(b.result, 0);
    const tagBiteShape& s = *b.shape;
    txpos low{}, high{};
    slGetMinMaxFacets(&low, &high, s.holderFacets);
    // The bar reaches back by its length of 150, and its lowest point is its radius 8 below the
    // axis.
    EXPECT_NEAR(low.x, -150, 1e-9);
    EXPECT_NEAR(low.y, -8, 1e-9);
    // 72 segments: the bar is a 72-gon prism
    const double barArea = 36 * 64 * std::sin(kDeg * 5);
    // The solid must hold more than the bar alone, since the head adds to it.
    EXPECT_GT(meshcheck::SignedVolume(s.holderFacets), barArea * s.barLength);
}

TEST(InsertSolid, RevolvedUserToolSplitsAtItsPointLength)
{
    tagToolList tool = RevolvedUserTool();
    Built b(tool);
    ASSERT_EQ(b.result, 0);
    // The solid is turned in 72 steps, so each section is a polygon with about 0.99873 of the
    // circle's area. One factor serves the cone and the cylinder alike.
    const double polygon = 72 * std::sin(kDeg * 5) / (2 * 3.14159265358979323846); // 72-gon over circle
    // cone of radius 3 over 2 and a cylinder of radius 3 over 8
    EXPECT_NEAR(meshcheck::SignedVolume(b.shape->insertFacets), 78 * 3.14159265358979323846 * polygon, 1e-6);
    txpos low{}, high{};
    slGetMinMaxFacets(&low, &high, b.shape->holderFacets);
    // The profile ends at -30 and the shank adds 30 more.
    EXPECT_NEAR(low.x, -60, 1e-9) << "the shank of the 'L' length behind the profile";
    // The holder begins where the 'L' item stood, so the cutting part and the holder meet at -10
    // without a gap.
    EXPECT_NEAR(high.x, -10, 1e-9);
}

TEST(InsertSolid, DrillSectionsAndLength)
{
    tagToolList drill = Insert(kBiteLDrill, kHandNone, {130, 30, 10, 118}, 0, {});
    Built b(drill);
    ASSERT_EQ(b.result, 0);
    txpos low{}, high{};
    slGetMinMaxFacets(&low, &high, b.shape->holderFacets);
    EXPECT_NEAR(low.x, -130, 1e-9);
    EXPECT_NEAR(high.x, -30, 1e-9);
    // The shank's radius is 4.95 and not 5, so it is a little thinner than the cutting part.
    EXPECT_NEAR(high.y, 4.95, 1e-9);
    slGetMinMaxFacets(&low, &high, b.shape->insertFacets);
    // The cutting part fills the 30 from the tip at 0 back to where the shank starts.
    EXPECT_NEAR(low.x, -30, 1e-9);
    EXPECT_NEAR(high.x, 0, 1e-9);

    tagToolList stepped = Insert(kBiteLCDrill, kHandNone, {130, 30, 10, 118, 130, 16, 16, 90}, 0, {});
    Built c(stepped);
    ASSERT_EQ(c.result, 0);
    // The stepped drill is measured on the facets of the whole tool, not on those of one section.
    slGetMinMaxFacets(&low, &high, c.shape->toolFacets);
    EXPECT_NEAR(low.x, -130, 1e-9) << "the solid ends where the outline ends";
}

} // namespace
