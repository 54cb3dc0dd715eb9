// The entry of the grid stock's thickness check: its proposed and its accepted thickness.
#include "gridstock/thickness_entry.h"

#include <cmath>
#include <cwchar>

#include "core/message_list.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_thicken.h"
#include "gui_work.h"

namespace {

// A thickness within this of a limit counts as on it: 0.5 on a 0.5 cell passes.
constexpr double kThickTolerance = 1e-10;
constexpr double kProposedCells = 10;
constexpr double kMostCells = 100;
constexpr long kMsgThickFailed = -3910;
constexpr int32_t kFnThickEntry = 0x120;
constexpr int32_t kFnThickReport = 0x151;

} // namespace

double& grdThicknessSetting()
{
    static double thickness = 0;
    return thickness;
}

long guiEnthickModel()
{
    if (grdModel().mode != 0 && grdModel().thickness > 0) {
        // a grown model grown again would offset the offset, not the work
        msgSetCauseLocation(msgLocation(kFnThickEntry, 1));
        msgReport(kMsgThickFailed, kMsgModelCompBadValue, msgLocation(kFnThickReport, 1), kMsgNoBlockPosition);
        return kMsgModelCompBadValue;
    }
    grdThicknessSetting() = kProposedCells * grdModel().cellSize;
    return 0;
}

long grdCheckThickness(double thickness, double cellSize)
{
    if (thickness < 0 || std::isnan(thickness))
        return kThickErrNegative;
    if (cellSize - thickness > kThickTolerance)
        return kThickErrBelowCell;
    if (thickness - kMostCells * cellSize > kThickTolerance)
        return kThickErrAboveLimit;
    return 0;
}

double guiGetThickSetting() { return grdThicknessSetting(); }

void guiSetThickSetting(double thickness) { grdThicknessSetting() = thickness; }

long guiDoThick(const wchar_t* path)
{
    const double thickness = grdThicknessSetting();
    if (const long refused = grdCheckThickness(thickness, grdModel().cellSize)) {
        // nothing changes, and whoever asked (a dialog, a batch line) hears why
        const int site = refused == kThickErrNegative ? 2 : refused == kThickErrBelowCell ? 3 : 4;
        msgSetCauseLocation(msgLocation(kFnThickEntry, site));
        wchar_t detail[96];
        std::swprintf(detail, 96, L"%g mm on a grid of %g mm cells", thickness, grdModel().cellSize);
        ncSetErrorText(detail);
        msgReport(kMsgThickFailed, refused, msgLocation(kFnThickReport, 3), kMsgNoBlockPosition);
        return refused;
    }
    // the grown grid replaces work 0's stock; the user keeps it under the path given
    const long result = wrkThickenStock(path, thickness);
    if (result < 0)
        msgReport(kMsgThickFailed, result, msgLocation(kFnThickReport, 2), kMsgNoBlockPosition);
    return result;
}
