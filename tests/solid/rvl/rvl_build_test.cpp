// Building revolved solids from shapes and profile files, the division of lines
// and arcs into elements, and the measures, checked against closed-form volumes
// and areas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_rvl_ops.h"
#include "support/scratch_fixture.h"
#include "tx_math.h"

namespace {

// Owns one solid for the length of a scope, so a failed ASSERT, which returns from the test at
// once, still destroys it. The conversion lets it be passed straight to the sl functions. Keep it
// as a local: a copy would hold the same pointer and destroy it a second time.
struct SolidPtr {
    tagRvls* solid = slCreateRvl();
    ~SolidPtr() { slDestroyRvl(solid); }
    tagRvls* operator->() const { return solid; }
    operator tagRvls*() const { return solid; }
};

// Takes a snapshot of the element pointers in list order. The vector owns nothing, and it keeps
// its order when the solid's list is later rotated, which the begin search test relies on to name
// elements by their first position.
std::vector<tagRvlForms*> Forms(const tagRvls* solid)
{
    std::vector<tagRvlForms*> out;
    for (tagRvlForms* f = solid->forms; f; f = f->next)
        out.push_back(f);
    return out;
}

// Appends a closed polygon of lines through (z, x) corners.
void PutPolygon(tagRvls* solid, const std::vector<std::pair<double, double>>& zx)
{
    // The index wraps, so the last corner joins the first and n corners give n elements. An ASSERT
    // in this helper returns from the helper alone; the calling test carries on with a shorter
    // profile.
    for (size_t i = 0; i < zx.size(); ++i) {
        const auto& a = zx[i];
        const auto& b = zx[(i + 1) % zx.size()];
        // Corners are given as (z, x), so second goes to x and first to z. The closing argument 1
        // keeps a side in one piece, which lets tests index elements by side.
        ASSERT_EQ(slPutRvlForm(&solid->forms, kRvlLine, txpos{a.second, 0, a.first}, txpos{b.second, 0, b.first},
                               txpos{}, 3, 0x10001, tagRvlAux{}, 1),
                  0);
    }
}

class RvlBuild : public ScratchFolder {
protected:
    // Sends the text through a real file, so the reader is tested together with the build. The
    // last argument, 4, is the colour that the cylinder test looks for on the solid and its first
    // element. In the text the values run x then z, the reverse of PutPolygon's corners.
    long BuildText(tagRvls* solid, const std::string& text)
    {
        const std::wstring path = Path("profile.txt");
        WriteBytes(path, text);
        return slBuildRvl(solid, kRvlBuildProfileFile, 0, 0, 0, path.c_str(), 4);
    }
};

TEST_F(RvlBuild, BadProfileFilesGetTheirCodeAndLeaveNoElements)
{
    struct Case {
        std::string text;
        long status;
    };
    const Case cases[] = {
        {"from 10 5\nline 10 20\n", kRvlErrRefused},      // a profile starts on z = 0
        {"from 10 0\nline 10\n", kSlErrNoMemory},        // one value after line
        {"from 10 0\narcclw 10 20 0\n", kSlErrNoMemory}, // three values after an arc
        {"line 10 20\nline 0 20\n", kRvlErrRefused},      // no from
        {"# only a comment\n", kRvlErrRefused},           // no from
        {"from 10 0\nLine 10 20\n", kRvlErrRefused},      // mixed case
        {"from 10 0\nline nan 20\n", kRvlErrRefused},
        {"from 10 0\nline 10 inf\n", kRvlErrRefused},
        {"from 10 0\nline 10 1e999\n", kRvlErrRefused},
        {"xyplane\nfrom 10 0\n", kRvlErrRefused},
        {"from 10 0\narc3 10 20 5 5\n", kRvlErrRefused},
        {"from 10 0\n10 20\n", kRvlErrRefused},               // values before any element keyword
        {"from 10 0\nline 10 20\n0 20 5\n", kSlErrNoMemory}, // continuation with three values
        {"from 10 0\nfrom 5 0\n", kRvlErrRefused},
        {"from 10 0\nzxplane 3\n", kRvlErrRefused},
        {"from 10 0\n*10 20\n", kRvlErrRefused},
        {"from 10 0\nline 10 20 " + std::string(300, ' ') + "\n", kRvlErrRefused}, // overlong line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh solid for each case, so a leftover element can come from this text alone.
        // Several texts have a good line before the bad one, so the null list below shows that
        // elements already read are dropped again.
        SolidPtr solid;
        EXPECT_EQ(BuildText(solid, c.text), c.status);
        EXPECT_EQ(solid->forms, nullptr);
    }
}

TEST_F(RvlBuild, ProfileFileClosesThroughTheAxisAndMeasuresAsACylinder)
{
    SolidPtr solid;
    // The file stops on the axis at z = 100, so the build adds the run along the axis to (0, 0)
    // and the radial line back to (10, 0). The text also covers a trailing comment, a plane
    // keyword and an all-capitals keyword, which is accepted although the mixed-case one is
    // refused.
    ASSERT_EQ(BuildText(solid, "zxplane\nfrom 10 0  # rim start\nline 10 100\nLINE 0 100\n"), 0);
    const auto forms = Forms(solid);
    ASSERT_EQ(forms.size(), 4u); // two lines, to (0, 0), back to from
    EXPECT_EQ(forms[2]->end.x, 0);
    EXPECT_EQ(forms[2]->end.z, 0);
    EXPECT_EQ(forms[3]->end.x, 10);
    EXPECT_EQ(forms[0]->color, 4);
    EXPECT_EQ(solid->color, 4);
    const double r = 10, length = 100;
    EXPECT_NEAR(slVolumeRvl(solid), kPi * r * r * length, 1e-9);
    EXPECT_NEAR(slSurfaceRvl(solid), 2 * kPi * r * length + 2 * kPi * r * r, 1e-9);
    EXPECT_NEAR(slGravityRvl(solid).z, 50, 1e-12);
    EXPECT_EQ(slIsRvlTorus(solid), 0);
    // The axis run counts towards the length: 100 + 10 + 100 + 10 = 220. The surface above leaves
    // it out by itself, as it has radius 0.
    EXPECT_DOUBLE_EQ(slLengthRvl(solid), 220);
    double zmin, zmax, xmin, xmax;
    slGetRvlMinMax(solid, &zmin, &zmax, &xmin, &xmax);
    EXPECT_EQ(zmin, 0);
    EXPECT_EQ(zmax, 100);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 10);
}

