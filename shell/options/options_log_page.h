// The options sheet's run-log page: where the run report goes and whether a reset starts the
// report and the message log empty. The frame hands its word to the engine after OK.
#pragma once
#include "gui_types.h"
#include "gui_engine_views.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_LOG = 751;

class CLogSetting : public TxDynamic<CLogSetting, CTxPropertyPage, "CLogSetting"> {
public:
    static constexpr UINT kToMessages = 1137, kNewReportAtReset = 1138, kNewLogAtReset = 1139;

    CLogSetting();
    // Kind 22 of the engine's settings: ints[0] the log option word; the bits the page has
    // no box for are handed back as loaded.
    void LoadParams(const tagGUIPackParams& block) { m_dwLog = static_cast<DWORD>(GuiSimSwitches{block}.bits()); }
    void SaveParams(tagGUIPackParams& block) const { GuiSimSwitches{block}.bits() = static_cast<int32_t>(m_dwLog); }
    void DoDataExchange(TxFormExchange& exchange) override;

private:
    DWORD m_dwLog = 0;
};
