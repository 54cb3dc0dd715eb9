// NC status items: the 70 named values of the GUI's NC status views, their change marks,
// the refresh that re-reads the shown items during a run, and the address formatters
// their text sources use.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kStatusItemCount = 70;
constexpr int kStatusTextCount = 23;
constexpr uint16_t kItemChanged = 0x1;
constexpr uint16_t kItemChangeMarks = 0xF;
constexpr uint16_t kItemShown = 0x10;
constexpr uint16_t kItemKeptBits = 0xF0;
constexpr int32_t kFirstMacroItemKey = 100;

struct StatusItemDef {
    int32_t key;
    const wchar_t* name;
    long labelTextId;
};

struct StatusItem {
    const StatusItemDef* def = nullptr;
    std::wstring label;
    std::wstring variable; // macro items only
    std::wstring text;
    int32_t order = -1;
    int32_t savedOrder = -1;
    uint16_t flags = 0;
};

// Writes an item's current text; the views install the real sources.
using StatusTextSource = std::wstring (*)(const StatusItem& item);

// One item named by a project: its name and, for a macro item, its variable.
struct ProjectStatusItem {
    std::wstring name;
    std::wstring variable;
};

struct StatusRecord {
    std::array<StatusItem, kStatusItemCount> items;
    std::array<std::wstring, kStatusTextCount> texts;
    bool noChangeMarks = false;
    StatusTextSource source = nullptr;
    std::vector<ProjectStatusItem> projectItems;
};

const std::array<StatusItemDef, kStatusItemCount>& statItemDefinitions();
// The item record, or null when the items do not exist.
StatusRecord* statItems();
// Creates the items with the default item set of the mode flags, unless they exist.
void statCreateItems(int32_t modeFlags);
void statFreeItems();
void statClearChangeMarks();
void statClearItemTexts();
void statResetMarks();
void statSetItemText(int32_t key, int32_t order, const wchar_t* variable);
// What the macro items' labels start with ("#100"), and every macro item labelled anew with
// another (an empty one is "#"): the variable letter of the controller selected.
const std::wstring& statMacroItemPrefix();
void statRenameMacroItems(const std::wstring& prefix);
StatusItem* statTouchItem(int32_t key);
// Shows the project's items in its order (the default item set when the flag is 0).
void statApplyProjectItems(bool useProjectList);
// Re-reads the shown items, marks the changed ones and tells the frame (1525).
void statRefreshDisplay();

std::wstring statFormatAddressInt(wchar_t letter, long value, int width);
constexpr size_t kFeedrateTextChars = 256;
// The value as "%.4lf" into destination (256 wide characters, cut to fit); unless keepZeros
// is set, trailing zeros and then a trailing point are dropped (1500, 2.5, 0).
void fmtFeedrateText(int16_t keepZeros, wchar_t* destination, double value);
std::wstring statFormatAddressValue(wchar_t letter, double value, bool keepZeros);
std::wstring statFormatAddressText(wchar_t letter, const wchar_t* text);
std::wstring statFormatAddressWithFmt(const wchar_t* format, wchar_t letter, long value);
