// The regression-test list: an XML file of test items, each a project to open (relative to
// the list's data root) with an optional settings file. An outside test controller starts
// the program with the list; the program runs the current item and reports to the
// controller (see the frame's test mode).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CTxXMLElm;

struct TestItem {
    int32_t ID = 0;
    int32_t SubID = 1;
    std::wstring Project;
    std::wstring EnvXml;
    std::vector<std::wstring> Ncdata;
    uint32_t Type = 0;
    bool DontAnimation = false;
    int32_t Index = -1;
    bool operator==(const TestItem&) const = default;
};

class CTxTestProject {
public:
    CTxTestProject();
    virtual ~CTxTestProject() = default;

    static void ClearItem(TestItem& item) { item = TestItem{}; }
    virtual void Clear() { m_items.clear(); }
    virtual void AddItem(const TestItem& item) { m_items.push_back(item); }
    virtual void RemoveItem(size_t index);
    virtual void ClearItems() { m_items.clear(); }
    // The list as XML text: a "TestList" element with one "Item" per item.
    virtual std::wstring WriteXml() const;
    // Every "Item" of the first "TestList" of the document; false (and no items) at the
    // first item that lacks its ID, SubID or Project.
    virtual bool ReadXml(const CTxXMLElm& document);

    const std::vector<TestItem>& Items() const { return m_items; }
    // "TestList", "Item", "ID", "SubID", "Project", "Ncdata", "EnvXml", "Type",
    // "DontAnimation", "Index", "TestDataRoot".
    const std::vector<std::wstring> m_names;

protected:
    std::wstring ItemsXml() const;
    std::vector<TestItem> m_items;
};

class CTxTestList : public CTxTestProject {
public:
    std::wstring WriteXml() const override;
    // The base read (its result not used), then the data root from "TestDataRoot"; true.
    bool ReadXml(const CTxXMLElm& document) override;
    // False, items kept, when the file is missing or does not parse; else the read's result.
    virtual bool LoadFile(const std::wstring& path);
    // LoadFile, then the data root is the one given whatever the load gave.
    virtual bool LoadFileWithRoot(const std::wstring& path, const std::wstring& root);

    std::wstring m_strDataRoot;
};

// The settings file and project of an item: the data root, one '/' and the item's relative
// path; the settings path is empty for an item without one (the option defaults then hold).
std::wstring TestItemPath(const std::wstring& root, const std::wstring& relative);
// "TestLogs_%05d_%02d_%s" from the item and the edition's short code; empty for an edition
// word that is not one edition.
std::wstring TestLogFolderName(const TestItem& item, uint32_t editionWord);
// The log folder below the test-log folder ("" name: the folder itself), one '/' between.
std::wstring TestLogFolder(const std::wstring& logRoot, const std::wstring& name);
// The line the controller receives when an item starts: "15225,<index as unsigned>\n".
std::string TestItemLine(const TestItem& item);
