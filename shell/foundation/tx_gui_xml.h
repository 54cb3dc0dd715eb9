// CTxGuiXML: the settings document as the GUI's stores use it. On top of the shared
// document it reads and writes whole numbers, lists the sections and deletes sections and
// keys; reads of a document that could not be loaded give the caller's defaults.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tx_xml.h"

class CTxGuiXML : public CTxXML {
public:
    // The key's value; the default (empty for null) when the document is not loaded, a
    // name is null or the section or key is missing. A found empty value is returned too.
    std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue);
    // The value as a decimal number: blanks skipped, an optional sign, the digits up to
    // the first other character (none: 0). The default when the value reads as empty.
    int32_t GetInt(const wchar_t* section, const wchar_t* key, int32_t defaultValue);
    // 1 when the key was written, 0 for a null name or a document that refuses changes.
    int WriteInt(const wchar_t* section, const wchar_t* key, int32_t value);

    // The section names in document order into *names (untouched when null or when there
    // is no section); their number.
    int GetSectionNames(std::vector<std::wstring>* names) const;
    // Removes the section with its keys; 0 for a null or empty name, else 1.
    int DeleteSection(const wchar_t* name);
    // Removes every key of that name from the section: 1 when the key is gone. A missing
    // key is added empty instead (it is never saved and reads as missing) and gives 0;
    // 0 also for a null name.
    int DeleteKey(const wchar_t* section, const wchar_t* key);

private:
    // The named section, appended empty when missing; null for a null or empty name.
    CTxXMLSection* FindOrAddSection(const wchar_t* name);
};

// The number at the start of text as GetInt reads it, kept within 32 bits.
int32_t TxGuiXmlNumber(const std::wstring& text);
