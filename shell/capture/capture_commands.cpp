// The capture commands: the background the views take for a capture, the view's
// framebuffer or the window's grab, and the capture saved as the options say.
#include "capture/capture_commands.h"

#include "app/main_frame.h"
#include "settings/option_record.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_view.h"
#include "window_peer.h"
#include "plat_image.h"
#include "status_bar.h"

namespace {

// Takes screenshots for the capture menu, the capture button and the frame's views. The menu and
// button handlers lead to TakeScreenShot, which brings the wanted view to the front, swaps the
// background if the options ask for it, fills a CScreenShot from CaptureView or CaptureWindow,
// puts the background back and then saves. The last chosen command is kept in m_core, so the
// button can repeat it. Commands ties the command ids to the handlers.
constexpr long kBackgroundSetting = 7;

bool isCapture(UINT id)
{
    // Relies on the ids from the active view to the rectangle being contiguous. The window-again
    // id is tested on its own.
    return (id >= ID_CAPTURE_ACTIVE_VIEW && id <= ID_CAPTURE_RECTANGLE) || id == ID_CAPTURE_WINDOW_AGAIN;
}

// The rectangle's rows of the picture (RGBA, rows from the top).
std::vector<uint8_t> cropped(const std::vector<uint8_t>& rgba, int width, const CRect& part)
{
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(part.Width()) * static_cast<size_t>(part.Height()) * 4);
    for (int y = part.top; y < part.bottom; ++y) {
        // Four bytes per pixel: with width 100, row 2 and left 10 the copy starts at byte (200 +
        // 10) * 4 = 840. Nothing is checked here, so the caller must pass a rectangle inside the
        // picture.
        const auto row = rgba.begin() + (static_cast<ptrdiff_t>(y) * width + part.left) * 4;
        out.insert(out.end(), row, row + static_cast<ptrdiff_t>(part.Width()) * 4);
    }
    return out;
}

} // namespace

void CCaptureCommands::OnCaptureCommand(UINT id)
{
    if (!isCapture(id))
        return;
    // The choice is stored before the shot, so the button repeats it even when this capture fails.
    m_core.CaptureChoice() = id;
    m_core.SetMenuButtonChoice(ID_CAPTURE_BUTTON, id);
    TakeScreenShot(id);
}

void CCaptureCommands::OnCaptureButton() { TakeScreenShot(m_core.CaptureChoice()); }

void CCaptureCommands::OnUpdateCaptureCommand(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    const UINT id = cmdUI->m_nID;
    // Busy flags in the low 16 bits leave the commands enabled, while any bit from 0x10000 up
    // disables them, as does the top bit of the view flags.
    bool enabled = app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000);
    if (id == ID_CAPTURE_ACTIVE_VIEW)
        enabled = enabled && m_core.FrameWindow().MDIGetActive() != nullptr;
    else if (id >= ID_CAPTURE_VIEW_FIRST && id <= ID_CAPTURE_VIEW_LAST)
        enabled = enabled && id - ID_CAPTURE_VIEW_FIRST < m_core.ViewCount();
    cmdUI->Enable(enabled);
}

bool CCaptureCommands::CaptureView(CScreenShot& shot)
{
    auto* view = DynamicDownCast<CTxshellView>(m_core.FrameWindow().MDIGetActive());
    if (!view || !view->Peer())
        return false;
    int width = 0, height = 0;
    view->Peer()->Size(&width, &height);
    std::vector<uint8_t> rgba;
    // The picture is drawn at the size of the view's peer, so a view without a peer cannot be
    // captured.
    if (!view->DrawPicture(width, height, 0, rgba))
        return false;
    shot.SetCapture(width, height, std::move(rgba));
    return true;
}

bool CCaptureCommands::CaptureWindow(CScreenShot& shot, bool dragged)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    TxFramePeer* peer = m_core.Peer();
    if (!peer || !peer->Grab(&width, &height, &rgba))
        return false;
    CRect part;
    if (!dragged) {
        shot.SetCapture(width, height, std::move(rgba));
        return true;
    }
    // cropped indexes the pixels unchecked, so a rectangle that leaves the picture or has no area
    // is refused here.
    if (!peer->DragRectangle(width, height, rgba, &part) || part.left < 0 || part.top < 0 || part.right > width ||
        part.bottom > height || part.Width() <= 0 || part.Height() <= 0)
        return false;
    shot.SetCapture(part.Width(), part.Height(), cropped(rgba, width, part));
    return true;
}

