// The macro debugger's panes without a window: rows laid out over the column pairs, the focus
// kept on value columns, the watch list edited through its empty entry row, and the call
// stack pane before the first stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "mdbg/mdbg_panes.h"
#include "settings/option_record.h"
#include "gui_macro_debugger.h"
#include "panes/mdbg_file.h"
#include "support/scratch_folder.h"

namespace {

struct CellCase {
    int items, pairs, rows;
    int row, column, item; // -1: an empty cell
};

TEST(MdbgPanes, RowsFillTheColumnPairsOneAfterAnother)
{
    const CellCase cases[] = {
        {7, 3, 3, 0, 4, 6},  // the third pair starts with item 6
        {7, 3, 3, 1, 4, -1}, // and has nothing below it
        {7, 3, 3, 2, 3, 5},  // a value column shows its pair's item
        {7, 1, 7, 6, 1, 6},
        {6, 2, 3, 2, 2, 5},
        {0, 2, 0, 0, 0, -1},
    };
    for (const CellCase& c : cases) {
        CMdbgLocalWnd pane;
        ASSERT_TRUE(pane.Create(L"", nullptr, ID_VIEW_MDBG_LOCAL_PANE, 0));
        pane.SetColumnGroups(ID_MDBG_COLUMNS_FIRST + c.pairs - 1);
        pane.m_nItemCount = c.items; // as a copy of that many engine rows gives
        pane.ComputeRowCount();
        EXPECT_EQ(pane.m_nRows, c.rows) << c.items << "/" << c.pairs;
        EXPECT_EQ(pane.List().GetColumnCount(), 2 * c.pairs);
        EXPECT_EQ(pane.ItemOfCell(c.row, c.column), c.item) << c.items << "/" << c.pairs << " " << c.row << "," << c.column;
        EXPECT_EQ(pane.List().GetItemCount(), 0) << "no rows while no program is loaded";
    }
}

TEST(MdbgPanes, TheFocusRestsOnAValueColumn)
{
    struct FocusCase {
        int requested, current;
        BOOL byMouse;
        int expected;
    } cases[] = {
        {0, 3, TRUE, 1},  // a click on a name goes to its value
        {2, 3, FALSE, 1}, // leftwards by key: the value to the left
        {2, 1, FALSE, 3}, // rightwards by key: the pair's value
        {0, 1, FALSE, 1}, // left of the first value stays there
        {6, 5, FALSE, 5}, // past the last pair
    };
    CMdbgLocalWnd pane; // three pairs
    ASSERT_TRUE(pane.Create(L"", nullptr, ID_VIEW_MDBG_LOCAL_PANE, 0));
    for (const FocusCase& c : cases) {
        pane.List().m_nFocusColumn = c.current;
        pane.List().SetCurrentColumn(c.requested, c.byMouse);
        EXPECT_EQ(pane.List().m_nFocusColumn, c.expected) << c.requested << " from " << c.current;
    }
}

// Column pairs read from the layout file: 1 to 5 are taken, anything else is one pair, and a
// pane that shows no program neither reads nor writes.
TEST(MdbgPanes, TheLayoutFilesColumnPairsAreTakenWithinOneToFive)
{
    const TempFolder scratch("mdbg-panes-");
    struct LayoutCase {
        int stored, expected;
    } cases[] = {{4, 4}, {5, 5}, {7, 1}, {0, 1}};
    for (const LayoutCase& c : cases) {
        {
            CMdbgFile file(scratch.folder(), 2);
            ASSERT_TRUE(file.MdbgSaveListColumns(0, c.stored, nullptr));
        }
        CMdbgLocalWnd pane;
        ASSERT_TRUE(pane.Create(L"", nullptr, ID_VIEW_MDBG_LOCAL_PANE, 0));
        CMdbgFile file(scratch.folder(), 2);
        EXPECT_FALSE(pane.ExchangeColumns(file, 0, true)) << "not loaded";
        EXPECT_EQ(pane.m_nColumnGroups, 3);
        pane.m_bLoaded = true;
        EXPECT_TRUE(pane.ExchangeColumns(file, 0, true));
        EXPECT_EQ(pane.m_nColumnGroups, c.expected) << c.stored;
        EXPECT_EQ(pane.m_nColumnCmd, static_cast<int>(ID_MDBG_COLUMNS_FIRST) + c.expected - 1);
        EXPECT_EQ(pane.List().GetColumnCount(), 2 * c.expected);
    }
}

class MdbgWatchPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pane.Create(L"", nullptr, ID_VIEW_MDBG_WATCH_PANE_FIRST, 0));
        pane.m_bLoaded = true;
        pane.InitContents();
    }
    void TearDown() override { guiInitMacroWatch(0); }
    void type(int row, const wchar_t* text)
    {
        ASSERT_TRUE(pane.List().BeginEditCell(row, 1));
        pane.List().OpenEditor(TxListEditor::Text)->text = text;
        pane.List().EndEdit(TxListEditor::Text, false, 13);
    }
    CMdbgWatchWnd pane;
};

