// The attachment record lines of the list file, for the attachment library, whose lines
// open with "/A" where the list file has "IDX<n>".
#pragma once
#include <string>

#include "txl_attach.h"

namespace txl {

// An option line ("<" first) into the record: its status.
long ReadAttachOptionLine(wchar_t* line, tagAttachParam* record, const wchar_t* folder);
// The record's line after its opening item, with its option lines (LF ended).
long AttachRecordText(const tagAttachParam& record, const wchar_t* folder, std::wstring* out);
// The folder of a file path, with its separator.
std::wstring AttachFileFolder(const wchar_t* path);

} // namespace txl
