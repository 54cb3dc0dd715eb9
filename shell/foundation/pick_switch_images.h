// The two pictures of a dialog's "pick in the view" switch: off, and on while it waits for a
// pick. Bitmaps 627 (small) and 628 (the large image set), two images each, mask magenta.
#pragma once
#include <array>
#include <memory>

#include "win_types.h"

struct TxIcon;

constexpr UINT kPickSwitchBitmap = 627, kLargePickSwitchBitmap = 628;

// The switch's pictures from the bitmap of the image set in use; empty entries when the
// bitmap cannot be read.
std::array<std::shared_ptr<const TxIcon>, 2> PickSwitchImages(bool largeImages);
