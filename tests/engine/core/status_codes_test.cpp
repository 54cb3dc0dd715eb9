// The engine's status table: the generated header still says what the rows say, every value
// has one name and every name one value (in the table and in every status constant the
// engine's sources declare), and every code the engine posts as a message has its text.
#include <gtest/gtest.h>

#include <set>

#include "core/engine_status.h"
#include "core/engine_texts.h"
#include "core/message_defs.h"
#include "support/status_constants.h"

namespace {

// The rows as the rows file gives them today.
#define STATUS(name, value, meaning) {#name, value, false},
#define MESSAGE(name, value, meaning) {#name, value, true},
constexpr EngineStatusRow kRowsFileRows[] = {
#include "core/engine_status_rows.inc"
};
#undef STATUS
#undef MESSAGE

TEST(EngineStatusCodes, TheGeneratedHeaderMatchesTheRowsFile)
{
    expectGeneratedRowsMatch(kRowsFileRows, kEngineStatusRows);
}

// The NC-data store's exported results (include/nc_data.h) are the store's own names:
// engine_status.h says how they relate to the engine's.
TEST(EngineStatusCodes, EveryValueHasOneNameAndEveryNameOneValue)
{
    const auto declarations = statusDeclarations("engine", {"engine/include/engine_status_codes.h", "engine/include/nc_data.h"});
    ASSERT_FALSE(declarations.empty());
    expectOneNamePerValue(kEngineStatusRows, declarations, "engine/core/engine_status_rows.inc");
}

// A posted code reaches the user in words: its number is a message with a built-in text. A
// code that is only returned is no message, so nobody can post it and find no text.
TEST(EngineStatusCodes, EveryPostedCodeHasItsMessageText)
{
    std::set<long> defined, texts;
    for (const MessageDefinition& row : msgDefinitions())
        defined.insert(row.number);
    for (long i = 0; i < engOwnMessageTextCount(); ++i)
        if (engOwnMessageTexts()[i].text && engOwnMessageTexts()[i].text[0])
            texts.insert(engOwnMessageTexts()[i].id);
    for (const EngineStatusRow& row : kEngineStatusRows) {
        if (row.posted) {
            EXPECT_TRUE(defined.count(row.value)) << row.name << " (" << row.value << ") is no message number";
            EXPECT_TRUE(texts.count(row.value)) << row.name << " (" << row.value << ") has no text";
        } else {
            EXPECT_FALSE(defined.count(row.value)) << row.name << " (" << row.value
                                                   << ") is a message number: make its row a MESSAGE";
        }
    }
}

TEST(EngineStatusCodes, NoSourceReturnsABareNegativeNumber)
{
    expectNoBareNegativeReturns("engine");
}

} // namespace
