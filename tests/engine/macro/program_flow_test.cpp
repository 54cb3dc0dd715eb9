#include <cwctype>

#include "engine/macro/block_statements.h"
#include "engine/macro/macro_fixture.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "session/run_driver.h"

namespace {

std::vector<std::wstring> g_ran;

// Block parser stand-in that keeps the blocks it was given.
long statementParser(long, const wchar_t* text, InsertedBlock&)
{
    g_ran.push_back(text);
    if (g_ran.size() > 2000) // a runaway loop stops the run instead of the test
        return msgReport(-2004, 0, msgLocation(12, 3), 0);
    offerBlockStatements(text);
    return 0;
}

class ProgramFlowTest : public MacroTest {
protected:
    void SetUp() override
    {
        MacroTest::SetUp();
        cncSetClassFactory(cncFanucClassFactory);
        cncSelectDefaultController();
        cncInitialise();
        cncFullReset();
        cncSelection().ncBlockParseCallback = statementParser;
        g_ran.clear();
    }
    double variable(long number)
    {
        vardats v;
        cncReadVariable(&v, number);
        return v.kind ? v.value : -1.0;
    }
    // Sequence numbers of the blocks run, in order.
    static std::vector<int> sequenceTrail()
    {
        std::vector<int> out;
        for (const std::wstring& b : g_ran)
            if (!b.empty() && b[0] == L'N')
                out.push_back(std::stoi(b.substr(1)));
        return out;
    }
};

TEST_F(ProgramFlowTest, WhileLoopRunsUntilTheConditionFails)
{
    loadProgram("#1=0\nWHILE[#1LT3]DO1\n#1=#1+1\n#2=#2+#1\nEND1\n#3=7\nM30\n");
    contexec();
    EXPECT_EQ(variable(1), 3.0);
    EXPECT_EQ(variable(2), 6.0);
    EXPECT_EQ(variable(3), 7.0);
}

TEST_F(ProgramFlowTest, FalseWhileSkipsTheBody)
{
    loadProgram("WHILE[1EQ2]DO1\n#1=1\nEND1\n#2=2\nM30\n");
    contexec();
    EXPECT_EQ(variable(1), -1.0);
    EXPECT_EQ(variable(2), 2.0);
}

TEST_F(ProgramFlowTest, NestedLoopsAndTheSixthLoopIsRefused)
{
    loadProgram("#3=0\n#1=0\nWHILE[#1LT2]DO1\n#1=#1+1\n#2=0\nWHILE[#2LT3]DO2\n#2=#2+1\n#3=#3+1\nEND2\nEND1\nM30\n");
    contexec();
    EXPECT_EQ(variable(3), 6.0);

    cncFullReset();
    std::string program;
    for (int i = 1; i <= 6; ++i)
        program += "WHILE[1]DO" + std::to_string(i) + "\n";
    for (int i = 6; i >= 1; --i)
        program += "END" + std::to_string(i) + "\n";
    program += "M30\n";
    loadProgram(program);
    messageCodes();
    contexec();
    const std::vector<long> codes = messageCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgTooManyLoops), codes.end());
}

TEST_F(ProgramFlowTest, GotoJumpsForwardAndBackward)
{
    loadProgram("N1 #1=0\nN2 #1=#1+1\nN3 IF[#1EQ1]GOTO5\nN4 #2=4\nN5 IF[#1LT3]GOTO2\nN6 M30\n");
    contexec();
    EXPECT_EQ(variable(1), 3.0);
    EXPECT_EQ(variable(2), 4.0); // N4 runs on the second and third pass only
    EXPECT_EQ(sequenceTrail(), (std::vector<int>{1, 2, 3, 5, 2, 3, 4, 5, 2, 3, 4, 5, 6}));
}

TEST_F(ProgramFlowTest, GotoTakesTheNearestNumberAheadElseTheFirstFromTheTop)
{
    // N7 twice: the forward jump lands on the first, and so does the jump back from N8
    loadProgram("N1 #1=#1+1\nN2 IF[#1EQ1]GOTO7\nN3 #3=1\nN7 #2=#2+1\nN4 IF[#1LT2]GOTO1\n"
                "N7 #2=#2+100\nN8 IF[#2LT200]GOTO7\nN9 M30\n");
    contexec();
    EXPECT_EQ(variable(2), 203.0);
    EXPECT_EQ(sequenceTrail(), (std::vector<int>{1, 2, 7, 4, 1, 2, 3, 7, 4, 7, 8, 7, 4, 7, 8, 9}));
}

TEST_F(ProgramFlowTest, GotoFindsTheNumbersOfTheProgramLoadedSinceTheLastJump)
{
    // the same length, the numbers on other blocks: a jump must not land where N2 was
    loadProgram("N0 #1=0\nN1 #1=#1+1\nN2 IF[#1LT3]GOTO1\nN3 M30\n");
    contexec();
    g_ran.clear();
    cncFullReset();
    loadProgram("N0 #1=0\nN2 #1=#1+1\nN1 IF[#1LT9]GOTO2\nN3 M30\n");
    contexec();
    EXPECT_EQ(variable(1), 9.0);
    EXPECT_EQ(g_ran.size(), 20u); // N0, nine passes over N2 and N1, N3
}

TEST_F(ProgramFlowTest, GotoStaysInTheProgramItRunsIn)
{
    // O2 jumps back to its own N4, not to the N4 of O1 above it; its GOTO 6 finds no N6,
    // since the only one stands in O1
    loadProgram("O1\nN4 #9=99\nM98 P2\nN6 #8=1\nM30\nO2\nN4 #1=#1+1\nN5 IF[#1LT3]GOTO4\nGOTO6\nM99\n");
    messageCodes();
    contexec();
    EXPECT_EQ(variable(1), 3.0);
    EXPECT_EQ(variable(9), 99.0) << "O1's N4 ran once";
    const std::vector<long> codes = messageCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgNoSequence), codes.end());
}

TEST_F(ProgramFlowTest, FlowErrorsAreReported)
{
    struct Case {
        const char* program;
        long message;
    } cases[] = {
        {"WHILE[1]DO1\n#1=1\nM30\n", kMsgMacroNoEnd},
        {"GOTO99\nM30\n", kMsgNoSequence},
        {"END1\nM30\n", kMsgEndWithoutLoop},
        {"WHILE[1]\nM30\n", kMsgMacroWhileWithoutDo},
    };
    for (const Case& c : cases) {
        cncFullReset();
        loadProgram(c.program);
        messageCodes();
        contexec();
        const std::vector<long> codes = messageCodes();
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.message), codes.end()) << c.program;
    }
}

TEST_F(ProgramFlowTest, JumpOutOfALoopDropsIt)
{
    loadProgram("N1 #1=0\nN2 WHILE[1]DO1\nN3 #1=#1+1\nN4 IF[#1GE2]GOTO6\nN5 END1\nN6 #2=1\nN7 M30\n");
    contexec();
    EXPECT_EQ(variable(1), 2.0);
    EXPECT_EQ(ncFlowLevel().openLoops, 0);
}

} // namespace
