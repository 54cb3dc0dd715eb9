// The simulation switches: each changes the frame's option or show word by its rule and
// sends the changed bits to the engine.
#include "options/sim_switch_commands.h"

#include "app/main_frame.h"
#include "options/frame_switches.h"

#include "foundation/busy_flags.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_view_colours.h"

namespace {

// The option word after command id toggled it: the bit, with the rules that keep
// dependent switches consistent (cutting 0x2 under 0x4 and 0x40, 0x10 under 0x20, 0x40
// under 0x80).
DWORD toggledSimOptions(UINT id, DWORD options)
{
    // A refused switch returns the word unchanged; OnSimOption recognises the refusal by comparing
    // the two words.
    switch (id) {
    case ID_SIM_CUTTING:
        // Switching on sets 0x2 alone; 0x40 is left as it was.
        if (!(options & 0x2))
            return options | 0x2;
        // 0x4 holds cutting on: 0x6 stays 0x6.
        if (options & 0x4)
            return options;
        // 0x40 may not stay on without 0x2, so both are cleared: 0x42 becomes 0.
        return options & ~0x42u;
    case ID_SIM_OPTION_10:
        // 0x10 can be set but not cleared while 0x20 is on: 0x20 becomes 0x30, and 0x30 stays.
        // Without 0x20 it simply flips.
        if ((options & 0x30) == 0x30)
            return options;
        return options ^ 0x10;
    case ID_SIM_OPTION_40:
        // Switching 0x40 on brings cutting with it: 0 becomes 0x42.
        if (!(options & 0x40))
            return options | 0x42;
        // 0x80 holds 0x40 on in the same way as 0x4 holds cutting.
        if (options & 0x80)
            return options;
        // Cutting stays on when 0x40 goes off: 0x42 becomes 0x2.
        return options & ~0x40u;
    default: return options;
    }
}

// The bits a command may change, which is more than its own bit: cutting and 0x40 can each alter
// the other, so both send 0x42.
DWORD simOptionMask(UINT id) { return id == ID_SIM_OPTION_10 ? 0x10 : 0x42; }

// The single bit behind the check mark. The mask above would not do here, since 0x42 would mark
// both commands when only one bit is on.
DWORD simOptionBit(UINT id) { return id == ID_SIM_CUTTING ? kSimCutting : id == ID_SIM_OPTION_10 ? 0x10 : 0x40; }

} // namespace

// Gives callers outside this file the same rules. It only computes the word: no busy check, and
// nothing is stored or sent.
DWORD txToggledSimOptions(UINT id, DWORD options) { return toggledSimOptions(id, options); }

// Works out the new word, stores it in the frame, then has the frame pass on the bits of the
// command's mask.
void CSimSwitchCommands::OnSimOption(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    const DWORD options = toggledSimOptions(id, m_core.SimOptions());
    // A dependent bit refused the switch, so nothing is sent.
    if (options == m_core.SimOptions())
        return;
    // Store first: UpdateSimOptions is given only the mask, not the new word.
    m_core.SetSimOptions(options);
    m_core.UpdateSimOptions(simOptionMask(id));
}

void CSimSwitchCommands::OnUpdateSimOption(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_core.SimOptions() & simOptionBit(cmdUI->m_nID)) ? 1 : 0);
    // The compare with 0xFFFF asks whether a bit in the upper half of the busy word is set:
    // 0x10000 greys the command, while flags in the lower half do not.
    cmdUI->Enable(App().UiBusyFlags <= 0xFFFF && !(App().UiViewFlags & kViewLocked));
}

// ---- break points, optional stop and block skips --------------------------------------

namespace {

// Skip commands have consecutive ids, so id minus this one is the index of the level.
constexpr UINT kFirstSkip = ID_OPTIONAL_SKIP_FIRST;

// Stricter than the test below on the view word: here a bit anywhere in its upper half counts, not
// just kViewLocked.
bool wordsFree(const CTxshellApp& app) { return app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF; }

// Stops and skips may change unless a job runs, the views are locked or a batch runs.
bool stopsChangeable(const CTxshellApp& app)
{
    return app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & kViewLocked) && !app.m_dwBatchMode;
}

} // namespace