TEST_F(RvlBuild, ProfileEndingOnTheAxisGetsOnlyTheLineBackAndContinuationsRepeatTheKeyword)
{
    SolidPtr solid;
    // The two bare pairs are read as further lines. The profile then already stands at (0, 0), so
    // one closing line is added to the three read, which makes four.
    ASSERT_EQ(BuildText(solid, "from 10 0\nline 10 50\n0 50\n0 0\n"), 0);
    EXPECT_EQ(Forms(solid).size(), 4u);
    EXPECT_NEAR(slVolumeRvl(solid), kPi * 100 * 50, 1e-9);
}

TEST_F(RvlBuild, ArcClockwiseInTheFileIsACounterClockwiseElement)
{
    SolidPtr solid;
    // Set before the build because arcs are cut into pieces there; 36 steps a turn give the
    // 10-degree chords counted below.
    solid->stepCount = 36;
    // A half sphere of radius 10 on the axis, with a groove arc of radius 5 in
    // the rim.
    ASSERT_EQ(BuildText(solid, "from 0 0\narcccw 0 20 0 10\n"), 0);
    const auto sphere = Forms(solid);
    ASSERT_GE(sphere.size(), 4u);
    // The file names the sense the other way round from the element kinds: arcccw is stored as
    // kRvlArcCw, and arcclw further down as kRvlArcCcw. The last pair of values is the centre, x
    // then z, so "0 10" is z = 10 on the axis.
    EXPECT_EQ(sphere[0]->kind, kRvlArcCw);
    EXPECT_NEAR(sphere[0]->radius, 10, 1e-12);
    // 18 chords of 10 degrees: the inscribed polygon's volume is a little short
    // of 4/3 π r³.
    EXPECT_NEAR(slVolumeRvl(solid) / (4.0 / 3.0 * kPi * 1000), 1, 0.01);

    SolidPtr groove;
    ASSERT_EQ(BuildText(groove, "from 10 0\narcclw 10 20 0 10\nline 0 20\n"), 0);
    EXPECT_EQ(Forms(groove)[0]->kind, kRvlArcCcw);
    EXPECT_EQ(Forms(groove)[0]->center.z, 10);
}

