// The characters of one program text, held one byte each while every character is at most
// U+00FF (as NC programs almost always are) and four bytes each otherwise, so that a long
// program takes a quarter of the memory. Writing a character beyond U+00FF turns the whole
// buffer wide. Readers that need wide characters in place get them from a window decoded
// around the range they ask for.
#pragma once
#include <cstdint>
#include <string>

class NcTextChars {
public:
    static bool Narrow(wchar_t c) { return c >= 0 && c <= 0xFF; }

    bool Compact() const { return m_compact; }
    int64_t Size() const
    {
        return static_cast<int64_t>(m_compact ? m_bytes.size() : m_wide.size());
    }
    wchar_t At(int64_t i) const
    {
        return m_compact ? static_cast<wchar_t>(static_cast<unsigned char>(m_bytes[static_cast<size_t>(i)]))
                         : m_wide[static_cast<size_t>(i)];
    }
    // The bytes of the compact form and the characters of the wide one.
    const std::string& Bytes() const { return m_bytes; }
    const std::wstring& Wide() const { return m_wide; }

    // Takes over a text in either form.
    void AdoptWide(std::wstring&& chars);
    void AdoptBytes(std::string&& bytes);
    // Holds the text as wide characters from now on.
    void Expand();

    void Set(int64_t i, wchar_t c);
    // Grows or shrinks to n characters; new ones are NUL.
    void Resize(int64_t n);
    // Copies [from, to) to dst; the two ranges may overlap.
    void Move(int64_t from, int64_t to, int64_t dst);
    void Write(int64_t at, const wchar_t* chars, size_t n);

    // The characters of [from, to) as a string.
    std::wstring Range(int64_t from, int64_t to) const;
    // The characters of [from, to] in place, as wide characters: the buffer itself when it
    // is wide, else a window decoded around the range, valid until the next edit or a
    // request that the window does not cover.
    const wchar_t* WideAt(int64_t from, int64_t to);
    // The position of a character handed out by WideAt, or -1.
    int64_t PositionOf(const wchar_t* p) const;

private:
    bool m_compact = false;
    std::wstring m_wide;
    std::string m_bytes;
    std::wstring m_window; // compact form only: characters from m_windowStart
    int64_t m_windowStart = 0;
};
