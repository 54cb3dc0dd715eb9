// Reading and writing the regression-test list with the program's own XML reader.
#include "automation/test_list.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "plat_text.h"
#include "tx_xml.h"

namespace {

// Converts the test list between TestItem records and XML text, and builds the paths, folder names
// and controller line that an item needs. The enumerators are positions in m_names, so reader and
// writer take their tag names from one table. ReadXml walks the parsed elements through child and
// textOf, while WriteXml joins text made by element. CTxTestList adds a data root to the base
// class's items, and its LoadFile drops the old items only once the parser has accepted the new
// file.
enum Name { kList, kItem, kId, kSubId, kProject, kNcdata, kEnvXml, kType, kDontAnimation, kIndex, kDataRoot };

// Looks at direct children only and takes the first match, so a second ID or Project in an item is
// ignored. The pointer refers into the parsed document and lives no longer than it.
const CTxXMLElm* child(const CTxXMLElm& parent, const std::wstring& name)
{
    for (const CTxXMLElm& c : parent.m_children)
        if (c.m_name == name)
            return &c;
    return nullptr;
}

// The list element: the parsed top element itself when it is one, else its first child of
// that name.
const CTxXMLElm* listOf(const CTxXMLElm& document, const std::wstring& name)
{
    return document.m_name == name ? &document : child(document, name);
}

std::wstring textOf(const CTxXMLElm& element) { return TxXmlUnescape(element.m_text.c_str()); }

// The whole text as a number of the type's range; false for anything else.
template <class T>
bool number(const std::wstring& text, T* out)
{
    if (text.empty())
        return false;
    // wcstoll and wcstoull report overflow through errno but never clear it, so a stale error
    // would make a good number fail.
    errno = 0;
    wchar_t* end = nullptr;
    if constexpr (std::is_signed_v<T>) {
        const long long v = std::wcstoll(text.c_str(), &end, 10);
        // The end pointer catches trailing characters: "12a" stops at the a and is refused.
        // 2147483648 is refused too instead of wrapping to a negative value.
        if (errno || *end || v < INT32_MIN || v > INT32_MAX)
            return false;
        *out = static_cast<T>(v);
    } else {
        // wcstoull takes a minus sign and negates within the unsigned type, so
        // "-18446744073709551615" would come back as 1 and pass the range check.
        if (text[0] == L'-')
            return false;
        const unsigned long long v = std::wcstoull(text.c_str(), &end, 10);
        if (errno || *end || v > UINT32_MAX)
            return false;
        *out = static_cast<T>(v);
    }
    return true;
}

// Callers pass raw text: it is escaped here once, and textOf undoes that on reading. The tag name
// goes out as it is.
std::wstring element(const std::wstring& name, const std::wstring& text)
{
    return L"<" + name + L">" + TxXmlEscape(text.c_str()) + L"</" + name + L">";
}

// The word is compared whole, not bit by bit, so a combination such as 0x3 has no code and gives
// nullptr.
const wchar_t* editionCode(uint32_t word)
{
    switch (word) {
    case 0x1: return L"BR";
    case 0x2: return L"KS";
    case 0x4: return L"PL";
    case 0x8: return L"DR";
    case 0x10: return L"QR";
    case 0x20: return L"R5";
    default: return nullptr;
    }
}

} // namespace

// The order must follow the Name enumerators: kDataRoot is 10 and picks "TestDataRoot", the
// eleventh string.
CTxTestProject::CTxTestProject()
    : m_names{L"TestList", L"Item", L"ID", L"SubID", L"Project", L"Ncdata",
              L"EnvXml", L"Type", L"DontAnimation", L"Index", L"TestDataRoot"}
{
}

