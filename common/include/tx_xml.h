// The settings XML document: a root element ("config" unless set otherwise), sections
// under it and keys with text values under the sections. It is read by its own lenient
// parser, written in one fixed layout (UTF-8, CR LF), and saved by its destructor when
// changed. Section and key names compare ignoring the case of A to Z.
#pragma once
#include <list>
#include <string>

#include "tx_status_codes.h"

// Results of CTxXML::Save: kTxXmlOk, kTxFailed (the file could not be opened for writing) or
// kTxXmlErrWrite.
constexpr int kTxXmlOk = 0;

// The list of both levels; records keep their address while they are in it.
template <typename T>
using CTxXMLList = std::list<T>;

struct CTxXMLKey {
    std::wstring name;
    std::wstring value;
};

struct CTxXMLSection {
    std::wstring name;
    CTxXMLList<CTxXMLKey> keys;
};

class CTxXML {
public:
    CTxXML() = default;
    virtual ~CTxXML();
    CTxXML(const CTxXML&) = delete;
    CTxXML& operator=(const CTxXML&) = delete;

    // True when the file was read and repeated no section. A missing or empty file, or
    // one with another root, loads as an empty document that may be changed (false).
    bool Load(const wchar_t* path);
    // kTxXmlOk, or a negative code when nothing could be written; the modified flag then
    // stays set.
    int Save(const wchar_t* path);
    void Clear();

    CTxXMLSection* FindSection(const wchar_t* name);
    CTxXMLKey* FindItem(CTxXMLSection* section, const wchar_t* keyName);
    // Sets a key, adding its section when needed. Null when the document refuses changes.
    CTxXMLKey* WriteString(const wchar_t* sectionName, const wchar_t* keyName, const wchar_t* value);
    // Sets, adds or (with a null value) removes a key; a null key name removes every key.
    // Returns the key set, or null.
    CTxXMLKey* SetKey(CTxXMLSection* section, const wchar_t* keyName, const wchar_t* value);

    int m_duplicateSection = 0;
    int m_duplicateKeyCount = 0;
    std::wstring m_rootName = L"config";
    int m_loaded = 0;
    int m_modified = 0;
    CTxXMLList<CTxXMLSection> m_sections;
    std::wstring m_filePath;

private:
    void ReadSections(const class CTxXMLElm& root);
    // Appends the element's keys as a section; false when it had none to keep.
    bool ReadKeys(const class CTxXMLElm& element);
};

// One element as the parser found it.
class CTxXMLElm {
public:
    CTxXMLElm() = default;
    // Frees the subtree without recursion, so deep nesting cannot exhaust the stack.
    virtual ~CTxXMLElm();
    CTxXMLElm(const CTxXMLElm&) = delete;
    CTxXMLElm& operator=(const CTxXMLElm&) = delete;

    void ClearChildren();

    std::wstring m_name;
    std::wstring m_attributes; // everything after the name inside the tag, never interpreted
    std::wstring m_text;       // trimmed text after the last inner tag
    std::list<CTxXMLElm> m_children;
    CTxXMLElm* m_parent = nullptr;
};

class CTxXMLParser {
public:
    CTxXMLParser() = default;
    virtual ~CTxXMLParser() = default;
    CTxXMLParser(const CTxXMLParser&) = delete;
    CTxXMLParser& operator=(const CTxXMLParser&) = delete;

    // 1 when parsed (a missing or empty file counts as parsed and empty), 0 otherwise.
    int ParseFile(const wchar_t* path);
    // 1 when parsed, 0 when the comments are unbalanced.
    int ParseText(const wchar_t* text);

    const CTxXMLElm& GetRoot() const { return m_root; }

private:
    static bool RemoveComments(std::wstring& text);
    void ExamineTag(const std::wstring& tag);
    void OpenElement(const std::wstring& nameText);

    std::wstring m_text;
    CTxXMLElm m_root;
    CTxXMLElm* m_current = &m_root;
};

// The five XML entities applied / decoded.
std::wstring TxXmlEscape(const wchar_t* text);
std::wstring TxXmlUnescape(const wchar_t* text);
