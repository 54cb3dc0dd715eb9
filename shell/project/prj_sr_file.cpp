// The project's files section: the program, machine definition, model and tool files, library
// names and last folders, moved between the engine's path registry and the file.
#include "project/prj_sr_file.h"

#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "tx_format.h"

#include <cwchar>
#include <memory>

namespace {

// Kinds of the engine's path registry.
constexpr int32_t kKindMachine = 2;
constexpr int32_t kKindTool = 3;
constexpr int32_t kKindNcProgram = 5;
constexpr int32_t kKindMachineModel = 7;
// The position in this array is also the index into the library folder and name keys and into
// m_libraryFolders and m_libraryNames, so all of them must keep the same order.
constexpr int32_t kLibraryKinds[] = {19, 20, 21}; // tool, holder, attachment library
// The file dialogs' folders in the order of their keys.
constexpr int32_t kDialogKinds[] = {5, 2, 7, 3, 4, 8, 10, 11, 9, 12, 17, 16, 6};
// Entry i pairs with entry i of kDialogKinds and with item id kIdFirstDialogFolder + i. The fourth
// key, .path.tolf, thus has id 34 and takes the folder of kind 3. Reordering one array alone would
// store folders under the wrong key.
constexpr const wchar_t* kDialogKeys[] = {L".path.ncdf",  L".path.mchf",  L".path.msff", L".path.tolf",   L".path.wrkf",
                                          L".path.stlf",  L".path.igsf",  L".path.swpf", L".path.rvlf",   L".path.dxff",
                                          L".path.batchf", L".path.zfmf", L".path.idxf"};
constexpr const wchar_t* kLibraryFolderKeys[] = {L".dirTLIB", L".dirHLIB", L".dirALIB"};
constexpr const wchar_t* kLibraryNameKeys[] = {L".nameTLIB", L".nameHLIB", L".nameALIB"};
constexpr const wchar_t* kFilterKeys[] = {L".wild.ncdf", L".wild.mchf", L".wild.tolf", L".wild.wrkf", L".wild.stlf",
                                          L".wild.igsf", L".wild.swpf", L".wild.rvlf", L".wild.batchf", L".wild.zfmf"};
// These run parallel to kFilterKeys: the constructor copies entry i into m_filters[i], which
// RegisterItems ties to key i.
constexpr const wchar_t* kFilterDefaults[] = {L"*.nc", L"*.mch", L"*.tol", L"*.wrk", L"*.stl",
                                              L"*.igs", L"*.swp", L"*.rvl", L"*.bat", L"*.zfm"};

// Item ids.
constexpr int32_t kIdProject = 0;
constexpr int32_t kIdOldNcFile = 1;
constexpr int32_t kIdNcFile = 2;
constexpr int32_t kIdHeldNcFiles[] = {3, 4, 5, 6};
constexpr int32_t kIdMachineFile = 7;
constexpr int32_t kIdOldToolFile = 8;
constexpr int32_t kIdModelFile = 17;
constexpr int32_t kIdFirstToolFile = 18;
constexpr int32_t kIdFirstDialogFolder = 31;
constexpr int32_t kIdSafeMonitorFolder = 44;
constexpr int32_t kIdFirstFilter = 45;
// Each used list takes eleven ids, the count first and then its ten entries. The filters occupy 55
// to 65, so the folders start at 66 and the files at 77. A larger kUsedEntries would make the
// ranges overlap.
constexpr int32_t kIdUsedFilters = 55;
constexpr int32_t kIdUsedFolders = 66;
constexpr int32_t kIdUsedFiles = 77;
constexpr int32_t kIdLoadNcProgram = 819;
constexpr int32_t kIdLoadMachineModel = 823;
constexpr int32_t kIdFirstLibraryFolder = 1474;
constexpr int32_t kIdFirstLibraryName = 1477;

// Simulation setting of the project's file switches and its machine-model path field.
constexpr long kFileSetting = 17;
constexpr uint32_t kLoadNcProgramBit = 0x8;
constexpr uint32_t kLoadMachineModelBit = 0x20;
constexpr int kModelPathField = 8;


// Builds the parameter block that names one registry entry; the caller owns it. The getters pass
// no path and read the engine's answer from the same block. A given path is copied up to one
// character short of the field, so its end relies on the block starting out zeroed.
std::unique_ptr<tagGUIPackParams> packFor(int32_t kind, int32_t index, const wchar_t* path = nullptr)
{
    auto params = std::make_unique<tagGUIPackParams>();
    const GuiRegisteredPath registered{*params};
    registered.kind() = kind;
    registered.index() = index;
    if (path)
        std::wcsncpy(registered.path(), path, kGuiPathChars - 1);
    return params;
}

// The buffer must hold kGuiPathChars characters. wcsncpy writes no terminator when the source
// fills the whole count, hence the explicit one; a longer path is cut.
void copyPath(wchar_t* buffer, const wchar_t* path)
{
    std::wcsncpy(buffer, path, kGuiPathChars - 1);
    buffer[kGuiPathChars - 1] = L'\0';
}

void getPath(int32_t kind, int32_t index, wchar_t* buffer)
{
    auto params = packFor(kind, index);
    guiGetPathName(params.get());
    copyPath(buffer, GuiRegisteredPath{*params}.path());
}

void getFolder(int32_t kind, wchar_t* buffer)
{
    auto params = packFor(kind, 0);
    guiGetDirName(params.get());
    copyPath(buffer, GuiRegisteredPath{*params}.path());
}

// The block is a temporary that lives until the end of the full statement, long enough for the
// engine call that receives it.
void setPath(int32_t kind, int32_t index, const wchar_t* path) { guiSetPathName(*packFor(kind, index, path)); }
void setFolder(int32_t kind, const wchar_t* path) { guiSetDirName(*packFor(kind, 0, path)); }

} // namespace