TEST_F(RvlBuild, ShapeKindsAndPaths)
{
    SolidPtr frustum;
    // The first two sizes are diameters and the third is the length: 20 and 40 become the radii 10
    // and 20 in the formula, giving 400 + 200 + 100.
    ASSERT_EQ(slBuildRvl(frustum, kRvlBuildFrustum, 20, 40, 30, nullptr, 2), 0);
    ASSERT_EQ(Forms(frustum).size(), 4u);
    // π h / 3 (R² + R r + r²)
    EXPECT_NEAR(slVolumeRvl(frustum), kPi * 30 / 3 * (400 + 200 + 100), 1e-9);
    EXPECT_GE(rvl::TwiceSignedArea(frustum->forms), 0);

    SolidPtr other;
    // An unknown kind is no error: the call returns 0, sets the colour and adds no element.
    EXPECT_EQ(slBuildRvl(other, 999, 1, 2, 3, nullptr, 7), 0);
    EXPECT_EQ(other->forms, nullptr);
    EXPECT_EQ(other->color, 7);

    SolidPtr files;
    // An empty path, a missing file and a null path all give the same open error. One solid goes
    // through all the failing builds, so the check after them covers the lot.
    EXPECT_EQ(slBuildRvl(files, kRvlBuildProfileFile, 0, 0, 0, L"", 0), kSlErrOpenRead);
    EXPECT_EQ(slBuildRvl(files, kRvlBuildProfileFile, 0, 0, 0, Path("missing.txt").c_str(), 0), kSlErrOpenRead);
    EXPECT_EQ(slBuildRvl(files, kRvlBuildDxf, 0, 0, 0, nullptr, 0), kSlErrOpenRead);
    WriteBytes(Path("mesh.stl"), "solid x\nendsolid x\n");
    EXPECT_LT(slBuildRvl(files, kRvlBuildStl, 0, 0, 0, Path("mesh.stl").c_str(), 0), 0); // no triangles
    EXPECT_EQ(files->forms, nullptr);
    EXPECT_EQ(slBuildRvl(nullptr, kRvlBuildFrustum, 1, 1, 1, nullptr, 0), kSlErrGeneral);
}

TEST_F(RvlBuild, AnExhaustedPoolFailsTheBuildWithNothingLeft)
{
    SolidPtr solid;
    // The argument is how many records the pool still hands out before it fails, and -1 lifts the
    // limit. This profile needs four, so the build fails halfway and has to give back what it
    // took.
    rvl::FailPoolAfter(2);
    EXPECT_EQ(BuildText(solid, "from 10 0\nline 10 100\nline 0 100\n"), kSlErrNoMemory);
    // The limit outlasts the call, so it is lifted before anything else needs a record. The check
    // between uses EXPECT, since a failing ASSERT would return and leave the limit set for later
    // tests.
    rvl::FailPoolAfter(-1);
    EXPECT_EQ(solid->forms, nullptr);

    // slPutRvlForm says so too, and keeps the pieces it had records for.
    tagRvlForms* head = nullptr;
    rvl::FailPoolAfter(1);
    // Three pieces are asked for and one record is left, so one element stays on the list. Unlike
    // the failed build, this leaves the caller with something to free.
    EXPECT_EQ(slPutRvlForm(&head, kRvlLine, txpos{}, txpos{0, 0, 3}, txpos{}, 0, 0, tagRvlAux{}, 3), kSlErrNoMemory);
    rvl::FailPoolAfter(-1);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->next, nullptr);
    slFreeRvlForm(head);
}

