// The cut colours as the user picks them: a choice is a position in the table, not a colour,
// so two entries of the same colour stay apart and the marks follow the position. The bar is
// the settings page's grid of the whole table (numbered cells, a click edits the entry); the
// button is a colour button whose popup offers the table and keeps the chosen position.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "options/colour_button.h"
#include "colour_cells.h"
#include "dialog_form.h"
#include "win_types.h"

// The engine's current cut colours into colours; the number of colours.
int LoadCutColorArray(std::vector<COLORREF>& colours);

class CTxCutColorButton;

// The enable request a cut-colour bar sends through its owner's update handlers.
class CTxCutColorBarCmdUI : public CTxColorBarCmdUI {
public:
    using CTxColorBarCmdUI::CTxColorBarCmdUI;
};

class CTxCutColorBar {
public:
    // The bar as a control of the page for command id: the engine's table when the bar has
    // none, the columns ColumnCount gives for a width x height area. FALSE for id 0.
    BOOL CreateCutColorControl(UINT id, int width, int height, int columns);
    UINT GetDlgCtrlID() const { return m_nId; }
    int GetColumnsNumber() const { return m_nColumns; }
    // Asks the owner whether the bar's command is enabled, as a colour bar does. TRUE when
    // the state changed.
    BOOL OnUpdateCmdUI(CCmdTarget& owner, BOOL disableIfNoHandler);
    BOOL IsEnabled() const { return m_bEnabled; }

    // The bar of a button's popup: the button's table, its position marked.
    void CreatePopupBar(CTxCutColorButton& parent);
    // The entry clicked (its position, -1 for a colour of no entry): a popup's goes to its
    // button when it lies within the button's table, and the popup closes in any case. TRUE
    // when the button's position changed.
    BOOL OnSendCommand(int index, COLORREF colour);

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
    CTxCutColorButton* m_pParentButton = nullptr; // the button whose popup the bar is

private:
    std::vector<COLORREF> m_colors;
    int m_nSelectedIndex = -1;
    BOOL m_bEditOnClick = FALSE;
    UINT m_nId = 0;
    int m_nColumns = kNoColumnCount;
    BOOL m_bEnabled = TRUE;
};

// A button's open popup of cut colours: a popup menu hosting one cut-colour bar.
class CTxCutColorPopupMenu {
public:
    explicit CTxCutColorPopupMenu(CTxCutColorButton& parent) { m_wndColorBar.CreatePopupBar(parent); }
    CTxCutColorBar* GetMenuBar() { return &m_wndColorBar; }

private:
    CTxCutColorBar m_wndColorBar;
};

// A numbered colour button offering the cut colours; the owner reads m_nCutColorIndex after
// the button reported a choice.
class CTxCutColorButton {
public:
    CTxCutColorButton();
    ~CTxCutColorButton();

    // The table the popup offers, its columns and the position shown, into the form's control.
    void Show(TxFormControl& control) const;
    // The choice of colour the popup reported on control, at the position the popup reported
    // (its selection); a colour reported without its position is taken at its first entry.
    // A colour outside the table is not taken. With the popup open the choice is its bar's,
    // which closes it. TRUE when the position changed.
    BOOL TakeChoice(const TxFormControl& control, COLORREF colour);

    // The popup opens over the table with the button's position marked; a table of 12 colours
    // or more is shown in 12 columns from then on, unless columns were set. Opened while open,
    // the popup closes instead; FALSE then.
    BOOL OnShowColorPopup();
    // The window's popup of the button opened or closed: the button's popup follows.
    void FollowPopup(bool open)
    {
        if (open != (m_pPopup != nullptr))
            open ? static_cast<void>(OnShowColorPopup()) : OnPopupClosed();
    }
    void OnPopupClosed();
    CTxCutColorPopupMenu* Popup() const { return m_pPopup.get(); }
    // The position the popup's bar chose, within the table: its colour is shown.
    void UpdateColor(int index);

    std::vector<COLORREF> m_colors;
    int m_nCutColorIndex = 0;
    BOOL m_bNumbered = TRUE;
    BOOL m_bNumberOnHotOnly = FALSE;
    int m_nColumns = -1;

private:
    std::unique_ptr<CTxCutColorPopupMenu> m_pPopup;
};
