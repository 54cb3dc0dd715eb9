// The GUI's work calls around the set-up dialogs: grid pitch and model memory of the work
// records, the stock box from the last run's moves, the distance of two measured faces,
// the progress flags of long stock operations and the Z-height matching settings.
#include "work/work_gui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "core/engine_state.h"
#include "gui_work.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "motion/vm_link.h"
#include "core/message_list.h"
#include "plat_text.h"
#include "sl_g3.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "sl_bass.h"
#include "sl_box.h"
#include "sl_matrix.h"
#include "sl_rvl_ops.h"
#include "txl_stock.h"
#include "txl_tcstock.h"
#include "work/work_build.h"
#include "work/work_file.h"
#include "work/work_placement.h"
#include "stockengine/stock_engine.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kBytesPerMB = 1048576.0;
constexpr double kSmallestPitch = 0.001;
constexpr double kFallbackPitch = 0.2;
constexpr double kTinyExtent = 1e-10;
// A stock from the moves reaches 3 % below the lowest move, so the last cut stays inside.
constexpr double kBoxDepthAllowance = 0.03;
constexpr double kParallelDegrees = 0.1;

constexpr int32_t kGridProgressOperation = 3;
constexpr int32_t kTurnProgressOperation = 1;

constexpr int32_t kFnLoadModelInfo = 310;
constexpr int kBoxTail = 2; // head[6]: two points in the tail

bool gridMode() { return (engState().ncEngineModeFlags & kModeMaskGridStock) != 0; }

// The middle of the box in X and Y, at its top (top 1) or its bottom.
txpos wrkBoxCentre(const txpos& min, const txpos& max, long top)
{
    return {(min.x + max.x) / 2, (min.y + max.y) / 2, top == 1 ? max.z : min.z};
}

double atLeastTiny(double extent) { return extent < kTinyExtent ? 1.0 : extent; }

void setTail(tagGUIPackParams* params, double x, double y, double z)
{
    params->trailDbls[0] = x;
    params->trailDbls[1] = y;
    params->trailDbls[2] = z;
}

} // namespace

double wrkCutTo4Decimals(double value)
{
    // the tiny allowance keeps 0.0029 (28.999999... ten-thousandths in binary) at 0.0029
    return std::trunc(value * 10000.0 + (value >= 0 ? 1e-7 : -1e-7)) * 0.0001;
}

void wrkGridRecordIn(tagWrkJigInterface* record)
{
    if (!record || !gridMode())
        return;
    if (!(record->prec >= kSmallestPitch)) // a NaN pitch takes the fallback too
        record->prec = kFallbackPitch;
    record->prec = wrkCutTo4Decimals(record->prec);
    double mb = record->modelmemory;
    if (!(mb >= kGuiModelMemoryMinMB))
        mb = kGuiModelMemoryMinMB;
    else if (mb > kGuiModelMemoryMaxMB)
        mb = kGuiModelMemoryMaxMB;
    engState().modelMemoryBytes = static_cast<uint64_t>(std::trunc(mb) * kBytesPerMB);
}

void wrkGridRecordOut(tagWrkJigInterface* record)
{
    if (!record || !gridMode())
        return;
    const auto held = stkSlots().modelPitch;
    double model = 0;
    const double pitch = record->has_wrkfile && held && held(&model) ? model : record->prec;
    record->prec = wrkCutTo4Decimals(pitch);
    record->modelmemory = std::ceil(static_cast<double>(engState().modelMemoryBytes) / kBytesPerMB);
}

