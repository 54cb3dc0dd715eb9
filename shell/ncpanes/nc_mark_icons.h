// The picture of the editor's mark icons (the execution arrow, a breakpoint, a breakpoint
// switched off, a bookmark, a line of no defined state; 16 x 16 pixels each, side by side),
// shell/ncpanes/nc_mark_icons.png compiled in as its bytes.
#pragma once
#include <cstddef>

extern const unsigned char kNcMarkIconsPng[];
extern const size_t kNcMarkIconsPngSize;
