// The model comparison of the 3-axis height grid against a design grid work file.
#include "gridstock/grid_model_comp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "analysis/model_comp_design.h"
#include "analysis/turn_compare_settings.h"
#include "core/message_list.h"
#include "gridstock/grid_header_fields.h"
#include "gridstock/grid_image.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_stock_slots.h"
#include "gridstock/grid_work_file.h"
#include "gui_modelcomp.h"
#include "plat_text.h"
#include "work/work_file.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kGridCompFunction = 0x1F1;
constexpr long kMsgUncutTooLarge = -3104;
constexpr long kMsgGougeTooLarge = -3105;
// The tolerances as multiples of the grid's precision: the defaults and the largest taken.
constexpr double kDefaultGougeCells = 0.2, kDefaultUncutCells = 2, kMostGougeCells = 0.5, kMostUncutCells = 5;
// Slack in millimetres on the tolerance tests and limits below, so that rounding alone never puts
// a value that sits on a limit beyond it.
constexpr double kTolerance = 1e-10;
// A design grid larger than this is refused rather than read (it could not be the stock's).
constexpr int64_t kMostDesignBytes = int64_t{1} << 30;

// Reports the code and gives back the failure value, so callers can return it directly. The site
// number tells the calls apart; a detail, usually a path, is set as error text before the message
// goes out.
long refuse(long code, int site, const std::wstring& detail = {})
{
    if (!detail.empty())
        ncSetErrorText(detail.c_str());
    msgReport(code, 0, msgLocation(kGridCompFunction, site), kMsgNoBlockPosition);
    return kEngFailed;
}

double precision() { return grdModel().cellSize; }
// A setting of 0 means the default, worked out from the current cell size at each call, so it
// follows the grid. With cells of 0.5 mm the default gouge is 0.1 mm and the default uncut 1 mm.
double gougeInForce() { return compGridState().gouge > 0 ? compGridState().gouge : kDefaultGougeCells * precision(); }
double uncutInForce() { return compGridState().uncut > 0 ? compGridState().uncut : kDefaultUncutCells * precision(); }

// The header supplies only layout, scales and origin; compareCells takes the design's heights from
// the cells here, not from the header's own array.
struct DesignGrid {
    GridStock header;
    std::string date; // the design file's stamp
    std::vector<GridCell3> cells;
};

// The design's grid as its work file holds it; false for anything but a current "SOLID3" body.
bool readDesign(const std::wstring& path, DesignGrid* out)
{
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "rb");
    if (!f)
        return false;
    bool ok = false;
    const long form = wrkCheckFileHeader(f, 0);
    GridHeaderBytes bytes{};
    // A form of 0 rewinds the file and parses the grid header from its first byte; a positive form
    // reads on from where the check stopped. The scales must be positive because heightOf divides
    // by hs and the cell lookup multiplies by sx.
    if (form >= 0 && (form != 0 || std::fseek(f, 0, SEEK_SET) == 0) &&
        std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size() && grdParseHeader(bytes, &out->header) == 0 &&
        out->header.mode == kGridMode3Axis && out->header.formatVersion == 1 && out->header.sx > 0 &&
        out->header.hs > 0) {
        // The length is capped at 64 because a stamp that fills its field has no terminating zero.
        out->date.assign(reinterpret_cast<const char*>(bytes.data()) + grid_header::kAtDate,
                         strnlen(reinterpret_cast<const char*>(bytes.data()) + grid_header::kAtDate, 64));
        const int64_t count = out->header.cellCount;
        // Formed in 64 bits so that the product of two file values cannot wrap. With 6-byte cells
        // the size limit admits at most 178,956,970 of them.
        const int64_t needed = static_cast<int64_t>(out->header.rowLength) * (out->header.ny + 1);
        if (count > 0 && count >= needed && count * static_cast<int64_t>(sizeof(GridCell3)) <= kMostDesignBytes) {
            try {
                out->cells.resize(static_cast<size_t>(count));
                // A short read counts as failure; the caller then returns without looking at the
                // partly filled cells.
                ok = std::fread(out->cells.data(), sizeof(GridCell3), out->cells.size(), f) == out->cells.size();
            } catch (const std::bad_alloc&) {
                ok = false;
            }
        }
    }
    std::fclose(f);
    return ok;
}

