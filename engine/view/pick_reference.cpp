// The reference a pick is measured from: the standard point, the relative pick's origin,
// the work-zero and setting points, and the angle between two picked vectors.
#include "gui_pick_reference.h"

#include <algorithm>
#include <cmath>

#include "core/axis_table.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "ncdata/nc_status_items.h"
#include "sl_rvl.h"
#include "sl_vec.h"
#include "txl_stock.h"
#include "view/pick_list.h"
#include "work/work_units.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr int32_t kUnitOwnPoint = 1; // the unit's position type that names a point of its own

struct PickReference {
    txpos standardPoint{0, 0, 0};
    int32_t relativeOn = 0;
    int32_t relativeKind = 0;
    txpos relativeOrigin{0, 0, 0};
};

PickReference& reference()
{
    static PickReference state;
    return state;
}

} // namespace

long guiGetLatheDia()
{
    CEngineLockGuard lock;
    return ncLatheMachine() != 0 ? 1 : 0;
}

txpos guiGetSettingOrigin()
{
    CEngineLockGuard lock;
    return ncProcessSettings().settingOrigin;
}

txpos guiGetStdPoint()
{
    CEngineLockGuard lock;
    return reference().standardPoint;
}

long guiSetStdPoint(txpos point)
{
    CEngineLockGuard lock;
    reference().standardPoint = point;
    return 0;
}

long guiGetRelativePick(tagGUIPackParams* pack)
{
    if (!pack)
        return kEngFailed;
    CEngineLockGuard lock;
    const PickReference& r = reference();
    pack->ints[0] = r.relativeOn;
    pack->ints[1] = r.relativeKind;
    pack->dbls[0] = r.relativeOrigin.x, pack->dbls[1] = r.relativeOrigin.y, pack->dbls[2] = r.relativeOrigin.z;
    return 0;
}

long guiSetRelativePick(const tagGUIPackParams* pack)
{
    if (!pack)
        return kEngFailed;
    CEngineLockGuard lock;
    PickReference& r = reference();
    r.relativeOn = pack->ints[0] != 0 ? 1 : 0;
    r.relativeKind = pack->ints[1] >= 0 && pack->ints[1] <= 2 ? pack->ints[1] : 0;
    r.relativeOrigin = {pack->dbls[0], pack->dbls[1], pack->dbls[2]};
    return 0;
}

long guiStdPickGetPick(txpos* point)
{
    CEngineLockGuard lock;
    const std::vector<PickElement>& elements = pickList().elements;
    if (!point || elements.empty())
        return kEngFailed;
    *point = elements.front().point;
    return 0;
}

namespace {

// An axis as the program sees it: its value less its offset, doubled on a diameter axis;
// 0 for an axis without a value and for a value within 1e-10 of 0.
double programAxis(const StatusPositionSource& a)
{
    if (!a.current)
        return 0;
    double v = *a.current - (a.subtract ? *a.subtract : 0.0);
    if (a.diameter && (*a.diameter & 1))
        v *= 2;
    return std::fabs(v) < 1e-10 ? 0.0 : v;
}

} // namespace

txpos guiStdPickGetCur(long kind)
{
    CEngineLockGuard lock;
    if (kind == 0) // a base relative to the standard point: where the tool stands
        return motPathMotion().lastPosition;
    const StatusPositionSource* axes = ncStatusInputs().axes;
    return {programAxis(axes[kStatX]), programAxis(axes[kStatY]), programAxis(axes[kStatZ])};
}

txpos guiGetWork0p(long unit)
{
    CEngineLockGuard lock;
    const WorkUnit* u = unit >= 0 ? wrkGetUnit(static_cast<int32_t>(unit)) : nullptr;
    return u && u->stdpostype == kUnitOwnPoint ? u->stdpos : txpos{0, 0, 0};
}

double guiGetAngleVec1Vec2(txpos a, txpos b)
{
    const double la = slvec::Length(a), lb = slvec::Length(b);
    if (la == 0 || lb == 0)
        return 0;
    const double cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0, 1.0);
    const double degrees = std::acos(cosine) * 180.0 / kPi;
    return std::fabs(degrees - 180.0) <= 1e-4 ? 180.0 : degrees;
}

long guiGetEnableShowRvl()
{
    CEngineLockGuard lock;
    if (!(engState().ncEngineModeFlags & kModeMaskTileStock))
        return 0;
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work)
        if (const TXLstock* stock = wrkTileStock(work); stock && stock->profile && stock->profile->forms)
            return 1;
    return 0;
}
