// The check that a file name read from the engine's own index files stays inside its folder:
// no separators, drive colons, control characters, "." or "..".
#include "session/plain_names.h"

#include "core/path_registry.h"

namespace {

bool leadsElsewhere(wchar_t c) { return c == L'/' || c == L'\\' || c == L':' || c < 0x20; }

} // namespace

bool isPlainFileName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name)
        if (leadsElsewhere(c))
            return false;
    return true;
}

std::wstring plainFileNameOf(std::wstring name)
{
    for (wchar_t& c : name)
        if (leadsElsewhere(c))
            c = L'_';
    return name;
}

std::wstring pathInFolder(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || !isPlainFileName(name))
        return std::wstring();
    return pathCombine(folder, name);
}
