#include "foundation/pick_switch_images.h"

#include "image_list.h"

namespace {

constexpr COLORREF kPickMask = 0xFF00FF;

// Two pictures side by side, each a cross hair in a ring; the second (the switch on) on a
// light ground.
TxBitmap pickStrip(int side)
{
    TxBitmap bitmap{32, TxPixels(side * 2, side, kPickMask)};
    constexpr COLORREF kInk = RGB(0, 0, 128), kGround = RGB(176, 208, 255);
    const int centre = side / 2, ring = side / 4;
    for (int image = 0; image < 2; ++image) {
        const int left = image * side;
        if (image == 1)
            bitmap.pixels.FillRect({left + 1, 1, left + side - 1, side - 1}, kGround);
        for (int i = 2; i < side - 2; ++i) {
            bitmap.pixels.Set(left + i, centre, kInk);
            bitmap.pixels.Set(left + centre, i, kInk);
        }
        for (int i = -ring; i <= ring; ++i) {
            bitmap.pixels.Set(left + centre + i, centre - ring, kInk);
            bitmap.pixels.Set(left + centre + i, centre + ring, kInk);
            bitmap.pixels.Set(left + centre - ring, centre + i, kInk);
            bitmap.pixels.Set(left + centre + ring, centre + i, kInk);
        }
    }
    return bitmap;
}

// Registered on first use, so that every dialog linking this reaches the same bitmaps.
void addBitmaps()
{
    [[maybe_unused]] static const bool added = (AfxAddBitmap(kPickSwitchBitmap, pickStrip(16)),
                                                AfxAddBitmap(kLargePickSwitchBitmap, pickStrip(24)), true);
}

} // namespace

std::array<std::shared_ptr<const TxIcon>, 2> PickSwitchImages(bool largeImages)
{
    addBitmaps();
    std::array<std::shared_ptr<const TxIcon>, 2> images;
    CTxImageList pictures;
    if (pictures.CreateFromResource(largeImages ? kLargePickSwitchBitmap : kPickSwitchBitmap, 2, kPickMask))
        for (int image = 0; image < 2; ++image)
            images[static_cast<size_t>(image)] = std::shared_ptr<const TxIcon>(pictures.GetIcon(image));
    return images;
}
