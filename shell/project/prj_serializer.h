// The base of the project file's sections. A section keeps one part of a job's settings as
// plain members; the base holds the keys it registers, the item lines that belong to it
// (read from a file, or prepared by the manager for a save) and the typed exchange that
// moves each value between a line and a member in the direction of the running load or save.
#pragma once
#include "project/prj_values.h"
#include "foundation/shell_status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Item ids run from 0 to kPrjMaxItemId.
constexpr int32_t kPrjMaxItemId = 1499;
constexpr int32_t kPrjItemIdCount = kPrjMaxItemId + 1;
// Format levels: 1 the type-1 format, 2 version 2.0, 3 version 2.1.
constexpr int32_t kPrjLevelType1 = 1;
constexpr int32_t kPrjLevelVersion20 = 2;
constexpr int32_t kPrjLevelNewest = 3;
// Decimals of a double unless a section chooses others.
constexpr int32_t kPrjDefaultDigits = 6;

// A section's result when a line lacks a value the section reads, or a value does not fit:
// kShellFailed (foundation/shell_status.h).

// One registered key.
struct TxPrjCommandIF {
    std::wstring key;
    int32_t id = -1;
    int32_t fromLevel = kPrjLevelType1;
    int32_t toLevel = kPrjLevelNewest;
    int32_t loadOnly = 0; // read, never written
    int32_t repeated = 0; // one line per instance, on consecutive lines
    int32_t parentId = -1; // a sub-item of that item
};

// What a target member is; the format refines it.
enum TxPrjTargetType : int32_t {
    kPrjTargetLong = 1, // int32_t; with kPrjFormatFlag a uint32_t flag word
    kPrjTargetDouble = 2,
    kPrjTargetLongPlain = 3, // int32_t, always a number
    kPrjTargetString = 4, // std::wstring
    kPrjTargetWord = 5, // uint16_t
    kPrjTargetByte = 6, // uint8_t
    kPrjTargetPoint = 7, // double[3]
    kPrjTargetBuffer = 8, // wchar_t[length]
};
enum TxPrjTargetFormat : int32_t {
    kPrjFormatPlain = 0,
    kPrjFormatOnOff = 1,
    kPrjFormatFlag = 2,
    kPrjFormatPath = 3,
};
// When a filtered save writes a target line.
enum TxPrjSaveRule : int32_t {
    kPrjSaveUnlessDefault = 0,
    kPrjSaveAlways = 1,
    kPrjSaveAskSection = 2,
};

// Declarations for a section class, in the manner of DECLARE_MESSAGE_MAP. Every section
// overrides the first three: its registrations and the two moves of its members to and from
// the engine.
#define TX_PROJECT_SECTION_OVERRIDES()                                                             \
    void RegisterItems() override;                                                                 \
    void GetFromEngine() override;                                                                 \
    void SetToEngine() override
// A section with lines its registered targets do not cover: it moves their values itself and
// decides which of them a filtered save keeps.
#define TX_PROJECT_ITEM_OVERRIDES()                                                                \
    long WriteItem(int32_t id) override;                                                           \
    long ReadItem(int32_t id) override;                                                            \
    bool IsWriteItem(int32_t id) override

class CTxPrjSerializer {
public:
    struct ItemInfo {
        int32_t id = -1;
        TxPrjValues values;
        int32_t digits = kPrjDefaultDigits;
    };
    struct PrjItem : ItemInfo {
        std::vector<std::unique_ptr<ItemInfo>> subItems; // an entry is null once dropped
    };
    struct TargetInfo {
        void* member = nullptr;
        int32_t type = 0;
        int32_t format = kPrjFormatPlain;
        int32_t saveRule = kPrjSaveUnlessDefault;
        int32_t length = 0; // characters of a buffer
        uint32_t mask = 0; // bits of a flag word
    };

    CTxPrjSerializer();
    virtual ~CTxPrjSerializer();
    CTxPrjSerializer(const CTxPrjSerializer&) = delete;
    CTxPrjSerializer& operator=(const CTxPrjSerializer&) = delete;

    virtual void RegisterItems() = 0;
    // Fills the members from the engine; first step of every load and save.
    virtual void GetFromEngine() = 0;
    // Hands the members back to the engine after a load in which every line was accepted.
    virtual void SetToEngine() = 0;
    // Lines to write for a repeated item.
    virtual int32_t GetItemCount(int32_t id);
    virtual long ApplyAfterLoad();
    virtual long GetText(int32_t kind, int32_t index, std::wstring* text);
    virtual long GetData(int32_t kind, void* data);
    // The values of an item without a target, and of every sub-item; non-zero stops the
    // section's exchange.
    virtual long WriteItem(int32_t id);
    virtual long ReadItem(int32_t id);
    // Whether a filtered save (or load) keeps the line.
    virtual bool IsWriteItem(int32_t id);
    virtual bool IsReadItem(int32_t id);
    virtual void OnItemWritten(int32_t id, long result);
    virtual void OnItemRead(int32_t id, long result);

