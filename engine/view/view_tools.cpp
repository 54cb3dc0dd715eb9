// The small view tools: the ruler laid over the views, the density slider of a stock item and
// the folder of a test item's run logs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "gui_measure.h"
#include "sl_bass.h"
#include "sl_view_overlay.h"
#include "view/view_draw.h"
#include "view/view_measure.h"
#include "drawing/view_postures.h"

#include <GL/gl.h>
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr double kTiny = 1e-10;
constexpr int kTestLogChars = 260;
constexpr double kTileCountFactor = 6.0; // the tile library's own, for a stock not built yet
constexpr double kMemoryShare = 0.2;     // a density whose stock would take more is slow
constexpr double kMemoryCapMB = 3072;
constexpr double kBytesPerTileLayer = 16; // one bar of material per tile and height layer

// The polar grid's angle steps until the ruler's window sets others: ten-degree ticks and a
// long one every thirty degrees, as a protractor shows them.
constexpr double kRulerFineAngle = 10, kRulerCoarseAngle = 30;
// The drawn grids reach five coarse pitches from the origin, so the ruler's length and its
// coarse pitch are one setting.
constexpr double kRulerReachPitches = 5;

struct Ruler {
    bool shown = false, ticksSet = false;
    int32_t switches[4] = {1, 1, 0, 0};
    // fine and coarse pitch (mm), fine and coarse angle step (degrees) of the polar grid
    double ticks[4] = {1, 5, kRulerFineAngle, kRulerCoarseAngle};
    txpos origin{0, 0, 0}, direction{1, 0, 0};
    double length = 25; // five coarse pitches
    // red, green and blue as the bits of 32-bit floats 0 to 1, and a fourth word
    int32_t colour[4] = {0x3F800000, 0x3F800000, 0x3F800000, 0};
};
Ruler g_ruler;

// The ruler's own axes: along its direction, across it in the XY plane (or about X for a
// vertical ruler), and up.
void rulerAxes(txpos axes[3])
{
    const txpos& a = g_ruler.direction;
    axes[0] = a;
    txpos across{-a.y, a.x, 0};
    double l = std::hypot(across.x, across.y);
    if (l < kTiny) {
        across = {0, 1, 0};
        l = 1;
    }
    axes[1] = {across.x / l, across.y / l, 0};
    axes[2] = {a.y * axes[1].z - a.z * axes[1].y, a.z * axes[1].x - a.x * axes[1].z, a.x * axes[1].y - a.y * axes[1].x};
}

// The box of the works' tile stocks, for the ruler's first ticks.
bool worksBox(txpos* lo, txpos* hi)
{
    bool any = false;
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w) {
        SLbass* stock = wrkTileBassOf(w);
        txpos a{}, b{};
        if (!stock || slMinMaxBassInWorld(&a, &b, stock) != 0)
            continue;
        if (!any)
            *lo = a, *hi = b;
        lo->x = std::min(lo->x, a.x), lo->y = std::min(lo->y, a.y), lo->z = std::min(lo->z, a.z);
        hi->x = std::max(hi->x, b.x), hi->y = std::max(hi->y, b.y), hi->z = std::max(hi->z, b.z);
        any = true;
    }
    return any;
}

std::unique_ptr<wchar_t[]>& testLog()
{
    static std::unique_ptr<wchar_t[]> buffer;
    return buffer;
}

double itemOf(int which)
{
    double v = 0;
    slGetBassItems(nullptr, which, &v);
    return v;
}

} // namespace

void viewDrawRuler()
{
    if (!g_ruler.shown)
        return;
    // the ruler's plane: along the ruler, across it, up (rows, translation in the origin)
    txpos axes[3];
    rulerAxes(axes);
    tagSLm4x4s plane{};
    for (int r = 0; r < 3; ++r) {
        plane.m[4 * r] = axes[r].x;
        plane.m[4 * r + 1] = axes[r].y;
        plane.m[4 * r + 2] = axes[r].z;
    }
    plane.m[15] = 1;
    // the switches choose each quadrant's grid (0 square, else polar); the first tick pair
    // is the fine and coarse pitch, the second the fine and coarse angle step in degrees
    int styles[4];
    std::copy_n(g_ruler.switches, 4, styles);
    float rgb[3];
    std::memcpy(rgb, g_ruler.colour, sizeof rgb);
    glDisable(GL_LIGHTING);
    slDrawRulerGL(g_ruler.origin, &plane, styles, g_ruler.ticks[0], g_ruler.ticks[1], g_ruler.ticks[2],
                  g_ruler.ticks[3], rgb);
}

