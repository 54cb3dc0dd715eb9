#include <cmath>

#include "engine/macro/call_fixture.h"
#include "motion/mof_records.h"
#include "support/record_codes.h"

namespace {

TEST_F(MacroCallTest, G65PassesArgumentsAndRestoresTheCallersLocals)
{
    run("#1=5\nG65 P9100 A1. B2.\n#110=#1\nGOTO999\nO9100\n#100=#1\n#101=#2\n#1=7\nM99\nN999\n");
    EXPECT_EQ(variable(100), 1.0);
    EXPECT_EQ(variable(101), 2.0);
    EXPECT_EQ(variable(110), 5.0);
    EXPECT_EQ(ncCallDepth(), 0);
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

TEST_F(MacroCallTest, MissingProgramIsReported)
{
    messageCodes();
    run("G65 P9999 A1.\n");
    const std::vector<long> codes = messageCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgCallProgramNotFound), codes.end());
    EXPECT_EQ(ncCallDepth(), 0);
}

TEST_F(MacroCallTest, CallDepthLimitIsClampedToTheLevelsThatExist)
{
    ncSetCallDepthLimit(1000);
    messageCodes();
    run("O0001\nM98 P1\n");
    const std::vector<long> codes = messageCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgCallDepthLimit), codes.end());
    EXPECT_EQ(ncCallDepth(), kFlowLevels - 1);
    ncResetProgramFlow();
}

// MACARG factors become the scale of their letters in calls; a later definition without
// the line gives the letters their controller scale back.
class MacroArgumentFactorTest : public MacroCallTest {
protected:
    std::string extraDefinition() const override { return extra_; }
    std::string extra_ = "MACARG 0.01 AX\n";
};

TEST_F(MacroArgumentFactorTest, FactorsScaleTheirLettersUntilTheNextDefinition)
{
    const std::string program = "G65 P9102 A1 B1 X250\nGOTO999\nO9102\n#120=#1\n#121=#2\n#122=#24\nM99\nN999\n";
    run(program);
    EXPECT_NEAR(variable(120), 0.01, 1e-12);
    EXPECT_NEAR(variable(121), 0.001, 1e-12);
    EXPECT_NEAR(variable(122), 2.5, 1e-12);
    ASSERT_EQ(guiFileOpenMch(writeFile(callFixtureDefinition("", "")).c_str()), 0);
    run(program);
    EXPECT_NEAR(variable(120), 0.001, 1e-12);
    EXPECT_NEAR(variable(122), 0.25, 1e-12);
}

// A run with the error queue on: every keyword of these programs is built, so nothing may
// be reported and every error would stop the run.
class MacroRunTest : public MacroCallTest {
protected:
    void SetUp() override
    {
        MacroCallTest::SetUp();
        msgSwitches().noErrorQueue = false;
        mofClearRecordedMotions();
    }
    // Replaces the end of the first block with this text by a mark.
    static void markEndOf(const std::wstring& block, wchar_t mark)
    {
        ProgramText& t = prgText();
        const std::wstring text(t.storage.begin() + t.prgTextStart, t.storage.begin() + t.ncProgramTextEnd);
        const size_t at = text.find(L"\n" + block + L"\n");
        ASSERT_NE(at, std::wstring::npos) << "no block " << platToUtf8(block);
        t.storage[static_cast<size_t>(t.prgTextStart) + at + 1 + block.size()] = mark;
    }
    // The end points of the cutting moves the run put.
    static std::vector<std::array<double, 3>> cutEnds()
    {
        std::vector<std::array<double, 3>> ends;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord && r.header.motionType == kMotionTypeCutting)
                ends.push_back({r.values[0], r.values[1], r.values[2]});
        return ends;
    }
};

