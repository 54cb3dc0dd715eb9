// The tool-path display filter and its exported calls.
#include "view/tool_path_filter.h"

#include "core/engine_lock.h"
#include "gui_view.h"
#include "view/tool_path.h"
#include "drawing/tool_path_records.h"
#include "drawing/view_postures.h"

#include <algorithm>
#include "core/engine_status.h"

namespace {

bool holds(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Each stored entry of categories 4 to 32 is a single-bit mask, so a step matches as soon as one
// of its bits equals one entry.
bool holdsAnyBit(const std::vector<int32_t>& list, uint32_t bits)
{
    return std::any_of(list.begin(), list.end(), [bits](int32_t v) { return (static_cast<uint32_t>(v) & bits) != 0; });
}

postures* currentView() { return viewSlot(viewActiveNumber()); }

} // namespace

// Only an exact single category bit gives an index: 8 gives 3, while 127, 128 or a sum such as 3
// gives kEngFailed, which callers detect as a negative list.
int toolPathFilterList(long category)
{
    for (int i = 0; i < kToolPathFilterCategories; ++i)
        if (category == (1L << i))
            return i;
    return kEngFailed;
}

void toolPathFilterSet(ToolPathDisplayFilter& filter, bool show, const std::vector<int32_t>& values, long category)
{
    const int list = toolPathFilterList(category);
    if (category != kFilterCategoryNone && category != kFilterCategoryNoneAlt && list >= 0)
        filter.mask &= ~(1u << list);
    if (show) {
        for (std::vector<int32_t>& hidden : filter.hidden)
            hidden.clear();
        // Showing ignores the category: every list is emptied and the category bits are set again,
        // so the bit cleared above comes back too.
        filter.mask = (filter.mask & kFilterKeptBit) | kFilterCategoryBits;
        filter.flags |= kFilterDrawsRapids;
        return;
    }
    // From here on it is a hide. With 127, 128 or an unknown category only this bit changes, so
    // the lists filled earlier apply again as they stand.
    filter.mask |= kFilterInForce;
    if (list < 0)
        return;
    std::vector<int32_t>& hidden = filter.hidden[static_cast<size_t>(list)];
    // The new values replace the category's old ones, they are not added; an empty list therefore
    // unhides the category.
    hidden.clear();
    for (int32_t value : values) {
        // Tool and work-coordinate numbers are kept as they are, the other categories as bits:
        // plane 2 is stored as 4. Values outside 0 to 30 are dropped, which keeps the sign bit of
        // the entry clear.
        if (list < 2)
            hidden.push_back(value);
        else if (value >= 0 && value < 31)
            hidden.push_back(static_cast<int32_t>(1u << value));
    }
    if (category == 8) {
        // Looks in values, not in hidden, because hidden already holds kPathRapid as the bit 1.
        if (holds(values, kPathRapid))
            filter.flags &= ~kFilterDrawsRapids;
        else
            filter.flags |= kFilterDrawsRapids;
    }
}

bool toolPathFilterShows(const ToolPathDisplayFilter& filter, const ToolPathPoint& step)
{
    if ((filter.mask & kFilterInForce) == 0)
        return true;
    const auto& h = filter.hidden;
    if (holds(h[0], step.tool) || holds(h[1], step.workCoord))
        return false;
    // Steps off an arc have plane -1, which must not reach the shift. Equality is enough here as
    // both sides have one bit: plane 1 is looked up as 2.
    if (step.plane >= 0 && holds(h[2], static_cast<int32_t>(1u << step.plane)))
        return false;
    return !holdsAnyBit(h[3], step.motionBits) && !holdsAnyBit(h[4], step.motionBits) &&
           !holdsAnyBit(h[5], step.motionBits);
}

bool toolPathStepHasValue(const ToolPathPoint& step, long category, int32_t value)
{
    switch (category) {
    case 1: return step.tool == value;
    case 2: return step.workCoord == value;
    case 4: return step.plane == value;
    default: break;
    }
    // Here value is a bit number, not a mask, and must fit the 16 bits of motionBits; a list index
    // above 2 means category 8, 16 or 32.
    return toolPathFilterList(category) > 2 && value >= 0 && value < 16 && (step.motionBits & (1u << value)) != 0;
}

long guiHighlightToolPathOf(long category, long value)
{
    CEngineLockGuard lock;
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t firstStep = 0; // as the tool-path layer counts: a block repeats the last point before it
    viewForEachToolPathBlock([&](const ToolPathBlock& block) {
        // Point 0 repeats the previous block's last point, so counting it would number that step
        // twice. After a first block of 5 points (steps 1 to 4), firstStep is 4 and the next
        // block's point 1 is step 5.
        for (size_t i = 1; i < block.points.size(); ++i) {
            if (!toolPathStepHasValue(block.points[i], category, static_cast<int32_t>(value)))
                continue;
            const size_t step = firstStep + i;
            // Ranges are half-open, so a matching step equal to the last end extends that range,
            // also across a block border; steps 3, 4 and 7 give [3,5) and [7,8).
            if (!ranges.empty() && ranges.back().second == step)
                ++ranges.back().second;
            else
                ranges.emplace_back(step, step + 1);
        }
        firstStep += block.points.empty() ? 0 : block.points.size() - 1;
    });
    // Must be read before ranges is moved from in the next statement.
    const long found = ranges.empty() ? 0 : 1;
    viewHighlightToolPathSteps(std::move(ranges));
    return found;
}

// Hands out the view's own filter, not a copy, and takes no lock itself, unlike the gui calls
// below.
const ToolPathDisplayFilter* viewCurrentToolPathFilter()
{
    const postures* view = currentView();
    return view ? &view->toolPathFilter : nullptr;
}

// Each output may be null and is then skipped; lists, when given, must have room for all six
// categories.
long guiGetPostureValue(std::vector<int32_t> lists[6], long* flags, long* state)
{
    CEngineLockGuard lock;
    const postures* view = currentView();
    if (!view)
        return kEngFailed;
    if (lists)
        for (int i = 0; i < kToolPathFilterCategories; ++i)
            lists[i] = view->toolPathFilter.hidden[static_cast<size_t>(i)];
    if (flags)
        *flags = static_cast<long>(view->toolPathFilter.flags);
    if (state)
        *state = static_cast<long>(view->display[0]);
    return 0;
}

long guiSetPostureValue(long show, const std::vector<int32_t>* values, long category)
{
    CEngineLockGuard lock;
    postures* view = currentView();
    if (!view)
        return kEngFailed;
    static const std::vector<int32_t> none;
    // Null values count as an empty list, so hiding with null empties the category's list.
    toolPathFilterSet(view->toolPathFilter, show != 0, values ? *values : none, category);
    return 0;
}

void guiClearPostureValue(long number)
{
    CEngineLockGuard lock;
    // Goes over the slot table directly, so slots without an open view are reset too. A negative
    // number resets every slot; one past the last matches none.
    for (long n = 0; n <= kViewLastNumber; ++n)
        if (number < 0 || n == number)
            viewSlotTable()[static_cast<size_t>(n)].toolPathFilter = ToolPathDisplayFilter{};
}

long guiDeleteToolPath()
{
    CEngineLockGuard lock;
    viewHighlightToolPathSteps({});
    viewResetToolPath();
    viewResetToolPathRecords();
    return 0;
}
