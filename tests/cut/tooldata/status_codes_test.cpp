// The cutting library's status table: the generated header still says what the rows say,
// every value has one name and every name one value (a FAMILY row's value: within its
// family), no library source declares a status again or under a second name, and none
// returns a bare negative number. The library posts no message, so no row is a MESSAGE row.
#include <gtest/gtest.h>

#include "support/status_constants.h"
#include "txl_types.h"

namespace {

#define STATUS(name, value, meaning) {#name, value, false, ""},
#define MESSAGE(name, value, meaning) {#name, value, true, ""},
#define FAMILY(name, value, meaning, family) {#name, value, false, family},
constexpr TxlStatusRow kRowsFileRows[] = {
#include "txl_status_rows.inc"
};
#undef STATUS
#undef MESSAGE
#undef FAMILY

TEST(CutStatusCodes, TheGeneratedHeaderMatchesTheRowsFile)
{
    expectGeneratedRowsMatch(kRowsFileRows, kTxlStatusRows);
}

TEST(CutStatusCodes, EveryValueHasOneNameAndEveryNameOneValue)
{
    expectOneNamePerValue(kTxlStatusRows, statusDeclarations("cut", {"cut/include/txl_status_codes.h"}),
                          "cut/include/txl_status_rows.inc");
}

TEST(CutStatusCodes, NoRowIsAMessageAndNoSourceReturnsABareNumber)
{
    for (const TxlStatusRow& row : kTxlStatusRows)
        EXPECT_FALSE(row.posted) << row.name << ": the library posts no message";
    expectNoBareNegativeReturns("cut");
}

} // namespace
