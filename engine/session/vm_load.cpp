// Loading and unloading the machine model the run moves and checks: the file is registered
// as the job's machine-model path, and a refused file is reported with its name.
#include <clocale>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "gui_engine.h"
#include "gui_vm.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "nc_data.h"
#include "motion/vm_link.h"
#include "sl_timing.h"
#include "txl_paths.h"
#include "view/vm_view.h"
#include "tx_file_path.h"
#include "vml_machine.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kFnVmLoad = 0x166;
constexpr int32_t kRegisterModel = kPathSetPath | kPathSetFolder;
constexpr long kLocationLoadError = 0x2000188;
constexpr size_t kSubjectChars = 512;

// The given file, or the machine definition's own with the machine-model extension.
bool modelPath(const wchar_t* given, std::wstring* out)
{
    if (given && *given) {
        *out = given;
        return true;
    }
    wchar_t definition[kRegistryPathChars] = {};
    if (pathGetName(kPathMachineDefinition, 0, definition) != 0 || !definition[0])
        return false;
    CTxFilePath split;
    split.SetPath(definition);
    split.ReplaceExtension(out, L".msf");
    return true;
}

// The machine file's own reason for a refused load, reported with what it names (the
// line, the component, the axis); the reason's code, or result without one.
long reportLoadError(long result)
{
    const tagVmErrList* error = vmlGetLoadErr();
    if (!error)
        return result;
    wchar_t subject[kSubjectChars];
    if (vmErrSubjectText(error, subject, kSubjectChars) == 1) {
        ncSetErrorText(subject);
        msgReport(error->code, 0, kLocationLoadError, kMsgNoBlockPosition, subject);
    }
    return error->code;
}

constexpr int32_t kBKinds[] = {117, 126, 132}, kCKinds[] = {118, 127, 133};

// The table the older machine file's axis names are looked up in; it lives from the start
// of the compatibility load to its end, the library keeps only the pointer.
std::unique_ptr<tagExtInterfaces>& compatTable()
{
    static std::unique_ptr<tagExtInterfaces> table;
    return table;
}

bool isOneOf(int32_t code, const int32_t (&kinds)[3])
{
    return code == kinds[0] || code == kinds[1] || code == kinds[2];
}

// The older file's orientation codes: the plane the machine lies in, or the XY plane turned over.
constexpr int kOrientationXY = 1, kOrientationZX = 2, kOrientationYZ = 3, kOrientationXYTurned = -1,
               kOrientationNone = 0;

// A direction code (1 +X .. 12 -C) as seen on a machine lying in the ZX or the YZ plane.
long planeMapped(long direction, long plane)
{
    static const long kZx[13] = {0, 1, 2, 6, 5, 3, 4, 7, 8, 12, 11, 9, 10};
    static const long kYz[13] = {0, 5, 6, 3, 4, 2, 1, 11, 12, 9, 10, 7, 8};
    if (direction < 1 || direction > 12)
        return direction;
    return plane == kOrientationZX ? kZx[direction] : (plane == kOrientationYZ ? kYz[direction] : direction);
}

// The end of a compatibility load for the machine-model manager, and the machine-definition
// state it leaves (no definition read, the model's own axes).
constexpr long kCompatModelManager = 1;
constexpr int32_t kDefinitionStateModelManager = 10;
constexpr long kStartMachineModelManager = 2; // guiInitDll's flag for the manager's start

// Where the older file's axes stand at zero: the current path's start of the set-up (X as a
// radius on a lathe, whose start is a diameter) plus the table-centre offset, the point
// the definition's table centres are given from.
txpos processStartPosition()
{
    const int32_t path = ncCurrentPath();
    txpos at = ncProcessSettings().pathStartXYZ[static_cast<size_t>(path >= 0 && path < kMaxChannels ? path : 0)];
    if (engState().turning)
        at.x *= 0.5;
    const txpos& centre = kinEngine().origin;
    return {at.x + centre.x, at.y + centre.y, at.z + centre.z};
}

long orientationOf(int32_t machinePlane)
{
    switch (machinePlane) {
    case 10: return kOrientationXY;
    case 11: return kOrientationZX;
    case 13: return kOrientationYZ;
    case -10: return kOrientationXYTurned;
    default: return kOrientationNone;
    }
}

} // namespace

