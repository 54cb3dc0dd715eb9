// OSP calls by G and M code through the run driver: the code-call table of the machine
// definition names the program, the block's letter words become its named arguments.
#include <algorithm>

#include "controllers/osp_cnc.h"
#include "core/controller_select.h"
#include "engine/controllers/osp_run_fixture.h"
#include "support/record_codes.h"

namespace {

class OspCodeCalls : public OspRun {
protected:
    void SetUp() override
    {
        OspRun::SetUp();
        loadController("OSP_M", "osp_m.mch", {{"ADDRESS     GM/", "ADDRESS     GM/A5.3B5.3"}},
                       "CALLBYGM  G100  OSUB\nMODALCALL2BYGM  M150  OSUB\n");
    }
};

TEST_F(OspCodeCalls, ACodeCallsItsProgramWithTheLetterWordsAsArguments)
{
    runWhole("G100 A5. B2.\nG01 X1. Y0. F500.\nM30\nOSUB\nVC1=VC1+1\nG01 X=PA*PB Y0. F500.\nRTS\n");
    EXPECT_EQ(movesX(), (std::vector<double>{10.0, 1.0}));
    EXPECT_EQ(variable(L"VC1"), 1.0);
    EXPECT_TRUE(allMessageCodes().empty());
}

// The arguments are named P and the letter, as a CALL passes them, so the called program
// reads them the same whichever way it was called; a word without a point keeps its input
// unit, one with a point is taken as written.
TEST_F(OspCodeCalls, TheLetterArgumentsArePAndTheLetterAsACallPassesThem)
{
    for (const char* call : {"G100 A10 B20.\n", "CALL OSUB PA=10 PB=20.\n"}) {
        SCOPED_TRACE(call);
        runWhole(std::string(call) + "M30\nOSUB\nG01 X=PA Y=PB F500.\nRTS\n");
        std::vector<std::pair<double, double>> xy;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord)
                xy.emplace_back(r.values[0], r.values[1]);
        ASSERT_EQ(xy.size(), 1u);
        EXPECT_NEAR(xy[0].first, 0.01, 1e-9);
        EXPECT_NEAR(xy[0].second, 20.0, 1e-9);
        EXPECT_TRUE(allMessageCodes().empty());
    }
}

TEST_F(OspCodeCalls, ACodeInsideTheProgramItCalledDoesNotCallAgain)
{
    runWhole("G100 A1.\nM30\nOSUB\nVC1=VC1+1\nG100 A2.\nG01 X=VC1 Y0. F500.\nRTS\n");
    EXPECT_EQ(variable(L"VC1"), 1.0);
    EXPECT_EQ(movesX(), (std::vector<double>{1.0}));
    EXPECT_TRUE(allMessageCodes().empty());
}

TEST_F(OspCodeCalls, AModalCodeCallsItsProgramAfterEachMoveUntilModout)
{
    runWhole("M150 A2.\nG01 X10. Y0. F500.\nG01 X20.\nMODOUT\nG01 X30.\nM30\n"
             "OSUB\nVC3=VC3+1\nG01 X=PX+PA Y1.\nRTS\n");
    EXPECT_EQ(movesX(), (std::vector<double>{10.0, 12.0, 20.0, 22.0, 30.0}));
    EXPECT_EQ(variable(L"VC3"), 2.0);
    EXPECT_TRUE(allMessageCodes().empty());
}

// After MODIN a pattern makes one point per run of its block: the modal program runs at the
// point, and its return runs the pattern block again for the next point.
TEST_F(OspRun, AModalProgramRunsAtEveryPatternPoint)
{
    struct Case {
        const char* pattern;
        std::vector<std::pair<double, double>> xz; // the moves after the start
    };
    const Case cases[] = {
        {"LAA X0 Y0 J0 I10. K3\n", {{10, 10}, {10, 1}, {20, 1}, {20, 2}, {30, 2}, {30, 3}, {99, 3}}},
        {"OMIT R2\nLAA X0 Y0 J0 I10. K3\n", {{10, 10}, {10, 1}, {30, 1}, {30, 2}, {99, 2}}},
        {"OMIT R3\nLAA X0 Y0 J0 I10. K3\n", {{10, 10}, {10, 1}, {20, 1}, {20, 2}, {99, 2}}},
        {"BHC X0 Y0 I10. J0 K2\n", {{10, 10}, {10, 1}, {-10, 1}, {-10, 2}, {99, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        runWhole(std::string("VC1=0\nG00 X0 Y0 Z10.\nG01 F100.\nMODIN OSUB\n") + c.pattern +
                     "MODOUT\nG01 X99.\nM02\nOSUB\nVC1=VC1+1\nG01 Z=VC1\nRTS\n",
                 8);
        std::vector<std::pair<double, double>> xz;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord)
                xz.emplace_back(r.values[0], r.values[2]);
        ASSERT_GE(xz.size(), 2u);
        xz.erase(xz.begin(), xz.begin() + 2); // the rapid to the start, the pattern's own start
        EXPECT_EQ(xz, c.xz);
        EXPECT_TRUE(allMessageCodes().empty());
    }
}

// A lathe cycle of the two-block form keeps its definition in the class's cell between its
// blocks; without the cell the cycle is refused.
TEST_F(OspRun, ALatheCycleKeepsItsDefinitionInTheClassCell)
{
    loadController("OSP_L", "osp_l.mch", {{"L_CYCLE74_OSP       G74  0.2", "L_CYCLE74_16T       G74"}});
    runWhole("G00 X0 Z2.\nG74 R0.5\nG74 Z-10. Q3000 F0.1\nG00 X20.\nM30\n");
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
    double deepest = 0.0;
    for (const MofRecord& r : mofRecordedMotions())
        if (r.code == kLineRecord)
            deepest = std::min(deepest, r.values[2]);
    EXPECT_DOUBLE_EQ(deepest, -10.0);
    EXPECT_NE(cncGetLatheCycle(), 0);
}

} // namespace
