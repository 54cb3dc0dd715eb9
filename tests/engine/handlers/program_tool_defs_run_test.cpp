// Tool declarations in a program's comments: the search pass of a reset writes the program's
// tool file from the tool library (first declaration of a number, first library line of
// the name and diameter), appends the library's offset lines and reports what it cannot find.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/message_list.h"
#include "engine/handlers/program_run_fixture.h"
#include "plat_text.h"
#include "tools/channel_tools.h"
#include "txl_magazine.h"

namespace {

constexpr long kMsgNoLibraryTool = -3934;

const char* const kLibrary = "# tool library\r\n"
                             "T$FLAT10 FLAT 8.0 50.0 0.0\r\n"
                             "T$FLAT10 FLAT 10.0 50.0 0.0\r\n"
                             "T$FLAT10 FLAT 10.0 60.0 0.0\r\n"
                             "T$BALL BALL 0.0 40.0 0.0\r\n"
                             "T$BALL BALL 10.0 40.0 0.0\r\n"
                             "/ holder line\r\n"
                             "D1 5.0\r\n"
                             "H1 100.0\r\n";

class ProgramToolDefinitions : public ProgramRun {
protected:
    void loadWithLibrary(const std::string& libraryPath)
    {
        loadMachine("TOOLDB  " + libraryPath + "\nAUTOCREATE_ATCFILE  FORMED_COMMENT  T\n");
    }
    // Resets the program as a user does, which runs the search pass; the tool file's path.
    // A tool file of that name may be there before.
    std::filesystem::path reset(const std::string& program, const char* earlierToolFile = nullptr)
    {
        const std::wstring path = writeFile(program);
        std::filesystem::path tol(platToUtf8(path));
        tol.replace_extension(".tol");
        files_.push_back(platFromUtf8(tol.string()));
        if (earlierToolFile)
            std::ofstream(tol, std::ios::binary) << earlierToolFile;
        EXPECT_EQ(prgOpenProgram(path.c_str()), 0);
        msgRebuildFilteredList(0);
        treset_sw(0);
        return tol;
    }
    static std::string contentOf(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static long locationOf(long code)
    {
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == code)
                return n->msg.location;
        return -1;
    }
};

TEST_F(ProgramToolDefinitions, DeclarationsBecomeTheProgramsToolFile)
{
    loadWithLibrary(platToUtf8(writeFile(kLibrary, L"lib-")));
    const std::filesystem::path tol = reset("(ATCDEF T5 FLAT10 DIA = 10)\n"
                                            "(ATCDEF T5 BALL DIA = 10)\n" // a second T5 is ignored
                                            "(ATCDEF T6 BALL DIA=10)\n"   // one item: diameter 0
                                            "(ATCDEF T7 NOSUCH DIA = 4)\n"
                                            "G90G00X0Y0Z0\nM30\n");
    EXPECT_EQ(contentOf(tol), "T5 FLAT 10.0 50.0 0.0 #T$FLAT10 \r\n"
                              "T6 BALL 0.0 40.0 0.0 #T$BALL \r\n"
                              "/ holder line\r\nD1 5.0\r\nH1 100.0\r\n");
    EXPECT_EQ(timesReported(kMsgNoLibraryTool), 1);
    EXPECT_EQ(locationOf(kMsgNoLibraryTool), msgLocation(66, 0));
    tagToolMagazine* magazine = toolChannelRecord(0).magazine;
    ASSERT_NE(magazine, nullptr);
    EXPECT_NE(txlExistToolList(magazine, 5, L'T'), nullptr) << "the file is the channel's tool file";
}

// The new file replaces one of the same name only once it is written.
TEST_F(ProgramToolDefinitions, AnEarlierFileOfTheSameNameIsReplaced)
{
    loadWithLibrary(platToUtf8(writeFile(kLibrary, L"lib-")));
    const std::filesystem::path tol = reset("(ATCDEF T5 FLAT10 DIA = 10)\nM30\n", "T1 OLD 1.0\r\n");
    EXPECT_EQ(contentOf(tol).rfind("T5 FLAT 10.0 50.0 0.0 #T$FLAT10 \r\n", 0), 0u);
}

TEST_F(ProgramToolDefinitions, MissingLibraryIsReported)
{
    const std::wstring library = writeFile(kLibrary, L"lib-");
    loadWithLibrary(platToUtf8(library));
    std::filesystem::remove(platToUtf8(library));
    const std::filesystem::path tol = reset("(ATCDEF T5 FLAT10 DIA = 10)\nM30\n");
    EXPECT_EQ(locationOf(kEngErrNoFile), msgLocation(290, 0));
    EXPECT_EQ(timesReported(kMsgNoLibraryTool), 0);
    EXPECT_EQ(contentOf(tol), "");
}

// A library line longer than a line buffer is cut, not run over.
TEST_F(ProgramToolDefinitions, LongLibraryLinesAreCut)
{
    const std::string longTail(600, 'x');
    loadWithLibrary(platToUtf8(writeFile("T$LONG FLAT 0.0 " + longTail + "\r\nD2 " + longTail + "\r\n", L"lib-")));
    const std::filesystem::path tol = reset("(ATCDEF T9 LONG)\nM30\n");
    const std::string text = contentOf(tol);
    EXPECT_EQ(text.rfind("T9 FLAT 0.0 x", 0), 0u);
    EXPECT_LT(text.size(), 600u);
}

} // namespace