void CSimSwitchCommands::OnBreakPointMode(UINT id) { m_core.SelectBreakPointMode(id); }

// The frame keeps the mode as the command id that chose it, so comparing ids is enough to mark the
// current one.
void CSimSwitchCommands::OnUpdateBreakPointMode(CCmdUI* cmdUI)
{
    const UINT current = m_core.BreakPointMode();
    cmdUI->SetCheck(cmdUI->m_nID == current ? 1 : 0);
    cmdUI->Enable(wordsFree(App()) && !App().m_dwBatchMode);
}

// Refreshes the local copies from the engine. The handlers below toggle these copies and the menu
// marks show them, so after the engine's values change elsewhere a toggle would start from an old
// state until this runs.
void CSimSwitchCommands::TakeStopsFromEngine()
{
    for (long level = 0; level < kOptionalSkipLevels; ++level)
        m_nOptionalSkip[level] = guiGetOpSkip(level);
    m_nOptionalStop = guiGetOpStop();
}

void CSimSwitchCommands::OnOptionalStop()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // Normalises as it toggles: a value other than 0 becomes 0, and 0 becomes 1.
    m_nOptionalStop = m_nOptionalStop ? 0 : 1;
    guiSetOpStop(m_nOptionalStop);
}

void CSimSwitchCommands::OnUpdateOptionalStop(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_nOptionalStop ? 1 : 0);
    cmdUI->Enable(stopsChangeable(App()));
}

void CSimSwitchCommands::OnOptionalSkip(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // A reference, so the toggle is written to the stored copy before it is sent. The index is not
    // checked here; it relies on the command range in Commands(). The third id of the range gives
    // level 2.
    int16_t& level = m_nOptionalSkip[id - kFirstSkip];
    level = level ? 0 : 1;
    guiSetOpSkip(static_cast<long>(id - kFirstSkip), level);
}

void CSimSwitchCommands::OnUpdateOptionalSkip(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_nOptionalSkip[cmdUI->m_nID - kFirstSkip] ? 1 : 0);
    cmdUI->Enable(stopsChangeable(App()));
}

// ---- further simulation options -------------------------------------------------------