// GetFromEngine does not fill the filters, so they need their starting values here.
CTxPrjSrFile::CTxPrjSrFile()
{
    for (int i = 0; i < kFilters; ++i)
        m_filters[i] = kFilterDefaults[i];
}

// Paths live in buffers of the engine's path size, so that a longer path in a file is
// refused when it is read instead of being cut on its way to the engine.
int CTxPrjSrFile::RegisterPathBuffer(const wchar_t* key, int32_t id, PathBuffer& buffer)
{
    Target(id) = TargetInfo{buffer, kPrjTargetBuffer, kPrjFormatPath, kPrjSaveUnlessDefault, kGuiPathChars, 0};
    return AddCommand(key, id);
}

// The registration keeps the address of the string, so the text must be a member that lives as
// long as the section. Unlike a path buffer it is registered with no length limit.
int CTxPrjSrFile::RegisterText(const wchar_t* key, int32_t id, std::wstring& text)
{
    Target(id) = TargetInfo{&text, kPrjTargetString, kPrjFormatPlain, kPrjSaveUnlessDefault, 0, 0};
    return AddCommand(key, id);
}


// Registers all ten entries whatever the count says. The count takes firstId and entry i takes
// firstId + 1 + i: for the filters, .usedfile.wild0 is id 56 and .usedfile.wild9 is id 65.
void CTxPrjSrFile::RegisterUsedList(const wchar_t* countKey, const wchar_t* entryFormat, int32_t firstId, UsedList& list)
{
    SetWindow(RegisterLong(countKey, firstId, &list.count, kPrjSaveAlways), kPrjLevelType1, kPrjLevelVersion20);
    for (int i = 0; i < kUsedEntries; ++i)
        SetWindow(RegisterText(TxFormatString(entryFormat, i).c_str(), firstId + 1 + i, list.entries[i]), kPrjLevelType1, kPrjLevelVersion20);
}

void CTxPrjSrFile::RegisterItems()
{
    SetWindow(RegisterText(L".project", kIdProject, m_project), kPrjLevelType1, kPrjLevelType1);
    // The old key and .ncdfile1 share one buffer, so either spelling ends up in the path that
    // SetToEngine hands on.
    SetWindow(RegisterPathBuffer(L".ncdfile", kIdOldNcFile, m_ncPath), kPrjLevelType1, kPrjLevelType1);
    RegisterPathBuffer(L".ncdfile1", kIdNcFile, m_ncPath);
    // Here i = 0 gives .ncdfile2 with id 3, and i = 3 gives .ncdfile5 with id 6. All four keys
    // point at the same buffer.
    for (int i = 0; i < 4; ++i)
        RegisterPathBuffer(TxFormatString(L".ncdfile%d", i + 2).c_str(), kIdHeldNcFiles[i], m_heldNcPath);
    RegisterPathBuffer(L".mchfile", kIdMachineFile, m_machinePath);
    // The old single tool file is the first channel, the same buffer that .tolfiles1 uses below.
    SetWindow(RegisterPathBuffer(L".tolfile", kIdOldToolFile, m_toolPaths[0]), kPrjLevelType1, kPrjLevelType1, 1);
    // Keys count from 1 and channels from 0: .tolfiles12 has id 29 and fills m_toolPaths[11].
    for (int i = 0; i < kToolChannels; ++i)
        RegisterPathBuffer(TxFormatString(L".tolfiles%d", i + 1).c_str(), kIdFirstToolFile + i, m_toolPaths[i]);
    RegisterPathBuffer(L".msffile", kIdModelFile, m_modelPath);
    for (int i = 0; i < kDialogFolders; ++i)
        RegisterPathBuffer(kDialogKeys[i], kIdFirstDialogFolder + i, m_dialogFolders[i]);
    RegisterPathBuffer(L".path.safemon", kIdSafeMonitorFolder, m_safeMonitorFolder);
    for (int i = 0; i < kFilters; ++i)
        SetWindow(RegisterText(kFilterKeys[i], kIdFirstFilter + i, m_filters[i]), kPrjLevelType1, kPrjLevelVersion20);
    RegisterUsedList(L".usedfile.wildcnt", L".usedfile.wild%d", kIdUsedFilters, m_usedFilters);
    RegisterUsedList(L".usedfile.dircnt", L".usedfile.dir%d", kIdUsedFolders, m_usedFolders);
    RegisterUsedList(L".usedfile.filecnt", L".usedfile.file%d", kIdUsedFiles, m_usedFiles);
    RegisterOnOff(L".operation.lastncdata_open", kIdLoadNcProgram, &m_loadNcProgram);
    RegisterOnOff(L".operation.msf_open", kIdLoadMachineModel, &m_loadMachineModel);
    for (int i = 0; i < kLibraries; ++i)
        SetWindow(RegisterPathBuffer(kLibraryFolderKeys[i], kIdFirstLibraryFolder + i, m_libraryFolders[i]), kPrjLevelVersion20, kPrjLevelNewest);
    for (int i = 0; i < kLibraries; ++i)
        SetWindow(RegisterPathBuffer(kLibraryNameKeys[i], kIdFirstLibraryName + i, m_libraryNames[i]), kPrjLevelVersion20, kPrjLevelNewest);
}