// Radius R, count H, start angle A, depth Z: the macro drills each hole with a feed move
// down from 5 mm above it.
TEST_F(MacroRunTest, BoltCircleIsDrilledAtTheComputedPositions)
{
    run("G90G00X0Y0Z5.\nG65 P9200 R50. H4. A30. Z-5.\nGOTO999\n"
        "O9200\n#10=0\nWHILE[#10LT#11]DO1\n#12=#1+#10*360/#11\n#13=#18*COS[#12]\n#14=#18*SIN[#12]\n"
        "G00X#13Y#14\nG01Z#26F100.\nG00Z5.\n#10=#10+1\nEND1\nM99\nN999\nM30\n");
    EXPECT_EQ(guiGetMessageTotalCount(), 0);
    const auto ends = cutEnds();
    ASSERT_EQ(ends.size(), 4u);
    // by hand: 50 mm at 30, 120, 210 and 300 degrees
    const double h = 25.0 * std::sqrt(3.0);
    const double expected[4][2] = {{h, 25.0}, {-25.0, h}, {-h, -25.0}, {25.0, -h}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(ends[i][0], expected[i][0], 1e-9) << i;
        EXPECT_NEAR(ends[i][1], expected[i][1], 1e-9) << i;
        EXPECT_NEAR(ends[i][2], -5.0, 1e-9) << i;
    }
    EXPECT_EQ(ncCallDepth(), 0);
}

// A call entered in single-block mode is stepped over: the continuous run that follows
// stops when the call has returned, before the block after the call.
TEST_F(MacroRunTest, CallEnteredBySingleBlockStopsTheRunWhenItReturns)
{
    loadProgram("#100=0\nG65 P9300\n#100=1\nGOTO999\nO9300\n#101=1\n#102=1\nM99\nN999\n");
    cncFullReset();
    blockexec();
    blockexec();
    ASSERT_EQ(ncCallDepth(), 1);
    contexec();
    EXPECT_EQ(ncCallDepth(), 0);
    EXPECT_EQ(variable(102), 1.0);
    EXPECT_EQ(variable(100), 0.0) << "the run stopped at the return";
    contexec();
    EXPECT_EQ(variable(100), 1.0);
    // the same call in a continuous run does not stop it
    loadProgram("#100=0\nG65 P9300\n#100=1\nGOTO999\nO9300\n#101=1\n#102=1\nM99\nN999\n");
    cncFullReset();
    contexec();
    EXPECT_EQ(variable(100), 1.0);
}

// Macro-debugger stepping from inside a called macro (entered by a continuous run up to a
// break point, so no single-block call is pending): step over stops at the step level,
// step out at the loop mark of the stepped call.
TEST_F(MacroRunTest, SteppingStopsAtItsLevelOrAtTheSteppedLoop)
{
    const std::string program = "G65 P9301\n#100=1\nGOTO999\nO9301\n#110=0\n#111=0\nWHILE[#110LT3]DO1\n"
                                "#110=#110+1\nEND1\n#111=1\nM99\nN999\n";
    const auto enterMacro = [&] {
        loadProgram(program);
        cncFullReset();
        markEndOf(L"#111=0", prgText().syntax.stopMark1);
        contexec();
        ASSERT_EQ(ncCallDepth(), 1);
    };
    enterMacro();
    engRunState().stepMode = 1;
    engRunState().stepLevel = 0;
    contexec();
    EXPECT_EQ(ncCallDepth(), 0);
    EXPECT_EQ(variable(111), 1.0);
    EXPECT_EQ(variable(100), -1.0) << "stopped back in the main program";
    EXPECT_EQ(engRunState().stepMode, 0);

    enterMacro();
    engRunState().stepMode = 2;
    engRunState().stepLevel = 1;
    engRunState().stepIds[1] = ncFlowLevel().callId + 1;
    markEndOf(L"END1", prgText().syntax.stopMark3);
    contexec();
    EXPECT_EQ(ncCallDepth(), 1);
    EXPECT_EQ(variable(110), 1.0) << "stopped at the loop mark in the first pass";
    EXPECT_EQ(engRunState().stepMode, 0);
    contexec();
    EXPECT_EQ(variable(100), 1.0);
}

} // namespace
