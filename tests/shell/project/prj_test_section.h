// A small project section over a stand-in "engine" record, and a manager that creates it
// as section 0 and records the engine's begin and end calls. It registers one key of each
// kind the base handles: targets of each value form, a repeated hook item with a sub-item,
// and keys of older format levels.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "project/prj_serialize_manager.h"

// What the section reads from and hands back to.
struct PrjTestEngine {
    int32_t count = 0;
    int32_t always = 0;
    double ratio = 0.0;
    uint16_t show = 0;
    std::wstring file;
    std::wstring folder;
    int32_t oldCount = 0;
    int32_t legacy = 0;
    struct Entry {
        std::wstring name;
        int32_t value = 0;
        std::wstring note;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    bool operator==(const PrjTestEngine&) const = default;
};

// Item ids of the section.
constexpr int32_t kTestCount = 10; // saved unless default
constexpr int32_t kTestAlways = 11; // always saved
constexpr int32_t kTestRatio = 12;
constexpr int32_t kTestShow = 13;
constexpr int32_t kTestFile = 14;
constexpr int32_t kTestFolder = 15; // a path in a fixed buffer
constexpr int kTestFolderCapacity = 260;
constexpr int32_t kTestEntry = 20; // repeated hook item: name value
constexpr int32_t kTestEntryNote = 21; // its sub-item: note
constexpr int32_t kTestOld = 30; // only in type-1 files
constexpr int32_t kTestLegacy = 31; // type 1 and version 2.0 only

class PrjTestSection : public CTxPrjSerializer {
public:
    explicit PrjTestSection(PrjTestEngine* engine) : m_engine(engine) {}

    void RegisterItems() override
    {
        RegisterLong(L".test.count", kTestCount, &m_values.count, kPrjSaveUnlessDefault);
        RegisterLong(L".test.always", kTestAlways, &m_values.always, kPrjSaveAlways);
        RegisterDouble(L".test.ratio", kTestRatio, &m_values.ratio, kPrjSaveUnlessDefault);
        RegisterOnOff(L".test.show", kTestShow, &m_values.show);
        RegisterPath(L".test.file", kTestFile, &m_values.file);
        AddCommand(L".test.folder", kTestFolder);
        Target(kTestFolder) = TargetInfo{m_folder, kPrjTargetBuffer, kPrjFormatPath, kPrjSaveUnlessDefault, kTestFolderCapacity, 0};
        SetCommandAttributes(AddCommand(L".test.entry", kTestEntry), 1, 3, 1, -1, 0);
        SetCommandAttributes(AddCommand(L".test.entry.note", kTestEntryNote), 1, 3, 0, kTestEntry, 0);
        SetCommandAttributes(RegisterLong(L".test.old", kTestOld, &m_values.oldCount, kPrjSaveAlways), 1, 1, 0, -1, 0);
        SetCommandAttributes(RegisterLong(L".test.legacy", kTestLegacy, &m_values.legacy, kPrjSaveAlways), 1, 2, 0, -1, 0);
    }
    void GetFromEngine() override
    {
        ++getCalls;
        m_values = *m_engine;
        m_folder[m_values.folder.copy(m_folder, kTestFolderCapacity - 1)] = L'\0';
        if (m_bLoading)
            m_values.entries.clear();
    }
    void SetToEngine() override
    {
        ++setCalls;
        *m_engine = m_values;
        m_engine->folder = m_folder;
    }
    // A save asks for the counts before the exchange collects the values.
    int32_t GetItemCount(int32_t id) override
    {
        m_values.entries = m_engine->entries;
        return id == kTestEntry ? static_cast<int32_t>(m_values.entries.size()) : 0;
    }
    long ReadItem(int32_t id) override
    {
        if (id == kTestEntry) {
            itemRepeats.push_back(m_nItemRepeat);
            m_values.entries.emplace_back();
        }
        return ExchangeEntry(id);
    }
    long WriteItem(int32_t id) override
    {
        if (failWrite)
            return -7;
        return ExchangeEntry(id);
    }
    // Entries without a name, and empty notes, are left out of a filtered save.
    bool IsWriteItem(int32_t id) override
    {
        const PrjTestEngine::Entry& entry = m_values.entries[static_cast<size_t>(m_nItemRepeat)];
        return id == kTestEntry ? !entry.name.empty() : !entry.note.empty();
    }

    int getCalls = 0;
    int setCalls = 0;
    bool failWrite = false;
    std::vector<int> itemRepeats;

private:
    long ExchangeEntry(int32_t id)
    {
        if (m_values.entries.empty())
            return -1;
        PrjTestEngine::Entry& entry = m_bLoading ? m_values.entries.back() : m_values.entries[static_cast<size_t>(m_nItemRepeat)];
        if (id == kTestEntry) {
            ExchangeString(0, entry.name);
            ExchangeLong(1, entry.value);
        } else if (id == kTestEntryNote) {
            ExchangeString(0, entry.note);
        }
        return 0;
    }

    PrjTestEngine* m_engine;
    PrjTestEngine m_values;
    wchar_t m_folder[kTestFolderCapacity] = {};
};

class PrjTestManager : public CTxPrjSerializeManager {
public:
    PrjTestSection* Section() const { return static_cast<PrjTestSection*>(GetSection(0)); }

    PrjTestEngine engine;
    std::vector<std::wstring> engineCalls;
    long initLoadResult = 0;

protected:
    std::unique_ptr<CTxPrjSerializer> CreateSection(int index) override
    {
        return index == 0 ? std::make_unique<PrjTestSection>(&engine) : nullptr;
    }
    long EngineInitLoad() override
    {
        engineCalls.push_back(L"init-load");
        return initLoadResult;
    }
    long EngineTermLoad(const std::wstring& path) override
    {
        engineCalls.push_back(L"term-load " + path);
        return 0;
    }
    long EngineInitSave() override
    {
        engineCalls.push_back(L"init-save");
        return 0;
    }
};
