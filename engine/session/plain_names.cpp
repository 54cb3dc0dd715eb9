#include "session/plain_names.h"

#include "core/path_registry.h"

bool isPlainFileName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name)
        if (c == L'/' || c == L'\\' || c == L':' || c < 0x20)
            return false;
    return true;
}

std::wstring pathInFolder(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || !isPlainFileName(name))
        return std::wstring();
    return pathCombine(folder, name);
}