long guiStraightViewRuler(long number)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    // the standard view that shows the ruler at its full length: from above unless it
    // stands up, then from the front
    viewSetStdPlane(*slot, std::fabs(g_ruler.direction.z) > 0.7071 ? 1 : 0);
    viewRedraw(number, 0);
    return 0;
}

long guiInitRuler()
{
    CEngineLockGuard lock;
    g_ruler.shown = true;
    txpos lo{}, hi{};
    if (!g_ruler.ticksSet && worksBox(&lo, &hi)) {
        // the pitches of the first call follow the stock: a tenth and half of its largest
        // extent rounded down to a power of ten, whole millimetres at least, as the ruler's
        // window edits them; the angle steps keep theirs
        const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        const double decade = std::pow(10.0, std::floor(std::log10(std::max(extent, 10.0))));
        g_ruler.ticks[0] = std::max(1.0, std::round(decade / 10));
        g_ruler.ticks[1] = std::max(1.0, std::round(decade / 2));
        g_ruler.origin = lo;
        g_ruler.length = kRulerReachPitches * g_ruler.ticks[1];
        g_ruler.ticksSet = true;
    }
    return 0;
}

long guiTermRuler()
{
    CEngineLockGuard lock;
    g_ruler.shown = false;
    return 0;
}

long guiGetRulerInfo(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    for (int i = 0; i < 4; ++i) {
        block->ints[i] = g_ruler.switches[i];
        block->dbls[i] = g_ruler.ticks[i];
        block->ints[32 + i] = g_ruler.colour[i];
    }
    block->trailDbls[0] = g_ruler.origin.x, block->trailDbls[1] = g_ruler.origin.y, block->trailDbls[2] = g_ruler.origin.z;
    block->trailDbls[3] = g_ruler.direction.x, block->trailDbls[4] = g_ruler.direction.y;
    block->trailDbls[5] = g_ruler.direction.z;
    block->dbls[4] = g_ruler.length;
    return 0;
}

long guiSetRulerInfo(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    const int16_t mask = block->flags[0];
    if (mask & 1)
        std::copy_n(block->ints, 4, g_ruler.switches);
    if (mask & 2) {
        for (int i = 0; i < 4; ++i)
            if (block->dbls[i] > 0 && std::isfinite(block->dbls[i]))
                g_ruler.ticks[i] = block->dbls[i];
        g_ruler.length = kRulerReachPitches * g_ruler.ticks[1];
    }
    if (mask & 4) {
        const double* t = block->trailDbls;
        const double l = std::sqrt(t[3] * t[3] + t[4] * t[4] + t[5] * t[5]);
        if (!(l > kTiny) || !std::isfinite(l) || !std::isfinite(t[0] + t[1] + t[2] + block->dbls[4]))
            return kEngFailed;
        g_ruler.origin = {t[0], t[1], t[2]};
        g_ruler.direction = {t[3] / l, t[4] / l, t[5] / l};
        // the ruler reaches as far as it is long: a positive length sets the coarse pitch,
        // any other keeps the length and pitch it had
        const double length = block->dbls[4];
        if (length > 0) {
            g_ruler.length = length;
            g_ruler.ticks[1] = length / kRulerReachPitches;
        }
    }
    if (mask & 8)
        std::copy_n(block->ints + 32, 4, g_ruler.colour);
    return 0;
}

