// Placement services: the standard-stock name, file names of paths, the placement matrix
// of a rotated work taken about the table frame, and work points in machine coordinates.
#include "work/work_placement.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "sl_angle.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "txl_stock.h"
#include "tx_file.h"
#include "tx_file_path.h"
#include "core/engine_status.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"
#include "tx_math.h"

namespace {

// Carries work points and rotations into the machine's frame and hands stock placement to the
// engine through slots that may be empty. The state kept here, which callers change through
// wrkPlacement(), decides whether the current record's table transform takes part: it does except
// at kWrkPlacementSetup. The record, origin and lathe setting are read anew on each conversion, so
// a result holds only for the record current at that call. The path helpers and the division count
// do not use that state.
WorkPlacementState g_placement;
constexpr double kAngleEpsilon = 1e-10;
constexpr size_t kNameChars = 260;

// Rotation of a stock by three angles in degrees: about X by -x, then Y by +y, then Z by -z.
tagSLm4x4s rotationOfAngles(const txpos& a)
{
    tagSLm4x4s r, step;
    slM4x4pReset(&r);
    const double angles[3] = {-a.x, a.y, -a.z};
    long (*const builders[3])(tagSLm4x4s*, double) = {slM4x4pRotX, slM4x4pRotY, slM4x4pRotZ};
    for (int i = 0; i < 3; ++i) {
        // A skipped axis leaves r as it is; step has no value until a builder fills it.
        if (std::fabs(angles[i]) <= kAngleEpsilon)
            continue;
        builders[i](&step, angles[i] * kDegree);
        r = slM4x4Concate(r, step);
    }
    return r;
}

} // namespace

WorkPlacementState& wrkPlacement() { return g_placement; }

bool wrkIsStdStockName(const wchar_t* path)
{
    if (!path || !*path)
        return true;
    wchar_t name[kNameChars];
    pathGetFileName(name, kNameChars, path);
    // Only the first 14 characters count, so "_tx$stdstock__2.stl" matches too. A path that yields
    // no file name leaves name empty and gives false.
    return std::wcsncmp(name, kWrkStdStockName, kWrkStdStockNameChars) == 0 &&
           std::wcslen(name) >= kWrkStdStockNameChars;
}

void TxStripExtension(const wchar_t* name, wchar_t* out, size_t size)
{
    if (size == 0)
        return;
    // Copied before out is written, so name and out may be the same buffer.
    std::wstring text = name;
    const size_t dot = text.rfind(L'.');
    if (dot != std::wstring::npos && text.find_first_of(L"/\\", dot) == std::wstring::npos)
        text.erase(dot);
    std::wcsncpy(out, text.c_str(), size - 1);
    out[size - 1] = 0;
}

const wchar_t* pathGetFileName(wchar_t* dst, size_t size, const wchar_t* path)
{
    const wchar_t* end = path + std::wcslen(path);
    // Cleared first, so each early return leaves an empty string; dst must therefore not overlap
    // path.
    if (size > 0)
        dst[0] = 0;
    CTxFilePath file;
    if (!file.SetPath(path))
        return end;
    if (file.GetExtension().empty() && TxIsDirectory(path))
        return end;
    const std::wstring name = file.GetFileName();
    if (size > 0) {
        std::wcsncpy(dst, name.c_str(), size - 1);
        dst[size - 1] = 0;
    }
    const size_t pathLength = std::wcslen(path);
    // A name longer than the path would start the search below before the path's first character.
    if (name.empty() || name.size() > pathLength)
        return end;
    // the name is the tail of the path, apart from a closing quote the path may carry
    for (const wchar_t* p = end - name.size(); p >= path; --p)
        if (std::wcsncmp(p, name.c_str(), name.size()) == 0)
            return p;
    return end;
}

void wrkM4x4Transpose(const tagSLm4x4s* m, tagSLm4x4s* out)
{
    // Built in a local so that out may be m itself.
    tagSLm4x4s t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[4 * c + r] = m->m[4 * r + c];
    *out = t;
}

