// The options sheet's cut colour page: the 120 colours the engine paints cut surfaces with,
// each chosen in the list, the engine's defaults on request, equal colours pointed out, and
// the table exported to and imported from a file of its own. After OK a changed table goes
// to the engine and the colours that differ from the defaults to the settings file.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "mfc/property_sheet.h"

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

    const std::vector<COLORREF>& Colours() const { return m_colours; }
    // The groups of equal colours by their numbers from 1, such as "(1,3), (2,5,7)"; empty
    // when every colour differs.
    static std::wstring EqualColourGroups(const std::vector<COLORREF>& colours);

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    void ShowColours();
    void Export();
    void Import();

    std::vector<COLORREF> m_colours;
};
