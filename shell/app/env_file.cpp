/*
 * Locates and reads the user's settings document for the running release. The constructor fixes
 * the path and the edition's section name; Load then calls PrepareFile, which may copy an older
 * release's document to that path, before it parses the document and sets the system flags. When
 * parsing fails, the flags keep their values and the view bindings are marked as defaults.
 */
#include "app/env_file.h"

#include <cwchar>
#include <iterator>
#include <utility>

#include "plat_files.h"
#include "tx_xml.h"

namespace {

struct EditionSectionRow {
    DWORD bit;
    const wchar_t* section;
};
// Tested in this order; the first bit present names the section.
constexpr EditionSectionRow kEditionSections[] = {
    {0x8, L"Dravik"}, {0x4, L"Pelmor"}, {0x1, L"Brenmo"}, {0x2, L"Quenta"}, {0x10, L"Qor"}, {0x20, L"RX5"},
};

constexpr long kFirstCarriedVersion = 16;

// The key's value as a whole number: leading decimal digits, 0 for other text; the default
// when the section or key is missing or empty.
long readInt(CTxXML& xml, const wchar_t* section, const wchar_t* key, long defaultValue)
{
    CTxXMLSection* found = xml.FindSection(section);
    CTxXMLKey* item = found ? xml.FindItem(found, key) : nullptr;
    if (!item || item->value.empty())
        return defaultValue;
    // wcstol stops at the first character that is no digit, so "1x" reads as 1 and "yes" as 0.
    return std::wcstol(item->value.c_str(), nullptr, 10);
}

} // namespace

CEnvFile::CEnvFile(std::wstring userDataDir, DWORD edition, long majorVersion)
    : m_majorVersion(majorVersion), m_folder(std::move(userDataDir)), m_editionSection(EditionSectionFor(edition))
{
    m_path = m_folder + FileName(majorVersion);
}

// The numbers do not run on evenly: 17 gives 2012, 18 gives 2015, 21 gives 2018 and 22 gives 2020.
long CEnvFile::FileNumber(long v)
{
    if (v < 16)
        return v;
    if (v <= 17)
        return v + 1995;
    if (v <= 21)
        return v + 1997;
    return v + 1998;
}

std::wstring CEnvFile::FileName(long majorVersion)
{
    wchar_t name[40];
    std::swprintf(name, std::size(name), L"txshell%4ld.xml", FileNumber(majorVersion));
    return name;
}

std::wstring CEnvFile::EditionSectionFor(DWORD edition)
{
    for (const EditionSectionRow& row : kEditionSections)
        if (edition & row.bit)
            return row.section;
    return {};
}

void CEnvFile::PrepareFile()
{
    if (platPathExists(m_path.c_str()))
        return;
    // Newest first: version 18 looks for the file of 17, then of 16, and copies the first one
    // found.
    for (long n = m_majorVersion - 1; n >= kFirstCarriedVersion; --n) {
        const std::wstring older = m_folder + FileName(n);
        if (platPathExists(older.c_str())) {
            platCopyFile(older.c_str(), m_path.c_str());
            return;
        }
    }
}

bool CEnvFile::Load(long /*language: the language-dependent groups are not read yet*/)
{
    PrepareFile();
    CTxXML xml;
    if (!m_rootName.empty())
        xml.m_rootName = m_rootName;
    xml.Load(m_path.c_str());
    if (!xml.m_loaded) {
        m_viewBindingsAreDefaults = 1;
        return false;
    }
    // Cleared first, so that a second Load drops a flag the file no longer sets.
    m_systemFlags = 0;
    if (readInt(xml, L"System", L"RunTwo", 0) == 1)
        m_systemFlags |= kSystemRunTwo;
    return true;
}
