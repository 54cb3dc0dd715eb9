#include "analysis/report_items.h"

#include <algorithm>
#include <cwctype>
#include <map>

#include "tx_format.h"

namespace {

enum Item {
    kItemNo, kItemTool, kItemName, kItemDiameter, kItemH, kItemRapidTime, kItemCutTime, kItemOtherTime,
    kItemTotalTime, kItemRapidLength, kItemCutLength, kItemFeed, kItemSpeed, kItemToolChanges,
};

const std::vector<ReportItem> kItems = {
    {L"No", L"No", 40},
    {L"Tool", L"Tool", 60},
    {L"Name", L"Name", 120},
    {L"Diameter", L"Diameter(mm)", 80},
    {L"H", L"H", 40},
    {L"RapidTime", L"Rapid time(min)", 90},
    {L"CutTime", L"Cutting time(min)", 90},
    {L"OtherTime", L"Other time(min)", 90},
    {L"TotalTime", L"Total time(min)", 90},
    {L"RapidLength", L"Rapid length(mm)", 100},
    {L"CutLength", L"Cutting length(mm)", 100},
    {L"F", L"F(mm/min)", 80},
    {L"S", L"S(min-1)", 80},
    {L"ToolChanges", L"Tool changes", 80},
};

std::wstring fixed(double value, int decimals) { return TxFormatString(L"%.*f", decimals, value); }

std::wstring toolList(const std::vector<int32_t>& tools)
{
    std::wstring out;
    for (const int32_t t : tools)
        out += (out.empty() ? L"T" : L" T") + std::to_wstring(t);
    return out;
}

std::wstring lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

ReportSelection allShown()
{
    ReportSelection s;
    for (size_t i = 0; i < kItems.size(); ++i)
        s.positions.push_back(static_cast<int>(i));
    return s;
}

} // namespace

const std::vector<ReportItem>& reportItems() { return kItems; }

int reportFindItem(const std::wstring& name)
{
    for (size_t i = 0; i < kItems.size(); ++i)
        if (sameItemName(kItems[i].name, name))
            return static_cast<int>(i);
    return -1;
}

std::wstring reportItemCell(int item, const ReportEntry& entry, int row, int decimals)
{
    const ReportFigures& f = entry.figures;
    const bool total = row == 0;
    switch (item) {
    case kItemNo: return total ? L"Total" : std::to_wstring(row);
    case kItemTool: return total ? L"" : toolList(entry.tools);
    case kItemName: return total ? L"" : entry.toolName;
    case kItemDiameter: return total || !entry.toolKnown ? L"" : fixed(entry.diameter, decimals);
    case kItemH: return total ? L"" : std::to_wstring(entry.lengthOffset);
    case kItemRapidTime: return fixed(f.rapidTime, decimals);
    case kItemCutTime: return fixed(f.cutTime, decimals);
    case kItemOtherTime: return fixed(f.otherTime, decimals);
    case kItemTotalTime: return fixed(f.rapidTime + f.cutTime + f.otherTime, decimals);
    case kItemRapidLength: return fixed(f.rapidLength, decimals);
    case kItemCutLength: return fixed(f.cutLength, decimals);
    case kItemFeed: return fixed(f.cutTime > 0.0 ? f.cutLength / f.cutTime : 0.0, decimals);
    case kItemSpeed: return total ? L"" : fixed(entry.spindleSpeed, 0);
    case kItemToolChanges: return std::to_wstring(f.toolChanges);
    default: return L"";
    }
}

ReportSelection& reportSelection(long kind)
{
    static std::map<long, ReportSelection> selections;
    auto it = selections.find(kind);
    if (it == selections.end())
        it = selections.emplace(kind, allShown()).first;
    return it->second;
}

std::vector<int> reportShownItems(const ReportSelection& selection)
{
    std::vector<int> positions = selection.positions;
    positions.resize(std::min(positions.size(), kItems.size()));
    return itemsInColumnOrder(positions);
}

std::vector<int> itemsInColumnOrder(const std::vector<int>& positions)
{
    std::vector<std::pair<int, int>> shown; // position, item
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] >= 0)
            shown.emplace_back(positions[i], static_cast<int>(i));
    std::stable_sort(shown.begin(), shown.end());
    std::vector<int> items;
    for (const auto& [position, item] : shown)
        items.push_back(item);
    return items;
}

bool sameItemName(const std::wstring& a, const std::wstring& b) { return lower(a) == lower(b); }
