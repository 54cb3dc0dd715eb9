// The cutting-load pages of the turning insert editor: the removed-volume limits the load
// analysis holds the insert to, and the values its load optimisation works with. Like the
// editor's other pages, each keeps its controls in the editor's form under ids of its own
// range and is filled from and read back into the exchange block of the insert's entry
// (the tool file keeps them on the insert's CUT_VOLUME line).
#pragma once
#include <array>
#include <span>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "toolparts/tool_params_dlg.h"

// Two values: the removed volume's upper and lower limit (dbls[29], dbls[30]).
class CToolLoad {
public:
    static constexpr UINT kBase = 25000;
    static constexpr UINT kUpper = kBase + 1926, kLower = kBase + 1871;

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    void Bind(CTxFormDialog& form);
    void SetParams(const tagGUIPackParams& block);
    void GetParams(tagGUIPackParams& block) const;
    std::span<TxPresetField> Presets() { return m_presets; }

private:
    CTxFormDialog* m_pForm = nullptr;
    std::array<TxPresetField, 2> m_presets{{{kUpper, 53}, {kLower, 54}}};
};

// Six values (dbls[31..36]: the feed per revolution's upper and lower limit first), a
// percentage (ints[16]), two choices (ints[17], ints[18]) and the switch (flags[2]) that
// turns the last value, the percentage and the choices on.
class CToolLoadOpt {
public:
    static constexpr UINT kBase = 26000;
    static constexpr UINT kValue1 = kBase + 1926, kValue2 = kBase + 1871, kValue3 = kBase + 1999,
                          kValue4 = kBase + 2000, kValue5 = kBase + 2001, kValue6 = kBase + 2008,
                          kPercent = kBase + 2009, kChoice1 = kBase + 2004, kChoice2 = kBase + 2005,
                          kSwitch = kBase + 1994;
    static constexpr UINT kValues[6] = {kValue1, kValue2, kValue3, kValue4, kValue5, kValue6};
    // What the switch turns on.
    static constexpr UINT kSwitched[4] = {kValue6, kPercent, kChoice1, kChoice2};

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    // The labels and the choices' items, the first of each chosen.
    void Bind(CTxFormDialog& form);
    // A choice the lists lack leaves its first item chosen.
    void SetParams(const tagGUIPackParams& block);
    void GetParams(tagGUIPackParams& block) const;
    // The switch clicked: the fields it governs follow it. Whether the id was the switch.
    bool Clicked(UINT id);
    std::span<TxPresetField> Presets() { return m_presets; }

private:
    void EnableSwitched();

    CTxFormDialog* m_pForm = nullptr;
    std::array<TxPresetField, 6> m_presets{
        {{kValue1, 68}, {kValue2, 69}, {kValue3, 70}, {kValue4, 71}, {kValue5, 72}, {kValue6, 73}}};
};