// An index past the end is ignored. After a removal the later items move down by one, so an index
// held elsewhere may then mean another item.
void CTxTestProject::RemoveItem(size_t index)
{
    if (index < m_items.size())
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

std::wstring CTxTestProject::ItemsXml() const
{
    std::wstring out;
    for (const TestItem& item : m_items) {
        out += L"  <" + m_names[kItem] + L">";
        out += element(m_names[kId], std::to_wstring(item.ID));
        out += element(m_names[kSubId], std::to_wstring(item.SubID));
        out += element(m_names[kProject], item.Project);
        for (const std::wstring& nc : item.Ncdata)
            out += element(m_names[kNcdata], nc);
        if (!item.EnvXml.empty())
            out += element(m_names[kEnvXml], item.EnvXml);
        out += element(m_names[kType], std::to_wstring(item.Type));
        if (item.DontAnimation)
            out += element(m_names[kDontAnimation], L"true");
        // A negative index is left out of the text, and reading an item without the element gives
        // -1 again.
        if (item.Index >= 0)
            out += element(m_names[kIndex], std::to_wstring(static_cast<uint32_t>(item.Index)));
        out += L"</" + m_names[kItem] + L">\n";
    }
    return out;
}

std::wstring CTxTestProject::WriteXml() const
{
    return L"<" + m_names[kList] + L">\n" + ItemsXml() + L"</" + m_names[kList] + L">\n";
}

// Items are appended to those already held, so a caller that wants a fresh list clears first. A
// document without a list element counts as read and adds nothing, while one bad item drops every
// item, including those held before the call.
bool CTxTestProject::ReadXml(const CTxXMLElm& document)
{
    const CTxXMLElm* list = listOf(document, m_names[kList]);
    if (!list)
        return true;
    for (const CTxXMLElm& e : list->m_children) {
        if (e.m_name != m_names[kItem])
            continue;
        TestItem item;
        ClearItem(item);
        const CTxXMLElm* id = child(e, m_names[kId]);
        const CTxXMLElm* subId = child(e, m_names[kSubId]);
        const CTxXMLElm* project = child(e, m_names[kProject]);
        // SubID has to be present but need not be a number: with "x" the item is kept and gets
        // SubID 1 below. A bad ID or an empty Project fails the whole read.
        if (!id || !subId || !project || !number(textOf(*id), &item.ID) || textOf(*project).empty()) {
            ClearItems();
            return false;
        }
        if (!number(textOf(*subId), &item.SubID))
            item.SubID = 1;
        item.Project = textOf(*project);
        if (const CTxXMLElm* env = child(e, m_names[kEnvXml]))
            item.EnvXml = textOf(*env);
        // Ncdata may repeat, so all children are walked instead of asking child for the first.
        // Document order is kept and empty entries are dropped.
        for (const CTxXMLElm& c : e.m_children)
            if (c.m_name == m_names[kNcdata] && !textOf(c).empty())
                item.Ncdata.push_back(textOf(c));
        if (const CTxXMLElm* type = child(e, m_names[kType]); type && !number(textOf(*type), &item.Type))
            item.Type = 0;
        if (const CTxXMLElm* anim = child(e, m_names[kDontAnimation]))
            item.DontAnimation = textOf(*anim) == L"true";
        if (const CTxXMLElm* index = child(e, m_names[kIndex]); index && !number(textOf(*index), &item.Index))
            item.Index = -1;
        AddItem(item);
    }
    return true;
}

std::wstring CTxTestList::WriteXml() const
{
    std::wstring out = L"<" + m_names[kList] + L">\n" + ItemsXml();
    if (!m_strDataRoot.empty())
        out += L"  " + element(m_names[kDataRoot], m_strDataRoot) + L"\n";
    return out + L"</" + m_names[kList] + L">\n";
}

// A list with a bad item therefore loads as an empty list that still has its data root. Without a
// root element m_strDataRoot keeps its earlier value.
bool CTxTestList::ReadXml(const CTxXMLElm& document)
{
    CTxTestProject::ReadXml(document);
    if (const CTxXMLElm* list = listOf(document, m_names[kList]))
        if (const CTxXMLElm* root = child(*list, m_names[kDataRoot]))
            m_strDataRoot = textOf(*root);
    return true;
}

bool CTxTestList::LoadFile(const std::wstring& path)
{
    struct stat info {};
    if (path.empty() || ::stat(platToUtf8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    CTxXMLParser parser;
    if (!parser.ParseFile(path.c_str()))
        return false;
    // an empty file, or text with no element at all, is no list
    if (parser.GetRoot().m_name.empty() && parser.GetRoot().m_children.empty())
        return false;
    // ReadXml appends, so the old items have to go first, and only here, after the last check that
    // can refuse the file.
    ClearItems();
    return ReadXml(parser.GetRoot());
}

bool CTxTestList::LoadFileWithRoot(const std::wstring& path, const std::wstring& root)
{
    const bool loaded = LoadFile(path);
    // Set after the load because ReadXml may have stored the file's own root.
    m_strDataRoot = root;
    return loaded;
}

// A path that starts with '/' ignores the root. Otherwise "/data" and "/data/" both give
// "/data/a/b" for "a/b", and an empty root leaves the relative path unchanged.
std::wstring TestItemPath(const std::wstring& root, const std::wstring& relative)
{
    if (relative.empty())
        return {};
    if (!relative.empty() && relative.front() == L'/')
        return relative;
    std::wstring path = root;
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    return path + relative;
}

std::wstring TestLogFolderName(const TestItem& item, uint32_t editionWord)
{
    const wchar_t* code = editionCode(editionWord);
    if (!code)
        return {};
    wchar_t name[64];
    // ID 12, SubID 1 and word 0x4 give "TestLogs_00012_01_PL". The widths are minimums, and even
    // two eleven-character numbers fit the buffer.
    std::swprintf(name, std::size(name), L"TestLogs_%05d_%02d_%ls", item.ID, item.SubID, code);
    return name;
}

std::wstring TestLogFolder(const std::wstring& logRoot, const std::wstring& name)
{
    std::wstring folder = logRoot;
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder + name;
}

std::string TestItemLine(const TestItem& item)
{
    char line[48];
    // An item without an index (-1) is sent as 4294967295.
    std::snprintf(line, sizeof line, "15225,%u\n", static_cast<uint32_t>(item.Index));
    return line;
}
