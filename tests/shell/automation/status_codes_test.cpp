// The shell's status table: the generated header still says what the rows say, every value
// has one name and every name one value, no shell source declares a status again or under a
// second name or returns a bare negative number, and every message the shell posts by a row's
// name has its text.
#include <gtest/gtest.h>

#include <set>

#include "automation/batch_texts.h"
#include "core/engine_texts.h"
#include "foundation/shell_status.h"
#include "support/status_constants.h"

namespace {

#define STATUS(name, value, meaning) {#name, value, false},
#define MESSAGE(name, value, meaning) {#name, value, true},
constexpr ShellStatusRow kRowsFileRows[] = {
#include "foundation/shell_status_rows.inc"
};
#undef STATUS
#undef MESSAGE

TEST(ShellStatusCodes, TheGeneratedHeaderMatchesTheRowsFile)
{
    expectGeneratedRowsMatch(kRowsFileRows, kShellStatusRows);
}

TEST(ShellStatusCodes, EveryValueHasOneNameAndNoSourceReturnsABareNumber)
{
    expectOneNamePerValue(kShellStatusRows, statusDeclarations("shell", {"shell/foundation/shell_status_codes.h"}),
                          "shell/foundation/shell_status_rows.inc");
    expectNoBareNegativeReturns("shell");
}

TEST(ShellStatusCodes, EveryPostedCodeHasItsMessageText)
{
    std::set<long> texts;
    long count = 0;
    const trxConstLanguageTag* batch = TXBATCH::BatchMessageTexts(&count);
    for (long i = 0; i < count; ++i)
        if (batch[i].text && batch[i].text[0])
            texts.insert(batch[i].id);
    for (long i = 0; i < engOwnMessageTextCount(); ++i)
        if (engOwnMessageTexts()[i].text && engOwnMessageTexts()[i].text[0])
            texts.insert(engOwnMessageTexts()[i].id);
    for (const ShellStatusRow& row : kShellStatusRows)
        if (row.posted)
            EXPECT_TRUE(texts.count(row.value)) << row.name << " (" << row.value << ") has no text";
}

} // namespace
