// The menus behind the status bar's two click panes: the add-ins bound to each file kind
// and the optimisation and load options the next run uses.
#include "framecmds/status_menu_commands.h"

#include <iterator>
#include <utility>

#include "foundation/user_messages.h"
#include "app/main_frame.h"
#include "status_bar.h"

#include "optimisation/optim_pages.h"
#include "app/txshell_app.h"
#include "automation/addin_manager.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "string_table.h"
#include "tx_edit.h"
#include "tx_format.h"

namespace {

constexpr UINT kAddInPane = ID_INDICATOR_ADDINS, kRunOptionPane = 104;
constexpr UINT kAddInMenu = 709, kRunOptionMenu = 682;
constexpr long kOptimisationSetting = 10;
constexpr int kPanePadding = 12; // pixels beside a click pane's text

// The add-in entries, one per kind bit in bit order.
constexpr UINT kAddInCommands[kAddInKindCount] = {33197, 33198, 33199, 33200, 33204, 33205,
                                                  33235, 33236, 33246, 33247, 33283, 33284};

// Run options and the bits of the run-option word that tick them.
constexpr UINT kLengthsOption = 33138, kZOption = 33139, kFeedsOption = 33140, kHoldersOption = 33141,
               kLoadOption = 33142;
struct RunOptionTick {
    UINT command;
    uint32_t bits;
};
// An option is ticked if at least one of its bits is set, so the lengths entry shows a tick for
// either of its two.
constexpr RunOptionTick kRunOptionTicks[] = {
    {kLengthsOption, COptimMainSetting::kFmtBit | COptimMainSetting::kLengthsBit},
    {kZOption, COptimMainSetting::kZBit},
    {kFeedsOption, COptimMainSetting::kFeedsBit},
    {kHoldersOption, COptimMainSetting::kHoldersBit},
    {kLoadOption, kLoadAnalysisOn}};
constexpr uint32_t kOptimisationBits = 0x1F;

// The panes show the names of the options pages they lead to.
constexpr UINT kTextAddInPane = 658, kTextRunOptionPane = 20061, kTextAddInSettings = 33196,
               kTextFeedSettings = 33007;
#include "framecmds/status_menu_commands.txres.inc"

// The add-in entries are relabelled before they show; their resource texts are unused.
constexpr TxMenuEntry kAddInEntries[] = {
    {33197, 0}, {33198, 0}, {33199, 0}, {33200, 0}, {33204, 0}, {33205, 0}, {33235, 0}, {33236, 0},
    {33246, 0}, {33247, 0}, {33283, 0}, {33284, 0}, {0, 0}, {ID_ADDIN_SETTINGS, kTextAddInSettings}};
constexpr TxMenuEntry kRunOptionEntries[] = {{kLengthsOption, kLengthsOption}, {kZOption, kZOption},
                                             {kFeedsOption, kFeedsOption},     {kHoldersOption, kHoldersOption},
                                             {kLoadOption, kLoadOption},       {0, 0},
                                             {ID_FEED_OPTIMISATION_SETTINGS, kTextFeedSettings}};
constexpr TxSubMenu kAddInSubMenus[] = {{kTextAddInPane, kAddInEntries}};
constexpr TxSubMenu kRunOptionSubMenus[] = {{kTextRunOptionPane, kRunOptionEntries}};
constexpr TxMenuResource kMenus[] = {{kAddInMenu, kAddInSubMenus}, {kRunOptionMenu, kRunOptionSubMenus}};

// The comma expression registers both menus while the program's static objects are initialised and
// then yields true; the variable exists only to make that call happen.
const bool g_entered = (AfxAddMenus(kMenus), true);

// The first enabled entry in list order wins when several serve a kind. The pointer leads into the
// manager's own list, so it holds only as long as that list is unchanged.
const CTxAddInData* enabledEntryOf(const CTxAddInManager& manager, uint32_t kind)
{
    for (const CTxAddInData& entry : manager.entries)
        if (entry.enabled && (entry.kind & kind))
            return &entry;
    return nullptr;
}

} // namespace

bool CStatusMenuCommands::AddInsActive() const
{
    // The manager may be null. Callers use this test before they dereference it, and an empty
    // folder also counts as inactive.
    const CTxAddInManager* manager = App().m_pAddIns.get();
    return manager && !manager->folder.empty();
}

void CStatusMenuCommands::ReadRunOptions()
{
    // Both blocks start zeroed, as the results of the two calls are not looked at.
    tagGUIPackParams optimisation{}, load{};
    guiGetSimSetting(kOptimisationSetting, &optimisation);
    guiGetLoadSetting(&load);
    // Two settings are merged into one word: the low five bits from the optimisation and the
    // kLoadAnalysisOn bits from the load setting. The masks keep other bits of either source from
    // reaching the ticks.
    m_dwRunOptions = (static_cast<uint32_t>(GuiSimSwitches{optimisation}.bits()) & kOptimisationBits) |
                     (static_cast<uint32_t>(GuiLoadSettings{load}.word()) & kLoadAnalysisOn);
}

