// The simulation switches of the menus and toolbars: the simulation options, the show
// elements, the break-point mode, the optional stop and block skips, the animation speed
// and the run without animation, and the views' turn step.
#pragma once
#include <cstdint>

#include "app/frame_command_group.h"

class CSimSwitchCommands : public TxFrameCommandGroup<CSimSwitchCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

    // The optional stop and the block skip levels as the engine has them (a project or a
    // machine definition brings its own).
    void ProjectLoaded() override { TakeStopsFromEngine(); }
    void TakeStopsFromEngine();

private:
    void OnSimOption(UINT id);
    void OnUpdateSimOption(CCmdUI* cmdUI);
    void OnSimOptionSwitch(UINT id);
    void OnUpdateSimOptionSwitch(CCmdUI* cmdUI);
    void OnShowElement(UINT id);
    void OnUpdateShowElement(CCmdUI* cmdUI);
    void OnBreakPointMode(UINT id);
    void OnUpdateBreakPointMode(CCmdUI* cmdUI);
    void OnOptionalStop();
    void OnUpdateOptionalStop(CCmdUI* cmdUI);
    void OnOptionalSkip(UINT id);
    void OnUpdateOptionalSkip(CCmdUI* cmdUI);
    void OnAnimSlower();
    void OnAnimSpeed();
    void OnAnimFaster();
    void OnUpdateAnimSpeed(CCmdUI* cmdUI);
    void OnNoAnimation();
    void OnUpdateNoAnimation(CCmdUI* cmdUI);
    // A continuous run that draws nothing: the display switches wait for its end.
    bool RunWithoutAnimation() const;
    void OnRotateStep(UINT id);
    void OnUpdateRotateStep(CCmdUI* cmdUI);

    static constexpr long kOptionalSkipLevels = 9;
    int16_t m_nOptionalSkip[kOptionalSkipLevels] = {};
    int16_t m_nOptionalStop = 0;
};
