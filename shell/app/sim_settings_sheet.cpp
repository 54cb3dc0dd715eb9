// The options sheet: its tree of pages, and the display pages that write back only what the
// user changed, through the frame's commands.
#include "app/sim_settings_sheet.h"

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "mfc/string_table.h"

namespace {

constexpr UINT kTextSheet = 20070, kTextShowPage = 20052, kTextAnimationPage = 20053,
               kTextSimulationCategory = 20069, kTextViewCategory = 20060;
constexpr UINT kShowWorks = 2321, kShowJigs = 2322;
// The machine model's category is named by this text itself.
constexpr const wchar_t* kMachineModelCategory = L"DivevivUvazeva";

constexpr TxStringEntry kSheetStrings[] = {
    {kTextSheet, L"Options"},
    {kTextShowPage, L"Elements shown"},
    {kTextAnimationPage, L"Animation"},
    {kTextSimulationCategory, L"Simulation"},
    {kTextViewCategory, L"Display"},
    {kShowWorks, L"Works"},
    {kShowJigs, L"Jigs and chucks"},
    {CAnimationPage::kSpeed, L"Speed (slow to fast)"},
};
// The comma expression discards the call's result and yields true, so the strings are entered
// while this file's globals are initialised, before any page is built.
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kSheetStrings), true);

using K = TxFormKind;
constexpr TxFormItem kShowItems[] = {
    {kShowWorks, K::CheckBox, kShowWorks, 0, 0},
    {kShowJigs, K::CheckBox, kShowJigs, 1, 0},
};
constexpr TxFormItem kAnimationItems[] = {
    {CAnimationPage::kSpeed, K::Slider, CAnimationPage::kSpeed, 0, 0},
};
[[maybe_unused]] const bool g_layoutsAdded = (AfxAddFormLayout({IDD_SIM_PAGE_SHOW, kTextShowPage, kShowItems}),
                                              AfxAddFormLayout({IDD_SIM_PAGE_ANIMATION, kTextAnimationPage, kAnimationItems}),
                                              true);

// Pages hold only a span over this table, so it has to keep static storage; each row ties a box to
// the frame command that reports and changes its state.
constexpr TxCommandSwitch kShowSwitches[] = {
    {kShowWorks, ID_SHOW_ELEMENT_1},
    {kShowJigs, ID_SHOW_ELEMENT_10000},
};

constexpr int kSlowest = 0, kFastest = 4;

} // namespace

// m_checked gets one entry per switch, and the three loops below use the same index for both, so
// the two must stay equal in length.
CCommandSwitchPage::CCommandSwitchPage(UINT templateId, CMainFrame& frame, std::span<const TxCommandSwitch> switches)
    : TxDynamic(templateId), m_frame(frame), m_switches(switches), m_checked(switches.size())
{
}

BOOL CCommandSwitchPage::OnInitDialog()
{
    for (size_t i = 0; i < m_switches.size(); ++i) {
        const CCmdUIProbe state = CCmdUIProbe::Query(m_frame, m_switches[i].command);
        // Any nonzero check state counts as checked, here and in the comparison in WriteValues.
        m_checked[i] = state.checked != 0;
        Control(m_switches[i].controlId).enabled = state.enabled;
    }
    return CTxPropertyPage::OnInitDialog();
}

void CCommandSwitchPage::DoDataExchange(TxFormExchange& exchange)
{
    for (size_t i = 0; i < m_switches.size(); ++i) {
        // A vector<bool> element is a proxy and not a real bool, so the value passes through a
        // local and is copied back after the exchange.
        bool checked = m_checked[i];
        exchange.Check(m_switches[i].controlId, checked);
        m_checked[i] = checked;
    }
}

BOOL CCommandSwitchPage::WriteValues()
{
    // The frame is asked again here instead of relying on the state read at opening. A command
    // goes out only where the answer differs from the box: box checked and switch off sends one,
    // box checked and switch already on sends none, since sending it then would turn the switch
    // the wrong way.
    for (size_t i = 0; i < m_switches.size(); ++i)
        if ((CCmdUIProbe::Query(m_frame, m_switches[i].command).checked != 0) != m_checked[i])
            m_frame.SendMessage(WM_COMMAND, m_switches[i].command);
    return TRUE;
}

CAnimationPage::CAnimationPage(CMainFrame& frame) : TxDynamic(IDD_SIM_PAGE_ANIMATION), m_frame(frame) {}

BOOL CAnimationPage::OnInitDialog()
{
    SetRange(kSpeed, kSlowest, kFastest);
    m_nSpeed = m_frame.m_nAnimSpeed;
    return CTxPropertyPage::OnInitDialog();
}

void CAnimationPage::DoDataExchange(TxFormExchange& exchange) { exchange.Position(kSpeed, m_nSpeed); }

BOOL CAnimationPage::WriteValues()
{
    m_frame.SetSliderValue(m_nSpeed);
    return TRUE;
}

// The sheet owns its pages as members and AddPage receives their addresses, so they live as long
// as the sheet. The show and animation pages keep a reference to the frame, which therefore has to
// outlive the sheet.
CSimSettingsPropSheet::CSimSettingsPropSheet(CMainFrame& frame, UINT startPage)
    : TxDynamic(IDD_SIM_SETTINGS, kTextSheet, startPage, &frame),
      m_simPage(frame.App().m_dwEdition & kEditionMask, frame.m_bVmLoaded != FALSE),
      m_showPage(IDD_SIM_PAGE_SHOW, frame, kShowSwitches), m_animationPage(frame)
{
    m_dwFlags = PSH_HASHELP | PSH_NOAPPLYNOW;
    // The returned category number places a page in the tree; the display number is kept in a
    // variable because two pages share it.
    const int simulation = AddCategory(TxshellString(kTextSimulationCategory));
    AddPage(&m_simPage, simulation);
    const int display = AddCategory(TxshellString(kTextViewCategory));
    AddPage(&m_showPage, display);
    AddPage(&m_animationPage, display);
    AddPage(&m_vmPage, AddCategory(kMachineModelCategory));
}
