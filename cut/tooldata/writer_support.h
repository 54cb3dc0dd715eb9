// Shared pieces of the tool-data writers: opening a target through a temporary copy
// with the library's error codes, and formatting in the C locale.
#pragma once
#include <string>

#include "tx_file.h"
#include "tx_format.h"
#include "txl_magazine.h"

namespace txl {

// Code page of every tool-data text file.
constexpr int kToolDataCodePage = 932;

// Opens the file for writing. kTxlOk; kTxlErrArgument for a null or empty path;
// kTxlErrCreate when the target is read-only, a folder, or in a missing folder;
// kTxlErrOpen when an existing writable target cannot be replaced.
long OpenToolDataWriter(CTxFile& file, const wchar_t* path);
// Closes the file; kTxlErrCreate when a write or the replacement failed (the previous
// file then stays as it was).
long CloseToolDataWriter(CTxFile& file);

// Appends the formatted text (numbers in the C locale) to out.
template <typename... Args>
void Append(std::wstring& out, const wchar_t* format, Args... args)
{
    out += TxFormatString(format, args...);
}

} // namespace txl

namespace txl {

// Profile items as text up to the first end mark: "%c%.4lf " / "%.4lf " per item, or
// " %c%.4lf" / " %.4lf" with blankFirst.
std::wstring ProfileItemsText(const udefps* items, size_t count, bool blankFirst);
// The attribute lines of a tool line ("<    KEYWORD values" each), only those that apply.
std::wstring AttributeLinesText(const tagToolList& record);
// The face-mill attribute lines; with changedLength the shank form is resized to it.
std::wstring FaceMillAttributeLinesText(const tagToolList& record, const double* changedLength);
// The whole tool file text of the magazine without the write procedure's text; tapers
// become TAPERED records in memory.
std::wstring ToolFileText(tagToolMagazine* magazine, bool changeLengths, double baseLength);

} // namespace txl
