// Tool geometry formulas, profile packing and the parameter checks of milling tools,
// inserts and holders.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

#include "txl_checks.h"
#include "txl_formulas.h"

namespace {

const double kDeg = 0.017453292519943295;

TEST(ToolFormulas, DerivedSizes)
{
    // The diameter is twice the ball radius times tan((90 - angle) / 2): tan(45) = 1 gives 4 for
    // angle 0, and tan(30) applies for angle 30.
    EXPECT_DOUBLE_EQ(txlGetTaperBallDia(0, 2), 4);
    EXPECT_NEAR(txlGetTaperBallDia(30, 2), 4 * std::tan(30 * kDeg), 1e-12);
    // The edge length is the cone's height, half the diameter over tan(angle / 2). It is capped at
    // 0.5 below the tool length: an angle of 2 would give about 286, so 49.5 comes back, and the
    // same cap covers angle 0, where the division has no result.
    EXPECT_DOUBLE_EQ(txlGetDrillEdgeLen(180, 10, 50), 0);
    EXPECT_DOUBLE_EQ(txlGetDrillEdgeLen(0, 10, 50), 49.5);
    EXPECT_NEAR(txlGetDrillEdgeLen(120, 10, 50), 5 / std::tan(60 * kDeg), 1e-12);
    EXPECT_DOUBLE_EQ(txlGetDrillEdgeLen(2, 10, 50), 49.5);
    // This is the inverse of the edge length: height 5 at radius 5 means a half angle of 45
    // degrees.
    EXPECT_NEAR(txlGetDrillAngle(5, 10), 90, 1e-12);
    // The kind decides which arguments count. A flat mill returns its diameter, a taper widens by
    // 2 * 20 * tan(5 degrees), a T-slot cutter takes the last argument, and a face mill has no
    // such diameter and gives 0.
    EXPECT_DOUBLE_EQ(txlGetShankDia(kToolFlat, 10, 1, 2, 3, 4, 5), 10);
    EXPECT_NEAR(txlGetShankDia(kToolTapered, 10, 20, 5, 0, 0, 0), 10 + 40 * std::tan(5 * kDeg), 1e-12);
    EXPECT_DOUBLE_EQ(txlGetShankDia(kToolTSlot, 10, 1, 2, 3, 4, 6), 6);
    EXPECT_DOUBLE_EQ(txlGetShankDia(kToolFaceMill, 10, 1, 2, 3, 4, 5), 0);
}

TEST(ProfilePacking, FiftyItemsSpanBothAreasAndComeBack)
{
    tagToolList r;
    r.kind = kBiteUserDef;
    udefps items[kTxlProfileItems];
    // Unused places carry the letter -1, because 0 is the letter of a plain coordinate and cannot
    // mark an empty one.
    for (int i = 0; i < kTxlProfileItems; ++i)
        items[i] = udefps{i < 50 ? 0 : -1, static_cast<float>(i)};
    txlPackUdefPrm(&r, items, 50);
    // The first area takes 48 items and the other 2 go to the second, so code that reads the first
    // area alone would lose the end of the profile.
    EXPECT_EQ(r.biteParamCount, 48);
    EXPECT_EQ(r.biteParam2Count, 2);
    udefps out[kTxlProfileItems];
    ASSERT_EQ(txlUnPackUdefPrm(&r, out), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_FLOAT_EQ(out[i].value, static_cast<float>(i));
}

TEST(ProfilePacking, MillingProfileGivesTheToolSizes)
{
    tagToolList r;
    r.kind = kToolUserDef;
    r.edgeLength = 20;
    udefps items[kTxlProfileItems];
    for (auto& item : items)
        item = udefps{-1, 0};
    // The values are x, z pairs. The greatest height 40 becomes the length and the greatest x, 8,
    // the diameter 16. The edge length of 20 set above ends at x 5, which gives the 10 expected
    // below.
    const float points[] = {0, 0, 5, 0, 5, 20, 8, 40, 0, 0};
    for (int i = 0; i < 10; ++i)
        items[i] = udefps{0, points[i]};
    txlPackUdefPrm(&r, items, 10);
    EXPECT_DOUBLE_EQ(r.length, 40);
    EXPECT_DOUBLE_EQ(r.dia, 16);
    EXPECT_DOUBLE_EQ(r.param3, 10);
    EXPECT_DOUBLE_EQ(r.param4, 10);
    udefps out[kTxlProfileItems];
    // The count returned here is the original 10, although the record's own count is 6 and the
    // first value is the 5 of point (5, 0). The two numbers are not interchangeable.
    EXPECT_EQ(txlUnPackUdefPrm(&r, out), 10);
    EXPECT_EQ(r.biteParamCount, 6); // the zero points at both ends are trimmed
    EXPECT_FLOAT_EQ(out[0].value, 5);

    tagToolList none;
    none.kind = kToolUserDef;
    // Both points lie on the axis, so there is no width to measure. The negative result tells this
    // apart from a real diameter.
    const udefps axis[2] = {{0, 0}, {0, 10}};
    txlPackUdefPrm(&none, axis, 2);
    EXPECT_DOUBLE_EQ(none.param4, -2);
}

// The sizes pass the check for a flat mill as they stand, so a case needs to change just what its
// rule looks at.
tagToolList Mill(int kind)
{
    tagToolList r;
    r.kind = kind;
    r.shankDia = 4;
    r.dia = 10;
    r.length = 50;
    r.edgeLength = 10;
    return r;
}

// The setter is a plain function pointer, so the lambdas in the table must not capture anything.
struct MillCase {
    const char* name;
    int kind;
    void (*set)(tagToolList&);
    long expected;
};

// Limits follow from the base tool of diameter 10 and length 50. A bull nose corner may reach half
// the diameter, 5 but not 5.0001. With a T-slot neck of 4 the corner has (10 - 4) / 2 = 3 to fit
// in, so 3.5 fails. The "no shank" case also has length 0 and still expects the diameter code,
// which fixes the order of those two checks. An angle of 89.9999999999 already counts as 90.
const MillCase kMillCases[] = {
    {"flat", kToolFlat, [](tagToolList&) {}, 0},
    {"no shank", kToolFlat, [](tagToolList& r) { r.shankDia = 0; r.length = 0; }, kTxlChkDiameter},
    {"taper dia 0", kToolTapered, [](tagToolList& r) { r.dia = 0; }, 0},
    {"taper dia negative", kToolTapered, [](tagToolList& r) { r.dia = -0.5; }, kTxlChkDiameter},
    {"no length", kToolFlat, [](tagToolList& r) { r.length = 0; }, kTxlChkLength},
    {"no edge", kToolFlat, [](tagToolList& r) { r.edgeLength = 0; }, kTxlChkEdgeLength},
    {"edge above length", kToolFlat, [](tagToolList& r) { r.edgeLength = 60; }, kTxlChkLengthBelowEdge},
    {"bull nose corner 5", kToolBullnose, [](tagToolList& r) { r.param3 = 5; }, 0},
    {"bull nose corner 5.0001", kToolBullnose, [](tagToolList& r) { r.param3 = 5.0001; }, kTxlChkBullnoseCorner},
    {"taper angle 90", kToolTapered, [](tagToolList& r) { r.param1 = 90; }, kTxlChkAngle},
    {"taper length above tool", kToolTapered, [](tagToolList& r) { r.param2 = 60; }, kTxlChkTaperLengthLong},
    {"step taper angle near 90", kToolStepTaper, [](tagToolList& r) { r.param1 = 89.9999999999; },
     kTxlChkStep1Angle},
    {"step taper second length", kToolStepTaper, [](tagToolList& r) { r.param4 = -1; }, kTxlChkStep2LengthNegative},
    {"t-slot neck", kToolTSlot, [](tagToolList& r) { r.param3 = 11; }, kTxlChkNeckWide},
    {"t-slot corner", kToolTSlot, [](tagToolList& r) { r.param3 = 4; r.param4 = 3.5; }, kTxlChkCornerNeck},
    {"t-slot negative corner", kToolTSlot, [](tagToolList& r) { r.param4 = -1; }, kTxlChkCornerNegative},
    {"t-slot2 second dia", kToolTSlot2, [](tagToolList& r) { r.param3 = 4; r.param4 = 3; }, kTxlChkSecondDia},
    {"chamfer tip", kToolChamfer, [](tagToolList& r) { r.param1 = 45; r.param4 = 10; }, kTxlChkDiameter},
    {"chamfer angle", kToolChamfer, [](tagToolList& r) { r.param1 = 0; }, kTxlChkAngle},
    {"chamfer ok", kToolChamfer, [](tagToolList& r) { r.param1 = 45; }, 0},
};

TEST(MillChecks, EachRuleGivesItsCode)
{
    for (const MillCase& c : kMillCases) {
        // Each case gets a fresh record, since both its setter and the check itself may change it.
        tagToolList r = Mill(c.kind);
        c.set(r);
        EXPECT_EQ(txlChkMillParams(&r), c.expected) << c.name;
    }
}

TEST(MillChecks, TaperedToolIsWidenedToItsBallTangent)
{
    tagToolList r = Mill(kToolTapered);
    r.param1 = 10;
    r.param2 = 5;
    r.param3 = 3;
    r.dia = 2;
    EXPECT_EQ(txlChkMillParams(&r), 0);
    // Angle 10 and ball radius 3 need a diameter of 6 * tan(40 degrees), about 5.03. The 2 given
    // is too small, so the check writes the larger value into the record and reports success.
    // Callers must expect a changed tool after a check that returns 0.
    EXPECT_NEAR(r.dia, 6 * std::tan(40 * kDeg), 1e-12);
}

TEST(MillChecks, UserProfileHeightsMayDropOnlyWithinTolerance)
{
    // The profile rises to 5 and then drops to the last height. A drop of 0.000005 passes as
    // rounding, one of 0.1 does not.
    for (auto [lastZ, expected] : {std::pair{4.999995f, 0L}, std::pair{4.9f, kTxlChkUserDefined}}) {
        tagToolList r = Mill(kToolUserDef);
        r.edgeLength = 4.99;
        const udefps items[6] = {{0, 2}, {0, 0}, {0, 3}, {0, 5}, {0, 4}, {0, lastZ}};
        udefps all[kTxlProfileItems];
        for (int i = 0; i < kTxlProfileItems; ++i)
            all[i] = i < 6 ? items[i] : udefps{-1, 0};
        txlPackUdefPrm(&r, all, 6);
        // Packing has just derived the diameter from the profile, so the shank can be matched to
        // it only now.
        r.shankDia = r.dia;
        EXPECT_EQ(txlChkMillParams(&r), expected) << lastZ;
    }
}

// The values are appended through the record's own counters, which must start at 0 in a new
// record. The first list and the second go to separate groups, with the side letter telling which
// insert shape the second one describes.
tagToolList Insert(int kind, int hand, std::initializer_list<double> first, wchar_t side,
                   std::initializer_list<double> second)
{
    tagToolList r;
    r.kind = r.biteKind = kind;
    r.hand = hand;
    for (double v : first)
        r.biteParams[r.biteParamCount++].value = v;
    r.biteSideLetter = side;
    for (double v : second)
        r.biteParams2[r.biteParam2Count++].value = v;
    return r;
}

TEST(BiteChecks, ValueGroupsAndShapes)
{
    tagToolList ok = Insert(kBiteOuterCut, kHandLeft, {95, 20, 10, 25, 30, 40, 0}, L'S', {12.7, 0.8});
    EXPECT_EQ(txlChkBiteParams(&ok), 0); // a zero a6 lies above the kind's limit
    // The zero now stands at index 5, inside the range that is checked for this kind, and not at
    // index 6 as above.
    tagToolList zeroA5 = Insert(kBiteOuterCut, kHandLeft, {95, 20, 10, 25, 30, 0}, L'S', {12.7, 0.8});
    EXPECT_EQ(txlChkBiteParams(&zeroA5), kTxlChkBiteGeometry);
    // The second value must stay below what the first allows: 0.8 with 12.7 passes, 12.7 with 12.7
    // leaves no valid shape.
    tagToolList square = Insert(kBiteOuterCut, kHandLeft, {95, 20, 10, 25, 30, 40}, L'S', {12.7, 12.7});
    EXPECT_EQ(txlChkBiteParams(&square), kTxlChkBiteShape);
    tagToolList negative = Insert(kBiteInnerCut, kHandLeft, {1, 1, 1, 1, 1, 1, 1, 1, 1}, L'R', {-1});
    EXPECT_EQ(txlChkBiteParams(&negative), kTxlChkBiteShape);

    // Four plain values are too few for a profile. The record below passes with five, one of them
    // a lettered item.
    tagToolList fewValues = Insert(kBiteUserDef, kHandNone, {1, 2, 3, 4}, 0, {});
    EXPECT_EQ(txlChkBiteParams(&fewValues), kTxlChkUserDefined);
    tagToolList userDef = Insert(kBiteUserDef, kHandNone, {1, 2, 3, 4, 5}, 0, {});
    userDef.biteParams[2].item = udefps{'D', 3};
    EXPECT_EQ(txlChkBiteParams(&userDef), 0);
    // The answer is a status, not a truth value: 0 means user-defined and -1 means any other kind,
    // so using it directly as a condition would turn it round.
    EXPECT_EQ(txlIsUserDefBite(&userDef), 0);
    EXPECT_EQ(txlIsUserDefBite(&ok), -1);
}

TEST(BiteChecks, InsertMustFitItsHolder)
{
    // A boring bar's head stands in front of the insert's nose: the insert must turn its
    // upper edge clear of it, else the tool's outline crosses itself.
    const struct {
        const char* name;
        tagToolList record;
        long result;
    } cases[] = {
        {"inner profile turned clear",
         Insert(kBiteInnerProfile, kHandRight, {60, 10, 4, 16, 10, 2, 5, 150, 8, 8}, L'Q', {55, 6, 0.4}), 0},
        {"left hand", Insert(kBiteInnerProfile, kHandLeft, {60, 10, 4, 16, 10, 2, 5, 150, 8, 8}, L'Q', {55, 6, 0.4}), 0},
        {"edge back over the head",
         Insert(kBiteInnerProfile, kHandRight, {30, 10, 4, 16, 10, 2, 5, 150, 8, 8}, L'Q', {55, 6, 0.4}),
         kTxlChkBiteGeometry},
        {"square insert, no approach angle",
         Insert(kBiteInnerProfile, kHandRight, {60, 10, 4, 16, 10, 2, 5, 150, 8, 8}, L'S', {9.525, 0.4}),
         kTxlChkBiteGeometry},
        {"outer cut, shank back end before its step",
         Insert(kBiteOuterCut, kHandRight, {95, 20, 25, 20, 16, 5}, L'S', {12.7, 0.8}), 0},
        {"outer cut, approach angle out of range",
         Insert(kBiteOuterCut, kHandRight, {180, 25, 20, 20, 16, 5}, L'S', {12.7, 0.8}), kTxlChkBiteGeometry},
        {"outer cut", Insert(kBiteOuterCut, kHandRight, {95, 25, 20, 20, 16, 5}, L'S', {12.7, 0.8}), 0},
    };
    for (const auto& c : cases) {
        // The check takes a record it may change, while the table is const, so it works on a copy.
        tagToolList record = c.record;
        EXPECT_EQ(txlChkBiteParams(&record), c.result) << c.name;
        EXPECT_EQ(record.biteShape, nullptr) << c.name << ": the check builds no shape into the record";
    }
}

TEST(HolderChecks, DimensionsAndArcDivision)
{
    tagHolderList h{};
    h.kind = kHolderStd;
    h.valueCount = 2;
    h.values[0] = 40;
    // The second value is still 0 from the initialisation, and a standard holder needs both. A
    // null holder, checked below, is accepted with 0.
    EXPECT_EQ(txlChkHolderParams(&h), kTxlErrArgument);
    h.values[1] = 100;
    EXPECT_EQ(txlChkHolderParams(&h), 0);
    EXPECT_EQ(txlChkHolderParams(nullptr), 0);

    tagHolderList user{};
    user.kind = kHolderUser;
    // Six values make three x, z points. The radius at index 1 belongs to the segment that ends at
    // the second point. With chord 50 and radius 100 the arc spans 2 * asin(25 / 100), about 29
    // degrees, and accounts for the 5 in the expected sum.
    const double values[6] = {10, 0, 10, 50, 20, 60};
    std::copy(values, values + 6, user.values);
    user.valueCount = 6;
    user.radii[1] = 100; // a gentle arc from (10, 0) to (10, 50)
    long pieces = 0;
    ASSERT_EQ(txlCheckHolderDivide(&user, &pieces), 0);
    EXPECT_EQ(pieces, 1 + 5 + 1);
    EXPECT_EQ(txlCheckHolderDivide(&user, nullptr), kTxlErrArgument);
}

TEST(DuplicateListing, CodesPickTheLetter)
{
    tagToolMagazine m{};
    // An empty list returns 0 even with no buffer at all, so a caller can ask whether there are
    // errors without providing one.
    EXPECT_EQ(CheckErrorTool(&m, nullptr, 0), 0);
    // The nodes are declared last to first because each one points to its successor. Codes -1163
    // and -1234 give H and T, and the entry with number -1 is left out of the text.
    ID_List e3{3, nullptr, -1234}, e2{-1, &e3, -1161}, e1{5, &e2, -1163};
    m.errorList = &e1;
    wchar_t text[32];
    // The error code says that the list holds entries, not that writing failed; the text is filled
    // in all the same.
    EXPECT_EQ(CheckErrorTool(&m, text, 32), kTxlErrArgument);
    EXPECT_STREQ(text, L"H5, T3");
    // Room for three characters and the terminator: the text is cut in the middle of the list and
    // still ends properly.
    wchar_t small[4];
    CheckErrorTool(&m, small, 4);
    EXPECT_STREQ(small, L"H5,");
}

// A refused offset line names its own letter, whatever its code.
TEST(DuplicateListing, AnEntryLetterNamesTheLine)
{
    tagToolMagazine m{};
    // Both entries have the same code. The first carries its own letter P, which wins, and the
    // second has none, so its code gives T.
    ID_List e2{5, nullptr, -1001}, e1{3, &e2, -1001, L'P'};
    m.errorList = &e1;
    wchar_t text[32];
    EXPECT_EQ(CheckErrorTool(&m, text, 32), kTxlErrArgument);
    EXPECT_STREQ(text, L"P3, T5");
}

} // namespace
