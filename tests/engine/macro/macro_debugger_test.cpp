// The macro debugger's variable and watch lists while the bolt-circle macro of the example
// job is stepped block by block through the run driver.
#include "engine/macro/call_fixture.h"
#include "macro/cnc_controller.h"
#include "macro/macro_debug_stack.h"
#include "macro/macro_debugger.h"
#include "session/sim_reset.h"

// The calculator's header and the macro syntax's name their tokens alike: the one function
// needed here is declared on its own.
void calcInitDialectFor(int32_t controllerId);

namespace {

const char kBoltCircle[] =
    "G65 P9010 X50. Y40. R30. H2. A15. Z19. Q31. F150.\n"
    "GOTO999\n"
    "O9010 (BOLT CIRCLE)\n"
    "#30=0\n"
    "WHILE[#30LT#11]DO1\n"
    "#31=#1+#30*360/#11\n"
    "#30=#30+1\n"
    "END1\n"
    "M99\n"
    "N999\n";

class MacroDebuggerTest : public MacroCallTest {
protected:
    void SetUp() override
    {
        MacroCallTest::SetUp();
        guiInitMacroWatch(0);
        guiInitMacroWatch(1);
    }
    const tagMDBGVarItem* localRow(int32_t number)
    {
        for (const tagMDBGVarItem& row : guiGetMacroVar(0)->rows)
            if (row.number == number)
                return &row;
        return nullptr;
    }
    int refreshes() { return countOf(takePosted(), kMdbgRefreshMessage); }
};

} // namespace

TEST_F(MacroDebuggerTest, SteppingTheBoltCircleShowsArgumentsAndUpdatesWatches)
{
    loadProgram(kBoltCircle);
    cncFullReset();
    blockexec(); // the G65 call
    ASSERT_EQ(ncCallDepth(), 1);
    const tagMDBGVar* locals = guiGetMacroLocal();
    ASSERT_NE(locals, nullptr);
    struct Argument {
        int32_t number;
        double value;
    } arguments[] = {{1, 15}, {9, 150}, {11, 2}, {17, 31}, {18, 30}, {24, 50}, {25, 40}, {26, 19}};
    for (const Argument& a : arguments) {
        const tagMDBGVarItem* row = localRow(a.number);
        ASSERT_NE(row, nullptr) << a.number;
        EXPECT_EQ(row->shownKind, 1) << a.number;
        EXPECT_DOUBLE_EQ(row->shownValue, a.value) << a.number;
    }
    for (int32_t number = 1; number <= 33; ++number)
        EXPECT_NE(localRow(number), nullptr) << number;

    guiSetValueMacroWatch(0, -1, L"#30");
    guiSetValueMacroWatch(0, -1, L"#31+1");
    guiSetValueMacroWatch(1, -1, L"#[");
    ASSERT_EQ(guiGetMacroWatch(0)->rows.size(), 3u); // two watches and the new-entry row
    EXPECT_EQ(guiGetMacroWatch(0)->rows[0].defined, 0);
    EXPECT_TRUE(guiGetMacroWatch(1)->rows[0].flags & kMdbgWatchInvalid);
    takePosted();

    struct Step {
        int16_t watchDefined;
        double watch30;
        bool watchChanged;
        double watch31;
    } steps[] = {
        {0, 0, false, 1},   // O9010: #30 vacant, and vacant + 1 is 1
        {1, 0, true, 1},    // #30=0
        {1, 0, false, 1},   // WHILE
        {1, 0, false, 16},  // #31=15+1
        {1, 1, true, 16},   // #30=1
        {1, 1, false, 16},  // END1
        {1, 1, false, 16},  // WHILE
        {1, 1, false, 196}, // #31=195+1
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        blockexec();
        const Step& s = steps[i];
        const tagMDBGWatch& watch = *guiGetMacroWatch(0);
        EXPECT_EQ(watch.rows[0].defined, s.watchDefined) << i;
        EXPECT_DOUBLE_EQ(watch.rows[0].value, s.watch30) << i;
        EXPECT_EQ((watch.rows[0].flags & kMdbgRowChanged) != 0, s.watchChanged) << i;
        EXPECT_DOUBLE_EQ(watch.rows[1].value, s.watch31) << i;
        EXPECT_EQ(refreshes(), 1) << i;
        EXPECT_EQ(localRow(30)->shownValue, s.watch30) << i;
    }
    EXPECT_TRUE(guiGetMacroWatch(1)->rows[0].flags & kMdbgWatchInvalid);

    // an edit from the pane reaches the controller's variable
    for (size_t i = 0; i < guiGetMacroVar(0)->rows.size(); ++i)
        if (guiGetMacroVar(0)->rows[i].number == 30)
            guiSetValueMacroLocal(static_cast<int32_t>(i), 7.0, 0);
    EXPECT_EQ(variable(30), 7.0);
}

