// The settings pages' colour buttons and bars.
#include "options/colour_button.h"

#include <algorithm>

// Keeps the colours a button or bar offers and the one it marks, and decides whether a reported
// colour is taken. While a button's popup is open, a choice runs from the button to the popup's
// bar and back: the bar asks the button whether it offers the colour, has it store the colour and
// then closes the popup. A standalone bar checks and marks the colour itself and is enabled
// through its owner's update handler.
CTxColorButton::CTxColorButton() = default;
// Defined here because the header only forward-declares CTxColorPopupMenu ahead of the class, and
// unique_ptr needs the complete type to delete it.
CTxColorButton::~CTxColorButton() = default;
CTxColorButton::CTxColorButton(CTxColorButton&&) noexcept = default;
CTxColorButton& CTxColorButton::operator=(CTxColorButton&&) noexcept = default;

void CTxColorButton::AddColor(COLORREF colour)
{
    if (std::find(m_arColors.begin(), m_arColors.end(), colour) == m_arColors.end())
        m_arColors.push_back(colour);
}

void CTxColorButton::EnableAutomaticButton(std::wstring text, COLORREF automatic)
{
    m_strAutomatic = std::move(text);
    m_automatic = automatic;
}

void CTxColorButton::Show(TxFormControl& control) const
{
    control.palette = Offered();
    control.numbered = false;
    control.color = m_color;
    control.text = m_strAutomatic;
    control.automaticColor = m_strAutomatic.empty() ? kTxAutomaticColour : m_automatic;
    control.columns = m_nColumns;
    // Without an own list the text is left empty, as the toolkit's entry for other colours serves
    // then.
    control.otherText = Offered().empty() ? std::wstring() : m_strOther;
    control.cellTooltips = m_bPopupTooltips != FALSE;
}

bool CTxColorButton::Offers(COLORREF colour) const
{
    // Must come before the range test: the automatic colour is -1, or 0xFFFFFFFF unsigned, and
    // would be refused there.
    if (colour == kTxAutomaticColour)
        return !m_strAutomatic.empty();
    if (colour > 0xFFFFFF)
        return false;
    const std::vector<COLORREF>& offered = Offered();
    // Just a list without the other-colours entry restricts the choice: with red and blue listed,
    // green is refused, but taken once that entry has a text.
    if (!offered.empty() && m_strOther.empty())
        return std::find(offered.begin(), offered.end(), colour) != offered.end();
    return true; // the colour dialog's, or without a list the toolkit's cells
}

// FALSE can mean a refused colour or the colour already shown.
BOOL CTxColorButton::TakeChoice(COLORREF colour)
{
    if (m_pPopup)
        return m_pPopup->GetMenuBar()->OnSendCommand(colour);
    return Offers(colour) ? UpdateColor(colour) : FALSE;
}

BOOL CTxColorButton::UpdateColor(COLORREF colour)
{
    if (colour == m_color)
        return FALSE;
    m_color = colour;
    return TRUE;
}

BOOL CTxColorButton::OnShowColorPopup()
{
    // Fixes the offer at the first opening that finds colours in the list; an opening with an
    // empty list fixes nothing, so colours added later still count.
    if (!m_bOwnPalette && !m_arColors.empty()) {
        m_ownPalette = m_arColors;
        m_bOwnPalette = TRUE;
    }
    if (m_pPopup) {
        OnPopupClosed();
        return FALSE;
    }
    TxColourGridContent content;
    content.colours = Offered().empty() ? TxDefaultGridColours() : Offered();
    content.selected = m_color;
    content.automaticText = m_strAutomatic;
    content.automaticColour = m_automatic;
    content.otherText = m_strOther;
    content.columns = m_nColumns;
    content.cellTooltips = m_bPopupTooltips != FALSE;
    m_pPopup = std::make_unique<CTxColorPopupMenu>(*this, std::move(content));
    return TRUE;
}

BOOL TxUpdateBarEnabled(CCmdTarget& owner, CTxColorBarCmdUI& request, BOOL disableIfNoHandler, BOOL& enabled)
{
    const UINT id = request.m_nID;
    if (id == 0 || id == static_cast<UINT>(-1))
        return FALSE;
    owner.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &request);
    BOOL answer = FALSE;
    // An update handler's answer wins over disableIfNoHandler; the owner is asked about the
    // command itself just when no handler called Enable.
    if (request.m_bEnableChanged)
        answer = request.m_bEnabled;
    else if (disableIfNoHandler)
        answer = owner.OnCmdMsg(id, CN_COMMAND, nullptr, true);
    // Compared as truth values, since a BOOL can hold non-zero values other than 1.
    if ((answer != FALSE) == (enabled != FALSE))
        return FALSE;
    enabled = answer;
    return TRUE;
}

BOOL CTxColorBar::Create(UINT id, int columns, std::wstring otherText)
{
    if (id == 0)
        return FALSE;
    m_nId = id;
    m_nColumns = columns;
    m_strOther = std::move(otherText);
    m_content.colours = TxDefaultGridColours();
    m_content.columns = columns;
    m_content.otherText = m_strOther;
    m_content.cellTooltips = true;
    m_cells = TxBuildColourCells(m_content);
    return TRUE;
}

// The id stays 0, so OnUpdateCmdUI never changes this bar and it remains enabled. The fields are
// read from content before it is moved away.
void CTxColorBar::CreatePopupBar(CTxColorButton& parent, TxColourGridContent content)
{
    m_pParentButton = &parent;
    m_bCellTooltips = content.cellTooltips ? TRUE : FALSE;
    m_nColumns = content.columns;
    m_strOther = content.otherText;
    m_content = std::move(content);
    m_cells = TxBuildColourCells(m_content);
}

BOOL CTxColorBar::OnSendCommand(COLORREF colour)
{
    if (!m_pParentButton)
        return TakeChoice(colour);
    // Button and result are held in locals because OnPopupClosed deletes the popup and this bar
    // with it; no member may be touched afterwards. A refused colour closes the popup too.
    CTxColorButton& button = *m_pParentButton;
    const BOOL changed = button.Offers(colour) ? button.UpdateColor(colour) : FALSE;
    button.OnPopupClosed(); // destroys this bar
    return changed;
}

void CTxColorBar::SetColor(COLORREF colour)
{
    TxSelectColourCell(m_cells, m_content, colour);
}

BOOL CTxColorBar::OnUpdateCmdUI(CCmdTarget& owner, BOOL disableIfNoHandler)
{
    CTxColorBarCmdUI ui(m_nId);
    return TxUpdateBarEnabled(owner, ui, disableIfNoHandler, m_bEnabled);
}

void CTxColorBar::Show(TxFormControl& control) const
{
    control.enabled = m_bEnabled != FALSE;
    control.palette = m_content.colours;
    control.numbered = false;
    control.color = m_content.selected;
    control.text.clear(); // no automatic entry
    control.columns = m_nColumns;
    control.otherText = m_strOther;
    control.cellTooltips = true;
}

BOOL CTxColorBar::TakeChoice(COLORREF colour)
{
    if (!m_bEnabled || colour == kTxAutomaticColour || colour > 0xFFFFFF)
        return FALSE;
    const bool ownCell = std::find(m_content.colours.begin(), m_content.colours.end(), colour) != m_content.colours.end();
    if (!ownCell && m_strOther.empty())
        return FALSE;
    SetColor(colour);
    // TRUE even when the colour was already marked, unlike the button's TakeChoice: choosing it
    // again still counts as a command.
    return TRUE;
}
