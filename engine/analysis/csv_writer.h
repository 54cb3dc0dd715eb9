// Comma-separated files in the layout a spreadsheet opens: code page 932, CR LF line ends,
// fields quoted when they hold a comma, a quote or a line break (quotes doubled). The file
// is written through a temporary file that replaces the target only when everything was
// written, so a failed write leaves no partial file.
#pragma once
#include <string>
#include <vector>

using CsvRow = std::vector<std::wstring>;

constexpr long kCsvCannotOpen = -5;
constexpr long kCsvWriteFailed = -6;

std::wstring csvField(const std::wstring& text);
std::wstring csvLine(const CsvRow& row);
// 0, kCsvCannotOpen when no file can be made there, kCsvWriteFailed when writing or the
// replacement failed (the target is then as it was).
long csvWriteFile(const std::wstring& path, const std::vector<CsvRow>& rows);
