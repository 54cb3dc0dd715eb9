// The hole report's exports: its item block and the holes of the last run one by one.
#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "analysis/hole_check.h"
#include "analysis/hole_list.h"
#include "analysis/hole_report.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "gui_hole.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kHoleReportFunction = 0x1E3;
constexpr int kItemKindChosen = 1;
constexpr int kItemSlots = 32; // the block's text slots

void copyText(wchar_t* to, const std::wstring& text)
{
    std::wcsncpy(to, text.c_str(), kGuiTextChars - 1);
    to[kGuiTextChars - 1] = 0;
}

// Hole index of the filter as an index into the hole list; false when the filter is
// unknown or has no such hole.
bool holeOfFilter(long index, long filter, size_t* hole)
{
    std::vector<size_t> indices;
    if (!holeFilterIndices(filter, &indices) || index < 0 || static_cast<size_t>(index) >= indices.size())
        return false;
    *hole = indices[index];
    return true;
}

} // namespace

long guiGetHoleReportItem(tagGUIPackParams* items)
{
    if (!items)
        return kEngFailed;
    CEngineLockGuard guard;
    const std::vector<int>& positions = holeReportPositions();
    const int count = static_cast<int>(holeReportItems().size());
    items->leadInts[0] = items->leadInts[3] = items->leadInts[5] = count;
    for (int i = 0; i < count; ++i) {
        items->ints[i] = positions[i];
        items->flags[i] = kItemKindChosen;
        copyText(items->texts[i], holeReportItems()[i].name);
    }
    return 0;
}

long guiSetHoleReportItem(tagGUIPackParams* items)
{
    if (!items)
        return kEngFailed;
    CEngineLockGuard guard;
    std::vector<int> positions(holeReportItems().size(), -1);
    const int count = std::clamp(items->leadInts[0], 0, kItemSlots);
    for (int i = 0; i < count; ++i) {
        items->texts[i][kGuiTextChars - 1] = 0;
        const int item = holeFindReportItem(items->texts[i]);
        if (item < 0) {
            ncSetErrorText(items->texts[i]);
            msgReport(kMsgReportItemUnknown, 0, msgLocation(kHoleReportFunction, 2), kMsgNoBlockPosition);
        } else {
            positions[item] = items->ints[i] < 0 ? -1 : items->ints[i];
        }
    }
    holeReportPositions() = positions;
    return 0;
}

int guiGetHoleCount(long filter, long* count)
{
    if (!count)
        return kEngFailed;
    CEngineLockGuard guard;
    std::vector<size_t> indices;
    if (!holeFilterIndices(filter, &indices))
        return kEngFailed;
    *count = static_cast<long>(indices.size());
    return 0;
}

int guiGetHoleData(long index, long filter, tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard guard;
    size_t at = 0;
    if (!holeOfFilter(index, filter, &at))
        return kEngFailed;
    const HoleRecord& hole = holHoleList().Holes()[at];
    const txpos top = HoleList::WorkEntrance(hole);
    const double values[6] = {top.x, top.y, top.z, hole.direction.x, hole.direction.y, hole.direction.z};
    std::copy(values, values + 6, block->dbls);
    block->ints[0] = hole.workCoord;
    block->leadInts[3] = static_cast<int32_t>(hole.processes.size());
    const size_t named = std::min(hole.processes.size(), size_t{kItemSlots});
    for (size_t i = 0; i < named; ++i)
        copyText(block->texts[i], hole.processes[i].cycleText);
    return 0;
}

int guiSetCurHole(long index, long filter)
{
    CEngineLockGuard guard;
    size_t at = SIZE_MAX; // none
    const bool known = holeOfFilter(index, filter, &at);
    holHoleList().SetCurrent(known ? at : SIZE_MAX);
    return known ? 0 : kEngFailed;
}

int guiGetCurHoleIndex(long* index, long filter)
{
    if (!index)
        return kNoIndex;
    CEngineLockGuard guard;
    const HoleRecord* current = holHoleList().Current();
    std::vector<size_t> indices;
    if (!current || !holeFilterIndices(filter, &indices))
        return kNoIndex;
    const size_t at = static_cast<size_t>(current - holHoleList().Holes().data());
    const auto found = std::find(indices.begin(), indices.end(), at);
    if (found == indices.end())
        return kNoIndex;
    *index = static_cast<long>(found - indices.begin());
    return 0;
}

int guiGetHoleProcessCount(long* count)
{
    if (!count)
        return kEngFailed;
    CEngineLockGuard guard;
    const HoleRecord* hole = holHoleList().Current();
    *count = hole ? static_cast<long>(hole->processes.size()) : 0;
    return 0;
}

int guiGetHoleProcessData(long index, tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard guard;
    const HoleRecord* hole = holHoleList().Current();
    if (!hole || index < 0 || static_cast<size_t>(index) >= hole->processes.size())
        return kEngFailed;
    const HoleProcess& p = hole->processes[index];
    copyText(block->texts[0], p.toolName);
    copyText(block->texts[1], p.cycleText);
    const double values[4] = {p.feed, p.spindleSpeed, p.zLevel, p.rLevel};
    std::copy(values, values + 4, block->dbls);
    block->ints[0] = static_cast<int32_t>(index + 1); // numbered as the hole report numbers it
    block->ints[2] = p.toolNumber;
    return 0;
}