TEST(RvlPut, AppendsToTheListItsHeadNames)
{
    tagRvlForms* first = nullptr;
    tagRvlForms* second = nullptr;
    tagRvlAux aux{};
    aux.bytes[0] = 9;
    // Calls for two lists are interleaved to show that the end is found from the head passed in
    // and not remembered from the call before. Two pieces cut the line from x = 0 to 1 at 0.5, so
    // the later append becomes the third element.
    ASSERT_EQ(slPutRvlForm(&first, kRvlLine, txpos{0, 0, 0}, txpos{1, 0, 0}, txpos{}, 5, 0x30002, aux, 2), 0);
    ASSERT_EQ(slPutRvlForm(&second, kRvlLine, txpos{0, 0, 0}, txpos{0, 0, 1}, txpos{}, 5, 0, aux, 1), 0);
    ASSERT_EQ(slPutRvlForm(&first, kRvlLine, txpos{1, 0, 0}, txpos{1, 0, 4}, txpos{}, 5, 0, aux, 1), 0);
    ASSERT_NE(first->next, nullptr);
    ASSERT_NE(first->next->next, nullptr);
    EXPECT_EQ(first->next->next->end.z, 4);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(first->next->start.x, 0.5);
    EXPECT_EQ(first->state, 2);
    EXPECT_EQ(first->attr, 0x30002);
    EXPECT_EQ(first->aux.bytes[0], 9);
    // A radial line's outward normal points along -z for a profile running
    // clockwise.
    EXPECT_DOUBLE_EQ(first->startNormal.z, -1);
    slFreeRvlForm(first);
    slFreeRvlForm(second);
}

