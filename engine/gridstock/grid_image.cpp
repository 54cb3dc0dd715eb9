// Rendering the grid stocks into a per-view software image with depth, putting it into the view
// and picking cells on it: the grids are no GL geometry.
#include "gridstock/grid_image.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/model_comp.h"
#include "core/cut_colors.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_model_comp.h"
#include "sl_angle.h"
#include "sl_color.h"
#include "sl_vec.h"
#include "sl_view.h"
#include "core/engine_state.h"
#include "view/view_layers.h"
#include "work/section_snapshots.h"
#include "work/work_solid.h"
#include "drawing/view_postures.h"
#include "core/engine_status.h"

namespace {

constexpr uint32_t kPickBits = 0x3FF0000;
// The section profile stands out from every cut shade: pure yellow, two pixels wide.
constexpr uint8_t kSectionProfileColour[3] = {255, 255, 0};
constexpr float kSectionProfileWidth = 2.0f;

// The view's matrices at the drawing: world to window x, y (from the bottom) and depth.
struct Projection {
    std::array<double, 16> modelview{}, projection{};
    std::array<GLint, 4> viewport{};
    bool operator==(const Projection&) const = default;

    txpos window(const txpos& p) const
    {
        double x = 0, y = 0, z = 0;
        gluProject(p.x, p.y, p.z, modelview.data(), projection.data(), viewport.data(), &x, &y, &z);
        return {x, y, z};
    }
};

// The window map of an orthographic view is affine: the window point of the origin and the
// steps of the three axes.
struct Affine {
    txpos o, ax, ay, az;
    txpos at(double x, double y, double z) const
    {
        return {o.x + x * ax.x + y * ay.x + z * az.x, o.y + x * ax.y + y * ay.y + z * az.y, o.z + x * ax.z + y * ay.z + z * az.z};
    }
};

Affine affineOf(const Projection& p)
{
    const txpos o = p.window({0, 0, 0});
    const auto step = [&](const txpos& e) {
        const txpos w = p.window(e);
        return txpos{w.x - o.x, w.y - o.y, w.z - o.z};
    };
    return {o, step({1, 0, 0}), step({0, 1, 0}), step({0, 0, 1})};
}

Projection currentProjection()
{
    Projection p;
    glGetDoublev(GL_MODELVIEW_MATRIX, p.modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, p.projection.data());
    glGetIntegerv(GL_VIEWPORT, p.viewport.data());
    return p;
}

// What a pixel shows: the cell and the heights (height units) of the material column drawn
// there, from the top face at row `topRow` down to `bottomRow`.
struct PixelCell {
    int32_t column = -1, row = 0;
    int32_t top = 0, bottom = 0;
    float topRow = 0, bottomRow = 0;
};

// The section display's cut as the renderer applies it: along X or Y whole cell columns
// are kept by their centre's side of the plane, and the kept cells next to the plane show
// its face; along Z each column is cut at the plane's height (in height units), the cut
// end being the face. The face takes the section colour when asked, else the cells' own.
struct SectionCut {
    bool on = false;
    int axis = 2;
    bool keepAbove = false;
    double at = 0;      // the plane's place along X or Y in the world
    int32_t height = 0; // the plane's height along Z in height units of the grid
    bool colourFace = false;
    uint32_t colour = 0; // 0xRRGGBB
    bool operator==(const SectionCut&) const = default;
};

struct GridImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb; // rows from the bottom, as glDrawPixels takes them
    std::vector<float> depth;
    std::vector<PixelCell> cells;
    Projection projection;
    int64_t generation = -1;
    int64_t renders = 0, partialRenders = 0;
    int64_t covered = 0; // pixels showing a cell
    bool valid = false;
    // cells changed since the image was rendered: a rectangle (x0, y0, x1, y1), or all
    bool full = true, pending = false;
    std::array<double, 4> grid{}; // the layout rendered: a grid laid out again is rendered whole
    SectionCut section;           // the section rendered: another one is rendered whole
    int32_t changed[4] = {0, 0, 0, 0};
};

