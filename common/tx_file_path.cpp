// Path decomposition by Windows rules on either separator.
#include "tx_file_path.h"

#include <cwctype>

namespace {

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Length of the root name: "C:" or a network prefix "\\server".
size_t rootNameLength(const std::wstring& path)
{
    if (path.size() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0])) &&
        path[0] < 0x80)
        return 2;
    if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2])) {
        size_t end = 2;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        return end;
    }
    return 0;
}

// Position of the extension's dot in name, or npos.
size_t extensionStart(const std::wstring& name)
{
    if (name == L"." || name == L"..")
        return std::wstring::npos;
    const size_t dot = name.rfind(L'.');
    return dot == 0 ? std::wstring::npos : dot;
}

} // namespace

bool CTxFilePath::SetPath(const wchar_t* text)
{
    m_path.clear();
    if (!text)
        return false;
    std::wstring path(text);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    if (path.empty())
        return false;
    m_path = path;
    return true;
}

size_t CTxFilePath::FileNameStart() const
{
    const size_t root = rootNameLength(m_path);
    size_t start = m_path.size();
    while (start > root && !isSeparator(m_path[start - 1]))
        --start;
    return start;
}

std::wstring CTxFilePath::GetDirectory() const
{
    const size_t root = rootNameLength(m_path);
    size_t end = FileNameStart();
    // Drop the separators before the file name, but keep the root directory.
    while (end > root + 1 && isSeparator(m_path[end - 1]))
        --end;
    return m_path.substr(0, end) + L'/';
}

std::wstring CTxFilePath::GetFileName() const
{
    return m_path.substr(FileNameStart());
}

std::wstring CTxFilePath::GetStem() const
{
    const std::wstring name = GetFileName();
    return name.substr(0, extensionStart(name));
}

std::wstring CTxFilePath::GetExtension() const
{
    const std::wstring name = GetFileName();
    const size_t dot = extensionStart(name);
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

void CTxFilePath::ReplaceExtension(std::wstring* out, const wchar_t* extension) const
{
    if (!out || !extension)
        return;
    std::wstring path = m_path.substr(0, m_path.size() - GetExtension().size());
    if (*extension && *extension != L'.')
        path += L'.';
    *out = path + extension;
}
