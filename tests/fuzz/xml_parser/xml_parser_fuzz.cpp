// Feeds arbitrary bytes to the settings document's parser, as text and as a file, then
// saves what was read and loads the saved file again.
#include "support/scratch_folder.h"
#include "tx_char_converter.h"
#include "tx_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-xml-in-");
    static ScratchFile output(L"fuzz-xml-out-");

    const std::wstring text = CTxCharConverter(65001).ToWideN(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    CTxXMLParser parser;
    parser.ParseText(text.c_str());

    CTxXML xml;
    xml.Load(input.Write(data, size).c_str());
    if (xml.m_loaded && xml.Save(output.Path().c_str()) == kTxXmlOk) {
        CTxXML reloaded;
        reloaded.Load(output.Path().c_str());
    }
    xml.m_modified = 0; // the destructor must not write the input file back
    return 0;
}
