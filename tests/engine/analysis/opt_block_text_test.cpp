// The feed word of an optimised program's line, replaced or added.
#include <gtest/gtest.h>

#include "analysis/opt_block_text.h"

namespace {

TEST(OptimisedLines, TheFeedWordIsReplacedOrAdded)
{
    EXPECT_EQ(optReplaceFeed(L"G01 X10. F1200.", L"950."), L"G01 X10. F950.");
    EXPECT_EQ(optReplaceFeed(L"G01 Y8.", L"2400"), L"G01 Y8. F2400");
    EXPECT_EQ(optReplaceFeed(L"G01 X1. (F IN A COMMENT)", L"10."), L"G01 X1. (F IN A COMMENT) F10.");
    EXPECT_EQ(optReplaceFeed(L"G81 X1. R2. Z-3. F100. ", L"90."), L"G81 X1. R2. Z-3. F90. ");
    EXPECT_EQ(optReplaceFeed(L"G01 X1. F[#9 * COS[0]] Y2.", L"90."), L"G01 X1. F90. Y2.") << "the whole expression";
}

} // namespace
