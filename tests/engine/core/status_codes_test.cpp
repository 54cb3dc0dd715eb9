// The engine's status table: the generated header still says what the rows say, every value
// has one name and every name one value (in the table and in every status constant the
// engine's sources declare), and every code the engine posts as a message has its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/engine_status.h"
#include "core/engine_texts.h"
#include "core/message_defs.h"

namespace {

namespace fs = std::filesystem;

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
    const std::size_t generated = std::size(kEngineStatusRows);
    ASSERT_EQ(std::size(kRowsFileRows), generated) << "run scripts/gen-status-codes after editing the rows";
    for (std::size_t i = 0; i < generated; ++i) {
        EXPECT_STREQ(kRowsFileRows[i].name, kEngineStatusRows[i].name) << "row " << i;
        EXPECT_EQ(kRowsFileRows[i].value, kEngineStatusRows[i].value) << kRowsFileRows[i].name;
        EXPECT_EQ(kRowsFileRows[i].posted, kEngineStatusRows[i].posted) << kRowsFileRows[i].name;
    }
}

TEST(EngineStatusCodes, EveryValueHasOneNameAndEveryNameOneValue)
{
    std::map<long, std::string> byValue;
    std::map<std::string, long> byName;
    for (const EngineStatusRow& row : kEngineStatusRows) {
        EXPECT_LT(row.value, 0) << row.name << ": a status is negative";
        const auto [v, newValue] = byValue.emplace(row.value, row.name);
        EXPECT_TRUE(newValue) << row.value << " is both " << v->second << " and " << row.name;
        const auto [n, newName] = byName.emplace(row.name, row.value);
        EXPECT_TRUE(newName) << row.name << " is both " << n->second << " and " << row.value;
    }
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

struct Declaration {
    std::string name;
    long value;
    std::string where;
};

// The negative status constants (`long`, and message numbers of any integer type) the
// engine's sources declare outside the generated header. The NC-data store's exported
// results (include/nc_data.h) are the store's own names: engine_status.h says how they relate.
std::vector<Declaration> sourceDeclarations()
{
    const std::regex declaration(R"(^\s*(?:static\s+)?(?:inline\s+)?constexpr\s+(long|int|int32_t)\s+k)");
    const std::regex constant(R"(\b(k\w+)\s*=\s*(-\d+)\s*[,;])");
    const fs::path engine = fs::path(TX_SOURCE_DIR) / "engine";
    const std::set<fs::path> skipped = {engine / "include" / "engine_status_codes.h", engine / "include" / "nc_data.h"};
    std::vector<Declaration> found;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        const std::string ext = entry.path().extension().string();
        if ((ext != ".h" && ext != ".cpp") || skipped.count(entry.path()))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch type;
            if (!std::regex_search(line, type, declaration))
                continue;
            for (std::sregex_iterator m(line.begin(), line.end(), constant), end; m != end; ++m) {
                const std::string name = (*m)[1];
                if (type[1] != "long" && name.rfind("kMsg", 0) != 0)
                    continue; // an index, a kind or a state of another type, not a status
                found.push_back({name, std::stol((*m)[2]),
                                 fs::relative(entry.path(), TX_SOURCE_DIR).string() + ":" + std::to_string(number)});
            }
        }
    }
    return found;
}

TEST(EngineStatusCodes, NoSourceGivesAValueASecondNameOrANameASecondValue)
{
    std::map<long, std::string> nameOf;
    std::map<std::string, long> valueOf;
    std::set<std::string> rowNames;
    for (const EngineStatusRow& row : kEngineStatusRows) {
        nameOf[row.value] = row.name;
        valueOf[row.name] = row.value;
        rowNames.insert(row.name);
    }
    const std::vector<Declaration> declarations = sourceDeclarations();
    ASSERT_FALSE(declarations.empty());
    for (const Declaration& d : declarations) {
        if (rowNames.count(d.name)) {
            ADD_FAILURE() << d.where << " declares " << d.name << " again: its row is in engine_status_rows.inc";
            continue;
        }
        const auto [v, newValue] = nameOf.emplace(d.value, d.name);
        EXPECT_TRUE(newValue || v->second == d.name)
            << d.where << ": " << d.value << " is already " << v->second << ", not " << d.name;
        const auto [n, newName] = valueOf.emplace(d.name, d.value);
        EXPECT_TRUE(newName || n->second == d.value)
            << d.where << ": " << d.name << " is already " << n->second << ", not " << d.value;
    }
}

} // namespace
