// The centre-of-gravity coordinate switch: with it off the overlay stands on the machine
// table and follows the table's matrix; with it on it stands free, and positions taken on
// a table-on-table machine (A on C) are carried through the table matrix.
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "dxf/dxf_overlay.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"

namespace {

// The machine type of structure kind 11: an A table on a C table.
constexpr const wchar_t* kTableAonC = L"TABLE_AonC";

DxfMatrix tableMatrix()
{
    const KinM4& table = kinCurrentRecord().tableRotation;
    const txpos o = posMultiM4x4({0, 0, 0}, table);
    DxfMatrix m = DxfOverlay::identity();
    const txpos axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (size_t i = 0; i < 3; ++i) {
        const txpos a = posMultiM4x4(axes[i], table);
        m[i * 4] = a.x - o.x, m[i * 4 + 1] = a.y - o.y, m[i * 4 + 2] = a.z - o.z;
    }
    m[12] = o.x, m[13] = o.y, m[14] = o.z;
    return m;
}

} // namespace

void dxfComputeGravityTransform()
{
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    o.base = o.gravity ? DxfOverlay::identity() : tableMatrix();
    dxfRebuildMatrices();
}

long guiGetDxfGravityCoord()
{
    CEngineLockGuard lock;
    return dxfOverlay().gravity ? 1 : 0;
}

void guiSetDxfGravityCoord(long on)
{
    CEngineLockGuard lock;
    dxfOverlay().gravity = on != 0;
    dxfComputeGravityTransform();
}

void guiConvertWorkTablePos(txpos* position, txpos* rotation)
{
    CEngineLockGuard lock;
    if (!dxfOverlay().gravity || mchDef().machine.paths[0].machineType != mchFindMachineType(kTableAonC))
        return;
    if (position)
        *position = posMultiM4x4(*position, kinCurrentRecord().tableRotation);
    if (rotation)
        *rotation = {rotation->x, rotation->z, rotation->y};
}