bool wrkAnyAngle(const txpos& a)
{
    return std::fabs(a.x) > kAngleEpsilon || std::fabs(a.y) > kAngleEpsilon || std::fabs(a.z) > kAngleEpsilon;
}

void wrkGetStockMatrix(tagSLm4x4s* out, const txpos* angles)
{
    slM4x4pReset(out);
    if (!angles || !wrkAnyAngle(*angles))
        return;
    tagSLm4x4s r = rotationOfAngles(*angles);
    if (g_placement.placementState != kWrkPlacementSetup) {
        // Table, rotation, inverse table: the turn happens about the table's frame. With an
        // identity table transform r stays unchanged.
        const tagSLm4x4s table = kinToSL(kinCurrentRecord().tableTransform);
        r = slM4x4Concate(slM4x4Concate(table, r), slM4x4Inverse(table));
    }
    *out = r;
}

namespace {

void toMachine(txpos* p, bool inProgramFrame)
{
    // Halved before the table transform, which may mix x into other axes. During set-up on a
    // lathe, x 50 with origin x 100 gives 25 + 100 = 125.
    if (ncLatheMachine())
        p->x /= 2;
    if (inProgramFrame && g_placement.placementState != kWrkPlacementSetup)
        *p = posMultiM4x4(*p, kinCurrentRecord().tableTransform);
    const txpos& origin = kinEngine().origin;
    p->x += origin.x;
    p->y += origin.y;
    p->z += origin.z;
}

} // namespace

void wrkToMachinePos(txpos* p) { toMachine(p, true); }
void wrkToUnframedMachinePos(txpos* p) { toMachine(p, false); }

long wrkPlaceAtOrigin(int32_t id) { return wrkSetStockPosition(id, txpos{0, 0, 0}); }

int32_t wrkRvlDivisionsFor(double radius, double tolerance)
{
    // Written as negations so that NaN also ends here.
    if (!(radius > 0) || !(tolerance > 0))
        return kWrkRvlLeastDivisions;
    // the chord of one step leaves the circle by at most the tolerance
    const double halfStep = std::acos(std::fmax(-1.0, std::fmin(1.0, (radius - tolerance) / radius))) * 180.0 / kPi;
    // A tolerance too small to change the radius in double precision gives an angle of 0, which
    // must not reach the division.
    if (!(halfStep > 0))
        return kWrkRvlMostDivisions;
    // Radius 50 with tolerance 0.01 gives a half step of about 1.146 degrees and 157 divisions;
    // radius 10 with tolerance 1 gives 7, raised to 72 below.
    const double divisions = std::trunc(360.0 / (2.0 * halfStep) + 0.5);
    return static_cast<int32_t>(std::fmax(kWrkRvlLeastDivisions, std::fmin(divisions, kWrkRvlMostDivisions)));
}

void wrkRvlStockAngle(int32_t id, double tolerance)
{
    const auto stockOf = stkSlots().revolvedStock;
    tagRvls* profile = stockOf ? stockOf(id) : nullptr;
    if (!profile || !profile->forms)
        return;
    double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
    slGetRvlMinMax(profile, &zmin, &zmax, &xmin, &xmax);
    // The side farther from the axis sets the radius: x from -30 to 20 counts as 30.
    profile->stepCount = wrkRvlDivisionsFor(std::fmax(std::fabs(xmin), std::fabs(xmax)), tolerance);
    if (TXLstock* stock = wrkTileStock(id))
        stock->facetsCurrent = 0; // drawn again at the new division
}

long wrkSetStockPosition(int32_t work, const txpos& position)
{
    const auto place = stkSlots().setStockPosition;
    // An empty slot also gives 0, so 0 alone does not prove that a stock was moved.
    return place ? place(work, position) : 0;
}

long wrkStockBoxAt(int32_t work, const txpos& offset, txpos* min, txpos* max)
{
    const auto box = stkSlots().stockBoxAt;
    // Without the slot min and max are left unwritten, so check the result before reading them.
    return box ? box(work, offset, min, max) : kEngFailed;
}
