// The colour buttons and colour bars of the settings pages, over the form's colour button
// control: the colours a button or bar offers and the one it marks are kept here and shown
// into the control, and a colour the popup reports is taken only when the button or bar
// offers it. A button's open popup is a popup menu hosting a colour bar of the button's
// offer; the choice goes through that bar, which closes the popup.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cmd_target.h"
#include "colour_cells.h"
#include "dialog_form.h"
#include "win_types.h"

constexpr COLORREF kTxAutomaticColour = static_cast<COLORREF>(-1);

class CTxColorPopupMenu;

class CTxColorButton {
public:
    // Appends the colour to the button's own list, unless an equal one is there; owners add
    // them before the popup first opens. With a list the popup's grid offers the list (with
    // the automatic and other-colours entries the button has); without one the toolkit's
    // colours and its entry for other colours.
    void AddColor(COLORREF colour);
    const std::vector<COLORREF>& Colors() const { return m_arColors; }
    // The automatic entry, its text and the colour it stands for; an empty text: none.
    void EnableAutomaticButton(std::wstring text, COLORREF automatic);
    COLORREF GetAutomaticColor() const { return m_automatic; }
    // The entry for other colours (the colour dialog) beside the button's own list; an empty
    // text: none. Without a list the toolkit's entry is offered.
    void EnableOtherButton(std::wstring text) { m_strOther = std::move(text); }
    bool OffersOtherColours() const { return !m_strOther.empty(); }
    // The popup grid's columns (-1: as suits the count of colours).
    void SetColumnsNumber(int columns) { m_nColumns = columns; }
    int GetColumnsNumber() const { return m_nColumns; }
    // The colour shown (-1: automatic).
    void SetColor(COLORREF colour) { m_color = colour; }
    COLORREF GetColor() const { return m_color; }

    // The colour, the list and the automatic entry's text into the control.
    void Show(TxFormControl& control) const;
    // A colour the popup reported: taken when the button offers it (from its list, or any
    // with the other-colours entry and no list; automatic only with the automatic entry).
    // With the popup open the choice is its bar's, which closes it. TRUE when the colour
    // shown changed.
    BOOL TakeChoice(COLORREF colour);

    CTxColorButton();
    ~CTxColorButton();
    CTxColorButton(CTxColorButton&&) noexcept;
    CTxColorButton& operator=(CTxColorButton&&) noexcept;

    // The popup opens over the colours offered now: from the first opening on, colours added
    // are not offered. Opened while open, the popup closes instead (a second click on the
    // button); FALSE then.
    BOOL OnShowColorPopup();
    // The window's popup of the button opened or closed: the button's popup follows.
    void FollowPopup(bool open)
    {
        if (open != (m_pPopup != nullptr))
            open ? static_cast<void>(OnShowColorPopup()) : OnPopupClosed();
    }
    // The popup closed, with or without a choice.
    void OnPopupClosed() { m_pPopup.reset(); }
    CTxColorPopupMenu* Popup() const { return m_pPopup.get(); }
    // Stores the colour the popup's bar chose; TRUE when it differs from the one shown.
    BOOL UpdateColor(COLORREF colour);

    // The popup's colour cells show their tooltips (a colour's name or its hex value).
    BOOL m_bPopupTooltips = FALSE;

    // Whether the popup offers the colour: from its list, or any with the other-colours
    // entry or without a list; automatic only with the automatic entry.
    bool Offers(COLORREF colour) const;

private:
    // The colours the popup offers: the list fixed at the first opening, else the list now.
    const std::vector<COLORREF>& Offered() const { return m_bOwnPalette ? m_ownPalette : m_arColors; }

    std::vector<COLORREF> m_arColors;
    std::vector<COLORREF> m_ownPalette;
    BOOL m_bOwnPalette = FALSE;
    std::unique_ptr<CTxColorPopupMenu> m_pPopup;
    std::wstring m_strAutomatic;
    std::wstring m_strOther;
    COLORREF m_automatic = kTxAutomaticColour;
    COLORREF m_color = kTxAutomaticColour;
    int m_nColumns = -1;
};

