// The settings store that stands in for the registry: one XML file per user,
// $XDG_DATA_HOME/txshell/registry.xml (default ~/.local/share/txshell). Every change is
// a read-modify-write under an exclusive flock on a lock file beside it, so two programs
// writing at once lose neither's entries, and is saved through a temporary file that
// replaces the old one atomically: a failed write leaves the previous settings intact.
// Sections are registry paths ("BRENMO\Batch\27.0\Workspace\Settings"), names compare
// ignoring the case of A to Z, and each value keeps its type (int, string, binary).
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

class CTxSettingsStore {
public:
    explicit CTxSettingsStore(std::wstring path = DefaultPath()) : m_path(std::move(path)) {}

    // $XDG_DATA_HOME/txshell/registry.xml; empty when neither it nor HOME is set.
    static std::wstring DefaultPath();
    const std::wstring& Path() const { return m_path; }

    // False when the entry is missing or holds another type.
    bool GetInt(const std::wstring& section, const std::wstring& entry, int* value) const;
    bool GetString(const std::wstring& section, const std::wstring& entry, std::wstring* value) const;
    bool GetBinary(const std::wstring& section, const std::wstring& entry, std::vector<BYTE>* value) const;

    // False when the settings could not be saved; the file then keeps its old content.
    bool PutInt(const std::wstring& section, const std::wstring& entry, int value);
    bool PutString(const std::wstring& section, const std::wstring& entry, const std::wstring& value);
    bool PutBinary(const std::wstring& section, const std::wstring& entry, const std::vector<BYTE>& value);
    // Removes the entry, or with an empty entry name every entry of the section.
    bool Remove(const std::wstring& section, const std::wstring& entry);
    // The sections holding an entry whose path begins with prefix (compared as names are),
    // each as the rest of its path after the prefix, in the file's order.
    std::vector<std::wstring> SectionsUnder(const std::wstring& prefix) const;

private:
    bool Read(const std::wstring& section, const std::wstring& entry, wchar_t type, std::wstring* payload) const;
    // Null value: remove.
    bool Write(const std::wstring& section, const std::wstring& entry, const std::wstring* value);

    std::wstring m_path;
};
