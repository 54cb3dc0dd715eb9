// Profile lines of section-based tools: conversions, orientation, reversal, the face-mill
// and chamfer forms and the join of a face mill's tip with its shank as the reader builds it.
#include <gtest/gtest.h>

#include <cmath>

#include "cut/tooldata/tool_file_test_util.h"
#include "sl_g2.h"
#include "txl_profile_lines.h"
#include "txl_tool.h"

namespace {

// The arc flag follows from the size of the radius, so a negative radius still makes an arc and
// one below 1e-10 makes a line.
udefparam P(double x, double z, double radius = 0.0)
{
    return udefparam{x, z, radius, std::fabs(radius) >= 1e-10};
}

// An element keeps the profile height z in its field y. The arc flag is checked against the
// expected radius, with the same 1e-10 limit as in P.
void ExpectElement(const udefparam& e, double x, double z, double radius)
{
    EXPECT_NEAR(e.x, x, 1e-6);
    EXPECT_NEAR(e.y, z, 1e-6);
    EXPECT_NEAR(e.radius, radius, 1e-6);
    EXPECT_EQ(e.arc, std::fabs(radius) >= 1e-10);
}

TEST(ProfileLines, ItemsBecomeElementsAndBack)
{
    // Items with letter 0 are read in pairs, x then z, and an R item gives its radius to the point
    // before it. So 1, 2, R5 becomes one arc element and 3, 4 a straight one.
    const std::vector<udefparam> two = ConvertUdefps({{0, 1}, {0, 2}, {'R', 5}, {0, 3}, {0, 4}});
    ASSERT_EQ(two.size(), 2u);
    ExpectElement(two[0], 1, 2, 5);
    ExpectElement(two[1], 3, 4, 0);
    EXPECT_EQ(ConvertUdefps({{0, 1}, {0, 2}, {0, 3}}).size(), 1u); // the lone x is dropped
    const std::vector<udefps> back = ConvertUdefParamArray(two);
    // Just the arc element writes an R item on the way back: x, z, R, x, z makes five, not six.
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[2].letter, 'R');
    EXPECT_FLOAT_EQ(back[2].value, 5);
    EXPECT_EQ(PosToUdefp({txpos{1, 2, 3}}).size(), 2u);
}

TEST(ProfileLines, OrientationTestFindsARightTurn)
{
    std::vector<udefparam> square = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
    EXPECT_EQ(CheckOrderUdefParamArray(square), 0);
    std::vector<udefparam> clockwise = {P(0, 1), P(1, 1), P(1, 0), P(0, 0)};
    EXPECT_EQ(CheckOrderUdefParamArray(clockwise), -1);
    // This outline runs counter-clockwise as a whole, but going from (2, 1) over (1, 1) to (1, 2)
    // turns right. One such turn is enough for -1, so the result tells more than the overall
    // direction: a concave outline fails too.
    std::vector<udefparam> lShape = {P(0, 0), P(2, 0), P(2, 1), P(1, 1), P(1, 2), P(0, 2)};
    EXPECT_EQ(CheckOrderUdefParamArray(lShape), -1);
}

TEST(ProfileLines, ReversalKeepsEachArcOnItsSegment)
{
    // An element's radius describes the segment that ends at it. The arc from (1, 0) to (2, 1)
    // sits on the second element; walked backwards it ends at (1, 0), so the radius has to move
    // there. Reversing the elements alone would bend the wrong segment.
    std::vector<udefparam> line = {P(1, 0), P(2, 1, 2), P(3, 0)};
    ReverseOrderLine(line);
    ExpectElement(line[0], 3, 0, 0);
    ExpectElement(line[1], 2, 1, 0);
    ExpectElement(line[2], 1, 0, 2);
}

