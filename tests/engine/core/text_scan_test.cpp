/*
 * Checks the scanners that take numbers, names and pieces of text out of wide strings. The number
 * readers share the cursors behind scanCursors(): each read leaves its end there, and
 * scanReadNumber() continues from the main cursor, so the order of calls matters. The copying
 * scanners write into a caller's buffer and are tested for cutting long input and ending it
 * properly.
 */
#include "core/text_scan.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(NumberReader, ReadsSignsFractionsAndFractionalExponents)
{
    // The consumed count includes the character that ended the number, so 12.5X with its two signs
    // takes all 7, but the terminator is not counted. Of several signs the last one holds: -+12.5
    // is positive.
    const struct {
        const wchar_t* text;
        double value;
        size_t consumed;
    } cases[] = {
        {L"-+12.5X", 12.5, 7},   {L"3E2 ", 300.0, 4},     {L"3.0E2;", 300.0, 6},
        {L"-7", -7.0, 2},        {L"X", 0.0, 1},          {L".5Y", 0.5, 3},
        {L"2E-1 ", 0.2, 5},      {L"12", 12.0, 2},        // never past the terminator
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(scanReadNumberAt(c.text), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(scanCursors().second - c.text), c.consumed) << c.text;
    }
    EXPECT_NEAR(scanReadNumberAt(L"2E0.5"), 6.3246, 1e-4);
}

TEST(NumberReader, MainCursorStandsAfterTheConsumedCharacter)
{
    const wchar_t* text = L"12X5";
    scanCursors().main = text;
    EXPECT_DOUBLE_EQ(scanReadNumber(), 12.0);
    // The X that ended 12 is already skipped, which lets the second call start directly at the 5.
    EXPECT_EQ(scanCursors().main, text + 3);
    EXPECT_DOUBLE_EQ(scanReadNumber(), 5.0);
}

TEST(NumberReader, TheUsersLocaleDoesNotChangeNumbers)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale call may overwrite the text the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may not exist; the reader ignores it either way
    EXPECT_DOUBLE_EQ(scanReadNumberAt(L"1.25"), 1.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberReader, PairsTenthsAndTenThousandths)
{
    // Without a sign between them the two numbers are no pair: the result is the first number and
    // the output is reset to 0.
    double first = -1;
    EXPECT_DOUBLE_EQ(scanReadNumberPair(L"10+5", &first), 15.0);
    EXPECT_DOUBLE_EQ(first, 10.0);
    EXPECT_DOUBLE_EQ(scanReadNumberPair(L"10-4", &first), 6.0);
    EXPECT_DOUBLE_EQ(scanReadNumberPair(L"10 4", &first), 10.0);
    EXPECT_DOUBLE_EQ(first, 0.0);
    // -12.5 tenths round away from zero to -13. In the next line the exponent is not applied: 1.5
    // times 10000 is 15000.
    EXPECT_EQ(scanNumberTenths(L"-1.25"), -13);
    EXPECT_EQ(scanNumberTenThousandths(L"1.5E3"), 15000);
}

TEST(TextScanners, CopyUpToStopsWithinTheDestination)
{
    wchar_t dest[8];
    // A carriage return is copied as a space. In the next call the 8 places hold 7 characters and
    // the terminator.
    scanCopyUntil(dest, 8, L"AB\rC;D", L";");
    EXPECT_STREQ(dest, L"AB C");
    scanCopyUntil(dest, 8, L"ABCDEFGHIJ", L";");
    EXPECT_STREQ(dest, L"ABCDEFG");
    scanCopyUntil(dest, 8, nullptr, L";");
    EXPECT_STREQ(dest, L"");
    scanCopyTokenN(dest, 4, L"ABCDEF", L"");
    EXPECT_STREQ(dest, L"ABC");
    EXPECT_EQ(scanSpanUntil(L"G01=5", L"="), 3u);
    EXPECT_EQ(scanSpanUntil(nullptr, L"="), 0u);
    wchar_t name[16];
    EXPECT_EQ(scanNameToken(L"ABC(1)", name, 15), 3u);
    EXPECT_EQ(scanShortName(L"LONGNAME12,X", name), 8u);
    EXPECT_STREQ(name, L"LONGNAME");
    EXPECT_EQ(scanShortName(L"AB,C", name), 2u);
}

TEST(TextScanners, CommentsAreDroppedByNestingDepth)
{
    // The inner closing bracket does not end the comment; the whole nested part leaves a single
    // space.
    wchar_t dest[256];
    scanCopyWithoutComments(dest, L"G01(a(b)c)X1\n", L"\n");
    EXPECT_STREQ(dest, L"G01 X1");
    const std::wstring longText(400, L'A');
    scanCopyWithoutComments(dest, longText.c_str(), L"");
    EXPECT_EQ(std::wcslen(dest), 255u);
}

TEST(TextScanners, ReplaceAllAndUnescape)
{
    wchar_t text[16] = L"aXbXc";
    EXPECT_EQ(TxReplaceAll(text, 16, L"X", L"XX"), 2);
    EXPECT_STREQ(text, L"aXXbXXc");
    // Four X growing to three characters each would make 15 characters, too many for the stated 8
    // places. Nothing is replaced, not even the first X.
    EXPECT_EQ(TxReplaceAll(text, 8, L"X", L"YYY"), 0); // too long: unchanged
    EXPECT_STREQ(text, L"aXXbXXc");
    EXPECT_EQ(TxReplaceAll(text, 16, L"Q", L"R"), 0);
    EXPECT_EQ(TxReplaceAll(text, 16, L"", L"R"), 0);
    wchar_t out[32];
    TxUnescapeText(L"a\\tb\\\"c\\q", out, 32);
    EXPECT_STREQ(out, L"a\tb\"c\\q");
    // G01 fits both rows and gets 7 from the longer prefix. A text that fits no row gives 1 and an
    // empty text 0; the null row ends the table.
    const PrefixRow table[] = {{L"G0", 2, 7}, {L"G", 1, 3}, {nullptr, 0, 0}};
    EXPECT_EQ(scanMatchPrefixTable(table, L"G01"), 7);
    EXPECT_EQ(scanMatchPrefixTable(table, L"G1"), 3);
    EXPECT_EQ(scanMatchPrefixTable(table, L"M3"), 1);
    EXPECT_EQ(scanMatchPrefixTable(table, L""), 0);
}

} // namespace
