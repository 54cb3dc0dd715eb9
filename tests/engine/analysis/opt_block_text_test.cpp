// The lines the optimised program writes for the blocks a run executes: flat (no call
// words, no statements of the program's own language), variables at their values in the
// chosen number form, and the feed word replaced or added.
#include <gtest/gtest.h>

#include <map>

#include "analysis/opt_block_text.h"

namespace {

const std::map<long, double> kVariables = {{24, 78.97809}, {25, 47.765}, {9, 150.0}, {26, 19.0}};

std::wstring lineOf(const std::wstring& block, int level = 1, OptTextForm form = {}, bool* unresolved = nullptr)
{
    const OptVariableReader read = [](long n, double* v) {
        const auto it = kVariables.find(n);
        if (it == kVariables.end())
            return false;
        *v = it->second;
        return true;
    };
    return optBlockOutputText(block, level, form, read, unresolved);
}

TEST(OptimisedLines, CallsStatementsAndProgramNumbersAreLeftOut)
{
    struct Case {
        const wchar_t* block;
        const wchar_t* line;
    };
    const Case cases[] = {
        {L"M98 P100 L2;", L""},
        {L"G00 X10. M98 P100", L"G00 X10.  "},
        {L"M99 P20", L""},
        {L"O1000", L""},
        {L"O9010 (BOLT CIRCLE)\n", L" (BOLT CIRCLE)"},
        {L"#30=#30+1", L""},
        {L"N10 #1=2", L""},
        {L"WHILE[#30LT#11]DO1", L""},
        {L"END1", L""},
        {L"G65 P9010 X50. Y40.", L""},
        {L"G01 X110. F1200. (FACE)", L"G01 X110. F1200. (FACE)"},
        {L"G00 X#24 Y-#25", L"G00 X78.978 Y-47.765"},
        {L"G01 Z#26 F#9", L"G01 Z19. F150."},
        {L"O12 0", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineOf(c.block), c.line) << c.block;
}

TEST(OptimisedLines, NumberFormsAndKeptCalls)
{
    OptTextForm counts;
    counts.withDot = false;
    EXPECT_EQ(lineOf(L"G00 X#24 Y#25", 1, counts), L"G00 X78978 Y47765");
    OptTextForm keep;
    keep.keepCalls = true;
    EXPECT_EQ(lineOf(L"M98 P100 L2", 0, keep), L"M98 P100 L2");
    EXPECT_EQ(lineOf(L"G01 X1.", 1, keep), L"") << "blocks of called programs are not written";
    EXPECT_EQ(optFormatValue(5.0, {}), L"5.");
    EXPECT_EQ(optFormatValue(12.5, {}), L"12.5");
    EXPECT_EQ(optFormatValue(-0.0001, {}), L"0.");
    OptTextForm tenths;
    tenths.leastIncrement = 0.1;
    EXPECT_EQ(optFormatValue(12.54, tenths), L"12.5");
}

TEST(OptimisedLines, AnExpressionTheLineCannotWriteIsFlagged)
{
    bool unresolved = false;
    EXPECT_EQ(lineOf(L"G01 X[#24+1.]", 1, {}, &unresolved), L"G01 X[#24+1.]");
    EXPECT_TRUE(unresolved);
    unresolved = false;
    EXPECT_EQ(lineOf(L"G01 X#7", 1, {}, &unresolved), L"G01 X#7") << "an undefined variable";
    EXPECT_TRUE(unresolved);
    // with an evaluator each bracketed value is written at its value; one it cannot
    // evaluate stays as written
    OptTextForm form;
    form.evaluate = [](const std::wstring& e, double* v) {
        *v = e == L"[#24 + SIN[0]]" ? 79.0 : -2.5;
        return e != L"[BAD]";
    };
    unresolved = false;
    EXPECT_EQ(lineOf(L"G01 X[#24 + SIN[0]] Y-[2.5] Z[BAD]", 1, form, &unresolved), L"G01 X79. Y-2.5 Z[BAD]");
    EXPECT_TRUE(unresolved);
}

TEST(OptimisedLines, TheFeedWordIsReplacedOrAdded)
{
    EXPECT_EQ(optReplaceFeed(L"G01 X10. F1200.", L"950."), L"G01 X10. F950.");
    EXPECT_EQ(optReplaceFeed(L"G01 Y8.", L"2400"), L"G01 Y8. F2400");
    EXPECT_EQ(optReplaceFeed(L"G01 X1. (F IN A COMMENT)", L"10."), L"G01 X1. (F IN A COMMENT) F10.");
    EXPECT_EQ(optReplaceFeed(L"G81 X1. R2. Z-3. F100. ", L"90."), L"G81 X1. R2. Z-3. F90. ");
    EXPECT_EQ(optReplaceFeed(L"G01 X1. F[#9 * COS[0]] Y2.", L"90."), L"G01 X1. F90. Y2.") << "the whole expression";
}

} // namespace
