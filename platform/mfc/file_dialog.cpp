// The file dialog's filter string split into descriptions and patterns for the back-end that
// shows it (or the headless responder that answers it), and the caller's check boxes and
// drop-down lists.
#include "file_dialog.h"

#include <algorithm>

std::vector<CFileDialog::Filter> CFileDialog::GetFilters() const
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (const wchar_t c : m_strFilter) {
        if (c == L'|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    std::vector<Filter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty())
            filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

bool CFileDialog::IsChecked(UINT id) const
{
    const auto box = std::find_if(m_checkBoxes.begin(), m_checkBoxes.end(), [id](const CheckBox& b) { return b.id == id; });
    return box != m_checkBoxes.end() && box->checked;
}

void CFileDialog::SetCheck(UINT id, bool checked)
{
    for (CheckBox& box : m_checkBoxes)
        if (box.id == id)
            box.checked = checked;
}

int CFileDialog::GetComboSelection(UINT id) const
{
    const auto combo = std::find_if(m_comboBoxes.begin(), m_comboBoxes.end(), [id](const ComboBox& c) { return c.id == id; });
    return combo == m_comboBoxes.end() ? kNoComboBox : combo->selected;
}

void CFileDialog::SetComboSelection(UINT id, int selected)
{
    for (ComboBox& combo : m_comboBoxes)
        if (combo.id == id && selected >= 0 && selected < static_cast<int>(combo.items.size()))
            combo.selected = selected;
}