std::array<GridImage, kViewSlots>& images()
{
    static std::array<GridImage, kViewSlots> all;
    return all;
}

GridImage* imageOf(const postures* view)
{
    auto& table = viewSlotTable();
    if (view < table.data() || view >= table.data() + table.size())
        return nullptr;
    return &images()[static_cast<size_t>(view - table.data())];
}

uint32_t colourOf(uint16_t attr)
{
    // an entry nobody set (black) falls back to grey by the shade
    const int64_t c = cutColorLookup(attr, true);
    if (c > 0)
        return static_cast<uint32_t>(c) & 0xFFFFFF;
    const auto v = static_cast<uint32_t>(96 + 5 * std::max(attr & 0x1F, 1)); // grey by shade
    return v << 16 | v << 8 | v;
}

struct Column {
    int32_t ix, iy, top, bottom;
    uint16_t topAttr, sideAttr;
};

SectionCut sectionCutOf(const GridStock& g)
{
    const ViewStockSection& s = viewStockSection();
    SectionCut cut;
    if (!s.on || g.mode == 0)
        return cut;
    cut.on = true;
    cut.axis = std::clamp(s.axis, 0, 2);
    cut.keepAbove = s.keepAbove;
    cut.at = s.at;
    const double z = (s.at - grdWorkOrigin(g.ownerWork).z - g.originZ) * g.hs;
    cut.height = static_cast<int32_t>(std::lround(std::clamp(z, -1.0, static_cast<double>(kGridHeightBits) + 1)));
    cut.colourFace = s.colourFace;
    const tagColorMap* map = engState().colorMap;
    if (map && s.colour >= 0 && s.colour < kSlColorCount) {
        const tagColorEntry& e = map->entry[s.colour];
        cut.colour = static_cast<uint32_t>(e.red) << 16 | static_cast<uint32_t>(e.green) << 8 | e.blue;
    }
    return cut;
}

// The colours a column is painted in: its top face, its side and, when a cut from below
// left a face there, its bottom.
struct ColumnPaint {
    uint32_t top = 0, side = 0, bottom = 0;
    bool bottomFace = false;
};

// Cuts one column by the section: false when nothing of it is kept, else the column as
// kept and its paint.
bool sectionColumn(const SectionCut& cut, const GridStock& g, const txpos& origin, Column& c, ColumnPaint& paint)
{
    paint = {colourOf(c.topAttr), colourOf(c.sideAttr), colourOf(c.sideAttr), false};
    if (!cut.on)
        return true;
    if (cut.axis < 2) {
        const double at = cut.axis == 0 ? g.originX + c.ix / g.sx + origin.x : g.originY + c.iy / g.sx + origin.y;
        if (cut.keepAbove ? at < cut.at : at > cut.at)
            return false;
        if (std::fabs(at - cut.at) < 1.0 / g.sx && cut.colourFace)
            paint.side = cut.colour;
        return true;
    }
    if (cut.keepAbove) {
        if (c.top <= cut.height)
            return false;
        if (c.bottom < cut.height) {
            c.bottom = cut.height;
            paint.bottomFace = true;
            if (cut.colourFace)
                paint.bottom = cut.colour;
        }
        return true;
    }
    if (c.bottom >= cut.height)
        return false;
    if (c.top > cut.height) {
        c.top = cut.height;
        if (cut.colourFace)
            paint.top = cut.colour;
    }
    return true;
}

