// The group-code reader of ASCII DXF files and its number conversions.
#include "sl_dxf_groups.h"

#include "tx_file.h"

#include <charconv>
#include <cmath>

namespace {

constexpr size_t kMaxLineChars = 1024;
constexpr size_t kMaxTokenChars = 255;
constexpr double kZeroNumber = 1e-10;
constexpr int kCodePage = 932;

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Turns a token into plain characters for std::from_chars, refusing any character above 0x7e. A
// leading plus is dropped because from_chars does not accept one: "+5" becomes "5", while "+"
// alone ends up empty and fails.
bool narrow(const std::wstring& token, std::string* out)
{
    out->clear();
    for (wchar_t c : token) {
        if (c <= 0 || c > 0x7e)
            return false;
        out->push_back(static_cast<char>(c));
    }
    if (!out->empty() && (*out)[0] == '+')
        out->erase(0, 1);
    return !out->empty();
}

} // namespace

// The lines of a file whatever their ends, read block by block through the shared text
// file class (which joins CR LF into LF), a lone CR ending a line as LF does.
class SLdxfGroupReader::Lines {
public:
    Lines() : m_file(kCodePage) {}

    bool open(const wchar_t* path) { return m_file.OpenIfExists(path); }

    // The next line; false at the end of the file or for a line too long to be DXF.
    bool next(std::wstring* line)
    {
        line->clear();
        for (;;) {
            // A last line without a line end is still delivered once: "A\nB" gives A, then B, then
            // false. m_ended keeps later calls from succeeding again.
            if (m_pos == m_block.size() && !fill())
                return !m_ended && (m_ended = true, !line->empty());
            const wchar_t c = m_block[m_pos++];
            if (c == L'\n' || c == L'\r')
                return true;
            // The rest of an overlong line stays unread, so a caller cannot carry on at a line
            // start after this false.
            if (line->size() >= kMaxLineChars)
                return false;
            line->push_back(c);
        }
    }

private:
    bool fill()
    {
        m_block.resize(kTxReadBlockBytes * 2 + 2);
        const int64_t bytes = m_file.ReadAll(m_block.data(), static_cast<unsigned>(m_block.size()));
        // The result counts bytes, two to a character. Zero or a negative result empties the
        // block, which next() takes as the end of the file.
        m_block.resize(bytes > 0 ? static_cast<size_t>(bytes / 2) : 0);
        m_pos = 0;
        return !m_block.empty();
    }

    CTxFile m_file;
    std::wstring m_block;
    size_t m_pos = 0;
    bool m_ended = false;
};

// Constructor and destructor stand after Lines because the owning pointer needs the complete type.
SLdxfGroupReader::SLdxfGroupReader() : m_lines(std::make_unique<Lines>()) {}
SLdxfGroupReader::~SLdxfGroupReader() = default;

bool SLdxfGroupReader::open(const wchar_t* path) { return m_lines->open(path); }

// Takes the first run of non-blanks and ignores the rest of the line; a blank line succeeds with
// an empty token.
bool SLdxfGroupReader::word(std::wstring* out)
{
    if (!m_lines->next(&m_line))
        return false;
    size_t from = 0;
    while (from < m_line.size() && isBlank(m_line[from]))
        ++from;
    size_t to = from;
    while (to < m_line.size() && !isBlank(m_line[to]))
        ++to;
    out->assign(m_line, from, to - from);
    return out->size() <= kMaxTokenChars;
}

// Unlike word(), keeps blanks inside the text and trims only the ends.
bool SLdxfGroupReader::name(std::wstring* out)
{
    if (!m_lines->next(&m_line))
        return false;
    size_t from = 0, to = m_line.size();
    while (from < to && isBlank(m_line[from]))
        ++from;
    while (to > from && isBlank(m_line[to - 1]))
        --to;
    out->assign(m_line, from, to - from);
    return out->size() <= kMaxTokenChars;
}

bool slDxfToNumber(const std::wstring& token, double* value)
{
    std::string text;
    if (!narrow(token, &text))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The whole token must be used up, so "1.5x" fails, though *value already holds 1.5 by then.
    // from_chars also reads "inf" and "nan", hence the finite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(*value))
        return false;
    if (std::fabs(*value) <= kZeroNumber)
        *value = 0;
    return true;
}

bool slDxfToInteger(const std::wstring& token, long long* value)
{
    std::string text;
    if (!narrow(token, &text))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // Both bounds are exclusive: 1099511627775 passes, 1099511627776 (2^40) does not. "10.0" fails
    // at its point.
    return ec == std::errc() && end == text.data() + text.size() && *value > -(1LL << 40) && *value < (1LL << 40);
}