// Refreshes what the engine knows. The project name, filters, used lists and held NC paths are not
// touched and keep what the section already holds.
void CTxPrjSrFile::GetFromEngine()
{
    getPath(kKindNcProgram, 0, m_ncPath);
    getPath(kKindMachine, 0, m_machinePath);
    for (int i = 0; i < kToolChannels; ++i)
        getPath(kKindTool, i, m_toolPaths[i]);
    for (int i = 0; i < kLibraries; ++i)
        getPath(kLibraryKinds[i], 0, m_libraryNames[i]);
    for (int i = 0; i < kDialogFolders; ++i)
        getFolder(kDialogKinds[i], m_dialogFolders[i]);
    // The engine returns this folder as a string of its own length, so it passes through copyPath
    // to fit the fixed buffer.
    std::wstring safeMonitor;
    guiGetSafeMonPath(safeMonitor);
    copyPath(m_safeMonitorFolder, safeMonitor.c_str());
    for (int i = 0; i < kLibraries; ++i)
        getFolder(kLibraryKinds[i], m_libraryFolders[i]);
    auto setting = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(kFileSetting, setting.get());
    const GuiSimSwitches files{*setting};
    const uint32_t switches = static_cast<uint32_t>(files.bits());
    // Each masked bit is reduced to 0 or 1, because SetToEngine compares the switches with 1.
    m_loadNcProgram = (switches & kLoadNcProgramBit) ? 1 : 0;
    m_loadMachineModel = (switches & kLoadMachineModelBit) ? 1 : 0;
    // The model path is read from the file setting, not from the path registry as the other files
    // are.
    copyPath(m_modelPath, files.path(kModelPathField));
}

void CTxPrjSrFile::SetToEngine()
{
    // With the switch off the registry gets an empty path, while m_ncPath itself keeps the file
    // name.
    setPath(kKindNcProgram, 0, m_loadNcProgram == 1 ? m_ncPath : L"");
    setPath(kKindMachine, 0, m_machinePath);
    for (int i = 0; i < kToolChannels; ++i)
        setPath(kKindTool, i, m_toolPaths[i]);
    for (int i = 0; i < kLibraries; ++i)
        setPath(kLibraryKinds[i], 0, m_libraryNames[i]);
    for (int i = 0; i < kDialogFolders; ++i)
        setFolder(kDialogKinds[i], m_dialogFolders[i]);
    guiSetSafeMonPath(m_safeMonitorFolder);
    for (int i = 0; i < kLibraries; ++i)
        setFolder(kLibraryKinds[i], m_libraryFolders[i]);
    auto setting = std::make_unique<tagGUIPackParams>();
    const GuiSimSwitches files{*setting};
    files.bits() = static_cast<int32_t>((m_loadNcProgram == 1 ? kLoadNcProgramBit : 0) | (m_loadMachineModel == 1 ? kLoadMachineModelBit : 0));
    // The mask names both bits whether they are on or off, so that a cleared bit still counts as
    // part of the request. With the NC program on and the model off, bits is 0x8 and mask is 0x28.
    files.mask() = static_cast<int32_t>(kLoadNcProgramBit | kLoadMachineModelBit);
    copyPath(files.path(kModelPathField), m_modelPath);
    guiSetSimSetting(kFileSetting, setting.get(), false);
    // The model path goes out twice: the setting above carries it even when the switch is off,
    // whereas the registry then gets an empty one.
    setPath(kKindMachineModel, 0, m_loadMachineModel == 1 ? m_modelPath : L"");
}
