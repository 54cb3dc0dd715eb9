/*
 * Checks where a pending report line ends up. Each test puts text in the shared buffer behind
 * ncPendingMessageText() and calls runlogWriteLine(), which sends it to the report file or, by a
 * switch, to the message list. A successful write to the file empties the buffer, a failed one
 * keeps it.
 */
#include <fstream>
#include <sstream>

#include "core/message_list.h"
#include "core/run_options.h"
#include "core/run_report.h"
#include "engine/core/engine_fixture.h"

namespace {

class RunReportTest : public EngineTest {
protected:
    std::string read(const std::wstring& path)
    {
        // Binary mode leaves \r\n untranslated, so the expectations check the exact line ends.
        std::ifstream in(platToUtf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(RunReportTest, LinesGoToTheReportFileOrToTheMessages)
{
    // The file starts with a line of its own, which shows that writing appends instead of
    // truncating.
    const std::wstring path = writeFile("first\r\n", L"report-");
    runlogSetReportPath(path.c_str());
    ncPendingMessageText() = L"T1 12.5";
    EXPECT_EQ(runlogWriteLine(), 0);
    EXPECT_TRUE(ncPendingMessageText().empty());
    EXPECT_EQ(runlogReopen(), 0); // a reader now sees what was written
    EXPECT_EQ(read(path), "first\r\nT1 12.5\r\n");

    // Bit 0x1 diverts the line to the messages; the file must still hold two lines after closing.
    runOptions().reportSwitches = 0x1;
    ncPendingMessageText() = L"to messages";
    EXPECT_EQ(runlogWriteLine(), 0);
    EXPECT_STREQ(guiGetMessage(0)->text, L"to messages");
    runlogClose();
    EXPECT_EQ(read(path), "first\r\nT1 12.5\r\n");
}

TEST_F(RunReportTest, ALineThatCannotBeWrittenStaysInTheBuffer)
{
    runlogSetReportPath((tempFolder_ + L"no-such-folder/report.txt").c_str());
    ncPendingMessageText() = L"kept";
    EXPECT_EQ(runlogWriteLine(), kEngErrOpen);
    EXPECT_EQ(ncPendingMessageText(), L"kept");
    // The failed write left the text pending, so it is dropped here by hand.
    ncPendingMessageText().clear();
    runlogSetReportPath(nullptr);
}

TEST_F(RunReportTest, EngineEndKeepsCopiesOfTheLogAndReport)
{
    const std::wstring log = writeFile("", L"log-");
    const std::wstring report = writeFile("", L"report-");
    guiSetLogFileName(log.c_str());
    runlogSetReportPath(report.c_str());
    msgReport(0, 0, 0, kMsgNoBlockPosition, L"logged");
    ncPendingMessageText() = L"reported";
    runlogWriteLine();
    // Ending the engine leaves the copies last.log and last.txt in the temporary folder.
    guiTermDll();
    EXPECT_EQ(read(tempFolder_ + L"last.log"), "logged\r\n");
    EXPECT_EQ(read(tempFolder_ + L"last.txt"), "reported\r\n");
    platRemoveFile((tempFolder_ + L"last.log").c_str());
    platRemoveFile((tempFolder_ + L"last.txt").c_str());
    runlogSetReportPath(nullptr);
    guiSetLogFileName(nullptr);
    ASSERT_EQ(guiInitDll(1), 0); // the fixture ends the engine again
}

} // namespace
