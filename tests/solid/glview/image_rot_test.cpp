/*
 * Checks slImageRot2D on tiny integer images whose values tell which source pixel was sampled.
 * Each destination pixel is turned about the destination centre, carried to the source centre and
 * rounded to the nearest source pixel, and gets the fill value when that lies outside.
 */
#include "sl_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>
#include "tx_math.h"

namespace {

// Negative, so it differs from every source value used below.
constexpr int32_t kFill = -7;

TEST(ImageRot2D, ZeroAngleCopiesTheSource)
{
    std::vector<int32_t> source(12), dest(12, 0);
    std::iota(source.begin(), source.end(), 1);
    EXPECT_EQ(slImageRot2D(source.data(), 4, 3, 1.5, 1, dest.data(), 4, 3, 1.5, 1, 0, &kFill), 0);
    EXPECT_EQ(dest, source);
}

TEST(ImageRot2D, HalvesRoundAwayFromZeroAndOutsideGetsTheFill)
{
    // One destination row; the source centre shifts the sampled column by the offset.
    const std::vector<int32_t> source = {10, 11, 12, 13};
    struct Case {
        double sourceCx;
        int32_t expected;
    } cases[] = {{-0.4, 10}, {-0.5, kFill}, {2.5, 13}, {3.6, kFill}};
    // Destination pixel 0 lies on its centre, so it samples column sourceCx: -0.4 rounds to 0 and
    // gives 10, -0.5 to -1, outside, 2.5 to 3 and gives 13, 3.6 to 4, past the end.
    for (const Case& c : cases) {
        int32_t dest = 0;
        slImageRot2D(source.data(), 4, 1, c.sourceCx, 0, &dest, 1, 1, 0, 0, 0, &kFill);
        EXPECT_EQ(dest, c.expected) << "u = " << c.sourceCx;
    }
}

TEST(ImageRot2D, QuarterTurnAboutTheOriginMapsRowsToColumns)
{
    std::vector<int32_t> source(9), dest(9, 0);
    std::iota(source.begin(), source.end(), 0);
    slImageRot2D(source.data(), 3, 3, 0, 0, dest.data(), 3, 3, 0, 0, kPi / 2, &kFill);
    // Row 0 reads source column 0, giving 0, 3, 6; rows 1 and 2 would need columns -1 and -2.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(dest[i * 3 + j], i == 0 ? source[j * 3] : kFill) << "pixel " << j << ", " << i;
}

TEST(ImageRot2D, EmptyDestinationOrNonFiniteAngleWritesNothingHarmful)
{
    const std::vector<int32_t> source = {1, 2, 3, 4};
    std::vector<int32_t> dest(4, 99);
    EXPECT_EQ(slImageRot2D(source.data(), 2, 2, 0, 0, dest.data(), 0, 2, 0, 0, 0, &kFill), 0);
    EXPECT_EQ(slImageRot2D(source.data(), 2, 2, 0, 0, dest.data(), 2, -1, 0, 0, 0, &kFill), 0);
    EXPECT_EQ(dest, std::vector<int32_t>(4, 99));
    slImageRot2D(source.data(), 2, 2, 0, 0, dest.data(), 2, 2, 0, 0, NAN, &kFill);
    EXPECT_EQ(dest, std::vector<int32_t>(4, kFill));
}

} // namespace
