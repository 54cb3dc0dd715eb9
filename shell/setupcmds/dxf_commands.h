// The DXF commands: the overlay's display dialog beside the window (raised when open), the
// tool path written as a DXF drawing and the tool path's plot settings; none while one
// block runs.
#pragma once
#include <memory>

#include "app/frame_command_group.h"

class CDxfDisplay;

class CDxfCommands : public TxFrameCommandGroup<CDxfCommands> {
public:
    explicit CDxfCommands(TxFrameCore& core);
    ~CDxfCommands() override;

    static std::span<const TxMsgMapEntry> Commands();

    // The display dialog while it is open, else null.
    CDxfDisplay* DxfDisplay() const;
    // The dialog's window (and its sub-dialogs' windows) gone: they must not outlive the
    // objects their toolkit handlers reach.
    void LastWindowsClosing() override;
    // The two-point adjustment of a layer ends with its pick mode and takes its picks.
    void PickModeChanged(long mode, long leaving) override;
    void PickTaken(long mode) override;

private:
    void OnDxfDisplay();
    void OnToolpathDxf();
    void OnToolpathPlot();
    void OnUpdateToolpathOut(CCmdUI* cmdUI);

    std::unique_ptr<CDxfDisplay> m_pDxfDisplay;
};
