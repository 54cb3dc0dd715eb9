// The run-log page.
#include "options/options_log_page.h"

#include "options/option_bit_boxes.h"
#include "string_table.h"

namespace {

constexpr UINT kTextPage = 751, kTextHeading = 2280;
using L = CLogSetting;
constexpr TxBitBox kBoxes[] = {{L::kToMessages, 0x1}, {L::kNewReportAtReset, 0x2}, {L::kNewLogAtReset, 0x4}};

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Run report"},
    {kTextHeading, L"The report a run writes block by block"},
    {L::kToMessages, L"Write the report into the message list instead of its file"},
    {L::kNewReportAtReset, L"Empty the report file at every reset: it keeps the last run only"},
    {L::kNewLogAtReset, L"Empty the message log file at every reset: it keeps the last run only"},
};

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {kTextHeading, K::Label, kTextHeading, 0, 0},
    {L::kToMessages, K::CheckBox, L::kToMessages, 1, 0},
    {L::kNewReportAtReset, K::CheckBox, L::kNewReportAtReset, 2, 0},
    {L::kNewLogAtReset, K::CheckBox, L::kNewLogAtReset, 3, 0},
};
const TxFormTables g_tables{kStrings, {{IDD_OPTIONS_LOG, kTextPage, kItems}}};

} // namespace

CLogSetting::CLogSetting() : TxDynamic(IDD_OPTIONS_LOG) {}

void CLogSetting::DoDataExchange(TxFormExchange& exchange) { TxExchangeBitBoxes(exchange, kBoxes, m_dwLog); }
