// The two callbacks a dialect served by a hook keeps in the engine: stored and called by
// kind, the one stored for the motion handler taking the run's moves from the interpreter
// reset on, and both gone with the next machine-definition read.
#include <vector>

#include "cnc_stored_callbacks.h"
#include "engine/handlers/program_run_fixture.h"
#include "gui_engine.h"

namespace {

std::vector<void*> g_arguments;
std::vector<int32_t> g_motionCodes;

bool answersYes(void* argument)
{
    g_arguments.push_back(argument);
    return true;
}

bool answersNo(void* argument)
{
    g_arguments.push_back(argument);
    return false;
}

bool takesMotion(void* argument)
{
    g_motionCodes.push_back(static_cast<const StoredMotionRecord*>(argument)->code);
    return true;
}

class StoredCallbacks : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        g_arguments.clear();
        g_motionCodes.clear();
    }
    void TearDown() override
    {
        preferHooks(false);
        ProgramRun::TearDown();
    }
    // The settings' EnableClassicNC: the FANUC hook serves the next definition read.
    static void preferHooks(bool on)
    {
        tagGUIPackParams p{};
        p.flags[1] = on ? 1 : 0;
        guiSetTempEnvSetting(&p);
    }
    // The run after the reset, with what the reset's own pass through the program handed over
    // left out.
    void run(const std::string& program)
    {
        open(program);
        g_motionCodes.clear();
        mofClearRecordedMotions();
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
    }
};

TEST_F(StoredCallbacks, AreStoredAndCalledByKindOnlyWhileAHookServes)
{
    int argument = 0;
    loadMachine(""); // the FANUC class serves
    EXPECT_FALSE(cncSetStoredCallback(1, answersYes, false));
    EXPECT_FALSE(cncCallStoredCallback(1, &argument));

    preferHooks(true);
    loadMachine("");
    struct Case {
        int kind;
        bool stored;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}})
        EXPECT_EQ(cncSetStoredCallback(c.kind, c.kind == 2 ? answersNo : answersYes, false), c.stored) << c.kind;
    EXPECT_TRUE(cncCallStoredCallback(1, &argument));
    EXPECT_FALSE(cncCallStoredCallback(2, &argument)) << "the callback's own answer";
    EXPECT_FALSE(cncCallStoredCallback(3, &argument));
    EXPECT_EQ(g_arguments, (std::vector<void*>{&argument, &argument}));

    ASSERT_TRUE(cncSetStoredCallback(2, nullptr, false));
    EXPECT_FALSE(cncCallStoredCallback(2, &argument)) << "emptied";
    loadMachine("");
    EXPECT_FALSE(cncCallStoredCallback(1, &argument)) << "a definition read destroys them";
    EXPECT_EQ(g_arguments.size(), 2u);
}

TEST_F(StoredCallbacks, OneForTheMotionHandlerTakesTheMovesOfEachRunItIsPendingFor)
{
    const std::string program = "G90 G00 X10. Y0. Z50.\nG01 X20. F100.\nM30\n";
    preferHooks(true);
    loadMachine("");
    ASSERT_TRUE(cncSetStoredCallback(1, takesMotion, true));
    run(program);
    EXPECT_EQ(std::count(g_motionCodes.begin(), g_motionCodes.end(), 403), 2) << "the two moves";
    EXPECT_TRUE(recordsWithCode(403).empty()) << "handed over, not executed";

    // stored again without the motion handler, the next run's reset hands the moves back
    ASSERT_TRUE(cncSetStoredCallback(1, takesMotion, false));
    run(program);
    EXPECT_TRUE(g_motionCodes.empty());
    EXPECT_EQ(recordsWithCode(403).size(), 2u);

    ASSERT_TRUE(cncSetStoredCallback(1, takesMotion, true));
    run(program);
    ASSERT_FALSE(g_motionCodes.empty());
    loadMachine(""); // destroys it, and takes it out of the motion handler
    run(program);
    EXPECT_TRUE(g_motionCodes.empty());
    EXPECT_EQ(recordsWithCode(403).size(), 2u);

    ASSERT_TRUE(cncSetStoredCallback(2, takesMotion, true));
    loadMachine(""); // destroys it before any reset installs it
    run(program);
    EXPECT_TRUE(g_motionCodes.empty());
    EXPECT_EQ(recordsWithCode(403).size(), 2u);
}

} // namespace
