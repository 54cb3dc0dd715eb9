// The cut colours as the user picks them: a choice is a position in the table, not a colour,
// so two entries of the same colour stay apart and the marks follow the position. The bar is
// the settings page's grid of the whole table (numbered cells, a click edits the entry); the
// button is a colour button whose popup offers the table and keeps the chosen position.
#pragma once
#include <string>
#include <vector>

#include "mfc/dialog_form.h"
#include "win_types.h"

// The engine's current cut colours into colours; the number of colours.
int LoadCutColorArray(std::vector<COLORREF>& colours);

// The colour a cell's number is written in on a cell of colour: white on dark, black on light.
COLORREF TxCutColourNumberColour(COLORREF colour);

class CTxCutColorBar {
public:
    static constexpr int kCellSide = 25; // numbered cells at 96 pixels per inch

    void GetColors(std::vector<COLORREF>& colours) const { colours = m_colors; }
    const std::vector<COLORREF>& Colors() const { return m_colors; }
    // Replaces the list; the selection is dropped when it no longer lies within it.
    void SetColors(const std::vector<COLORREF>& colours);
    // Nothing for the current position or one past the list; -1 selects none.
    void SetSelectedIndex(int index);
    int GetSelectedIndex() const { return m_nSelectedIndex; }
    void EnableEditOnClick() { m_bEditOnClick = TRUE; }
    BOOL EditsOnClick() const { return m_bEditOnClick; }
    // Replaces entry index (a click with editing on); FALSE for a position outside the list or
    // a colour that is no table colour (automatic).
    BOOL SetColorAt(int index, COLORREF colour);
    // The groups of equal colours by their numbers from 1, each as "1,3,5", in the order of
    // their first entry.
    void GetDuplicateGroups(std::vector<std::wstring>& groups) const;

    // Columns of a grid of count colours in a width x height area: a positive request as it
    // is; 12 for 12 colours or more; else the fewest columns whose square cells fit the
    // height; kNoColumnCount when none does.
    static constexpr int kNoColumnCount = -1;
    static int ColumnCount(int requested, int count, int width, int height, int marginX = 0, int marginY = 0);
    // The side of a numbered cell on a screen of that many pixels per inch.
    static int CellSide(int pixelsPerInch);

    BOOL m_bNumbered = TRUE;
    BOOL m_bNumberOnHotOnly = FALSE;

private:
    std::vector<COLORREF> m_colors;
    int m_nSelectedIndex = -1;
    BOOL m_bEditOnClick = FALSE;
};

// A numbered colour button offering the cut colours; the owner reads m_nCutColorIndex after
// the button reported a choice.
class CTxCutColorButton {
public:
    // The table the popup offers and the position shown, into the form's control.
    void Show(TxFormControl& control) const;
    // The choice of colour the popup reported on control, at the position the popup reported
    // (its selection); a colour reported without its position is taken at its first entry.
    // A colour outside the table is not taken. TRUE when the position changed.
    BOOL TakeChoice(const TxFormControl& control, COLORREF colour);

    std::vector<COLORREF> m_colors;
    int m_nCutColorIndex = 0;
    BOOL m_bNumbered = TRUE;
};
