// The summed times as a form: a label and a read-only time per row, the two buttons under
// them.
#include "analysisdlg/report_reset_dlg.h"

#include "analysisdlg/report_dlg.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "gui_report_views.h"
#include "gui_tools.h"
#include "string_table.h"
#include "time_convert.h"
#include "tx_format.h"

namespace {

// Shows the engine's summed times in four read-only fields, clears them on request and leads to
// the cutting-history table. OnInitDialog reads the time unit once and keeps it in m_nTimeUnit, so
// the unit words in the labels still match after FillTimes runs again. The reset clears the
// engine's sums first and then reads them back, so the fields show what the engine holds.
constexpr UINT kTitle = 563, kTextClose = 20209, kTextTotal = 20229, kTextRapid = 20230;
constexpr UINT kUnitSeconds = 20674, kUnitMinutes = 20673, kUnitHours = 20675;
// The program has other texts under the reset button's id: its own text id.
constexpr UINT kTextReset = 21020;
using R = CReportReset;

#include "analysisdlg/report_reset_dlg.txres.inc"

// Indexed in step with t.time(i) in FillTimes: a changed order here would put times beside the
// wrong labels.
constexpr UINT kTimes[] = {R::kTotal, R::kCutting, R::kRapid, R::kOther};

std::wstring unitWord(int32_t unit)
{
    switch (unit) {
    case kTimeUnitSeconds: return TxLoadString(kUnitSeconds);
    case kTimeUnitMinutes: return TxLoadString(kUnitMinutes);
    case kTimeUnitHours: return TxLoadString(kUnitHours);
    // The h/m/s unit lands here too, so its labels end in a blank instead of a unit word.
    default: return L" ";
    }
}

// The time in the unit whose word the labels carry.
std::wstring timeText(int32_t unit, const std::wstring& format, double minutes)
{
    std::wstring out;
    switch (unit) {
    case kTimeUnitSeconds: timeFormatSeconds(&out, format, minutes); break;
    case kTimeUnitHours: timeFormatHours(&out, format, minutes); break;
    case kTimeUnitHms: timeFormatHms(minutes, &out); break;
    // The value already arrives in minutes, so it is formatted unconverted: 1.5 with %.4lf gives
    // 1.5000.
    default: out = TxFormatString(format.c_str(), minutes); break;
    }
    return out;
}

} // namespace

CReportReset::CReportReset(TxAnalysisServices services, std::function<bool(CWnd*)> chooseHistoryItems, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services)), m_chooseHistoryItems(std::move(chooseHistoryItems))
{
}

std::wstring CReportReset::FormOkText() { return TxLoadString(kTextClose); }

BOOL CReportReset::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    guiGetTimeSetting(&m_nTimeUnit);
    const std::wstring word = unitWord(m_nTimeUnit);
    const std::pair<UINT, UINT> labels[] = {
        {kTotalLabel, kTextTotal}, {kCuttingLabel, kCuttingLabel}, {kRapidLabel, kTextRapid}, {kOtherLabel, kOtherLabel}};
    for (const auto& [label, string] : labels)
        Control(label).text = TxLoadString(string) + word;
    for (UINT id : kTimes) {
        Control(id).readOnly = true;
        Control(id).text = L"0.0000";
    }
    FillTimes();
    return result;
}

void CReportReset::FillTimes()
{
    tagGUIPackParams times{};
    // t is bound to times before the engine fills it, and read only afterwards.
    const GuiReportTimes t{times};
    guiGetReportTime(&times);
    const std::wstring format = m_services.numberFormat ? m_services.numberFormat() : L"%.4lf";
    for (int i = 0; i < 4; ++i)
        Control(kTimes[i]).text = timeText(m_nTimeUnit, format, t.time(i));
}

void CReportReset::OnButton(UINT id)
{
    if (id == kReset) {
        guiClearReport();
        FillTimes();
    } else if (id == kHistoryReport) {
        HistoryReport();
    }
}

void CReportReset::HistoryReport()
{
    if (!m_chooseHistoryItems || !m_chooseHistoryItems(this))
        return;
    // The temporary dialog is destroyed at the end of this statement, so its engine rows are freed
    // before guiToolReport runs.
    CReport(CReport::kCuttingHistory, m_services, this).DoModal();
    if (guiToolReport() < 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.refreshTextOutput)
        m_services.refreshTextOutput();
}