long guiAutoCalcWorkSize(tagGUIPackParams* params)
{
    const tagMinMax3& box = motStepState().box;
    if (box.minx > box.maxx || box.miny > box.maxy || box.minz > box.maxz)
        return kEngFailed;
    if (!params)
        return 0;
    if (params->ints[0] == kShapeBox) {
        const double dx = atLeastTiny(box.maxx - box.minx);
        const double dy = atLeastTiny(box.maxy - box.miny);
        const double dz = atLeastTiny(box.maxz - box.minz);
        params->dbls[0] = dx;
        params->dbls[1] = dy;
        params->dbls[4] = dz * (1 + kBoxDepthAllowance);
        setTail(params, box.minx, box.miny, box.minz - dz * kBoxDepthAllowance);
    } else if (params->ints[0] == kShapeCylinder) {
        const double r = atLeastTiny(std::max({std::fabs(box.minx), std::fabs(box.maxx), std::fabs(box.miny),
                                               std::fabs(box.maxy)}));
        params->dbls[1] = 2 * r;
        params->dbls[5] = atLeastTiny(box.maxz - box.minz);
        setTail(params, 0, 0, box.minz);
    }
    // the moves are in the turned table's frame; the stock stands on the table
    if (const KinM4& table = kinCurrentRecord().tableTransform; table != kKinIdentity) {
        const txpos placed = posMultiM4x4({params->trailDbls[0], params->trailDbls[1], params->trailDbls[2]},
                                          kinM4x4Inverse(table));
        setTail(params, placed.x, placed.y, placed.z);
    }
    return 0;
}

long guiGetFaceToFaceDist(const txpos* point1, const txpos* normal1, const txpos* point2, const txpos* normal2,
                          txpos* result)
{
    if (!point1 || !normal1 || !point2 || !normal2)
        return 0;
    double cosine = 0;
    if (slG3CosAngle2Vector(normal1->x, normal1->y, normal1->z, normal2->x, normal2->y, normal2->z, &cosine) != 0)
        return 0;
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * kRadToDeg;
    if (std::min(angle, 180.0 - angle) > kParallelDegrees)
        return 0;
    txpos unit = *normal1;
    if (slG3UnitVector(&unit.x, &unit.y, &unit.z) != 0)
        return 0;
    SLg3plane plane{};
    double distance = 0;
    if (slG3PosBuildPlane1Nrm1Vrtx(&plane, unit, *point1) != 0 ||
        slG3DistVrtxToPlane(point2->x, point2->y, point2->z, &plane, 0, 1, &distance) != 0)
        return 0;
    if (result)
        *result = {unit.x * distance, unit.y * distance, unit.z * distance};
    return 1;
}

long guiGetParamsWJ(long* machineModel, long* lathe, long* minMemoryMB, long* maxMemoryMB)
{
    if (machineModel)
        *machineModel = vmModelNumber() >= 0 ? 1 : 0;
    if (lathe)
        *lathe = ncLatheMachine() != 0 ? 1 : 0;
    if (minMemoryMB)
        *minMemoryMB = kGuiModelMemoryMinMB;
    if (maxMemoryMB)
        *maxMemoryMB = kGuiModelMemoryMaxMB;
    return 0;
}

long guiGetMdlMemSize() { return static_cast<long>(engState().modelMemoryBytes); }

void guiSetMdlMemSize(long bytes) { engState().modelMemoryBytes = bytes > 0 ? static_cast<uint64_t>(bytes) : 0; }

void guiInitProgressWJ(tagGUIPackParams* params)
{
    if (!params)
        return;
    params->flags[0] = params->flags[1] = 0;
    if (gridMode() && params->ints[0] == kGridProgressOperation) {
        stkCancelRequest() = 0;
        params->flags[0] = 1;
    } else if ((engState().ncEngineModeFlags & kModeTurning) && params->ints[0] == kTurnProgressOperation) {
        stkCancelRequest() = 0;
        params->flags[0] = params->flags[1] = 1;
    }
}

void guiProgressCancelWJ(long flag) { stkCancelRequest() = flag ? 1 : 0; }

namespace {

} // namespace

long wrkModelInfoFailed(const wchar_t* path, long result)
{
    ncSetErrorText(path);
    msgReport(kMsgOpenWorkFailed, result, msgLocation(kFnLoadModelInfo, 0), 0, path);
    return kEngFailed;
}

void wrkPutModelBox(tagGUIPackParams* params, const txpos& min, const txpos& max)
{
    const double box[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
    std::copy(std::begin(box), std::end(box), params->trailDbls);
    params->leadInts[6] = kBoxTail;
}

long guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* params)
{
    const auto info = stkSlots().workFileModelInfo;
    if (!path || !*path || !params || !info)
        return kEngFailed;
    return info(path, params);
}