TEST(RvlMeasures, TubeCountsItsLastElement)
{
    SolidPtr tube;
    // The closing side from (50, 20) to (0, 20) is the bore. Leaving it out of the sums would give
    // a solid bar's volume and lose the 2π × 20 × 50 of inner wall.
    PutPolygon(tube, {{0, 20}, {0, 25}, {50, 25}, {50, 20}});
    EXPECT_NEAR(slVolumeRvl(tube), kPi * (625 - 400) * 50, 1e-9);
    EXPECT_NEAR(slSurfaceRvl(tube), 2 * kPi * (625 - 400) + 2 * kPi * 25 * 50 + 2 * kPi * 20 * 50, 1e-9);
    EXPECT_NEAR(slGravityRvl(tube).z, 25, 1e-12);
    EXPECT_EQ(slIsRvlTorus(tube), 1);

    SolidPtr empty;
    // With no element to reach the axis, an empty solid answers 1, just as a ring does.
    EXPECT_EQ(slIsRvlTorus(empty), 1);
    EXPECT_EQ(slLengthRvl(nullptr), -1.0);
    // Preset to 1 so that the zeros below prove that the call writes its outputs even for a null
    // solid.
    double a = 1, b = 1;
    slGetRvlMinMaxX(nullptr, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST(RvlMeasures, TorusOfSquareSectionByPappus)
{
    // Square 4 × 4 centred at radius 30: volume = area × 2π × 30.
    SolidPtr ring;
    PutPolygon(ring, {{-2, 28}, {-2, 32}, {2, 32}, {2, 28}});
    EXPECT_NEAR(slVolumeRvl(ring), 16 * 2 * kPi * 30, 1e-9);
    EXPECT_EQ(slIsRvlTorus(ring), 1);
    // An element within 0.0001 of the axis counts as reaching it.
    SolidPtr nearAxis;
    PutPolygon(nearAxis, {{0, 0.00005}, {0, 5}, {5, 5}});
    EXPECT_EQ(slIsRvlTorus(nearAxis), 0);
}

TEST(RvlMeasures, FindByStateAndAttribute)
{
    SolidPtr solid;
    PutPolygon(solid, {{0, 0}, {0, 5}, {5, 5}, {5, 0}});
    const auto forms = Forms(solid);
    forms[1]->state = 4;
    forms[3]->state = 6;
    forms[2]->attr = 0x100;
    // States match by bits, not by equality: 6 contains the bit 4, so element 3 is the second
    // match. The last argument counts matches from 0, and asking past the last one gives null.
    EXPECT_EQ(slFindRvlState(solid, 4, 0), forms[1]);
    EXPECT_EQ(slFindRvlState(solid, 4, 1), forms[3]);
    EXPECT_EQ(slFindRvlState(solid, 4, 2), nullptr);
    EXPECT_EQ(slFindRvlAttr(solid, 0x100, 0), forms[2]);
    EXPECT_EQ(slFindRvlAttr(nullptr, 1, 0), nullptr);
}

TEST(RvlDivision, ArcDivisionCountsByRadius)
{
    // The counts fit 180 / acos((r - 0.01) / r) in degrees, cut to a whole number and held between
    // the last two arguments. For r = 1, acos(0.99) is 8.11 degrees, which gives 22; for r = 2 the
    // result is 31, held to 24. The radius 0.05 lies below the second argument, 0.1, and gets the
    // minimum 2.
    const std::pair<double, long> cases[] = {{0.05, 2}, {0.11, 7}, {0.5, 15}, {1, 22}, {2, 24}, {100, 24}};
    for (const auto& [radius, count] : cases)
        EXPECT_EQ(slGetArcDivCnt(radius, 0.1, 2, 24), count) << radius;
    EXPECT_EQ(slGetArcDivCnt(0.011, 0, 3, 24), 3); // r - 0.01 too small
}

// The division callback has no argument for user data, so its results and its stop count pass
// through these globals. Clear the vector before a run, and set g_stopAfter back to 0 after use; 0
// means never stop.
std::vector<double> g_pieceDegrees;
long g_stopAfter = 0;

void CollectPiece(txpos start, txpos end, txpos, txpos, long, long, tagRvlAux, long, txpos center, double, long* stop)
{
    // Angles run from the z axis towards x, matching the (z, x) half-plane of a profile.
    const double a = std::atan2(start.x - center.x, start.z - center.z);
    const double b = std::atan2(end.x - center.x, end.z - center.z);
    double d = std::fabs(b - a) * 180 / kPi;
    // atan2 jumps at 180 degrees, so a piece from 175 to -175 shows a difference of 350 and is
    // folded back to 10. This holds for pieces of up to half a turn.
    if (d > 180)
        d = 360 - d;
    if (std::fabs(start.x - end.x) < 1e-12 && std::fabs(start.z - end.z) < 1e-12)
        d = 0;
    g_pieceDegrees.push_back(d);
    if (g_stopAfter && static_cast<long>(g_pieceDegrees.size()) == g_stopAfter)
        *stop = kRvlStopDivision;
}

// Divides an arc of radius 10 about the origin, at 36 steps a turn, and returns the angle of each
// piece. The mode is a global setting, so it is put back to 0 before returning.
std::vector<double> ArcPieces(double degrees, long kind, unsigned char mode = 0)
{
    g_pieceDegrees.clear();
    slSetRvlArcDiv(mode);
    const double a = degrees * kPi / 180;
    const txpos start{0, 0, 10};
    // The end must lie on the side the arc turns to. Clockwise by 35 degrees ends at x = -5.74, z
    // = 8.19; with the sign swapped the same points would describe an arc of 325 degrees.
    const double sense = kind == kRvlArcCcw ? 1 : -1;
    const txpos end{10 * std::sin(sense * a), 0, 10 * std::cos(sense * a)};
    slRvl2Lines(kind, start, end, txpos{}, 0, 0, tagRvlAux{}, CollectPiece, 36);
    slSetRvlArcDiv(0);
    return g_pieceDegrees;
}

TEST(RvlDivision, ArcsInTenDegreeStepsWithTheRemainderMerged)
{
    // A remainder of 5 degrees becomes a piece of its own, while one of 0.05 is added to the last
    // full step. The 25-degree arc is not stepped by tens at all but cut into four equal parts.
    struct Case {
        double degrees;
        std::vector<double> pieces;
    };
    const Case cases[] = {
        {35, {10, 10, 10, 5}},
        {30.05, {10, 10, 10.05}},
        {25, {6.25, 6.25, 6.25, 6.25}},
    };
    for (long kind : {kRvlArcCw, kRvlArcCcw})
        for (const Case& c : cases) {
            const auto got = ArcPieces(c.degrees, kind);
            ASSERT_EQ(got.size(), c.pieces.size()) << c.degrees;
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], c.pieces[i], 1e-9) << c.degrees << " piece " << i;
        }
    // Mode 1 keeps the count of four but shares the angle evenly: 35 / 4 = 8.75.
    const auto equal = ArcPieces(35, kRvlArcCw, 1);
    ASSERT_EQ(equal.size(), 4u);
    EXPECT_NEAR(equal[3], 8.75, 1e-9);
    // A full circle: start equals end.
    g_pieceDegrees.clear();
    slRvl2Lines(kRvlArcCw, txpos{0, 0, 10}, txpos{0, 0, 10}, txpos{}, 0, 0, tagRvlAux{}, CollectPiece, 36);
    EXPECT_EQ(g_pieceDegrees.size(), 36u);
    // The callback can stop an arc's division.
    g_pieceDegrees.clear();
    g_stopAfter = 2;
    slRvl2Lines(kRvlArcCw, txpos{0, 0, 10}, txpos{0, 0, 10}, txpos{}, 0, 0, tagRvlAux{}, CollectPiece, 36);
    g_stopAfter = 0;
    EXPECT_EQ(g_pieceDegrees.size(), 2u);
}

