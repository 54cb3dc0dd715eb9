// The main frame's settings commands: the simulation settings sheet, opened on the page it
// showed last, and the work recorder switched on and off, asking for its data folder when
// it has none that exists.
#include "app/main_frame.h"

#include <filesystem>
#include <system_error>

#include "app/app_strings.h"
#include "app/sim_settings_sheet.h"
#include "gui_engine.h"
#include "gui_work_recorder.h"
#include "mfc/folder_dialog.h"
#include "plat_text.h"

namespace {

bool isFolder(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(platToUtf8(path), error);
}

} // namespace

void CMainFrame::OnSimSettings()
{
    if (DocumentCommandsBusy())
        return;
    OpenOptionsSheet(m_nSimSheetPage);
}

LRESULT CMainFrame::OnOpenSettingsPage(WPARAM page, LPARAM)
{
    OpenOptionsSheet(static_cast<UINT>(page));
    return 0;
}

void CMainFrame::OpenOptionsSheet(UINT startPage)
{
    CSimSettingsPropSheet sheet(*this, startPage);
    tagGUIPackParams block{};
    // the engine's own word: the frame's copy does not follow every switch (the run's
    // display is set through the run commands), and the sheet hands back every bit
    guiGetSimSetting(1, &block);
    sheet.m_simPage.LoadParams(block);
    if (sheet.DoModal() == IDOK) {
        block = tagGUIPackParams{};
        sheet.m_simPage.SaveParams(block);
        m_dwSimOptions = static_cast<DWORD>(block.ints[0]);
        guiSetSimSetting(1, &block, false);
        if (block.flags[0] == 1)
            m_bResetRequired = TRUE; // a changed option takes effect after a reset
    }
    m_nSimSheetPage = sheet.m_nReopenPage;
    RedrawViews();
}

void CMainFrame::OnWorkRecorder()
{
    if (DocumentCommandsBusy())
        return;
    TxWorkRecorderSettings settings;
    guiGetWorkRecorderSetting(settings);
    if (settings.enabled) {
        guiDisableWorkRecorder();
        return;
    }
    if (!isFolder(guiGetWorkRecorderDataPath())) {
        CTxFolderDialog chooser(this, IDS_RECORDER_FOLDER, guiGetWorkRecorderDataPath(),
                                BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
        if (chooser.DoModal() != IDOK)
            return;
        guiSetWorkRecorderDataPath(chooser.m_strFolder);
    }
    guiEnableWorkRecorder();
}

void CMainFrame::OnUpdateWorkRecorder(CCmdUI* cmdUI)
{
    TxWorkRecorderSettings settings;
    guiGetWorkRecorderSetting(settings);
    cmdUI->SetCheck(settings.enabled ? 1 : 0);
    OnUpdateEnableWhenIdle(cmdUI);
}
