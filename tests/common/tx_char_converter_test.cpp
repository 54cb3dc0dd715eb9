/*
 * Checks conversion between wide text and the bytes of a code page, in both directions. Most tests
 * build a converter for one page and compare whole strings with fixed bytes or with the text they
 * started from. The block test instead feeds one converter in pieces, so there the order of calls
 * and the final flag matter.
 */
#include "tx_char_converter.h"

#include <gtest/gtest.h>

namespace {

// "ＮＣテストｱ" in Shift_JIS: four full-width letters, one half-width kana.
const std::string kNcTestCp932 = "\x82\x6d\x82\x62\x83\x65\x83\x58\x83\x67\xb1";

TEST(CharConverter, RoundTripsThroughEveryOperation)
{
    struct Case {
        int codePage;
        std::wstring wide;
        std::string bytes;
    };
    const Case cases[] = {
        {932, L"ＮＣテストｱ", kNcTestCp932},
        {932, L"G01 X10.5 (ｱｲｳ)", "G01 X10.5 (\xb1\xb2\xb3)"},
        {0, L"ＮＣテストｱ", kNcTestCp932}, // the default converter is pinned to 932
        {65001, L"\u00e4\u20ac\U0001F600", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80"}, // no byte-order mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        CTxCharConverter converter(c.codePage);
        ASSERT_TRUE(converter.IsOpen());
        EXPECT_EQ(converter.ToMultiByte(c.wide), c.bytes);
        EXPECT_EQ(converter.ToWide(c.bytes), c.wide);
        EXPECT_EQ(converter.ToWideN(c.bytes.data(), static_cast<unsigned>(c.bytes.size())), c.wide);
    }
}

TEST(CharConverter, NamesConvertersByWindowsCodePage)
{
    EXPECT_EQ(TxMakeConverterName(932), "windows-932");
    EXPECT_EQ(TxMakeConverterName(65001), "windows-65001");
    EXPECT_EQ(TxMakeConverterName(0), "windows-932");
}

TEST(CharConverter, EmptyInputAndUnknownCodePageGiveEmptyText)
{
    CTxCharConverter known(932);
    EXPECT_EQ(known.ToMultiByte(L""), "");
    EXPECT_EQ(known.ToWide(""), L"");
    EXPECT_EQ(known.ToWideN("", 0), L"");

    // An unknown page does not throw: the converter is simply not open, and each conversion gives
    // empty text.
    CTxCharConverter unknown(1234);
    EXPECT_FALSE(unknown.IsOpen());
    EXPECT_EQ(unknown.ToMultiByte(L"abc"), "");
    EXPECT_EQ(unknown.ToWide("abc"), L"");
    EXPECT_EQ(unknown.ToWideN("abc", 3), L"");
}

// Texts beyond the stack buffers, and non-BMP characters that need two UTF-16 units each,
// must be sized by ICU's pre-flight rather than overrun a guessed buffer.
TEST(CharConverter, LongAndNonBmpTextsRoundTrip)
{
    // Each of the 700 characters takes four bytes in UTF-8, so the byte text is 2800 long.
    std::wstring emoji(700, L'\U0001F600');
    std::wstring kana(3000, L'ア');
    CTxCharConverter utf8(65001);
    EXPECT_EQ(utf8.ToWide(utf8.ToMultiByte(emoji)), emoji);
    CTxCharConverter cp932(932);
    const std::string bytes = cp932.ToMultiByte(kana);
    // Two bytes for each of the 3000 full-width kana.
    EXPECT_EQ(bytes.size(), 6000u);
    EXPECT_EQ(cp932.ToWide(bytes), kana);
}

TEST(CharConverter, BlockConversionKeepsZeroBytesAndJoinsSplitCharacters)
{
    CTxCharConverter converter(932);
    // The length decides where the input ends, so the zero byte is converted like the others.
    EXPECT_EQ(converter.ToWideN("a\0b", 3), std::wstring(L"a\0b", 3));

    const std::string te = "\x83\x65"; // テ
    // The block ends in 0x83, the first half of a two-byte character. The converter must hold it
    // until the next call brings 0x65; true marks the last block.
    std::wstring joined = converter.ToWideContinue("x\x83", 2, false);
    joined += converter.ToWideContinue(te.data() + 1, 1, true);
    EXPECT_EQ(joined, L"xテ");
}

} // namespace
