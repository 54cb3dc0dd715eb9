// The cut colour bar and button.
#include "options/cut_colour_bar.h"

#include <algorithm>

#include "foundation/cut_colour_block.h"
#include "gui_view.h"

// Lets a cut colour be picked by its position in a table, from a grid on a page or from a button's
// popup. LoadCutColorArray fills the table from the engine; any result of guiGetCutColor but 0
// empties it. OnShowColorPopup builds a popup whose bar copies the button's table and position. A
// choice enters at TakeChoice and, while a popup is open, goes through the bar's OnSendCommand to
// UpdateColor. The button owns the popup and the popup its bar, so closing ends both.
int LoadCutColorArray(std::vector<COLORREF>& colours)
{
    tagGUIPackParams block{};
    colours = guiGetCutColor(&block) == 0 ? TxBlockCutColours(block) : std::vector<COLORREF>{};
    return static_cast<int>(colours.size());
}

BOOL CTxCutColorBar::CreateCutColorControl(UINT id, int width, int height, int columns)
{
    if (id == 0)
        return FALSE;
    // A table set earlier is kept. It must be filled before ColumnCount, which needs the number of
    // colours.
    if (m_colors.empty())
        LoadCutColorArray(m_colors);
    m_nId = id;
    m_nColumns = ColumnCount(columns, static_cast<int>(m_colors.size()), width, height);
    return TRUE;
}

BOOL CTxCutColorBar::OnUpdateCmdUI(CCmdTarget& owner, BOOL disableIfNoHandler)
{
    CTxCutColorBarCmdUI ui(m_nId);
    return TxUpdateBarEnabled(owner, ui, disableIfNoHandler, m_bEnabled);
}

void CTxCutColorBar::CreatePopupBar(CTxCutColorButton& parent)
{
    m_pParentButton = &parent;
    // The table is copied before SetSelectedIndex runs, which checks the position against m_colors
    // and would ignore it while that is empty.
    m_colors = parent.m_colors;
    m_nColumns = parent.m_nColumns;
    m_bNumbered = parent.m_bNumbered;
    m_bNumberOnHotOnly = parent.m_bNumberOnHotOnly;
    SetSelectedIndex(parent.m_nCutColorIndex);
}

BOOL CTxCutColorBar::OnSendCommand(int index, COLORREF colour)
{
    if (!m_pParentButton) {
        SetSelectedIndex(index);
        return FALSE;
    }
    // A local reference, because OnPopupClosed frees this bar and its members must not be read
    // afterwards.
    CTxCutColorButton& button = *m_pParentButton;
    const int before = button.m_nCutColorIndex;
    // Position and colour must agree; a position of -1, or one holding another colour, leaves the
    // button's position alone but still closes the popup.
    const bool inTable = index >= 0 && index < static_cast<int>(button.m_colors.size()) &&
                         button.m_colors[static_cast<size_t>(index)] == colour;
    if (inTable)
        button.UpdateColor(index);
    button.OnPopupClosed(); // destroys this bar
    return button.m_nCutColorIndex != before ? TRUE : FALSE;
}

void CTxCutColorBar::SetColors(const std::vector<COLORREF>& colours)
{
    m_colors = colours;
    if (m_nSelectedIndex >= static_cast<int>(m_colors.size()))
        m_nSelectedIndex = -1;
}

void CTxCutColorBar::SetSelectedIndex(int index)
{
    if (index == m_nSelectedIndex || index >= static_cast<int>(m_colors.size()))
        return;
    m_nSelectedIndex = index < 0 ? -1 : index;
}

BOOL CTxCutColorBar::SetColorAt(int index, COLORREF colour)
{
    if (index < 0 || index >= static_cast<int>(m_colors.size()) || colour > 0xFFFFFF)
        return FALSE;
    m_colors[static_cast<size_t>(index)] = colour;
    return TRUE;
}

