// CEnvFile: the per-user settings file (an XML document with root "config", sections
// and keys), named after the engine's major version and carried over from the newest
// older release's file when missing. Reading never changes the file.
// The groups read so far: the "System" section (the second-instance switch).
#pragma once
#include <string>

#include "win_types.h"

class CEnvFile {
public:
    // Bits of the system flag word.
    static constexpr long kSystemRunTwo = 0x1;

    // userDataDir ends with '/'; edition is the application's edition bit.
    CEnvFile(std::wstring userDataDir, DWORD edition, long majorVersion);
    virtual ~CEnvFile() = default;

    // The number in the file name for an engine major version.
    static long FileNumber(long majorVersion);
    // "txshell" + the number padded with blanks to four characters + ".xml".
    static std::wstring FileName(long majorVersion);
    // The section holding the running edition's settings; empty without an edition.
    static std::wstring EditionSectionFor(DWORD edition);

    // Makes sure a file exists at the path, copying the newest older release's file from
    // the same folder when it does not. Failures are silent: a missing file reads empty.
    virtual void PrepareFile();
    // Reads the groups this program knows. False (defaults kept) when the file cannot be
    // parsed.
    bool Load(long language);

    const std::wstring& Path() const { return m_path; }
    const std::wstring& EditionSection() const { return m_editionSection; }
    long SystemFlags() const { return m_systemFlags; }

private:
    long m_majorVersion;
    std::wstring m_rootName;
    std::wstring m_folder;
    std::wstring m_path;
    std::wstring m_editionSection;
    long m_viewBindingsAreDefaults = 0;
    long m_systemFlags = 0;
};
