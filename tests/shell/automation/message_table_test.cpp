// The message texts of the three libraries that post messages (the engine, the machine-model
// library, the batch runner): one text for every number the engine's message list accepts,
// no text without its number, and every message constant the sources name has its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/batch_texts.h"
#include "core/engine_texts.h"
#include "core/message_defs.h"
#include "core/message_format.h"
#include "core/message_texts.h"
#include "vml_machine.h"

namespace {

namespace fs = std::filesystem;

struct TextRow {
    long number;
    std::wstring text;
    const char* table;
};

std::vector<TextRow> allTables()
{
    std::vector<TextRow> rows;
    for (long i = 0; i < engOwnMessageTextCount(); ++i)
        rows.push_back({engOwnMessageTexts()[i].id, engOwnMessageTexts()[i].text, "engine"});
    long count = 0;
    const VmlMessageText* machine = vmlMessageTexts(&count);
    for (long i = 0; i < count; ++i)
        rows.push_back({machine[i].code, machine[i].text, "machine"});
    const trxConstLanguageTag* batch = TXBATCH::BatchMessageTexts(&count);
    for (long i = 0; i < count; ++i)
        rows.push_back({batch[i].id, batch[i].text, "shell"});
    return rows;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(MessageTable, EveryNumberTheEngineAcceptsHasExactlyOneText)
{
    std::set<long> defined;
    for (const MessageDefinition& row : msgDefinitions())
        defined.insert(row.number);
    std::map<long, const TextRow*> texts;
    std::map<std::string, long> previous;
    for (const TextRow& row : allTables()) {
        EXPECT_TRUE(defined.count(row.number)) << row.table << " has a text for " << row.number
                                               << ", which no message has";
        EXPECT_TRUE(texts.emplace(row.number, &row).second)
            << row.number << " has a second text in the " << row.table << " table";
        EXPECT_FALSE(row.text.empty()) << row.number;
        // each table descends, as the error-text lookup needs
        if (previous.count(row.table)) {
            EXPECT_LT(row.number, previous[row.table]) << row.table << " table out of order at " << row.number;
        }
        previous[row.table] = row.number;
        // a text with values reads as a sentence without them (a cause, a report without values)
        const std::wstring bare = msgTextWithoutValues(row.text.c_str());
        EXPECT_EQ(bare.find(L'%'), std::wstring::npos) << row.number << ": " << narrow(row.text);
    }
    for (long number : defined)
        EXPECT_TRUE(texts.count(number)) << "message " << number << " has no text";
}

// The engine as it starts binds every row: no message falls back to its number.
TEST(MessageTable, TheStartedEngineBindsEveryRow)
{
    TXBATCH::BatchAddMessageTexts();
    long count = 0;
    const VmlMessageText* machine = vmlMessageTexts(&count);
    std::vector<trxConstLanguageTag> machineRows;
    for (long i = 0; i < count; ++i)
        machineRows.push_back({machine[i].code, machine[i].text});
    langAddMessageTexts(machineRows.data(), count);
    langRegisterBuiltinTexts();
    guiInitErrorMessLanguage(engMessageTexts(), engMessageTextCount(), engMessageInfoTexts(),
                             engMessageInfoTextCount());
    for (const MessageDefinition& row : msgDefinitions())
        EXPECT_NE(langMessageText(row), nullptr) << row.number;
    // the error-text lookup walks them in order and finds each one
    for (const MessageDefinition& row : msgDefinitions())
        EXPECT_NE(langGetErrorText(row.number), nullptr) << row.number;
}

struct NamedConstant {
    std::string name;
    long value;
    std::string file;
};

// Message numbers named in the sources: kMsg..., kVmlErr..., kVmlWarn..., kBatch... with a
// negative value, and the information texts kInfo..., kMsg... and kText... of the GUI
// text range.
std::vector<NamedConstant> namedMessageConstants()
{
    static const std::set<std::string> notMessages = {"kMsgPositionPoint"};
    const std::regex constant(R"(\b(k(?:Msg|Info|Text|VmlErr|VmlWarn|Batch)\w*)\s*=\s*(-?\d+)\b)");
    std::vector<NamedConstant> found;
    for (const char* folder : {"engine", "machine", "shell"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(TX_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                if (line.find("constexpr") == std::string::npos)
                    continue;
                for (std::sregex_iterator m(line.begin(), line.end(), constant), end; m != end; ++m) {
                    const std::string name = (*m)[1];
                    const long value = std::stol((*m)[2]);
                    const bool negative = value <= -2 && name.rfind("kInfo", 0) != 0 && name.rfind("kText", 0) != 0;
                    const bool information = value >= 9000 && value <= 9999 && name.rfind("kBatch", 0) != 0;
                    if ((negative || information) && !notMessages.count(name))
                        found.push_back({name, value, fs::relative(entry.path(), TX_SOURCE_DIR).string()});
                }
            }
        }
    }
    return found;
}

TEST(MessageTable, EveryNamedMessageConstantHasItsText)
{
    langRegisterBuiltinTexts();
    std::map<long, std::wstring> texts;
    for (const TextRow& row : allTables())
        texts[row.number] = row.text;
    const std::vector<NamedConstant> constants = namedMessageConstants();
    EXPECT_GT(constants.size(), 300u) << "the walk found too few constants";
    std::map<std::pair<std::string, long>, std::string> perFile;
    for (const NamedConstant& c : constants) {
        const std::string where = c.name + " = " + std::to_string(c.value) + " in " + c.file;
        if (c.value < 0) {
            // a number the message list does not know is dropped without a word
            EXPECT_NE(msgFindDefinition(c.value), nullptr) << where << " is no message number";
            EXPECT_TRUE(texts.count(c.value)) << where << " has no text";
        } else {
            const std::wstring text = langGetGuiText(c.value) ? langGetGuiText(c.value) : L"";
            EXPECT_NE(text, L"unknown") << where << " has no text";
        }
        // the machine-model library and the shell name a number once; the engine, whose
        // subsystems share numbers by meaning (-2004 for any word value a block refuses),
        // once in a file
        const bool engine = c.file.rfind("engine/", 0) == 0;
        const std::string scope = engine ? c.file : c.file.substr(0, c.file.find('/'));
        const auto [it, fresh] = perFile.emplace(std::make_pair(scope, c.value), c.name);
        EXPECT_TRUE(fresh || it->second == c.name) << where << " is also named " << it->second;
    }
}

} // namespace