namespace {

// Switches that flip one bit with no dependent bits, unlike those in toggledSimOptions.
struct SimOptionSwitch {
    UINT id;
    DWORD bit;
    // Turns the check mark round for a bit whose set state means the command is off.
    bool checkedWhenClear;
};

constexpr SimOptionSwitch kSimOptionSwitches[] = {
    {ID_SIM_OPTION_10000, 0x10000, true},
    {ID_SIM_OPTION_2000000, 0x2000000, false},
    {ID_SIM_OPTION_800000, 0x800000, false},
};

// Returns null for an id that is not in the table; both handlers then leave without doing
// anything.
const SimOptionSwitch* simSwitch(UINT id)
{
    for (const SimOptionSwitch& entry : kSimOptionSwitches)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

void CSimSwitchCommands::OnSimOptionSwitch(UINT id)
{
    const SimOptionSwitch* entry = simSwitch(id);
    if (!entry || (App().UiBusyFlags & kBusyOneBlock))
        return;
    // One bit flips and nothing depends on it, so the same bit serves as the mask for the update.
    m_core.SetSimOptions(m_core.SimOptions() ^ entry->bit);
    m_core.UpdateSimOptions(entry->bit);
}

void CSimSwitchCommands::OnUpdateSimOptionSwitch(CCmdUI* cmdUI)
{
    const SimOptionSwitch* entry = simSwitch(cmdUI->m_nID);
    if (!entry)
        return;
    const CTxshellApp& app = App();
    const bool set = (m_core.SimOptions() & entry->bit) != 0;
    // The mark is the bit, inverted when checkedWhenClear is true. With 0x10000 clear, false !=
    // true gives a check; once set, true != true gives none. For the other two, a set bit gives a
    // check.
    cmdUI->SetCheck(set != entry->checkedWhenClear ? 1 : 0);
    const bool free = app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & kViewLocked);
    const DWORD edition = app.m_dwEdition & kEditionMask;
    const bool modelLoaded = m_core.MachineModelLoaded();
    switch (cmdUI->m_nID) {
    case ID_SIM_OPTION_10000: cmdUI->Enable(free && !app.m_dwBatchMode); break;
    case ID_SIM_OPTION_2000000:
        // Kestal needs a loaded machine model for this one; editions with a higher value do not.
        cmdUI->Enable(free && edition >= kEditionKestal && !(edition == kEditionKestal && !modelLoaded));
        break;
    // Reached by 0x800000, which needs a loaded model in every edition. A new row in the table
    // would also get this rule unless it has its own case.
    default: cmdUI->Enable(free && modelLoaded && edition >= kEditionKestal && !app.m_dwBatchMode); break;
    }
}

// ---- show elements --------------------------------------------------------------------

namespace {

// The bits of which a choice leaves exactly one on; they are cleared together before the new one
// is set.
constexpr DWORD kShowChoiceBits = kDrawToolShaded | kDrawToolWireFrame | kDrawToolTransparent;

// How each show-element switch changes the word: a choice sets its bit among 0x10, 0x20
// and 0x40; a toggle flips its bit. Guarded switches do nothing while one block runs; none
// is offered while a continuous run draws nothing. The hole report's detail mode has set
// the tool, holder and attachment switches for its cycle and gives them back when it ends.
struct ShowElementSwitch {
    UINT id;
    DWORD bit;
    // True for a one-of-three choice, false for an independent toggle. It decides how the word
    // changes and which bits are sent.
    bool choice;
    // Checked when the command runs; the rule below is read only when the menu or toolbar state is
    // updated.
    bool guarded;
    // An extra condition on top of the common one in OnUpdateShowElement. It can only narrow when
    // a switch is offered; Unlocked adds nothing.
    enum Rule { NotInAKestalRun, Unlocked, NotUnderHoleReport, NotWhileBusy, QorOnly, NotBrenmo } rule;
};

constexpr ShowElementSwitch kShowSwitches[] = {
    {ID_SHOW_CHOICE_10, kDrawToolShaded, true, false, ShowElementSwitch::NotInAKestalRun},
    {ID_SHOW_CHOICE_40, kDrawToolTransparent, true, false, ShowElementSwitch::NotInAKestalRun},
    {ID_SHOW_CHOICE_20, kDrawToolWireFrame, true, false, ShowElementSwitch::Unlocked},
    {ID_SHOW_ELEMENT_80, kDrawToolPath, false, false, ShowElementSwitch::Unlocked},
    {ID_SHOW_ELEMENT_2, kDrawShowTool, false, false, ShowElementSwitch::NotUnderHoleReport},
    {ID_SHOW_ELEMENT_4, kDrawShowHolder, false, false, ShowElementSwitch::NotUnderHoleReport},
    {ID_SHOW_ELEMENT_8, kDrawShowAttachments, false, false, ShowElementSwitch::NotUnderHoleReport},
    {ID_SHOW_ELEMENT_1, kDrawShowWorks, false, false, ShowElementSwitch::Unlocked},
    {ID_SHOW_ELEMENT_200, kDrawCuttingPoints, false, false, ShowElementSwitch::Unlocked},
    {ID_SHOW_ELEMENT_100, kDrawRapidMoves, false, true, ShowElementSwitch::NotWhileBusy},
    {ID_SHOW_ELEMENT_400, kArcSegmentationMedium, false, true, ShowElementSwitch::NotWhileBusy},
    {ID_SHOW_ELEMENT_8000, kDrawStockSections, false, true, ShowElementSwitch::QorOnly},
    {ID_SHOW_ELEMENT_10000, kDrawShowJigs, false, false, ShowElementSwitch::NotBrenmo},
};

const ShowElementSwitch* showSwitch(UINT id)
{
    for (const ShowElementSwitch& entry : kShowSwitches)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

// Computes the new word only, without storing or drawing; an unknown id returns it unchanged.
DWORD txToggledShowElements(UINT id, DWORD elements)
{
    const ShowElementSwitch* entry = showSwitch(id);
    if (!entry)
        return elements;
    // With 0x20 on, choosing 0x40 clears 0x10, 0x20 and 0x40 and then sets 0x40. Bits outside the
    // choice keep their value.
    if (entry->choice)
        return (elements & ~kShowChoiceBits) | entry->bit;
    return elements ^ entry->bit;
}

namespace {

// The 3-axis grid's holder buffer rides on the holder switch: Shift shows or hides it, Ctrl
// steps through its outlines.
void switchHolderBuffer(DWORD edition)
{
    // The caller passes the edition word unmasked, so other bits have to be removed before
    // comparing.
    if ((edition & kEditionMask) != kEditionBrenmo)
        return;
    // GetKeyState is negative while the key is down. Shift is tested first and wins when both keys
    // are held.
    if (GetKeyState(VK_SHIFT) < 0)
        guiShowHolderDdabuf3();
    else if (GetKeyState(VK_CONTROL) < 0)
        guiShowHolderDdaType3();
}

} // namespace

void CSimSwitchCommands::OnShowElement(UINT id)
{
    const ShowElementSwitch* entry = showSwitch(id);
    if (!entry || (entry->guarded && (App().UiBusyFlags & kBusyOneBlock)))
        return;
    if (entry->choice && (m_core.ShowElements() & entry->bit))
        return; // the choice is already on: nothing is sent
    // This comes in addition to the toggle: the holder bit still flips below, whichever key is
    // held.
    if (id == ID_SHOW_ELEMENT_4)
        switchHolderBuffer(App().m_dwEdition);
    m_core.SetShowElements(txToggledShowElements(id, m_core.ShowElements()));
    // A choice also clears the bits of the other choices, so sending its own bit alone would not
    // cover the change. A toggle changes just its own.
    m_core.UpdateShowElements(entry->choice ? kToolShowBits : entry->bit);
    m_core.RedrawViews();
}

void CSimSwitchCommands::OnUpdateShowElement(CCmdUI* cmdUI)
{
    const ShowElementSwitch* entry = showSwitch(cmdUI->m_nID);
    if (!entry)
        return;
    const CTxshellApp& app = App();
    cmdUI->SetCheck((m_core.ShowElements() & entry->bit) ? 1 : 0);
    const bool locked = (app.UiViewFlags & kViewLocked) != 0;
    const DWORD edition = app.m_dwEdition & kEditionMask;
    // The condition common to all switches; the cases below add to it with && and so never enable
    // what this refuses.
    bool enabled = !locked && !RunWithoutAnimation();
    switch (entry->rule) {
    case ShowElementSwitch::NotInAKestalRun:
        // Only Kestal is held back here, and only during a continuous run or a batch step.
        enabled = enabled && !(edition == kEditionKestal && (app.UiBusyFlags & (kBusyContinuousRun | kBusyBatchStep)));
        break;
    case ShowElementSwitch::Unlocked: break;
    case ShowElementSwitch::NotUnderHoleReport: enabled = enabled && !m_core.HoleReportDisplay(); break;
    case ShowElementSwitch::NotWhileBusy: enabled = enabled && app.UiBusyFlags <= 0xFFFF; break;
    // An exact match, not a minimum: an edition with a higher value does not get this switch
    // either.
    case ShowElementSwitch::QorOnly: enabled = enabled && edition == kEditionQor && app.UiBusyFlags <= 0xFFFF; break;
    case ShowElementSwitch::NotBrenmo:
        // Kestal gets the jigs switch only with a machine model loaded, and Brenmo not at all.
        enabled = enabled && edition != kEditionBrenmo && !(edition == kEditionKestal && !m_core.MachineModelLoaded());
        break;
    }
    cmdUI->Enable(enabled);
}

// ---- the animation speed -------------------------------------------------------------

namespace {

// The slider runs from 0 to this value; the slower and faster commands stop at the two ends.
constexpr int kFastestAnimation = 4;
constexpr int kFallbackAnimation = 2;

} // namespace

// One step down from the slider's present value: 3 becomes 2, and at 0 nothing happens.
void CSimSwitchCommands::OnAnimSlower()
{
    const int v = CToolBarSliderButton::GetCurrentValue(ID_ANIM_SPEED) - 1;
    if (v >= 0)
        m_core.SetSliderValue(v);
}

void CSimSwitchCommands::OnAnimSpeed()
{
    // The slider's value goes into the frame first and from there to the engine. A negative result
    // means the engine refused it; the fallback is then stored and sent, so the frame does not
    // keep the refused speed.
    m_core.SetAnimSpeed(CToolBarSliderButton::GetCurrentValue(ID_ANIM_SPEED));
    if (guiSetAnimSlider(m_core.AnimSpeed()) < 0) {
        m_core.SetAnimSpeed(kFallbackAnimation);
        guiSetAnimSlider(kFallbackAnimation);
    }
}

void CSimSwitchCommands::OnAnimFaster()
{
    const int v = CToolBarSliderButton::GetCurrentValue(ID_ANIM_SPEED);
    if (v < kFastestAnimation)
        m_core.SetSliderValue(v + 1);
}

// Serves the slower, speed and faster commands alike, through one range in Commands().
void CSimSwitchCommands::OnUpdateAnimSpeed(CCmdUI* cmdUI) { cmdUI->Enable(!RunWithoutAnimation()); }

void CSimSwitchCommands::OnNoAnimation()
{
    // The setting is kept even when no simulation runs, and then nothing is applied at this point.
    m_core.SetRunLockDisplay(m_core.RunLockDisplay() ? 0 : 1);
    // a run going on takes the switch at once: its drawing stops, or catches up and goes on
    if (App().UiBusyFlags & kBusySimulationRun) {
        m_core.ApplyRunDisplay(m_core.RunLockDisplay());
        // Only switching the drawing back on needs a redraw, to show what was not drawn meanwhile.
        if (!m_core.RunLockDisplay())
            m_core.RedrawViews();
    }
}

void CSimSwitchCommands::OnUpdateNoAnimation(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_core.RunLockDisplay() ? 1 : 0);
    // Stays available during a run, because OnNoAnimation can switch a run that is under way.
    cmdUI->Enable(TRUE);
}

// Needs both the run and the setting: with the setting on but no continuous run, this is false and
// the show and speed commands stay usable.
bool CSimSwitchCommands::RunWithoutAnimation() const
{
    return (App().UiBusyFlags & kBusyContinuousRun) && m_core.RunLockDisplay();
}


// ---- the turn step --------------------------------------------------------------------

void CSimSwitchCommands::OnRotateStep(UINT id) { m_core.SelectRotateStep(id); }

void CSimSwitchCommands::OnUpdateRotateStep(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(cmdUI->m_nID == m_core.RotateStepChoice() ? 1 : 0);
    // The turn step is fixed only during a continuous run; other busy states do not grey it.
    cmdUI->Enable(!(App().UiBusyFlags & kBusyContinuousRun));
}

std::span<const TxMsgMapEntry> CSimSwitchCommands::Commands()
{
    using F = CSimSwitchCommands;
    // Static, because the returned span only points at the table. Ranges with equal ends bind one
    // id to a handler that takes the id as argument. A new row in kShowSwitches or
    // kSimOptionSwitches also needs its command and update entries here, or its command never
    // reaches these handlers.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommandRange<&F::OnSimOption>(ID_SIM_CUTTING, ID_SIM_OPTION_40),
        msgmap::OnUpdateRange<&F::OnUpdateSimOption>(ID_SIM_CUTTING, ID_SIM_OPTION_40),
        msgmap::OnCommandRange<&F::OnSimOptionSwitch>(ID_SIM_OPTION_800000, ID_SIM_OPTION_800000),
        msgmap::OnUpdateRange<&F::OnUpdateSimOptionSwitch>(ID_SIM_OPTION_800000, ID_SIM_OPTION_800000),
        msgmap::OnCommandRange<&F::OnSimOptionSwitch>(ID_SIM_OPTION_2000000, ID_SIM_OPTION_2000000),
        msgmap::OnUpdateRange<&F::OnUpdateSimOptionSwitch>(ID_SIM_OPTION_2000000, ID_SIM_OPTION_2000000),
        msgmap::OnCommandRange<&F::OnSimOptionSwitch>(ID_SIM_OPTION_10000, ID_SIM_OPTION_10000),
        msgmap::OnUpdateRange<&F::OnUpdateSimOptionSwitch>(ID_SIM_OPTION_10000, ID_SIM_OPTION_10000),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_CHOICE_10, ID_SHOW_CHOICE_10),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_CHOICE_10, ID_SHOW_CHOICE_10),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_CHOICE_40, ID_SHOW_CHOICE_40),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_CHOICE_40, ID_SHOW_CHOICE_40),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_1, ID_SHOW_ELEMENT_1),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_1, ID_SHOW_ELEMENT_1),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_2, ID_SHOW_ELEMENT_2),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_2, ID_SHOW_ELEMENT_2),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_4, ID_SHOW_ELEMENT_4),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_4, ID_SHOW_ELEMENT_4),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_8, ID_SHOW_ELEMENT_8),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_8, ID_SHOW_ELEMENT_8),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_100, ID_SHOW_ELEMENT_100),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_100, ID_SHOW_ELEMENT_100),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_200, ID_SHOW_ELEMENT_200),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_200, ID_SHOW_ELEMENT_200),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_400, ID_SHOW_ELEMENT_400),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_400, ID_SHOW_ELEMENT_400),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_8000, ID_SHOW_ELEMENT_8000),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_8000, ID_SHOW_ELEMENT_8000),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_10000, ID_SHOW_ELEMENT_10000),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_10000, ID_SHOW_ELEMENT_10000),
        msgmap::OnCommandRange<&F::OnBreakPointMode>(ID_BREAK_POINT_FIRST, ID_BREAK_POINT_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateBreakPointMode>(ID_BREAK_POINT_FIRST, ID_BREAK_POINT_LAST),
        msgmap::OnCommand<&F::OnOptionalStop>(ID_OPTIONAL_STOP),
        msgmap::OnUpdate<&F::OnUpdateOptionalStop>(ID_OPTIONAL_STOP),
        msgmap::OnCommandRange<&F::OnOptionalSkip>(ID_OPTIONAL_SKIP_FIRST, ID_OPTIONAL_SKIP_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateOptionalSkip>(ID_OPTIONAL_SKIP_FIRST, ID_OPTIONAL_SKIP_LAST),
        msgmap::OnCommand<&F::OnAnimSlower>(ID_ANIM_SLOWER),
        msgmap::OnCommand<&F::OnAnimSpeed>(ID_ANIM_SPEED),
        msgmap::OnCommand<&F::OnAnimFaster>(ID_ANIM_FASTER),
        msgmap::OnUpdateRange<&F::OnUpdateAnimSpeed>(ID_ANIM_SLOWER, ID_ANIM_FASTER),
        msgmap::OnCommand<&F::OnNoAnimation>(ID_NO_ANIMATION),
        msgmap::OnUpdate<&F::OnUpdateNoAnimation>(ID_NO_ANIMATION),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_CHOICE_20, ID_SHOW_CHOICE_20),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_CHOICE_20, ID_SHOW_CHOICE_20),
        msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_80, ID_SHOW_ELEMENT_80),
        msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_80, ID_SHOW_ELEMENT_80),
        msgmap::OnCommandRange<&F::OnRotateStep>(ID_ROTATE_STEP_FIRST, ID_ROTATE_STEP_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateRotateStep>(ID_ROTATE_STEP_FIRST, ID_ROTATE_STEP_LAST),
    };
    return kCommands;
}
