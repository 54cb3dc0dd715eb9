// The common library's status table: the generated header still says what the rows say,
// every value has one name and every name one value, no library source declares a status
// again or under a second name, and none returns a bare negative number. The checks every
// library's status test runs are tried here on planted faults.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/status_constants.h"
#include "tx_status_codes.h"

namespace {

#define STATUS(name, value, meaning) {#name, value, false},
#define MESSAGE(name, value, meaning) {#name, value, true},
constexpr TxStatusRow kRowsFileRows[] = {
#include "tx_status_rows.inc"
};
#undef STATUS
#undef MESSAGE

TEST(CommonStatusCodes, TheGeneratedHeaderMatchesTheRowsFile)
{
    expectGeneratedRowsMatch(kRowsFileRows, kTxStatusRows);
}

TEST(CommonStatusCodes, EveryValueHasOneNameAndNoSourceReturnsABareNumber)
{
    expectOneNamePerValue(kTxStatusRows, statusDeclarations("common", {"common/include/tx_status_codes.h"}),
                          "common/include/tx_status_rows.inc");
    expectNoBareNegativeReturns("common");
}

// A check that matched nothing would pass every tree: each planted fault must fail it.
TEST(StatusChecks, TheBareReturnCheckTellsStatusesFromSignsAndNames)
{
    const struct {
        const char* line;
        bool bare;
    } cases[] = {
        {"        return -1;", true},
        {"    return -1.0;", true},
        {"    return ok ? 0 : -1;", true},
        {"    return failed ? -1 : 0;", true},
        {"    return set ? Erase(&set->stocks, d) : -6;", true},
        {"    return found == end ? -1 : found->second;", true},
        {"    return kSlErrGeneral;", false},
        {"    return ok ? 0 : kTxFailed;", false},
        {"    return x > 0 ? 1 : -1;", false}, // a sign
        {"    return c >= e ? 1 : (c <= -e ? -1 : 0);", false},
        {"    return -m.value;", false},
        {"    return -(2.0 * m.value);", false},
        {"    x = -1; // return -1 once", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(returnsBareNegative(c.line), c.bare) << c.line;
}

struct PlantedRow {
    const char* name;
    long value;
    bool posted;
    const char* family;
};

TEST(StatusChecks, TheNameCheckFailsOnEachPlantedFault)
{
    static constexpr PlantedRow rows[] = {{"kAFailed", -1, false, ""}, {"kAReason", -1, false, "mesher"}};
    expectOneNamePerValue(rows, {{"kOther", -2, "a.cpp:1"}}, "rows.inc"); // a FAMILY row meets -1: fine
    EXPECT_NONFATAL_FAILURE(expectOneNamePerValue(rows, {{"kASecond", -1, "a.cpp:1"}}, "rows.inc"), "already kAFailed");
    EXPECT_NONFATAL_FAILURE(expectOneNamePerValue(rows, {{"kAFailed", -1, "a.cpp:1"}}, "rows.inc"), "declares kAFailed again");
    EXPECT_NONFATAL_FAILURE(expectOneNamePerValue(rows, {{"kB", -3, "a.h:1"}, {"kB", -3, "b.h:2"}}, "rows.inc"),
                            "declared twice");
    static constexpr PlantedRow twoInAFamily[] = {{"kAReason", -1, false, "mesher"}, {"kAOther", -1, false, "mesher"}};
    EXPECT_NONFATAL_FAILURE(expectOneNamePerValue(twoInAFamily, {}, "rows.inc"), "is both");
}

} // namespace
