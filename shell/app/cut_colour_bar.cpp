// The cut colour bar and button.
#include "app/cut_colour_bar.h"

#include <algorithm>
#include <cmath>

#include "app/cut_colour_block.h"
#include "gui_view.h"

int LoadCutColorArray(std::vector<COLORREF>& colours)
{
    tagGUIPackParams block{};
    // A nonzero result from guiGetCutColor empties the list, so colours from an earlier call do
    // not linger and 0 is returned.
    colours = guiGetCutColor(&block) == 0 ? TxBlockCutColours(block) : std::vector<COLORREF>{};
    return static_cast<int>(colours.size());
}

COLORREF TxCutColourNumberColour(COLORREF colour)
{
    // 384 is half of 3 x 256. The channels count equally: pure green sums to 255 and gets white,
    // yellow sums to 510 and gets black.
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 384 ? RGB(255, 255, 255) : RGB(0, 0, 0);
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

// Each entry looks only at those after it, and marked ones already belong to an earlier group:
// red, blue, red, blue, red gives "1,3,5" and "2,4", without a further "3,5".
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
    if (count >= 12)
        return 12;
    // Tries fewer and fewer columns until the square cells overflow the height, then returns one
    // more. For 10 colours in 100 x 40, 5 columns give 2 rows of 20, which fit; 4 give 2 * 25 =
    // 50, too high, so the result is 5.
    for (int i = count; i >= 1; --i) {
        const int cell = (width - 2 * marginX) / i;
        if (cell != 0 && count / i * cell > height - 2 * marginY)
            return i + 1;
    }
    return kNoColumnCount;
}

int CTxCutColorBar::CellSide(int pixelsPerInch)
{
    const double factor = pixelsPerInch / 96.0;
    // Adding 0.5 rounds to the nearest pixel: at 144 pixels per inch 37.5 becomes 38.
    return std::fabs(factor - 1.0) > 1e-10 ? static_cast<int>(kCellSide * factor + 0.5) : kCellSide;
}

void CTxCutColorButton::Show(TxFormControl& control) const
{
    control.palette = m_colors;
    control.numbered = m_bNumbered != FALSE;
    const bool inTable = m_nCutColorIndex >= 0 && m_nCutColorIndex < static_cast<int>(m_colors.size());
    control.selection = inTable ? m_nCutColorIndex : -1;
    if (inTable)
        control.color = m_colors[static_cast<size_t>(m_nCutColorIndex)];
}

BOOL CTxCutColorButton::TakeChoice(const TxFormControl& control, COLORREF colour)
{
    const int count = static_cast<int>(m_colors.size());
    int chosen = control.selection;
    if (chosen < 0 || chosen >= count || m_colors[static_cast<size_t>(chosen)] != colour) {
        // a report of the colour alone: its first entry, unless the current one has it
        if (m_nCutColorIndex >= 0 && m_nCutColorIndex < count && m_colors[static_cast<size_t>(m_nCutColorIndex)] == colour)
            return FALSE;
        // Reached only when the current entry has another colour, so a duplicate in use is kept:
        // with red, blue, red and position 2, red reported alone stays at 2.
        const auto found = std::find(m_colors.begin(), m_colors.end(), colour);
        if (found == m_colors.end())
            return FALSE;
        chosen = static_cast<int>(found - m_colors.begin());
    }
    // Positions are compared, not colours: moving between two equal entries is a change.
    if (chosen == m_nCutColorIndex)
        return FALSE;
    m_nCutColorIndex = chosen;
    return TRUE;
}
