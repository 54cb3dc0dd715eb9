// The section display of the tile stocks and the turning stock's cut-away sector: the
// settings the dialog reads and writes, applied to every work's stock at once so that the
// next redraw shows them.
#include <cmath>

#include "gui_batch.h"
#include "gui_section.h"
#include "sl_bass.h"
#include "sl_rvl_ops.h"
#include "txl_stock.h"
#include "tilestock/turn_slots.h"
#include "view/view_layers.h"
#include "work/work_units.h"

namespace {

constexpr long kPlaneX = 56, kPlaneY = 57, kPlaneZ = 58;
constexpr long kSectorOn = 6, kSectorOff = 8;

struct SolidDispSettings {
    int16_t first = 0, second = 0, third = 0;
    txpos point{};
    long plane = kPlaneZ;
    long colour = 0;
};

SolidDispSettings g_current, g_remembered;
long g_sectorMode = kSectorOff;
double g_sectorFirst = 0.0, g_sectorSecond = 90.0;
long g_sectorFlag = 0;

int bassAxis(long plane)
{
    const long a = std::labs(plane);
    return a == kPlaneX ? kBassAxisX : a == kPlaneY ? kBassAxisY : kBassAxisZ;
}

int32_t profileAxis(long plane)
{
    const long a = std::labs(plane);
    return a == kPlaneX ? kRvlSectionX : a == kPlaneY ? kRvlSectionY : kRvlSectionZ;
}

// A stock's revolved profile is cut where its tiles are, in the profile's own frame (the
// stock's setting position at its origin), so the revolved display shows the same section.
void applyProfileSection(TXLstock* stock, const SolidDispSettings& s)
{
    if (!stock || !stock->profile)
        return;
    if (!s.first) {
        slClearRvlSection(stock->profile);
        return;
    }
    const txpos& at = stock->settingPos;
    const txpos local{s.point.x - at.x, s.point.y - at.y, s.point.z - at.z};
    slSetRvlSection(stock->profile, profileAxis(s.plane), local, s.plane < 0 ? 1 : 0, static_cast<int32_t>(s.colour));
}

// The side the stocks keep, as a plane a*x + b*y + c*z + d >= 0: below the point along the
// axis, above it for the other side (a negative code).
void keptSide(const SolidDispSettings& s, double plane[4])
{
    const long a = std::labs(s.plane);
    const double sign = s.plane < 0 ? 1.0 : -1.0;
    const double at = a == kPlaneX ? s.point.x : a == kPlaneY ? s.point.y : s.point.z;
    plane[0] = a == kPlaneX ? sign : 0.0;
    plane[1] = a == kPlaneY ? sign : 0.0;
    plane[2] = a != kPlaneX && a != kPlaneY ? sign : 0.0;
    plane[3] = -sign * at;
}

void wrkApplySectionView()
{
    const SolidDispSettings& s = g_current;
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w) {
        if (SLbass* bass = wrkTileBassOf(w))
            slSetBassViewSec(bass, s.first ? 1 : 0, bassAxis(s.plane), s.point, s.plane < 0 ? 1 : 0,
                             static_cast<int>(s.colour));
        applyProfileSection(wrkTileStock(w), s);
    }
    // the second switch cuts the machine open along the same plane
    double plane[4];
    keptSide(s, plane);
    viewSetSectionClip(s.first != 0 && s.second != 0 && (guiBatchGetModeFlags() & kModeMaskTileStock) != 0, plane);
    // the grid stocks are cut by their own renderer; the third switch colours their cut face
    const long a = std::labs(s.plane);
    const int axis = a == kPlaneX ? 0 : a == kPlaneY ? 1 : 2;
    viewSetStockSection({s.first != 0, axis, axis == 0 ? s.point.x : axis == 1 ? s.point.y : s.point.z, s.plane < 0,
                         s.third != 0, s.colour});
}

// 360 and values within 1e-10 of 0 are 0.
double intoTurn(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    if (std::fabs(a) < 1e-10 || std::fabs(a - 360.0) < 1e-10)
        a = 0.0;
    return a;
}

void applySector()
{
    TurnEngineState& e = tileTurnEngine();
    const bool on = g_sectorMode == kSectorOn;
    e.sectionStart = on ? g_sectorFirst : 0.0;
    e.sectionEnd = on ? g_sectorSecond : 0.0;
    e.showRemoved = on && g_sectorFlag ? 1 : 0;
}

} // namespace

GUI_API long guiGetSolidDisp(int16_t* first, int16_t* second, txpos* point, long* plane, int16_t* third,
                             long* colour)
{
    if (first)
        *first = g_current.first;
    if (second)
        *second = g_current.second;
    if (point)
        *point = g_current.point;
    if (plane)
        *plane = g_current.plane;
    if (third)
        *third = g_current.third;
    if (colour)
        *colour = g_current.colour;
    return 0;
}

GUI_API long guiSetSolidDisp(const int16_t* first, const int16_t* second, const txpos* point, const long* plane,
                             const int16_t* third, const long* colour)
{
    if (first)
        g_current.first = *first;
    if (second)
        g_current.second = *second;
    if (point)
        g_current.point = *point;
    if (plane)
        g_current.plane = *plane;
    if (third)
        g_current.third = *third;
    if (colour)
        g_current.colour = *colour;
    wrkApplySectionView();
    return 0;
}

GUI_API void guiInitSolidDisp() { g_remembered = g_current; }

GUI_API void guiResetSolidDisp()
{
    g_current = g_remembered;
    wrkApplySectionView();
}

GUI_API long guiIsRotateWorkSolidDisp()
{
    if ((guiBatchGetModeFlags() & kModeMaskTileStock) == 0)
        return 0;
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w) {
        const SLbass* bass = wrkTileBassOf(w);
        if (!bass)
            continue;
        for (long axis : {kBassAxisX, kBassAxisY, kBassAxisZ}) {
            long outAxis = 0, outReverse = 0;
            if (!slConvertAxisBassViewSec(bass, axis, 0, outAxis, outReverse))
                return 1;
        }
    }
    return 0;
}

GUI_API long guiGetSolidDispT(long* mode, double* first, double* second, long* flag)
{
    if (mode)
        *mode = g_sectorMode;
    if (first)
        *first = g_sectorFirst;
    if (second)
        *second = g_sectorSecond;
    if (flag)
        *flag = g_sectorFlag;
    return 0;
}

GUI_API long guiSetSolidDispT(const long* mode, const double* first, const double* second, const long* flag)
{
    if (mode)
        g_sectorMode = *mode == kSectorOn ? kSectorOn : kSectorOff;
    if (first)
        g_sectorFirst = intoTurn(*first);
    if (second)
        g_sectorSecond = intoTurn(*second);
    if (flag)
        g_sectorFlag = *flag;
    applySector();
    return 0;
}