// The mask drops the protected bit, which would otherwise add 32768 units. A word of 0x8064 at 100
// units per millimetre lies 1 mm above originZ.
double heightOf(const GridStock& g, const GridCell3& c) { return g.originZ + (c.height & kGridHeightBits) / g.hs; }

// Each stock cell against the design cell nearest to it; cells outside the design are left out.
void compareCells(const GridStock& g, const DesignGrid& d, GridCompareState* s)
{
    const GridStock& h = d.header;
    // These starting values are what a cell outside the design keeps: no design height, and no
    // deviation counted.
    s->designHeights.assign(g.cells.size(), -1);
    s->deviations.assign(g.cells.size(), kCellWithinTolerance);
    for (int32_t iy = 0; iy <= g.ny; ++iy) {
        // Rows use sx too, since they are laid out at the X pitch. Stock row 3 at 2 cells per
        // millimetre from origin 0 lies at 1.5; a design starting at -1 with 4 cells per
        // millimetre gives row 10.
        const long dy = std::lround((g.originY + iy / g.sx - h.originY) * h.sx);
        if (dy < 0 || dy > h.ny)
            continue;
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            const long dx = std::lround((g.originX + ix / g.sx - h.originX) * h.sx);
            if (dx < 0 || dx > h.nx)
                continue;
            const size_t cell = static_cast<size_t>(iy) * g.rowLength + ix;
            const double stock = heightOf(g, g.cells[cell]);
            const double design = heightOf(h, d.cells[static_cast<size_t>(dy) * h.rowLength + dx]);
            const double above = stock - design;
            // A design surface below the stock's floor is stored as 0, so it cannot be mistaken
            // for the -1 of a missing cell. The deviation tests use the unclamped height.
            s->designHeights[cell] = static_cast<int32_t>(std::lround(std::max((design - g.originZ) * g.hs, 0.0)));
            // With a gouge tolerance of 0.2, a stock cell 0.3 below the design is gouged, while
            // one exactly 0.2 below is still within tolerance.
            if (-above - s->usedGouge > kTolerance) {
                ++s->gougeCells;
                s->gougeMax = std::max(s->gougeMax, -above);
                s->deviations[cell] = kCellGouged;
            } else if (above - s->usedUncut > kTolerance) {
                ++s->uncutCells;
                s->uncutMax = std::max(s->uncutMax, above);
                s->deviations[cell] = kCellUncut;
            }
        }
    }
}

// The grid holds a comparison result from now on: it names the design and its stamp (which a
// saved result is checked against when loaded again) and keeps the tolerances, so that the
// result is neither cut nor compared again.
void markCompared(GridStock& g, const std::wstring& designPath, const std::string& designDate, double gouge,
                  double uncut)
{
    const std::string path = platToUtf8(designPath);
    std::memset(g.referencePath, 0, sizeof g.referencePath);
    std::memset(g.referenceDate, 0, sizeof g.referenceDate);
    // At most 259 bytes are copied, so the last zero from the clearing above always ends the
    // string; a longer path is cut off.
    std::memcpy(g.referencePath, path.data(), std::min(path.size(), sizeof g.referencePath - 1));
    std::memcpy(g.referenceDate, designDate.data(), std::min(designDate.size(), sizeof g.referenceDate - 1));
    g.compareTolerances[0] = gouge;
    g.compareTolerances[1] = uncut;
}

} // namespace

GridCompareState& compGridState()
{
    static GridCompareState state;
    return state;
}

void compGridGetSettings(tagGUIPackParams* p)
{
    const GridCompareState& s = compGridState();
    std::wcsncpy(p->paths[0], s.designPath.c_str(), kGuiPathChars - 1);
    p->paths[0][kGuiPathChars - 1] = 0;
    p->dbls[0] = gougeInForce();
    p->dbls[3] = uncutInForce();
    p->dbls[6] = kMostUncutCells * precision();
    p->dbls[7] = kMostGougeCells * precision();
    p->flags[2] = s.present ? 1 : 0;
    p->dbls[8] = s.present ? s.usedUncut : 0;
    p->dbls[9] = s.present ? s.usedGouge : 0;
    // the stock keeps what it was compared with, so a loaded result is known as one too
    const GridStock& g = grdModel();
    p->flags[4] = g.referenceDate[0] != 0 ? 1 : 0;
    if (p->flags[4] && !s.present) {
        // markCompared stores gouge first and uncut second, so the indices cross here.
        p->dbls[8] = g.compareTolerances[1];
        p->dbls[9] = g.compareTolerances[0];
    }
}

