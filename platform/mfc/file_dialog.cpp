// The file dialog's filter string split into descriptions and patterns for the back-end that
// shows it (or the headless responder that answers it).
#include "mfc/file_dialog.h"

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
