// Exported functions of txengine for the NC status panel as a project keeps it: the items
// it shows, the variables of its macro items, its relative-position texts and its rotary
// display text.
#pragma once
#include "gui_types.h"

#include <string>
#include <vector>

#include <cstdint>

constexpr int kStatMacroTexts = 30;
constexpr int kStatSettingEntries = 70;

// One NC status item of a channel's status-view setting.
struct tagStatSettingItem {
    int32_t index;
    int32_t order; // -1: not shown
    int32_t defaultOrder;
    int32_t reserved1;
    const wchar_t* name;
    int32_t reserved2;
    char16_t label[16]; // the macro items' (kinds 100-129) variable label
    int16_t kind;
    int16_t available; // 0 for the items a status view cannot show
};

struct tagStatSettingItems {
    tagStatSettingItem items[kStatSettingEntries];
    char16_t prefix[4]; // what a macro item's label starts with
};
constexpr int kStatRelativeTexts = 7;

// One shown item of a channel's status view: its kind, label and current text, and its
// marks (bit 0: changed by the last refresh). The texts hold until the next refresh.
struct tagStatTarvexItem {
    int32_t kind;
    const wchar_t* name;
    const wchar_t* value;
    const uint8_t* flags;
};

struct tagStatTarvex {
    int32_t count;
    const tagStatTarvexItem* items;
};

// Builds the channel's status view: from now on each refresh of the status items writes
// their texts. 0, or -1 for a channel without status items.
GUI_API long guiStatNC_CreateView(long channel);
// The channel's status view, its items in their shown order; null when it has none.
GUI_API const tagStatTarvex* guiStatNC_GetView(long channel);
GUI_API void guiStatNC_DestroyView(long channel);
// Labels the channel's macro items with the variable letter of the controller the machine
// definition selected ("#100" becomes "V100"); nothing for a channel without status items.
GUI_API void guiStatNC_RenameMacroView(long channel);
// One line for the window's status bar, copied under the engine lock: the tool tip's machine
// position, the tool and feed items and the block in execution ("X 10.000  Y 0.000  Z
// 29.000  T1  F1200  N12 G01 X110."). The length written, or -1 without status items.
GUI_API long guiStatNC_GetStatusLine(wchar_t* out, long chars);

// The channel's status-view setting; -1, the record untouched, for a channel without one.
GUI_API long guiGetStatSetting(long channel, tagStatSettingItems* setting);
// Shows the entries whose order is not -1, in their order, and makes them the project's
// item list; -1 for a channel without a status view or a null record.
GUI_API long guiSetStatSetting(long channel, const tagStatSettingItems* setting);
// True when the panel knows an item of that name.
GUI_API bool guiIsStatName(const wchar_t* name);
// The panel's item names in the order they are shown (an empty name keeps a place a project
// left free), the 30 macro texts, the seven relative texts and the rotary display text.
// -1 without a status panel.
GUI_API long guiGetStatItemPrj(std::vector<std::wstring>* items, std::vector<std::wstring>* macros,
                               std::vector<std::wstring>* relative, std::wstring* rotation);
// Shows the named items in list order (empty names keep their places for the project);
// macro text k is the variable of item MACROkk. An empty list leaves the shown items; a rotary text other than three
// of '0' and '1' leaves the rotary display. -1 without a status panel.
GUI_API long guiSetStatItemPrj(const std::vector<std::wstring>& items, const std::vector<std::wstring>& macros,
                               const std::vector<std::wstring>& relative, const std::wstring& rotation);
