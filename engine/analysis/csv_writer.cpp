// Comma-separated result files: cell quoting and the write through a temporary file.
#include "analysis/csv_writer.h"

#include "tx_file.h"

namespace {

// Builds each row into one line and writes it before asking for the next, so memory holds a single
// row. csvWriteFile merely feeds a finished vector through csvWriteRows, which does the opening,
// writing and error reporting for both.
constexpr int kCsvCodePage = 932;

bool needsQuotes(const std::wstring& cell)
{
    return cell.find_first_of(L",\"\r\n") != std::wstring::npos;
}

} // namespace

std::wstring csvQuoteCell(const std::wstring& cell)
{
    if (!needsQuotes(cell))
        return cell;
    // The cell a"b becomes "a""b"; a cell without special characters was returned unchanged above.
    std::wstring quoted = L"\"";
    for (const wchar_t c : cell) {
        if (c == L'"')
            quoted += L'"';
        quoted += c;
    }
    return quoted + L"\"";
}

long csvWriteFile(const wchar_t* path, const std::vector<CsvRow>& rows)
{
    size_t next = 0;
    return csvWriteRows(path, [&](CsvRow& row) {
        if (next == rows.size())
            return false;
        row = rows[next++];
        return true;
    });
}

long csvWriteRows(const wchar_t* path, const std::function<bool(CsvRow&)>& nextRow)
{
    if (!path || !*path)
        return kEngErrOpen;
    CTxFile file(kCsvCodePage);
    if (!file.OpenWrite(path))
        return kEngErrOpen;
    CsvRow row;
    while (nextRow(row)) {
        std::wstring line;
        for (size_t c = 0; c < row.size(); ++c)
            line += (c ? L"," : L"") + csvQuoteCell(row[c]);
        file.WriteTextStr(line + L"\n"); // text mode writes the line end as CR LF
    }
    const bool streamGood = static_cast<bool>(file.m_stream);
    // Close stands first in the condition, so it runs even when the stream has already failed.
    return file.Close() && streamGood ? 0 : kEngErrShortWrite;
}
