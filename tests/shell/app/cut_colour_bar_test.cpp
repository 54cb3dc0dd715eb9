// The cut colour bar and button: groups of equal colours, the grid's columns and cell size,
// the numbers' colour, and choices kept by position so that equal colours stay apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/cut_colour_bar.h"
#include "cmd_target.h"

namespace {

// Positions 0 and 2 of a table {A, B, A} share a colour, which is what the button tests turn on; C
// is the colour they report from outside the table.
constexpr COLORREF A = RGB(10, 20, 30), B = RGB(200, 100, 0), C = RGB(0, 0, 255);

TEST(CutColourBar, EqualColoursAreGroupedInTheOrderOfTheirFirstEntry)
{
    // The group strings count entries from 1 and a colour that occurs once makes no group: in {A,
    // B, A, B, A} colour A sits at indexes 0, 2 and 4 and reads "1,3,5", while {A, B, C} yields
    // nothing.
    const struct {
        std::vector<COLORREF> colours;
        std::vector<std::wstring> groups;
    } cases[] = {
        {{A, B, A, B, A}, {L"1,3,5", L"2,4"}},
        {{A, B, C}, {}},
        {{C, A, A, C}, {L"1,4", L"2,3"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        CTxCutColorBar bar;
        bar.SetColors(c.colours);
        // The vector starts with a stale entry so that the cases without groups also prove that
        // the call replaces the contents instead of appending to them.
        std::vector<std::wstring> groups{L"left over"};
        bar.GetDuplicateGroups(groups);
        EXPECT_EQ(groups, c.groups) << c.colours.size();
    }
}

TEST(CutColourBar, ColumnsFollowTheRequestTheTableOrTheHeight)
{
    // A request of -1 leaves the choice to the function. A count that is a multiple of 12 as large
    // as 12 gets 12 columns even in a 10 x 10 area. For 6 colours in 60 x 40, cells of 20 pixels
    // give 3 across and 2 down, which holds all six.
    const struct {
        int requested, count, width, height, columns;
    } cases[] = {
        {-1, 120, 300, 100, 12}, // the full table: 10 rows of 12
        {5, 120, 300, 100, 5},   // a request stands
        {-1, 12, 10, 10, 12},
        {-1, 6, 60, 40, 3},      // two rows of 20-pixel cells fill the height
        {-1, 5, 100, 20, 5},     // one row of 20-pixel cells
        {-1, 3, 0, 10, -1},      // no cell fits: the platform chooses
        {-1, 0, 100, 100, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTxCutColorBar::ColumnCount(c.requested, c.count, c.width, c.height), c.columns)
            << c.count << " colours in " << c.width << " x " << c.height;
    // The margins of 2 come off both sides of each direction: 64 - 4 = 60 and 44 - 4 = 40, the
    // same room as in the 60 x 40 case above, hence again 3 columns.
    EXPECT_EQ(CTxCutColorBar::ColumnCount(-1, 6, 64, 44, 2, 2), 3) << "margins on both sides";
}

TEST(CutColourBar, NumberedCellsGrowWithTheScreensPixelsPerInch)
{
    // The expected sides are 25 pixels at 96 dpi scaled in proportion and rounded to the nearest:
    // 25 * 120 / 96 = 31.25 gives 31, and 25 * 144 / 96 = 37.5 gives 38.
    for (const auto& [dpi, side] : {std::pair{96, 25}, std::pair{120, 31}, std::pair{144, 38}})
        EXPECT_EQ(CTxCutColorBar::CellSide(dpi), side) << dpi;
}

TEST(CutColourBar, NumbersAreWhiteOnDarkAndBlackOnLightColours)
{
    // The sum of the three channels decides, with the change between 383 and 384. Pure blue sums
    // to 255 and gets a white number, yellow sums to 510 and gets a black one.
    const struct {
        COLORREF colour, number;
    } cases[] = {
        {RGB(255, 255, 0), RGB(0, 0, 0)},       {RGB(0, 0, 255), RGB(255, 255, 255)},
        {RGB(255, 128, 0), RGB(255, 255, 255)}, // the sum 383
        {RGB(255, 129, 0), RGB(0, 0, 0)},       // the sum 384
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxCutColourNumberColour(c.colour), c.number) << std::hex << c.colour;
}

TEST(CutColourBar, TheSelectionStaysWithinTheTableAndEditingTakesOnlyTableColours)
{
    CTxCutColorBar bar;
    bar.SetColors({A, B, A});
    bar.SetSelectedIndex(2);
    EXPECT_EQ(bar.GetSelectedIndex(), 2);
    bar.SetSelectedIndex(3);
    EXPECT_EQ(bar.GetSelectedIndex(), 2) << "one past the table is ignored";
    bar.SetSelectedIndex(-5);
    EXPECT_EQ(bar.GetSelectedIndex(), -1);
    // The last entry is selected again because the -5 above cleared the selection; index 2 is then
    // just past the end of the two-entry table set next.
    bar.SetSelectedIndex(2);
    bar.SetColors({A, B});
    EXPECT_EQ(bar.GetSelectedIndex(), -1) << "a shorter table drops a selection past its end";

    EXPECT_TRUE(bar.SetColorAt(1, C));
    EXPECT_FALSE(bar.SetColorAt(2, C));
    EXPECT_FALSE(bar.SetColorAt(0, static_cast<COLORREF>(-1))) << "automatic is no table colour";
    // Only the accepted change at index 1 shows; the two refused calls left the table's length and
    // its first entry as they were.
    EXPECT_EQ(bar.Colors(), (std::vector<COLORREF>{A, C}));
}

// The popup reports the position chosen as the control's selection before the colour; a
// back-end that reports the colour alone gets its first entry.
TEST(CutColourButton, AChoiceIsKeptByItsPosition)
{
    // current is the button's position before the choice, reported the position the control
    // carries back, or -1 when the back-end gives the colour alone. taken is the expected answer
    // of TakeChoice and kept the position afterwards.
    const struct {
        const char* what;
        int current, reported;
        COLORREF colour;
        bool taken;
        int kept;
    } cases[] = {
        {"the second of two equal colours", 0, 2, A, true, 2},
        {"the colour alone: its first entry", 1, -1, A, true, 0},
        {"the colour alone, the current entry has it", 2, -1, A, false, 2},
        {"a position whose colour is not the one reported", 1, 2, B, false, 1},
        {"a colour outside the table", 1, -1, C, false, 1},
        {"the current position again", 2, 2, A, false, 2},
    };
    for (const auto& c : cases) {
        CTxCutColorButton button;
        button.m_colors = {A, B, A};
        button.m_nCutColorIndex = c.current;
        TxFormControl control;
        button.Show(control);
        EXPECT_EQ(control.selection, c.current) << c.what;
        EXPECT_TRUE(control.numbered);
        // Without a reported position the control still holds the one Show put there. With current
        // 1 that entry is B, so a reported A falls back to A's first entry, 0; with current 2 the
        // entry already is A, so nothing changes.
        if (c.reported >= 0)
            control.selection = c.reported;
        EXPECT_EQ(button.TakeChoice(control, c.colour) != FALSE, c.taken) << c.what;
        EXPECT_EQ(button.m_nCutColorIndex, c.kept) << c.what;
    }
}

// The popup hosts a cut-colour bar of the button's table: 12 columns for a table of 12 or
// more (kept by the button), the button's position marked alone among equal colours, and a
// choice by position that closes the popup whether it was taken or not.
TEST(CutColourButton, ThePopupMarksAndChoosesByPosition)
{
    CTxCutColorButton button;
    button.m_colors = std::vector<COLORREF>(12, B);
    // The two equal entries lie at 2 and 7 and the button stands on the later one, so a search by
    // colour would mark 2 and be noticed.
    button.m_colors[2] = button.m_colors[7] = A;
    button.m_nCutColorIndex = 7;
    // This has to stop the test on failure, since the lines below dereference the popup.
    ASSERT_TRUE(button.OnShowColorPopup());
    EXPECT_EQ(button.m_nColumns, 12);
    CTxCutColorBar& bar = *button.Popup()->GetMenuBar();
    EXPECT_EQ(bar.m_pParentButton, &button);
    EXPECT_EQ(bar.GetSelectedIndex(), 7) << "the entry, not the first of its colour";
    EXPECT_EQ(bar.Colors(), button.m_colors);
    EXPECT_FALSE(button.OnShowColorPopup()) << "a second click closes it";

    // The rows run in order on one button, so each starts from the position the row before it
    // kept: 7 goes to 2, stays at 2 twice, then goes to 0.
    const struct {
        const char* what;
        int reported;
        COLORREF colour;
        bool taken;
        int kept;
    } cases[] = {
        {"the first of two equal colours", 2, A, true, 2},
        {"the entry shown", 2, A, false, 2},
        {"a colour outside the table", -1, C, false, 2},
        {"another entry", 0, B, true, 0},
    };
    for (const auto& c : cases) {
        // TakeChoice closes the popup in every row, and the second click above closed the first
        // one, so each row must open it anew.
        ASSERT_TRUE(button.OnShowColorPopup()) << c.what;
        TxFormControl control;
        button.Show(control);
        EXPECT_EQ(control.columns, 12) << c.what;
        control.selection = c.reported;
        EXPECT_EQ(button.TakeChoice(control, c.colour) != FALSE, c.taken) << c.what;
        EXPECT_EQ(button.m_nCutColorIndex, c.kept) << c.what;
        EXPECT_EQ(button.Popup(), nullptr) << c.what << ": the popup closes";
    }

    CTxCutColorButton few;
    few.m_colors = {A, B, C};
    few.OnShowColorPopup();
    EXPECT_EQ(few.m_nColumns, -1) << "a short table keeps the columns the platform chooses";
}

// Answers the enable request of the page's grid, 1180, as told.
class GridOwner : public TxDynamic<GridOwner, CCmdTarget, "GridOwner"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        // The entries and the map are static because the caller gets a pointer to them that must
        // outlive this call.
        static constexpr TxMsgMapEntry entries[] = {msgmap::OnUpdate<&GridOwner::OnUpdateGrid>(1180)};
        static constexpr TxMessageMap map{&CCmdTarget::GetThisMessageMap, entries};
        return &map;
    }
    // Notes whether the request came as the cut-colour bar's own type, then applies the answer the
    // test has set. The cast is made on a pointer, so another type gives null and not an
    // exception.
    void OnUpdateGrid(CCmdUI* ui)
    {
        cutBarAsked = dynamic_cast<CTxCutColorBarCmdUI*>(ui) != nullptr;
        ui->Enable(enable);
    }
    BOOL enable = TRUE;
    bool cutBarAsked = false;
};

TEST(CutColourBar, ItsOwnersUpdateHandlerEnablesIt)
{
    CTxCutColorBar unmade;
    GridOwner owner;
    EXPECT_FALSE(unmade.OnUpdateCmdUI(owner, TRUE)) << "a bar without a command never changes";
    EXPECT_FALSE(unmade.CreateCutColorControl(0, 400, 330, -1));

    CTxCutColorBar bar;
    // The table is filled before the control is created, so the size checked below also shows that
    // creation does not replace it.
    bar.SetColors(std::vector<COLORREF>(120, A));
    ASSERT_TRUE(bar.CreateCutColorControl(1180, 400, 330, -1));
    EXPECT_EQ(bar.GetColumnsNumber(), 12) << "the whole table in 12 columns";
    EXPECT_EQ(bar.Colors().size(), 120u) << "its own table kept";
    owner.enable = FALSE;
    // The result tells whether the enabled state changed: the bar goes from enabled to disabled
    // here and back below, and the third request finds it already enabled and returns FALSE.
    EXPECT_TRUE(bar.OnUpdateCmdUI(owner, FALSE));
    EXPECT_TRUE(owner.cutBarAsked) << "the request is a cut-colour bar's";
    EXPECT_FALSE(bar.IsEnabled());
    owner.enable = TRUE;
    EXPECT_TRUE(bar.OnUpdateCmdUI(owner, FALSE));
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_FALSE(bar.OnUpdateCmdUI(owner, FALSE)) << "no change";
}

TEST(CutColourButton, APositionOutsideTheTableLeavesTheButtonsColour)
{
    CTxCutColorButton button;
    button.m_colors = {A, B};
    TxFormControl control;
    // The colour is set before Show so that an index of 5 in a table of two can be seen to leave
    // it alone; the same control is then shown again with a valid index and takes A.
    control.color = C;
    button.m_nCutColorIndex = 5;
    button.Show(control);
    EXPECT_EQ(control.color, C);
    EXPECT_EQ(control.selection, -1) << "no number is shown";
    button.m_nCutColorIndex = 0;
    button.Show(control);
    EXPECT_EQ(control.color, A);
    EXPECT_EQ(control.palette, button.m_colors);
}

} // namespace
