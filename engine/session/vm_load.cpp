// Loading and unloading the machine model the run moves and checks: the file is registered
// as the job's machine-model path, and a refused file is reported with its name.
#include <string>

#include "core/message_list.h"
#include "core/path_registry.h"
#include "gui_vm.h"
#include "motion/vm_link.h"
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

} // namespace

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