// The material columns of one cell: the 3-axis cell from 0 to its 14-bit height, the spans
// of a 5-axis cell.
void columnsOf(const GridStock& g, int32_t ix, int32_t iy, std::vector<Column>& out, std::vector<CellSpan>& spans)
{
    out.clear();
    if (g.mode == kGridMode3Axis) {
        const GridCell3& c = g.cells[static_cast<size_t>(ix + iy * g.rowLength)];
        const int32_t h = c.height & kGridHeightBits;
        if (h > 0)
            out.push_back({ix, iy, h, 0, c.top, c.mark ? c.mark : c.top});
        return;
    }
    CellRecord hit{};
    const int32_t n = gridGetCellStack(ix, iy, spans.data(), &hit);
    for (int32_t i = 0; i < (n < 0 ? kMaxCellSpans : n); ++i) {
        const CellSpan& s = spans[static_cast<size_t>(i)];
        const int32_t top = s.top & kGridHeightBits, bottom = s.bottom & kGridHeightBits;
        if (top > bottom)
            out.push_back({ix, iy, top, bottom, s.topAttr, s.sideAttr ? s.sideAttr : s.topAttr});
    }
}

// The screen columns a render writes: all, or the band a partial render redraws.
struct ColumnBand {
    int32_t first, last;
};

// Splats one column: the pixels between its top and bottom centre points, widened by the
// cell's half extent on the screen; the rows within that extent of the top and past it take
// the top face's colour, those of a cut bottom face the bottom's, the others the side's.
void splat(GridImage& im, const Affine& a, const GridStock& g, const txpos& origin, const Column& c,
           const ColumnPaint& paint, const txpos& half, const ColumnBand& band)
{
    const double x = g.originX + c.ix / g.sx + origin.x, y = g.originY + c.iy / g.sx + origin.y;
    const txpos top = a.at(x, y, c.top / g.hs + g.originZ + origin.z);
    const txpos bottom = a.at(x, y, c.bottom / g.hs + g.originZ + origin.z);
    const double x0 = std::min(top.x, bottom.x) - half.x, x1 = std::max(top.x, bottom.x) + half.x;
    if (x1 < band.first || x0 > band.last + 1)
        return;
    const double y0 = std::min(top.y, bottom.y) - half.y, y1 = std::max(top.y, bottom.y) + half.y;
    const int32_t c0 = std::max(band.first, static_cast<int32_t>(std::floor(x0)));
    const int32_t c1 = std::min(band.last, static_cast<int32_t>(std::ceil(x1)));
    const int32_t r0 = std::max(0, static_cast<int32_t>(std::floor(y0))), r1 = std::min(im.height - 1, static_cast<int32_t>(std::ceil(y1)));
    const double span = top.y - bottom.y, dir = span >= 0 ? 1.0 : -1.0;
    for (int32_t r = r0; r <= r1; ++r) {
        const double f = std::fabs(span) > 1e-9 ? std::clamp((r - bottom.y) / span, 0.0, 1.0) : 1.0;
        const auto d = static_cast<float>(bottom.z + f * (top.z - bottom.z));
        // past the top end (seen from the top's side) the face covers the column, so a
        // column seen end on is all face
        const bool onTop = std::fabs(span) <= 1e-9 || (r - top.y) * dir >= -(half.y + 0.5);
        const bool onBottom = paint.bottomFace && !onTop && (r - bottom.y) * dir <= half.y + 0.5;
        const uint32_t colour = onTop ? paint.top : onBottom ? paint.bottom : paint.side;
        for (int32_t col = c0; col <= c1; ++col) {
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(im.width) + static_cast<size_t>(col);
            if (d >= im.depth[i])
                continue;
            im.covered += im.depth[i] == std::numeric_limits<float>::max();
            im.depth[i] = d;
            im.rgb[3 * i] = static_cast<uint8_t>(colour >> 16);
            im.rgb[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
            im.rgb[3 * i + 2] = static_cast<uint8_t>(colour);
            im.cells[i] = {c.ix, c.iy, c.top, c.bottom, static_cast<float>(top.y), static_cast<float>(bottom.y)};
        }
    }
}

// Clears the band's columns to the background.
void clearBand(GridImage& im, const ColumnBand& band, const uint8_t background[3])
{
    for (int32_t r = 0; r < im.height; ++r)
        for (int32_t col = band.first; col <= band.last; ++col) {
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(im.width) + static_cast<size_t>(col);
            im.covered -= im.depth[i] != std::numeric_limits<float>::max();
            std::copy_n(background, 3, im.rgb.begin() + static_cast<ptrdiff_t>(3 * i));
            im.depth[i] = std::numeric_limits<float>::max();
            im.cells[i] = PixelCell{};
        }
}

uint32_t rgbOf(const double* colour)
{
    uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i)
        rgb = rgb << 8 | static_cast<uint32_t>(std::lround(std::clamp(colour[i], 0.0, 1.0) * 255));
    return rgb;
}