TEST(ProfileLines, StartsAtTheLowestPointNearestTheAxis)
{
    std::vector<udefparam> out;
    // The x values 1 and 1 + 5e-11 count as equal, so the lower height decides and the third point
    // comes first. Point (3, 0) is lower still but farther from the axis. The others follow in
    // their cyclic order, which keeps the closed outline intact.
    StartUdefParamAtMinX(out, {P(3, 0), P(1, 2), P(1 + 5e-11, 1)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_DOUBLE_EQ(out[0].y, 1);
    EXPECT_DOUBLE_EQ(out[1].x, 3);
    EXPECT_DOUBLE_EQ(out[2].y, 2);
}

// A tip segment met with a shank segment, both as lines or the tip as an arc: only points
// inside both segments count, and a line along the shank says so.
TEST(ProfileLines, TipSegmentsMeetShankSegmentsInsideBoth)
{
    SLg2lseg shank{};
    slG2BuildLSeg2Vrtx(&shank, 10, -20, 10, 20); // the shank's side at radius 10
    // All three points lie at height 5, so the line to across passes the shank's side at (10, 5),
    // while the one to short_ ends 5 before it.
    const udefparam low{0, 5, 0, false}, across{20, 5, 0, false}, short_{5, 5, 0, false};
    // The radius sits on the end point, as in the profile lines, so this element is passed as b
    // and low as a.
    const udefparam arcEnd{20, 5, 10, true}; // a half circle of radius 10 about (10, 5)
    const struct {
        const char* name;
        udefparam a, b;
        int32_t code;
        int count;
    } cases[] = {
        {"line across", low, across, kSlG2Found, 1},
        {"line short of the shank", low, short_, kSlG2NoPoint, 0},
        {"line along the shank", {10, 5, 0, false}, {10, 30, 0, false}, kSlG2SameLine, 0},
        {"arc over the shank", low, arcEnd, kSlG2Found, 1},
    };
    for (const auto& c : cases) {
        SLg2sol sol{};
        // The return value is 0 even when nothing meets; the outcome has to be read from sol.code.
        EXPECT_EQ(tagToolList::IntersectionShapeParams(&sol, shank, c.a, c.b), 0) << c.name;
        EXPECT_EQ(sol.code, c.code) << c.name;
        if (c.code == kSlG2Found) {
            EXPECT_EQ(sol.count, c.count) << c.name;
        }
    }
    // The shank segment may be an arc as well. This one is a half circle about (10, 0), and the
    // line at x 10 runs from -20 to 20, so it crosses the arc whichever side it bulges to.
    SLg2arc rim{};
    ASSERT_EQ(slG2BuildArc2Vrtx1Radius(&rim, 0, 0, 20, 0, 10), 0);
    SLg2sol sol{};
    EXPECT_EQ(tagToolList::IntersectionShapeParams(&sol, rim, {10, -20, 0, false}, {10, 20, 0, false}), 0);
    EXPECT_EQ(sol.code, kSlG2Found) << "a line through the shank's arc";
}

TEST(FaceMillForms, ChamferWithATipDiameterBecomesATriangleOnTwoCylinders)
{
    // The tip form is (20 - 4) / 2 = 8 wide and, at 45 degrees, 8 / tan(45) = 8 high. The shank
    // becomes a cylinder of diameter 4 over those 8 and one of diameter 20 over the remaining 50 -
    // 8 = 42. The triangle starts at the tip radius 2 and ends at the outer radius 10.
    tagToolList r;
    r.kind = kToolChamfer;
    r.dia = 20;
    r.param4 = 4;
    r.param1 = 45;
    r.length = 50;
    ASSERT_TRUE(r.ConvertFacemill());
    EXPECT_NEAR(r.edgeLength, 8, 1e-9);
    EXPECT_EQ(r.tipType, 11);
    ASSERT_EQ(r.tipParams.size(), 2u);
    EXPECT_NEAR(r.tipParams[0], 8, 1e-9);
    EXPECT_NEAR(r.tipParams[1], 8, 1e-9);
    EXPECT_DOUBLE_EQ(r.tipPosX, 10);
    EXPECT_EQ(r.shankType, 6);
    ASSERT_EQ(r.shankParams.size(), 4u);
    const double shank[4] = {4, 8, 20, 42};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r.shankParams[i], shank[i], 1e-9);
    const std::vector<udefparam> tip = ConvertUdefps(r.tipLine);
    ASSERT_EQ(tip.size(), 3u);
    ExpectElement(tip[0], 2, 0, 0);
    ExpectElement(tip[1], 10, 8, 0);
    ExpectElement(tip[2], 2, 8, 0);

    // Without a tip diameter the conversion still returns true but leaves the tip form empty, so
    // true alone does not mean that there is a tip line. A flat mill returns false.
    tagToolList plain;
    plain.kind = kToolChamfer;
    plain.dia = 20;
    plain.param1 = 45;
    plain.length = 50;
    ASSERT_TRUE(plain.ConvertFacemill());
    EXPECT_TRUE(plain.tipLine.empty());
    EXPECT_EQ(plain.tipType, 0);
    tagToolList flat;
    flat.kind = kToolFlat;
    EXPECT_FALSE(flat.ConvertFacemill());
}

struct PlacementCase {
    double tipPosX, shankPosZ;
    bool valid;
};

TEST(FaceMillForms, TheInsertMustStandOutOfTheShankBottom)
{
    // The insert is a circle of diameter 10 with its outermost point at tipPosX, the shank a
    // cylinder of radius 20. At 24 the insert spans 14 to 24 and cuts the shank's side; at 30 it
    // spans 20 to 30 and merely touches it, and at 20 it does not stand out. The shank's bottom
    // must lie above 0 and at most at the insert's radius 5, where an excess of 1e-11 passes and
    // 2e-10 does not.
    const PlacementCase cases[] = {
        {30, 5, false}, {24, 5, true}, {24, 5 + 1e-11, true}, {24, 5 + 2e-10, false}, {20, 5, false}, {24, 0, false},
    };
    for (const PlacementCase& c : cases) {
        tagToolList r;
        r.tipType = 1;
        r.tipParams = {10};
        r.shankType = 5;
        r.shankParams = {40, 50};
        r.tipPosX = c.tipPosX;
        r.shankPosZ = c.shankPosZ;
        EXPECT_EQ(r.IsValidFacemillParameter(), c.valid) << c.tipPosX << " " << c.shankPosZ;
    }
}

TEST(FaceMillForms, ShankResizedToANewLength)
{
    tagToolList r;
    r.shankType = 6;
    r.shankParams = {10, 20, 16, 30};
    std::vector<double> out;
    // The result is the number of the new form, not a status of 0. A length of 15 ends inside the
    // first cylinder of 20, so one cylinder remains, form 5. A length of 35 keeps the first and
    // leaves 35 - 20 = 15 for the second, form 6.
    EXPECT_EQ(r.GetResizeShankParam(out, 15), 5);
    EXPECT_EQ(out, (std::vector<double>{10, 15}));
    EXPECT_EQ(r.GetResizeShankParam(out, 35), 6);
    EXPECT_EQ(out, (std::vector<double>{10, 20, 16, 15}));
    EXPECT_EQ(r.GetResizeShankParam(out, 0), kTxlErrArgument);
    // Form 4 is not made of cylinder sizes that could be cut to a length, so it is refused like
    // the length 0.
    r.shankType = 4;
    EXPECT_EQ(r.GetResizeShankParam(out, 35), kTxlErrArgument);
}

TEST(FaceMillForms, FormNumbersAreChecked)
{
    // The flag selects tip forms (true) or shank forms (false). Tip form 11 needs two values and
    // refuses a zero in the second, which tip form 7 accepts.
    EXPECT_EQ(txlCheckFacemillParams(true, 11, {5, 0}), -1);
    EXPECT_EQ(txlCheckFacemillParams(true, 11, {5}), -1);
    EXPECT_EQ(txlCheckFacemillParams(true, 7, {5, 0}), 0);
    EXPECT_EQ(txlCheckFacemillParams(false, 6, {1, 2, 3, 4}), 0);
    EXPECT_EQ(txlCheckFacemillParams(false, 5, {}), -1);
    tagToolList r;
    // Form 4 yields no line here, and the one already in the record must not survive the
    // conversion.
    r.shankType = 4;
    r.shankLine = {{0, 1}, {0, 2}};
    r.FacemillShankTypeToLine();
    EXPECT_TRUE(r.shankLine.empty());
}

TEST(FaceMillForms, RegularPolygonStartsAtTheOrigin)
{
    std::vector<udefparam> square;
    CalcLineParam(4, 10, square);
    ASSERT_EQ(square.size(), 4u);
    ExpectElement(square[0], 0, 0, 0);
    // Each coordinate is compared with the nearer of 0 and 10, by size alone, so the check does
    // not depend on which way the polygon is laid out from the origin.
    for (const udefparam& e : square) {
        EXPECT_NEAR(std::fabs(e.x), std::fabs(e.x) > 5 ? 10 : 0, 1e-9);
        EXPECT_NEAR(std::fabs(e.y), std::fabs(e.y) > 5 ? 10 : 0, 1e-9);
    }
}

// The face mill of the tool file: circle insert D10 at radius 24 on a shank D40 from
// height 5. The insert crosses the shank's bottom at x 14 and its side at z 5 + sqrt(24).
// The elements of a tip line in any order, arcs by their radius alone.
void ExpectElements(const std::vector<udefparam>& line, const std::vector<udefparam>& expected)
{
    // Equal sizes are required first, so an additional element cannot slip through the search
    // below, which looks just for the expected ones.
    ASSERT_EQ(line.size(), expected.size());
    for (const udefparam& e : expected) {
        bool found = false;
        for (const udefparam& got : line)
            found = found || (std::fabs(got.x - e.x) < 1e-6 && std::fabs(got.y - e.y) < 1e-6 &&
                              std::fabs(std::fabs(got.radius) - e.radius) < 1e-6 && got.arc == e.arc);
        EXPECT_TRUE(found) << e.x << " " << e.y << " R" << e.radius;
    }
}

TEST(FaceMillForms, TipFilletAndTurnPlaceTheInsertByItsOutline)
{
    // The corner at (2, 0) lies between a vertical side and one at 45 degrees, hence the half
    // angle 22.5 and t of about 4.83. The fillet's ends then lie at heights 4.83 and 3.41, but its
    // bottom at 2.83. Moving that bottom to height 0 leaves the ends at 2 and 0.59.
    const double t = 2 / std::tan(22.5 * 3.141592653589793 / 180); // tangent length of the fillet
    const double bulge = t - 2; // the fillet centre is (2, t): its bottom lies t - 2 over the corner
    const struct {
        double fillet, angle;
        std::vector<udefparam> line;
    } cases[] = {
        {0, 0, {P(2, 0), P(10, 8), P(2, 8)}},
        // turned a quarter about the plane's normal: (x, z) -> (z, -x)
        {0, 90, {P(2, 8), P(10, 0), P(10, 8)}},
        // the lowest point is the fillet's bottom, not its end points
        {2, 0,
         {P(2, t - bulge), P(2 + t * std::sqrt(0.5), t * std::sqrt(0.5) - bulge, 2), P(10, 8 - bulge),
          P(2, 8 - bulge)}},
    };
    // The outline is turned first and placed afterwards. The quarter turn gives (0, -2), (8, -10)
    // and (8, -2); shifting by 2 and 10 brings the greatest x to tipPosX 10 and the lowest point
    // to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fillet);
        SCOPED_TRACE(c.angle);
        tagToolList r;
        r.kind = kToolFaceMill;
        std::vector<double> tip = {8, 8};
        r.SetFacemillTipParams(11, tip);
        r.tipPosX = 10;
        r.tipFillet = c.fillet;
        r.tipAngle = c.angle;
        // The conversion reads position, fillet and angle from the record, so all of them must be
        // set before it.
        r.FacemillTipTypeToLine();
        ExpectElements(ConvertUdefps(r.tipLine), c.line);
    }
}

