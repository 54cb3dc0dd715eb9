// The FANUC 7M hook through the run driver on a 7M machine: R statements, L calls in
// hundreds, cycles run as programs 8100-8900, and the DWELL7MJUMP jump.
#include <string>
#include <vector>

#include "controllers/fanuc7m_hook.h"
#include "core/macro_value_record.h"
#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "gui_files.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"

namespace {

// Runs short 7M programs through the engine and checks the R registers, block words and messages
// they leave. SetUp loads the 7M machine definition, which has to select hookFanuc7M or the test
// stops there. run() writes the program to a file, opens it, resets the channel and steps contexec
// to the main program's end. r() then reads a register as a controller variable, so R1 is variable
// 1.
class Fanuc7MRun : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const std::string path = std::string(TX_TEST_DATA_DIR) + "/fanuc_7m.mch";
        ASSERT_EQ(guiFileOpenMch(platFromUtf8(path).c_str()), 0);
        ASSERT_EQ(cncSelection().cncDialectHook, hookFanuc7M);
    }
    void run(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        msgRebuildFilteredList(0);
        // The limit of four calls ends the loop even when a faulty program never sets
        // mainProgramEnded.
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
    }
    static double r(long index)
    {
        vardats v;
        cncReadVariable(&v, index);
        return v.value;
    }
};

TEST_F(Fanuc7MRun, RStatementsAssignAndAccumulate)
{
    // One digit names the register and the rest is the value: R425 is R4=25, R15 is R1=5, R27 is
    // R2=7. XR1+R2 gives X the 5 first and then stores 5+7=12 in R1.
    run("O1\nR3-25\nR425\nR15\nR27\nG00 XR1+R2\nR5+25\nM30\n");
    EXPECT_EQ(r(3), -25.0);
    EXPECT_EQ(r(4), 25.0);
    EXPECT_EQ(r(5), 25.0);
    EXPECT_EQ(r(1), 12.0) << "R2 added into R1";
    // R values count least input increments, as digits written without a point do
    EXPECT_DOUBLE_EQ(ncBlockWords().at(L'X').value, 0.005) << "the address took R1 before the change";
    EXPECT_TRUE(allMessageCodes().empty());
    vardats v;
    for (long number : {10L, -1L}) {
        cncReadVariable(&v, number);
        EXPECT_EQ(v.kind, 0) << number;
    }
}

TEST_F(Fanuc7MRun, AnRWithoutItsDigitIsNoStatement)
{
    // X stands where the register digit belongs, so the hook returns the position it was given and
    // outcome 0.
    wchar_t text[] = L"RX-5";
    EXPECT_EQ(cncExecuteStatement(text, nullptr, 0), text);
    EXPECT_EQ(ncStatement().ncStatementOutcome, 0);
    wchar_t term[] = L"-R4";
    StatementValue value;
    cncFullReset();
    // R46 stores 6 in R4, the register the term "-R4" reads next.
    run("O1\nR46\nM30\n");
    EXPECT_EQ(static_cast<wchar_t*>(cncExecuteStatement(term, &value, 1)), term + 3);
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeRValue);
    EXPECT_EQ(value.value, -6.0);
    EXPECT_EQ(r(4), 6.0);
}

TEST_F(Fanuc7MRun, LCallsRunTheirProgramTheirCountOfTimes)
{
    // L8203 splits into program 8200 and count 03. R1 starts at 0 and R9 holds 1, so each pass of
    // FR1+R9 adds 1.
    run("O1\nR10\nR91\nL8203\nM30\nO8200\nFR1+R9\nM99\n");
    EXPECT_EQ(r(1), 3.0);
    run("O1\nR10\nR91\nL82\nL8200\nM30\nO8200\nFR1+R9\nM99\n");
    EXPECT_EQ(r(1), 1.0) << "L82 calls once, L8200 calls nothing";
}

TEST_F(Fanuc7MRun, ACycleCallsItsProgramAfterAxisBlocksOnly)
{
    // X10. and Y5. each call program 8100. Its own G00Z5. must not call it again, and X0 after G80
    // calls nothing, so R2 ends at 2.
    run("O1\nR20\nR30\nR91\nG90G00X0Y0Z10.\nG81\nF100\nG00X10.\nY5.\nG80\nX0\nM30\n"
        "O8100\nG00Z5.\nSR2+R9\nM99\nO8000\nSR3+R9\nM99\n");
    EXPECT_EQ(r(2), 2.0) << "two axis blocks, not the F block nor the cycle program's own";
    EXPECT_EQ(r(3), 1.0) << "G80 calls program 8000 once";
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
}

TEST_F(Fanuc7MRun, DwellJumpGoesToTheThousandsBlockUnlessKExceedsJ)
{
    struct Case {
        const char* words;
        double counted;
    } cases[] = {{"I5.", 1.0}, {"I5.J2.K3.", 2.0}, {"I5.J3.K3.", 1.0}};
    for (const Case& c : cases) {
        // I5. jumps to N5000 and skips the first FR1+R9, which leaves R1 at 1. With J2.K3. there
        // is no jump, both blocks run and R1 is 2. Equal J and K still jump.
        run(std::string("O1\nR10\nR91\nG04") + c.words + "\nFR1+R9\nN5000FR1+R9\nM30\n");
        EXPECT_EQ(r(1), c.counted) << c.words;
    }
    // I7. asks for N7000, which this program does not have.
    run("O1\nG04I7.\nM30\n");
    EXPECT_EQ(allMessageCodes(), std::vector<long>{-2516});
}

TEST_F(Fanuc7MRun, TheFullTraceShowsTheBlocksThatCallACycleProgram)
{
    ASSERT_EQ(prgOpenProgram(writeFile("O1\nG90G00X0Y0Z10.\nG81\nF100\nG00X10.\nG80\nM30\n"
                                       "O8100\nG00Z5.\nM99\nO8000\nM99\n")
                                 .c_str()),
              0);
    treset_sw(0);
    // The level is raised after the reset and lowered after the loop, so it covers just the
    // contexec calls.
    engRunState().ncTraceLevel = 2;
    msgRebuildFilteredList(0);
    for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
        contexec();
    engRunState().ncTraceLevel = 0;
    auto traced = [](const wchar_t* block) {
        int times = 0;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == 0 && std::wstring(n->msg.text).find(block) != std::wstring::npos)
                ++times;
        return times;
    };
    EXPECT_EQ(traced(L"G00X10."), 1) << "before program 8100 is called";
    EXPECT_EQ(traced(L"G80"), 1) << "before program 8000 is called";
    EXPECT_EQ(traced(L"F100"), 0) << "a block that calls nothing is not traced by the cycle";
}

TEST_F(Fanuc7MRun, AProgramEndOutsideTheMainProgramIsReportedAtTheHooksLocation)
{
    ASSERT_EQ(prgOpenProgram(writeFile("L100\nM99\n").c_str()), 0);
    treset_sw(0);
    // The program is under way before its number is changed, and the second blockexec then meets
    // M99.
    blockexec();
    ncCurrentProgramNumber() = 200; // as after a jump out of the main program's text
    msgRebuildFilteredList(0);
    blockexec();
    MessageNode* n = msgList() ? msgList()->first : nullptr;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->msg.code, kMsgReturnOutsideMain);
    EXPECT_EQ(n->msg.location, msgLocation(27, 0));
}

} // namespace
