// The settings store over the shared settings XML document. Names are encoded into XML
// element names (registry paths hold '\' and blanks); values carry a type letter and an
// end mark, because the document trims text and drops empty values.
#include "settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plat_files.h"
#include "plat_text.h"
#include "tx_xml.h"

namespace {

constexpr wchar_t kTypeInt = L'i';
constexpr wchar_t kTypeString = L's';
constexpr wchar_t kTypeBinary = L'b';
constexpr wchar_t kEndMark = L';';

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Letters, digits, '.' and '-' stay (a name starts with a letter); everything else
// becomes _xHHHH_, so any section path or entry name is one element name.
std::wstring elementName(const std::wstring& name)
{
    std::wstring out;
    for (size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        const bool plain = isAsciiLetter(c) || (i > 0 && ((c >= L'0' && c <= L'9') || c == L'.' || c == L'-'));
        if (plain) {
            out += c;
            continue;
        }
        wchar_t code[16];
        std::swprintf(code, std::size(code), L"_x%04X_", static_cast<unsigned>(c));
        out += code;
    }
    return out.empty() ? L"_" : out;
}

// The name an element name stands for (elementName backwards).
std::wstring nameOfElement(const std::wstring& element)
{
    if (element == L"_")
        return {};
    std::wstring out;
    for (size_t i = 0; i < element.size(); ++i) {
        if (element[i] == L'_' && i + 6 < element.size() && element[i + 1] == L'x' && element[i + 6] == L'_') {
            wchar_t* end = nullptr;
            const std::wstring hex = element.substr(i + 2, 4);
            const unsigned long code = std::wcstoul(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 4) {
                out += static_cast<wchar_t>(code);
                i += 6;
                continue;
            }
        }
        out += element[i];
    }
    return out;
}

bool samePrefix(const std::wstring& name, const std::wstring& prefix)
{
    if (name.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const wchar_t a = name[i], b = prefix[i];
        if (a != b && !(isAsciiLetter(a) && isAsciiLetter(b) && (a | 0x20) == (b | 0x20)))
            return false;
    }
    return true;
}

std::wstring storedValue(wchar_t type, const std::wstring& payload)
{
    return std::wstring(1, type) + L':' + payload + kEndMark;
}

// Takes ownership of an exclusive lock on the lock file beside the settings file.
class WriteLock {
public:
    explicit WriteLock(const std::wstring& settingsPath)
    {
        const std::string path = platToUtf8(settingsPath + L".lock");
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing the only descriptor releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Creates the folder and its missing parents, private to the user.
bool makeFolders(const std::wstring& folder)
{
    std::string path = platToUtf8(folder);
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

std::wstring CTxSettingsStore::DefaultPath()
{
    std::string base;
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative value is invalid and ignored, as for every XDG variable.
    if (data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        return {};
    return platFromUtf8(base) + L"/txshell/registry.xml";
}

bool CTxSettingsStore::Read(const std::wstring& section, const std::wstring& entry, wchar_t type,
                            std::wstring* payload) const
{
    if (m_path.empty())
        return false;
    // Writers replace the file atomically, so a reader sees one whole version without a lock.
    CTxXML xml;
    xml.Load(m_path.c_str());
    const CTxXMLKey* key = xml.FindItem(xml.FindSection(elementName(section).c_str()), elementName(entry).c_str());
    if (!key || key->value.size() < 3 || key->value[0] != type || key->value[1] != L':' ||
        key->value.back() != kEndMark)
        return false;
    *payload = key->value.substr(2, key->value.size() - 3);
    return true;
}

bool CTxSettingsStore::Write(const std::wstring& section, const std::wstring& entry, const std::wstring* value)
{
    if (m_path.empty() || section.empty() || !makeFolders(platFolderOf(m_path)))
        return false;
    WriteLock lock(m_path);
    if (!lock.Held())
        return false;
    CTxXML xml;
    const bool read = xml.Load(m_path.c_str());
    // Never overwrite settings we could not read: a file that does not parse, or a
    // non-empty one with another root. A repeated section only loses its repetition.
    uint64_t size = 0;
    const bool foreign = !read && !xml.m_duplicateSection && platFileSize(m_path.c_str(), &size) && size > 0;
    if (!xml.m_loaded || foreign)
        return false;
    const std::wstring sectionName = elementName(section);
    if (value)
        xml.WriteString(sectionName.c_str(), elementName(entry).c_str(), value->c_str());
    else if (CTxXMLSection* found = xml.FindSection(sectionName.c_str()))
        xml.SetKey(found, entry.empty() ? nullptr : elementName(entry).c_str(), nullptr);
    const bool saved = xml.Save(m_path.c_str()) == kTxXmlOk;
    xml.m_modified = 0; // no second attempt from the destructor, outside the lock
    return saved;
}

bool CTxSettingsStore::GetInt(const std::wstring& section, const std::wstring& entry, int* value) const
{
    std::wstring payload;
    if (!Read(section, entry, kTypeInt, &payload))
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    const long number = std::wcstol(payload.c_str(), &end, 10);
    if (payload.empty() || *end || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool CTxSettingsStore::GetString(const std::wstring& section, const std::wstring& entry, std::wstring* value) const
{
    return Read(section, entry, kTypeString, value);
}

bool CTxSettingsStore::GetBinary(const std::wstring& section, const std::wstring& entry, std::vector<BYTE>* value) const
{
    std::wstring payload;
    if (!Read(section, entry, kTypeBinary, &payload) || payload.size() % 2)
        return false;
    std::vector<BYTE> bytes;
    for (size_t at = 0; at < payload.size(); at += 2) {
        const std::wstring pair = payload.substr(at, 2);
        wchar_t* end = nullptr;
        const unsigned long byte = std::wcstoul(pair.c_str(), &end, 16);
        if (*end || !std::iswxdigit(pair[0]))
            return false;
        bytes.push_back(static_cast<BYTE>(byte));
    }
    *value = std::move(bytes);
    return true;
}

bool CTxSettingsStore::PutInt(const std::wstring& section, const std::wstring& entry, int value)
{
    const std::wstring stored = storedValue(kTypeInt, std::to_wstring(value));
    return Write(section, entry, &stored);
}

bool CTxSettingsStore::PutString(const std::wstring& section, const std::wstring& entry, const std::wstring& value)
{
    const std::wstring stored = storedValue(kTypeString, value);
    return Write(section, entry, &stored);
}

bool CTxSettingsStore::PutBinary(const std::wstring& section, const std::wstring& entry, const std::vector<BYTE>& value)
{
    std::wstring hex;
    for (BYTE byte : value) {
        wchar_t pair[3];
        std::swprintf(pair, std::size(pair), L"%02X", static_cast<unsigned>(byte));
        hex += pair;
    }
    const std::wstring stored = storedValue(kTypeBinary, hex);
    return Write(section, entry, &stored);
}

bool CTxSettingsStore::Remove(const std::wstring& section, const std::wstring& entry)
{
    return Write(section, entry, nullptr);
}

std::vector<std::wstring> CTxSettingsStore::SectionsUnder(const std::wstring& prefix) const
{
    std::vector<std::wstring> names;
    if (m_path.empty())
        return names;
    CTxXML xml;
    xml.Load(m_path.c_str());
    for (const CTxXMLSection& section : xml.m_sections) {
        const std::wstring name = nameOfElement(section.name);
        if (!section.keys.empty() && samePrefix(name, prefix))
            names.push_back(name.substr(prefix.size()));
    }
    xml.m_modified = 0;
    return names;
}
