// The settings commands: the options sheet loaded from the engine's own words, and after OK
// its pages handed back; the maker's web pages opened only at a web address.
#include "options/settings_commands.h"

#include <algorithm>
#include <cwctype>

#include "app/main_frame.h"
#include "setupcmds/work_recorder_commands.h"

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "recorder/work_recorder_setting.h"
#include "options/sim_settings_sheet.h"
#include "options/debug_settings_dlg.h"
#include "app/txshell_app.h"
#include "foundation/busy_flags.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_work_recorder.h"
#include "folder_dialog.h"
#include "plat_text.h"

void CSettingsCommands::OnSimSettings()
{
    if (m_core.DocumentCommandsBusy())
        return;
    OpenOptionsSheet(m_nSimSheetPage);
}

void CSettingsCommands::OnAddInSettings()
{
    if (m_core.DocumentCommandsBusy() || !App().m_pAddIns)
        return;
    OpenOptionsSheet(IDD_OPTIONS_ADDINS);
}

void CSettingsCommands::OnUpdateAddInSettings(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode && app.m_pAddIns);
}

void CSettingsCommands::OnWorkRecorderSettings()
{
    if (!m_core.DocumentCommandsBusy())
        OpenOptionsSheet(IDD_WORK_RECORDER_SETTING);
}

void CSettingsCommands::OnDebugSettings()
{
    if (m_core.DocumentCommandsBusy())
        return;
    CDebugSettingsDlg dialog(App().m_strProjectFile, &m_core.FrameWindow());
    dialog.DoModal();
}

