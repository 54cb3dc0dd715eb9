// The options sheet's time page: the unit in which the engine writes times, such as the
// machining time of the NC status list. The page applies itself at OK: the unit to the
// engine, which refreshes its status items, and to the settings file.
#pragma once
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_TIME_DISPLAY = 795;

class CTimeDisplaySetting : public TxDynamic<CTimeDisplaySetting, CTxPropertyPage, "CTimeDisplaySetting"> {
public:
    static constexpr UINT kUnit = 2595;

    CTimeDisplaySetting();
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    BOOL WriteValues() override;

private:
    int m_nUnit = 1; // seconds, minutes, hours or hours:minutes:seconds; -1 none
};
