#include "analysis/csv_writer.h"

#include "tx_file.h"

namespace {

constexpr int kCsvCodePage = 932;

bool needsQuotes(const std::wstring& text)
{
    return text.find_first_of(L",\"\r\n") != std::wstring::npos;
}

} // namespace

std::wstring csvField(const std::wstring& text)
{
    if (!needsQuotes(text))
        return text;
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"')
            quoted += L'"';
        quoted += c;
    }
    return quoted + L'"';
}

std::wstring csvLine(const CsvRow& row)
{
    std::wstring line;
    for (size_t i = 0; i < row.size(); ++i) {
        if (i)
            line += L',';
        line += csvField(row[i]);
    }
    return line;
}

long csvWriteFile(const std::wstring& path, const std::vector<CsvRow>& rows)
{
    CTxFile file(kCsvCodePage);
    if (!file.OpenWrite(path.c_str()))
        return kCsvCannotOpen;
    for (const CsvRow& row : rows)
        file.WriteTextStr(csvLine(row) + L"\n"); // text mode writes CR LF
    return file.Close() ? 0 : kCsvWriteFailed;
}
