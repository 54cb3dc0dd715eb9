// The solid kernel's status table: the generated header still says what the rows say, every
// value has one name and every name one value (a FAMILY row's value: within its family), no
// kernel source declares a status again or under a second name, and none returns a bare
// negative number. The kernel posts no message, so no row is a MESSAGE row.
#include <gtest/gtest.h>

#include "sl_geom_status.h"
#include "support/status_constants.h"

namespace {

#define STATUS(name, value, meaning) {#name, value, false, ""},
#define MESSAGE(name, value, meaning) {#name, value, true, ""},
#define FAMILY(name, value, meaning, family) {#name, value, false, family},
constexpr SlStatusRow kRowsFileRows[] = {
#include "sl_status_rows.inc"
};
#undef STATUS
#undef MESSAGE
#undef FAMILY

TEST(SolidStatusCodes, TheGeneratedHeaderMatchesTheRowsFile)
{
    expectGeneratedRowsMatch(kRowsFileRows, kSlStatusRows);
}

TEST(SolidStatusCodes, EveryValueHasOneNameAndEveryNameOneValue)
{
    expectOneNamePerValue(kSlStatusRows, statusDeclarations("solid", {"solid/include/sl_status_codes.h"}),
                          "solid/include/sl_status_rows.inc");
}

TEST(SolidStatusCodes, NoRowIsAMessageAndNoSourceReturnsABareNumber)
{
    for (const SlStatusRow& row : kSlStatusRows)
        EXPECT_FALSE(row.posted) << row.name << ": the kernel posts no message";
    expectNoBareNegativeReturns("solid");
}

} // namespace