// A 3-axis cell compared with a design: a gouged cell's top face in the gouge colour; an
// uncut cell's material above the design's height in the uncut colour (the grid's one
// tolerance of each kind takes its kind's first class colour). False when the column is
// drawn as it is.
bool splatCompared(GridImage& im, const Affine& a, const GridStock& g, const txpos& origin, const Column& c,
                   ColumnPaint paint, const txpos& half, const ColumnBand& band)
{
    const GridCompareState& s = compGridState();
    if (g.mode != kGridMode3Axis || !s.present || s.deviations.size() != g.cells.size())
        return false;
    const size_t cell = static_cast<size_t>(c.ix + c.iy * g.rowLength);
    const ModelCompSettings& colours = compState().settings;
    if (s.deviations[cell] == kCellGouged) {
        paint.top = rgbOf(&colours.gougeColours[0]);
        splat(im, a, g, origin, c, paint, half, band);
        return true;
    }
    const int32_t design = s.designHeights[cell];
    if (s.deviations[cell] != kCellUncut || design >= c.top)
        return false;
    if (design > c.bottom) {
        Column below = c;
        below.top = design;
        splat(im, a, g, origin, below, paint, half, band);
    }
    Column above = c;
    above.bottom = std::max(design, c.bottom);
    paint.top = paint.side = rgbOf(&colours.uncutColours[0]);
    paint.bottomFace = false;
    splat(im, a, g, origin, above, paint, half, band);
    return true;
}

// Renders the cells into the band's columns, front to back by depth.
void renderBand(GridImage& im, const Affine& a, const ColumnBand& band)
{
    const GridStock& g = grdModel();
    const txpos origin = grdWorkOrigin(g.ownerWork);
    const SectionCut& cut = im.section;
    ColumnPaint paint;
    // half a cell's extent on the screen
    const txpos half{(std::fabs(a.ax.x) + std::fabs(a.ay.x)) * 0.5 / g.sx, (std::fabs(a.ax.y) + std::fabs(a.ay.y)) * 0.5 / g.sx, 0};
    std::vector<Column> columns;
    std::vector<CellSpan> spans(g.mode == kGridMode5Axis ? kMaxCellSpans : 0);
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            columnsOf(g, ix, iy, columns, spans);
            for (Column& c : columns)
                if (sectionColumn(cut, g, origin, c, paint) && !splatCompared(im, a, g, origin, c, paint, half, band))
                    splat(im, a, g, origin, c, paint, half, band);
        }
}

// The screen columns that cover the changed cells, one column wider on each side.
ColumnBand bandOf(const GridImage& im, const Affine& a)
{
    const GridStock& g = grdModel();
    const txpos origin = grdWorkOrigin(g.ownerWork);
    double lo = std::numeric_limits<double>::max(), hi = -lo;
    for (int32_t cx : {im.changed[0] - 1, im.changed[2] + 1})
        for (int32_t cy : {im.changed[1] - 1, im.changed[3] + 1})
            for (double z : {g.originZ, g.maxz}) {
                const txpos w = a.at(g.originX + cx / g.sx + origin.x, g.originY + cy / g.sx + origin.y, z + origin.z);
                lo = std::min(lo, w.x), hi = std::max(hi, w.x);
            }
    const auto first = static_cast<int32_t>(std::clamp(std::floor(lo) - 1, 0.0, static_cast<double>(im.width - 1)));
    const auto last = static_cast<int32_t>(std::clamp(std::ceil(hi) + 1, 0.0, static_cast<double>(im.width - 1)));
    return {first, last};
}

