// The options sheet: the simulation options, the run report and the messages, what the views show, the
// animation, the view sizes, the DXF overlay's standard drawing, the machine model's options, the project's settings, the
// program's environment, the work and jig library's place, the unit of times and the text-input formats, pages in a tree of categories. The frame loads the pages that
// exchange engine settings before the sheet opens and hands them to the engine after OK;
// the machine-model pages, the cut colour pages, the view-size, DXF, environment, NC editor, time and text-input pages and the new
// views' settings of the display page apply themselves.
// Nothing is applied before OK, except by the cut colour by feed page's "Apply now".
#pragma once
#include "options/options_addins_page.h"
#include "options/options_anim_page.h"
#include "options/options_colour_page.h"
#include "options/options_editor_page.h"
#include "options/options_env_page.h"
#include "options/options_key_mouse_page.h"
#include "options/options_library_page.h"
#include "options/options_log_page.h"
#include "options/options_message_page.h"
#include "options/options_project_page.h"
#include "options/options_screenshot_page.h"
#include "options/options_show_page.h"
#include "options/options_sim_page.h"
#include "options/options_stat_page.h"
#include "options/options_text_input_page.h"
#include "options/options_time_page.h"
#include "options/options_cut_colour_feed_page.h"
#include "options/options_cut_colour_page.h"
#include "options/options_dxf_page.h"
#include "options/options_view_size_page.h"
#include "options/options_vm_page.h"
#include "options/options_vm_show_page.h"
#include "property_sheet.h"
#include "recorder/work_recorder_setting.h"

class TxFrameCore;

constexpr UINT IDD_SIM_SETTINGS = 330;

class CSimSettingsPropSheet : public TxDynamic<CSimSettingsPropSheet, CTxPropertySheet, "CSimSettingsPropSheet"> {
public:
    // startPage: the page id to open on (the one shown last).
    CSimSettingsPropSheet(TxFrameCore& frame, UINT startPage);
    // Whether the edition's tree lists the work recorder page, the cut colour by feed page.
    static bool ShowsWorkRecorderPage(DWORD edition);
    static bool ShowsCutColourByFeedPage(DWORD edition);

    CSimSetting m_simPage;
    CLogSetting m_logPage;
    CMessSetting m_messagePage;
    CShowSetting m_showPage;
    CAnimSetting m_animPage;
    CColorSetting m_colourPage;
    CCutColorSetting m_cutColourPage;
    CCutColorSetting_F m_cutColourFeedPage;
    CStatSetting m_statPage;
    CViewSizeSetting m_viewSizePage;
    CDxfDispSetting m_dxfPage;
    CVmSetting m_vmPage;
    CVmShowSetting m_vmShowPage;
    CPrjSetting m_projectPage;
    CEnvSetting m_envPage;
    CNcEditorSetting m_editorPage;
    CTimeDisplaySetting m_timePage;
    CKeyMouseSetting m_keyMousePage;
    CScreenShotSetting m_screenShotPage;
    CWorkRecorderSetting m_recorderPage;
    CAddInsSetting m_addInsPage;
    CLibrarySetting m_libraryPage;
    CTextInputSetting m_textInputPage;
};