namespace {

// The address the settings file gives the command's web page.
const std::wstring& webPageAddress(UINT id)
{
    return id == ID_PRODUCT_UPDATE_PAGE ? Options().productUpdateUrl : Options().supportFormUrl;
}

// Only a web address goes to the opener: no file, no program, no other scheme, and nothing
// the opener could read as more than one address.
bool isWebAddress(const std::wstring& address)
{
    std::wstring scheme = address.substr(0, address.find(L"://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](wchar_t c) { return std::towlower(c); });
    const bool plain = std::none_of(address.begin(), address.end(), [](wchar_t c) { return c <= L' ' || c == 0x7F; });
    return (scheme == L"http" || scheme == L"https") && address.size() > scheme.size() + 3 && plain;
}

} // namespace

void CSettingsCommands::OnWebPage(UINT id)
{
    const std::wstring& address = webPageAddress(id);
    if (isWebAddress(address) && !ShellOpenFile(address.c_str()))
        AfxMessageBox(TxshellString(IDS_WEB_PAGE_NOT_OPENED).c_str(), MB_ICONWARNING, IDS_WEB_PAGE_NOT_OPENED);
}

void CSettingsCommands::OnUpdateWebPage(CCmdUI* cmdUI)
{
    const std::wstring& address = webPageAddress(cmdUI->m_nID);
    const bool usable = isWebAddress(address);
    cmdUI->Enable(usable);
    if (!usable)
        cmdUI->SetToolTip(TxshellString(address.empty() ? IDS_WEB_PAGE_NOT_SET : IDS_WEB_PAGE_NOT_WEB).c_str());
    else
        cmdUI->SetToolTip(address.c_str());
}

LRESULT CSettingsCommands::OnOpenSettingsPage(WPARAM page, LPARAM)
{
    OpenOptionsSheet(static_cast<UINT>(page));
    return 0;
}

namespace {

// A page's kind of the engine's settings, loaded into the page.
template <class Page>
void loadPage(Page& page, int kind)
{
    tagGUIPackParams block{};
    guiGetSimSetting(kind, &block);
    page.LoadParams(block);
}

// The pages that exchange engine settings, loaded before the sheet opens.
void loadOptionPages(CSimSettingsPropSheet& sheet, int animSpeed, int16_t runLockDisplay)
{
    // the engine's own words: the frame's copies do not follow every switch (the run's
    // display is set through the run commands, a project brings its own show word), and
    // the pages hand back every bit
    loadPage(sheet.m_simPage, 1);
    loadPage(sheet.m_logPage, 22);
    loadPage(sheet.m_messagePage, 24);
    loadPage(sheet.m_showPage, 5);
    tagGUIPackParams block{};
    guiGetSimSetting(6, &block);
    GuiSimAnimation{block}.slider() = animSpeed; // the level the frame's slider shows
    GuiSimAnimation{block}.displayLock() = runLockDisplay;
    sheet.m_animPage.LoadParams(block);
    loadPage(sheet.m_colourPage, 7);
    block = tagGUIPackParams{};
    GuiSimSwitches{block}.bits() = 1; // macro-variable status items: the engine shows them for every run
    sheet.m_statPage.LoadParams(block);
    loadPage(sheet.m_projectPage, 17);
}

// A page's values to the engine, as its kind of the settings.
template <class Page>
void savePage(const Page& page, int kind)
{
    tagGUIPackParams block{};
    page.SaveParams(block);
    guiSetSimSetting(kind, &block, false);
}

// The display pages go to the engine when the user changed them, so that an unchanged
// page leaves the menus' switches as they are.
void applyDisplayPages(TxFrameCore& frame, const CSimSettingsPropSheet& sheet)
{
    tagGUIPackParams block{};
    if (sheet.m_showPage.Written()) {
        sheet.m_showPage.SaveParams(block);
        frame.SetShowElements(static_cast<DWORD>(GuiSimSwitches{block}.bits()));
        guiSetSimSetting(5, &block, false);
    }
    if (sheet.m_animPage.Written()) {
        block = tagGUIPackParams{};
        sheet.m_animPage.SaveParams(block);
        frame.SetSliderValue(GuiSimAnimation{block}.slider());
        frame.SetRunLockDisplay(GuiSimAnimation{block}.displayLock());
        guiSetSimSetting(6, &block, false);
    }
    if (sheet.m_colourPage.Written()) {
        block = tagGUIPackParams{};
        sheet.m_colourPage.SaveParams(block);
        guiSetSimSetting(7, &block, false);
        const GuiSimToolColours colours{block};
        CEnvFile().SaveBackgroundColors(colours.backgroundMode(), &colours.background(0), &colours.background(1),
                                        &colours.background(2));
    }
    if (sheet.m_statPage.ApplyToEngine() && frame.NcPanes())
        frame.NcPanes()->RefreshStatLists(false);
}

// Every editor view of the NC panes takes the editor settings: its font, then its margin.
void refreshEditorViews(CNcStatManager* panes)
{
    if (!panes)
        return;
    for (bool font : {true, false})
        for (int channel = 0; channel < kNcChannels; ++channel)
            if (CNcStatWnd* pane = panes->GetPane(channel))
                for (int tab = 0; tab < pane->GetTabCount(); ++tab)
                    if (CTarvex* view = pane->GetView(tab))
                        font ? view->OnFontChanged() : view->ApplyEditorSettings();
}

} // namespace

void CSettingsCommands::OpenOptionsSheet(UINT startPage)
{
    CSimSettingsPropSheet sheet(m_core, startPage);
    loadOptionPages(sheet, m_core.AnimSpeed(), m_core.RunLockDisplay());
    if (sheet.DoModal() == IDOK) {
        ApplyOptionPages(sheet);
        m_core.RefreshAddInIndicator();
    }
    m_nSimSheetPage = sheet.m_nReopenPage;
    m_core.RedrawViews();
}

void CSettingsCommands::ApplyOptionPages(const CSimSettingsPropSheet& sheet)
{
    tagGUIPackParams block{};
    sheet.m_simPage.SaveParams(block);
    m_core.SetSimOptions(static_cast<DWORD>(GuiSimSwitches{block}.bits()));
    guiSetSimSetting(1, &block, false);
    if (GuiSimSwitches{block}.rebuild() == 1)
        m_core.RequireReset(); // a changed option takes effect after a reset
    savePage(sheet.m_logPage, 22);
    savePage(sheet.m_messagePage, 24);
    applyDisplayPages(m_core, sheet);
    savePage(sheet.m_projectPage, 17);
    if (sheet.m_editorPage.Written())
        refreshEditorViews(m_core.NcPanes());
    m_core.CommandGroup<CWorkRecorderCommands>()->UpdatePane(); // the page may have named another record folder
}

std::span<const TxMsgMapEntry> CSettingsCommands::Commands()
{
    using F = CSettingsCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnOpenSettingsPage>(WM_OPEN_SETTINGS_PAGE),
        msgmap::OnCommand<&F::OnSimSettings>(ID_SIM_SETTINGS),
        msgmap::OnCommand<&F::OnAddInSettings>(ID_ADDIN_SETTINGS),
        msgmap::OnUpdate<&F::OnUpdateAddInSettings>(ID_ADDIN_SETTINGS),
        msgmap::OnCommand<&F::OnWorkRecorderSettings>(ID_WORK_RECORDER_SETTINGS),
        msgmap::OnCommand<&F::OnDebugSettings>(ID_DEBUG_SETTINGS),
        msgmap::OnCommandRange<&F::OnWebPage>(ID_PRODUCT_UPDATE_PAGE, ID_PRODUCT_UPDATE_PAGE),
        msgmap::OnUpdateRange<&F::OnUpdateWebPage>(ID_PRODUCT_UPDATE_PAGE, ID_PRODUCT_UPDATE_PAGE),
        msgmap::OnCommandRange<&F::OnWebPage>(ID_SUPPORT_FORM_PAGE, ID_SUPPORT_FORM_PAGE),
        msgmap::OnUpdateRange<&F::OnUpdateWebPage>(ID_SUPPORT_FORM_PAGE, ID_SUPPORT_FORM_PAGE),
    };
    return kCommands;
}
