// Each work's resolution is its tile size across the diagonal with a margin; a tool whose
// diameter or cutting edge is below it is reported with the names of those works.
#include "work/tool_resolution_check.h"

#include <array>
#include <string>
#include <vector>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "gui_work.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "sl_bass.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "tools/cut_warnings.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"

namespace {

// The diagonal of a square tile is 1.414 times its side; with the margin the factor is about
// 1.697, so a stock resolution of 0.5 gives a limit of about 0.849.
constexpr double kDiagonalMargin = 1.4142135623730951 * 1.2;
constexpr double kZero = 1e-10;
constexpr size_t kListChars = 512;
constexpr int32_t kCheckFunction = 0x1D1;

double resolutionOf(int32_t work)
{
    // Without a resolution slot the limit is 0, which exceeds no diameter or edge length, so the
    // work is not listed.
    const auto resolution = stkSlots().stockResolution;
    if (work < 0 || !resolution)
        return 0.0;
    return resolution(work) * kDiagonalMargin;
}

double toolDiameter(const tagToolList& tool)
{
    // A user-defined tool, or a taper without a diameter of its own, is measured by its largest
    // edge diameter.
    if (tool.kind == kToolUserDef || ((tool.kind == kToolTapered || tool.kind == kToolFlatTaper) && tool.dia < kZero))
        return tool.GetMaxEdgeDia(false);
    return tool.dia;
}

bool isHoleTool(int32_t kind) { return kind == kToolTap || kind == kToolBore || kind == kToolDrill; }

void append(std::wstring& list, const wchar_t* name)
{
    // A name that would take the list past 512 characters is dropped whole, separator included; a
    // shorter one after it may still fit.
    std::wstring next = list.empty() ? name : list + L" , " + name;
    if (next.size() <= kListChars)
        list = std::move(next);
}

void reportList(long code, int toolNumber, const std::wstring& list, int32_t site)
{
    if (list.empty())
        return;
    const std::wstring text = toolDetailText(toolNumber) + L" / " + list;
    msgReport(code, 0, msgLocation(kCheckFunction, site), 0, text.c_str());
}

// The tool numbers each channel mounted since the last reset, in first-use order.
struct UsedTools {
    std::array<std::vector<int32_t>, kToolChannels> numbers;
    bool checkPending = false;
};

UsedTools& usedTools()
{
    static UsedTools used;
    return used;
}

void noteUsedTool(long channel, int32_t number)
{
    if (channel < 0 || channel >= kToolChannels)
        return;
    std::vector<int32_t>& list = usedTools().numbers[static_cast<size_t>(channel)];
    // A number already listed is not added again, so the reset check takes each tool once per
    // channel.
    for (int32_t n : list)
        if (n == number)
            return;
    list.push_back(number);
}

} // namespace

void wrkCheckMillToolsForStock(const tagToolList* tool, bool asError)
{
    if (!tool || !tool->IsMillTool())
        return;
    const double diameter = toolDiameter(*tool);
    std::wstring tooThin, edgeTooShort;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
        const double a = resolutionOf(work->id);
        if (a > diameter)
            append(tooThin, work->name);
        // Hole tools are spared the edge test, and a length of practically zero counts as not
        // given. With a limit of 0.849, a mill of diameter 0.8 and edge length 0.5 puts the work
        // on both lists.
        if (!isHoleTool(tool->kind) && tool->edgeLength > kZero && a > tool->edgeLength)
            append(edgeTooShort, work->name);
    });
    reportList(asError ? kMsgToolFinerThanStock : kMsgToolFinerThanStockWarn, tool->number, tooThin, 1);
    reportList(asError ? kMsgEdgeShorterThanStock : kMsgEdgeShorterThanStockWarn, tool->number, edgeTooShort, 2);
}

void wrkCheckLoadedToolForStock(const tagToolList* tool)
{
    // The number is noted before the mode and run kind are tested, so a tool loaded in a pre-scan
    // is still there for the check at the reset.
    if (tool)
        noteUsedTool(toolChannelOfPath(ncCurrentPath()), tool->number);
    const int32_t kind = engRunState().runKind;
    if (!(engState().ncEngineModeFlags & kModeMaskTileStock) || kind == kRunPreScan)
        return;
    wrkCheckMillToolsForStock(tool, kind != kRunContinuous && kind != kRunSingleBlock);
}
void wrkRequestUsedToolCheck() { usedTools().checkPending = true; }
void toolCheckMagazinesAtReset()
{
    UsedTools& used = usedTools();
    // Outside tile mode the request stays pending and is met at a later reset that finds tile mode
    // on.
    if (used.checkPending && (engState().ncEngineModeFlags & kModeMaskTileStock)) {
        for (int channel = 0; channel < kToolChannels; ++channel) {
            tagToolMagazine* magazine = toolChannelRecord(channel).magazine;
            // Only numbers were kept, so each tool is looked up again in the channel's present
            // magazine; one no longer found there is passed over.
            for (int32_t number : used.numbers[static_cast<size_t>(channel)])
                if (const tagToolList* tool = magazine ? txlExistToolList(magazine, number, L'T') : nullptr)
                    wrkCheckMillToolsForStock(tool, true);
        }
        used.checkPending = false;
    }
}
void wrkFreeUsedToolLists()
{
    // Only the numbers go; a pending request outlives the lists.
    for (std::vector<int32_t>& list : usedTools().numbers)
        list.clear();
}
void guiSetMinToolDia() { wrkRequestUsedToolCheck(); }
