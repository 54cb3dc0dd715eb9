// The work-recorder page over the engine's recorder settings.
#include "recorder/work_recorder_setting.h"

#include "gui_work_recorder.h"
#include "folder_dialog.h"
#include "string_table.h"

namespace {

constexpr UINT kTextFolderTitle = 20668, kTextTargets = 26013, kTextFolder = 26006;

using P = CWorkRecorderSetting;
#include "recorder/work_recorder_setting.txres.inc"

constexpr int kTickWidth = 20, kNameWidth = 240;

} // namespace

const TxMessageMap* CWorkRecorderSetting::GetThisMessageMap()
{
    return msgmap::Chain<CWorkRecorderSetting, CTxPropertyPage>({
        msgmap::OnMessage<&CWorkRecorderSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CWorkRecorderSetting::OnListClick>(UM_LIST_CLICK),
    });
}

CWorkRecorderSetting::CWorkRecorderSetting(std::wstring projectFolder)
    : TxDynamic(IDD_WORK_RECORDER_SETTING), m_strProjectFolder(std::move(projectFolder))
{
}

CTxListCtrlEx* CWorkRecorderSetting::FormList(UINT id) { return id == kTargets ? &List(kTargets) : nullptr; }

BOOL CWorkRecorderSetting::OnInitDialog()
{
    TxWorkRecorderSettings settings;
    guiGetWorkRecorderSetting(settings);
    m_bToolChange = (settings.triggerMask & kWrecTriggerToolChange) != 0;
    m_bSubProgram = (settings.triggerMask & kWrecTriggerSubProgram) != 0;
    m_bProgramEnd = (settings.triggerMask & kWrecTriggerStop) != 0;
    m_nMode = settings.subProgramMode == 0 ? 0 : settings.subProgramMode == 1 ? 1 : 2;
    // only the programs held now are offered: a target no longer loaded goes at OK
    std::vector<std::wstring> names;
    guiWorkRecorderGetExistPrograms(names);
    m_targets.clear();
    for (std::wstring& name : names) {
        const bool chosen = settings.targetPrograms.count(name) != 0;
        m_targets.push_back({std::move(name), chosen});
    }
    m_strFolder = guiGetWorkRecorderDataPath();
    CTxListCtrlEx& list = List(kTargets);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, L"", kTickWidth);
    list.InsertColumn(1, L"", kNameWidth);
    list.SetItemCountEx(static_cast<int>(m_targets.size()));
    CTxPropertyPage::OnInitDialog();
    ApplyEnableRules();
    return TRUE;
}

void CWorkRecorderSetting::DoDataExchange(TxFormExchange& exchange)
{
    exchange.Check(kToolChange, m_bToolChange);
    exchange.Check(kSubProgram, m_bSubProgram);
    exchange.Check(kProgramEnd, m_bProgramEnd);
    exchange.Radio(kFromMain, m_nMode);
    exchange.Text(kFolder, m_strFolder);
}

void CWorkRecorderSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    ApplyEnableRules();
}

void CWorkRecorderSetting::ApplyEnableRules()
{
    const bool subPrograms = Control(kSubProgram).checked;
    for (UINT radio : {kFromMain, kEverySub, kTargetsOnly})
        Control(radio).enabled = subPrograms;
    List(kTargets).EnableWindow(subPrograms && Control(kTargetsOnly).checked);
}

LRESULT CWorkRecorderSetting::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &List(kTargets) || !cell || cell->nItem < 0 ||
        cell->nItem >= static_cast<int>(m_targets.size()))
        return 0;
    const TargetProgram& target = m_targets[static_cast<size_t>(cell->nItem)];
    if (cell->nSubItem == 0) {
        cell->bButton = TRUE;
        cell->nButtonState = target.chosen ? DFCS_CHECKED : 0;
    } else {
        cell->strText = target.name;
    }
    return 0;
}

LRESULT CWorkRecorderSetting::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    CTxListCtrlEx& targets = List(kTargets);
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &targets || !click || !targets.IsWindowEnabled() ||
        click->nSubItem != 0 || click->nItem < 0 || click->nItem >= static_cast<int>(m_targets.size()))
        return 0;
    m_targets[static_cast<size_t>(click->nItem)].chosen = !m_targets[static_cast<size_t>(click->nItem)].chosen;
    return 0;
}

void CWorkRecorderSetting::OnBrowse(UINT id)
{
    if (id != kFolder)
        return;
    const std::wstring start = Control(kFolder).text.empty() ? m_strProjectFolder : Control(kFolder).text;
    CTxFolderDialog chooser(this, kTextFolderTitle, start, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    if (chooser.DoModal() == IDOK && !chooser.m_strFolder.empty())
        Control(kFolder).text = chooser.m_strFolder;
}

BOOL CWorkRecorderSetting::WriteValues()
{
    guiSetWorkRecorderTrigger(0, kWrecTriggerToolChange | kWrecTriggerSubProgram | kWrecTriggerStop);
    guiSetWorkRecorderTrigger((m_bToolChange ? kWrecTriggerToolChange : 0) | (m_bSubProgram ? kWrecTriggerSubProgram : 0) |
                                  (m_bProgramEnd ? kWrecTriggerStop : 0),
                              0);
    std::vector<std::wstring> chosen;
    for (const TargetProgram& target : m_targets)
        if (target.chosen)
            chosen.push_back(target.name);
    guiSetWorkRecorderSubProgram(m_nMode == 0 ? 0 : m_nMode == 1 ? 1 : 2, &chosen);
    // the same folder again keeps the open record store
    if (!m_strFolder.empty() && m_strFolder != guiGetWorkRecorderDataPath())
        guiSetWorkRecorderDataPath(m_strFolder);
    return TRUE;
}
