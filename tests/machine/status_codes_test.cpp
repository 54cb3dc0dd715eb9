// The machine-model library's status table: the generated header still says what the rows
// say, every value has one name and every name one value, and every status the engine
// reports in the library's words has its text there.
#include <gtest/gtest.h>

#include <set>

#include "support/status_constants.h"
#include "vml_machine.h"

namespace {

#define STATUS(name, value, meaning) {#name, value, false},
#define MESSAGE(name, value, meaning) {#name, value, true},
constexpr VmlStatusRow kRowsFileRows[] = {
#include "vml_status_rows.inc"
};
#undef STATUS
#undef MESSAGE

TEST(MachineStatusCodes, TheGeneratedHeaderMatchesTheRowsFile)
{
    expectGeneratedRowsMatch(kRowsFileRows, kVmlStatusRows);
}

TEST(MachineStatusCodes, EveryValueHasOneNameAndEveryNameOneValue)
{
    expectOneNamePerValue(kVmlStatusRows, statusDeclarations("machine", {"machine/include/vml_status_codes.h"}),
                          "machine/include/vml_status_rows.inc");
}

TEST(MachineStatusCodes, EveryMessageRowHasItsTextAndNoStatusRowHasOne)
{
    long count = 0;
    const VmlMessageText* rows = vmlMessageTexts(&count);
    std::set<long> texts;
    for (long i = 0; i < count; ++i)
        if (rows[i].text && rows[i].text[0])
            texts.insert(rows[i].code);
    for (const VmlStatusRow& row : kVmlStatusRows)
        EXPECT_EQ(texts.count(row.value) == 1, row.posted)
            << row.name << " (" << row.value << ")" << (row.posted ? " has no text" : " has a text: make its row a MESSAGE");
}

TEST(MachineStatusCodes, NoSourceReturnsABareNegativeNumber)
{
    expectNoBareNegativeReturns("machine");
}

} // namespace
