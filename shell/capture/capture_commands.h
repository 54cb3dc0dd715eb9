// The capture commands of the main window: the chosen target becomes what the toolbar's
// capture button repeats; a view is read back from its own framebuffer, the window is
// grabbed from its own window (or a rectangle the user drags over its frozen picture), and
// the screenshot options decide the rest.
#pragma once
#include <string>

#include "app/frame_command_group.h"
#include "capture/screen_shot.h"

class CCaptureCommands : public TxFrameCommandGroup<CCaptureCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

    // Captures the command's target: CScreenShot::kSaved when saved or copied, else kNothing.
    int TakeScreenShot(UINT id);
    // The file the last capture wrote (empty when it wrote none).
    const std::wstring& LastScreenShot() const { return m_strLastScreenShot; }

private:
    void OnCaptureCommand(UINT id);
    void OnCaptureButton();
    void OnUpdateCaptureCommand(CCmdUI* cmdUI);
    bool CaptureView(CScreenShot& shot);
    // The window's picture, or the part of it the user drags out on it.
    bool CaptureWindow(CScreenShot& shot, bool dragged);
    // The graphics environment report: the driver report and the first view's drawing
    // dump, packed into GrDump_<time>.zip on the desktop.
    void OnGraphicEnvReport();

    std::wstring m_strLastScreenShot;
};
