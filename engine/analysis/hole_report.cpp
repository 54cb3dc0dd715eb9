// The hole-check report's columns: each item's text for one process of a hole.
#include "analysis/hole_report.h"

#include "analysis/report_items.h"
#include "tx_format.h"
#include "core/engine_status.h"

namespace {

// Builds the hole-check report as rows of text, one row for each process of a hole under a heading
// row. An item's number is its index in kItems, its case in cell() and its index in the positions
// that holeReportPositions() hands out. A caller finds an item by name with holeFindReportItem,
// changes its column through that shared vector, and holeReportRows then reads the vector to
// choose and order the cells.
enum Item {
    kItemNo, kItemX, kItemY, kItemZ, kItemI, kItemJ, kItemK, kItemWork, kItemProcess, kItemTool,
    kItemToolName, kItemCycle, kItemZLevel, kItemRLevel, kItemFeed, kItemSpeed,
};

// The order must match the Item enum, since cell() switches on the index into this table. A new
// item needs the same place in both, or its heading would stand over another item's value.
const std::vector<HoleReportItem> kItems = {
    {L"No", L"No"},           {L"X", L"X"},
    {L"Y", L"Y"},             {L"Z", L"Z"},
    {L"I", L"I"},             {L"J", L"J"},
    {L"K", L"K"},             {L"Work", L"Work"},
    {L"Process", L"Process"}, {L"Tool", L"Tool"},
    {L"ToolName", L"Tool name"}, {L"Cycle", L"Cycle"},
    {L"ZLevel", L"Z level"},  {L"RLevel", L"R level"},
    {L"F", L"F"},             {L"S", L"S"},
};

// Adding 0.0 turns a negative zero into a plain zero, so that it prints as 0.0000 without a minus
// sign.
std::wstring number(double v) { return TxFormatString(L"%.4f", v + 0.0); }
std::wstring whole(long v) { return TxFormatString(L"%ld", v); }

// Item i starts in column i, so the first report follows the table's order.
std::vector<int> allShown()
{
    std::vector<int> positions;
    for (size_t i = 0; i < kItems.size(); ++i)
        positions.push_back(static_cast<int>(i));
    return positions;
}

std::wstring cell(int item, const HoleRecord& hole, size_t index)
{
    const HoleProcess& p = hole.processes[index];
    switch (item) {
    case kItemNo: return whole(hole.id);
    case kItemX: return number(HoleList::WorkEntrance(hole).x);
    case kItemY: return number(HoleList::WorkEntrance(hole).y);
    case kItemZ: return number(HoleList::WorkEntrance(hole).z);
    case kItemI: return number(hole.direction.x);
    case kItemJ: return number(hole.direction.y);
    case kItemK: return number(hole.direction.z);
    // The record's default of -1 stands for no work coordinate and leaves the cell empty.
    case kItemWork: return hole.workCoord >= 0 ? whole(hole.workCoord) : L"";
    case kItemProcess: return whole(static_cast<long>(index + 1));
    case kItemTool: return L"T" + whole(p.toolNumber);
    case kItemToolName: return p.toolName;
    case kItemCycle: return p.cycleText;
    case kItemZLevel: return number(p.zLevel);
    case kItemRLevel: return number(p.rLevel);
    case kItemFeed: return number(p.feed);
    case kItemSpeed: return number(p.spindleSpeed);
    default: return L"";
    }
}

} // namespace

const std::vector<HoleReportItem>& holeReportItems() { return kItems; }

int holeFindReportItem(const std::wstring& name)
{
    for (size_t i = 0; i < kItems.size(); ++i)
        if (sameItemName(kItems[i].name, name))
            return static_cast<int>(i);
    return kNoIndex;
}

// Handed out by reference: a change to it stays for later reports. The defaults are filled in on
// the first call.
std::vector<int>& holeReportPositions()
{
    static std::vector<int> positions = allShown();
    return positions;
}

std::vector<CsvRow> holeReportRows(const std::vector<HoleRecord>& holes)
{
    const std::vector<int> items = itemsInColumnOrder(holeReportPositions());
    // The heading row is there even without holes. Two holes with 2 and 1 processes give 4 rows,
    // and a hole without processes adds none.
    std::vector<CsvRow> rows(1);
    for (const int item : items)
        rows[0].push_back(kItems[item].heading);
    for (const HoleRecord& hole : holes)
        for (size_t i = 0; i < hole.processes.size(); ++i) {
            CsvRow row;
            for (const int item : items)
                row.push_back(cell(item, hole, i));
            rows.push_back(std::move(row));
        }
    return rows;
}