// The view's image at the current GL matrices: rendered whole when the view, its size or
// the whole grid changed, only in the columns over the changed cells after a cut; null when
// the view has none to show.
GridImage* currentImage(postures* view, int32_t mode)
{
    GridImage* im = imageOf(view);
    const GridStock& g = grdModel();
    if (!im || g.mode != mode || view->width <= 0 || view->height <= 0)
        return nullptr;
    const Projection p = currentProjection();
    const std::array<double, 4> layout{static_cast<double>(g.nx), static_cast<double>(g.ny), g.sx, g.hs};
    const SectionCut cut = sectionCutOf(g);
    const bool whole = im->full || !im->valid || im->width != view->width || im->height != view->height ||
                       !(im->projection == p) || im->grid != layout || !(im->section == cut);
    if (!whole && !im->pending)
        return im;
    // the background is the view's own clear colour
    uint8_t background[3] = {0, 0, 0};
    if (view->view)
        for (int i = 0; i < 3; ++i)
            background[i] = static_cast<uint8_t>(std::clamp(view->view->clearColor[i], 0.0f, 1.0f) * 255 + 0.5f);
    const Affine a = affineOf(p);
    if (whole) {
        im->width = view->width, im->height = view->height;
        im->projection = p;
        im->grid = layout;
        im->section = cut;
        const size_t pixels = static_cast<size_t>(im->width) * static_cast<size_t>(im->height);
        im->rgb.resize(3 * pixels);
        im->depth.assign(pixels, 0.0f); // cleared as one band below
        im->cells.assign(pixels, PixelCell{});
        im->covered = static_cast<int64_t>(pixels);
        ++im->renders;
    } else {
        ++im->partialRenders;
    }
    const ColumnBand band = whole ? ColumnBand{0, im->width - 1} : bandOf(*im, a);
    clearBand(*im, band, background);
    renderBand(*im, a, band);
    im->valid = true;
    im->full = im->pending = false;
    return im;
}

long drawGrid(postures* view, int32_t mode)
{
    if (!view)
        return kEngFailed;
    return currentImage(view, mode) ? grdDrawImageBuffer(view) : 0;
}

} // namespace

void grdImageInvalidate()
{
    for (GridImage& im : images())
        im.full = true;
}

void grdImageChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (GridImage& im : images()) {
        if (!im.pending) {
            im.changed[0] = x0, im.changed[1] = y0, im.changed[2] = x1, im.changed[3] = y1;
        } else {
            im.changed[0] = std::min(im.changed[0], x0), im.changed[1] = std::min(im.changed[1], y0);
            im.changed[2] = std::max(im.changed[2], x1), im.changed[3] = std::max(im.changed[3], y1);
        }
        im.pending = true;
    }
}

long gridDrawCallbackA(void*, postures* view, uint32_t) { return drawGrid(view, kGridMode3Axis); }
long gridDrawCallbackB(void*, postures* view, uint32_t) { return drawGrid(view, kGridMode5Axis); }

namespace {

// The profile of the last section along its line, over the grid's image: one strip through
// the points of every step, oldest first, as the section found them.
void drawSectionProfile(int32_t work)
{
    const SectionSnapshots& snapshots = wrkSectionSnapshots();
    if (snapshots.empty())
        return;
    std::vector<const std::vector<txpos>*> steps;
    for (const std::vector<txpos>& step : snapshots)
        steps.push_back(&step);
    const txpos origin = grdWorkOrigin(work);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(kSectionProfileWidth);
    glColor3ub(kSectionProfileColour[0], kSectionProfileColour[1], kSectionProfileColour[2]);
    glBegin(GL_LINE_STRIP);
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        for (const txpos& p : **step)
            glVertex3d(p.x + origin.x, p.y + origin.y, p.z + origin.z);
    glEnd();
    glPopAttrib();
}

} // namespace

