// The feed optimisation settings on their first page or on the cutting load page, in the
// editions that offer them: loaded from the engine, shown, and after OK handed back; and
// the holder optimisation's result of the last run.
#pragma once
#include "app/frame_command_group.h"

class COptimisationCommands : public TxFrameCommandGroup<COptimisationCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    void OnFeedOptimisationSettings();
    void OnUpdateFeedOptimisationSettings(CCmdUI* cmdUI);
    void OnLoadAnalysisSettings();
    void OnUpdateLoadAnalysisSettings(CCmdUI* cmdUI);
    void OnHolderOptimisation();
    void OnUpdateHolderOptimisation(CCmdUI* cmdUI);
    void OpenOptimisationSheet(UINT startPage);
};