TEST(RvlTransforms, ReverseAndMirrorsKeepTheProfile)
{
    SolidPtr solid;
    ASSERT_EQ(slPutRvlForm(&solid->forms, kRvlLine, txpos{0, 0, 0}, txpos{10, 0, 0}, txpos{}, 0, 0, {}, 1), 0);
    ASSERT_EQ(slPutRvlForm(&solid->forms, kRvlArcCw, txpos{10, 0, 0}, txpos{10, 0, 20}, txpos{10, 0, 10}, 0, 0, {}, 1),
              0);
    // Counted, not assumed, since an arc may be stored as several elements.
    const long n = slCountRvlForm(solid);
    // Reversing turns round both the list and its elements: the arc comes first with its sense
    // flipped, and the line comes last, now ending at x = 0 where it used to start.
    ASSERT_EQ(slReverseRvl(solid, kRvlSideOut), 0);
    EXPECT_EQ(solid->forms->kind, kRvlArcCcw);
    EXPECT_EQ(rvl::Last(solid->forms)->kind, kRvlLine);
    EXPECT_EQ(rvl::Last(solid->forms)->end.x, 0);
    // A second reversal restores the original direction before the copy is taken as the reference.
    ASSERT_EQ(slReverseRvl(solid, kRvlSideOut), 0);
    SolidPtr copy;
    ASSERT_EQ(slCopyRvl(copy, solid), 0);
    for (auto mirror : {slMirrorXRvl, slMirrorZRvl}) {
        mirror(solid);
        mirror(solid);
        // Must hold before the loop, which walks both lists in step and tests just one of them for
        // its end.
        ASSERT_EQ(slCountRvlForm(solid), n);
        for (tagRvlForms *a = solid->forms, *b = copy->forms; a; a = a->next, b = b->next) {
            EXPECT_NEAR(a->start.x, b->start.x, 1e-12);
            EXPECT_NEAR(a->end.z, b->end.z, 1e-12);
            EXPECT_EQ(a->kind, b->kind);
        }
    }
    SolidPtr empty;
    EXPECT_EQ(slReverseRvl(empty, kRvlSideOut), kSlErrNoMemory);
}

