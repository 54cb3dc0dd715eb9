// The user's text-input formats in the settings file: numbered groups of keys in section
// "Common", the offset formats first, then the coordinate formats, numbered from 1 without
// gaps.
#pragma once

class CTxGuiXML;
class CTextInputManager;

// Empties both lists, then reads group after group until one has no "TextInputType".
void TxReadTextInputFormats(CTxGuiXML& xml, CTextInputManager& manager);
// Removes the stored groups (as far as they run without a gap), then writes the lists.
void TxWriteTextInputFormats(CTxGuiXML& xml, const CTextInputManager& manager);
