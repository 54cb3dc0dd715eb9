// The run-log page.
#include "options/options_log_page.h"

#include "options/option_bit_boxes.h"
#include "string_table.h"

namespace {

constexpr UINT kTextPage = 751, kTextHeading = 2280;
using L = CLogSetting;
constexpr TxBitBox kBoxes[] = {{L::kToMessages, 0x1}, {L::kNewReportAtReset, 0x2}, {L::kNewLogAtReset, 0x4}};

#include "options/options_log_page.txres.inc"

} // namespace

CLogSetting::CLogSetting() : TxDynamic(IDD_OPTIONS_LOG) {}

void CLogSetting::DoDataExchange(TxFormExchange& exchange) { TxExchangeBitBoxes(exchange, kBoxes, m_dwLog); }
