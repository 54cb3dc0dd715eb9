// The grid tool mask of the 3-axis grid: the footprint of the current tool as a square table
// of cells around the tool centre, each covered cell holding the height of the tool surface
// above the tip and the shade code of its direction. Built once per tool, stamped at each
// position of a move.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gridstock/cell_walks.h"

// Tool kinds with their own mask rules.
constexpr int32_t kToolKindBullnose = 90003;
constexpr int32_t kToolKindMill = 90011;
constexpr int32_t kToolKindTap = 90008;
constexpr int32_t kToolKindBore = 90009;
constexpr int32_t kToolKindBall = 90002;
constexpr int32_t kToolKindUserDefined = 90012;

constexpr long kMsgToolMaskNoMemory = -3005;
// The grid's cut mode word after a tool set-up, and after a steep descent (whose end stamp
// writes no corner marks).
constexpr int32_t kMaskCutModeSetUp = 190;
constexpr int32_t kMaskCutModeSteep = 192;

// One level of the tool profile from the tip (level 0) upwards, in millimetres and radians:
// the outward normal angles of the profile segment above and below the level.
struct GridToolLevel {
    double radius;
    double z;
    double angleAbove;
    double angleBelow;
};

struct GridToolProfile {
    int32_t kind = kToolKindMill;
    double diameter = 0;
    double edgeLength = 0;
    std::vector<GridToolLevel> levels; // tipEnd = levels.size() - 1
};

// A corner level's outline (the ring drawn for the level) as a closed chain of unit steps
// anticlockwise from its point at 0 degrees, split into 24 sectors of 15 degrees, with the
// shade codes of 13 sector faces from the current sector on (filled by the cut per move).
struct MaskStage {
    int32_t level = 0;
    int32_t radius = 0; // of the level's ring, in cells
    int32_t height = 0; // of the level, in height units
    std::array<int32_t, 24> sectorStart{};
    std::array<int32_t, 24> sectorSteps{};
    std::vector<CellStep> chain;
    // the key points at 0, 15 and 30 degrees, then the 24 sector vertices
    std::array<CellPos, 27> points{};
    std::array<uint16_t, 13> shades{};
};
constexpr int kMaskStageFaces = 13;

// The mask state (one per engine).
struct ToolMask {
    int32_t radius = 0; // R
    int32_t border = 0; // B = R + 1
    int32_t width = 0;  // W = 2R + 3
    int32_t capacity = 0;
    int32_t diagonal = 0; // d: where the outer ring meets the diagonal
    int32_t edgeHeight = 0;
    int32_t valid = 0;
    int32_t cutMode = 0;
    bool contactColour = false; // a stamp writes its codes as contact marks
    double builtSx = 0, builtHs = 0; // the grid scales the mask was built (or refused) at
    uint16_t shadeBase = 0;
    std::vector<ToolMaskCell> cells;
    std::vector<int32_t> rowExtent;
    std::vector<std::array<int32_t, 3>> outline;
    std::vector<int32_t> stageLevels;
    std::vector<MaskStage> stages; // one per corner level, as stageLevels
    int32_t cutSector = 0; // the current move's sector (0 to 23) the row lookup starts at
    // The profile's rings in grid units, 24 points each at 15-degree steps: column and row
    // offsets from the tool axis and the height above the tip, levels 0 to the outer level.
    std::vector<std::array<CellPos, 24>> rings;

    const ToolMaskCell& at(int32_t x, int32_t y) const { return cells[static_cast<size_t>((y + border) * width + border + x)]; }
    ToolMaskCell& at(int32_t x, int32_t y) { return cells[static_cast<size_t>((y + border) * width + border + x)]; }
};
ToolMask& gridToolMask();

struct MaskNormal {
    double x, y, z;
};
// One ring of a mask: its kind, whether it is the outer ring, flag 0 for a corner ring (its
// second normal gives the corner shade), height and the normals at azimuth 0.
struct MaskRing {
    ToolMask& mask;
    int32_t kind;
    bool outer;
    int32_t flag;
    int32_t height;
    MaskNormal n1, n2;
};
// A midpoint circle of the radius, in the first octant, mirrored into the whole ring.
void zmapDrawMaskRing(const MaskRing& ring, int32_t radius);
// The covered cells of the four outermost edges take the word of their edge's middle cell.
void zmapFixMaskEdges(ToolMask& mask, uint16_t ToolMaskCell::*word);

// Builds the mask of a tool profile at the grid's scales. 0, or -3005 when the mask does not
// fit the model memory (reported; no mask is left).
long zmapBuildToolMask(const GridToolProfile& profile);
struct CutToolProfile;
// The levels of the engine's tool profile up to its tip end: the radius at 90 degrees, the
// height and the angles of the outward normals above and below.
GridToolProfile zmapProfileOfTool(const CutToolProfile& p, int32_t kind, double diameter, double edgeLength);
// Builds the mask for the path's current tool and its profile, shaded in the tool's cut
// colour; an unusable profile leaves no mask.
void zmapSetupToolShape();
void gridFreeToolMask();

// The cell callback a stamp writes through: cell, height, colour code, kind and value.
using GridStampCallback = void (*)(int32_t x, int32_t y, int32_t z, uint16_t code, int32_t kind, int32_t value);
GridStampCallback& zmapCellSlot();
// Stamps the mask with its centre at grid cell (cx, cy) and the tip at height cz: each covered
// cell goes to the cell slot (when one is set) with the tool's shade, and, unless the cut mode
// is that of a steep descent, the corner ring's cells take their corner shade as the grid
// cells' colour mark.
void zmapToolContactCells(int32_t value, int32_t cx, int32_t cy, int32_t cz);
// Builds the outline record of the stage from the outline of the ring just drawn for its
// level (the stage's level, radius and height already set).
void zmapBuildStageOutline(int32_t stage);
// The steps and shade-code changes along half the stage's outline (13 sectors) from the
// outline cell (x, y) on, starting in the current sector: steps[0] = {0, 0, 0} with shade
// change 0. Both buffers hold at least zmapToolRowCapacity(stage) entries. The result counts
// the records written; 0 without such a stage.
int32_t zmapToolRowLookup(int32_t stage, int32_t x, int32_t y, CellStep* steps, int32_t* shadeChanges);
int32_t zmapToolRowCapacity(int32_t stage);
// The covered mask cell at or next to (x, y): out = x, y, height.
void zmapToolEntryAt(int32_t* out, int32_t x, int32_t y);
// The covered mask cell at or outside (x, y); kind 16 tests the shade only.
void gridFindMaskNeighbour(int32_t kind, int32_t* out, int32_t x, int32_t y);
