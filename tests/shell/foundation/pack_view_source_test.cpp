// The shell reads and fills the engine's parameter block only through named views: beside each
// call's declaration (engine/include/gui_*_views.h), or beside the dialog that passes a block
// of its own (a *_views.h header). A bare position such as block.ints[7] reads a wrong field
// without a compile error when one index is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// An element of one of the block's arrays taken by position, through an object or a pointer.
bool readsBlockByPosition(const std::string& line)
{
    static const std::regex position(R"((\.|->)\s*(leadInts|ints|dbls|texts|paths|flags|trailDbls)\s*\[)");
    const std::string code = line.substr(0, line.find("//"));
    return std::regex_search(code, position);
}

TEST(PackViews, BarePositionsAreSeenInObjectsAndPointers)
{
    const struct {
        const char* line;
        bool bare;
    } cases[] = {
        {"    block.ints[7] = 1;", true},
        {"    x = p->trailDbls[axis];", true},
        {"    TxCopyToField(name, block.texts [0], n);", true},
        {"    if (params.leadInts[3] > 0)", true},
        {"    item.shape() = kBox;", false},
        {"    int ints[4];", false},
        {"    guiCall(&block); // was block.dbls[2]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readsBlockByPosition(c.line), c.bare) << c.line;
}

TEST(PackViews, NoShellSourceReadsTheBlockByPosition)
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TX_SOURCE_DIR) / "shell")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        const std::string relative = fs::relative(entry.path(), TX_SOURCE_DIR).string();
        if (entry.path().filename().string().ends_with("_views.h"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_FALSE(readsBlockByPosition(line)) << relative << ":" << number << ": " << line;
    }
}

} // namespace
