// The cells of a colour grid.
#include "colour_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// All bits set, 0xFFFFFFFF, cannot collide with a colour made by RGB, which leaves the top byte
// zero.
constexpr COLORREF kAutomatic = static_cast<COLORREF>(-1);

struct NamedColour {
    COLORREF colour;
    const wchar_t* name;
};

constexpr NamedColour kNames[] = {
    {RGB(0, 0, 0), L"Black"},       {RGB(128, 128, 128), L"Grey"},   {RGB(192, 192, 192), L"Silver"},
    {RGB(255, 255, 255), L"White"}, {RGB(128, 0, 0), L"Maroon"},     {RGB(255, 0, 0), L"Red"},
    {RGB(128, 128, 0), L"Olive"},   {RGB(255, 255, 0), L"Yellow"},   {RGB(0, 128, 0), L"Green"},
    {RGB(0, 255, 0), L"Lime"},      {RGB(0, 128, 128), L"Teal"},     {RGB(0, 255, 255), L"Aqua"},
    {RGB(0, 0, 128), L"Navy"},      {RGB(0, 0, 255), L"Blue"},       {RGB(128, 0, 128), L"Purple"},
    {RGB(255, 0, 255), L"Fuchsia"},
};

// Document colours and the outside-colour cell count as plain too, so a caller that wants only the
// grid's own colours must exclude them itself.
bool IsPlainColour(const CTxToolBarColorButton& cell)
{
    return !cell.m_bSeparator && !cell.m_bIsAutomatic && !cell.m_bIsOther && !cell.m_bIsLabel;
}

} // namespace

const std::vector<COLORREF>& TxDefaultGridColours()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<COLORREF> colours = [] {
        std::vector<COLORREF> all;
        for (const NamedColour& named : kNames)
            all.push_back(named.colour);
        return all;
    }();
    return colours;
}

