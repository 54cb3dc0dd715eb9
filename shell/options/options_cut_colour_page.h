// The options sheet's cut colour page: the 120 colours the engine paints cut surfaces with,
// shown as a grid of numbered cells, each changed by a click on it, the engine's defaults on request, equal colours pointed out, and
// the table exported to and imported from a file of its own. After OK a changed table goes
// to the engine and the colours that differ from the defaults to the settings file.
#pragma once
#include <string>
#include <vector>

#include "options/cut_colour_bar.h"
#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_CUT_COLOURS = 775;

class CCutColorSetting : public TxDynamic<CCutColorSetting, CTxPropertyPage, "CCutColorSetting"> {
public:
    static constexpr UINT kColours = 1180, kDefaults = 1527, kExport = 2289, kImport = 2290, kEqualColours = 2552;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CCutColorSetting();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    BOOL WriteValues() override;

    const std::vector<COLORREF>& Colours() const { return m_bar.Colors(); }
    // The grid cell of entry i is row i / columns, column i % columns.
    int Columns() const;
    // The entry a grid cell shows, -1 for a cell past the table.
    int EntryAt(int row, int column) const;
    // The groups of equal colours by their numbers from 1, such as "(1,3), (2,5,7)"; empty
    // when every colour differs.
    static std::wstring EqualColourGroups(const std::vector<COLORREF>& colours);

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    void OnUpdateColours(CCmdUI* ui);
    void SetColours(const std::vector<COLORREF>& colours);
    void ShowColours();
    void RefreshDuplicateList();
    void Export();
    void Import();

    static constexpr int kGridWidth = 400, kGridHeight = 330; // the area the grid's cells fit in

    CTxCutColorBar m_bar;
};