int CCaptureCommands::TakeScreenShot(UINT id)
{
    if (!isCapture(id))
        return CScreenShot::kNothing;
    if (id >= ID_CAPTURE_VIEW_FIRST && id <= ID_CAPTURE_VIEW_LAST) {
        const size_t index = id - ID_CAPTURE_VIEW_FIRST;
        // The id range can be wider than the number of views, so an id without a view ends here
        // before anything is changed.
        if (index >= m_core.ViewCount())
            return CScreenShot::kNothing;
        // CaptureView takes whichever view is active, so the wanted one has to be activated first.
        m_core.FrameWindow().MDIActivate(m_core.ViewAt(index));
    }
    // The views take the screenshot background for the capture, and their own afterwards.
    const TxOptionRecord& o = Options();
    tagGUIPackParams saved{};
    bool changed = false;
    if ((o.screenShotSwitches & 0x8) && guiGetSimSetting(kBackgroundSetting, &saved) == 0) {
        const COLORREF colour = o.screenShotBackground;
        // the first selections: the background's mode (0 one colour) and that colour
        const GuiSimToolColours was{saved};
        // When the views already show this one colour, nothing is set and both redraws are spared.
        if (was.selection(0) != 0 || was.selection(1) != GetRValue(colour) || was.selection(2) != GetGValue(colour) ||
            was.selection(3) != GetBValue(colour)) {
            // The change is made on a copy, because saved must stay untouched for putting the
            // views' own background back.
            tagGUIPackParams plain = saved;
            const GuiSimToolColours one{plain};
            one.selection(0) = 0;
            one.selection(1) = GetRValue(colour);
            one.selection(2) = GetGValue(colour);
            one.selection(3) = GetBValue(colour);
            // changed is true only if the engine took the setting, and the restoring step below
            // depends on it.
            changed = guiSetSimSetting(kBackgroundSetting, &plain, false) == 0;
            if (changed)
                m_core.RedrawViews();
        }
    }
    CScreenShot shot(id);
    shot.LoadOptions();
    m_core.ShowPaneIcon(ID_INDICATOR_CAPTURE, CMFCStatusBar::kPaneIconCapturing);
    bool captured = false;
    if (id == ID_CAPTURE_WINDOW || id == ID_CAPTURE_WINDOW_AGAIN || id == ID_CAPTURE_RECTANGLE) {
        captured = CaptureWindow(shot, id == ID_CAPTURE_RECTANGLE);
    } else {
        captured = CaptureView(shot);
    }
    // Runs whether or not the capture succeeded. A return added between the swap and this point
    // would leave the views with the screenshot background.
    if (changed) {
        guiSetSimSetting(kBackgroundSetting, &saved, false);
        m_core.RedrawViews();
    }
    m_core.ShowPaneIcon(ID_INDICATOR_CAPTURE, CMFCStatusBar::kPaneIconIdle);
    const int result = captured ? shot.SaveCapture() : CScreenShot::kNothing;
    // Any result but a saved file empties the path, so it never names an earlier shot.
    m_strLastScreenShot = result == CScreenShot::kSaved ? shot.m_strSavedPath : std::wstring();
    return result;
}

std::span<const TxMsgMapEntry> CCaptureCommands::Commands()
{
    using F = CCaptureCommands;
    // Static, because the returned span only refers to the table and has to outlive the call.
    static constexpr TxMsgMapEntry kCommands[] = {
        // on no menu: the views send it for Ctrl with the shading toggle
        msgmap::OnCommand<&F::OnGraphicEnvReport>(ID_GRAPHIC_ENV_REPORT),
        msgmap::OnCommandRange<&F::OnCaptureCommand>(ID_CAPTURE_ACTIVE_VIEW, ID_CAPTURE_RECTANGLE),
        msgmap::OnUpdateRange<&F::OnUpdateCaptureCommand>(ID_CAPTURE_ACTIVE_VIEW, ID_CAPTURE_RECTANGLE),
        msgmap::OnCommandRange<&F::OnCaptureCommand>(ID_CAPTURE_WINDOW_AGAIN, ID_CAPTURE_WINDOW_AGAIN),
        msgmap::OnUpdate<&F::OnUpdateCaptureCommand>(ID_CAPTURE_WINDOW_AGAIN),
        msgmap::OnCommand<&F::OnCaptureButton>(ID_CAPTURE_BUTTON),
    };
    return kCommands;
}