TEST_F(MdbgWatchPane, TheEmptyRowTakesNewWatchesAndAnEmptiedWatchGoes)
{
    ASSERT_EQ(pane.List().GetItemCount(), 1) << "the empty entry row";
    pane.List().Click(0, 1); // a click on the empty row's expression opens its editor
    ASSERT_NE(pane.List().OpenEditor(TxListEditor::Text), nullptr);
    pane.List().EndEdit(TxListEditor::Text, true, 27);
    type(0, L"#100");
    type(1, L"#101");
    EXPECT_EQ(pane.Expressions(), (std::vector<std::wstring>{L"#100", L"#101"}));
    EXPECT_EQ(pane.List().GetItemCount(), 3);
    EXPECT_EQ(pane.List().GetCellInfo(2, 2).strText, L"") << "the empty row has no value";
    type(2, L""); // nothing typed into the empty row: nothing changes
    EXPECT_EQ(pane.List().GetItemCount(), 3);
    type(0, L""); // an emptied watch goes
    EXPECT_EQ(pane.Expressions(), std::vector<std::wstring>{L"#101"});
}

TEST_F(MdbgWatchPane, DeletingKeepsTheEmptyRowAndDuplicatingAddsACopy)
{
    type(0, L"#100");
    pane.List().SelectItem(0);
    pane.OnCmdMsg(ID_MDBG_DUPLICATE_WATCH, CN_COMMAND, nullptr);
    EXPECT_EQ(pane.Expressions(), (std::vector<std::wstring>{L"#100", L"#100"}));
    EXPECT_EQ(pane.List().GetSelectedItem(), 1) << "the copy is selected";
    pane.List().SelectItem(2); // the empty row is never deleted
    pane.List().OnDeleteKey();
    EXPECT_EQ(pane.List().GetItemCount(), 3);
    for (int left = 2; left > 0; --left) {
        pane.List().SelectItem(0);
        pane.List().OnDeleteKey();
        EXPECT_EQ(static_cast<int>(pane.Expressions().size()), left - 1);
    }
    EXPECT_EQ(pane.List().GetItemCount(), 1);
    EXPECT_FALSE(CCmdUIProbe::Query(pane, ID_MDBG_RELOAD).enabled) << "nothing to clear besides the empty row";
}

TEST(MdbgStackPane, BeforeTheFirstStopTheListsAreEmptyAndTheJumpIsOff)
{
    CMdbgWnd pane;
    ASSERT_TRUE(pane.Create(L"", nullptr, ID_VIEW_MDBG_STACK_PANE, CTxDockablePane::kSplitTwo));
    EXPECT_EQ(pane.m_wndStackList.GetItemCount(), 0);
    EXPECT_EQ(pane.m_wndVarList.GetColumnCount(), 3);
    EXPECT_FALSE(CCmdUIProbe::Query(pane, ID_MDBG_JUMP_TO_CALL).enabled);
    EXPECT_FALSE(pane.JumpToStackEntry(0)) << "no entry to show";
    pane.SetClientSize(420, 300);
    EXPECT_EQ(pane.m_wndStackList.GetColumnWidth(0), 420) << "the calls' column is as wide as the pane";
}

// The recorder's button is on the call stack's toolbar only when the settings switch the
// recorder on (exactly 1), and off while the old NC handling is on.
TEST(MdbgStackPane, TheRecorderButtonFollowsTheSettingsSwitches)
{
    TxOptionRecord& options = Options();
    const TxOptionRecord kept = options;
    struct Case {
        uint8_t recorder, classicNc;
        bool shown, enabled;
    } cases[] = {{0, 0, false, true}, {2, 0, false, true}, {1, 0, true, true}, {1, 1, true, false}};
    for (const Case& c : cases) {
        options.macroRecorder = c.recorder;
        options.classicNc = c.classicNc;
        CMdbgWnd pane;
        ASSERT_TRUE(pane.Create(L"", nullptr, ID_VIEW_MDBG_STACK_PANE, CTxDockablePane::kSplitTwo));
        const auto buttons = pane.ToolBarCommands();
        const bool shown = std::any_of(buttons.begin(), buttons.end(), [](const auto& b) { return b.first == ID_MDBG_RECORDER; });
        EXPECT_EQ(shown, c.shown) << int(c.recorder) << "/" << int(c.classicNc);
        EXPECT_EQ(CCmdUIProbe::Query(pane, ID_MDBG_RECORDER).enabled, c.enabled) << int(c.recorder) << "/" << int(c.classicNc);
        EXPECT_EQ(buttons.front().first, ID_MDBG_JUMP_TO_CALL) << "the jump is always there";
    }
    options = kept;
}

} // namespace