void CTxCutColorBar::GetDuplicateGroups(std::vector<std::wstring>& groups) const
{
    groups.clear();
    std::vector<bool> marked(m_colors.size());
    for (size_t i = 0; i < m_colors.size(); ++i) {
        if (marked[i])
            continue;
        std::wstring group;
        for (size_t j = i + 1; j < m_colors.size(); ++j) {
            if (marked[j] || m_colors[j] != m_colors[i])
                continue;
            // The first number is written only once a match turns up, so a colour used once gives
            // no group. Red, blue, red, blue, red gives "1,3,5" and then "2,4".
            if (group.empty())
                group = std::to_wstring(i + 1);
            group += L"," + std::to_wstring(j + 1);
            marked[j] = true;
        }
        if (!group.empty())
            groups.push_back(group);
    }
}

int CTxCutColorBar::ColumnCount(int requested, int count, int width, int height, int marginX, int marginY)
{
    if (requested > 0)
        return requested;
    // Only tables of fewer than 12 colours are measured against the area; an empty one skips the
    // loop and gives kNoColumnCount.
    if (count >= 12)
        return 12;
    for (int i = count; i >= 1; --i) {
        const int cell = (width - 2 * marginX) / i;
        if (cell != 0 && count / i * cell > height - 2 * marginY)
            return i + 1;
    }
    return kNoColumnCount;
}

int CTxCutColorBar::CellSide(int pixelsPerInch) { return TxNumberedCellSide(pixelsPerInch); }

CTxCutColorButton::CTxCutColorButton() = default;
CTxCutColorButton::~CTxCutColorButton() = default;

BOOL CTxCutColorButton::OnShowColorPopup()
{
    if (m_pPopup) {
        OnPopupClosed();
        return FALSE;
    }
    constexpr int kTableColumns = 12;
    // Set before the popup is made, since its bar copies m_nColumns on construction.
    if (m_nColumns < 1 && static_cast<int>(m_colors.size()) >= kTableColumns)
        m_nColumns = kTableColumns;
    m_pPopup = std::make_unique<CTxCutColorPopupMenu>(*this);
    return TRUE;
}

void CTxCutColorButton::OnPopupClosed() { m_pPopup.reset(); }

void CTxCutColorButton::UpdateColor(int index)
{
    if (index >= 0 && index < static_cast<int>(m_colors.size()))
        m_nCutColorIndex = index;
}

void CTxCutColorButton::Show(TxFormControl& control) const
{
    control.palette = m_colors;
    control.numbered = m_bNumbered != FALSE;
    control.columns = m_nColumns;
    const bool inTable = m_nCutColorIndex >= 0 && m_nCutColorIndex < static_cast<int>(m_colors.size());
    control.selection = inTable ? m_nCutColorIndex : -1;
    if (inTable)
        control.color = m_colors[static_cast<size_t>(m_nCutColorIndex)];
}

BOOL CTxCutColorButton::TakeChoice(const TxFormControl& control, COLORREF colour)
{
    const int count = static_cast<int>(m_colors.size());
    int chosen = control.selection;
    // In a table of red, green, red, a report of red without a position keeps a button at 2 where
    // it is, but moves one at 1 to 0.
    if (chosen < 0 || chosen >= count || m_colors[static_cast<size_t>(chosen)] != colour) {
        // a report of the colour alone: its first entry, unless the current one has it
        const bool current = m_nCutColorIndex >= 0 && m_nCutColorIndex < count &&
                             m_colors[static_cast<size_t>(m_nCutColorIndex)] == colour;
        const auto found = std::find(m_colors.begin(), m_colors.end(), colour);
        chosen = current ? m_nCutColorIndex : found == m_colors.end() ? -1 : static_cast<int>(found - m_colors.begin());
    }
    // The bar is told even when chosen is -1, so that the popup closes. m_pPopup is null once the
    // call returns.
    if (m_pPopup)
        return m_pPopup->GetMenuBar()->OnSendCommand(chosen, colour);
    if (chosen < 0 || chosen == m_nCutColorIndex)
        return FALSE;
    m_nCutColorIndex = chosen;
    return TRUE;
}