TEST(RvlTransforms, StepAngleRotationAndTranslation)
{
    SolidPtr solid;
    PutPolygon(solid, {{0, 0}, {0, 5}, {5, 5}, {5, 0}});
    // The call returns the angle asked for, but what is stored is a whole number of steps: 360 / 7
    // = 51.4 becomes 51, so the getter reports 360 / 51, about 7.06.
    EXPECT_EQ(slSetRvlStepAngle(solid, 7), 7);
    EXPECT_EQ(solid->stepCount, 51);
    EXPECT_DOUBLE_EQ(slGetRvlStepAngle(solid), 360.0 / 51);
    // Zero, negative and NaN angles return 0 and leave the earlier 51 steps in place.
    for (double bad : {0.0, -5.0, std::nan("")}) {
        EXPECT_EQ(slSetRvlStepAngle(solid, bad), 0.0);
        EXPECT_EQ(solid->stepCount, 51);
    }
    // The turned elements form a separate chain that the caller frees; the solid keeps its own
    // points, as the translation below shows by moving x from 5 to 6.
    tagRvlForms* turned = slRotateRvlForm(solid->forms, 90);
    EXPECT_NEAR(turned->next->start.y, 5, 1e-12);
    EXPECT_NEAR(turned->next->start.x, 0, 1e-12);
    slFreeRvlForm(turned);
    // The y shift of 9 is ignored, which keeps the profile in its half-plane.
    slTransRvl(solid, txpos{1, 9, 2});
    EXPECT_EQ(solid->forms->next->start.x, 6);
    EXPECT_EQ(solid->forms->next->start.z, 2);
    EXPECT_EQ(solid->forms->next->start.y, 0);
    EXPECT_EQ(slUnitColorRvl(solid, 11), 0);
    EXPECT_EQ(rvl::Last(solid->forms)->color, 11);
}

// An arc keeps turning the way its points run: half a turn about Z mirrors the (z, x)
// half-plane and so reverses the arc's sense there; a turn about Y keeps it.
TEST(RvlTransforms, AChainTurnedByAMatrixKeepsEachArcsKindTrueToItsPoints)
{
    // Turns a quarter arc and compares the kind it ends up with against the side its centre lies
    // on, worked out from the turned points alone. That side test is valid because the arc is
    // shorter than half a turn.
    const auto turned = [](double cosine, double sine, bool aboutZ) {
        tagSLm4x4s m{};
        // Starts as the identity; the branches then overwrite just the entries of the chosen axis.
        m.m[5] = m.m[10] = m.m[15] = m.m[0] = 1;
        if (aboutZ) {
            m.m[0] = m.m[5] = cosine;
            m.m[1] = -sine, m.m[4] = sine;
        } else {
            m.m[0] = m.m[10] = cosine;
            m.m[2] = sine, m.m[8] = -sine;
        }
        tagRvlForms arc{};
        arc.kind = kRvlArcCw;
        arc.start = txpos{0, 0, -1}, arc.end = txpos{1, 0, 0}, arc.center = txpos{0, 0, 0};
        slRotRvlform(&arc, &m);
        // clockwise when the centre lies to the right of the chord, in the plane with z to
        // the right and x up
        const double cross = (arc.end.z - arc.start.z) * (arc.center.x - arc.start.x) -
                             (arc.end.x - arc.start.x) * (arc.center.z - arc.start.z);
        EXPECT_EQ(cross < 0, arc.kind == kRvlArcCw) << "cos " << cosine << (aboutZ ? " about Z" : " about Y");
        return arc.kind;
    };
    // The half turn moves the end from x = 1 to x = -1 and leaves the start and centre alone. The
    // cross product goes from -1 to 1, so the kind has to flip.
    EXPECT_EQ(turned(-1, 0, true), kRvlArcCcw);
    EXPECT_EQ(turned(1, 0, true), kRvlArcCw);
    EXPECT_EQ(turned(0, 1, false), kRvlArcCw);
}

