// OSP calls by G and M code through the run driver: the code-call table of the machine
// definition names the program, the block's letter words become its named arguments.
#include "controllers/osp_cnc.h"
#include "engine/controllers/osp_run_fixture.h"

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
    runWhole("G100 A5. B2.\nG01 X1. Y0. F500.\nM30\nOSUB\nVC1=VC1+1\nG01 X=A*B Y0. F500.\nRTS\n");
    EXPECT_EQ(movesX(), (std::vector<double>{10.0, 1.0}));
    EXPECT_EQ(variable(L"VC1"), 1.0);
    EXPECT_TRUE(allMessageCodes().empty());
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
             "OSUB\nVC3=VC3+1\nG01 X=X+A Y1.\nRTS\n");
    EXPECT_EQ(movesX(), (std::vector<double>{10.0, 12.0, 20.0, 22.0, 30.0}));
    EXPECT_EQ(variable(L"VC3"), 2.0);
    EXPECT_TRUE(allMessageCodes().empty());
}

} // namespace
