// Integer walks over the cells a straight line crosses. x and y are cell indices, z a height
// in height units that is only interpolated. Positions are held in thousandths of a cell.
#pragma once
#include <cstdint>

struct CellPos {
    int32_t x, y, z;
};

// One step of an array walk: the change against the previous cell; the first is {0, 0, 0}.
struct CellStep {
    int32_t dx, dy, dz;
};

// One entry of the grid tool mask: the shade code of the profile segment above a corner level
// (corner rings only), the shade code of the tool surface (0: the tool does not cover the
// cell) and the surface's height above the tip.
struct ToolMaskCell {
    uint16_t cornerShade;
    uint16_t shade;
    int32_t height;
};
static_assert(sizeof(ToolMaskCell) == 8);

// The tool mask the mask walk reads: entry (y + border) * width + border + x.
struct ToolMaskView {
    const ToolMaskCell* cells = nullptr;
    int32_t width = 0;
    int32_t border = 0;
};
ToolMaskView& grdCurrentToolMask();

// Four-connected unit walker: Begin, then Next until null. One walk at a time.
const CellPos* grdLineStepBegin(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);
const CellPos* grdLineStepNext();
// Coarse walker in strides of three cells, truncating; no closing step.
const CellPos* grdLineStride3Begin(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);
const CellPos* grdLineStride3Next();

// Array walks; capacity at least 2. They return the number of records written.
int32_t grdLineStepChanges(CellStep* steps, int32_t capacity, int32_t x0, int32_t y0, int32_t z0, int32_t x1,
                           int32_t y1, int32_t z1);
int32_t grdLineSteps(CellStep* steps, int32_t capacity, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                     int32_t z1);
// 0 when the strides do not fit the buffer.
int32_t grdLineStepsBy(CellStep* steps, int32_t capacity, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                       int32_t z1, int32_t k);
int32_t grdLineStepsOnToolMask(CellStep* steps, int32_t* shadeSteps, int32_t capacity, int32_t x0, int32_t y0,
                               int32_t z0, int32_t x1, int32_t y1, int32_t z1);

