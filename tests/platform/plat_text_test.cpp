/*
 * Converts between wide text and UTF-8 in both directions and checks that bad input is replaced by
 * U+FFFD and not dropped or refused. The tests count on a wchar_t that holds a whole code point,
 * as on Linux.
 */
#include "plat_text.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    std::wstring wide;
    std::string utf8;
};

TEST(PlatText, RoundTripsAllPlanes)
{
    const Utf8Case cases[] = {
        {L"", ""},
        {L"plain/path.nc", "plain/path.nc"},
        {L"\u00e9", "\xc3\xa9"},
        {L"\uff2e\uff23\u30c6\u30b9\u30c8", "\xef\xbc\xae\xef\xbc\xa3\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platToUtf8(c.wide), c.utf8);
        EXPECT_EQ(platFromUtf8(c.utf8), c.wide);
    }
}

TEST(PlatText, MalformedBytesBecomeReplacementCharacters)
{
    // In the overlong and surrogate cases every byte gets its own replacement, so three bytes give
    // three. The first literal is split so that the b is not read as part of the hex escape.
    const struct {
        std::string bytes;
        std::wstring expected;
    } cases[] = {
        {"a\xff" "b", L"a\ufffdb"},
        {"\xc3", L"\ufffd"},                 // truncated sequence
        {"\xc0\xaf", L"\ufffd\ufffd"},       // overlong '/'
        {"\xed\xa0\x80", L"\ufffd\ufffd\ufffd"}, // encoded surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(platFromUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(PlatText, NonScalarWideValuesAreReplaced)
{
    // A lone surrogate, and the first value past the last code point, 0x10FFFF.
    const std::wstring text{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)};
    EXPECT_EQ(platToUtf8(text), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(platToUtf8(static_cast<const wchar_t*>(nullptr)), "");
}

} // namespace
