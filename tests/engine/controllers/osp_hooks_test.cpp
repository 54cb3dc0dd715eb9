// The MULTUS hooks through the run driver: with the hook preferred the same programs run as
// under the controller class, over the hook's own object.
#include "controllers/osp_cnc.h"
#include "controllers/osp_hooks.h"
#include "core/controller_select.h"
#include "engine/controllers/osp_run_fixture.h"
#include "ncdata/block_words.h"

namespace {

// Runs small OSP programs on the MULTUS rows and compares their moves, variables and inserted
// blocks with fixed results. A test calls select before it runs anything, because the base set-up
// has loaded OSP_M. The hook preference is shared state: select sets it ahead of the load that
// reads it, and the teardown clears it for later tests.
class OspHooks : public OspRun {
protected:
    void TearDown() override
    {
        cncSelection().preferHook = false;
        OspRun::TearDown();
    }
    void select(const char* controller, bool preferHook)
    {
        cncSelection().preferHook = preferHook;
        loadController(controller);
        // Under the hook there is no class object, so the fixture's object_ is null as well and
        // ospActiveObject is the way to the controller.
        ASSERT_EQ(cncGetClassObject() == nullptr, preferHook);
        ASSERT_NE(ospActiveObject(), nullptr);
    }
};

TEST_F(OspHooks, ALabelLoopGivesTheSameMovesUnderTheHookAndTheClass)
{
    for (const char* controller : {"MULTUS", "MULTUS_L"})
        for (bool preferHook : {false, true}) {
            SCOPED_TRACE(std::string(controller) + (preferHook ? " hook" : " class"));
            select(controller, preferHook);
            const std::string v = std::string(controller) == "MULTUS" ? "VC1" : "V1";
            runWhole(v + "=0.\nN10 G01 X=" + v + "*10. Y0. F500.\n" + v + "=" + v + "+1.\nIF [" + v +
                     " LT 3.] N10\nM30\n");
            EXPECT_EQ(movesX(), (std::vector<double>{0.0, 10.0, 20.0}));
            EXPECT_TRUE(allMessageCodes().empty());
        }
}

TEST_F(OspHooks, TheHookRunsCallsCommonsAndWordNames)
{
    select("MULTUS", true);
    runWhole("VC1=0\nAA=1\nCALL OSUB Q2 AA=5\nG01 X=AA Y0. F500.\nVC2000=1\nM30\n"
             "OSUB\nVC1=VC1+1\nG01 X=AA*VC1 Y0. F500.\nAA=7\nRTS\n");
    // The call sets AA to 5 again for each repeat, giving 5*1 and 5*2; the AA=7 written in OSUB
    // does not reach the caller, whose AA is still 1.
    EXPECT_EQ(movesX(), (std::vector<double>{5.0, 10.0, 1.0}));
    EXPECT_EQ(variable(L"VC2000"), 1.0);
    EXPECT_TRUE(allMessageCodes().empty());

    runWhole("VC2001=1\nM30\n");
    EXPECT_TRUE(allMessageCodes().empty()) << "2000 commons: a write beyond them stores nothing";

    EXPECT_EQ(insertedBy({L"TG=3", L"OG=7"}), L"T0307\n");

    select("MULTUS_L", true);
    runWhole("V12=1\nM30\n");
    EXPECT_EQ(variable(L"V12"), 1.0);
    runWhole("TD=5\nV3=TD\nM30\n");
    EXPECT_EQ(variable(L"V3"), 5.0);
}

TEST_F(OspHooks, G15SelectsTheWorkOffsetRowUnderTheHook)
{
    select("MULTUS", true);
    runWhole("VZOFX[3]=100.\nVTOFH[3]=40.\nG15 H3\nG01 X0. Y0. F100.\nVC1=VACOD\nVC2=VHCOD\nVC3=VAPAX\nM30\n");
    // G15 H3 selects row 3, so VACOD reads 3 and VAPAX reads the 100 stored in VZOFX[3].
    EXPECT_EQ(variable(L"VC1"), 3.0);
    EXPECT_EQ(variable(L"VC2"), 0.0);
    EXPECT_EQ(variable(L"VC3"), 100.0);
}

} // namespace
