// The ASAHI8450 controller's custom program, in whole programs run by the run driver: which
// returns start O8450.1, and where the main program goes on afterwards.
#include <cstdio>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "macro/asahi8450_cnc.h"

namespace {

class AsahiCustomCall : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const std::string mch = fixtureDefinitionWith({{"MACRO       FANUC_CNC", "MACRO       ASAHI8450_CNC"}});
        ASSERT_EQ(guiFileOpenMch(writeFile(mch, L"mch-").c_str()), 0);
    }
    CNCAsahi8450cnc* controller() { return dynamic_cast<CNCAsahi8450cnc*>(cncGetClassObject()); }
    double variable(long number, bool* defined = nullptr)
    {
        vardats v;
        controller()->ReadVariable(v, number);
        if (defined)
            *defined = v.kind == 1;
        return v.value;
    }
};

TEST_F(AsahiCustomCall, TheControllerIsItsOwnClass)
{
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(controller()->controllerId(), kControllerAsahi8450);
    EXPECT_EQ(cncSelection().cncDialectHook, nullptr);
}

struct CallCase {
    const char* name;
    int mainProgram;
    const char* calledProgram;
    const char* request; // the value of #9000
    bool customRuns;
};

class AsahiReturns : public AsahiCustomCall, public ::testing::WithParamInterface<CallCase> {};

// The custom program counts its runs in #101 and notes in #102 the X at which it ran; the
// main program's block after the call moves X to 1, so it ran after the return and before
// that block.
TEST_P(AsahiReturns, StartTheCustomProgramOnlyForTheirRanges)
{
    const CallCase& c = GetParam();
    char program[512];
    std::snprintf(program, sizeof program,
                  "O%d\n#9000=%s\nG90G00X0Y0Z0\nM98P%s\nG00X1.\n#103=1\nM30\n"
                  "O%s\nG00Y5.\nM99\n"
                  "O8450.1\n#101=#101+1\n#102=#5001\nM99\n",
                  c.mainProgram, c.request, c.calledProgram, c.calledProgram);
    ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
    treset_sw(0);
    contexec();
    bool ran = false;
    const double runs = variable(101, &ran);
    EXPECT_EQ(ran, c.customRuns);
    if (c.customRuns) {
        EXPECT_EQ(runs, 1.0);
        EXPECT_EQ(variable(102), 0.0);
    }
    EXPECT_EQ(variable(103), 1.0) << "the main program ran to its end";
    EXPECT_NEAR(ncModal().machinePos.x, 1.0, 1e-9);
    EXPECT_NEAR(ncModal().machinePos.y, 5.0, 1e-9);
    EXPECT_FALSE(controller()->ncCustomCallActive());
}

const CallCase kCases[] = {
    {"MachiningProgramWithRequest", 100, "2000", "1", true},
    {"UpperRange", 999, "8900", "1", true},
    {"RequestZero", 100, "2000", "0", false},
    {"RequestNull", 100, "2000", "#0", false},
    {"CallerIsNoMainProgram", 1234, "2000", "1", false},
    {"ProgramBetweenTheRanges", 100, "8000", "1", false},
    {"BelowTheRange", 100, "999", "1", false},
};
INSTANTIATE_TEST_SUITE_P(Cases, AsahiReturns, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsahiCustomCall, AClearingProgramEmptiesTheRequestAndCallsNothing)
{
    const char* program = "O100\n#9000=1\nM98P9890\n#103=1\nM30\n"
                          "O9890\nM99\n"
                          "O8450.1\n#101=1\nM99\n";
    ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
    treset_sw(0);
    contexec();
    // #9000 lies in the controller's custom range, whose cells hold numbers only: vacant reads 0
    EXPECT_EQ(variable(9000), 0.0);
    bool ran = true;
    variable(101, &ran);
    EXPECT_FALSE(ran);
    EXPECT_EQ(variable(103), 1.0);
}

TEST_F(AsahiCustomCall, ACustomProgramCalledByTheProgramRestoresNothing)
{
    const char* program = "O100\n#9000=1\nM98P8450.1\nG00X2.\nM30\n"
                          "O8450.1\n#101=#101+1\nM99\n";
    ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
    treset_sw(0);
    contexec();
    EXPECT_EQ(variable(101), 1.0);
    EXPECT_NEAR(ncModal().machinePos.x, 2.0, 1e-9);
}

// Without O8450.1 in the file the call fails, and the message names the program the user must
// add (8450.1), not O8450, which is another program.
TEST_F(AsahiCustomCall, AMissingCustomProgramIsNamedWithItsDecimals)
{
    ASSERT_EQ(prgOpenProgram(writeFile("O100\n#9000=1\nM98P2000\nM30\nO2000\nM99\n").c_str()), 0);
    treset_sw(0);
    contexec();
    std::wstring reported;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        if (m->msg.code == kMsgCallProgramNotFound)
            reported = std::wstring(m->msg.text) + L" " + m->msg.detail;
    EXPECT_NE(reported.find(L":8450.1"), std::wstring::npos) << reported;
}

} // namespace
