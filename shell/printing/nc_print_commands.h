// The Program menu's print and preview commands: each posts to the frame, which prints the
// current program of the channel's pane or opens its preview (one at a time, reopened
// where the last one was left).
#pragma once
#include <memory>

#include "app/frame_command_group.h"

namespace TXNCPRINT {
class CNcPrintFrame;
}

class CNcPrintCommands : public TxFrameCommandGroup<CNcPrintCommands> {
public:
    explicit CNcPrintCommands(TxFrameCore& core);
    ~CNcPrintCommands() override;

    static std::span<const TxMsgMapEntry> Commands();

    bool PrintChannelProgram(int channel);
    bool ShowPrintPreview(int channel);
    TXNCPRINT::CNcPrintFrame* PrintPreview() const { return m_pPreview.get(); }

private:
    void OnNcPrintCommand();
    void OnNcPreviewCommand();
    LRESULT OnNcPrint(WPARAM, LPARAM channel);
    LRESULT OnNcPreview(WPARAM, LPARAM channel);

    std::unique_ptr<TXNCPRINT::CNcPrintFrame> m_pPreview;
    int m_ptPreview[2] = {-1, -1};
};
