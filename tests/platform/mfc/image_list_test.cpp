// Image lists from bitmap strips and grids: image sizes, colour flags by depth, and the
// cells a grid gives as icons.
#include "image_list.h"

#include <gtest/gtest.h>

namespace {

// A picture whose pixel at (x, y) tells where it was: x in red, y in green.
TxBitmap numbered(int width, int height, int bitsPerPixel)
{
    TxBitmap bitmap{bitsPerPixel, TxPixels(width, height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.pixels.Set(x, y, RGB(x, y, 1));
    return bitmap;
}

TEST(ImageList, AStripIsCutIntoEqualImagesWithFlagsByColourDepth)
{
    const struct {
        int bits;
        UINT flags;
    } depths[] = {{8, 0x09}, {16, 0x11}, {24, 0x19}, {32, 0x21}, {1, 0x05}, {4, 0x05}};
    for (const auto& depth : depths) {
        CTxImageList list;
        ASSERT_TRUE(list.CreateFromBitmap(numbered(160, 16, depth.bits), 10, static_cast<COLORREF>(-1)));
        EXPECT_EQ(list.m_nColorFlags, depth.flags) << depth.bits << " bits";
        EXPECT_EQ(list.GetImageCount(), 10);
        EXPECT_EQ(list.m_cxImage, 16);
        EXPECT_EQ(list.m_cyImage, 16);
    }
    CTxImageList list;
    ASSERT_TRUE(list.CreateFromBitmap(numbered(160, 16, 24), 10, RGB(32, 0, 1)));
    const auto third = list.GetIcon(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->colour[5], RGB(37, 0, 1)) << "image 2 starts at x 32";
    EXPECT_EQ(third->mask[0], 1) << "the mask colour is transparent";
    EXPECT_EQ(third->mask[1], 0);
    EXPECT_FALSE(list.GetIcon(10));
    EXPECT_FALSE(list.GetIcon(-1));
    EXPECT_FALSE(list.CreateFromResource(0x7FFF, 10, 0)) << "no such bitmap";
    EXPECT_FALSE(list.CreateFromBitmap(numbered(160, 16, 24), 0, 0));
}

TEST(ImageList, AGridGivesItsCellsByIndexRowFirst)
{
    CTxImageList grid;
    ASSERT_TRUE(grid.CreateFromBitmapGrid(numbered(96, 32, 24), 2, 6));
    EXPECT_EQ(grid.m_cxImage, 16);
    EXPECT_EQ(grid.m_cyImage, 16);
    EXPECT_EQ(grid.m_crMask, 0xFFFFFFu);
    EXPECT_EQ(grid.GetImageCount(), 1) << "the grid is kept whole";
    const auto seventh = grid.GetIcon(7);
    ASSERT_TRUE(seventh);
    EXPECT_EQ(seventh->width, 16);
    EXPECT_EQ(seventh->colour[0], RGB(16, 16, 1)) << "row 1, column 1";
    EXPECT_FALSE(grid.GetIcon(12)) << "the last index is 11";
    EXPECT_FALSE(grid.GetIcon(2, 0));
    EXPECT_FALSE(grid.GetIcon(0, 6));

    CTxImageList strip; // one row is a strip, white transparent
    ASSERT_TRUE(strip.CreateFromBitmapGrid(numbered(96, 16, 8), 1, 6));
    EXPECT_EQ(strip.GetImageCount(), 6);
    EXPECT_EQ(strip.m_crMask, 0xFFFFFFu);
}

} // namespace
