// Reading and writing the macro debugger's layout as keys of one section per dialect.
#include "panes/mdbg_file.h"

#include <charconv>
#include <iterator>

#include "tx_format.h"

namespace {

const wchar_t* const kRoot = L"MacroDebugger";

long keyInteger(CTxXML& xml, const std::wstring& section, const std::wstring& key)
{
    CTxXMLSection* s = xml.FindSection(section.c_str());
    CTxXMLKey* k = s ? xml.FindItem(s, key.c_str()) : nullptr;
    if (!k)
        return 0;
    std::string narrow;
    for (wchar_t c : k->value)
        if (c != L' ' && c != L'\t')
            narrow.push_back(static_cast<char>(c < 0x80 ? c : '?'));
    long value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return error == std::errc() ? value : 0;
}

std::wstring entryKey(const std::wstring& code, long n) { return TxFormatString(L"%ls%08ld", code.c_str(), n); }

} // namespace

CMdbgFile::CMdbgFile(const std::wstring& folder, long dialectId)
    : m_strPath(folder + L"mdbg.xml"), m_strSection(TxFormatString(L"%ls%02ld", L"Macro", dialectId))
{
    m_xml.m_rootName = kRoot;
    m_xml.Load(m_strPath.c_str());
    m_bLoaded = m_xml.m_loaded != 0;
}

CMdbgFile::~CMdbgFile()
{
    if (m_bLoaded && m_xml.m_modified)
        m_xml.Save(m_strPath.c_str());
}

bool CMdbgFile::GetTypeCode(int type, CString& code)
{
    static const wchar_t* const kCodes[] = {L"LO", L"CO", L"SY", L"WF", L"WS"};
    if (type < 0 || type >= static_cast<int>(std::size(kCodes)))
        return false;
    code = kCodes[type];
    return true;
}

bool CMdbgFile::MdbgLoadListColumns(int type, int& columns, CStringArray* entries)
{
    CString code;
    if (!m_bLoaded || !GetTypeCode(type, code))
        return false;
    if (entries) {
        const long count = keyInteger(m_xml, m_strSection, entryKey(code, 0));
        CTxXMLSection* s = m_xml.FindSection(m_strSection.c_str());
        for (long n = 1; s && n <= count; ++n) {
            CTxXMLKey* k = m_xml.FindItem(s, entryKey(code, n).c_str());
            if (!k || k->value.empty())
                break;
            entries->push_back(k->value);
        }
    }
    columns = static_cast<int>(keyInteger(m_xml, m_strSection, code + L"Column"));
    return true;
}

bool CMdbgFile::MdbgSaveListColumns(int type, int columns, const CStringArray* entries)
{
    CString code;
    if (!m_bLoaded || !GetTypeCode(type, code))
        return false;
    if (entries) {
        const long previous = keyInteger(m_xml, m_strSection, entryKey(code, 0));
        CTxXMLSection* s = m_xml.FindSection(m_strSection.c_str());
        if (!s) {
            m_xml.WriteString(m_strSection.c_str(), entryKey(code, 0).c_str(), L"0");
            s = m_xml.FindSection(m_strSection.c_str());
        }
        for (long n = 1; s && n <= previous; ++n)
            m_xml.SetKey(s, entryKey(code, n).c_str(), nullptr);
        if (s)
            m_xml.SetKey(s, entryKey(code, 0).c_str(), nullptr);
        m_xml.WriteString(m_strSection.c_str(), entryKey(code, 0).c_str(),
                          TxFormatString(L"%ld", static_cast<long>(entries->size())).c_str());
        for (size_t i = 0; i < entries->size(); ++i)
            m_xml.WriteString(m_strSection.c_str(), entryKey(code, static_cast<long>(i + 1)).c_str(), (*entries)[i].c_str());
    }
    m_xml.WriteString(m_strSection.c_str(), (code + L"Column").c_str(), TxFormatString(L"%ld", static_cast<long>(columns)).c_str());
    m_xml.m_modified = 1;
    return true;
}
