// The NC status views: the shown status items of a channel in their order, with the texts
// the items' sources wrote at the last refresh.
#include "gui_status.h"

#include "core/controller_select.h"
#include "core/engine_lock.h"
#include "core/macro_value_record.h"
#include "core/program_text.h"
#include "core/status_items.h"
#include "handlers/report_state.h"
#include "macro/macro_syntax.h"
#include "motion/motion_state.h"
#include "ncdata/nc_status_items.h"

#include <algorithm>
#include <bit>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>
#include "core/engine_status.h"

namespace {

// The marks are read through a byte pointer: its bit 0 must be the change mark.
static_assert(std::endian::native == std::endian::little);

// The window reads the view's texts after the lock is released while a run may rewrite
// the items' own: the view points into copies that only the next look at it replaces.
struct StatusView {
    bool open = false;
    std::vector<std::wstring> names, values;
    std::vector<tagStatTarvexItem> items;
    tagStatTarvex view{};
};

StatusView& statusView()
{
    static StatusView v;
    return v;
}

// A macro item's variable as the selected controller reads it; false when the number text
// is no variable number or the variable holds no number.
bool readMacroVariable(const std::wstring& number, double* value)
{
    wchar_t* end = nullptr;
    const long variable = std::wcstol(number.c_str(), &end, 10);
    if (number.empty() || end == number.c_str() || *end != 0)
        return false;
    vardats v;
    cncReadVariable(&v, variable);
    if (v.kind != 1)
        return false;
    *value = v.value;
    return true;
}

// The time item shows what the run has taken so far, as the run's report counts it.
double runMinutes()
{
    const ReportFigures f = reportRunFiguresNow();
    return f.rapidTime + f.cutTime + f.otherTime;
}

// Only the first channel has status items.
StatusRecord* channelItems(long channel) { return channel == 0 ? statItems() : nullptr; }

} // namespace

long guiStatNC_CreateView(long channel)
{
    CEngineLockGuard lock;
    StatusRecord* status = channelItems(channel);
    if (!status)
        return kEngFailed;
    status->source = ncStatusItemSource;
    ncStatusInputs().readVariable = readMacroVariable;
    ncStatusInputs().runMinutes = runMinutes;
    statusView().open = true;
    return 0;
}

const tagStatTarvex* guiStatNC_GetView(long channel)
{
    CEngineLockGuard lock;
    StatusView& v = statusView();
    const StatusRecord* status = channelItems(channel);
    if (!status || !v.open || status->source != ncStatusItemSource) // a restarted engine has new items
        return nullptr;
    std::vector<const StatusItem*> shown;
    for (const StatusItem& item : status->items)
        if ((item.flags & kItemShown) && item.order >= 0)
            shown.push_back(&item);
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->order < b->order; });
    v.names.clear();
    v.values.clear();
    for (const StatusItem* item : shown) {
        v.names.push_back(item->label);
        v.values.push_back(item->text);
    }
    v.items.clear();
    for (size_t i = 0; i < shown.size(); ++i)
        v.items.push_back({shown[i]->def->key, v.names[i].c_str(), v.values[i].c_str(),
                           reinterpret_cast<const uint8_t*>(&shown[i]->flags)});
    v.view = {static_cast<int32_t>(v.items.size()), v.items.data()};
    return &v.view;
}

void guiStatNC_DestroyView(long channel)
{
    CEngineLockGuard lock;
    StatusRecord* status = channelItems(channel);
    if (!status || !statusView().open)
        return;
    status->source = nullptr;
    statusView() = {};
}

long guiStatNC_GetStatusLine(wchar_t* out, long chars)
{
    if (!out || chars <= 0)
        return kEngFailed;
    out[0] = 0;
    CEngineLockGuard lock;
    const StatusRecord* status = statItems();
    if (!status)
        return kEngFailed;
    std::wstring line;
    const auto add = [&line](const std::wstring& text) {
        if (text.empty())
            return;
        if (!line.empty())
            line += L"  ";
        line += text;
    };
    // where the tool's tip stands, in machine coordinates; a diameter axis reads as the
    // diameter, as the status list and the program give it
    const txpos at = motPathMotion().lastPosition;
    const StatusPositionSource& xAxis = ncStatusInputs().axes[kStatX];
    const double x = xAxis.diameter && (*xAxis.diameter & 1) ? 2 * at.x : at.x;
    wchar_t position[96];
    std::swprintf(position, std::size(position), L"X %.3f  Y %.3f  Z %.3f", x, at.y, at.z);
    add(position);
    for (const StatusItem& item : status->items) {
        const int32_t key = item.def ? item.def->key : -1;
        if ((key == kStatTool || key == kStatFeedRate) && (item.flags & kItemShown))
            add(item.text);
    }
    if (!prgIsEmpty())
        add(prgBlockTextAt(prgCurrentBlockText(), static_cast<size_t>(chars)));
    const size_t n = std::min(line.size(), static_cast<size_t>(chars - 1));
    std::wmemcpy(out, line.c_str(), n);
    out[n] = 0;
    return static_cast<long>(n);
}

void guiStatNC_RenameMacroView(long channel)
{
    CEngineLockGuard lock;
    if (!channelItems(channel))
        return;
    // numbered variables are written with the controller's letter (#100, V100); a controller
    // of named variables keeps its letter in the prefix text
    const tagMacroSyntax& syntax = macroDialectSlots();
    const wchar_t letter = syntax.variablePrefix ? syntax.variablePrefix : syntax.prefixText[0];
    statRenameMacroItems(letter ? std::wstring(1, letter) : std::wstring());
}
