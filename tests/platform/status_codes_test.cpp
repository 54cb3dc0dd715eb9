// The platform layer's status table: the generated header still says what the rows say,
// every value has one name and every name one value, no layer source declares a status again
// or under a second name, and none returns a bare negative number.
#include <gtest/gtest.h>

#include "plat_status.h"
#include "support/status_constants.h"

namespace {

#define STATUS(name, value, meaning) {#name, value, false},
#define MESSAGE(name, value, meaning) {#name, value, true},
constexpr PlatStatusRow kRowsFileRows[] = {
#include "plat_status_rows.inc"
};
#undef STATUS
#undef MESSAGE

TEST(PlatformStatusCodes, TheGeneratedHeaderMatchesTheRowsFile)
{
    expectGeneratedRowsMatch(kRowsFileRows, kPlatStatusRows);
}

TEST(PlatformStatusCodes, EveryValueHasOneNameAndNoSourceReturnsABareNumber)
{
    expectOneNamePerValue(kPlatStatusRows, statusDeclarations("platform", {"platform/include/plat_status_codes.h"}),
                          "platform/include/plat_status_rows.inc");
    expectNoBareNegativeReturns("platform");
}

} // namespace