// A plain colour's name, or its red, green and blue written by format.
std::wstring ColourName(COLORREF colour, const wchar_t* format)
{
    for (const NamedColour& named : kNames)
        if (named.colour == colour)
            return named.name;
    // The format must take exactly three integers and its result must fit 31 characters; the
    // longest hex form, such as Hex={01,02,FF}, has 14.
    wchar_t text[32];
    std::swprintf(text, 32, format, GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

std::wstring CTxToolBarColorButton::TooltipText() const
{
    if (!m_bShowTooltip || m_bSeparator)
        return {};
    return IsPlainColour(*this) ? ColourName(m_Color, L"Hex={%02X,%02X,%02X}") : m_strText;
}

std::wstring CTxToolBarCutColorButton::TooltipText() const
{
    if (m_bSeparator)
        return {};
    return IsPlainColour(*this) ? ColourName(m_Color, L"%d, %d, %d") : m_strText;
}

// Picks white on dark and black on light by the plain sum of the channels. The limit is 3 * 128:
// grey 127 sums to 381 and gets white, grey 128 sums to 384 and gets black.
COLORREF TxCutColourNumberColour(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 384 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

int TxNumberedCellSide(int pixelsPerInch)
{
    constexpr int kSide = 25;
    const double factor = pixelsPerInch / 96.0;
    // Adding 0.5 before the cast rounds to the nearest pixel: 144 pixels per inch gives 25 * 1.5 =
    // 37.5, hence 38, and 120 gives 31.25, hence 31.
    return std::fabs(factor - 1.0) > 1e-10 ? static_cast<int>(kSide * factor + 0.5) : kSide;
}

// The order of the cells matters to TxLayoutColourCells, which flows them as they come and must
// have seen the grid's colours before it decides on the outside-colour cell at the end.
std::vector<CTxToolBarColorButton> TxBuildColourCells(const TxColourGridContent& content)
{
    std::vector<CTxToolBarColorButton> cells;
    // The returned reference holds only until the next add, because push_back may move the cells.
    const auto add = [&](COLORREF colour, const std::wstring& text) -> CTxToolBarColorButton& {
        CTxToolBarColorButton cell;
        cell.m_Color = colour;
        cell.m_strText = text;
        cell.m_bShowTooltip = content.cellTooltips ? TRUE : FALSE;
        cells.push_back(cell);
        return cells.back();
    };
    const auto separator = [&] { add(0, {}).m_bSeparator = TRUE; };
    bool found = false;
    if (!content.automaticText.empty()) {
        CTxToolBarColorButton& cell = add(content.automaticColour, content.automaticText);
        cell.m_bIsAutomatic = TRUE;
        if (content.selected == kAutomatic) {
            cell.m_bHighlight = TRUE;
            found = true;
        }
    }
    for (COLORREF colour : content.colours) {
        CTxToolBarColorButton& cell = add(colour, {});
        if (colour == content.selected) {
            cell.m_bHighlight = TRUE;
            found = true;
        }
    }
    if (!content.documentText.empty() && !content.documentColours.empty()) {
        separator();
        CTxToolBarColorButton& label = add(0, content.documentText);
        label.m_bIsLabel = TRUE;
        label.m_bIsDocument = TRUE;
        for (COLORREF colour : content.documentColours) {
            CTxToolBarColorButton& cell = add(colour, {});
            cell.m_bIsDocument = TRUE;
            // A document colour is highlighted only if the choice was not met earlier. It does not
            // set found, so the outside-colour cell below is then highlighted as well.
            cell.m_bHighlight = !found && colour == content.selected ? TRUE : FALSE;
        }
    }
    if (!content.otherText.empty()) {
        separator();
        add(kAutomatic, content.otherText).m_bIsOther = TRUE;
        // This cell carries the current choice even when the grid already has it; the layout
        // decides whether it gets a place.
        CTxToolBarColorButton& outside = add(content.selected, {});
        outside.m_bIsOtherColor = TRUE;
        outside.m_bHighlight = found ? FALSE : TRUE;
    }
    return cells;
}

// Reuses the cells of TxBuildColourCells but marks the choice by position instead of by colour.
// With the same colour at positions 2 and 5 and selectedIndex 5, only the cell at 5 is
// highlighted.
std::vector<CTxToolBarCutColorButton> TxBuildCutColourCells(const TxColourGridContent& content, int selectedIndex,
                                                            bool numbered, bool numberOnHotOnly)
{
    const int mode = !numbered          ? CTxToolBarCutColorButton::kNoNumber
                     : numberOnHotOnly ? CTxToolBarCutColorButton::kNumberWhenHot
                                        : CTxToolBarCutColorButton::kNumberAlways;
    const bool automaticChosen = !content.automaticText.empty() && content.selected == kAutomatic;
    // Worked out anew, since the plain builder looked for the colour and here an index within the
    // grid counts as found.
    const bool found = automaticChosen || (selectedIndex >= 0 && selectedIndex < static_cast<int>(content.colours.size()));
    std::vector<CTxToolBarCutColorButton> cells;
    int index = 0;
    for (const CTxToolBarColorButton& plain : TxBuildColourCells(content)) {
        CTxToolBarCutColorButton cell;
        // Assigns the base part only; the number fields keep their defaults unless the cell is one
        // of the grid's own colours.
        static_cast<CTxToolBarColorButton&>(cell) = plain;
        cell.m_bShowTooltip = FALSE;
        if (IsPlainColour(plain) && !plain.m_bIsDocument && !plain.m_bIsOtherColor) {
            // Only the grid's own colours advance the index, so the automatic cell, separators and
            // labels do not shift the numbers.
            cell.m_nIndex = index++;
            cell.m_nNumberMode = mode;
            cell.m_bHighlight = cell.m_nIndex == selectedIndex ? TRUE : FALSE;
        } else if (plain.m_bIsDocument && !plain.m_bIsLabel) {
            cell.m_bHighlight = !found && plain.m_Color == content.selected ? TRUE : FALSE;
        } else if (plain.m_bIsOtherColor) {
            cell.m_bHighlight = found ? FALSE : TRUE;
        }
        cells.push_back(cell);
    }
    return cells;
}

int TxColourGridWidth(const TxColourGridContent& content, const TxColourGridMetrics& metrics)
{
    int columns = content.columns;
    if (columns <= 0) {
        const size_t count = content.colours.empty() ? 1 : content.colours.size();
        // Without a column count the grid is made roughly square: 20 colours have a root of about
        // 4.47, which gives 5 columns.
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    }
    return columns * metrics.boxWidth + 2 * (metrics.marginX + metrics.offsetX);
}

template <class Cell>
int TxLayoutColourCells(std::vector<Cell>& cells, const TxColourGridContent& content, const TxColourGridMetrics& metrics,
                        int width)
{
    const int left = metrics.marginX + metrics.offsetX;
    const int top = metrics.marginY + metrics.offsetY;
    // At least one box must fit, however small the width passed in.
    const int right = std::max(left + metrics.boxWidth, width - left);
    // a grid widened for its texts keeps the columns asked for
    const int colourRight = content.columns > 0 ? std::min(right, left + content.columns * metrics.boxWidth) : right;
    int x = left;
    int y = top;
    int bottom = top;
    bool otherAllowed = content.automaticText.empty() || content.selected != kAutomatic;
    bool previousSeparator = false;
    // Closes a row only if something was placed in it, so a text or separator at the start of a
    // row adds no blank space.
    const auto newRow = [&](int height) {
        if (x > left) {
            x = left;
            y += height;
        }
    };
    const int textHeight = metrics.rowHeight - metrics.offsetY / 2;
    for (size_t i = 0; i < cells.size(); ++i) {
        CTxToolBarColorButton& cell = cells[i];
        // Clears the place from an earlier layout. Cells skipped below keep this empty rectangle,
        // which is how TxSelectColourCell tells that the outside-colour cell is not shown.
        cell.m_rect = TxCellRect{0, 0, 0, 0};
        if (cell.m_bSeparator) {
            if (!previousSeparator) {
                newRow(metrics.boxHeight + metrics.offsetY);
                cell.m_rect = TxCellRect{left, y, right, y + 2};
                y += 4;
                x = left;
            }
            previousSeparator = true;
            bottom = std::max(bottom, y);
            continue;
        }
        previousSeparator = false;
        if (cell.m_bIsAutomatic || cell.m_bIsOther || cell.m_bIsLabel) {
            newRow(metrics.boxHeight);
            if (cell.m_bIsOther && otherAllowed) {
                // The text gives up one box width at its right end and x moves there. With a text
                // height of 22 and a box height of 18, y goes down by 2 to centre a box beside the
                // text, so bottom is taken from the full text row.
                cell.m_rect = TxCellRect{left, y, right - metrics.boxWidth, y + textHeight};
                x = right - metrics.boxWidth;
                const int below = y + textHeight;
                y += (textHeight - metrics.boxHeight) / 2;
                bottom = std::max(bottom, below);
            } else {
                cell.m_rect = TxCellRect{left, y, right, y + textHeight};
                y += textHeight;
                bottom = std::max(bottom, y);
            }
            if (cell.m_bIsOther) {
                cell.m_rect.left += metrics.offsetX / 2;
                cell.m_rect.right -= metrics.offsetX / 2;
                cell.m_rect.top += metrics.offsetY / 2;
                cell.m_rect.bottom -= metrics.offsetY / 2;
            }
            continue;
        }
        // A choice that is already among the grid's own colours needs no outside-colour cell; a
        // match among the document colours does not count.
        if (!cell.m_bIsOtherColor && !cell.m_bIsDocument && cell.m_Color == content.selected)
            otherAllowed = false;
        if (x + metrics.boxWidth > colourRight) {
            x = left;
            y += metrics.boxHeight;
        }
        if (cell.m_bIsOtherColor && !otherAllowed)
            continue;
        cell.m_rect = TxCellRect{x, y, x + metrics.boxWidth, y + metrics.boxHeight};
        x += metrics.boxWidth;
        bottom = std::max(bottom, y + metrics.boxHeight);
    }
    // The total height repeats the top margin below the last row.
    return bottom + top;
}

// The template's body is only in this source file, so each cell type used elsewhere needs its
// instantiation here.
template int TxLayoutColourCells(std::vector<CTxToolBarColorButton>&, const TxColourGridContent&,
                                 const TxColourGridMetrics&, int);
template int TxLayoutColourCells(std::vector<CTxToolBarCutColorButton>&, const TxColourGridContent&,
                                 const TxColourGridMetrics&, int);

// Moves the highlight to a new choice without touching the rectangles. TRUE tells the caller that
// the outside-colour cell must appear or vanish, so the cells have to be laid out again.
BOOL TxSelectColourCell(std::vector<CTxToolBarColorButton>& cells, TxColourGridContent& content, COLORREF colour)
{
    if (colour == content.selected)
        return FALSE;
    content.selected = colour;
    bool otherWanted = content.automaticColour == kAutomatic || colour != kAutomatic;
    bool otherShown = false;
    for (CTxToolBarColorButton& cell : cells) {
        if (cell.m_bSeparator || cell.m_bIsOther || cell.m_bIsLabel)
            continue;
        cell.m_bHighlight = FALSE;
        if (cell.m_bIsOtherColor) {
            otherShown = !cell.Empty();
            continue;
        }
        // The automatic cell answers to the marker, not to the colour it displays: choosing black
        // highlights a black grid cell, never an automatic cell that shows black.
        if (cell.m_bIsAutomatic) {
            cell.m_bHighlight = colour == kAutomatic ? TRUE : FALSE;
            if (colour == kAutomatic)
                otherWanted = false;
        } else if (cell.m_Color == colour) {
            cell.m_bHighlight = TRUE;
            otherWanted = false;
        }
    }
    // A second pass is needed because otherWanted is settled only after every cell has been
    // compared.
    for (CTxToolBarColorButton& cell : cells)
        if (cell.m_bIsOtherColor) {
            cell.m_Color = colour;
            cell.m_bHighlight = otherWanted ? TRUE : FALSE;
        }
    return otherWanted != otherShown ? TRUE : FALSE;
}
