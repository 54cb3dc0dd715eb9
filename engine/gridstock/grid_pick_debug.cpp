// The debug pick of the grid stocks: the raw words of the 3-axis cell and the spans of the
// 5-axis cell under the last pick, for the developer's pick-debug dialogs.
#include "gui_pick_debug.h"

#include <algorithm>
#include <memory>

#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_image.h"
#include "gridstock/grid_model.h"

namespace {

constexpr uint16_t kLowFive = 0x1F;

// The picked cell of a grid of the mode; false without one.
bool pickedCell(int32_t mode, int32_t* column, int32_t* row)
{
    const GridStock& g = grdModel();
    return g.mode == mode && gridLastPickedCell(column, row) && *column >= 0 && *row >= 0 && *column <= g.nx &&
           *row <= g.ny;
}

// The spans of the picked cell of the 5-axis grid; count -1 without one.
struct PickedStack {
    int32_t column = 0, row = 0, count = -1;
    std::unique_ptr<CellSpan[]> spans;
};

PickedStack pickedStack()
{
    PickedStack s;
    if (!pickedCell(kGridMode5Axis, &s.column, &s.row))
        return s;
    s.spans = std::make_unique<CellSpan[]>(kMaxCellSpans);
    CellRecord hit{};
    s.count = std::max(gridGetCellStack(s.column, s.row, s.spans.get(), &hit), 0);
    return s;
}

} // namespace

long guiGetPickDebug3(tagGUIPackParams* pack)
{
    CEngineLockGuard lock;
    int32_t column = 0, row = 0;
    if (!pack || !pickedCell(kGridMode3Axis, &column, &row))
        return kEngFailed;
    const GridStock& g = grdModel();
    const GridCell3& cell = g.cells[static_cast<size_t>(column) + static_cast<size_t>(row) * g.rowLength];
    pack->ints[0] = column, pack->ints[1] = row;
    pack->ints[2] = cell.height;
    pack->ints[3] = cell.height & kGridHeightBits;
    pack->flags[0] = static_cast<int16_t>(cell.top), pack->flags[1] = static_cast<int16_t>(cell.mark);
    pack->flags[2] = static_cast<int16_t>(cell.top & kLowFive);
    pack->flags[3] = static_cast<int16_t>(cell.mark & kLowFive);
    return 0;
}

long guiGetPickCntDebug5()
{
    CEngineLockGuard lock;
    return std::max(pickedStack().count, 0);
}

long guiGetPickDebug5(long entry, tagGUIPackParams* pack)
{
    CEngineLockGuard lock;
    const PickedStack s = pickedStack();
    if (!pack || entry < 0 || entry >= s.count)
        return kEngFailed;
    const CellSpan& span = s.spans[static_cast<size_t>(entry)];
    pack->ints[0] = s.column, pack->ints[1] = s.row;
    pack->ints[2] = span.state;
    pack->ints[3] = s.column + s.row * grdModel().rowLength + 1;
    const uint16_t values[5] = {span.top, span.bottom, span.topAttr, span.bottomAttr, span.sideAttr};
    for (int k = 0; k < 5; ++k)
        pack->ints[4 + k] = values[k];
    for (int k = 0; k < 3; ++k) {
        pack->flags[2 * k] = static_cast<int16_t>(values[2 + k] >> 8);
        pack->flags[2 * k + 1] = static_cast<int16_t>(values[2 + k] & kLowFive);
    }
    return 0;
}

