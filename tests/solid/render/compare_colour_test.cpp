/*
 * Checks, code by code, the lowest and highest level that BassCompareLevelRange gives.
 */
#include "render/compare_colour.h"

#include <gtest/gtest.h>

namespace {

TEST(CompareColour, CodeBytesGiveTheirLevelRange)
{
    const struct {
        // Low-nibble bits 0 to 2 mean levels 1 to 3, high-nibble ones -1 to -3: 0x24 gives -2 to
        // 3.
        uint8_t code;
        int low, high;
    } cases[] = {{0x11, -1, 1}, {0, 0, 0}, {0x07, 1, 3}, {0x70, -3, -1}, {0x48, -3, -3}, {0x88, 0, 0}, {0x24, -2, 3}};
    for (const auto& c : cases) {
        // 9 is outside every expected range, so an output left unwritten fails.
        int low = 9, high = 9;
        BassCompareLevelRange(c.code, low, high);
        EXPECT_EQ(low, c.low) << int(c.code);
        EXPECT_EQ(high, c.high) << int(c.code);
    }
}

} // namespace
