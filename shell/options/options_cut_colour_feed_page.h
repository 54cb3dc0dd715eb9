// The options sheet's cut colour by feed page: up to 20 feeds, each with one of the cut
// colours that surfaces cut at that feed or faster are painted in, and a colour for any
// slower feed; each row only counts when switched on. "Apply now" hands the table to the
// engine at once and shows it sorted as the engine keeps it, fastest first; OK hands it
// over and stores it in the settings file.
#pragma once
#include <array>
#include <vector>

#include "options/cut_colour_bar.h"
#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_CUT_COLOURS_BY_FEED = 820;

class CCutColorSetting_F : public TxDynamic<CCutColorSetting_F, CTxPropertyPage, "CCutColorSetting_F"> {
public:
    static constexpr int kRows = 20;
    static constexpr UINT kApply = 2693, kClear = 2696, kRestCheck = 2694, kRestLabel = 2652, kRestColour = 2651;
    // The controls of row 1 to 20.
    static constexpr UINT CheckId(int row) { return static_cast<UINT>(2696 + row); }
    static constexpr UINT FeedId(int row) { return row == 1 ? 2653 : static_cast<UINT>(2652 + 2 * row); }
    static constexpr UINT LabelId(int row) { return row == 1 ? 2654 : static_cast<UINT>(2651 + 2 * row); }
    static constexpr UINT ColourId(int row) { return row <= 3 ? static_cast<UINT>(1173 + row) : static_cast<UINT>(2715 + row); }

    CCutColorSetting_F();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormColored(UINT id, COLORREF colour) override;
    void FormPopup(UINT id, bool open) override;
    BOOL WriteValues() override;

    // The engine's table layout: ints[0..19] the rows' colour numbers and ints[20] the
    // rest's, dbls[0..19] the feeds, flags[0..20] the switches.
    void LoadParams(const tagGUIPackParams& block);
    // The engine's current table into the block: the engine's answer (0 when it has one).
    long StoreParams(tagGUIPackParams& block) const;

private:
    // Every row off with no feed and colour number k, the rest off with colour 0.
    void ResetRows();
    // The rows' values into their controls.
    void ShowRows();
    // The controls' table to the engine, which sorts it.
    void ApplyToEngine();
    void ShowColour(UINT buttonId, int32_t number);
    // The row of a colour button (kRows for the rest's), kShellNoIndex for another control.
    static int RowOf(UINT buttonId);

    std::vector<COLORREF> m_palette; // the engine's cut colours, numbered from 0
    std::array<int32_t, kRows + 1> m_colour{}; // the rest last
    std::array<int16_t, kRows + 1> m_switch{};
    std::array<double, kRows> m_feed{};
    std::array<CTxCutColorButton, kRows + 1> m_buttons; // the rest's last
};
