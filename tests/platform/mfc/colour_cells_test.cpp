// The colour grid's cells: which are marked, when the cell of a colour from outside is shown,
// where the cells stand for a column count, and what their tooltips say.
#include <gtest/gtest.h>

#include <vector>

#include "colour_cells.h"

namespace {

// RGB puts its three parts into the low 24 bits, so this all-ones value cannot equal a colour the
// macro makes. A grid that holds it as its selection means the automatic entry, not a cell with a
// colour.
constexpr COLORREF kAuto = static_cast<COLORREF>(-1);
constexpr COLORREF A = RGB(10, 20, 30), B = RGB(200, 100, 0), C = RGB(1, 2, 3);

// Fills the content the cell builders read. Columns, tooltips and the document section keep their
// defaults here, so a test that needs them sets them on the result before building the cells.
TxColourGridContent Grid(std::vector<COLORREF> colours, COLORREF selected, bool automatic, bool other)
{
    TxColourGridContent content;
    content.colours = std::move(colours);
    content.selected = selected;
    // The texts switch the entries on: with no automatic text the builder makes no automatic cell,
    // and with no other text it makes neither the other-colours entry nor the outside cell.
    if (automatic) {
        content.automaticText = L"Automatic";
        content.automaticColour = RGB(255, 0, 0);
    }
    if (other)
        content.otherText = L"Other colours...";
    return content;
}

// Returns a pointer into the caller's vector, or null when the grid has no outside cell.
// Rebuilding or growing the vector leaves the pointer dangling.
const CTxToolBarColorButton* OutsideCell(const std::vector<CTxToolBarColorButton>& cells)
{
    for (const CTxToolBarColorButton& cell : cells)
        if (cell.m_bIsOtherColor)
            return &cell;
    return nullptr;
}

// Which cells are highlighted, as a string of 0/1 per cell that is no separator.
template <class Cell>
std::string Marks(const std::vector<Cell>& cells)
{
    std::string marks;
    // The loop takes cells by reference to the base class, so cut-colour cells are read without
    // being copied or sliced. Separators add no character, so a position in the string can be
    // lower than the cell's index in the vector.
    for (const CTxToolBarColorButton& cell : cells)
        if (!cell.m_bSeparator)
            marks += cell.m_bHighlight ? '1' : '0';
    return marks;
}

TEST(ColourCells, TheMarksAndTheOutsideCellFollowTheSelectedColour)
{
    const TxColourGridMetrics metrics;
    const struct {
        const char* what;
        TxColourGridContent content;
        std::string marks; // automatic, colours, other entry, outside cell
        bool outsideShown;
    } cases[] = {
        {"automatic chosen", Grid({A, B}, kAuto, true, true), "10000", false},
        {"a colour of the grid, every equal cell", Grid({A, B, A}, A, true, true), "010100", false},
        {"a colour from outside", Grid({A, B}, C, true, true), "00001", true},
        {"no automatic entry, a colour from outside", Grid({A}, C, false, true), "001", true},
    };
    // Each case goes through build and then layout, and the outside cell's emptiness is read after
    // the layout. In the first case the five marks stand for automatic, A, B, the other entry and
    // the outside cell.
    for (const auto& c : cases) {
        std::vector<CTxToolBarColorButton> cells = TxBuildColourCells(c.content);
        TxLayoutColourCells(cells, c.content, metrics, TxColourGridWidth(c.content, metrics));
        EXPECT_EQ(Marks(cells), c.marks) << c.what;
        const CTxToolBarColorButton* outside = OutsideCell(cells);
        // The cell must exist even where it is not shown; the assertion also ends the test before
        // a null pointer would be read below.
        ASSERT_NE(outside, nullptr) << c.what;
        EXPECT_EQ(!outside->Empty(), c.outsideShown) << c.what;
        if (c.outsideShown)
            EXPECT_EQ(outside->m_Color, C) << c.what;
    }
}

TEST(ColourCells, TheColumnCountBreaksTheRowsAndTextEntriesSpanTheGrid)
{
    const TxColourGridMetrics metrics;
    // Adding 1 to a COLORREF raises its red part, so A + 1 is RGB(11, 20, 30). That makes seven
    // different colours, of which just A is the selected one.
    TxColourGridContent content = Grid({A, B, C, A + 1, B + 1, C + 1, A + 2}, A, true, false);
    content.columns = 5;
    std::vector<CTxToolBarColorButton> cells = TxBuildColourCells(content);
    const int width = TxColourGridWidth(content, metrics);
    EXPECT_EQ(width, 5 * metrics.boxWidth + 2 * (metrics.marginX + metrics.offsetX));
    const int height = TxLayoutColourCells(cells, content, metrics, width);
    // One automatic entry and seven colours. Without an other-colours text there is no separator
    // and no outside cell to count.
    ASSERT_EQ(cells.size(), 8u);
    const CTxToolBarColorButton& automatic = cells[0];
    EXPECT_EQ(automatic.m_rect.right - automatic.m_rect.left, 5 * metrics.boxWidth) << "the automatic entry spans the row";
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(cells[i].m_rect.top, cells[1].m_rect.top) << "cell " << i << " on the first row";
    // Index 0 is the automatic entry, so with five columns the colours at 1 to 5 fill the first
    // row and those at 6 and 7 begin the next.
    EXPECT_EQ(cells[6].m_rect.left, cells[1].m_rect.left) << "the sixth colour starts the second row";
    EXPECT_EQ(cells[6].m_rect.top, cells[1].m_rect.top + metrics.boxHeight);
    // A lower bound only: the layout may leave room below the last row.
    EXPECT_GE(height, cells[7].m_rect.bottom);
}

TEST(ColourCells, ChoosingAnotherColourMovesTheMarkAndAsksForALayoutWhenTheOutsideCellChanges)
{
    const TxColourGridMetrics metrics;
    TxColourGridContent content = Grid({A, B}, A, false, true);
    std::vector<CTxToolBarColorButton> cells = TxBuildColourCells(content);
    TxLayoutColourCells(cells, content, metrics, TxColourGridWidth(content, metrics));
    // The result says whether the cells need a new layout, not whether a mark moved. Going from A
    // to B moves the mark and still returns false, because the outside cell stays hidden.
    EXPECT_FALSE(TxSelectColourCell(cells, content, A)) << "the same colour changes nothing";
    EXPECT_FALSE(TxSelectColourCell(cells, content, B));
    EXPECT_EQ(Marks(cells), "0100");
    EXPECT_TRUE(TxSelectColourCell(cells, content, C)) << "the outside cell appears";
    EXPECT_EQ(Marks(cells), "0001");
    // The outside cell has just appeared, so the cells are laid out again before its emptiness is
    // read.
    TxLayoutColourCells(cells, content, metrics, TxColourGridWidth(content, metrics));
    EXPECT_FALSE(OutsideCell(cells)->Empty());
    EXPECT_EQ(OutsideCell(cells)->m_Color, C);
    EXPECT_TRUE(TxSelectColourCell(cells, content, A)) << "and goes";
}

TEST(ColourCells, TooltipsNameTheColourOrGiveItsHexValueOnlyWhenTurnedOn)
{
    TxColourGridContent content = Grid({RGB(255, 128, 0), RGB(255, 0, 0)}, kAuto, true, false);
    EXPECT_TRUE(TxBuildColourCells(content)[1].TooltipText().empty()) << "off unless asked for";
    content.cellTooltips = true;
    const std::vector<CTxToolBarColorButton> cells = TxBuildColourCells(content);
    EXPECT_EQ(cells[0].TooltipText(), L"Automatic");
    // The parts are red, green and blue as two hex digits each, so 255, 128, 0 becomes FF, 80, 00.
    // This colour has no name to show, unlike the pure red in the next cell.
    EXPECT_EQ(cells[1].TooltipText(), L"Hex={FF,80,00}");
    EXPECT_EQ(cells[2].TooltipText(), L"Red");
}

TEST(ColourCells, TheDocumentSectionHasItsLabelAndMarksOnlyWhenNoColourCellDid)
{
    TxColourGridContent content = Grid({A}, B, false, false);
    content.documentText = L"Document";
    content.documentColours = {B, A};
    const std::vector<CTxToolBarColorButton> cells = TxBuildColourCells(content);
    // The five are the grid's A, a separator, the section's label, then B and A of the document.
    // Marks leaves out the separator, so the B cell at index 3 is the third character.
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_TRUE(cells[1].m_bSeparator);
    EXPECT_TRUE(cells[2].m_bIsLabel && cells[2].m_bIsDocument);
    EXPECT_EQ(Marks(cells), "0010") << "B only in the document section; A marked nowhere";
}

// A cut-colour grid marks by position: of equal colours only the chosen entry; with no entry
// chosen the outside cell takes the mark. Only plain colour cells carry a position and a
// number, shown as the number mode says.
TEST(CutColourCells, CellsAreMarkedAndNumberedByTheirPosition)
{
    TxColourGridContent content = Grid({A, B, A}, A, false, true);
    // The chosen position is 2, with numbers on and not limited to the hot cell. A stands at 0 and
    // 2, so a mark set by colour would show up twice.
    const std::vector<CTxToolBarCutColorButton> chosen = TxBuildCutColourCells(content, 2, true, false);
    ASSERT_EQ(chosen.size(), 6u);
    const int indices[] = {0, 1, 2, -1, -1, -1};
    for (size_t i = 0; i < chosen.size(); ++i)
        EXPECT_EQ(chosen[i].m_nIndex, indices[i]) << i;
    EXPECT_EQ(Marks(chosen), "00100") << "the third entry alone, not the outside cell";
    EXPECT_EQ(Marks(TxBuildCutColourCells(content, -1, true, false)), "00001") << "none chosen";
    EXPECT_EQ(chosen[5].m_Color, A) << "the outside cell shows the marked colour";
    const struct {
        bool numbered, hotOnly;
        bool shownCold, shownHot;
    } modes[] = {{false, false, false, false}, {true, false, true, true}, {true, true, false, true}};
    // The argument of ShowsNumber tells whether the cell is hot. In the last mode the number is
    // hidden on a cold cell and shown on a hot one.
    for (const auto& m : modes) {
        const std::vector<CTxToolBarCutColorButton> cells = TxBuildCutColourCells(content, 0, m.numbered, m.hotOnly);
        EXPECT_EQ(cells[1].ShowsNumber(false), m.shownCold) << m.numbered << m.hotOnly;
        EXPECT_EQ(cells[1].ShowsNumber(true), m.shownHot) << m.numbered << m.hotOnly;
        EXPECT_FALSE(cells[4].ShowsNumber(true)) << "the other-colours entry has no number";
    }
    // The content leaves cellTooltips off, which gives a plain colour cell an empty tooltip; the
    // cut-colour cell has its text all the same.
    EXPECT_EQ(chosen[1].TooltipText(), L"200, 100, 0") << "a colour without a name by its decimal values";
}

} // namespace