// The interpreter reset renews what the lists show: a change marked by the run is cleared
// and the pane is told once.
TEST_F(MacroDebuggerTest, ResetRenewsTheWatchesAndTellsThePane)
{
    loadProgram(kBoltCircle);
    cncFullReset();
    guiSetValueMacroWatch(0, -1, L"#30");
    for (int i = 0; i < 3; ++i)
        blockexec(); // G65, O9010, #30=0
    ASSERT_TRUE(guiGetMacroWatch(0)->rows[0].flags & kMdbgRowChanged);
    takePosted();
    simReset();
    EXPECT_FALSE(guiGetMacroWatch(0)->rows[0].flags & kMdbgRowChanged);
    EXPECT_EQ(refreshes(), 1);
}

// With no pane showing anything the blocks do no debugger work and tell the frame nothing;
// a pane opened at a stop shows the values of that stop and follows the next block.
TEST_F(MacroDebuggerTest, APaneOpenedAtAStopFollowsTheRunThatSkippedItsWork)
{
    struct Opening {
        const char* pane;
        void (*open)();
        bool (*showsThirtyAsZero)(); // after "#30=0" ran
    } openings[] = {
        {"watch", [] { guiSetValueMacroWatch(0, -1, L"#30"); },
         [] {
             const tagMDBGWatchRow& row = guiGetMacroWatch(0)->rows[0];
             return row.defined == 1 && row.value == 0.0 && (row.flags & kMdbgRowChanged);
         }},
        {"stack", [] { guiGetMacroStacks(); }, nullptr},
        // last: nothing here empties the list again
        {"locals", [] { guiGetMacroLocal(); },
         [] {
             for (const tagMDBGVarItem& row : guiGetMacroVar(0)->rows)
                 if (row.number == 30)
                     return row.shownKind == 1 && row.shownValue == 0.0;
             return false;
         }},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.pane);
        mdbgFreeStack();
        loadProgram(kBoltCircle);
        cncFullReset();
        takePosted();
        blockexec(); // G65
        blockexec(); // O9010
        EXPECT_FALSE(mdbgMayShowSomething());
        EXPECT_EQ(refreshes(), 0);
        o.open();
        takePosted();
        blockexec(); // #30=0
        EXPECT_EQ(refreshes(), 1);
        if (o.showsThirtyAsZero)
            EXPECT_TRUE(o.showsThirtyAsZero());
        guiInitMacroWatch(0);
    }
}

TEST_F(MacroDebuggerTest, ListsAreDroppedWhenTheControllerChanges)
{
    loadProgram(kBoltCircle);
    cncFullReset();
    blockexec();
    ASSERT_GT(guiGetMacroLocal()->rows.size(), 0u);
    cncSelectClassObject(1, {});
    EXPECT_EQ(guiGetMacroVarCount(0), 0);
    EXPECT_EQ(guiGetMacroVar(6), nullptr);
    EXPECT_EQ(guiInitMacroVar(0), nullptr);
    EXPECT_EQ(guiGetMacroVarCount(9), 0);
    guiSetValueMacroVar(0, 99, 1.0, 0); // a row that is not there is ignored
}

TEST_F(MacroDebuggerTest, WatchRowsAreEditedDeletedAndRenewed)
{
    guiSetValueMacroWatch(0, -1, L"1+2");
    EXPECT_DOUBLE_EQ(guiGetMacroWatch(0)->rows[0].value, 3.0);
    guiSetDeleteFlagMacroWatch(0, 0);
    EXPECT_EQ(guiGetMacroWatch(0)->rows.size(), 1u);
    guiSetValueMacroWatch(0, -1, L"");
    EXPECT_TRUE(guiGetMacroWatch(0)->rows[0].flags & kMdbgWatchNewEntry);
    EXPECT_EQ(guiInitMacroWatch(2), nullptr);
    guiSetValueMacroWatch(0, -1, std::wstring(1000, L'1'));
    EXPECT_EQ(guiGetMacroWatch(0)->rows[0].text.size(), kMdbgWatchChars);
}

TEST_F(MacroDebuggerTest, CalculatorDialectsEvaluateWatchesWithTheCalculator)
{
    struct Case {
        int32_t controller;
        const wchar_t* text;
        bool valid;
        double value;
    } cases[] = {{25, L"3+4*2", true, 11.0}, {25, L"3+", false, 0.0}, {28, L"2*(1+1)", true, 4.0},
                 {1, L"[2*3]", true, 6.0}};
    const int32_t saved = cncSelection().controllerId;
    for (const Case& c : cases) {
        cncSelection().controllerId = c.controller; // as the dialect's selection sets both
        calcInitDialectFor(c.controller == 1 ? 0 : c.controller);
        guiInitMacroWatch(0);
        guiSetValueMacroWatch(0, -1, c.text);
        const tagMDBGWatchRow& row = guiGetMacroWatch(0)->rows[0];
        EXPECT_EQ((row.flags & kMdbgWatchInvalid) == 0, c.valid) << c.controller;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(row.value, c.value) << c.controller;
        }
    }
    cncSelection().controllerId = saved;
    calcInitDialectFor(0);
}
