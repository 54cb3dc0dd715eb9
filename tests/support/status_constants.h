// Checks a library's status rows against the status constants its sources declare: the rows
// give every value one name and every name one value, and no source declares a row's name
// again or gives a value a second name. Status constants are the negative `long` constants
// and the negative message numbers (kMsg...) of any integer type; other negative constants
// (an index, a kind, a mode) are no statuses.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

struct StatusDeclaration {
    std::string name;
    long value;
    std::string where;
};

// The status constants declared under folder (relative to the source tree), skipping files.
inline std::vector<StatusDeclaration> statusDeclarations(const std::string& folder,
                                                        const std::set<std::string>& skipped)
{
    namespace fs = std::filesystem;
    const std::regex declaration(R"(^\s*(?:static\s+)?(?:inline\s+)?constexpr\s+(long|int|int32_t)\s+k)");
    const std::regex constant(R"(\b(k\w+)\s*=\s*(-\d+)\s*[,;])");
    std::vector<StatusDeclaration> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TX_SOURCE_DIR) / folder)) {
        const std::string ext = entry.path().extension().string();
        const std::string relative = fs::relative(entry.path(), TX_SOURCE_DIR).string();
        if ((ext != ".h" && ext != ".cpp") || skipped.count(relative))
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
                    continue;
                found.push_back({name, std::stol((*m)[2]), relative + ":" + std::to_string(number)});
            }
        }
    }
    return found;
}

// Fails for a value with two names or a name with two values, in the rows or the sources.
template <typename Row, std::size_t N>
void expectOneNamePerValue(const Row (&rows)[N], const std::vector<StatusDeclaration>& declarations,
                           const char* rowsFile)
{
    std::map<long, std::string> nameOf;
    std::map<std::string, long> valueOf;
    std::set<std::string> rowNames;
    for (const Row& row : rows) {
        EXPECT_LT(row.value, 0) << row.name << ": a status is negative";
        const auto [v, newValue] = nameOf.emplace(row.value, row.name);
        EXPECT_TRUE(newValue) << row.value << " is both " << v->second << " and " << row.name;
        const auto [n, newName] = valueOf.emplace(row.name, row.value);
        EXPECT_TRUE(newName) << row.name << " is both " << n->second << " and " << row.value;
        rowNames.insert(row.name);
    }
    for (const StatusDeclaration& d : declarations) {
        if (rowNames.count(d.name)) {
            ADD_FAILURE() << d.where << " declares " << d.name << " again: its row is in " << rowsFile;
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

// Fails where the generated rows differ from the rows file's (the header is stale).
template <typename Row, std::size_t N, std::size_t M>
void expectGeneratedRowsMatch(const Row (&fileRows)[N], const Row (&generated)[M])
{
    ASSERT_EQ(N, M) << "run scripts/gen-status-codes after editing the rows";
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_STREQ(fileRows[i].name, generated[i].name) << "row " << i;
        EXPECT_EQ(fileRows[i].value, generated[i].value) << fileRows[i].name;
        EXPECT_EQ(fileRows[i].posted, generated[i].posted) << fileRows[i].name;
    }
}
