// The time page.
#include "options/options_time_page.h"

#include <iterator>
#include <vector>

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "gui_engine.h"
#include "string_table.h"

namespace {

// Lets the user pick the engine's time unit from a list whose row number is the unit number
// itself, so no conversion stands between control and engine. Opening reads the unit from the
// engine, and OK sets it there, saves the option group and has the NC status refreshed.
constexpr UINT kTextPage = 795, kTextUnit = 2596;
// The list's entries in the order of the engine's units.
constexpr UINT kUnitTexts[] = {20672, 20669, 20671, 20670};
constexpr int kUnits = static_cast<int>(std::size(kUnitTexts));

#include "options/options_time_page.txres.inc"

} // namespace

CTimeDisplaySetting::CTimeDisplaySetting() : TxDynamic(IDD_OPTIONS_TIME_DISPLAY) {}

BOOL CTimeDisplaySetting::OnInitDialog()
{
    std::vector<std::wstring> names;
    for (UINT text : kUnitTexts)
        names.push_back(TxshellString(text));
    SetItems(kUnit, std::move(names));
    txTimeDispSettingParam setting{1};
    guiGetTimeSetting(setting);
    const int32_t unit = setting.timeUnit;
    m_nUnit = unit >= 0 && unit < kUnits ? unit : -1; // a unit the list lacks selects none
    return CTxPropertyPage::OnInitDialog();
}

void CTimeDisplaySetting::DoDataExchange(TxFormExchange& exchange) { exchange.Index(kUnit, m_nUnit); }

BOOL CTimeDisplaySetting::WriteValues()
{
    // With nothing selected, neither engine nor file is touched, so a unit the list cannot show
    // survives OK.
    if (m_nUnit < 0)
        return TRUE;
    guiSetTimeSetting(txTimeDispSettingParam{static_cast<int32_t>(m_nUnit)});
    CEnvFile().SaveGroup(
        [](CEnvGroupWriter& writer) { TxWriteOptionGroup(writer, TxOptionGroup::TimeDisplay, 0, Options()); });
    // This comes after the unit is set, so that the status items are written in the new one.
    guiUpdateNcStat();
    return TRUE;
}
