// The feed optimisation settings on their first page or on the cutting load page, in the
// editions that offer them: loaded from the engine, shown, and after OK handed back; the
// holder optimisation's result of the last run; and the automatic optimisation's runs,
// which its run dialog follows: the dialog opened at the first run, the verification run
// undrawn, the results waiting to be taken.
#pragma once
#include <memory>

#include "app/frame_command_group.h"

class CProcessingOptimize;

class COptimisationCommands : public TxFrameCommandGroup<COptimisationCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    ~COptimisationCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    // The run dialog while its window is open.
    CProcessingOptimize* ProcessingOptimize() const;
    bool KeepsRunUndrawn() const override;
    void ContinuousRunStarts() override;
    void ContinuousRunEnded() override;

private:
    void OnFeedOptimisationSettings();
    void OnUpdateFeedOptimisationSettings(CCmdUI* cmdUI);
    void OnLoadAnalysisSettings();
    void OnUpdateLoadAnalysisSettings(CCmdUI* cmdUI);
    void OnHolderOptimisation();
    void OnUpdateHolderOptimisation(CCmdUI* cmdUI);
    void OpenOptimisationSheet(UINT startPage);

    std::unique_ptr<CProcessingOptimize> m_pProcessingOptimize;
};
