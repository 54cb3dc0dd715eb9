// The macro debugger's call stack, block variables and stepping while the example job's
// bolt-circle macro runs block by block through the run driver; and the same panes when
// the FANUC hook serves the debugger's requests instead of the controller object.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <atomic>
#include <thread>

#include "core/engine_lock.h"
#include "engine/macro/call_fixture.h"
#include "macro/cnc_controller.h"
#include "macro/macro_debug_stack.h"
#include "macro/macro_debugger.h"
#include "tx_math.h"

namespace {

std::string exampleJob()
{
    std::ifstream in(std::string(TX_EXAMPLES_DIR) + "/job.nc", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::wstring> stackLines()
{
    std::vector<std::wstring> lines;
    const tagMDBGStack* s = guiGetMacroStacks();
    for (int32_t i = 0; i < s->count; ++i)
        lines.push_back(s->entries[i].text);
    return lines;
}

struct ShownVar {
    std::wstring name;
    bool changed;
    bool operator==(const ShownVar&) const = default;
};

std::vector<ShownVar> stackVars()
{
    std::vector<ShownVar> vars;
    for (const tagMDBGStackVar* v = *guiGetMacroStackVars(); v; v = v->next)
        vars.push_back({v->name, (v->flags & kMdbgStackVarChanged) != 0});
    return vars;
}

std::ostream& operator<<(std::ostream& out, const ShownVar& v)
{
    return out << std::string(v.name.begin(), v.name.end()) << (v.changed ? "*" : "");
}

class MacroDebugStackTest : public MacroCallTest {
protected:
    void SetUp() override
    {
        MacroCallTest::SetUp();
        guiResetMacroStacks();
        guiResetMacroStackVars();
        guiInitMacroWatch(0);
    }
    // Runs single blocks until the call level is reached; false when it never is.
    bool stepToLevel(int32_t level)
    {
        for (int i = 0; i < 200 && ncCallDepth() != level; ++i)
            blockexec();
        return ncCallDepth() == level;
    }
    const tagMDBGVarItem* localRow(int32_t number)
    {
        for (const tagMDBGVarItem& row : guiGetMacroVar(0)->rows)
            if (row.number == number)
                return &row;
        return nullptr;
    }
};

} // namespace

TEST_F(MacroDebugStackTest, SteppingTheExampleJobsBoltCircle)
{
    loadProgram(exampleJob());
    cncFullReset();
    guiSetValueMacroWatch(0, -1, L"#30");
    guiSetValueMacroWatch(0, -1, L"#32");
    ASSERT_TRUE(stepToLevel(1)); // the G65 call
    guiGetMacroLocal();
    for (int32_t number = 1; number <= 33; ++number)
        EXPECT_NE(localRow(number), nullptr) << number;
    struct Argument {
        int32_t number;
        double value;
    } arguments[] = {{1, 15}, {9, 150}, {11, 6}, {17, 31}, {18, 30}, {24, 50}, {25, 40}, {26, 19}};
    for (const Argument& a : arguments) {
        ASSERT_NE(localRow(a.number), nullptr) << a.number;
        EXPECT_EQ(localRow(a.number)->shownKind, 1) << a.number;
        EXPECT_DOUBLE_EQ(localRow(a.number)->shownValue, a.value) << a.number;
    }
    EXPECT_EQ(stackLines(), (std::vector<std::wstring>{L"[CH1] O9010>O9010 (BOLT CIRCLE)",
                                                      L"[CH1] O1000>G65 P9010 X50. Y40. R30. H6. A15. Z19. Q31. F150."}));

    // after each block: the block the run stops at, what the stack variables show (a star
    // marks a change), and the watches on #30 and #32
    // the entries of the stack (a loop adds one)
    struct Step {
        const wchar_t* next;
        std::vector<ShownVar> vars;
        double watch30;
        bool changed30;
        size_t entries;
    } steps[] = {
        {L"(X Y CENTRE, R RADIUS, H COUNT, A START ANGLE IN DEGREES)", {}, 0, false, 2},
        {L"(Z HOLE BOTTOM, Q CLEARANCE HEIGHT, F FEED)", {}, 0, false, 2},
        {L"#30=0", {{L"#30", false}}, 0, false, 2},
        {L"WHILE[#30LT#11]DO1", {{L"#30", true}, {L"#11", false}}, 0, true, 2},
        {L"#31=#1+#30*360/#11", {{L"#30", false}, {L"#11", false}, {L"#31", false}, {L"#1", false}}, 0, false, 3},
        {L"#32=#24+#18*COS[#31]", {{L"#30", false}, {L"#11", false}, {L"#31", true}, {L"#1", false},
                                   {L"#32", false}, {L"#24", false}, {L"#18", false}}, 0, false, 3},
    };
    for (const Step& s : steps) {
        blockexec();
        const std::vector<std::wstring> lines = stackLines();
        ASSERT_EQ(lines.size(), s.entries) << std::wstring(s.next).size();
        EXPECT_EQ(lines.front(), std::wstring(L"[CH1] O9010>") + s.next);
        EXPECT_EQ(stackVars(), s.vars) << std::wstring(s.next).size();
        EXPECT_EQ(guiGetMacroStacks()->count, static_cast<int32_t>(s.entries));
        const tagMDBGWatchRow& watch = guiGetMacroWatch(0)->rows[0];
        EXPECT_DOUBLE_EQ(watch.value, s.watch30);
        EXPECT_EQ((watch.flags & kMdbgRowChanged) != 0, s.changed30);
    }
    // inside the loop the stack shows the WHILE block between the macro and its call
    EXPECT_EQ(stackLines()[1], L"[CH1] O9010>WHILE[#30LT#11]DO1");

    blockexec(); // #32=...: the watch on #32 follows
    EXPECT_NEAR(guiGetMacroWatch(0)->rows[1].value, 50.0 + 30.0 * std::cos(15.0 * kPi / 180.0), 1e-9);
    EXPECT_TRUE(guiGetMacroWatch(0)->rows[1].flags & kMdbgRowChanged);

    // the stack entry of the calling block gives its position
    ASSERT_EQ(guiSetMacroStackObj(2), 0);
    int32_t id = -1;
    const wchar_t* block = guiGetMacroStackObj(&id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::wstring(block, 4), L"G65 ");
    EXPECT_EQ(id, 0);
    EXPECT_EQ(guiSetMacroStackObj(3), -1) << "an index equal to the count";
    EXPECT_EQ(guiGetMacroStackObj(&id), nullptr);
    EXPECT_EQ(id, -1);
}

TEST_F(MacroDebugStackTest, BlockVariablesFollowTheBlocksThatReferToThem)
{
    loadProgram("#100=1\n#101=2\nG91 G01 X#100 Y#101 F100\nG01 X#100\n#100=1\n#100=1.00000000001\n#100=#0\n"
                "#100=2\nM30\n");
    cncFullReset();
    guiResetMacroStackVars(); // the pane opens: the first block is collected
    // the variables of the block just run and of the next one; a star marks a change
    const std::vector<ShownVar> steps[] = {
        {{L"#100", true}, {L"#101", false}},  // #100=1
        {{L"#101", true}, {L"#100", false}},  // #101=2
        {{L"#101", false}, {L"#100", false}}, // the move refers to both
        {{L"#100", false}},                   // X#100 alone: #101 goes
        {{L"#100", false}},                   // the same value again
        {{L"#100", false}, {L"#0", false}},   // a change of 1e-11
        {{L"#100", true}, {L"#0", false}},    // vacant
        {{L"#100", true}},                    // 2
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        blockexec();
        EXPECT_EQ(stackVars(), steps[i]) << i;
    }
}

TEST_F(MacroDebugStackTest, StepOverAndStepOutStopWhereTheCallReturns)
{
    loadProgram(exampleJob());
    cncFullReset();
    EXPECT_EQ(guiMdbgSetStepOut(), 0) << "the main program has nothing to step out of";
    EXPECT_EQ(engRunState().stepMode, 0);
    for (int i = 0; i < 200 && prgBlockTextAt(prgText().currentBlock.start, 8) != L"G65 P901"; ++i)
        blockexec();
    ASSERT_EQ(prgBlockTextAt(prgText().currentBlock.start, 8), L"G65 P901");
    EXPECT_EQ(guiMdbgSetStepOver(), 1);
    contexec();
    EXPECT_EQ(ncCallDepth(), 0);
    EXPECT_EQ(prgBlockTextAt(prgText().currentBlock.start, 16), L"G00 Z40.") << "stopped after the call came back";
    EXPECT_DOUBLE_EQ(variable(30), -1.0) << "the macro's locals went with it";

    // into the macro again, into its loop; stepping out first leaves the loop, then the call
    loadProgram(exampleJob());
    cncFullReset();
    ASSERT_TRUE(stepToLevel(1));
    for (int i = 0; i < 20 && ncFlowLevel().openLoops == 0; ++i)
        blockexec();
    ASSERT_EQ(ncFlowLevel().openLoops, 1);
    EXPECT_EQ(guiMdbgSetStepOut(), 1);
    contexec();
    EXPECT_EQ(ncCallDepth(), 1);
    EXPECT_EQ(ncFlowLevel().openLoops, 0);
    EXPECT_EQ(prgBlockTextAt(prgText().currentBlock.start, 8), L"M99") << "the loop ran six times and ended";
    EXPECT_EQ(guiMdbgSetStepOut(), 1);
    contexec();
    EXPECT_EQ(ncCallDepth(), 0);
    EXPECT_EQ(prgBlockTextAt(prgText().currentBlock.start, 16), L"G00 Z40.");
}

TEST_F(MacroDebugStackTest, TheControllerIsNamed)
{
    EXPECT_EQ(guiGetMacroID(), 1);
    EXPECT_EQ(std::wstring(guiGetMacroName()), dynamic_cast<CNCFanucBase*>(cncGetClassObject())->controllerName());
    EXPECT_FALSE(std::wstring(guiGetMacroName()).empty());
    EXPECT_EQ(std::wstring(guiGetMacroVarNullString()), L"<null>");
}

TEST_F(MacroDebugStackTest, MarkedRowsAreDeleted)
{
    run("#100=1\n#101=2\n#102=3\nM30\n");
    ASSERT_TRUE(guiSetMacroVarFilter(1, 0));
    const int32_t count = guiGetMacroVarCount(1);
    ASSERT_GE(count, 3);
    const int32_t second = guiGetMacroVar(1)->rows[1].number;
    guiSetDeleteFlagMacroVar(1, 0);
    guiSetDeleteFlagMacroVar(1, 2);
    guiSetDeleteFlagMacroVar(1, count); // no such row
    guiDeleteMacroVar(1);
    EXPECT_EQ(guiGetMacroVarCount(1), count - 2);
    EXPECT_EQ(guiGetMacroVar(1)->rows[0].number, second);
}

// The window copies the lists under the lock: a run thread that rebuilds the stack meanwhile
// waits until the copy is done, and the lock is free again after it.
TEST_F(MacroDebugStackTest, TheWindowsCopyKeepsARebuildOutUntilItEnds)
{
    std::atomic<bool> rebuilt{false};
    std::thread run;
    {
        CMdbgEngineLock copying;
        EXPECT_TRUE(CEngineLock::IsHeldByCaller());
        run = std::thread([&] {
            guiSetMacroStacks();
            rebuilt = true;
        });
        while (CEngineLock::WaitingThreads() == 0)
            std::this_thread::yield();
        EXPECT_FALSE(rebuilt);
    }
    run.join();
    EXPECT_TRUE(rebuilt);
    EXPECT_FALSE(CEngineLock::IsHeldByCaller());
}

namespace {

class HookDebugStackTest : public MacroDebugStackTest {
protected:
    bool preferHook() const override { return true; }
};

} // namespace

// The FANUC hook lists the variables through the debugger's requests: the locals (7021),
// a range of system variables (7023) and the variables of the next block (7020).
TEST_F(HookDebugStackTest, TheHookServesTheDebuggersRequests)
{
    ASSERT_NE(cncSelection().cncDialectHook, nullptr);
    loadProgram("G65 P9010 A15. B2.\nM30\nO9010\n#100=#1+#2\nM99\n");
    cncFullReset();
    ASSERT_TRUE(stepToLevel(1));
    const tagMDBGVar* locals = guiGetMacroLocal();
    ASSERT_EQ(locals->rows.size(), 99u);
    EXPECT_EQ(locals->rows[0].number, 1);
    EXPECT_DOUBLE_EQ(locals->rows[0].shownValue, 15.0);
    EXPECT_EQ(locals->lowest, 1);
    EXPECT_EQ(locals->highest, 99);
    // the pane's edits reach the hook's variables
    guiSetValueMacroLocal(0, 7.0, 0);
    EXPECT_EQ(variable(1), 7.0);
    guiSetValueMacroLocal(2, 5.0, 0);
    EXPECT_EQ(variable(3), 5.0);
    guiSetValueMacroLocal(2, 0.0, 1);
    EXPECT_EQ(variable(3), -1.0) << "vacant";
    EXPECT_DOUBLE_EQ(guiGetMacroLocal()->rows[0].shownValue, 7.0);

    blockexec(); // O9010: the assignment is next
    EXPECT_EQ(stackVars(), (std::vector<ShownVar>{{L"#100", false}, {L"#1", false}, {L"#2", false}}));
    blockexec();
    EXPECT_EQ(stackVars().front(), (ShownVar{L"#100", true}));
    EXPECT_EQ(variable(100), 9.0) << "the run read the edited #1";

    ASSERT_NE(guiInitMacroVar(2), nullptr);
    std::vector<std::wstring> filters;
    EXPECT_TRUE(guiGetMacroVarFilter(2, filters));
    guiAddMacroVarFromTo(2, 3000, 4999);
    const tagMDBGVar* system = guiGetMacroVar(2);
    ASSERT_FALSE(system->rows.empty());
    for (size_t i = 0; i < system->rows.size(); ++i) {
        EXPECT_GE(system->rows[i].number, 3000);
        EXPECT_LE(system->rows[i].number, 4999);
        if (i > 0) {
            EXPECT_LE(system->rows[i - 1].number, system->rows[i].number) << "sorted by number";
        }
    }
}
