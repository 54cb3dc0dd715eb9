// The grid engines' entries in the stock-engine table, installed by mode bit: build, load,
// save, outline, draw and the 3-axis and 5-axis cuts.
#include "gridstock/grid_stock_slots.h"
#include "gridstock/grid_image.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cmath>
#include <new>
#include <utility>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "gridstock/col_preview.h"
#include "gridstock/lone_spans.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/first_contact.h"
#include "gridstock/grid_edit.h"
#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_measures.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_queries.h"
#include "gridstock/grid_setup.h"
#include "gridstock/grid_work_file.h"
#include "gridstock/stock_outline.h"
#include "gui_work.h"
#include "plat_text.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "work/assembly_list.h"
#include "stockengine/stock_engine.h"
#include "work/work_file.h"
#include "work/work_gui.h"
#include "work/work_placement.h"
#include "work/work_shape.h"
#include "work/work_units.h"

namespace {

constexpr uint64_t kDefaultModelMemory = 256ull << 20;
constexpr double kDefaultPitch = 1.0;
constexpr long kTextPitchUsed = 510;
constexpr int32_t kBuildFunction = 0x312;

// The grid's outline for the work it was built for.
long gridOutlineSlot(int32_t work, tagSLpolygon4* set)
{
    const GridStock& g = grdModel();
    if (work != g.ownerWork)
        return kNoIndex;
    if (g.mode == kGridMode3Axis)
        return zmapBuildStockPolygonA(set);
    return g.mode == kGridMode5Axis ? zmapBuildStockPolygonB(set) : kEngFailed;
}

// The slots that change the cells tell the image display that its images are out of date.
long wrkBuildGridSlot(int32_t work, WorkItem* item)
{
    grdImageInvalidate();
    gridForgetPickedCell(); // a cell picked on the grid before is none of the new grid's
    return wrkBuildGridWork(work, item);
}

long loadStock(int32_t work, const wchar_t* path, const txpos* position, const txpos* rotation)
{
    grdImageInvalidate();
    gridForgetPickedCell();
    return wrkLoadGridWork(work, path, position, rotation);
}

// A 5-axis stock just built is what reading its standard stock back gives: it is taken as
// it is, which saves reading every record again.
long placeBuiltStock(int32_t work, const txpos* position, const txpos* rotation)
{
    if (!grdTakeBuiltAsLoaded(work)) {
        wchar_t path[kWrkPathChars];
        wrkGetWorkFilePath(work, path);
        return loadStock(work, path, position, rotation);
    }
    grdImageInvalidate();
    return 0;
}

// The grid holds its work's stock in the work's frame.
bool firstTouch(const txpos& start, const txpos& end, double* fraction)
{
    const GridStock& g = grdModel();
    if (g.mode == 0 || g.ownerWork < 0)
        return false;
    const txpos origin = grdWorkOrigin(g.ownerWork);
    const auto contact = g.mode == kGridMode3Axis ? zmapFirstContactAlongLine : zmapFirstContactTilted;
    *fraction = contact(start.x - origin.x, start.y - origin.y, start.z - origin.z, end.x - origin.x,
                        end.y - origin.y, end.z - origin.z);
    return true;
}

template <bool (*volume)(GridMeasures*)> bool measureGrid(int32_t, StockMeasures* measures)
{
    GridMeasures m;
    const bool model = volume(&m);
    measures->volume = m.volume;
    measures->size = m.extent;
    measures->centre = m.centre;
    return model;
}

constexpr double kBytesPerMB = 1048576.0;
constexpr int kGridCellBytes = 6;

// The model fields of a grid work file's header record. 0 or the reader's negative code.
long readGridHeader(const wchar_t* path, GridStock* out)
{
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "rb");
    if (!f)
        return kEngErrOpen;
    GridHeaderBytes record{};
    long result = wrkCheckFileHeader(f, 1);
    if (result == 0 && std::fseek(f, 0, SEEK_SET) != 0)
        result = kEngErrRead;
    if (result >= 0) {
        const size_t got = std::fread(record.data(), 1, record.size(), f);
        result = got == record.size() ? grdParseHeader(record, out) : std::ferror(f) ? kEngErrRead : kEngErrFormat;
    }
    std::fclose(f);
    return result;
}

long gridModelInfo(const wchar_t* path, tagGUIPackParams* params)
{
    // the caller names where the values go: two doubles must fit the block
    const int32_t at = params->leadInts[2];
    if (at < 0 || at > static_cast<int32_t>(std::size(params->dbls)) - 2)
        return kEngFailed;
    GridStock file;
    if (const long r = readGridHeader(path, &file); r < 0)
        return wrkModelInfoFailed(path, r);
    params->dbls[at] = wrkCutTo4Decimals(file.pitch);
    params->dbls[at + 1] = std::ceil(static_cast<double>(file.cellCount) * kGridCellBytes / kBytesPerMB);
    params->leadInts[2] = at + 2;
    wrkPutModelBox(params, {file.originX, file.originY, file.originZ}, {file.maxx, file.maxy, file.maxz});
    return 0;
}

