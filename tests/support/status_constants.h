// Checks a library's status rows against the status constants its sources declare: the rows
// give every value one name and every name one value, and no source declares a row's name
// again, declares one name in two places or gives a value a second name. Status constants are
// the negative `long` constants, the negative message numbers (kMsg...) of any integer type
// and the negative members of a `long` result or status enum; other negative constants (an
// index, a kind, a mode, a request) are no statuses. A FAMILY row's value is one family's own:
// it is unique within that family and gives no library-wide value a second name. The sources
// return names, never bare negative numbers.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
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
    const std::regex statusEnum(R"(^\s*enum\s+(?:class\s+)?\w*(?:Result|Status|Error)\s*:\s*long\b)");
    const std::regex constant(R"(\b(k\w+)\s*=\s*(-\d+)\s*[,;]?)");
    std::vector<StatusDeclaration> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TX_SOURCE_DIR) / folder)) {
        const std::string ext = entry.path().extension().string();
        const std::string relative = fs::relative(entry.path(), TX_SOURCE_DIR).string();
        if ((ext != ".h" && ext != ".cpp") || skipped.count(relative))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        bool inStatusEnum = false;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch type;
            inStatusEnum = inStatusEnum || std::regex_search(line, statusEnum);
            const bool enumMember = inStatusEnum;
            if (inStatusEnum && line.find('}') != std::string::npos)
                inStatusEnum = false;
            if (!enumMember && !std::regex_search(line, type, declaration))
                continue;
            for (std::sregex_iterator m(line.begin(), line.end(), constant), end; m != end; ++m) {
                const std::string name = (*m)[1];
                if (!enumMember && type[1] != "long" && name.rfind("kMsg", 0) != 0)
                    continue;
                found.push_back({name, std::stol((*m)[2]), relative + ":" + std::to_string(number)});
            }
        }
    }
    return found;
}

// A row's family: empty for a library-wide status (and in tables without families).
template <typename Row>
std::string statusFamily(const Row& row)
{
    if constexpr (requires { row.family; })
        return row.family;
    else
        return {};
}

// Fails for a value with two names or a name with two values, in the rows or the sources, and
// for a status name the sources declare in two places.
template <typename Row, std::size_t N>
void expectOneNamePerValue(const Row (&rows)[N], const std::vector<StatusDeclaration>& declarations,
                           const char* rowsFile)
{
    std::map<std::pair<std::string, long>, std::string> nameOf; // by family ("" library-wide) and value
    std::map<std::string, long> valueOf;
    std::set<std::string> rowNames;
    for (const Row& row : rows) {
        EXPECT_LT(row.value, 0) << row.name << ": a status is negative";
        const auto [v, newValue] = nameOf.emplace(std::pair{statusFamily(row), row.value}, row.name);
        EXPECT_TRUE(newValue) << row.value << " is both " << v->second << " and " << row.name;
        const auto [n, newName] = valueOf.emplace(row.name, row.value);
        EXPECT_TRUE(newName) << row.name << " is both " << n->second << " and " << row.value;
        rowNames.insert(row.name);
    }
    std::map<std::string, std::string> declaredAt;
    for (const StatusDeclaration& d : declarations) {
        const auto [first, once] = declaredAt.emplace(d.name, d.where);
        EXPECT_TRUE(once) << d.name << " is declared twice: " << first->second << " and " << d.where;
        if (rowNames.count(d.name)) {
            ADD_FAILURE() << d.where << " declares " << d.name << " again: its row is in " << rowsFile;
            continue;
        }
        const auto [v, newValue] = nameOf.emplace(std::pair{std::string(), d.value}, d.name);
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
        EXPECT_EQ(statusFamily(fileRows[i]), statusFamily(generated[i])) << fileRows[i].name;
    }
}

// A source line that returns a bare negative number: `return -N;` or a conditional whose
// status branch is one (`return ok ? 0 : -N;`). A branch beside a positive number is a sign
// or a code of its own (`c ? 1 : -1`), and a conditional nested in parentheses is a value
// (`c > e ? 1 : (c < -e ? -1 : 0)`), not a status. Library code returns names.
inline bool returnsBareNegative(const std::string& line)
{
    static const std::regex bare(R"(\breturn\s+-\d)");
    static const std::regex elseBranch(R"(\breturn\b[^;]*\?\s*([^:;?]+?)\s*:\s*-\d[\d.]*\s*;)");
    static const std::regex thenBranch(R"(\breturn\b[^;]*\?\s*-\d[\d.]*\s*:\s*([^;]+?)\s*;)");
    static const std::regex positiveNumber(R"(^\+?[1-9]\d*(\.\d*)?$)");
    const std::string code = line.substr(0, line.find("//"));
    if (std::regex_search(code, bare))
        return true;
    std::smatch m;
    if (!std::regex_search(code, m, elseBranch) && !std::regex_search(code, m, thenBranch))
        return false;
    const std::string other = m[1].str();
    const auto opened = std::count(other.begin(), other.end(), '('), closed = std::count(other.begin(), other.end(), ')');
    return !std::regex_match(other, positiveNumber) && closed <= opened;
}

// Fails for every source line under folder that returns a bare negative number.
inline void expectNoBareNegativeReturns(const std::string& folder)
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TX_SOURCE_DIR) / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_FALSE(returnsBareNegative(line))
                << fs::relative(entry.path(), TX_SOURCE_DIR).string() << ":" << number << ": " << line;
    }
}
