// The machining report's columns: each item's text for an entry, its heading, and the
// columns shown per report kind.
#include "analysis/report_items.h"
#include "analysis/report_rows.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>

#include "tx_format.h"
#include "core/engine_status.h"

namespace {

// Maps item numbers to column headings and cell texts, finds items by the words that name them,
// and keeps which columns each report kind shows. The enumerators index the item lists directly,
// so the enum, the lists and the cell switch must agree. The two variants share items 0 to 29;
// from 30 on a number means a different column in each, so it has to be read with the variant in
// force. A selection stores one position per item, and reportShownItems turns these into the item
// numbers that reportItemHeading and reportItemCell take.
enum Item {
    kItemNo, kItemTool, kItemName, kItemDiameter, kItemH, kItemRapidTime, kItemCutTime, kItemOtherTime,
    kItemTotalTime, kItemRapidLength, kItemCutLength, kItemFeed, kItemSpeed, kItemToolChanges,
    // offered, hidden until chosen
    kItemProcess, kItemOpenedBy, kItemFirstTool, kItemLastTool, kItemToolCount, kItemRadius, kItemTotalLength,
    kItemRapidFeed, kItemRapidShare, kItemCutShare, kItemOtherShare, kItemTotalSeconds, kItemCutSeconds,
    kItemRapidSeconds, kItemOtherSeconds, kItemCutClock,
    // the customer variant's process sheet
    kItemRapidClock, kItemTotalClock, kItemRemark,
    // offered by both lists behind their own items: the processes' names and comments
    kItemProcessName, kItemProcessComment,
};
// Comes to 14, items 0 to 13; an item inserted before kItemToolChanges becomes visible at first as
// well.
constexpr int kShownAtFirst = kItemToolChanges + 1;

// Row n describes the enumerator with value n: L"F" is row 11, as kItemFeed is 11. A row added or
// moved here without the enum would put headings over the wrong cells. Both variant lists copy
// this one, so it has to be defined before them.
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
    {L"Process", L"Process", 60},
    {L"OpenedBy", L"Opened by", 70},
    {L"FirstTool", L"First tool", 60},
    {L"LastTool", L"Last tool", 60},
    {L"ToolCount", L"Tools", 50},
    {L"Radius", L"Radius(mm)", 70},
    {L"TotalLength", L"Total length(mm)", 100},
    {L"RapidF", L"Rapid F(mm/min)", 90},
    {L"RapidShare", L"Rapid time(%)", 80},
    {L"CutShare", L"Cutting time(%)", 80},
    {L"OtherShare", L"Other time(%)", 80},
    {L"TotalSeconds", L"Total time(s)", 90},
    {L"CutSeconds", L"Cutting time(s)", 90},
    {L"RapidSeconds", L"Rapid time(s)", 90},
    {L"OtherSeconds", L"Other time(s)", 90},
    {L"CutClock", L"Cutting time(h:m:s)", 100},
};
const std::vector<ReportItem> kProcessItems = {
    {L"ProcessName", L"Process name", 100},
    {L"Comment", L"Comment", 160},
};
// Here the process name and comment land at 30 and 31, three below their enumerators 33 and 34;
// reportItemCell makes up the difference.
const std::vector<ReportItem> kBaseItems = [] {
    std::vector<ReportItem> items = kItems;
    items.insert(items.end(), kProcessItems.begin(), kProcessItems.end());
    return items;
}();
// The three extra items go in before the process items so that each index equals its enumerator in
// this variant, with the process name at 33.
const std::vector<ReportItem> kCustomerItems = [] {
    std::vector<ReportItem> items = kItems;
    items.push_back({L"RapidClock", L"Rapid time(h:m:s)", 100});
    items.push_back({L"TotalClock", L"Total time(h:m:s)", 100});
    items.push_back({L"Remark", L"Remark", 120});
    items.insert(items.end(), kProcessItems.begin(), kProcessItems.end());
    return items;
}();