long guiGetMinMaxWork(long id, txpos* min, txpos* max, txpos offset)
{
    if (!min || !max)
        return kEngFailed;
    wrkToMachinePos(&offset);
    return wrkGetWorkMinMax(max, offset.x, offset.y, offset.z, static_cast<int32_t>(id), min);
}

txpos guiCalcCenterPosWJ(txpos min, txpos max, txpos rotation, long top)
{
    const KinM4& table = kinCurrentRecord().tableTransform;
    const bool turned = table != kKinIdentity;
    if (turned) {
        tagMinMax3 box{min.x, min.y, min.z, max.x, max.y, max.z};
        const tagSLm4x4s m = kinToSL(table);
        slRotate3DMinMaxD(&box, &m);
        min = {box.minx, box.miny, box.minz};
        max = {box.maxx, box.maxy, box.maxz};
    }
    txpos centre = wrkBoxCentre(min, max, top);
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) {
        tagSLm4x4s stock;
        wrkGetStockMatrix(&stock, &rotation);
        centre = slMultiM4x4(centre, &stock);
    }
    if (turned)
        centre = posMultiM4x4(centre, kinM4x4Inverse(table));
    return centre;
}

txpos guiCalcCenterDiffWork(long id, long top)
{
    // the placement dialog centres on the stock's box before the work's rotation: an engine
    // that turns its stock sets its posture aside for the box
    txpos min{}, max{};
    const auto measure = [&] { wrkGetWorkMinMax(&max, 0, 0, 0, static_cast<int32_t>(id), &min); };
    if (const auto upright = stkSlots().whileStockUpright; upright && id >= 0 && id <= INT32_MAX)
        upright(static_cast<int32_t>(id), measure);
    else
        measure();
    return wrkBoxCentre(min, max, top);
}

namespace {

constexpr long kTextStockVolume = 9109;
constexpr long kTextStockSize = 9110;
constexpr long kTextTurnStockSize = 505;
constexpr long kTextStockCentre = 504;
constexpr int32_t kInfoLocation = 0x143;

} // namespace

// The first work's stock as the engine measures it: bit 1 its volume, bit 2 its size, bit 4
// its centre of gravity (a point message).
long guiOutputWorkProperty(long bits)
{
    const auto measure = stkSlots().measureStock;
    StockMeasures m;
    if (!measure || !measure(0, &m))
        return kEngFailed;
    if (m.sizeOnly) {
        if (bits & 2)
            msgReport(kTextStockSize, 0, kInfoLocation, 0, m.size.x, m.size.y, m.size.z);
        return 0;
    }
    if (bits & 1)
        msgReport(kTextStockVolume, 0, kInfoLocation, 0, m.volume);
    if (bits & 2) {
        if (engState().ncEngineModeFlags & kModeTurning)
            msgReport(kTextTurnStockSize, 0, kInfoLocation, 0, m.size.x, m.size.z);
        else
            msgReport(kTextStockSize, 0, kInfoLocation, 0, m.size.x, m.size.y, m.size.z);
    }
    if (bits & 4) {
        const long serial = msgReport(kTextStockCentre, 0, kInfoLocation, kMsgAsInformation | kMsgNoBlockPosition,
                                      m.centre.x, m.centre.y, m.centre.z);
        if (serial > 0)
            msgSetPosition(serial, &m.centre, kMsgPositionPoint);
    }
    return 0;
}

long guiCheckRvlStock(const wchar_t* path)
{
    if (ncLatheMachine() == 0 || !stkSlots().holdsRevolvedProfile || !path || !*path)
        return 0;
    if (stkSlots().holdsRevolvedProfile(path))
        return 0;
    ncSetErrorText(path);
    msgReport(kMsgNotRevolvedStock, 0, msgLocation(kFnLoadModelInfo, 1), 0, path);
    return kEngFailed;
}
