// CWorkRecorderSetting: the options sheet's work-recorder page. When the recorder stores the
// stock (at a tool change, at the return from a sub-program, at the end of the program),
// which sub-programs count for the second (those called from the main program, all, or only
// the programs ticked in the list of those loaded now) and the folder of the records. The
// page writes to the engine at OK only.
#pragma once
#include <string>
#include <vector>

#include "property_sheet.h"

constexpr UINT IDD_WORK_RECORDER_SETTING = 787;

class CWorkRecorderSetting : public TxDynamic<CWorkRecorderSetting, CTxPropertyPage, "CWorkRecorderSetting"> {
public:
    static constexpr UINT kToolChange = 2582, kSubProgram = 2583, kProgramEnd = 2602, kFromMain = 2584,
                          kEverySub = 2585, kTargetsOnly = 2586, kTargets = 2587, kTargetsLabel = 2592,
                          kFolder = 1022;

    struct TargetProgram {
        std::wstring name;
        bool chosen = false;
    };

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // projectFolder: where the folder chooser starts while the page names no folder.
    explicit CWorkRecorderSetting(std::wstring projectFolder = {});
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    BOOL WriteValues() override;
    void OnBrowse(UINT id) override;
    void FormClicked(UINT id) override;
    CTxListCtrlEx* FormList(UINT id) override;

    const std::vector<TargetProgram>& Targets() const { return m_targets; }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    // The sub-program choices only with the sub-program trigger, the list only for targets.
    void ApplyEnableRules();

    std::wstring m_strProjectFolder;
    bool m_bToolChange = false, m_bSubProgram = false, m_bProgramEnd = false;
    int m_nMode = 0;
    std::wstring m_strFolder;
    std::vector<TargetProgram> m_targets;
};
