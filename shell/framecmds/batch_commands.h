// Batch mode: each step of the batch is a message the frame posts to itself or that the end
// of a job posts, so the engine's jobs run on workers while the frame's queue keeps moving.
// The group owns the batch runner and the batch pane, which shows the lines of the batch
// read last and their results.
#pragma once
#include <memory>

#include "app/frame_command_group.h"
#include "panes/batch_wnd.h"

class CBatchCommands : public TxFrameCommandGroup<CBatchCommands>, public TxBatchRun {
public:
    explicit CBatchCommands(TxFrameCore& core);
    ~CBatchCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    TxBatchRun* BatchRun() override { return this; }
    void CreateBatchPanes() override;
    void AddBatchDocks(TxFrameLayout& layout) override;
    CTxDockablePane* PaneOfCommand(UINT id) const override;
    CBatchWnd* Pane() const { return m_pPane.get(); }
    // The runner goes before the frame's windows.
    void FrameClosing() override;

    TXBATCH::CTxBatch* Runner() const override { return m_pBatch.get(); }
    void Resume() override;
    bool ProgramStopped() const override { return m_bProgramStopped; }
    bool WaitsForUser() const override { return m_bWaitsForUser; }

private:
    class Host;

    // The runner, made on first use with the host that posts its steps to the frame.
    void EnsureBatch();
    LRESULT OnBatchStart(WPARAM, LPARAM);
    LRESULT OnBatchNext(WPARAM, LPARAM);
    LRESULT OnBatchAfterReset(WPARAM, LPARAM);
    LRESULT OnBatchAfterRun(WPARAM, LPARAM);
    LRESULT OnBatchRunSim(WPARAM, LPARAM);
    LRESULT OnBatchResetSim(WPARAM, LPARAM);
    LRESULT OnBatchLoad(WPARAM, LPARAM);
    LRESULT OnBatchStartAsync(WPARAM, LPARAM lParam);
    void ShowPane();
    // The batch file chosen in the open dialog; false when cancelled. asItStands becomes
    // true when Shift was held as it was chosen.
    bool ChooseBatchFile(std::wstring& chosen, bool& asItStands);
    // The file to read for the batch file: the one its add-in produces from a file of
    // another form, unless the file is to be read as it stands.
    std::wstring BatchFileToRead(const std::wstring& batchFile, bool asItStands);
    // A batch file chosen, read and parsed into the batch pane (running it needs batch mode).
    void OnOpenBatchFile();
    void OnUpdateOpenBatchFile(CCmdUI* cmdUI);
    // The pane scrolled to the batch's current line.
    void ShowCurrentLine();

    std::unique_ptr<Host> m_pHost;
    std::unique_ptr<TXBATCH::CTxBatch> m_pBatch;
    std::unique_ptr<CBatchWnd> m_pPane;
    bool m_bProgramStopped = false;
    bool m_bWaitsForUser = false;
};
