// The report dialogs' settings: the stored item order and decimals per report, the item
// texts of the settings file, the customer variant with its report sections, and the date.
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <sstream>
#include <vector>

#include "analysis/report_items.h"
#include "analysis/report_rows.h"
#include "core/engine_lock.h"
#include "gui_report.h"
#include "tx_format.h"

namespace {

constexpr size_t kItemTextChars = 259;
constexpr size_t kDateChars = 32;

std::vector<std::wstring>& sections()
{
    static std::vector<std::wstring> names;
    return names;
}

long kindOf(const tagGUIPackParams& block) { return block.flags[0] == 1 ? kReportProcess : kReportCuttingHistory; }

// The positions the order text gives; false when a value is no number.
bool readOrder(const std::wstring& text, size_t count, std::vector<int>* positions)
{
    positions->assign(count, -1);
    std::wstringstream values(text);
    std::wstring value;
    for (size_t i = 0; i < count && std::getline(values, value, L':'); ++i) {
        wchar_t* end = nullptr;
        const long v = std::wcstol(value.c_str(), &end, 10);
        if (value.empty() || *end != 0)
            return false;
        (*positions)[i] = v < 0 ? -1 : static_cast<int>(v);
    }
    return true;
}

// The process sheet's option bits that are report options; the sheet's other bits (print
// choices of the sheet) are held here so that a project keeps them.
struct SheetReportBit {
    long sheet;
    long report;
};
constexpr SheetReportBit kSheetReportBits[] = {
    {0x2, kReportOptionByProcess}, // times by D: the entries are the processes
    {0x80, kReportOptionSplitM00},
    {0x100, kReportOptionSplitM01},
    {0x8, kReportOptionDiameterWithRadius},
    {0x20, kReportOptionFeedPerRev}, // the sheet's feed type
};
long g_heldSheetBits = 0;

long sheetBits(long reportOptions)
{
    long bits = g_heldSheetBits;
    for (const SheetReportBit& b : kSheetReportBits)
        bits = (reportOptions & b.report) ? bits | b.sheet : bits & ~b.sheet;
    return bits;
}

long withSheetBits(long reportOptions, long sheet)
{
    g_heldSheetBits = sheet;
    for (const SheetReportBit& b : kSheetReportBits)
        reportOptions = (sheet & b.sheet) ? reportOptions | b.report : reportOptions & ~b.report;
    return reportOptions;
}

// The kind's shown item names in column order, joined by commas (a project line's value
// holds no blank).
std::wstring itemNames(long kind)
{
    std::wstring names;
    for (const int item : reportShownItems(reportSelection(kind)))
        names += (names.empty() ? L"" : L",") + std::wstring(reportItems()[item].name);
    return names;
}

} // namespace

// Called by guiSetReportItem: in the customer variant every build is a section of its own.
void reportAddSection()
{
    if (reportCustomerVariant())
        sections().emplace_back();
}

void reportClearSections() { sections().clear(); }

void guiGetReportEnv(tagGUIPackParams* block)
{
    if (!block)
        return;
    CEngineLockGuard guard;
    const ReportSelection& s = reportSelection(kindOf(*block));
    std::wstring order;
    for (size_t i = 0; i < reportItems().size(); ++i)
        order += (i ? L":" : L"") + std::to_wstring(s.positions[i]);
    std::wcsncpy(block->texts[0], order.c_str(), kGuiTextChars - 1);
    block->texts[0][kGuiTextChars - 1] = 0;
    block->ints[0] = s.decimals;
}

void guiSetReportEnv(const tagGUIPackParams* block)
{
    if (!block)
        return;
    CEngineLockGuard guard;
    ReportSelection& s = reportSelection(kindOf(*block));
    if (block->leadInts[3] > 0) {
        const std::wstring text(block->texts[0], wcsnlen(block->texts[0], kGuiTextChars));
        std::vector<int> positions;
        if (readOrder(text, s.positions.size(), &positions))
            s.positions = positions;
    }
    if (block->leadInts[0] >= 1 && block->ints[0] >= kReportDecimalsMin && block->ints[0] <= kReportDecimalsMax)
        s.decimals = block->ints[0];
}

void guiGetReportItemSetting(wchar_t* text, long* options)
{
    CEngineLockGuard guard;
    if (options)
        *options = sheetBits(reportSelection(kReportProcess).options);
    if (!text)
        return;
    const std::wstring names = itemNames(kReportProcess) + L" " + itemNames(kReportCuttingHistory);
    const size_t n = std::min(names.size(), kItemTextChars);
    std::wmemcpy(text, names.c_str(), n);
    text[n] = 0;
}

void guiSetReportItemSetting(const wchar_t* processItems, const wchar_t* historyItems, long options)
{
    CEngineLockGuard guard;
    if (processItems && *processItems)
        reportChooseItems(kReportProcess, processItems, true);
    if (historyItems && *historyItems)
        reportChooseItems(kReportCuttingHistory, historyItems, true);
    long& reportOptions = reportSelection(kReportProcess).options;
    reportOptions = withSheetBits(reportOptions, options);
    reportApplyGrouping(reportOptions);
}

void guisetPrsheetCustom(long value)
{
    CEngineLockGuard guard;
    reportSetCustomerVariant(value == 1);
    sections().clear();
}

void guiSetCheckedSheet(const wchar_t* programName)
{
    CEngineLockGuard guard;
    const std::wstring name = programName ? programName : L"";
    reportSheetName() = name;
    if (!sections().empty())
        sections().back() = name;
}

long guiGetMultipleSheetSize()
{
    CEngineLockGuard guard;
    if (!reportCustomerVariant())
        return 1;
    return sections().empty() ? 1 : static_cast<long>(sections().size());
}

const wchar_t* guiGetReportDate()
{
    static wchar_t date[kDateChars];
    CEngineLockGuard guard;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (std::wcsftime(date, kDateChars, L"%Y/%m/%d", &local) == 0)
        date[0] = 0;
    return date;
}

