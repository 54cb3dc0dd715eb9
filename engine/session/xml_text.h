// The engine's own small XML files (the work recorder's index, the safe monitor's record
// file): written line by line in code page 932 with every value escaped, through a copy
// that replaces the file only when complete; read back whole through tinyxml2.
#pragma once
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

constexpr const wchar_t* kXmlDeclaration = L"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";

// "<name>" escaped value "</name>".
std::wstring xmlElementLine(const wchar_t* name, const std::wstring& value);
// Writes the lines, each ended by a line end. False when the file could not be written
// completely; the file at the path is then the one that was there before.
bool xmlWriteLines(const std::wstring& path, const std::vector<std::wstring>& lines);
// Reads a code-page-932 file and parses it. False when it cannot be read or is not a
// well-formed document.
bool xmlReadDocument(const std::wstring& path, tinyxml2::XMLDocument* document);
// The text of the parent's first child element of that name; empty when there is none.
std::wstring xmlChildText(const tinyxml2::XMLElement* parent, const char* name);
