// The run-log page.
#include "options/options_log_page.h"

#include "string_table.h"

namespace {

constexpr UINT kTextPage = 751, kTextHeading = 2280;
constexpr DWORD kToMessagesBit = 0x1;

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Run report"},
    {kTextHeading, L"The report a run writes block by block"},
    {CLogSetting::kToMessages, L"Write the report into the message list instead of its file"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {kTextHeading, K::Label, kTextHeading, 0, 0},
    {CLogSetting::kToMessages, K::CheckBox, CLogSetting::kToMessages, 1, 0},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_OPTIONS_LOG, kTextPage, kItems}), true);

} // namespace

CLogSetting::CLogSetting() : TxDynamic(IDD_OPTIONS_LOG) {}

void CLogSetting::DoDataExchange(TxFormExchange& exchange)
{
    bool toMessages = (m_dwLog & kToMessagesBit) != 0;
    exchange.Check(kToMessages, toMessages);
    m_dwLog = toMessages ? (m_dwLog | kToMessagesBit) : (m_dwLog & ~kToMessagesBit);
}
