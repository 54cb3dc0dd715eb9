// The options sheet's tree of pages.
#include "options/sim_settings_sheet.h"

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "automation/addin_manager.h"
#include "string_table.h"

namespace {

// These numbers are string table ids, and TxshellString turns them into text while the sheet is
// being built. The machine model category has no id and passes its literal title straight to
// AddCategory.
constexpr UINT kTextSheet = 20070, kTextSimulationCategory = 20069, kTextViewCategory = IDS_OPTIONS_DISPLAY,
               kTextEnvironmentCategory = 20063, kTextProjectCategory = 20064;
// The machine model's pages: how its files are handled and how it is drawn.
constexpr const wchar_t* kMachineModelCategory = L"Machine model";

#include "options/sim_settings_sheet.txres.inc"

} // namespace

// Pelmor and Dravik have no work recorder; a page left out of the tree is still loaded and saved.
bool CSimSettingsPropSheet::ShowsWorkRecorderPage(DWORD edition)
{
    // True as soon as one bit other than these two is set. Kestal gives true, Pelmor and Dravik
    // together give false, and so does an edition of 0.
    return (edition & ~(kEditionPelmor | kEditionDravik)) != 0;
}

// Cutting colours by feed come with Qor and above.
bool CSimSettingsPropSheet::ShowsCutColourByFeedPage(DWORD edition)
{
    // A numeric compare, not a bit test: any one of the four editions, or any mix of them, is at
    // most their sum and gives false.
    return edition > (kEditionBrenmo | kEditionKestal | kEditionPelmor | kEditionDravik);
}

// The pages are members, so they are built before the body runs and live as long as the sheet that
// holds their addresses. The add-ins page gets a plain pointer; the application keeps ownership of
// the manager.
CSimSettingsPropSheet::CSimSettingsPropSheet(TxFrameCore& frame, UINT startPage)
    : TxDynamic(IDD_SIM_SETTINGS, kTextSheet, startPage, &frame.FrameWindow()),
      m_simPage(frame.App().m_dwEdition & kEditionMask, frame.MachineModelLoaded()),
      m_showPage(frame.App().m_dwEdition & kEditionMask, frame.MachineModelLoaded()),
      m_colourPage(frame.App().m_dwEdition & kEditionMask),
      m_projectPage(frame.App().m_dwEdition & kEditionMask), m_envPage(frame.App()), m_editorPage(frame.App().m_nLanguage),
      m_screenShotPage(frame.App().m_nLanguage),
      m_recorderPage(frame.App().m_strProjectFolder),
      m_addInsPage(frame.App().m_pAddIns.get()), m_libraryPage(frame.App().m_szUserDataDir)
{
    // Assigned rather than or-ed, so flags set by the base constructor do not survive.
    // PSH_NOAPPLYNOW removes the Apply button, which fits a sheet whose engine settings are handed
    // over after OK.
    m_dwFlags = PSH_HASHELP | PSH_NOAPPLYNOW;
    const DWORD edition = frame.App().m_dwEdition & kEditionMask;
    // AddCategory returns the number that AddPage needs, so a category has to be made before its
    // pages.
    const int simulation = AddCategory(TxshellString(kTextSimulationCategory));
    AddPage(&m_simPage, simulation);
    AddPage(&m_logPage, simulation);
    AddPage(&m_messagePage, simulation);
    if (ShowsWorkRecorderPage(edition))
        AddPage(&m_recorderPage, simulation);
    const int display = AddCategory(TxshellString(kTextViewCategory));
    AddPage(&m_showPage, display);
    AddPage(&m_animPage, display);
    AddPage(&m_colourPage, display);
    AddPage(&m_cutColourPage, display);
    if (ShowsCutColourByFeedPage(edition))
        AddPage(&m_cutColourFeedPage, display);
    AddPage(&m_statPage, display);
    AddPage(&m_viewSizePage, display);
    AddPage(&m_dxfPage, display);
    const int machineModel = AddCategory(kMachineModelCategory);
    AddPage(&m_vmPage, machineModel);
    AddPage(&m_vmShowPage, machineModel);
    // This category holds a single page, so its number is used at once and not kept.
    AddPage(&m_projectPage, AddCategory(TxshellString(kTextProjectCategory)));
    const int environment = AddCategory(TxshellString(kTextEnvironmentCategory));
    AddPage(&m_envPage, environment);
    AddPage(&m_keyMousePage, environment);
    AddPage(&m_editorPage, environment);
    AddPage(&m_screenShotPage, environment);
    AddPage(&m_addInsPage, environment);
    AddPage(&m_libraryPage, environment);
    AddPage(&m_textInputPage, environment);
    AddPage(&m_timePage, environment);
}
