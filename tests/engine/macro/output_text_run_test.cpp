// Expanded block texts on a real run: with the debugger's trace at level 3 the blocks the run
// executes reach the part-trace file with their expressions replaced by values and the call
// words left out; with the rewritten-program output and kept calls, the main program's blocks
// (the G65 call among them) are queued whole and the called program's not at all.
#include <fstream>

#include "core/path_registry.h"
#include "core/run_options.h"
#include "engine/macro/call_fixture.h"
#include "macro/macro_debug_stack.h"
#include "ncdata/nc_output_block.h"
#include "plat_text.h"

namespace {

const char kProgram[] =
    "O1000\n"
    "#1=5.\n"
    "#2=2.\n"
    "G91 G01 X#1 Y-#2 Z[#1*0.5] F100.\n"
    "G65 P9010 X#1 Y-2.5\n"
    "M30\n"
    "O9010 (MOVE)\n"
    "G00 X#24 Y-#25\n"
    "M99\n";

class OutputTextRun : public MacroCallTest {
protected:
    void TearDown() override
    {
        guiMdbgClosePartTrace();
        guiMdbgSetTrace(0);
        runOptions().optOutputs = 0;
        ncFreeOutputLines();
        MacroCallTest::TearDown();
    }
    std::vector<std::string> partTraceLines()
    {
        std::ifstream in(platToUtf8(tracePath_), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.find('\r')));
        return lines;
    }
    const std::wstring tracePath_ = tempFolder_ + L"part-trace.txt";
};

} // namespace

TEST_F(OutputTextRun, TraceWritesTheExecutedBlocksWithTheirValues)
{
    pathSetName(kPathText, 0, tracePath_.c_str(), kPathSetPath);
    guiMdbgSetTrace(3);
    ASSERT_EQ(guiMdbgOpenPartTrace(), 0);
    run(kProgram);
    guiMdbgClosePartTrace();
    const std::vector<std::string> expected = {
        "G91 G01 X5. Y-2. Z2.5 F100.", // the move, its expressions as values
        "G00 X5. Y2.5",                // in place of the call; minus minus gives plus
        "M30",
    };
    EXPECT_EQ(partTraceLines(), expected);
}

TEST_F(OutputTextRun, KeptCallsQueueTheMainProgramWhole)
{
    runOptions().optOutputs = kOptZ | kOptNoCallMacro;
    run(kProgram);
    std::vector<std::wstring> queued;
    for (const OutputLineRecord* r = ncOutputLines(); r; r = r->next.get())
        queued.insert(queued.begin(), r->text); // the list holds the newest first
    const std::vector<std::wstring> expected = {L"O1000", L"G91 G01 X5. Y-2. Z2.5 F100.", L"G65 P9010 X5. Y-2.5", L"M30"};
    EXPECT_EQ(queued, expected);
}

// The rewritten program a run queues for the optimiser is flat: no call words, no program
// numbers, none of the program's own statements, every variable and expression at its value.
TEST_F(OutputTextRun, TheRewrittenProgramIsFlat)
{
    const char program[] =
        "O1000\n"
        "#24=78.97809\n"
        "#25=47.765\n"
        "#9=150.\n"
        "N10 #1=2\n"
        "G01 X110. F1200. (FACE)\n"
        "G00 X#24 Y-#25\n"
        "G01 Z[#9/10.] F#9\n"
        "G01 X[#24+SIN[0]] Y-[2.5]\n"
        "WHILE[#1GT0]DO1\n"
        "#1=#1-1\n"
        "END1\n"
        "G00 X10. M98 P9020\n"
        "G65 P9010 X1.\n"
        "M30\n"
        "O9010 (BOLT CIRCLE)\n"
        "G00 X#24\n"
        "M99\n"
        "O9020\n"
        "G00 Z1.\n"
        "M99\n";
    runOptions().optOutputs = kOptZ;
    run(program);
    std::vector<std::wstring> queued;
    for (const OutputLineRecord* r = ncOutputLines(); r; r = r->next.get())
        queued.insert(queued.begin(), r->text);
    // a block of statements alone, and a header entered by a call, write nothing; the
    // words a call removes leave their blanks
    const std::vector<std::wstring> expected = {
        L"G01 X110. F1200. (FACE)", L"G00 X78.978 Y-47.765", L"G01 Z15. F150.", L"G01 X78.978 Y-2.5",
        L"G00 X10. ",               L"G00 Z1.",              L"G00 X1.",         L"M30"};
    EXPECT_EQ(queued, expected);
}

TEST_F(OutputTextRun, APartTraceWithoutAPathIsRefused)
{
    pathSetName(kPathText, 0, L"", kPathEmptyPath);
    EXPECT_EQ(guiMdbgOpenPartTrace(), -1);
    pathSetName(kPathText, 0, (tempFolder_ + L"missing/folder/trace.txt").c_str(), kPathSetPath);
    EXPECT_EQ(guiMdbgOpenPartTrace(), -1);
}

TEST_F(OutputTextRun, MessagesReachThePartTraceBelowLevelThree)
{
    pathSetName(kPathText, 0, tracePath_.c_str(), kPathSetPath);
    for (int16_t level : {1, 3}) {
        guiMdbgSetTrace(level);
        ASSERT_EQ(guiMdbgOpenPartTrace(), 0);
        msgReport(0, 0, 0, 0, std::wstring(L"TRACE NOTE"));
        guiMdbgClosePartTrace();
        EXPECT_EQ(partTraceLines(), level < 3 ? std::vector<std::string>{"TRACE NOTE"} : std::vector<std::string>{})
            << level;
    }
    guiMdbgSetTrace(0);
    ASSERT_EQ(guiMdbgOpenPartTrace(), 0);
    msgReport(0, 0, 0, 0, std::wstring(L"TRACE NOTE"));
    guiMdbgResetPartTrace(); // trace is off: the file stays as it is
    guiMdbgClosePartTrace();
    EXPECT_TRUE(partTraceLines().empty()) << "nothing is traced while trace is off";
}