bool modelPitch(double* pitch)
{
    const GridStock& g = grdModel();
    if (g.mode == 0)
        return false;
    *pitch = g.pitch;
    return true;
}

// Both grid modes build, load, save, outline and draw through the same slots; the file's
// solid kind and the engine's mode choose the body.
void installSlots(StockEngineSlots& slots)
{
    slots.firstTouch = firstTouch;
    slots.build = wrkBuildGridSlot;
    slots.load = loadStock;
    slots.save = wrkSaveGridWork;
    slots.buildOutline = gridOutlineSlot;
    slots.draw = gridDrawWorkSlot;
    slots.drawCollisionPreview = grdDrawCollisionPreview;
    slots.workFileModelInfo = gridModelInfo;
    slots.modelPitch = modelPitch;
    grdInstallEditSlots(slots);
    grdInstallQuerySlots(slots);
}

} // namespace

void grdInstall3AxisSlots(StockEngineSlots& slots)
{
    installSlots(slots);
    slots.cut = grdCutMove3Axis;
    slots.measureStock = measureGrid<wrkGridVolume3>;
    grdInstall3AxisQuerySlots(slots);
}

void grdInstall5AxisSlots(StockEngineSlots& slots)
{
    installSlots(slots);
    slots.cut = grdCutMove5Axis;
    slots.placeBuiltStock = placeBuiltStock;
    slots.measureStock = measureGrid<wrkGridVolume5>;
}

namespace {

// A shape that gave no facets for the grid, with the reason's code.
long noFacets(long code)
{
    msgReport(kMsgStockBuildFailed, 0, msgLocation(kBuildFunction, 2), kMsgNoBlockPosition, code);
    return kEngFailed;
}

// The box of the finite corners; false when there is none.
bool boxOf(const std::vector<txpos>& triangles, double box[6])
{
    bool any = false;
    for (const txpos& p : triangles) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            continue;
        const double v[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            box[i] = any ? std::min(box[i], v[i]) : v[i];
            box[i + 3] = any ? std::max(box[i + 3], v[i]) : v[i];
        }
        any = true;
    }
    return any;
}

