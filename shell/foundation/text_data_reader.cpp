// Delimited and fixed-column records of text files, line by line.
#include "foundation/text_data_reader.h"

#include <ios>

#include "tx_file.h"

namespace {

constexpr int kCodePage = 932;

// Reads and drops lines; false when the file ended first.
bool skipLines(CTxFile& file, long lines)
{
    std::wstring line;
    for (long n = 0; n < lines; ++n)
        if (!file.ReadLine(line))
            return false;
    return true;
}

} // namespace

// ---- CTxCsvReader ----------------------------------------------------------------------

CTxCsvReader::CTxCsvReader(long delimiter, wchar_t quote, bool collapse)
    : m_delimiter(delimiter == 0 ? L'\t' : delimiter == 1 ? L',' : L' '), m_quote(quote), m_collapse(collapse),
      m_file(std::make_unique<CTxFile>(kCodePage))
{
}

CTxCsvReader::~CTxCsvReader()
{
    if (m_opened)
        m_file->Close();
}

int CTxCsvReader::Open(const std::wstring& path, long firstLine)
{
    if (m_opened)
        return 1;
    if (!m_file->Open(path.c_str(), std::ios_base::in))
        return 0;
    skipLines(*m_file, firstLine - 1);
    m_opened = true;
    return 1;
}

int CTxCsvReader::ReadRecord(CStringArray& fields)
{
    std::wstring line;
    if (!m_opened || !m_file->ReadLine(line))
        return 0;
    SplitLine(line, fields);
    return 1;
}

void CTxCsvReader::SplitLine(const std::wstring& line, std::vector<std::wstring>& fields) const
{
    fields.clear();
    long at = 0;
    while (at >= 0 && static_cast<size_t>(at) < line.size())
        at = ParseField(line, static_cast<size_t>(at), fields);
}

long CTxCsvReader::ParseField(const std::wstring& line, size_t start, std::vector<std::wstring>& fields) const
{
    bool inQuotes = false, quoted = false;
    size_t end = start;
    for (; end < line.size(); ++end) {
        const wchar_t c = line[end];
        if (c == m_delimiter && !inQuotes)
            break;
        if (m_quote != 0 && c == m_quote) {
            if (inQuotes)
                inQuotes = false;
            else if (end == start)
                inQuotes = quoted = true;
        }
    }
    std::wstring field = line.substr(start, end - start);
    if (quoted) {
        // only the opening quote and the first one after it go: a doubled quote is no escape
        const size_t closing = field.find(m_quote, 1);
        if (closing != std::wstring::npos) {
            field.erase(closing, 1);
            field.erase(0, 1);
        }
    }
    fields.push_back(std::move(field));
    if (end >= line.size())
        return kLineEnded;
    size_t next = end + 1;
    if (m_collapse)
        while (next < line.size() && line[next] == m_delimiter)
            ++next;
    return static_cast<long>(next);
}

// ---- CTxFixedWidthTextDataReader -------------------------------------------------------

CTxFixedWidthTextDataReader::CTxFixedWidthTextDataReader(long headerLine)
    : m_headerLine(headerLine > 0 ? headerLine : 0), m_file(std::make_unique<CTxFile>(kCodePage))
{
}

CTxFixedWidthTextDataReader::~CTxFixedWidthTextDataReader()
{
    if (m_opened)
        m_file->Close();
}

int CTxFixedWidthTextDataReader::Open(const std::wstring& path, long firstLine)
{
    if (m_opened)
        return 1;
    if (!m_file->Open(path.c_str(), std::ios_base::in))
        return 0;
    const long skipped = firstLine > 1 ? firstLine - 1 : 0;
    std::wstring line;
    if (m_headerLine > 0) {
        for (long number = 1; m_file->ReadLine(line); ++number)
            if (number == m_headerLine) {
                LearnColumnWidths(line);
                break;
            }
    } else if (skipLines(*m_file, skipped)) {
        while (m_file->ReadLine(line))
            LearnColumnWidths(line);
    }
    m_file->m_stream.clear();
    m_file->m_stream.seekg(0);
    skipLines(*m_file, skipped);
    m_opened = true;
    return 1;
}

int CTxFixedWidthTextDataReader::ReadRecord(CStringArray& fields)
{
    std::wstring line;
    if (!m_opened || !m_file->ReadLine(line))
        return 0;
    SplitLine(line, fields);
    return 1;
}

void CTxFixedWidthTextDataReader::LearnColumnWidths(const std::wstring& line)
{
    std::vector<long> runs;
    for (size_t at = 0; at < line.size();) {
        const bool blank = line[at] == L' ';
        size_t end = at;
        while (end < line.size() && (line[end] == L' ') == blank)
            ++end;
        runs.push_back(static_cast<long>(end - at));
        at = end;
    }
    std::vector<long> widths;
    for (size_t r = 0; r + 1 < runs.size(); r += 2)
        widths.push_back(runs[r] + runs[r + 1]);
    if (widths.size() > m_widths.size())
        m_widths = std::move(widths);
}

void CTxFixedWidthTextDataReader::SplitLine(const std::wstring& line, std::vector<std::wstring>& fields) const
{
    fields.clear();
    size_t at = 0;
    for (long width : m_widths) {
        fields.push_back(at < line.size() ? line.substr(at, static_cast<size_t>(width)) : std::wstring());
        at += static_cast<size_t>(width);
    }
}
