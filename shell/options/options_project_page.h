// The options sheet's project page: where the works' stocks come from, what is opened with
// the project and the project-wide switches the engine keeps and the project file carries.
// The frame loads it from the engine before the sheet opens and hands it back after OK.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_PROJECT = 347;

class CPrjSetting : public TxDynamic<CPrjSetting, CTxPropertyPage, "CPrjSetting"> {
public:
    static constexpr UINT kNoWorkFiles = 1257, kRegisteredWorkFiles = 1258, kListedWorkFiles = 1259,
                          kOpenLastNc = 1260, kProtectNc = 1261, kOpenMachineModel = 1262, kShowDxf = 1264,
                          kSkipUnknownDefinitionLines = 1263, kViewsFitShownWork = 2212,
                          kMachineModelPath = 1023, kWork = 2419, kWorkFiles = 2418, kBrowseWorkFile = 1475,
                          kRemoveWorkFile = 1549;
    static constexpr int kWorkSlots = 8;

    // A work file the page lists: the work's slot and name, the file's path.
    struct WorkFile {
        int slot = 0;
        std::wstring name;
        std::wstring path;
    };

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // edition: the application's edition bits.
    explicit CPrjSetting(DWORD edition);

    // Kind 17 of the engine's settings: ints[0] the switches, paths[0..7] the works' files,
    // paths[8] the machine model opened with the project.
    void LoadParams(const tagGUIPackParams& block);
    void SaveParams(tagGUIPackParams& block) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void FormClicked(UINT id) override;
    // Choosing a work's file, removing the selected one.
    void OnButton(UINT id) override;
    // The machine model's file chosen in the program's file dialog.
    void OnBrowse(UINT id) override;

    DWORD Switches() const { return projectOptions; }
    const std::vector<WorkFile>& WorkFiles() const { return m_workFiles; }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    LRESULT OnDeleteKey(WPARAM list, LPARAM);
    void MachineModelRule();
    // The work-file controls take input only while the page lists the files.
    void WorkFileRule();
    void FillWorks();
    void BrowseWorkFile();
    void RemoveWorkFile();
    // A work file chosen in the program's file dialog, starting at the proposal; empty when
    // none was chosen.
    std::wstring ChooseWorkFile(const std::wstring& proposal);

    DWORD m_dwEdition;
    DWORD projectOptions = 0x1;
    std::vector<WorkFile> m_workFiles;
    std::vector<int> m_workSlots; // the slot of each entry of the work combo
    std::wstring m_strMachineModel;
};