void CStatusMenuCommands::StatusBarMade()
{
    (void)g_entered;
    for (const auto& [pane, textId] : {std::pair{kAddInPane, kTextAddInPane}, std::pair{kRunOptionPane, kTextRunOptionPane}}) {
        std::wstring text;
        AfxLoadString(textId, text);
        m_core.ShowPaneLabel(pane, text, kPanePadding);
    }
}

void CStatusMenuCommands::AddInsChanged()
{
    // AddInsActive comes first because the right-hand side dereferences the manager.
    const bool available = AddInsActive() && (App().m_pAddIns->kindMask & kAddInKindMask);
    m_core.ShowPaneIcon(kAddInPane, available ? CMFCStatusBar::kPaneIconAddIns : CMFCStatusBar::kPaneIconIdle);
}

TxPopupMenu CStatusMenuCommands::AddInMenu()
{
    TxPopupMenu menu;
    TxLoadSubMenu(kAddInMenu, 0, &menu);
    // The manager must exist here; OnStatusBarClick makes sure of it by asking AddInsActive before
    // building this menu.
    const CTxAddInManager& manager = *App().m_pAddIns;
    int kept = 0;
    for (uint32_t slot = 0; slot < kAddInKindCount; ++slot) {
        // The slot number is also the bit number, so slot 3 gives kind 8 and command 33200. The
        // order of kAddInCommands must therefore match the kind bits.
        const uint32_t kind = 1u << slot;
        const CTxAddInData* entry = (manager.kindMask & kind) ? enabledEntryOf(manager, kind) : nullptr;
        // A kind outside the mask, or one with no enabled add-in, loses its entry altogether
        // instead of showing an empty label.
        if (!entry) {
            TxRemoveMenuCommand(menu, kAddInCommands[slot]);
            continue;
        }
        ++kept;
        // The label is replaced in the loaded menu by id and reads as the description followed by
        // the name in brackets.
        for (auto& [id, text] : menu.commands)
            if (id == kAddInCommands[slot])
                text = TxFormatString(L"%s(%s)", entry->description.c_str(), entry->name.c_str());
        // the entries tell which library serves a kind; the frame has no command behind them
        menu.disabled.push_back(kAddInCommands[slot]);
    }
    // With all twelve add-in entries gone, the {0, 0} entry that set them apart from the settings
    // would come first, so it is removed too.
    if (kept == 0 && !menu.commands.empty())
        menu.commands.erase(menu.commands.begin());
    // The settings entry follows the state the frame reports for the same command, so the popup
    // agrees with the frame's own rule.
    if (!CCmdUIProbe::Query(m_core.FrameWindow(), ID_ADDIN_SETTINGS).enabled)
        menu.disabled.push_back(ID_ADDIN_SETTINGS);
    return menu;
}

TxPopupMenu CStatusMenuCommands::RunOptionMenu()
{
    TxPopupMenu menu;
    TxLoadSubMenu(kRunOptionMenu, 0, &menu);
    // The options are read afresh each time the menu is built, so the ticks show the settings as
    // they are at the click.
    ReadRunOptions();
    for (const RunOptionTick& tick : kRunOptionTicks) {
        if (m_dwRunOptions & tick.bits)
            menu.checked.push_back(tick.command);
        // what the next run does; the settings entry below changes it
        menu.disabled.push_back(tick.command);
    }
    if (!CCmdUIProbe::Query(m_core.FrameWindow(), ID_FEED_OPTIMISATION_SETTINGS).enabled)
        menu.disabled.push_back(ID_FEED_OPTIMISATION_SETTINGS);
    return menu;
}

LRESULT CStatusMenuCommands::OnStatusBarClick(WPARAM pane, LPARAM)
{
    TxPopupMenu menu;
    // While the add-ins are inactive, a click on their pane falls through to the last branch and
    // opens no menu.
    if (pane == kAddInPane && AddInsActive())
        menu = AddInMenu();
    else if (pane == kRunOptionPane)
        menu = RunOptionMenu();
    else
        return 0;
    const UINT chosen = TxTrackPopupMenu(menu, -1, -1);
    // Zero means that nothing was chosen. Disabled entries are filtered out as well, so the add-in
    // names and option ticks, which only inform, send no command to the frame.
    if (chosen && !menu.IsDisabled(chosen))
        m_core.FrameWindow().SendMessage(WM_COMMAND, chosen, 0);
    return 0;
}

std::span<const TxMsgMapEntry> CStatusMenuCommands::Commands()
{
    using F = CStatusMenuCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnStatusBarClick>(UM_STATUSBAR_CLICK),
    };
    return kCommands;
}
