// The cells of a colour grid (the popup of a colour button, or a grid on a page): which
// cells it has, where each stands, which is marked and what its tooltip says. Both window
// back-ends draw from these; nothing here draws.
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

// What a grid offers: its colours, the colour marked (-1: automatic), and the texts of the
// automatic, document and other-colours entries (an empty text: no such entry).
struct TxColourGridContent {
    std::vector<COLORREF> colours;
    COLORREF selected = static_cast<COLORREF>(-1);
    std::wstring automaticText;
    COLORREF automaticColour = static_cast<COLORREF>(-1);
    std::wstring documentText;
    std::vector<COLORREF> documentColours;
    std::wstring otherText;
    int columns = -1; // -1: as many as suit the count of colours
    bool cellTooltips = false;
};

// The colours a grid without colours of its own offers.
const std::vector<COLORREF>& TxDefaultGridColours();

struct TxCellRect {
    int left, top, right, bottom;
};

// One cell of a grid. A separator is a thin line across the grid; a label a line of text.
struct CTxToolBarColorButton {
    COLORREF m_Color = 0;
    BOOL m_bHighlight = FALSE;
    BOOL m_bIsAutomatic = FALSE;
    BOOL m_bIsOther = FALSE; // the entry that opens the colour dialog
    BOOL m_bIsLabel = FALSE;
    BOOL m_bShowTooltip = FALSE;
    BOOL m_bIsDocument = FALSE;
    BOOL m_bIsOtherColor = FALSE; // shows a colour chosen outside the grid's colours
    BOOL m_bSeparator = FALSE;
    std::wstring m_strText;
    TxCellRect m_rect{0, 0, 0, 0};

    bool Empty() const { return m_rect.right <= m_rect.left || m_rect.bottom <= m_rect.top; }
    // The cell's tooltip: empty for none; the text of a text cell; a plain colour's name, or
    // "Hex={RR,GG,BB}" for a colour without one.
    std::wstring TooltipText() const;
};

// One cell of a grid of cut colours: a plain colour cell carries its position in the table
// (-1 for every other cell) and whether it shows its number, the position from 1.
struct CTxToolBarCutColorButton : CTxToolBarColorButton {
    enum NumberMode { kNoNumber = 0, kNumberAlways = 1, kNumberWhenHot = 2 };
    int m_nIndex = -1;
    int m_nNumberMode = kNoNumber;

    bool ShowsNumber(bool hot) const
    {
        return m_nIndex >= 0 && (m_nNumberMode == kNumberAlways || (m_nNumberMode == kNumberWhenHot && hot));
    }
    // A plain colour's name, or its red, green and blue as "r, g, b"; a text cell's text.
    std::wstring TooltipText() const;
};

// The colour a cell's number is written in on a cell of colour: white on dark, black on light.
COLORREF TxCutColourNumberColour(COLORREF colour);
// The side of a numbered cell on a screen of that many pixels per inch (25 at 96).
int TxNumberedCellSide(int pixelsPerInch);

// Sizes of a grid's cells and margins, in pixels.
struct TxColourGridMetrics {
    int boxWidth = 23;
    int boxHeight = 23;
    int rowHeight = 34; // of a text entry: box height * 3 / 2
    int marginX = 2;
    int marginY = 2;
    int offsetX = 2;
    int offsetY = 2;
};

// The cells in grid order: automatic, the colours, the document section, the other-colours
// entry and the cell of a colour from outside. Every cell equal to the marked colour is
// highlighted; the outside cell only when no colour cell is.
std::vector<CTxToolBarColorButton> TxBuildColourCells(const TxColourGridContent& content);

// The cells of a cut-colour grid: as TxBuildColourCells, but a plain cell is marked by its
// position (selectedIndex), so of equal colours only the chosen one is; numbered cells show
// their number always, or only while under the mouse.
std::vector<CTxToolBarCutColorButton> TxBuildCutColourCells(const TxColourGridContent& content, int selectedIndex,
                                                            bool numbered, bool numberOnHotOnly);

// The grid's width for its column count.
int TxColourGridWidth(const TxColourGridContent& content, const TxColourGridMetrics& metrics);
// Places the cells in a grid of that width; returns the height the grid needs. The cell of a
// colour from outside takes room only when it would be shown (no colour cell is marked, and
// the automatic entry is not the marked one).
template <class Cell>
int TxLayoutColourCells(std::vector<Cell>& cells, const TxColourGridContent& content, const TxColourGridMetrics& metrics,
                        int width);
// Marks the colour: highlights move, the outside cell takes it when no colour cell has it.
// TRUE when the grid must be laid out again (the outside cell appears or goes).
BOOL TxSelectColourCell(std::vector<CTxToolBarColorButton>& cells, TxColourGridContent& content, COLORREF colour);
