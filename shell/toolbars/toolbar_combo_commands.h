// The toolbar combos' commands: the break-point mode, the macro trace level, the turn step,
// the saved viewpoints (with their popup menu) and the work the active view shows (with
// the View menu's work commands).
#pragma once
#include "app/frame_command_group.h"

class CToolBarComboCommands : public TxFrameCommandGroup<CToolBarComboCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    void OnBreakPointCombo();
    void OnUpdateBreakPointCombo(CCmdUI* cmdUI);
    // The trace level's combo, in step with the Run menu's levels.
    void OnMacroTraceCombo();
    void OnUpdateMacroTraceCombo(CCmdUI* cmdUI);
    void OnRotateStepCombo();
    void OnUpdateRotateStepCombo(CCmdUI* cmdUI);
    void OnViewpointCombo();
    void OnUpdateViewpointCombo(CCmdUI* cmdUI);
    // An entry of the saved viewpoints' popup menu: the combo's item at that place.
    void OnViewpointMenu(UINT id);
    // The work display: the combo's choice or a command of the View menu, applied to the
    // active view.
    void OnWorkCombo();
    void OnUpdateWorkCombo(CCmdUI* cmdUI);
    void OnWorkDisplay(UINT id);
    void OnUpdateWorkDisplay(CCmdUI* cmdUI);
};
