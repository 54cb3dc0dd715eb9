/*
 * Checks the colour table: its default entries, changes to it, and what lookups answer when no map
 * is current. The fixture creates a map and makes it current, and the calls under test reach it
 * through that shared current-map setting, either implicitly or by passing null. A test that
 * destroys the map itself has to clear the fixture's pointer before teardown. Brightness is tested
 * without a map, as it needs only two directions.
 */
#include "sl_color.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Makes a fresh default map current for one test and frees it afterwards.
class ColorMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map_ = slCreateColorMap();
        ASSERT_NE(map_, nullptr);
        slColorMap(map_);
    }
    // The pointer may be null here, after a test that has already destroyed the map.
    void TearDown() override { slDestroyColorMap(map_); }

    void expectRgb(int index, int r, int g, int b) const
    {
        const tagColorEntry& e = map_->entry[index];
        EXPECT_EQ(e.red, r) << "entry " << index;
        EXPECT_EQ(e.green, g) << "entry " << index;
        EXPECT_EQ(e.blue, b) << "entry " << index;
    }

    tagColorMap* map_ = nullptr;
};

TEST_F(ColorMapTest, DefaultMapHasBasesCopiesAndRamps)
{
    expectRgb(26, 0, 0, 0);
    expectRgb(136, 210, 210, 210);
    expectRgb(142, 128, 255, 255);
    expectRgb(148, 240, 240, 240);
    expectRgb(160, 225, 225, 225);
    expectRgb(172, 208, 208, 208);
    expectRgb(244, 52, 52, 52);
    expectRgb(154, 191, 255, 255);
    expectRgb(166, 126, 252, 252);
    EXPECT_EQ(slGetColorRef(25), 255u);
    // Red sits in the lowest byte, green in the next and blue in the third, so this entry is red
    // 255, green 240 and blue 0.
    EXPECT_EQ(map_->entry[3].ref, 255u + 256u * 240u);
    EXPECT_FLOAT_EQ(map_->entry[25].r, 1.0f);
    EXPECT_FLOAT_EQ(map_->entry[200].alpha, 1.0f);
}

TEST_F(ColorMapTest, ChangesGoToTheCurrentMapAndBadIndicesAreIgnored)
{
    slChangeColorMap(nullptr, 30, 10, 20, 30);
    expectRgb(30, 10, 20, 30);
    EXPECT_EQ(slGetColorRef(30), 10u + 256u * 20u + 65536u * 30u);
    slSetAlpha(30, 0.25f);
    float rgba[4];
    slGetColor(30, rgba);
    EXPECT_FLOAT_EQ(rgba[3], 0.25f);
    // The whole table is saved by value, so the comparison below would reveal a stray write to any
    // entry and not just to the ones named.
    const tagColorMap before = *map_;
    slChangeColorMap(nullptr, 256, 1, 2, 3);
    slChangeColorMap(nullptr, -1, 1, 2, 3);
    slSetAlpha(999, 0.5f);
    EXPECT_EQ(std::memcmp(&before, map_, sizeof before), 0);
    EXPECT_EQ(slGetColorRef(256), 0u);
}

TEST_F(ColorMapTest, DestroyingTheCurrentMapLeavesNoneCurrent)
{
    slDestroyColorMap(map_);
    // Without this, teardown would destroy the same map a second time.
    map_ = nullptr;
    // The nines show that the lookup writes its answer even without a map: black with full alpha.
    float rgba[4] = {9, 9, 9, 9};
    slGetColor(5, rgba);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[3], 1);
    EXPECT_EQ(slGetColorRef(25), 255u); // the built-in table answers
    EXPECT_EQ(slGetColorRef(26), 0u);
    const txpos n{0, 0, 1};
    EXPECT_EQ(slGlColor(1, &n), 0u);
}

TEST(ColorBright, DependsOnAngleOnly)
{
    const txpos x{1, 0, 0}, y{0, 1, 0}, mx{-1, 0, 0};
    // Perpendicular directions give the floor of 0.4. Equal and opposite ones both give 1.0, so
    // the sign of the angle's cosine has no effect.
    EXPECT_DOUBLE_EQ(slGetBright(&x, &y), 0.4);
    EXPECT_DOUBLE_EQ(slGetBright(&x, &x), 1.0);
    EXPECT_DOUBLE_EQ(slGetBright(&x, &mx), 1.0);
}

} // namespace
