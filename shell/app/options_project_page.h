// The options sheet's project page: where the works' stocks come from, what is opened with
// the project and the project-wide switches the engine keeps and the project file carries.
// The frame loads it from the engine before the sheet opens and hands it back after OK.
#pragma once
#include <array>
#include <string>

#include "gui_types.h"
#include "mfc/property_sheet.h"

constexpr UINT IDD_OPTIONS_PROJECT = 347;

class CPrjSetting : public TxDynamic<CPrjSetting, CTxPropertyPage, "CPrjSetting"> {
public:
    static constexpr UINT kNoWorkFiles = 1257, kRegisteredWorkFiles = 1258, kListedWorkFiles = 1259,
                          kOpenLastNc = 1260, kProtectNc = 1261, kOpenMachineModel = 1262, kShowDxf = 1264,
                          kMachineModelPath = 1023;
    static constexpr int kWorkSlots = 8;

    // edition: the application's edition bits.
    explicit CPrjSetting(DWORD edition);

    // Kind 17 of the engine's settings: ints[0] the switches, paths[0..7] the works' files,
    // paths[8] the machine model opened with the project.
    void LoadParams(const tagGUIPackParams& block);
    void SaveParams(tagGUIPackParams& block) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void FormClicked(UINT id) override;
    // The machine model's file chosen in the program's file dialog.
    void OnBrowse(UINT id) override;

    DWORD Switches() const { return m_dwSwitches; }

private:
    void MachineModelRule();

    DWORD m_dwEdition;
    DWORD m_dwSwitches = 0x1;
    std::array<std::wstring, kWorkSlots> m_workFiles;
    std::wstring m_strMachineModel;
};
