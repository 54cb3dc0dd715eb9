// The NC status panel's project settings: which items it shows and in which order, the
// variables of its macro items, and its display texts.
#include "gui_status.h"

#include "core/engine_lock.h"
#include "core/status_items.h"
#include "ncdata/nc_status_items.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include "core/engine_status.h"

namespace {

// Texts the panel keeps for the project without the items using them.
struct PanelTexts {
    // Indexed by an item's key less kFirstMacroItemKey, the same offset macroVariableOf uses.
    std::array<std::wstring, kStatMacroTexts> macros;
    std::array<std::wstring, kStatRelativeTexts> relative;
};

// One set of texts serves the whole process; the functions here reach it with the engine lock
// held.
PanelTexts& panelTexts()
{
    static PanelTexts texts;
    return texts;
}

// One digit, 0 or 1, in each of three places: "101" passes, "10" and "102" do not.
bool rotaryTextValid(const std::wstring& text)
{
    return text.size() == 3 && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c == L'0' || c == L'1'; });
}

// The match is exact, case included, and name must not be null because wcscmp reads it at once.
const StatusItemDef* definitionOf(const wchar_t* name)
{
    for (const StatusItemDef& def : statItemDefinitions())
        if (std::wcscmp(def.name, name) == 0)
            return &def;
    return nullptr;
}

// The macro text of a macro item (MACRO07 takes text 7), else empty.
std::wstring macroVariableOf(const std::wstring& name, const std::vector<std::wstring>& macros)
{
    const StatusItemDef* def = definitionOf(name.c_str());
    if (!def || def->key < kFirstMacroItemKey)
        return L"";
    // The key test above keeps this difference from going negative, which would turn into a huge
    // index.
    const size_t index = static_cast<size_t>(def->key - kFirstMacroItemKey);
    return index < macros.size() ? macros[index] : L"";
}

template <size_t N>
void copyTexts(const std::vector<std::wstring>& from, std::array<std::wstring, N>& to)
{
    // A short list empties the remaining texts instead of leaving old ones, and entries beyond N
    // are ignored.
    for (size_t i = 0; i < N; ++i)
        to[i] = i < from.size() ? from[i] : std::wstring();
}

// Only the first channel has a status view.
StatusRecord* channelStatus(long channel) { return channel == 0 ? statItems() : nullptr; }

constexpr int32_t kCycleStartKey = 38, kSimSpeedKey = 39; // shown by the frame, not a status view

template <size_t N>
void toChar16(const std::wstring& from, char16_t (&to)[N])
{
    size_t i = 0;
    // At most N - 1 characters are copied, so the terminator has room even when the text is cut.
    for (; i + 1 < N && i < from.size(); ++i)
        to[i] = static_cast<char16_t>(from[i]);
    to[i] = 0;
}

template <size_t N>
std::wstring fromChar16(const char16_t (&from)[N])
{
    std::wstring text;
    // The bound on i lets a label that fills its array without a terminator be read.
    for (size_t i = 0; i < N && from[i]; ++i)
        text += static_cast<wchar_t>(from[i]);
    return text;
}

// A macro item's variable from its label: the label without the prefix.
std::wstring variableOfLabel(const std::wstring& label)
{
    const std::wstring& prefix = statMacroItemPrefix();
    // With the prefix "#", the label "#100" gives "100", and "100" is returned as it is. An empty
    // prefix matches any label and removes nothing.
    return label.compare(0, prefix.size(), prefix) == 0 ? label.substr(prefix.size()) : label;
}

} // namespace

long guiGetStatSetting(long channel, tagStatSettingItems* setting)
{
    CEngineLockGuard lock;
    const StatusRecord* status = channelStatus(channel);
    if (!status || !setting)
        return kEngFailed;
    for (int i = 0; i < kStatSettingEntries; ++i) {
        const StatusItem& item = status->items[static_cast<size_t>(i)];
        tagStatSettingItem& entry = setting->items[i];
        entry = {};
        // guiSetStatSetting uses this index to find the item's definition again, so it must
        // survive the window's reordering.
        entry.index = i;
        entry.order = item.order;
        entry.defaultOrder = item.savedOrder;
        entry.name = item.def->name;
        // Other items keep the empty label that the reset of the entry gave them.
        if (item.def->key >= kFirstMacroItemKey)
            toChar16(item.label, entry.label);
        entry.kind = static_cast<int16_t>(item.def->key);
        entry.available = item.def->key == kCycleStartKey || item.def->key == kSimSpeedKey ? 0 : 1;
    }
    toChar16(statMacroItemPrefix(), setting->prefix);
    return 0;
}

