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
}

bool CTxColorButton::Offers(COLORREF colour) const
{
    if (colour == kTxAutomaticColour)
        return !m_strAutomatic.empty();
    if (!m_arColors.empty())
        return std::find(m_arColors.begin(), m_arColors.end(), colour) != m_arColors.end();
    return colour <= 0xFFFFFF; // the toolkit's cells, or the colour dialog's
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
    return TRUE;
}

void CTxColorBar::Show(TxFormControl& control) const
{
    control.palette.clear(); // the toolkit's cells, with its entry for other colours
    control.numbered = false;
    control.color = m_color;
    control.text.clear(); // no automatic entry
}

BOOL CTxColorBar::TakeChoice(COLORREF colour)
{
    if (colour == kTxAutomaticColour || colour > 0xFFFFFF)
        return FALSE;
    m_color = colour;
    return TRUE;
}
