// Calls by code end to end: G and M codes bound to O9000-range programs, a T code calling
// O9000 with its value in #149, the macro-call table of CALLBYGM, and codes that may not
// call again from inside their own macro; served by the controller object and the hook.
#include "engine/macro/call_fixture.h"

namespace {

class CallByCodeTest : public MacroCallTest, public ::testing::WithParamInterface<bool> {
protected:
    bool preferHook() const override { return GetParam(); }
    std::string extraDefinition() const override
    {
        return "CALLP9010  G100\nCALLP9001  M50\nCALLP9000  T\nCALLBYGM  G120  O9500\n"
               "CALL_FACE_XP  G130  9600\nCALL_FACE_XM  G131  0\nCALLP9011  G101  -\nCALL_MODAL_G661  G66.1\n";
    }
};

TEST_P(CallByCodeTest, BoundCodesCallTheirPrograms)
{
    struct Case {
        const char* name;
        std::string program;
        long variable;
        double expected;
    };
    const Case cases[] = {
        {"G code: macro call with arguments", "G100 A5.\nGOTO999\nO9010\n#130=#1\nM99\nN999\n", 130, 5.0},
        {"M code: sub-program call", "#131=0\nM50\nGOTO999\nO9001\n#131=#131+1\nM99\nN999\n", 131, 1.0},
        {"T code: value in #149", "T7\nGOTO999\nO9000\n#132=#149\nM99\nN999\n", 132, 7.0},
        {"macro-call table", "G120 B3.\nGOTO999\nO9500\n#133=#2\nM99\nN999\n", 133, 3.0},
        {"face call", "G130 C4.\nGOTO999\nO9600\n#135=#3\nM99\nN999\n", 135, 4.0},
        {"face call without a program", "#136=1\nG131 C4.\n#136=2\nGOTO999\nO0000\n#136=3\nM99\nN999\n", 136, 2.0},
    };
    for (const Case& c : cases) {
        run(c.program);
        EXPECT_EQ(variable(c.variable), c.expected) << c.name;
        EXPECT_EQ(ncCallDepth(), 0) << c.name;
    }
}

// G101 is bound to a modal call of O9011: the code's program is called at once and for every
// block until G67, whatever a P of the block says; G66.1 takes its program from P. The
// program counts its calls in #100 and keeps the last X in #101; O9400 counts in #102. The
// main program ends at its M99, before the programs it calls.
TEST_P(CallByCodeTest, ModalCallByCodeCallsItsOwnProgramForEveryBlock)
{
    struct Case {
        const char* name;
        const char* call;
        double bound, named;
    };
    const Case cases[] = {
        {"the code alone", "G101 X5.", 3.0, 0.0},
        {"the code with a P", "G101 P9400 X5.", 3.0, 0.0},
        {"G66.1 with P", "G66.1 P9400 X5.", 0.0, 3.0},
    };
    for (const Case& c : cases) {
        messageCodes();
        run(std::string("#100=0\n#102=0\n") + c.call + "\nX10.\nX20.\nG67\nX30.\nM99\n"
            "O9011\n#100=#100+1\n#101=#24\nM99\nO9400\n#102=#102+1\nM99\n");
        EXPECT_EQ(variable(100), c.bound) << c.name;
        EXPECT_EQ(variable(102), c.named) << c.name;
        if (c.bound > 0) {
            EXPECT_EQ(variable(101), 20.0) << c.name;
        }
        EXPECT_FALSE(reported(kMsgCallNoProgramWord)) << c.name;
        EXPECT_EQ(ncCallDepth(), 0) << c.name;
    }
}

TEST_P(CallByCodeTest, CodeInsideItsOwnMacroDoesNotCallAgain)
{
    messageCodes();
    run("#134=0\nG100\nGOTO999\nO9010\n#134=#134+1\nG100\nM99\nN999\n");
    EXPECT_EQ(variable(134), 1.0);
    EXPECT_FALSE(reported(kMsgCallDepthLimit));
}

INSTANTIATE_TEST_SUITE_P(ObjectAndHook, CallByCodeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hook" : "Object"; });

// "M98H": the start sequence in Q or H, a missing program word calling the running program,
// A and P as program and count words (H then being the return sequence of M99).
class M98HTest : public MacroCallTest {
protected:
    std::string controllerOptions() const override { return "  M98H"; }
};

TEST_F(M98HTest, StartSequenceInQOrH)
{
    struct Case {
        const char* name;
        std::string program;
        double expected;
    };
    const Case cases[] = {
        {"H in the running program", "O0001\n#140=0\nM98 H20\nGOTO999\nN10 #140=#140+10\nN20 #140=#140+1\nM99\nN999\n",
         1.0},
        {"Q in another program", "O0001\n#140=0\nM98 P2 Q30\nGOTO999\nO0002\nN20 #140=#140+10\nN30 #140=#140+2\nM99\nN999\n",
         2.0},
        {"A names the program, P the count, H the return sequence",
         "O0001\n#140=0\nM98 A2 P3\n#140=#140+100\nN50 #140=#140+1\nGOTO999\nO0002\n#140=#140+10\nM99 H50\nN999\n",
         31.0},
    };
    for (const Case& c : cases) {
        run(c.program);
        EXPECT_EQ(variable(140), c.expected) << c.name;
        EXPECT_EQ(ncCallDepth(), 0) << c.name;
    }
}

TEST_F(M98HTest, MissingStartSequenceIsReported)
{
    messageCodes();
    run("O0001\nM98 H77\nGOTO999\nM99\nN999\n");
    EXPECT_TRUE(reported(kMsgNoSequence));
}

TEST_F(MacroCallTest, ReturnsJumpAndRepeat)
{
    struct Case {
        const char* name;
        std::string program;
        double expected;
    };
    const Case cases[] = {
        {"M99 P returns to a sequence of the caller",
         "#150=0\nM98 P20\n#150=#150+100\nN40 #150=#150+1\nGOTO999\nO0020\nM99 P40\nN999\n", 1.0},
        {"M99 L sets the remaining count",
         "#150=0\nM98 P21 L2\nGOTO999\nO0021\n#150=#150+1\nIF[#150NE2]GOTO5\nM99 L3\nN5 M99\nN999\n", 5.0},
    };
    for (const Case& c : cases) {
        run(c.program);
        EXPECT_EQ(variable(150), c.expected) << c.name;
    }
}

} // namespace