TEST(RvlBegin, SearchesRotateAndSplit)
{
    SolidPtr solid;
    PutPolygon(solid, {{0, 0}, {0, 10}, {40, 10}, {40, 0}});
    const auto forms = Forms(solid);
    // After the last element comes the first: the order stays.
    EXPECT_EQ(slSetRvlBegin(solid, kRvlBeginGiven | kRvlBeginAfter, txpos{}, forms[3]), 0);
    EXPECT_EQ(solid->forms, forms[0]);
    // The axial line at x = 10 meets the rim; it becomes first, split at z = 15.
    EXPECT_EQ(slSetRvlBegin(solid, kRvlBeginGiven | kRvlBeginSplit, txpos{10, 0, 15}, forms[1]), 0);
    // The rim line is cut in two: the old element keeps z 0 to 15 and moves to the end of the
    // list, while a new one from 15 to 40 leads it. Four elements become five.
    ASSERT_EQ(slCountRvlForm(solid), 5);
    EXPECT_EQ(solid->forms->start.z, 15);
    EXPECT_EQ(rvl::Last(solid->forms), forms[1]);
    EXPECT_EQ(forms[1]->end.z, 15);
    // Not longer than 20 grid steps (10 at grid 0.5): chosen whole.
    const long before = slCountRvlForm(solid);
    slSetSubGrid(solid, 0.5);
    slSetRvlBegin(solid, kRvlBeginGiven | kRvlBeginSplit, txpos{5, 0, 0}, forms[0]);
    EXPECT_EQ(solid->forms, forms[0]);
    EXPECT_EQ(slCountRvlForm(solid), before);
    // The radial line at z = 20 crosses the rim (x 10) and the axis (x 0); 0x04
    // takes the larger.
    EXPECT_EQ(slSetRvlBegin(solid, kRvlBeginRadialMaxX, txpos{0, 0, 20}, nullptr), 0);
    EXPECT_EQ(solid->forms->start.x, 10);
    // No element reaches z = 99, as the profile ends at 40, so the search reports that it found
    // none.
    EXPECT_EQ(slSetRvlBegin(solid, kRvlBeginRadialMaxX, txpos{0, 0, 99}, nullptr), kRvlErrNoElement);
}

TEST(RvlSection, PlanesAndCapCorners)
{
    SolidPtr solid;
    PutPolygon(solid, {{0, 0}, {0, 10}, {40, 10}, {40, 0}});
    // The plane x = 3 is stored as x - 3 = 0. Corner 2 of the cap lies at y = 20, twice the rim
    // radius of 10, and at z = 40, the far end of the profile.
    slSetRvlSection(solid, kRvlSectionX, txpos{3, 0, 0}, 1, 9);
    ASSERT_NE(solid->section, nullptr);
    EXPECT_EQ(solid->section->a, 1);
    EXPECT_EQ(solid->section->d, -3);
    EXPECT_EQ(solid->section->corners[2].y, 20);
    EXPECT_EQ(solid->section->corners[2].z, 40);
    // Replaces the earlier section: a goes back to 0 and the plane becomes -z + 5 = 0.
    slSetRvlSection(solid, 0, txpos{0, 0, 5}, 0, 9);
    EXPECT_EQ(solid->section->a, 0);
    EXPECT_EQ(solid->section->c, -1);
    EXPECT_EQ(solid->section->d, 5);
    slClearRvlSection(solid);
    EXPECT_EQ(solid->section, nullptr);
    // A negative grid is stored by its size, so -0.5 reads back as 0.5.
    slSetSubGrid(solid, -0.5);
    EXPECT_EQ(slGetSubGrid(solid), 0.5);
    // Returns the number of elements set, here the four sides, and 0 for a null solid.
    EXPECT_EQ(slSetRvlState(solid, 3), 4);
    EXPECT_EQ(slSetRvlState(nullptr, 3), 0);
}

} // namespace
