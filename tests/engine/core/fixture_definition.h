// The fixture machine definition (tests/data/fanuc_mill.mch: a FANUC-like milling machine)
// as it is, or with some of its lines changed or added: a test that needs another
// controller or a keyword the fixture does not bind writes its own copy.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gui_files.h"
#include "plat_text.h"

inline std::string fixtureDefinitionPath() { return std::string(TX_TEST_DATA_DIR) + "/fanuc_mill.mch"; }

// The fixture's bytes (code page 932).
inline std::string fixtureDefinitionBytes()
{
    std::ifstream in(fixtureDefinitionPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads the fixture into the engine as a user opens a definition; the reader's status.
inline long openFixtureDefinition() { return guiFileOpenMch(platFromUtf8(fixtureDefinitionPath()).c_str()); }

// The fixture's bytes with each (old line, new line) pair replaced and the extra lines
// appended.
inline std::string fixtureDefinitionWith(const std::vector<std::pair<std::string, std::string>>& replaced,
                                         const std::string& appended = {})
{
    std::string bytes = fixtureDefinitionBytes();
    for (const auto& [from, to] : replaced) {
        const size_t at = bytes.find(from);
        if (at != std::string::npos)
            bytes.replace(at, from.size(), to);
    }
    return bytes + "\n" + appended;
}