// The enable request a colour bar sends through its owner's update handlers for its command.
class CTxColorBarCmdUI : public CCmdUI {
public:
    explicit CTxColorBarCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on = TRUE) override
    {
        CCmdUI::Enable(on);
        m_bEnabled = on;
    }
    BOOL m_bEnabled = FALSE;
};

// Sends a bar's enable request (for the request's id) through the owner and keeps the answer
// in enabled: the update handler's; with none, whether the owner takes the command when
// disableIfNoHandler is set, else disabled. A bar without a command (0 or -1) never
// changes. TRUE when enabled changed.
BOOL TxUpdateBarEnabled(CCmdTarget& owner, CTxColorBarCmdUI& request, BOOL disableIfNoHandler, BOOL& enabled);

// A grid of colour cells (the toolkit's colours) in place of a form control, with an entry for
// other colours; a colour chosen in it is marked and reported to the owner as a command of
// the bar's id. Its owner's update handler for that id enables or disables it.
class CTxColorBar {
public:
    // The bar takes the place of the control id with that many columns; otherText names the
    // entry for other colours (empty: none). FALSE for id 0.
    BOOL Create(UINT id, int columns, std::wstring otherText);
    // The bar of a button's popup: the button's offer, marked with its colour, no command.
    void CreatePopupBar(CTxColorButton& parent, TxColourGridContent content);
    const TxColourGridContent& Content() const { return m_content; }
    UINT GetDlgCtrlID() const { return m_nId; }
    int GetColumnsNumber() const { return m_nColumns; }
    const std::wstring& OtherText() const { return m_strOther; }
    // Marks the colour (-1: none) without reporting it; a colour not among the cells is shown
    // in the cell beside the other-colours entry.
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_content.selected; }
    // The bar's cells in grid order, with the marks of the colour set.
    const std::vector<CTxToolBarColorButton>& Cells() const { return m_cells; }

    // Asks the owner whether the bar's command is enabled: the update handler's answer; with
    // none, whether the owner takes the command when disableIfNoHandler is set, else
    // disabled. A bar without a command never changes. TRUE when the state changed.
    BOOL OnUpdateCmdUI(CCmdTarget& owner, BOOL disableIfNoHandler);
    BOOL IsEnabled() const { return m_bEnabled; }

    void Show(TxFormControl& control) const;
    // A colour chosen in the bar (from its own cells, or any with the other-colours entry):
    // marked; TRUE when the owner is to act on the bar's command. A disabled bar takes none.
    BOOL TakeChoice(COLORREF colour);
    // A colour clicked in the bar: a popup's goes to its button, which the popup then
    // closes; a standalone bar's is taken as TakeChoice takes it. TRUE when the colour was
    // taken (a popup's: when the button's colour changed).
    BOOL OnSendCommand(COLORREF colour);

    CTxColorButton* m_pParentButton = nullptr; // the button whose popup the bar is
    BOOL m_bCellTooltips = FALSE;

private:
    UINT m_nId = 0;
    BOOL m_bEnabled = TRUE;
    int m_nColumns = -1;
    std::wstring m_strOther;
    TxColourGridContent m_content;
    std::vector<CTxToolBarColorButton> m_cells;
};

// A button's open popup: a popup menu hosting one colour bar, the bar's cells the button's
// offer. It lives while open; the button forgets it when it closes.
class CTxColorPopupMenu {
public:
    CTxColorPopupMenu(CTxColorButton& parent, TxColourGridContent content)
    {
        m_wndColorBar.CreatePopupBar(parent, std::move(content));
    }
    CTxColorBar* GetMenuBar() { return &m_wndColorBar; }

private:
    CTxColorBar m_wndColorBar;
};
