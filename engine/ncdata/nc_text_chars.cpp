// A program text's characters in their one-byte or wide form, and the window of wide
// characters decoded from the one-byte form.
#include "ncdata/nc_text_chars.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include "core/engine_status.h"

namespace {

// Characters a window holds at least, around the range asked for, so that walks over
// neighbouring lines find them in the same window.
constexpr int64_t kWindowChars = 65536;

} // namespace

void NcTextChars::AdoptWide(std::wstring&& chars)
{
    m_compact = false;
    m_wide = std::move(chars);
    // Swapping with a temporary gives the memory back, which clear() need not do. The window goes
    // too, as it shows the former text.
    std::string().swap(m_bytes);
    std::wstring().swap(m_window);
}

void NcTextChars::AdoptBytes(std::string&& bytes)
{
    m_compact = true;
    // Each byte stands for the character of the same value, U+0000 to U+00FF; no code page is
    // applied.
    m_bytes = std::move(bytes);
    std::wstring().swap(m_wide);
    std::wstring().swap(m_window);
}

void NcTextChars::Expand()
{
    if (!m_compact)
        return;
    std::wstring wide(m_bytes.size(), L'\0');
    // The step through unsigned char keeps byte 0xE9 at U+00E9 where char is signed; a direct cast
    // would give a negative value.
    std::transform(m_bytes.begin(), m_bytes.end(), wide.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    AdoptWide(std::move(wide));
}

void NcTextChars::Set(int64_t i, wchar_t c)
{
    // One character beyond U+00FF converts the whole text first, after which the wide branch below
    // stores it.
    if (m_compact && !Narrow(c))
        Expand();
    if (!m_compact) {
        m_wide[static_cast<size_t>(i)] = c;
        return;
    }
    m_bytes[static_cast<size_t>(i)] = static_cast<char>(c);
    // The window is patched instead of dropped, so single-character edits cost no new decoding:
    // with a window from 1000, position 1005 is its index 5.
    if (i >= m_windowStart && i < m_windowStart + static_cast<int64_t>(m_window.size()))
        m_window[static_cast<size_t>(i - m_windowStart)] = c;
}

void NcTextChars::Resize(int64_t n)
{
    if (!m_compact) {
        m_wide.resize(static_cast<size_t>(n), L'\0');
        return;
    }
    m_bytes.resize(static_cast<size_t>(n), '\0');
    // Only a window reaching past the new end is stale; growing leaves the decoded characters
    // right.
    if (m_windowStart + static_cast<int64_t>(m_window.size()) > n)
        m_window.clear();
}

// The size stays as it is, so dst plus the length must already lie inside the buffer.
void NcTextChars::Move(int64_t from, int64_t to, int64_t dst)
{
    if (to <= from)
        return;
    const auto n = static_cast<size_t>(to - from);
    if (!m_compact) {
        std::wmemmove(m_wide.data() + dst, m_wide.data() + from, n);
        return;
    }
    std::memmove(m_bytes.data() + dst, m_bytes.data() + from, n);
    m_window.clear();
}

void NcTextChars::Write(int64_t at, const wchar_t* chars, size_t n)
{
    // All characters are checked before any is stored, so the narrowing cast below cannot lose
    // bits.
    if (m_compact && !std::all_of(chars, chars + n, Narrow))
        Expand();
    if (!m_compact) {
        std::copy(chars, chars + n, m_wide.begin() + at);
        return;
    }
    std::transform(chars, chars + n, m_bytes.begin() + at, [](wchar_t c) { return static_cast<char>(c); });
    m_window.clear();
}

std::wstring NcTextChars::Range(int64_t from, int64_t to) const
{
    if (to <= from)
        return {};
    if (!m_compact)
        return m_wide.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    std::wstring out(static_cast<size_t>(to - from), L'\0');
    std::transform(m_bytes.begin() + from, m_bytes.begin() + to, out.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return out;
}

const wchar_t* NcTextChars::WideAt(int64_t from, int64_t to)
{
    if (!m_compact)
        return m_wide.data() + from;
    const auto size = static_cast<int64_t>(m_bytes.size());
    const int64_t windowEnd = m_windowStart + static_cast<int64_t>(m_window.size());
    // The position to is itself included, hence >=. For 100000 to 100010 in a long text the window
    // spans 67232 up to 132768, so neighbouring requests on either side reuse it. When to equals
    // the text size, it falls on the string's own terminating NUL.
    if (m_window.empty() || from < m_windowStart || to >= windowEnd) {
        m_windowStart = std::max<int64_t>(0, from - kWindowChars / 2);
        const int64_t end = std::min(size, std::max(to + 1, from + kWindowChars / 2));
        m_window = Range(m_windowStart, end);
    }
    return m_window.data() + (from - m_windowStart);
}

int64_t NcTextChars::PositionOf(const wchar_t* p) const
{
    const std::wstring& chars = m_compact ? m_window : m_wide;
    // std::less orders pointers of unrelated buffers too, which the built-in < does not guarantee.
    // The place just past the last character yields kNoIndex.
    const std::less<const wchar_t*> before;
    if (!p || chars.empty() || before(p, chars.data()) || !before(p, chars.data() + chars.size()))
        return kNoIndex;
    return (m_compact ? m_windowStart : 0) + (p - chars.data());
}