TEST(FaceMillForms, ReadFaceMillJoinsTipAndShank)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T15 FACEMILL CIRCLE 10\n<    FACEMILLSHANKTYPE_1 40 50\n<    FACEMILLSHANK_POSZ 5\n"
                        "<    FACEMILLTIP_POSX 24\n"),
              0);
    tagToolList* r = file.magazine()->toolList;
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->IsReshapeError());
    // True means that the parameters are wrong, the opposite sense of IsValidFacemillParameter.
    EXPECT_FALSE(r->CheckFacemillParams());
    // The sizes follow from the joined form: diameter 2 * 24, length 5 + 50 from the shank's
    // raised bottom, and edge length equal to the insert's diameter.
    EXPECT_DOUBLE_EQ(r->dia, 48);
    EXPECT_DOUBLE_EQ(r->length, 55);
    EXPECT_DOUBLE_EQ(r->edgeLength, 10);
    // The insert's centre is at (19, 5), 1 inside the shank's side at 20, so the circle crosses
    // that side sqrt(25 - 1) above the centre.
    const double side = 5 + std::sqrt(24.0);
    ASSERT_EQ(r->reshapedShankLine.size(), 6u);
    // These three points are the pocket cut into the shank: up from the bottom at x 14, then out
    // to the side at 20. The tip line has to begin and end where the pocket does.
    ExpectElement(r->reshapedShankLine[1], 14, 5, 0);
    ExpectElement(r->reshapedShankLine[2], 14, side, 0);
    ExpectElement(r->reshapedShankLine[3], 20, side, 0);
    ASSERT_GE(r->reshapedTipLine.size(), 2u);
    EXPECT_NEAR(r->reshapedTipLine.front().x, 14, 1e-6);
    EXPECT_NEAR(r->reshapedTipLine.back().y, side, 1e-6);

    // the insert beyond its radius out of the shank: no join
    r->tipPosX = 30;
    // Changing tipPosX alone updates nothing; building the tip line again repeats the join and
    // sets the error state.
    r->FacemillTipTypeToLine();
    EXPECT_TRUE(r->IsReshapeError());
    EXPECT_TRUE(r->CheckFacemillParams());
}

} // namespace
