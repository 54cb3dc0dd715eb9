// CTxFilePath: a path as a user or a file gave it (perhaps in double quotes), split into
// folder, file name, stem and extension. Both '\' and '/' separate, and a drive or
// network root name is recognised, so stored Windows-style paths read the same.
#pragma once
#include <string>

class CTxFilePath {
public:
    CTxFilePath() = default;
    virtual ~CTxFilePath() = default;

    // Stores the text without one pair of surrounding double quotes; false (and an empty
    // path) for a null or empty text.
    bool SetPath(const wchar_t* text);
    const std::wstring& GetPath() const { return m_path; }

    // The parent folder followed by one '/'.
    std::wstring GetDirectory() const;
    std::wstring GetFileName() const;
    std::wstring GetStem() const;
    // The extension with its dot, or empty.
    std::wstring GetExtension() const;
    // The path with its extension replaced; an empty extension removes it.
    void ReplaceExtension(std::wstring* out, const wchar_t* extension) const;

    // The operations that take a path store it first. None throws: what cannot be done
    // gives an empty text or false.
    // The path made absolute against the base folder: an absolute path as it stands, a
    // relative one joined to the base with the part that exists resolved on disk and the
    // rest normalised. Empty for an empty base or path.
    std::wstring GetAbsolutePath(const wchar_t* baseFolder, const wchar_t* path);
    // The path relative to the base folder (worked out from the texts alone); a relative
    // path, or one that no relative path reaches (another root), as it stands. Empty for an
    // empty base or path.
    std::wstring GetRelativePath(const wchar_t* baseFolder, const wchar_t* path);
    // Whether something exists at the path (which names a file or folder, not a folder
    // ending in a separator).
    bool Exists(const wchar_t* path);
    // Whether the folder that would hold the file exists afterwards (made with every missing
    // level).
    bool CreateFolder(const wchar_t* path);
    // "E:" or "\\server" of the stored path; empty for a path without one.
    std::wstring GetRootName() const;
    std::wstring GetExtensionNoDot() const;
    // The folder and the stem joined by one separator (the stem alone without a folder).
    std::wstring GetPathWithoutExtension() const;
    // The same folder, with the file name stem + suffix + extension.
    std::wstring AddFileNameSuffix(const wchar_t* suffix) const;
    // GetDirectory followed by the name.
    std::wstring GetSiblingPath(const wchar_t* name) const;

private:
    size_t FileNameStart() const;

    std::wstring m_path;
};
