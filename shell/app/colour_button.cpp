// The settings pages' colour buttons and bars.
#include "app/colour_button.h"

#include <algorithm>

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
    control.palette = m_arColors;
    control.numbered = false;
    control.color = m_color;
    control.text = m_strAutomatic;
    control.columns = m_nColumns;
    // m_strOther goes out only together with a list of the button's own; with no list the control
    // gets an empty text here.
    control.otherText = m_arColors.empty() ? std::wstring() : m_strOther;
    control.cellTooltips = m_bPopupTooltips != FALSE;
}

bool CTxColorButton::Offers(COLORREF colour) const
{
    // Tested before the range check because the automatic entry stands or falls by its text alone,
    // not by being an RGB value.
    if (colour == kTxAutomaticColour)
        return !m_strAutomatic.empty();
    if (colour > 0xFFFFFF)
        return false;
    // Only a list without the other entry limits the choice; once m_strOther is set, colours
    // outside the list pass as well.
    if (!m_arColors.empty() && m_strOther.empty())
        return std::find(m_arColors.begin(), m_arColors.end(), colour) != m_arColors.end();
    return true; // the colour dialog's, or without a list the toolkit's cells
}

BOOL CTxColorButton::TakeChoice(COLORREF colour)
{
    if (!Offers(colour) || colour == m_color)
        return FALSE;
    m_color = colour;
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
    // The cells are built from m_content, so its fields must be filled first; SetColor later marks
    // its choice in these same cells.
    m_cells = TxBuildColourCells(m_content);
    return TRUE;
}

void CTxColorBar::SetColor(COLORREF colour)
{
    TxSelectColourCell(m_cells, m_content, colour);
}

BOOL CTxColorBar::OnUpdateCmdUI(CCmdTarget& owner, BOOL disableIfNoHandler)
{
    if (m_nId == 0 || m_nId == static_cast<UINT>(-1))
        return FALSE;
    CTxColorBarCmdUI ui(m_nId);
    owner.OnCmdMsg(m_nId, CN_UPDATE_COMMAND_UI, &ui);
    BOOL enabled = FALSE;
    // The owner's update handler has the first say; the command itself is asked about only when
    // that handler left the enabled state alone.
    if (ui.m_bEnableChanged)
        enabled = ui.m_bEnabled;
    else if (disableIfNoHandler)
        enabled = owner.OnCmdMsg(m_nId, CN_COMMAND, nullptr, true);
    // Compared as truth values, since a BOOL may hold any nonzero number for true: 1 and 2 both
    // mean enabled and are no change.
    if ((enabled != FALSE) == (m_bEnabled != FALSE))
        return FALSE;
    m_bEnabled = enabled;
    return TRUE;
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

// Unlike the button's TakeChoice, this one returns TRUE also when the selected colour is chosen
// again.
BOOL CTxColorBar::TakeChoice(COLORREF colour)
{
    if (!m_bEnabled || colour == kTxAutomaticColour || colour > 0xFFFFFF)
        return FALSE;
    const bool ownCell = std::find(m_content.colours.begin(), m_content.colours.end(), colour) != m_content.colours.end();
    if (!ownCell && m_strOther.empty())
        return FALSE;
    SetColor(colour);
    return TRUE;
}
