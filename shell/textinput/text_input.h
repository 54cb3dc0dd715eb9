// Text input: tool offsets and work coordinates read from a text file that another program
// wrote, line by line with a format the user defined (delimited or fixed columns, one item
// per field). The manager keeps the user's formats of both kinds and the vocabulary their
// settings are stored in; a target of its own kind takes the fields of every line and
// applies the records.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "win_types.h"

class CWnd;

// Format kinds, item kinds and their value classes.
constexpr int32_t kTextInputOffset = 0, kTextInputCoord = 1, kTextInputKinds = 2;
constexpr int32_t kItemDummy = 0, kItemOffsetNumber = 1, kItemOffsetLength = 2, kItemOffsetDia = 3,
                  kItemCoordNumber = 4, kItemFirstAxis = 5, kItemKinds = 14;
constexpr int kValueNone = 1, kValueInteger = 2, kValueReal = 3;
// The value class of an item kind (none for a kind outside the table).
int TxItemValueClass(int32_t kind);
// The menu command that gives a field an item kind is this plus the kind.
constexpr UINT kItemCommandBase = 33269;

struct TextInputItem {
    int32_t kind = kItemDummy;
    // Converts the value read from the field, the variable X standing for it; empty: none.
    std::wstring expression;
    bool operator==(const TextInputItem&) const = default;
};

struct TextInputFormat {
    std::wstring name;
    int32_t fixedWidth = 0;   // 0 delimited, 1 fixed-width columns
    int32_t startLine = 1;    // 1-based first data line
    int32_t headerLine = 0;   // fixed width: the line whose layout gives the columns; 0 none
    int32_t delimiter = 0;    // 0 tab, 1 comma, 2 blank
    wchar_t quotation = L'"'; // 0 none
    int32_t mergeDelimiters = 0;
    std::vector<TextInputItem> items;
    bool operator==(const TextInputFormat&) const = default;
};

// A target of one reading: the fields of each line in, the records out.
class CTextInput {
public:
    virtual ~CTextInput() = default;
    // One field of the current line for its item (never a field of a skipped item).
    virtual void SetField(const TextInputItem&, const std::wstring&) {}
    // The current line ended with that many fields: true when it gave a record.
    virtual bool EndRecord(int) { return false; }
    // After the last line: the collected records are handed over.
    virtual void Apply() {}

    // The records the file gave, or kShellFailed when the format is unknown or the file cannot be
    // opened (nothing is applied then).
    long ReadFile(const std::wstring& path, const TextInputFormat& format);
    // The field's leading number, converted by the expression when there is one; false
    // when no number can be read or the expression fails.
    bool ParseInteger(const std::wstring& field, long& value, const std::wstring& expression) const;
    bool ParseReal(const std::wstring& field, double& value, const std::wstring& expression) const;

    // The name under which a field's value enters its item's expression.
    std::wstring m_variableName = L"X";
};

// Tool offsets into the H (length) and D (diameter) records of a channel.
class CTextInputOffset : public CTextInput {
public:
    static constexpr uint32_t kNumberRead = 0x1, kLengthRead = 0x2, kDiameterRead = 0x4;
    struct OffsetData {
        uint32_t flags = 0;
        long number = 0;
        double length = 0, diameter = 0;
    };
    explicit CTextInputOffset(long channel) : m_channel(channel) {}

    void SetField(const TextInputItem& item, const std::wstring& field) override;
    bool EndRecord(int fields) override;
    void Apply() override;

    const std::vector<OffsetData>& Records() const { return m_records; }

private:
    std::vector<OffsetData> m_records;
    OffsetData m_line;
    long m_channel;
};

// Work coordinates: each record, a number and values by axis letter, goes to the owner's
// table as its line ends.
class CTextInputCoord : public CTextInput {
public:
    using Values = std::map<wchar_t, double>;
    using RowWriter = std::function<void(long number, const Values& values)>;
    explicit CTextInputCoord(RowWriter owner) : m_owner(std::move(owner)) {}

    void SetField(const TextInputItem& item, const std::wstring& field) override;
    // A line without a number or without values gives no record: what it read joins
    // the next line's.
    bool EndRecord(int fields) override;

private:
    long m_number = -1;
    Values m_values;
    RowWriter m_owner;
};

class CTextInputManager {
public:
    struct InfoElm {
        std::wstring caption;
        const wchar_t* keyword;
    };
    struct ItemInfoElm {
        std::wstring caption;
        const wchar_t* keyword;
        int width;
    };

    CTextInputManager();

    // A copy appended to the list of its kind; another kind does nothing.
    void AddFormat(int32_t kind, const TextInputFormat& format);
    void RemoveFormats(int32_t kind);
    // The formats of a kind in the user's order (none for another kind).
    const std::vector<TextInputFormat>& Formats(int32_t kind) const;

    // Asks for a file and a format of the kind and lets the target read it, then tells
    // the user how it went. The records read (0 also when the user cancelled), -1 on
    // failure.
    long InputFromFile(int32_t kind, CTextInput& target, CWnd* parent);

    std::vector<InfoElm> m_kinds;
    std::vector<InfoElm> m_separators;
    std::vector<ItemInfoElm> m_itemKinds;

private:
    std::vector<TextInputFormat> m_formats[kTextInputKinds];
};

// The process's manager, set by the application while it runs; null without one.
CTextInputManager* TxTextInputManager();
void TxSetTextInputManager(CTextInputManager* manager);

