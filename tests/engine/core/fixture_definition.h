// The fixture machine definition with some of its lines changed or added: a test that needs
// another controller or a keyword the fixture does not bind writes its own copy.
#pragma once
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The fixture's bytes (code page 932) with each (old line, new line) pair replaced and the
// extra lines appended.
inline std::string fixtureDefinitionWith(const std::vector<std::pair<std::string, std::string>>& replaced,
                                         const std::string& appended = {})
{
    std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/fanuc_mill.mch", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : replaced) {
        const size_t at = bytes.find(from);
        if (at != std::string::npos)
            bytes.replace(at, from.size(), to);
    }
    return bytes + "\n" + appended;
}