bool compGridSetTolerances(const tagGUIPackParams& p)
{
    // Tested before the discard, so a refused call leaves the result and both settings alone. The
    // upper limits wait for compGridCompare because they depend on the grid's cell size.
    if (!std::isfinite(p.dbls[0]) || !std::isfinite(p.dbls[3]))
        return false;
    compGridDiscard();
    // A negative value becomes 0 and so selects the default.
    compGridState().gouge = std::max(p.dbls[0], 0.0);
    compGridState().uncut = std::max(p.dbls[3], 0.0);
    return true;
}

long compGridSetDesign(const std::wstring& path)
{
    if (compDesignKind(path) != DesignKind::kWork)
        return refuse(kEngErrRead, 1, path);
    compGridDiscard();
    compGridState().designPath = path;
    return 0;
}

long compGridCompare()
{
    GridCompareState& s = compGridState();
    const GridStock& g = grdModel();
    // compGridDiscard does not clear this stamp, so new tolerances or another design do not make a
    // compared stock comparable again.
    if (g.referenceDate[0] != 0)
        return refuse(kCompAlreadyCompared, 9);
    const double gouge = gougeInForce(), uncut = uncutInForce();
    // With 0.5 mm cells the largest uncut is 2.5 mm and the largest gouge 0.25 mm, the same limits
    // compGridGetSettings hands out.
    if (uncut - kMostUncutCells * precision() > kTolerance)
        return refuse(kMsgUncutTooLarge, 2);
    if (gouge - kMostGougeCells * precision() > kTolerance)
        return refuse(kMsgGougeTooLarge, 3);
    if (s.designPath.empty() || g.mode != kGridMode3Axis || g.cells.empty())
        return refuse(kMsgModelCompNoDesign, 4);
    DesignGrid design;
    if (!readDesign(s.designPath, &design))
        return refuse(kEngErrRead, 5, s.designPath);
    // Must come before compareCells, which only adds to the counts and raises the maxima. It
    // follows the read, so an unreadable design leaves the state as it was.
    compGridDiscard();
    s.usedGouge = gouge;
    s.usedUncut = uncut;
    compareCells(g, design, &s);
    markCompared(grdModel(), s.designPath, design.date, gouge, uncut);
    s.present = true;
    grdImageInvalidate(); // the views show the deviations
    return 0;
}

long compGridBuildDesignWork(const std::wstring& shapePath, const std::wstring& workPath)
{
    if (compDesignKind(shapePath) != DesignKind::kStl)
        return refuse(kEngErrRead, 6, shapePath);
    const FacetsPtr shape = compReadDesign(shapePath, DesignKind::kStl);
    if (!shape)
        return refuse(kEngErrRead, 7, shapePath);
    const std::vector<txpos> triangles = grdFacetTriangles(shape.get());
    // the engine holds one grid: the stock steps aside while the design's grid is laid
    GridStock stock = std::move(grdModel());
    // Moving from the model leaves its plain fields at their old values, so a fresh one is
    // assigned before the build.
    grdModel() = GridStock{};
    // The pitch comes from the set-aside stock, as the model in place now has a pitch of 0.
    long result = grdBuildGridOverTriangles(-1, triangles, kGridShapeBox, stock.pitch);
    if (result == 0)
        result = wrkWriteGrid3File(workPath.c_str(), grdSerialiseHeader(grdModel(), ""), grdModel().cells.data(),
                                  grdModel().cellCount);
    // A failed build or write also passes through here, because the stock has to be back in place
    // before the refusal is returned.
    grdFreeModel();
    grdModel() = std::move(stock);
    if (result != 0)
        return refuse(kMsgExportFailed, 8, workPath);
    return 0;
}

void compGridDiscard()
{
    // The design path and the tolerance settings stay, ready for the next comparison; only the
    // result goes.
    GridCompareState& s = compGridState();
    if (s.present)
        grdImageInvalidate();
    s.present = false;
    s.gougeCells = s.uncutCells = 0;
    s.gougeMax = s.uncutMax = 0;
    s.designHeights.clear();
    s.deviations.clear();
}
