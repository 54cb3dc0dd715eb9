// The files section of a project: which NC program, machine definition, machine model and
// tool files the job uses, the library names, the last folders of the file dialogs and the
// safe-monitor folder, moved between the engine's path registry and the file. The filter
// and recently-used lists of type-1 files are kept and written back, and go nowhere else.
#pragma once
#include "gui_types.h"
#include "project/prj_serializer.h"

#include <string>

class CTxPrjSrFile : public CTxPrjSerializer {
public:
    static constexpr int kToolChannels = 12;
    static constexpr int kDialogFolders = 13;
    static constexpr int kLibraries = 3;
    static constexpr int kFilters = 10;
    static constexpr int kUsedEntries = 10;

    CTxPrjSrFile();

    TX_PROJECT_SECTION_OVERRIDES();

private:
    using PathBuffer = wchar_t[kGuiPathChars];
    struct UsedList {
        int32_t count = 0;
        std::wstring entries[kUsedEntries];
    };

    // Each gives the registration's index.
    int RegisterPathBuffer(const wchar_t* key, int32_t id, PathBuffer& buffer);
    int RegisterText(const wchar_t* key, int32_t id, std::wstring& text);
    void RegisterUsedList(const wchar_t* countKey, const wchar_t* entryFormat, int32_t firstId, UsedList& list);

    std::wstring m_project = L"Default.prj";
    std::wstring m_filters[kFilters];
    UsedList m_usedFilters;
    UsedList m_usedFolders;
    UsedList m_usedFiles;
    PathBuffer m_ncPath = {};
    PathBuffer m_machinePath = {};
    PathBuffer m_toolPaths[kToolChannels] = {};
    PathBuffer m_libraryNames[kLibraries] = {};
    PathBuffer m_dialogFolders[kDialogFolders] = {};
    PathBuffer m_safeMonitorFolder = {};
    PathBuffer m_libraryFolders[kLibraries] = {};
    PathBuffer m_modelPath = {};
    // The second to fifth NC paths of older files share one value that no engine call takes.
    PathBuffer m_heldNcPath = {};
    uint16_t m_loadNcProgram = 0;
    uint16_t m_loadMachineModel = 0;
};
