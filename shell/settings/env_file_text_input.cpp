// The settings file's text-input formats: saved when the user accepts the formats page.
#include "settings/env_file.h"
#include "foundation/tx_gui_xml.h"
#include "textinput/text_input_settings.h"

int CEnvFile::SaveTextInputFormats()
{
    if (!m_textInput)
        return 0;
    CTxGuiXML xml;
    if (!OpenDocument(xml))
        return 0;
    TxWriteTextInputFormats(xml, *m_textInput);
    return 1; // the document writes itself back as it goes
}
