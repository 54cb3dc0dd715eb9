// The options sheet's view-size page: how large the 3D view draws its marks and points. The
// page applies itself at OK: the sizes to the engine, then as the engine took them to the
// settings file.
#pragma once
#include <string>

#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_VIEW_SIZE = 735;

class CViewSizeSetting : public TxDynamic<CViewSizeSetting, CTxPropertyPage, "CViewSizeSetting"> {
public:
    static constexpr UINT kMarkSize = 1022, kPointSize = 1023, kDefaults = 1527;
    static constexpr long kDefaultMarkSize = 12, kDefaultPointSize = 2;

    CViewSizeSetting();
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    // A size that is not a whole number above zero is refused and the page stays open.
    BOOL WriteValues() override;
    void OnButton(UINT id) override;

private:
    std::wstring m_strMarkSize, m_strPointSize;
};
