// Comma-separated result files: code page 932, CR LF line ends, cells quoted where they
// hold a comma, a quote or a line break (a quote doubled inside). The file is written
// through a temporary file beside it, so a failed write leaves no partial file.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "core/engine_status.h"

using CsvRow = std::vector<std::wstring>;


// One cell as it stands in a line.
std::wstring csvQuoteCell(const std::wstring& cell);
// 0, kEngErrOpen when no temporary file can be made beside the path, kEngErrShortWrite
// when writing or replacing the target failed (the target keeps what it held).
long csvWriteFile(const wchar_t* path, const std::vector<CsvRow>& rows);
// The same for rows made one at a time, so a file of a long run's rows is never held whole:
// nextRow fills the next row and returns true, or returns false after the last.
long csvWriteRows(const wchar_t* path, const std::function<bool(CsvRow&)>& nextRow);
