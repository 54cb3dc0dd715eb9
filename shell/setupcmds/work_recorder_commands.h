// The work recorder's commands: recording on and off (asking for the record folder the
// first time), loading and deleting the records its pane lists, opening the record folder;
// and the pane itself, docked at the window's right.
#pragma once
#include <memory>
#include <string>

#include "app/frame_command_group.h"

class CWorkRecorderWnd;

class CWorkRecorderCommands : public TxFrameCommandGroup<CWorkRecorderCommands> {
public:
    explicit CWorkRecorderCommands(TxFrameCore& core);
    ~CWorkRecorderCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    void CreatePanes() override;
    void AddDocks(TxFrameLayout& layout) override;
    void BeforeRun() override;

    // The pane's list, the record count and the folder read again from the engine.
    void UpdatePane();
    CWorkRecorderWnd* Pane() const { return m_pWorkRecorderPane.get(); }
    CTxDockablePane* PaneOfCommand(UINT id) const override;

    BOOL m_bWorkRecorder = FALSE;
    std::wstring m_strWorkRecorderDir;
    int m_nWorkRecords = 0;

private:
    void OnWorkRecorder();
    void OnUpdateWorkRecorder(CCmdUI* cmdUI);
    void OnWorkRecorderRestore();
    void OnWorkRecorderDelete();
    void OnWorkRecorderDeleteAll();
    void OnUpdateWorkRecords(CCmdUI* cmdUI);
    void OnWorkRecorderFolder();
    void OnUpdateWorkRecorderFolder(CCmdUI* cmdUI);
    LRESULT OnWorkRecorderStored(WPARAM, LPARAM);
    bool WorkRecorderCommandsIdle() const;
    int SelectedWorkRecord() const;

    std::unique_ptr<CWorkRecorderWnd> m_pWorkRecorderPane;
};
