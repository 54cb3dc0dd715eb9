// The (z, r) grid of a milled stock turned about its Z axis: every surface piece of the
// tile stock, revolved, marks the cells it passes through; the outline of the covered cells
// is then traced. The revolved profile of a turn-mill stock is brought up to date from it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "tilestock/bass_record.h"

// Cell flags.
constexpr uint8_t kGridCovered = 0x01;
constexpr uint8_t kGridOutline = 0x02;
constexpr uint8_t kGridNearProfile = 0x04;
constexpr uint8_t kGridVisited = 0x08;
constexpr uint8_t kGridWalked = 0x10;
constexpr uint8_t kGridOblique = 0x20;

class CGrid2DBTR {
public:
    // Sizes the grid from z0 to z1 and from the axis to rMax in cells of `cell`, all clear:
    // 0, -1 for a cell size that is not positive or an extent that is not finite, -6 when
    // the grid does not fit in memory.
    long Init(double z0, double z1, double rMax, double cell);
    // Rasterises the stock's bar pieces revolved about its Z axis, one tile range per task
    // on the pool, each task on grid arrays of its own: 0; -1 without tiles, -6 when the
    // grid copies do not fit in memory.
    long input_bass(const SLbass* stock);
    // Traces the outline of the covered cells from the cell of (z, r), or a covered
    // neighbour of it: true when the outline closes. A grid is traced once.
    bool Trace(double z, double r);

    // Calls visit(column, row) for the edge-connected cells from (z0, r0) to (z1, r1).
    void WalkCells(double z0, double r0, double z1, double r1, const std::function<void(int32_t, int32_t)>& visit) const;

    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    uint8_t Flags(int32_t column, int32_t row) const { return flags_[Index(column, row)]; }
    uint8_t Colour(int32_t column, int32_t row) const { return colours_[Index(column, row)]; }
    bool InGrid(int32_t column, int32_t row) const
    {
        return column >= 0 && row >= 0 && column < columns_ && row < rows_;
    }
    double Cell() const { return cell_; }
    double ColumnZ(int32_t column) const { return z0_ + column * cell_; }
    void SetFlag(int32_t column, int32_t row, uint8_t bits) { flags_[Index(column, row)] |= bits; }
    void SetExactFlags(int32_t column, int32_t row, uint8_t bits) { flags_[Index(column, row)] = bits; }
    int32_t ColumnOf(double z) const { return static_cast<int32_t>((z - z0_) / cell_); }
    int32_t RowOf(double r) const { return static_cast<int32_t>(r / cell_); }

private:
    size_t Index(int32_t column, int32_t row) const { return size_t(column) + size_t(row) * size_t(columns_); }
    size_t CellCount() const { return size_t(columns_) * size_t(rows_); }

    int32_t columns_ = 0, rows_ = 0;
    double cell_ = 0, z0_ = 0;
    std::vector<uint8_t> flags_, colours_;
    bool traced_ = false;
};

// The rasterising tasks input_bass may run: at most 16, at least 1, and 1 when the grid
// copies of that many tasks would not fit the machine's physical memory (in megabytes).
int BassGridTaskCount(size_t cells, int workers, double physicalMegabytes);
// The machine's physical memory in megabytes.
double sysGetPhysMemorySizeMB();
