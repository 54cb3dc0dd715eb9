// The engine's own small XML files: escaped element lines in code page 932 written through a
// copy that replaces the file only when complete, and whole files read back through tinyxml2.
#include "session/xml_text.h"

#include <tinyxml2.h>

#include "plat_text.h"
#include "tx_file.h"
#include "tx_xml.h"

namespace {

constexpr int kXmlCodePage = 932;

} // namespace

std::wstring xmlElementLine(const wchar_t* name, const std::wstring& value)
{
    return std::wstring(L"<") + name + L">" + TxXmlEscape(value.c_str()) + L"</" + name + L">";
}

bool xmlWriteLines(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    CTxFile file(kXmlCodePage);
    if (!file.OpenWrite(path.c_str()))
        return false;
    for (const std::wstring& line : lines) {
        file.WriteTextStr(line);
        file.WriteText(L"\n");
    }
    const bool written = !file.m_stream.fail();
    return file.Close() && written;
}

bool xmlReadDocument(const std::wstring& path, tinyxml2::XMLDocument* document)
{
    CTxFile file(kXmlCodePage);
    if (!TxFileExists(path.c_str()) || TxIsDirectory(path.c_str()) || !file.Open(path.c_str(), std::ios_base::in))
        return false;
    std::wstring text, line;
    while (file.ReadLine(line)) {
        text += line;
        text += L'\n';
    }
    file.Close();
    const std::string bytes = platToUtf8(text);
    return document->Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS && document->RootElement();
}

std::wstring xmlChildText(const tinyxml2::XMLElement* parent, const char* name)
{
    const tinyxml2::XMLElement* child = parent ? parent->FirstChildElement(name) : nullptr;
    const char* text = child ? child->GetText() : nullptr;
    return text ? platFromUtf8(text) : std::wstring();
}
