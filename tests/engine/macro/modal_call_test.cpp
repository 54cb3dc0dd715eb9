// Modal macro calls end to end: G66 calls after each move, G66.1 at once and for every
// block, G67 stops them; both served by the controller object and by the FANUC hook.
#include "controllers/fanuc_dispatcher.h"
#include "engine/macro/call_fixture.h"
#include "macro/modal_calls.h"

namespace {

class ModalCallTest : public MacroCallTest, public ::testing::WithParamInterface<bool> {
protected:
    bool preferHook() const override { return GetParam(); }
    std::string extraDefinition() const override { return "CALL_MODAL_G661     G66.1\n"; }
};

TEST_P(ModalCallTest, ServedByTheDialectTheSelectionChose)
{
    EXPECT_EQ(cncSelection().cncDialectHook != nullptr, GetParam());
    EXPECT_EQ(cncGetClassObject() != nullptr, !GetParam());
}

TEST_P(ModalCallTest, G66CallsAfterEachMoveUntilG67)
{
    // The first call gets the G66 block's argument, the second the locals the macro ended with.
    run("O0001\n#100=0\nG66 P9300 A2.\nG01 X10. F100.\nX20.\nG67\nX30.\nGOTO999\n"
        "O9300\n#100=#100+1\n#[110+#100]=#1\n#1=#1+1\nM99\nN999\n");
    EXPECT_EQ(variable(100), 2.0);
    EXPECT_EQ(variable(111), 2.0);
    EXPECT_EQ(variable(112), 3.0);
    EXPECT_EQ(ncCallDepth(), 0);
}

TEST_P(ModalCallTest, TheCallTakesTheRegisteringBlocksArgumentsNotTheMovingBlocks)
{
    // the moving block's A is no argument: the call is handed the words G66 kept
    run("O0001\n#100=0\nG66 P9300 A2.\nG01 X10. A7. F100.\nG67\nGOTO999\n"
        "O9300\n#100=#100+1\n#[110+#100]=#1\nM99\nN999\n");
    EXPECT_EQ(variable(100), 1.0);
    EXPECT_EQ(variable(111), 2.0);
}

TEST_P(ModalCallTest, G66BlockItselfDoesNotMoveOrCall)
{
    run("O0001\n#100=0\nG01 F100.\nG66 P9300 X5.\nG67\nGOTO999\nO9300\n#100=#100+1\nM99\nN999\n");
    EXPECT_EQ(variable(100), 0.0);
}

TEST_P(ModalCallTest, G661CallsAtOnceAndForEveryBlockWithoutGLP)
{
    run("O0001\n#100=0\nG66.1 P9400 A1.\nX1. Y2.\nX3.\nG67\nX5.\nGOTO999\n"
        "O9400\n#100=#100+1\n#[120+#100]=#24\nM99\nN999\n");
    EXPECT_EQ(variable(100), 3.0);
    EXPECT_EQ(variable(121), -1.0); // the G66.1 block has no X
    EXPECT_EQ(variable(122), 1.0);
    EXPECT_EQ(variable(123), 3.0);
}

TEST_P(ModalCallTest, RegistrationLimitsAreReported)
{
    struct Case {
        const char* name;
        std::string program;
        long code;
    };
    const Case cases[] = {
        {"same program twice", "O0001\nG66 P9300\nG66 P9300\nG67\nG67\n", kMsgModalCallRegistered},
        {"seventh on a level", "O0001\nG66 P1\nG66 P2\nG66 P3\nG66 P4\nG66 P5\nG66 P6\nG66 P7\n", kMsgTooManyModalCalls},
        {"seventh every-block call",
         "O0001\nG66.1 P101\nG66.1 P102\nG66.1 P103\nG66.1 P104\nG66.1 P105\nG66.1 P106\nG66.1 P107\n"
         "GOTO999\nO0101\nM99\nO0102\nM99\nO0103\nM99\nO0104\nM99\nO0105\nM99\nO0106\nM99\nO0107\nM99\n"
         "N999\n",
         kMsgTooManyModalCalls},
    };
    for (const Case& c : cases) {
        messageCodes();
        run(c.program);
        EXPECT_TRUE(reported(c.code)) << c.name;
    }
}

TEST_P(ModalCallTest, G67WithoutModalCallKeepsCountersAtZero)
{
    run("O0001\nG67\nG67\n");
    const ModalCalls& calls = ncModalCallStack();
    EXPECT_EQ(calls.levels[0].count, 0);
    EXPECT_EQ(calls.levels[0].notEntered, 0);
    EXPECT_EQ(calls.ncModalCallLevel, 0);
    EXPECT_FALSE(calls.ncEveryBlockCallActive);
}

TEST_P(ModalCallTest, M99InTheMainProgramEndsTheRunWithoutMessage)
{
    messageCodes();
    run("O0001\n#100=1\nM99\n#100=2\n");
    EXPECT_EQ(variable(100), 1.0);
    EXPECT_TRUE(ncEndOfProgram());
    EXPECT_FALSE(reported(kMsgReturnOutsideMain));
}

INSTANTIATE_TEST_SUITE_P(ObjectAndHook, ModalCallTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hook" : "Object"; });

} // namespace
