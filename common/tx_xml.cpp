// The settings document: loading from the parsed tree, the fixed layout it saves, and the
// section and key edits.
#include "tx_xml.h"

#include "tx_file.h"

#include <iterator>
#include <unordered_set>

namespace {

constexpr int kXmlCodePage = 65001;

struct XmlEntity {
    const wchar_t* character;
    const wchar_t* reference;
};
// Escaped in this order and decoded in the reverse one, so "&" goes first and comes back
// last and no reference is decoded twice.
constexpr XmlEntity kEntities[] = {
    {L"&", L"&amp;"}, {L"'", L"&apos;"}, {L"\"", L"&quot;"}, {L">", L"&gt;"}, {L"<", L"&lt;"},
};

void replaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

wchar_t lowerAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

// Names match ignoring the case of A to Z, up to their first NUL.
bool sameName(const std::wstring& a, const wchar_t* b)
{
    for (const wchar_t* p = a.c_str();; ++p, ++b) {
        if (lowerAsciiLetter(*p) != lowerAsciiLetter(*b))
            return false;
        if (!*p)
            return true;
    }
}

// The name as sameName sees it; names that are empty here never match anything.
std::wstring matchKey(const std::wstring& name)
{
    std::wstring key(name.c_str());
    for (wchar_t& c : key)
        c = lowerAsciiLetter(c);
    return key;
}

// Names seen so far, each looked up once, so reading n sections or keys costs n steps and
// not n * n comparisons.
class NameSet {
public:
    bool Contains(const std::wstring& name) const
    {
        const std::wstring key = matchKey(name);
        return !key.empty() && m_keys.count(key) != 0;
    }
    // False when a matching name was added before.
    bool Add(const std::wstring& name)
    {
        std::wstring key = matchKey(name);
        return key.empty() || m_keys.insert(std::move(key)).second;
    }

private:
    std::unordered_set<std::wstring> m_keys;
};

} // namespace

std::wstring TxXmlEscape(const wchar_t* text)
{
    std::wstring out = text ? text : L"";
    for (const XmlEntity& entity : kEntities)
        replaceAll(out, entity.character, entity.reference);
    return out;
}

std::wstring TxXmlUnescape(const wchar_t* text)
{
    std::wstring out = text ? text : L"";
    for (auto entity = std::rbegin(kEntities); entity != std::rend(kEntities); ++entity)
        replaceAll(out, entity->reference, entity->character);
    return out;
}

CTxXML::~CTxXML()
{
    if (m_modified)
        Save(m_filePath.c_str());
    Clear();
}

void CTxXML::Clear()
{
    m_sections.clear();
}

bool CTxXML::Load(const wchar_t* path)
{
    m_filePath.clear();
    Clear();
    m_duplicateSection = 0;
    m_duplicateKeyCount = 0;
    if (path)
        m_filePath = path;

    CTxXMLParser parser;
    const bool parsed = parser.ParseFile(path) != 0;
    if (parsed) {
        // Another root (or none, for a missing or empty file) gives an empty document.
        if (parser.GetRoot().m_name == m_rootName)
            ReadSections(parser.GetRoot());
        m_loaded = 1;
    }
    m_modified = 0;
    return parsed && parser.GetRoot().m_name == m_rootName && !m_duplicateSection;
}

void CTxXML::ReadSections(const CTxXMLElm& root)
{
    NameSet sectionNames;
    for (const CTxXMLElm& element : root.m_children) {
        if (!element.m_text.empty() || element.m_name.empty())
            continue;
        if (sectionNames.Contains(element.m_name)) {
            m_duplicateSection = 1;
            return;
        }
        // An element without a key makes no section, so its name stays free.
        if (ReadKeys(element))
            sectionNames.Add(element.m_name);
    }
}

bool CTxXML::ReadKeys(const CTxXMLElm& element)
{
    CTxXMLSection* section = nullptr;
    NameSet keyNames;
    for (const CTxXMLElm& item : element.m_children) {
        const std::wstring value = TxXmlUnescape(item.m_text.c_str());
        if (item.m_name.empty() || value.empty())
            continue;
        if (!section)
            section = &m_sections.emplace_back(CTxXMLSection{element.m_name, {}});
        if (keyNames.Add(item.m_name))
            section->keys.push_back({item.m_name, value});
        else
            ++m_duplicateKeyCount;
    }
    return section != nullptr;
}

int CTxXML::Save(const wchar_t* path)
{
    if (!path || !*path)
        return kTxFailed;
    CTxFile file(kXmlCodePage);
    if (!file.OpenWrite(path))
        return kTxFailed;
    file.WriteTextStr(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    file.WriteTextStr(L"<" + m_rootName + L">\n");
    for (const CTxXMLSection& section : m_sections) {
        bool started = false;
        for (const CTxXMLKey& key : section.keys) {
            if (key.name.empty() || key.value.empty())
                continue;
            if (!started)
                file.WriteTextStr(L"  <" + section.name + L">\n");
            started = true;
            file.WriteTextStr(L"    <" + key.name + L">" + TxXmlEscape(key.value.c_str()) + L"</" + key.name + L">\n");
        }
        if (started)
            file.WriteTextStr(L"  </" + section.name + L">\n");
    }
    file.WriteTextStr(L"</" + m_rootName + L">\n");
    if (!file.Close())
        return kTxXmlErrWrite;
    m_modified = 0;
    return kTxXmlOk;
}

CTxXMLSection* CTxXML::FindSection(const wchar_t* name)
{
    if (!name || !*name)
        return nullptr;
    for (CTxXMLSection& section : m_sections)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

CTxXMLKey* CTxXML::FindItem(CTxXMLSection* section, const wchar_t* keyName)
{
    if (!section || !keyName || !*keyName)
        return nullptr;
    for (CTxXMLKey& key : section->keys)
        if (sameName(key.name, keyName))
            return &key;
    return nullptr;
}

CTxXMLKey* CTxXML::WriteString(const wchar_t* sectionName, const wchar_t* keyName, const wchar_t* value)
{
    if (!sectionName || !*sectionName)
        return nullptr;
    CTxXMLSection* section = FindSection(sectionName);
    if (!section)
        section = &m_sections.emplace_back(CTxXMLSection{sectionName, {}});
    return SetKey(section, keyName, value);
}

CTxXMLKey* CTxXML::SetKey(CTxXMLSection* section, const wchar_t* keyName, const wchar_t* value)
{
    if (!m_loaded || !section)
        return nullptr;
    m_modified = 1;
    if (!keyName) {
        section->keys.clear();
        return nullptr;
    }
    if (CTxXMLKey* key = FindItem(section, keyName)) {
        if (value) {
            key->value = value;
            return key;
        }
        // This key is the first of its name, so every key of that name goes.
        section->keys.remove_if([&](const CTxXMLKey& k) { return sameName(k.name, keyName); });
        return nullptr;
    }
    return &section->keys.emplace_back(CTxXMLKey{keyName, value ? value : L""});
}
