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
