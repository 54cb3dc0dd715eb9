// The options sheet: the simulation options, what the views show, the animation speed and
// the machine model's options, pages in a tree of categories. The frame loads the
// simulation page before the sheet opens and hands it to the engine after OK; the display
// pages write back only what the user changed there, through the frame's own commands, so
// that the menus, toolbars and engine follow as when the user used those commands; the
// machine-model page applies itself. Nothing is applied before OK.
#pragma once
#include <span>
#include <vector>

#include "app/options_sim_page.h"
#include "app/options_vm_page.h"
#include "mfc/property_sheet.h"

class CMainFrame;

constexpr UINT IDD_SIM_SETTINGS = 330;
constexpr UINT IDD_SIM_PAGE_SHOW = 334;
constexpr UINT IDD_SIM_PAGE_ANIMATION = 335;

// A check box standing for one of the frame's switch commands.
struct TxCommandSwitch {
    UINT controlId;
    UINT command;
};

// A page of check boxes, each one of the frame's switches: checked and enabled as the
// command's state shows it; applying sends the command of each box the user turned.
class CCommandSwitchPage : public TxDynamic<CCommandSwitchPage, CTxPropertyPage, "CCommandSwitchPage"> {
public:
    CCommandSwitchPage(UINT templateId, CMainFrame& frame, std::span<const TxCommandSwitch> switches);
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    BOOL WriteValues() override;

private:
    CMainFrame& m_frame;
    std::span<const TxCommandSwitch> m_switches;
    std::vector<bool> m_checked;
};

// The animation speed, 0 (slowest) to 4.
class CAnimationPage : public TxDynamic<CAnimationPage, CTxPropertyPage, "CAnimationPage"> {
public:
    static constexpr UINT kSpeed = 2301;
    explicit CAnimationPage(CMainFrame& frame);
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    BOOL WriteValues() override;

private:
    CMainFrame& m_frame;
    int m_nSpeed = 0;
};

class CSimSettingsPropSheet : public TxDynamic<CSimSettingsPropSheet, CTxPropertySheet, "CSimSettingsPropSheet"> {
public:
    // startPage: the page id to open on (the one shown last).
    CSimSettingsPropSheet(CMainFrame& frame, UINT startPage);

    CSimSetting m_simPage;
    CCommandSwitchPage m_showPage;
    CAnimationPage m_animationPage;
    CVmSetting m_vmPage;
};
