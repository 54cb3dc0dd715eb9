#include <cmath>

#include "call_fixture.h"

namespace {

TEST_F(MacroCallTest, G65PassesArgumentsAndRestoresTheCallersLocals)
{
    run("#1=5\nG65 P9100 A1. B2.\n#110=#1\nGOTO999\nO9100\n#100=#1\n#101=#2\n#1=7\nM99\nN999\n");
    EXPECT_EQ(variable(100), 1.0);
    EXPECT_EQ(variable(101), 2.0);
    EXPECT_EQ(variable(110), 5.0);
    EXPECT_EQ(ncCallLevel(), 0);
}

TEST_F(MacroCallTest, ArgumentFormTwoFillsRepeatedSets)
{
    run("G65 P9101 I1. J2. K3. I4. K6.\nGOTO999\nO9101\n#104=#4\n#105=#5\n#106=#6\n#107=#7\n#108=#8\n#109=#9\n"
        "M99\nN999\n");
    EXPECT_EQ(variable(104), 1.0);
    EXPECT_EQ(variable(105), 2.0);
    EXPECT_EQ(variable(106), 3.0);
    EXPECT_EQ(variable(107), 4.0);
    EXPECT_EQ(variable(108), -1.0); // no J in the second set
    EXPECT_EQ(variable(109), 6.0);
}

TEST_F(MacroCallTest, ArgumentsWithoutPointAreScaledByTheLetter)
{
    run("G65 P9102 A1 D5 X2.5\nGOTO999\nO9102\n#120=#1\n#121=#7\n#122=#24\nM99\nN999\n");
    EXPECT_NEAR(variable(120), 0.001, 1e-12);
    EXPECT_EQ(variable(121), 5.0);
    EXPECT_EQ(variable(122), 2.5);
}

TEST_F(MacroCallTest, M98RepeatsTheSubprogramLTimes)
{
    run("#100=0\nM98 P10 L3\nGOTO999\nO0010\n#100=#100+1\nM99\nN999\n");
    EXPECT_EQ(variable(100), 3.0);
}

TEST_F(MacroCallTest, M98WithRepeatDigitsInFrontOfTheProgramNumber)
{
    run("#100=0\nM98 P30010\nGOTO999\nO0010\n#100=#100+1\nM99\nN999\n");
    EXPECT_EQ(variable(100), 3.0);
}

TEST_F(MacroCallTest, BoltCircleMacroComputesTheHolePositions)
{
    // Radius R, count H, start angle A: each hole's X and Y go into #500 onwards.
    run("G65 P9200 R50. H4. A30.\nGOTO999\n"
        "O9200\n#10=0\nWHILE[#10LT#11]DO1\n#12=#1+#10*360/#11\n"
        "#[500+#10*2]=#18*COS[#12]\n#[501+#10*2]=#18*SIN[#12]\n#10=#10+1\nEND1\nM99\nN999\n");
    for (int hole = 0; hole < 4; ++hole) {
        const double angle = (30.0 + hole * 90.0) * std::acos(-1.0) / 180.0;
        EXPECT_NEAR(variable(500 + hole * 2), 50.0 * std::cos(angle), 1e-9) << hole;
        EXPECT_NEAR(variable(501 + hole * 2), 50.0 * std::sin(angle), 1e-9) << hole;
    }
}

TEST_F(MacroCallTest, MissingProgramIsReported)
{
    messageCodes();
    run("G65 P9999 A1.\n");
    const std::vector<long> codes = messageCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgCallProgramNotFound), codes.end());
    EXPECT_EQ(ncCallLevel(), 0);
}

TEST_F(MacroCallTest, CallDepthLimitIsClampedToTheLevelsThatExist)
{
    ncSetCallDepthLimit(1000);
    messageCodes();
    run("O0001\nM98 P1\n");
    const std::vector<long> codes = messageCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgCallDepthLimit), codes.end());
    EXPECT_EQ(ncCallLevel(), kFlowLevels - 1);
    ncResetProgramFlow();
}

} // namespace