long guiInitCompatiVmLoad()
{
    const MachineDefinition& def = mchDef();
    const int32_t path = def.machine.currentPath;
    if (path < 0 || path >= kMchMachinePaths)
        return kEngFailed;
    const MachinePath& p = def.machine.paths[static_cast<size_t>(path)];
    if (p.axes[0] < 1)
        return kEngFailed; // no machine definition gives the axes
    auto table = std::make_unique<tagExtInterfaces>();
    table->orientation = orientationOf(kinEngine().machinePlane);
    for (int k = 0; k < kVmMainAxes && k < kMchAxisCount; ++k) {
        const AxisRecord& a = def.axes.axisRecords[static_cast<size_t>(k + 1)];
        std::wcsncpy(table->axes[k].name, a.name.c_str(), 63);
        // the definition counts directions from 0 (+X), the model from 1 with 0 for none
        const long direction = a.name.empty() ? 0 : a.machineDirection + 1;
        table->axes[k].direction = planeMapped(direction, table->orientation);
    }
    long axisA = -1, axisB = -1, axisC = -1;
    for (int32_t n : p.axes) {
        if (n < 1 || n > kMchAxisCount)
            break;
        const AxisRecord& a = def.axes.axisRecords[static_cast<size_t>(n)];
        if (a.letter == L'A' && axisA < 0)
            axisA = n - 1;
        if (isOneOf(a.keywordCode, kBKinds))
            axisB = n - 1;
        if (isOneOf(a.keywordCode, kCKinds))
            axisC = n - 1;
    }
    const auto& factors = kinEngine().params[static_cast<size_t>(path < kKinPaths ? path : 0)];
    const long axes[3] = {axisA, axisB, axisC};
    for (int i = 0; i < 3; ++i) {
        table->reversedAxes[i] = axes[i];
        table->reverseFlags[i] = factors[static_cast<size_t>(3 + i)] < 0.0 ? 1 : 0;
    }
    compatTable() = std::move(table);
    return vmlSetExtIF(compatTable().get());
}

long guiTermCompatiVmLoad(const txpos* start, long flag)
{
    vmlSetExtIF(nullptr);
    compatTable().reset();
    // A model the library cannot place (no tool or work side) keeps the pose its load gave
    // it; the load itself has ended all the same.
    const long model = vmModelNumber();
    if (model >= 0) {
        txpos at = start ? *start : processStartPosition();
        guiConvertInitPosition(&at);
        vmlInitShowStatus(model);
        vmlInitErrorStatus(model);
    }
    if (flag == kCompatModelManager) {
        // the model is edited on its own: no machine definition stands behind it
        pathSetName(kPathMachineDefinition, 0, L"", kPathEmptyPath);
        kinEngine().machinePlane = kMachinePlaneXY;
        kinResetPathMatrices();
        engState().definitionLoadSerial = kDefinitionStateModelManager;
    }
    return 0;
}

long guiConvertInitPosition(txpos* point)
{
    const long model = vmModelNumber();
    return model < 0 || !point ? kEngFailed : vmlConvertInitPosition(model, point);
}

void guiStartVmManager()
{
    std::setlocale(LC_ALL, "C");
    vmlSetLocale();
    txlSetLocale();
    slSetLocale();
    guiInitDll(kStartMachineModelManager);
    CNcDataManager::GetInstance();
    wchar_t stamp[32] = L"";
    slGetDateTodaySecEx(stamp, std::size(stamp));
    msgLogSetFileName((engState().engWorkFolder + stamp + L".log").c_str());
    engState().definitionLoadSerial = kDefinitionStateModelManager;
}

void guiEndVmManager()
{
    vmlSetExtIF(nullptr); // a compatibility load left unfinished ends with the engine
    compatTable().reset();
    guiTermDll();
}

long guiVmLoad(const wchar_t* path)
{
    std::wstring file;
    long result = kMsgNoMachineDefinition;
    if (modelPath(path, &file)) {
        pathSetName(kPathMachineModel, 0, file.c_str(), kRegisterModel);
        result = vmLoadModel(file.c_str());
        if (result < 0)
            result = reportLoadError(result);
    }
    if (result >= 0) {
        vmBuildErrCheckList(); // the load check's messages are listed at once
        vmFitShowingViews();
    }
    if (result < 0) {
        pathSetName(kPathMachineModel, 0, L"", kPathEmptyPath);
        if (file.empty())
            msgReport(kMsgMachineModelNotLoaded, result, msgLocation(kFnVmLoad, 2), kMsgNoBlockPosition);
        else
            msgReport(kMsgMachineModelNotLoaded, result, msgLocation(kFnVmLoad, 2), kMsgNoBlockPosition, file);
    }
    return result;
}

long guiVmUnload()
{
    guiClearVmErrList();
    pathSetName(kPathMachineModel, 0, L"", kPathEmptyPath);
    return vmUnloadModel();
}