struct ReportVariant {
    bool customer = false;
    std::wstring sheet; // the name of the section being built
};
// The one shared instance, built on first use. Switching its flag changes at once which list
// reportItems returns, and with it the meaning of items 30 and up.
ReportVariant& variant()
{
    static ReportVariant v;
    return v;
}

std::wstring fixed(double value, int decimals) { return TxFormatString(L"%.*f", decimals, value); }

// A share of the total time in per cent, 0 without time.
std::wstring share(double part, const ReportFigures& f, int decimals)
{
    // The test on the total avoids a division by zero: times of 1, 3 and 0 minutes give 25 for the
    // first.
    const double total = f.rapidTime + f.cutTime + f.otherTime;
    return fixed(total > 0.0 ? 100.0 * part / total : 0.0, decimals);
}

// Minutes as "h:mm:ss", rounded to whole seconds.
std::wstring clock(double minutes)
{
    // Rounding the whole time before splitting it lets the seconds carry: 59.995 minutes is 3599.7
    // s, becomes 3600 and prints as 1:00:00. Hours are not wrapped at 24.
    const long seconds = std::lround(minutes * 60.0);
    return TxFormatString(L"%ld:%02ld:%02ld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::wstring openedBy(int kind)
{
    switch (kind) {
    case kReportEntryM00: return L"M00";
    case kReportEntryM01: return L"M01";
    default: return L"Tool";
    }
}

// Works on its own copy because sorting would disturb the tool order that the first and last tool
// columns depend on. Tools 5, 3, 5 sort to 3, 5, 5 and count as 2.
long distinctTools(std::vector<int32_t> tools)
{
    std::sort(tools.begin(), tools.end());
    return static_cast<long>(std::unique(tools.begin(), tools.end()) - tools.begin());
}

// Keeps order and repeats: 1, 12, 1 becomes "T1 T12 T1".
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

// Sizes the positions for the longer customer list, so the selection has a place for each item of
// either variant. The items shown at first get their own number as column.
ReportSelection allShown()
{
    ReportSelection s;
    for (size_t i = 0; i < kCustomerItems.size(); ++i)
        s.positions.push_back(i < kShownAtFirst ? static_cast<int>(i) : -1);
    return s;
}

} // namespace

const std::vector<ReportItem>& reportItems() { return variant().customer ? kCustomerItems : kBaseItems; }

void reportSetCustomerVariant(bool on) { variant().customer = on; }
bool reportCustomerVariant() { return variant().customer; }
std::wstring& reportSheetName() { return variant().sheet; }

namespace {

// A heading without its unit: "Cutting length(mm)" is also "Cutting length".
std::wstring withoutUnit(const std::wstring& heading)
{
    const size_t open = heading.find(L'(');
    // A heading that starts with the bracket is kept whole, since cutting it would leave an empty
    // name.
    return open == std::wstring::npos || open == 0 ? heading : heading.substr(0, open);
}

// Searches the variant in force only: "Remark" gives 32 in the customer variant and kNoIndex in
// the plain one.
int itemOfName(const std::wstring& name)
{
    const std::vector<ReportItem>& items = reportItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (sameItemName(items[i].name, name))
            return static_cast<int>(i);
    return kNoIndex;
}

// The words a heading has at most.
size_t longestHeading()
{
    size_t longest = 1;
    for (const ReportItem& item : reportItems()) {
        const std::wstring heading = item.heading;
        // Blanks plus one, so "Cutting length(mm)" counts as 2. The result bounds how many words
        // reportFindItemAt joins.
        longest = std::max(longest, static_cast<size_t>(std::count(heading.begin(), heading.end(), L' ')) + 1);
    }
    return longest;
}

} // namespace

// Names win over headings because the first pass covers the whole list before a heading is looked
// at.
int reportFindItem(const std::wstring& name)
{
    if (const int item = itemOfName(name); item >= 0)
        return item;
    // the first item under that heading, with or without its unit
    const std::vector<ReportItem>& items = reportItems();
    // Several headings share the text before the unit and the lowest index wins: "Rapid time"
    // gives the minutes column, while "Rapid time(s)" reaches the seconds.
    for (size_t i = 0; i < items.size(); ++i)
        if (sameItemName(items[i].heading, name) || sameItemName(withoutUnit(items[i].heading), name))
            return static_cast<int>(i);
    return kNoIndex;
}

// Needs first below words.size(), as the subtraction is unsigned and words[first] is read without
// a test. "Cutting", "length" joins to a heading and sets taken to 2, where "Cutting" alone would
// name nothing.
int reportFindItemAt(const std::vector<std::wstring>& words, size_t first, size_t* taken)
{
    // the longest run of words that names an item, a heading's words belonging together;
    // words that are each a name stay names ("Process Name" is two items, as ever)
    for (size_t count = std::min(longestHeading(), words.size() - first); count > 1; --count) {
        std::wstring heading = words[first];
        bool allNames = itemOfName(words[first]) >= 0;
        for (size_t i = 1; i < count; ++i) {
            heading += L' ' + words[first + i];
            allNames = allNames && itemOfName(words[first + i]) >= 0;
        }
        // A run made up of item names is not looked up as a heading, so the search falls back to
        // fewer words and finally to the first word alone.
        const int item = allNames ? kNoIndex : reportFindItem(heading);
        if (item >= 0) {
            *taken = count;
            return item;
        }
    }
    *taken = 1;
    return reportFindItem(words[first]);
}

namespace {

// With the radius option and 2 decimals, a diameter of 10 gives "10.00 R5.00".
std::wstring diameterCell(const ReportEntry& entry, const ReportSelection& selection)
{
    std::wstring cell = fixed(entry.diameter, selection.decimals);
    if (selection.options & kReportOptionDiameterWithRadius)
        cell += L" R" + fixed(entry.diameter / 2.0, selection.decimals);
    return cell;
}

// The cutting feed per minute, or per revolution of the spindle speed in force (none on the
// total row, whose rows ran at different speeds, nor without a speed).
std::wstring feedCell(const ReportEntry& entry, bool total, const ReportSelection& selection)
{
    const ReportFigures& f = entry.figures;
    // An average over the entry: 500 mm cut in 0.5 min is 1000 mm/min, which at 2000 turns per
    // minute becomes 0.5 mm/rev below. Without cutting time it is 0.
    const double perMinute = f.cutTime > 0.0 ? f.cutLength / f.cutTime : 0.0;
    if (!(selection.options & kReportOptionFeedPerRev))
        return fixed(perMinute, selection.decimals);
    if (total || entry.spindleSpeed <= 0.0)
        return L"";
    return fixed(perMinute / entry.spindleSpeed, selection.decimals);
}

} // namespace

// Tests the same option bit as feedCell, so heading and figures change unit together. The item
// must be a valid index of reportItems(), as it is not checked here.
std::wstring reportItemHeading(int item, const ReportSelection& selection)
{
    const bool plainFeed = !(selection.options & kReportOptionFeedPerRev);
    return item == kItemFeed && !plainFeed ? L"F(mm/rev)" : reportItems()[item].heading;
}

// Row 0 blanks what belongs to a single entry and keeps the figures that are sums or derived from
// sums. The switch uses the customer numbering, so in the plain variant items 30 and 31 are raised
// by 3 to reach the process cases.
std::wstring reportItemCell(int item, const ReportEntry& entry, int row, const ReportSelection& selection)
{
    const int decimals = selection.decimals;
    const ReportFigures& f = entry.figures;
    const bool total = row == 0;
    // the plain list has no customer items before its process items
    if (!variant().customer && item >= kItemRapidClock)
        item += kItemProcessName - kItemRapidClock;
    switch (item) {
    case kItemNo: return total ? L"Total" : std::to_wstring(row);
    case kItemTool: return total ? L"" : toolList(entry.tools);
    case kItemName: return total ? L"" : entry.toolName;
    case kItemDiameter: return total || !entry.toolKnown ? L"" : diameterCell(entry, selection);
    case kItemH: return total ? L"" : std::to_wstring(entry.lengthOffset);
    case kItemRapidTime: return fixed(f.rapidTime, decimals);
    case kItemCutTime: return fixed(f.cutTime, decimals);
    case kItemOtherTime: return fixed(f.otherTime, decimals);
    case kItemTotalTime: return fixed(f.rapidTime + f.cutTime + f.otherTime, decimals);
    case kItemRapidLength: return fixed(f.rapidLength, decimals);
    case kItemCutLength: return fixed(f.cutLength, decimals);
    case kItemFeed: return feedCell(entry, total, selection);
    case kItemSpeed: return total ? L"" : fixed(entry.spindleSpeed, 0);
    case kItemToolChanges: return std::to_wstring(f.toolChanges);
    case kItemProcess: return total ? L"" : std::to_wstring(entry.process);
    case kItemOpenedBy: return total ? L"" : openedBy(entry.kind);
    // The emptiness test has to come first, because front() and back() are undefined on an empty
    // list.
    case kItemFirstTool: return total || entry.tools.empty() ? L"" : L"T" + std::to_wstring(entry.tools.front());
    case kItemLastTool: return total || entry.tools.empty() ? L"" : L"T" + std::to_wstring(entry.tools.back());
    case kItemToolCount: return total ? L"" : std::to_wstring(distinctTools(entry.tools));
    case kItemRadius: return total || !entry.toolKnown ? L"" : fixed(entry.diameter / 2.0, decimals);
    case kItemTotalLength: return fixed(f.rapidLength + f.cutLength, decimals);
    case kItemRapidFeed: return fixed(f.rapidTime > 0.0 ? f.rapidLength / f.rapidTime : 0.0, decimals);
    case kItemRapidShare: return share(f.rapidTime, f, decimals);
    case kItemCutShare: return share(f.cutTime, f, decimals);
    case kItemOtherShare: return share(f.otherTime, f, decimals);
    case kItemTotalSeconds: return fixed((f.rapidTime + f.cutTime + f.otherTime) * 60.0, decimals);
    case kItemCutSeconds: return fixed(f.cutTime * 60.0, decimals);
    case kItemRapidSeconds: return fixed(f.rapidTime * 60.0, decimals);
    case kItemOtherSeconds: return fixed(f.otherTime * 60.0, decimals);
    case kItemCutClock: return clock(f.cutTime);
    case kItemRapidClock: return clock(f.rapidTime);
    case kItemTotalClock: return clock(f.rapidTime + f.cutTime + f.otherTime);
    case kItemProcessName: return total ? L"" : entry.processName;
    case kItemProcessComment: return total ? L"" : entry.processComment;
    case kItemRemark:
    default: return L"";
    }
}

// Creates the kind's selection with the default columns on first request. The reference stays
// valid when other kinds are added, since map nodes do not move, and changes made through it last.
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
    // Default selections hold 35 positions, but the plain variant has 32 items; cutting the rest
    // off keeps the returned numbers valid indexes of reportItems().
    positions.resize(std::min(positions.size(), reportItems().size()));
    return itemsInColumnOrder(positions);
}

std::vector<int> itemsInColumnOrder(const std::vector<int>& positions)
{
    std::vector<std::pair<int, int>> shown; // position, item
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] >= 0)
            shown.emplace_back(positions[i], static_cast<int>(i));
    // Pairs compare by position and then by item, so positions 2, -1, 0, 0 give items 2, 3, 0.
    // Positions only rank the columns; gaps between them do not matter.
    std::stable_sort(shown.begin(), shown.end());
    std::vector<int> items;
    for (const auto& [position, item] : shown)
        items.push_back(item);
    return items;
}

bool sameItemName(const std::wstring& a, const std::wstring& b) { return lower(a) == lower(b); }