    // Start of every load and save: the base folder of relative paths, the direction, no
    // items, and the registrations made afresh.
    void Init(const std::wstring& projectPath, bool loading, bool relativePath);
    // A top-level item (negative parent) or a sub-item of the item at parentIndex; its
    // index, or -1 when the parent does not exist.
    int AddItem(int32_t id, const TxPrjValues* values, int parentIndex);
    // The next item after the cursor; false (cursor -1) at the end.
    bool NextItem(int* cursor, int32_t* id, TxPrjValues* values) const;
    const PrjItem* GetItem(int index) const;
    // Runs the section's exchange; 0, or the latest failure of a line.
    long Exchange(bool filter);
    void ClearItems();

    const std::vector<TxPrjCommandIF>& GetCommands() const { return m_commands; }
    const std::wstring& GetErrorText() const { return m_strErrorText; }

    // The last top-level item added; sub-items read from a file go under it.
    int m_nParentItem = -1;

protected:
    // Registration, inside RegisterItems; each gives the registration's index.
    int AddCommand(const wchar_t* key, int32_t id);
    void SetCommandAttributes(int index, int32_t fromLevel, int32_t toLevel, int32_t repeated, int32_t parentId, int32_t loadOnly);
    // The level window of a plain (not repeated, top-level) registration.
    void SetWindow(int index, int32_t fromLevel, int32_t toLevel, int32_t loadOnly = 0)
    {
        SetCommandAttributes(index, fromLevel, toLevel, 0, -1, loadOnly);
    }
    int RegisterLong(const wchar_t* key, int32_t id, int32_t* member, int32_t saveRule);
    int RegisterDouble(const wchar_t* key, int32_t id, double* member, int32_t saveRule);
    int RegisterOnOff(const wchar_t* key, int32_t id, uint16_t* member);
    int RegisterPath(const wchar_t* key, int32_t id, std::wstring* member);
    // The target entry of an id, made zeroed when absent, for the other kinds of target.
    TargetInfo& Target(int32_t id) { return m_targets[id]; }

    // Exchange of the current line's values, in the direction of the running operation.
    int GetValueCount() const;
    void ExchangeLong(int column, int32_t& value);
    void ExchangeLongFirst(int32_t& value) { ExchangeLong(0, value); }
    void ExchangeString(int column, std::wstring& text);
    void ExchangeWord(uint16_t& value);
    void ExchangeByte(int column, uint8_t& value);
    void ExchangeOnOff(uint16_t& value);
    void ExchangeText(int column, wchar_t* buffer, int capacity);
    void ExchangePath(std::wstring& path);
    void ExchangePathBuffer(wchar_t* buffer, int capacity);
    // A number with garbage after it reads up to the garbage, one without digits as 0.
    void ExchangeDouble(int column, double& value, int digits);
    // A size or placement of a stock: a field that holds no number, or one beyond the range
    // of a double, fails the line.
    void ExchangeStrictDouble(int column, double& value, int digits);
    void ExchangePoint(int column, double (&point)[3]);
    // Stops the exchange with kShellFailed; the first message is kept.
    void FailLine(const std::wstring& message);

    bool m_bLoading = true;
    bool m_bRelativePath = false;
    std::wstring m_strBaseFolder; // the project's folder with a trailing '/'
    int m_nItemRepeat = 0; // instance of a repeated item among consecutive lines, from 0
    int m_nSubItemRepeat = 0; // the same among the current item's sub-items

private:
    ItemInfo* CurrentLine() const;
    // The value text of a column: a loaded value, or one made room for when saving. Null
    // when loading and the line has no such column; the line then fails.
    std::wstring* Column(int column);
    void ExchangeSwitch(int column, uint32_t& bits, uint32_t mask);
    void ExchangeUnsigned(int column, unsigned& value);
    void ExchangeBuffer(int column, wchar_t* buffer, int capacity, bool path);
    std::wstring PathFromFile(const std::wstring& text) const;
    std::wstring PathToFile(const std::wstring& path) const;
    long ExchangeItem(int32_t id, const TargetInfo& target, bool filter);
    bool DiffersFromDefault(const TargetInfo& target) const;
    void ExchangeSubItems(PrjItem& item, bool filter);

    std::vector<std::unique_ptr<PrjItem>> m_items; // an entry is null once dropped
    std::vector<TxPrjCommandIF> m_commands;
    std::unordered_map<int32_t, TargetInfo> m_targets;
    int m_nCurItem = -1;
    int m_nCurSubItem = -1;
    int32_t m_nLastItemId = -1;
    long m_nResult = 0;
    std::wstring m_strErrorText;
};