long guiConvertPosRuler(txpos* offset)
{
    if (!offset)
        return kEngFailed;
    CEngineLockGuard lock;
    txpos axes[3];
    rulerAxes(axes);
    const txpos o = *offset;
    *offset = {o.x * axes[0].x + o.y * axes[1].x + o.z * axes[2].x, o.x * axes[0].y + o.y * axes[1].y + o.z * axes[2].y,
               o.x * axes[0].z + o.y * axes[1].z + o.z * axes[2].z};
    return 0;
}

long guiPickedRuler(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    const ViewPickPoint& pick = viewLastPick();
    if (!pick.valid)
        return 0;
    block->trailDbls[0] = pick.point.x, block->trailDbls[1] = pick.point.y, block->trailDbls[2] = pick.point.z;
    block->leadInts[6] = 1;
    const double l = std::sqrt(pick.normal.x * pick.normal.x + pick.normal.y * pick.normal.y + pick.normal.z * pick.normal.z);
    if (l > kTiny) {
        block->trailDbls[3] = pick.normal.x, block->trailDbls[4] = pick.normal.y, block->trailDbls[5] = pick.normal.z;
        block->leadInts[6] = 2;
    }
    return 0;
}

void guiInitDensitySlider(tagGUIPackParams* block)
{
    if (!block)
        return;
    CEngineLockGuard lock;
    const int32_t item = block->ints[0];
    *block = tagGUIPackParams{};
    const int32_t lowest = static_cast<int32_t>(itemOf(3)), highest = static_cast<int32_t>(itemOf(4));
    const int32_t standard = static_cast<int32_t>(itemOf(5));
    SLbass* stock = wrkTileBassOf(item);
    double current = standard;
    if (stock)
        slGetBassItems(stock, 2, &current);
    int32_t limit = highest - 1;
    txpos lo{}, hi{};
    if (stock && slMinMaxBassInWorld(&lo, &hi, stock) == 0) {
        const double budget = kMemoryShare * kMemoryCapMB * 1024 * 1024;
        for (int32_t step = lowest; step <= highest; ++step) {
            double tile = 0;
            if (slCalcTileSizeBass(&lo, &hi, step, kTileCountFactor, &tile) != 0 || !(tile > 0))
                continue;
            const double tiles = std::ceil((hi.x - lo.x) / tile) * std::ceil((hi.y - lo.y) / tile);
            if (tiles * std::ceil((hi.z - lo.z) / tile) * kBytesPerTileLayer >= budget) {
                limit = step;
                break;
            }
        }
    }
    block->leadInts[0] = 5;
    block->ints[0] = lowest;
    block->ints[1] = highest;
    block->ints[2] = standard;
    block->ints[3] = std::clamp(limit, std::min(standard + 1, highest - 1), highest - 1);
    block->ints[4] = static_cast<int32_t>(current);
}

long guiGetDensitySlider(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    block->dbls[0] = block->dbls[1] = 0;
    if (!engTileStockMode())
        return 0;
    txpos lo{block->trailDbls[0], block->trailDbls[1], block->trailDbls[2]};
    txpos hi{block->trailDbls[3], block->trailDbls[4], block->trailDbls[5]};
    double tile = 0;
    const long r = slCalcTileSizeBass(&lo, &hi, block->ints[1], kTileCountFactor, &tile);
    if (r != 0)
        return r;
    block->dbls[0] = tile;
    block->dbls[1] = tile * std::sqrt(2.0) * 1.2;
    return 0;
}

long guiGetDensityStdNo() { return static_cast<long>(itemOf(5)); }

void guiInitTestLog(const wchar_t* path)
{
    CEngineLockGuard lock;
    std::unique_ptr<wchar_t[]>& buffer = testLog();
    if (!buffer) {
        buffer.reset(new (std::nothrow) wchar_t[kTestLogChars]);
        if (!buffer)
            return;
    }
    // never more than the buffer's 259 characters and its terminator, whatever comes
    const size_t n = path ? wcsnlen(path, kTestLogChars - 1) : 0;
    std::wmemcpy(buffer.get(), path ? path : L"", n);
    buffer[n] = 0;
}

const wchar_t* guiGetTestLog()
{
    CEngineLockGuard lock;
    return testLog() ? testLog().get() : L"";
}
