// The string and number helpers with the cases their callers meet.
#include "foundation/string_helpers.h"

#include <gtest/gtest.h>

#include <clocale>

#include "plat_text.h"

namespace {

TEST(StringHelpers, NumbersAreWrittenWithFourDecimalsAndReadInTheCLocale)
{
    // Fixed notation holds from 0.0001 up to below 1e12 in magnitude, with zero as an exception:
    // 0.0001 is written 0.0001, but 0.0000999 becomes 9.9900e-05. The fourth decimal is rounded,
    // so -123.45678 gives -123.4568.
    const struct {
        double value;
        const wchar_t* text;
    } written[] = {
        {1.5, L"1.5000"},         {0.0, L"0.0000"},          {0.00005, L"5.0000e-05"}, {2e12, L"2.0000e+12"},
        {0.0001, L"0.0001"},      {0.0000999, L"9.9900e-05"}, {-1e12, L"-1.0000e+12"}, {-123.45678, L"-123.4568"},
    };
    for (const auto& c : written) {
        std::wstring out;
        FormatDoubleValue(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
    // Reading stops at the first character that does not fit, so "12abc" is 12 and "3,5" is 3.
    // Text without a number and a number too large for a double both give 0.
    const struct {
        const wchar_t* text;
        double value;
    } read[] = {{L"12abc", 12.0}, {L"abc", 0.0}, {L"1e999", 0.0}, {L"  -2.5", -2.5}, {L"", 0.0}, {L"3,5", 3.0}};
    for (const auto& c : read)
        EXPECT_EQ(TxParseDouble(c.text), c.value) << platToUtf8(c.text);
    // a user's locale with a decimal comma changes nothing
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(TxParseDouble(L"2.5"), 2.5);
        std::wstring out;
        FormatDoubleValue(out, 2.5);
        EXPECT_EQ(out, L"2.5000");
        // The locale belongs to the whole process, so it is put back for the tests that follow.
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(StringHelpers, TrimsCutsAndReplacements)
{
    // Blanks are spaces and tabs here, and those between the letters stay.
    std::wstring text = L" \t a b \t ";
    TxTrimLeftBlanks(text);
    EXPECT_EQ(text, L"a b \t ");
    TxTrimRightBlanks(text);
    EXPECT_EQ(text, L"a b");
    std::wstring slashes = L"\\\\\\";
    TxTrimRight(slashes, L"\\");
    EXPECT_EQ(slashes, L"");
    // The second argument is a set of characters, not an ending: trailing characters are cut as
    // long as they are in the set.
    std::wstring folder = L"C:\\a\\\\";
    TxTrimRight(folder, L"\\/");
    EXPECT_EQ(folder, L"C:\\a");

    std::wstring out;
    // A count beyond the end takes what there is.
    TxLeft(out, L"abc", 10);
    EXPECT_EQ(out, L"abc");
    TxLeft(out, L"abc", 2);
    EXPECT_EQ(out, L"ab");
    // The start counts from zero, so 2 begins at "c"; without a count the rest of the text is
    // taken.
    TxMid(out, L"abcdef", 2, 3);
    EXPECT_EQ(out, L"cde");
    TxMid(out, L"abcdef", 4, 10);
    EXPECT_EQ(out, L"ef");
    TxMid(out, L"abcdef", 3);
    EXPECT_EQ(out, L"def");

    std::wstring format = L"%s%s";
    EXPECT_EQ(TxReplaceAll(format, L"%s", L"%ls"), 2);
    EXPECT_EQ(format, L"%ls%ls");
    std::wstring grows = L"aa";
    EXPECT_EQ(TxReplaceAll(grows, L"a", L"aa"), 2) << "the replacement is not searched again";
    EXPECT_EQ(grows, L"aaaa");
    // An empty search text matches nothing and leaves the string alone.
    EXPECT_EQ(TxReplaceAll(grows, L"", L"x"), 0);

    std::wstring line = L"G1,X1,,Y2";
    // Each comma becomes one blank, so the length is kept and the empty field leaves two blanks.
    EXPECT_EQ(TxBlankOutChar(line, L','), 3);
    EXPECT_EQ(line, L"G1 X1  Y2");
}

} // namespace
