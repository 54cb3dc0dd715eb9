// CReportReset: the times the engine has summed over the runs since the last reset, the
// reset itself, and the way to the cutting-history report.
#pragma once
#include <functional>

#include "analysisdlg/analysis_services.h"
#include "form_dialog.h"

class CReportReset : public TxDynamic<CReportReset, CTxFormDialog, "CReportReset"> {
public:
    static constexpr UINT IDD = 563;
    static constexpr UINT kHistoryReport = 1872, kReset = 1086;
    // The labels and the times beside them: total, cutting, rapid, the rest.
    static constexpr UINT kTotalLabel = 1596, kCuttingLabel = 1874, kRapidLabel = 1597, kOtherLabel = 1875;
    static constexpr UINT kTotal = 1004, kCutting = 1005, kRapid = 1006, kOther = 1007;

    // chooseHistoryItems runs the item selection of the cutting history: true when it
    // closed with OK (the report is then built).
    CReportReset(TxAnalysisServices services, std::function<bool(CWnd*)> chooseHistoryItems, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;

private:
    void FillTimes();
    void HistoryReport();

    TxAnalysisServices m_services;
    std::function<bool(CWnd*)> m_chooseHistoryItems;
    // The engine's time-display unit (kTimeUnitSeconds ... kTimeUnitHms).
    int32_t m_nTimeUnit = 1;
};