// A stored normal at a cosine of -0.05 or less against the winding's normal; a stored normal
// of no length says nothing.
bool windingOpposes(const txpos* v, const txpos& stored)
{
    const txpos a{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
    const txpos b{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
    const txpos w{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double lw = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
    const double ls = std::sqrt(stored.x * stored.x + stored.y * stored.y + stored.z * stored.z);
    if (!(lw > 1e-20) || !(ls > 1e-10))
        return false;
    return (w.x * stored.x + w.y * stored.y + w.z * stored.z) / (lw * ls) <= -0.05;
}

} // namespace

int32_t grdEngineGridMode()
{
    const int32_t flags = engState().ncEngineModeFlags;
    if (flags & kModeGrid3Axis)
        return kGridMode3Axis;
    return (flags & kModeGridMultiAxis) ? kGridMode5Axis : 0;
}

long grdBuildGridOverTriangles(int32_t work, const std::vector<txpos>& triangles, int32_t shapeCode, double pitch,
                               const std::vector<txpos>* layout, bool tilted)
{
    const int32_t mode = grdEngineGridMode();
    double box[6];
    if (mode == 0)
        return kEngFailed;
    if (!boxOf(triangles, box))
        return kMsgStockBuildFailed;
    double more[6];
    if (layout && boxOf(*layout, more))
        for (int i = 0; i < 3; ++i) {
            box[i] = std::min(box[i], more[i]);
            box[i + 3] = std::max(box[i + 3], more[i + 3]);
        }
    const uint64_t memory = engState().modelMemoryBytes ? engState().modelMemoryBytes : kDefaultModelMemory;
    const long laid = wrkBuildGridFromBox(mode, {box[0], box[1], box[2]}, {box[3], box[4], box[5]}, shapeCode, pitch,
                                          static_cast<int64_t>(memory));
    const bool boxOrBar = !tilted && (shapeCode == kShapeBox || shapeCode == kShapeCylinder);
    // a grid laid only in part is no stock: nothing may measure or cut it
    if (laid != 0 || wrkRasterFacets(triangles, boxOrBar) != 0) {
        grdFreeModel();
        return laid < 0 ? laid : kEngFailed;
    }
    if (mode == kGridMode5Axis && grdLoneSpanCleanup() && wrkRemoveLoneSegments() != 0) {
        grdFreeModel();
        return kEngFailed;
    }
    grdModel().ownerWork = work;
    return 0;
}

std::vector<txpos> grdFacetTriangles(const tagfacets* set)
{
    std::vector<txpos> triangles;
    const long count = set ? slGetFacetsCount(set) : 0;
    triangles.reserve(static_cast<size_t>(std::max(count, 0L)) * 3);
    for (long t = 0; t < count; ++t) {
        txpos v[3], n{};
        if (slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t) != 0)
            continue;
        // a facet wound against its stored normal is turned: the stored normal says which
        // side is the material's outside, and the grid reads that side from the winding
        if (slGetFposNormalFacets(&n, nullptr, nullptr, set, t) == 0 && windingOpposes(v, n))
            std::swap(v[1], v[2]);
        triangles.insert(triangles.end(), v, v + 3);
    }
    return triangles;
}

namespace {

// The grid is laid over the stock as the work's rotation turns it, as the tile stock is
// turned after it is built: the cells then hold the stock where the program cuts it.
void turnByRotation(std::vector<txpos>& triangles, const txpos& rotation)
{
    if (!wrkAnyAngle(rotation))
        return;
    tagSLm4x4s m;
    wrkGetStockMatrix(&m, &rotation);
    for (txpos& p : triangles)
        p = slMultiM4x4(p, &m);
}

// A turn about X or Y tilts the walls of a box or a bar: the columns must then be checked
// against them as for any solid.
bool wallsStayUpright(const txpos& rotation)
{
    return !wrkAnyAngle({rotation.x, rotation.y, 0});
}

// The 3-axis grid keeps one height per cell: a turn that leaves every face of the stock
// level or upright keeps it exact, any other tilt would fill the grid under the stock.
bool heightsHoldTheTurn(const txpos& rotation)
{
    if (wallsStayUpright(rotation))
        return true;
    tagSLm4x4s m;
    wrkGetStockMatrix(&m, &rotation);
    for (int axis = 0; axis < 3; ++axis) {
        const double up = std::fabs(m.m[axis * 4 + 2]);
        if (up > 1e-9 && std::fabs(up - 1) > 1e-9)
            return false;
    }
    return true;
}

long refuseTilt()
{
    ncSetErrorText(L"The 3-axis grid holds the heights of the stock only: a stock tilted about X or Y other "
                   L"than by quarter turns cannot be laid in it.");
    msgReport(kMsgStockBuildFailed, 0, msgLocation(kBuildFunction, 3), kMsgNoBlockPosition);
    return kEngFailed;
}

} // namespace

long wrkBuildGridWork(int32_t work, WorkItem* item)
{
    const int32_t mode = grdEngineGridMode();
    if (!item || mode == 0)
        return kEngFailed;
    WorkShapeDef& shape = item->shape;
    if (shape.code == kShapeNone)
        return 0;
    if (mode == kGridMode3Axis && !heightsHoldTheTurn(item->rot)) {
        stkBuildFailed() = 1;
        return refuseTilt();
    }
    if (const long e = wrkEnsureStockFacets(shape); e != 0) {
        stkBuildFailed() = 1;
        return noFacets(e);
    }
    std::vector<txpos> triangles;
    try {
        triangles = grdFacetTriangles(shape.facets);
        turnByRotation(triangles, item->rot);
    } catch (const std::bad_alloc&) {
        stkBuildFailed() = 1;
        return kEngNoMemory;
    }
    if (mode == kGridMode3Axis)
        wrkResetAssemblyList(nullptr); // a built stock has no assembly
    const double pitch = shape.prec > 0 ? shape.prec : kDefaultPitch;
    if (const long laid = grdBuildGridOverTriangles(work, triangles, shape.code, pitch, nullptr, !wallsStayUpright(item->rot));
        laid != 0) {
        stkBuildFailed() = 1;
        return laid == kMsgStockBuildFailed ? noFacets(kEngOperationFailed) : laid;
    }
    const GridStock& g = grdModel();
    if (g.pitch > pitch + 0.0001) {
        // the memory or a small box made the pitch coarser: the work's tolerance is the one used
        const double used = std::trunc(g.pitch * 10000) / 10000;
        const wchar_t* label = langGetGuiText(kTextPitchUsed);
        wchar_t detail[64];
        std::swprintf(detail, 64, L"%ls %.4f", label ? label : L"", used);
        ncSetErrorText(detail);
        msgReport(kMsgGridPitchRaised, 0, msgLocation(kBuildFunction, 1), kMsgNoBlockPosition, used);
        shape.prec = g.pitch;
    }
    return 0;
}
