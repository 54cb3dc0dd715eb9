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

private:
    size_t FileNameStart() const;

    std::wstring m_path;
};
