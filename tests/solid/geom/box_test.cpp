/*
 * Checks axis-aligned boxes, the accumulators that collect points into a box, and normals packed
 * into signed bytes. The box tests pass plain records to stateless calls, but the accumulators
 * keep their state per thread between calls: initialise, add points, then read the result. Margins
 * outlive a test, so the tests set them back to 0. The packing tests cover both directions, from
 * doubles to bytes and back through a table or a division.
 */
#include "sl_box.h"
#include "sl_matrix.h"
#include "solid/geom/geom_test_util.h"

#include <cfloat>
#include <cmath>
#include <thread>
#include "tx_math.h"

namespace {

TEST(Box, TouchingBoxesCrossWithFlatCommonBox)
{
    const tagMinMax3 a{0, 0, 0, 1, 1, 1}, b{1, 0, 0, 2, 1, 1}, apart{1.1, 0, 0, 2, 1, 1};
    EXPECT_EQ(slIsCross3DMinMaxD(&a, &b), 1);
    EXPECT_EQ(slIsCross3DMinMaxD(&a, &apart), 0);
    tagMinMax3 out{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(slGetCross3DMinMaxD(&out, &a, &apart), 0);
    EXPECT_EQ(out.minx, 9); // untouched
    ASSERT_EQ(slGetCross3DMinMaxD(&out, &a, &b), 1);
    EXPECT_EQ(out.minx, 1);
    // Touching faces count as crossing, so the common box may have no thickness: here x runs from
    // 1 to 1.
    EXPECT_EQ(out.maxx, 1);
    EXPECT_EQ(out.maxy, 1);
}

TEST(Box, ContainmentIsClosed)
{
    const tagMinMax3 box{0, 0, 0, 1, 1, 1};
    EXPECT_EQ(slIsIn3DMinMaxD({1, 0, 0.5}, &box), 1);
    EXPECT_EQ(slIsIn3DMinMaxD({1.0000001, 0, 0.5}, &box), 0);
    const tagMinMax2 r{0, 0, 2, 1};
    EXPECT_EQ(slIsIn2DMinMaxD(2, 1, &r), 1);
    EXPECT_EQ(slIsIn2DMinMaxD(2, 1.5, &r), 0);
    const SL2dminmaxDbl d{0, 2, 0, 1};
    EXPECT_EQ(slIsIn2DMinMaxDbl(2, 1, &d), 1);
    EXPECT_EQ(slIsIn2DMinMaxDbl(1, 2, &d), 0); // the Dbl order is x range, then y range
}

TEST(Box, StretchGrowsTowardTheVector)
{
    tagMinMax3 box{0, 0, 0, 1, 1, 1};
    // Negative components move the minimum and positive ones the maximum, so the box covers the
    // whole sweep: minx is 0 - 1 = -1 and maxz is 1 + 2 = 3, while maxx stays 1.
    slStretch3DMinMaxD(&box, {-1, 0, 2});
    EXPECT_EQ(box.minx, -1);
    EXPECT_EQ(box.maxx, 1);
    EXPECT_EQ(box.miny, 0);
    EXPECT_EQ(box.maxy, 1);
    EXPECT_EQ(box.maxz, 3);
    SL2dminmaxDbl d{0, 1, 0, 1};
    EXPECT_EQ(slStretch2DMinMaxDbl(&d, 2, -3), 0);
    EXPECT_EQ(d.maxx, 3);
    EXPECT_EQ(d.miny, -3);
    EXPECT_EQ(slStretch2DMinMaxDbl(nullptr, 1, 1), -1);
}

TEST(Box, RotatedUnitCubeWidensToRootTwo)
{
    tagMinMax3 box{0, 0, 0, 1, 1, 1};
    tagSLm4x4s m;
    slM4x4pRotZ(&m, kPi / 4);
    // The result is the upright box around the rotated corners. At 45 degrees x spans -0.7071 to
    // 0.7071 and y spans 0 to 1.4142, while z keeps its length of 1.
    slRotate3DMinMaxD(&box, &m);
    EXPECT_NEAR(box.maxx - box.minx, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(box.maxy - box.miny, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(box.maxz - box.minz, 1, 1e-12);
}

TEST(Box, DblRectanglesReportNullAndOverlap)
{
    const SL2dminmaxDbl a{0, 2, 0, 2}, b{1, 3, 1, 3}, far{5, 6, 5, 6};
    SL2dminmaxDbl out{};
    // The Dbl calls tell three cases apart: -1 for a null argument, 0 for no overlap, 1 for
    // overlap. Testing the result for non-zero would take a null argument for a hit.
    EXPECT_EQ(slIsCross2DMinMaxDbl(nullptr, &a), -1);
    EXPECT_EQ(slGetCross2DMinMaxDbl(&out, &a, nullptr), -1);
    EXPECT_EQ(slGetCross2DMinMaxDbl(&out, &a, &far), 0);
    ASSERT_EQ(slGetCross2DMinMaxDbl(&out, &a, &b), 1);
    EXPECT_EQ(out.minx, 1);
    EXPECT_EQ(out.maxx, 2);
    EXPECT_EQ(out.miny, 1);
    EXPECT_EQ(out.maxy, 2);
    SL2dminmaxDbl* h = slCreate2DMinMaxDbl();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->maxy, 0);
    EXPECT_EQ(slDestroy2DMinMaxDbl(h), nullptr);
    EXPECT_EQ(slDestroy2DMinMaxDbl(nullptr), nullptr);
}

TEST(Accumulator, UnsetAccumulatorStartsAtOriginAndEachThreadHasItsOwn)
{
    tagMinMax3 fresh{}, afterInit{};
    // A new thread is needed to see an accumulator that nothing has initialised. It starts as a
    // zero box, so the point (1, 2, 3) only stretches it from the origin; after the init call the
    // point alone defines the box. The join comes before both results are read.
    std::thread([&] {
        slCompPoint3DMinMaxD({1, 2, 3});
        slGet3DMinMaxD(&fresh);
        slInitMinMaxD();
        slCompPoint3DMinMaxD({1, 2, 3});
        slGet3DMinMaxD(&afterInit);
    }).join();
    EXPECT_EQ(fresh.minx, 0);
    EXPECT_EQ(fresh.maxz, 3);
    EXPECT_EQ(afterInit.minx, 1);
    EXPECT_EQ(afterInit.minz, 3);

    // This thread's accumulator was not touched by the other one (its margin is whatever an
    // earlier box measure of this thread left, so it is set here).
    slSetMarginMinMaxD(0);
    slInitMinMaxD();
    slCompPoint3DMinMaxD({-5, -5, -5});
    tagMinMax3 mine{};
    slGet3DMinMaxD(&mine);
    // A maximum of -5 shows that neither the origin nor the other thread's point (1, 2, 3) got in.
    EXPECT_EQ(mine.maxx, -5);
}

TEST(Accumulator, MarginsWidenTheCollectedBox)
{
    slInitMinMaxD();
    slSetMarginMinMaxD(0.5);
    slCompPoint2DMinMaxD(0, 0);
    slCompPoint2DMinMaxD(2, 1);
    tagMinMax2 r{};
    slGet2DMinMaxD(&r);
    EXPECT_EQ(r.minx, -0.5);
    EXPECT_EQ(r.miny, -0.5);
    EXPECT_EQ(r.maxx, 2.5);
    EXPECT_EQ(r.maxy, 1.5);
    // The margin stays with this thread, so it is cleared for the tests that follow.
    slSetMarginMinMaxD(0);

    EXPECT_EQ(slSetMarginMinMaxDbl(-0.1), -1);
    ASSERT_EQ(slSetMarginMinMaxDbl(1), 0);
    double m = 0;
    EXPECT_EQ(slGetMarginMinMaxDbl(&m), 0);
    EXPECT_EQ(m, 1);
    // Initialising keeps the margin set before it: x from 1 to 3 becomes 0 to 4, and y from 4 to 6
    // becomes 3 to 7.
    slInitMinMaxDbl();
    slCompPoint2DMinMaxDbl(3, 4);
    slCompPoint2DMinMaxDbl(1, 6);
    SL2dminmaxDbl d{};
    ASSERT_EQ(slGet2DMinMaxDbl(&d), 0);
    EXPECT_EQ(d.minx, 0);
    EXPECT_EQ(d.maxx, 4);
    EXPECT_EQ(d.miny, 3);
    EXPECT_EQ(d.maxy, 7);
    EXPECT_EQ(slGet2DMinMaxDbl(nullptr), -1);
    slSetMarginMinMaxDbl(0);
}

TEST(Accumulator, PointAccumulatorStartsInverted)
{
    slInitMinMaxPoint();
    // The inverted start lets the first point replace both corners, so the origin is not drawn
    // into the box.
    EXPECT_EQ(slGetMinPoint().x, DBL_MAX);
    EXPECT_EQ(slGetMaxPoint().z, -DBL_MAX);
    slCompMinMaxPoint({1, 2, 3});
    EXPECT_POS_NEAR(slGetMinPoint(), 1, 2, 3, 0);
    EXPECT_POS_NEAR(slGetMaxPoint(), 1, 2, 3, 0);
    EXPECT_EQ(slCompMinMaxPointExt(nullptr, {0, 0, 0}), nullptr);
}

TEST(PackedNormal, PacksByTruncationAndClampsOverlongComponents)
{
    // 0.5 * 127 = 63.5 gives 63 and 0.9999 * 127 = 126.99 gives 126, because the fraction is
    // dropped and not rounded.
    struct Case {
        txpos n;
        int x, y, z;
    } cases[] = {
        {{1, -1, 0.5}, 127, -127, 63},
        {{0.9999, 0, 0}, 126, 0, 0},
        {{1.01, -1.01, 0}, 127, -127, 0}, // would wrap to -128 without clamping
        {{NAN, 0, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const tagNrm8s p = slFPos3ToNrm8(c.n);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.z, c.z);
    }
    float f[3] = {0.5f, 0, -0.5f};
    EXPECT_EQ(slFPos3ToFltAry(f).z, -63);
    char bytes[3];
    slFPos3ToNrm8x2({1.5, 0, -1}, bytes);
    EXPECT_EQ(bytes[0], 127);
    EXPECT_EQ(bytes[2], -127);
}

// Packing is clamping to [-1, 1], then truncating c * 127 toward zero: checked on both
// sides of every step and of the clamp, where a faster formula could round differently.
TEST(PackedNormal, PackingTruncatesTheClampedComponentAtEveryStep)
{
    // Does the same double multiplication as the rule above, so a rounded product just beside a
    // step is expected too. It does not suit NaN: fmin and fmax would turn it into 1 and so 127,
    // while the table above expects 0.
    const auto expected = [](double c) {
        return static_cast<int8_t>(static_cast<int>(std::fmax(-1.0, std::fmin(1.0, c)) * 127.0));
    };
    // Going to 130 steps past 127 on both sides crosses the clamp; nextafter gives the closest
    // doubles around each step.
    for (int k = -130; k <= 130; ++k) {
        const double step = k / 127.0;
        for (double c : {std::nextafter(step, -2.0), step, std::nextafter(step, 2.0)}) {
            char bytes[3];
            slFPos3ToNrm8x2({c, -c, c}, bytes);
            ASSERT_EQ(bytes[0], expected(c)) << c;
            ASSERT_EQ(bytes[1], expected(-c)) << c;
            ASSERT_EQ(slFPos3ToNrm8({c, 0, 0}).x, expected(c)) << c;
        }
    }
}

TEST(PackedNormal, DecodeTableRoundsToThreeDecimals)
{
    // The index is the byte read as unsigned: 255 stands for -1 and 129 for -127. 1 / 127 =
    // 0.00787 is rounded to 0.008, and -128, which packing does not produce for these inputs,
    // decodes to 0.
    const double* t = slGetNrm8ToDoubleTbl();
    EXPECT_EQ(t[1], 0.008);
    EXPECT_EQ(t[127], 1.0);
    EXPECT_EQ(t[255], -0.008);
    EXPECT_EQ(t[129], -1.0);
    EXPECT_EQ(t[128], 0.0);
    EXPECT_POS_NEAR(slNrm8ToFPos3({1, 0, -128, 0}), 0.008, 0, 0, 0);
    char raw[3] = {1, 127, -127};
    // This decoder divides by 127 without rounding, so the same byte 1 gives 0.00787 here and
    // 0.008 above.
    EXPECT_POS_NEAR(slNrm8x2ToFPos3(raw), 1 / 127.0, 1, -1, 0);
}

TEST(PackedNormal, InversionKeepsMinus128AndSpare)
{
    // +128 does not fit into a signed byte, so -128 is left as it is instead of being negated.
    const tagNrm8s n = slInvertNrm8({127, -127, -128, 42});
    EXPECT_EQ(n.x, -127);
    EXPECT_EQ(n.y, 127);
    EXPECT_EQ(n.z, -128);
    EXPECT_EQ(n.spare, 42);
    char p[3] = {1, 2, -128}, q[3] = {-5, 0, 5};
    slInvertNrm8x2Both(p, q);
    EXPECT_EQ(p[0], -1);
    EXPECT_EQ(p[2], -128);
    EXPECT_EQ(q[0], 5);
}

} // namespace