void gridDrawWorkSlot(int32_t work, postures* view, uint32_t flags)
{
    // a work the grid holds no model of shows its display solid
    if (work != grdModel().ownerWork) {
        wrkShowGridWork(work, view, flags);
        return;
    }
    if (grdModel().mode == kGridMode3Axis)
        gridDrawCallbackA(nullptr, view, flags);
    else
        gridDrawCallbackB(nullptr, view, flags);
    if (!(flags & kPickBits))
        drawSectionProfile(work);
}

long grdDrawImageBuffer(postures* view)
{
    const GridImage* im = view ? imageOf(view) : nullptr;
    if (!im || !im->valid || im->rgb.empty())
        return kEngFailed;
    if (im->covered == 0)
        return 0; // the grid lies wholly outside the window
    // the image is the window: a 2D pass at the window's corner, behind nothing
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, im->width, 0, im->height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDepthMask(GL_FALSE);
    glDrawPixels(im->width, im->height, GL_RGB, GL_UNSIGNED_BYTE, im->rgb.data());
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return 0;
}

int64_t gridImageRenders(const postures* view, bool partial)
{
    const GridImage* im = imageOf(view);
    return im ? (partial ? im->partialRenders : im->renders) : 0;
}

bool gridPickImage(const postures* view, int32_t x, int32_t y, GridImagePick* out)
{
    const GridImage* im = imageOf(view);
    const GridStock& g = grdModel();
    if (!im || !im->valid || x < 0 || y < 0 || x >= im->width || y >= im->height || !out)
        return false;
    const PixelCell& c = im->cells[static_cast<size_t>(y) * static_cast<size_t>(im->width) + static_cast<size_t>(x)];
    if (c.column < 0)
        return false;
    const double span = c.topRow - c.bottomRow;
    const double f = std::fabs(span) > 1e-9 ? std::clamp((y - c.bottomRow) / span, 0.0, 1.0) : 1.0;
    const double height = f >= 1.0 || y >= c.topRow ? c.top : c.bottom + f * (c.top - c.bottom);
    const txpos origin = grdWorkOrigin(g.ownerWork);
    out->column = c.column, out->row = c.row;
    out->world = {g.originX + c.column / g.sx + origin.x, g.originY + c.row / g.sx + origin.y,
                  height / g.hs + g.originZ + origin.z};
    return true;
}

bool grdWorkBox(int32_t work, txpos* min, txpos* max)
{
    const GridStock& g = grdModel();
    if (g.mode == 0 || work != g.ownerWork || !min || !max)
        return false;
    const txpos o = grdWorkOrigin(work);
    *min = {g.originX + o.x, g.originY + o.y, g.originZ + o.z};
    *max = {g.maxx + o.x, g.maxy + o.y, g.maxz + o.z};
    return true;
}

long grdWorkBoxAt(int32_t work, const txpos& offset, txpos* min, txpos* max)
{
    const GridStock& g = grdModel();
    if (g.mode == 0 || work != g.ownerWork || !min || !max)
        return kEngFailed;
    *min = {g.originX + offset.x, g.originY + offset.y, g.originZ + offset.z};
    *max = {g.maxx + offset.x, g.maxy + offset.y, g.maxz + offset.z};
    return 0;
}

namespace {

struct PickedCell {
    bool valid = false;
    int32_t column = 0, row = 0;
};

PickedCell& lastPickedCell()
{
    static PickedCell cell;
    return cell;
}

} // namespace

void gridForgetPickedCell() { lastPickedCell() = PickedCell{}; }

bool gridLastPickedCell(int32_t* column, int32_t* row)
{
    const PickedCell& cell = lastPickedCell();
    if (cell.valid && column && row)
        *column = cell.column, *row = cell.row;
    return cell.valid;
}

