// The typed, listing and deleting operations of the GUI's settings document.
#include "foundation/tx_gui_xml.h"

#include <cstdint>
#include <algorithm>
#include <limits>

int32_t TxGuiXmlNumber(const std::wstring& text)
{
    size_t at = text.find_first_not_of(L" \t");
    if (at == std::wstring::npos)
        return 0;
    bool negative = false;
    if (text[at] == L'+' || text[at] == L'-')
        negative = text[at++] == L'-';
    // Accumulated wide so that a long run of digits saturates instead of overflowing.
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
        magnitude = std::min(kLimit, magnitude * 10 + (text[at] - L'0'));
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int32_t>(value);
}

std::wstring CTxGuiXML::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue)
{
    std::wstring value = defaultValue ? defaultValue : L"";
    if (!m_loaded || !section || !key)
        return value;
    if (const CTxXMLKey* found = FindItem(FindSection(section), key))
        value = found->value;
    return value;
}

int32_t CTxGuiXML::GetInt(const wchar_t* section, const wchar_t* key, int32_t defaultValue)
{
    const std::wstring text = GetString(section, key, std::to_wstring(defaultValue).c_str());
    return text.empty() ? defaultValue : TxGuiXmlNumber(text);
}

int CTxGuiXML::WriteInt(const wchar_t* section, const wchar_t* key, int32_t value)
{
    if (!section || !key)
        return 0;
    return WriteString(section, key, std::to_wstring(value).c_str()) ? 1 : 0;
}

int CTxGuiXML::GetSectionNames(std::vector<std::wstring>* names) const
{
    if (!names || m_sections.empty())
        return 0;
    names->clear();
    for (const CTxXMLSection& section : m_sections)
        names->push_back(section.name);
    return static_cast<int>(names->size());
}

CTxXMLSection* CTxGuiXML::FindOrAddSection(const wchar_t* name)
{
    if (!name || !*name)
        return nullptr;
    if (CTxXMLSection* section = FindSection(name))
        return section;
    return &m_sections.emplace_back(CTxXMLSection{name, {}});
}

int CTxGuiXML::DeleteSection(const wchar_t* name)
{
    CTxXMLSection* section = FindOrAddSection(name);
    if (!section)
        return 0;
    // A document that refuses changes keeps the section (as it keeps every key).
    if (m_loaded) {
        m_sections.remove_if([section](const CTxXMLSection& s) { return &s == section; });
        m_modified = 1;
    }
    return 1;
}

int CTxGuiXML::DeleteKey(const wchar_t* section, const wchar_t* key)
{
    if (!section || !key)
        return 0;
    CTxXMLSection* found = FindOrAddSection(section);
    if (!found)
        return 0;
    return SetKey(found, key, nullptr) ? 0 : 1;
}