long guiSetStatSetting(long channel, const tagStatSettingItems* setting)
{
    CEngineLockGuard lock;
    StatusRecord* status = channelStatus(channel);
    if (!status || !setting)
        return kEngFailed;
    std::vector<const tagStatSettingItem*> shown;
    // An order of -1 means not shown. The range test on index matters because the entries come
    // from the caller and index picks the definition below.
    for (const tagStatSettingItem& entry : setting->items)
        if (entry.order != -1 && entry.available && entry.index >= 0 && entry.index < kStatSettingEntries)
            shown.push_back(&entry);
    // Orders 2, 0, -1, 0 at indexes 0 to 3 give the items 1, 3, 0: equal orders keep their place
    // in the array.
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->order < b->order; });
    // The old list is replaced whole, so a setting that shows nothing leaves it empty.
    status->projectItems.clear();
    PanelTexts& texts = panelTexts();
    for (const tagStatSettingItem* entry : shown) {
        const StatusItemDef& def = statItemDefinitions()[static_cast<size_t>(entry->index)];
        std::wstring variable;
        if (def.key >= kFirstMacroItemKey) {
            variable = variableOfLabel(fromChar16(entry->label));
            // Only shown macro items update their kept text; a hidden one keeps its former text,
            // which guiGetStatItemPrj still returns.
            texts.macros[static_cast<size_t>(def.key - kFirstMacroItemKey)] = variable;
        }
        status->projectItems.push_back({def.name, variable});
    }
    // Applied once, after the list is complete.
    statApplyProjectItems(true);
    return 0;
}

// The null test must come first, since definitionOf compares the name without checking it.
bool guiIsStatName(const wchar_t* name) { return name && definitionOf(name); }

// Each output may be null when the caller does not want it. The item names come in the order they
// are shown, the texts at their fixed places.
long guiGetStatItemPrj(std::vector<std::wstring>* items, std::vector<std::wstring>* macros,
                       std::vector<std::wstring>* relative, std::wstring* rotation)
{
    CEngineLockGuard lock;
    const StatusRecord* status = statItems();
    if (!status)
        return kEngFailed;
    if (items) {
        items->clear();
        for (const ProjectStatusItem& item : status->projectItems)
            items->push_back(item.name);
    }
    const PanelTexts& texts = panelTexts();
    if (macros)
        macros->assign(texts.macros.begin(), texts.macros.end());
    if (relative)
        relative->assign(texts.relative.begin(), texts.relative.end());
    if (rotation)
        *rotation = ncStatusInputs().rotaryDisplay;
    return 0;
}

long guiSetStatItemPrj(const std::vector<std::wstring>& items, const std::vector<std::wstring>& macros,
                       const std::vector<std::wstring>& relative, const std::wstring& rotation)
{
    CEngineLockGuard lock;
    StatusRecord* status = statItems();
    if (!status)
        return kEngFailed;
    PanelTexts& texts = panelTexts();
    // The texts are stored before the test for empty items, so a project that names no items still
    // sets them.
    copyTexts(macros, texts.macros);
    copyTexts(relative, texts.relative);
    // A malformed rotation text is passed over and the former one stays, without failing the call.
    if (rotaryTextValid(rotation))
        ncStatusInputs().rotaryDisplay = rotation;
    // No items means keep the present list, unlike guiSetStatSetting, where an empty choice clears
    // it.
    if (items.empty())
        return 0;
    status->projectItems.clear();
    for (const std::wstring& name : items)
        status->projectItems.push_back({name, macroVariableOf(name, macros)});
    statApplyProjectItems(true);
    return 0;
}
