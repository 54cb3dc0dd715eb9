// Trimming of the IGES import: a table over a surface's parameter domain whose nodes are
// classified inside or outside by counting loop crossings along each column, and the
// triangles of one strip of sample cells, clipped by the table where a loop crosses them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "sl_types.h"
#include "work/iges/iges_curves.h"

struct IgesTrimCell {
    uint16_t inside = 0;
    uint16_t rowCross = 0;   // where a loop crosses the cell's row line, in 1/255 of a cell
    uint16_t colCross = 0;   // where a loop crosses the cell's column line
    uint16_t crossCount = 0; // loop segments crossing the column line in the cell
};

// At most this many cells in a table (beyond it: out of memory).
constexpr int64_t kIgesMaxTrimCells = int64_t{1} << 24;

struct IgesTrimTable {
    double uo = 0, vo = 0, du = 1, dv = 1;
    long columns = 0, rows = 0;
    std::vector<IgesTrimCell> cells;
    // The cell of a column and row; any index outside the table stands for cell 0.
    const IgesTrimCell& at(long column, long row) const;
    IgesTrimCell& at(long column, long row);
    long columnOf(double u) const;
    long rowOf(double v) const;
};

// The box (umin, umax, vmin, vmax) of the loops' points, each loop without its closing
// point; false when there is no point.
bool igesTrimLoopBox(const std::vector<const IgesPointList*>& loops, double box[4]);
// Builds the table over the range with a 15-cell margin. outer may be null (the domain is
// the outer boundary). 0, or -100 when the table would be too large.
long igesBuildTrimTable(IgesTrimTable& table, const IgesPointList* outer, const std::vector<IgesPointList>& inner,
                        const double range[4], double du, double dv);

using IgesEvaluator = std::function<txpos(double u, double v)>;
using IgesTriangleSink = std::function<void(const txpos corners[3])>;

// One strip of cells between two sample columns.
struct IgesStrip {
    const std::vector<txpos>* previous = nullptr; // P for 114/108, Q for 128 (the earlier column)
    const std::vector<txpos>* current = nullptr;
    bool alongU = false; // 128: cells step along u, columns along v
    double u = 0, v = 0; // lower corner of the first cell
    double du = 0, dv = 0; // cell size
    const IgesTrimTable* table = nullptr; // null: untrimmed
    const IgesEvaluator* evaluate = nullptr;
};
void igesTriangulateStrip(const IgesStrip& strip, const IgesTriangleSink& sink);
