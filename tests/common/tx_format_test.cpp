#include "tx_format.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace {

TEST(Format, SystemFormatsTakeWideArguments)
{
    struct Case {
        std::wstring actual;
        std::wstring expected;
    };
    const Case cases[] = {
        {TxFormatString(L"%s=%c", L"X", L'Y'), L"X=Y"},
        {TxFormatString(L"[%5s|%-3c]", L"ab", L'ア'), L"[   ab|ア  ]"}, // flags and widths too
        {TxFormatString(L"%%s and %%c"), L"%s and %c"},                  // a doubled percent stays literal
        {TxFormatString(L"%ls/%lc", L"wide", L'w'), L"wide/w"},          // already wide: unchanged
        {TxFormatString(L"%.4lf %ld %d", 1.23456, 7L, -3), L"1.2346 7 -3"},
        {TxFormatString(L"%02ld:%02ld:%02ld", 1L, 2L, 3L), L"01:02:03"},
        {TxFormatString(L""), L""},
        {TxFormatString(L"%s", L""), L""},
        {TxFormatString(nullptr), L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// The C library has no counting mode for wide formatting: long texts and real formatting
// errors must both be told apart from a buffer that is merely too small.
TEST(Format, LengthsBeyondTheFirstBufferAndErrors)
{
    const std::wstring longText(5000, L'x');
    EXPECT_EQ(TxFormatLength(L"<%s>", longText.c_str()), 5002);
    EXPECT_EQ(TxFormatString(L"<%s>", longText.c_str()), L"<" + longText + L">");
    EXPECT_EQ(TxFormatLength(L"%hs", "\xff\xfe"), -1); // not a character in the C locale
    EXPECT_EQ(TxFormatString(L"%hs", "\xff\xfe"), L"");
}

TEST(Format, BufferThatIsTooSmallGetsAnEmptyText)
{
    struct Case {
        size_t count;
        int result;
        std::wstring text;
    };
    const Case cases[] = {
        {8, 5, L"ab=12"},
        {6, 5, L"ab=12"},
        {5, -1, L""}, // room for the text but not its terminator
        {3, -1, L""},
    };
    for (const Case& c : cases) {
        wchar_t buffer[8];
        std::wmemset(buffer, L'#', 8);
        EXPECT_EQ(TxFormatV(buffer, c.count, L"%s=%d", L"ab", 12), c.result) << c.count;
        EXPECT_EQ(std::wstring(buffer), c.text);
    }
    EXPECT_EQ(TxFormatV(nullptr, 8, L"x"), -1);
}

TEST(Format, CaseHelpersTouchOnlyAtoZ)
{
    struct Case {
        std::wstring a;
        std::wstring b;
        int sign;
    };
    const Case cases[] = {
        {L"Section", L"sECTION", 0},
        {L"a", L"b", -1},
        {L"abc", L"ab", 1},
        {L"\u00c4", L"\u00e4", -1},         // outside A to Z: case matters
        {L"\U0001F600", L"\uF600", 1},      // full code points, not 16-bit halves
        {L"", L"", 0},
    };
    for (const Case& c : cases) {
        const int result = TxCompareNoCase(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.size();
    }
    std::wstring text = L"abz\u00e4 G01";
    TxToUpper(text);
    EXPECT_EQ(text, L"ABZ\u00e4 G01");
}

TEST(Format, LocalTimeText)
{
    const std::wstring date = TxFormatLocalTime(L"%Y%m%d");
    ASSERT_EQ(date.size(), 8u);
    for (wchar_t c : date)
        EXPECT_TRUE(std::iswdigit(static_cast<wint_t>(c)));
    EXPECT_EQ(TxFormatLocalTime(nullptr), L"");
}

} // namespace
