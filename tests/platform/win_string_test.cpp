/*
 * Checks that lstrcmpW orders texts by code point, counts letter case and puts null before an
 * empty text.
 */
#include "win_string.h"

#include <gtest/gtest.h>

namespace {

TEST(WinString, KeywordComparisonIsExactAndOrdersByCodePoint)
{
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        int sign;
    } const cases[] = {
        {L"COMP_START", L"COMP_START", 0},
        {L"comp_start", L"COMP_START", 1}, // letter case counts: 'c' is above 'C'
        {L"COMP", L"COMP_START", -1},      // a prefix sorts first
        {L"Z", L"a", -1},
        {L"\u00e9", L"z", 1},
        {L"\U0001F600", L"\uFFFF", 1},   // beyond 16 bits
        {L"", L"", 0},
        {nullptr, L"", -1},
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        const int result = lstrcmpW(c.first, c.second);
        // Only the sign of the result matters: this turns 32 into 1 and -5 into -1. Swapping the
        // arguments must turn the sign round.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << (c.first ? c.first : L"(null)");
        const int reverse = lstrcmpW(c.second, c.first);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

} // namespace