namespace {

// A window coordinate in whole pixels, rounded half away from zero; INT32_MIN beyond the
// 32-bit range.
int32_t wholePixel(double v)
{
    const double r = std::round(v);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// A window point turned about the extent's centre so that the grid's vertical points up.
std::array<double, 2> turned(const GridViewExtent& e, double x, double y)
{
    const double c = std::cos(-e.angle), s = std::sin(-e.angle);
    const double dx = x - e.centre[0], dy = y - e.centre[1];
    return {e.centre[0] + dx * c - dy * s, e.centre[1] + dx * s + dy * c};
}

} // namespace

void grdUpdateViewExtent(postures* view)
{
    const GridStock& g = grdModel();
    if (!view || g.mode == 0 || !(g.sx > 0) || !(g.hs > 0))
        return;
    GridViewExtent& e = view->gridExtent;
    const Projection p = currentProjection();
    const txpos origin = grdWorkOrigin(g.ownerWork);
    const int32_t top = g.mode == kGridMode3Axis ? kGridMaxHeight3 : kGridMaxHeight5;
    e.low = {g.originX + origin.x, g.originY + origin.y, g.originZ + origin.z};
    e.high = {g.originX + g.nx / g.sx + origin.x, g.originY + g.ny / g.sx + origin.y, g.originZ + top / g.hs + origin.z};
    const txpos middle = slvec::Scale(slvec::Add(e.low, e.high), 0.5);
    const txpos c = p.window(middle), up = p.window(slvec::Add(middle, {0, 0, 1}));
    const double vx = up.x - c.x, vy = up.y - c.y;
    e.angle = std::hypot(vx, vy) < 1e-7 ? 0.0 : std::atan2(vy, vx) - kPi / 2;
    e.centre[0] = c.x, e.centre[1] = c.y;
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {-lo[0], -lo[1]};
    // the outer cells are drawn half a cell past their centres
    const double half = 0.5 / g.sx;
    for (double x : {e.low.x - half, e.high.x + half})
        for (double y : {e.low.y - half, e.high.y + half})
            for (double z : {e.low.z, e.high.z}) {
                const txpos w = p.window({x, y, z});
                const std::array<double, 2> t = turned(e, w.x, w.y);
                for (int k = 0; k < 2; ++k)
                    lo[k] = std::min(lo[k], t[k]), hi[k] = std::max(hi[k], t[k]);
            }
    e.corners[0] = wholePixel(lo[0]), e.corners[1] = wholePixel(lo[1]);
    e.corners[2] = wholePixel(hi[0]), e.corners[3] = wholePixel(hi[1]);
    e.set = true;
}

bool grdViewExtentHolds(const postures& view, double x, double y)
{
    const GridViewExtent& e = view.gridExtent;
    if (!e.set || std::find(std::begin(e.corners), std::end(e.corners), std::numeric_limits<int32_t>::min()) !=
                      std::end(e.corners))
        return true;
    const std::array<double, 2> t = turned(e, x, y);
    // a splat's edge pixel reaches past the corners' rounding
    return t[0] >= e.corners[0] - 1 && t[0] <= e.corners[2] + 1 && t[1] >= e.corners[1] - 1 && t[1] <= e.corners[3] + 1;
}

long gridPickStock(int32_t work, postures* view, txpos* world)
{
    const GridStock& g = grdModel();
    if (!view || !view->view || g.mode == 0 || work != g.ownerWork)
        return kEngFailed;
    // a click beside the grid finds nothing there, without rendering the image for it
    grdUpdateViewExtent(view);
    if (!grdViewExtentHolds(*view, view->view->pickX, view->view->pickY))
        return 0;
    const GridImage* im = currentImage(view, g.mode);
    GridImagePick pick;
    if (!im || !gridPickImage(view, view->view->pickX, view->view->pickY, &pick))
        return 0;
    view->pickWork = work;
    view->pickTile[0] = pick.column;
    view->pickTile[1] = pick.row;
    view->pickZ = pick.world.z;
    lastPickedCell() = {true, pick.column, pick.row};
    if (world)
        *world = pick.world;
    return 1;
}
