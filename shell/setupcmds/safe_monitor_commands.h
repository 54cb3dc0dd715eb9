// The safe monitor's commands: the link that records the run being watched, the list of
// recorded blocks with the replay of the one loaded, and the disk-space figures; in the
// editions with a safe monitor and one channel.
#pragma once
#include <string>
#include <vector>

#include "app/frame_command_group.h"

class CSafeMonitorCommands : public TxFrameCommandGroup<CSafeMonitorCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();
    // A replay's record gives way to the works and programs open before it.
    void BeforeReset() override;

private:
    bool SafeMonitorCommandsIdle() const;
    void OnSafeMonitorList();
    void OnUpdateSafeMonitorList(CCmdUI* cmdUI);
    void OnSafeMonitorSizes();
    void OnUpdateSafeMonitorSizes(CCmdUI* cmdUI);
    void OnSafeMonitorLink();
    void OnUpdateSafeMonitorLink(CCmdUI* cmdUI);
    // mode 1-5 records with that mode (when the engine takes it), any other unlinks.
    void SetSafeMonitorLink(long mode, long blocks);
    void EnsureSafeMonOptions();
    void StartSafeMonitorReplay();
    // The first program opened in channel 0 and shown in its pane.
    void OpenNcForRun(const std::vector<std::wstring>& programs);

    BOOL m_bSafeMonLink = FALSE;
    BOOL m_bReplayPending = FALSE;
    std::vector<std::wstring> m_ncBeforeReplay; // the programs a reset after the replay reopens
};
