// The engine's side of a project load and save: which files the loader opens, the job
// state reset before a load, the settings reconciled and the log files set after it, and
// the work records brought up to date before a save.
#include <cwchar>
#include <cwctype>
#include <string>

#include "core/engine_state.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "gui_engine.h"
#include "tx_file_path.h"

namespace {

constexpr long kFileAsRegistered = 1;
constexpr long kFileMadeAbsolute = 0;
constexpr long kNoFile = -1;

// Start-up files handed once to the project loader, in place of the project's own.
struct StartupFile {
    int32_t kind;
    int flag;
    int path;
    bool notInBatchMode;
};
constexpr StartupFile kStartupFiles[] = {
    {kPathMachineDefinition, 23, 2, true},
    {kPathToolFile, 24, 3, true},
    {kPathNcProgram, 25, 4, false},
};

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// A root, or a drive letter followed by a separator.
bool isAbsolutePath(const std::wstring& path)
{
    if (!path.empty() && isSeparator(path[0]))
        return true;
    return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && isSeparator(path[2]);
}

// The start-up file of a kind when it is still to be handed over; taking it uses it up.
bool takeStartupFile(int32_t kind, long index, std::wstring* out)
{
    StartupSettings& startup = engStartup();
    for (const StartupFile& f : kStartupFiles) {
        if (f.kind != kind || !startup.flag(f.flag))
            continue;
        if (f.notInBatchMode && startup.flag(kFlagBatchMode))
            return false;
        // The tool file of the start-up replaces the first channel's only.
        if (kind == kPathToolFile && index != 0)
            return false;
        startup.flags[f.flag] = 0;
        *out = startup.paths[f.path];
        return true;
    }
    return false;
}

// The master machine-model file, derived from the machine definition when the project
// names none; false when there is none to use.
bool masterModelFile(std::wstring* out)
{
    ProjectFiles& files = runOptions().files;
    if (!files.useMasterMsf)
        return false;
    if (files.masterMsf.empty()) {
        wchar_t definition[kRegistryPathChars];
        if (pathGetName(kPathMachineDefinition, 0, definition) != 0)
            return false;
        CTxFilePath split;
        split.SetPath(definition);
        std::wstring derived;
        split.ReplaceExtension(&derived, L".msf");
        if (!pathFits(derived.c_str()))
            return false;
        guiSetPrjMasterMsf(derived.c_str());
        pathSetName(kPathMachineModel, 0, derived.c_str(), kPathSetPath | kPathSetFolder);
    }
    *out = files.masterMsf;
    return true;
}

bool isLoaderKind(int32_t kind)
{
    switch (kind) {
    case kPathMachineDefinition:
    case kPathToolFile:
    case kPathNcProgram:
    case kPathMachineModel:
    case kPathText:
    case kPathToolLibrary:
    case kPathHolderLibrary:
    case kPathAttachmentLibrary:
        return true;
    default:
        return false;
    }
}

// The registered file of a kind; false when the kind has no such slot.
bool registeredFile(int32_t kind, long index, std::wstring* out)
{
    if (kind == kPathMachineModel)
        return masterModelFile(out);
    if (takeStartupFile(kind, index, out))
        return true;
    if ((kind == kPathToolFile && (index < 0 || index > 11)) || (kind == kPathNcProgram && (index < 0 || index > 4)) ||
        (kind == kPathText && (index < 0 || index > 1)))
        return false;
    wchar_t path[kRegistryPathChars];
    pathGetName(kind, static_cast<int32_t>(index), path);
    *out = path;
    return true;
}

void copyOut(const std::wstring& path, wchar_t* dest)
{
    std::wmemcpy(dest, path.c_str(), path.size() + 1);
}

} // namespace

long guiGetPrjLoadFile(long kind, long index, wchar_t* dest, const wchar_t* projectFolder)
{
    if (!dest)
        return kNoFile;
    const int32_t pathKind = static_cast<int32_t>(kind);
    if (!isLoaderKind(pathKind))
        return kFileAsRegistered;
    std::wstring path;
    if (!registeredFile(pathKind, index, &path) || !pathFits(path.c_str())) {
        dest[0] = 0;
        return kNoFile;
    }
    const std::wstring folder = projectFolder ? projectFolder : L"";
    if (path.empty() || isAbsolutePath(path) || folder.empty()) {
        copyOut(path, dest);
        return kFileAsRegistered;
    }
    const std::wstring absolute = pathCombine(folder, path);
    // Cut, the joined path would name another file.
    if (!pathFits(absolute.c_str())) {
        dest[0] = 0;
        return kNoFile;
    }
    copyOut(absolute, dest);
    return kFileMadeAbsolute;
}
