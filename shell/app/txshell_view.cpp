// The child frame's 3D window: bound to one engine view on its surface, it hands paint and
// size to the engine and offers every key and mouse message to the bindings.
#include "app/txshell_view.h"

#include <algorithm>

#include "foundation/busy_flags.h"
#include "foundation/key_mouse_bind.h"
#include "app/frame_menu_ids.h"
#include "app/main_frame.h"
#include "settings/option_record.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "gui_view.h"
#include "plat_image.h"
#include "plat_window_gui.h"
#include "print_device.h"

namespace {

// A one-block run, a run phase or a background job: the engine draws, the paint only
// validates (a paint never waits on a running job for the engine lock).
constexpr DWORD kBusyEngineDraws = 0x80FF0001;
// Either bit alone is enough for BindingFlags to pass the view's operation locks on to the
// bindings.
constexpr DWORD kViewLocksViews = kViewLocksUnlockedViews | kViewLocksAllViews;
constexpr DWORD kViewFrozenDisplay = 0x80000000;
constexpr long kPickToolMeasure = 0x100000;
constexpr long kPickToolSolidDisplay = 0x800000;

// What each step command does; the turns go by the frame's rotation step.
struct ViewStep {
    UINT id;
    enum { Plane, Scroll, Zoom, Turn } kind;
    // For a plane, a is its number; for a scroll, a and b are the steps across and down; for a
    // zoom, a is the engine's zoom argument, with 0 meaning fit; for a turn, a and b are signs
    // that OnViewCommand multiplies by the step.
    int a, b;
};
constexpr ViewStep kViewSteps[] = {
    {ID_VIEW_PLANE_0, ViewStep::Plane, 0, 0},      {ID_VIEW_PLANE_0 + 1, ViewStep::Plane, 1, 0},
    {ID_VIEW_PLANE_0 + 2, ViewStep::Plane, 2, 0},  {ID_VIEW_PLANE_3, ViewStep::Plane, 3, 0},
    {ID_VIEW_SCROLL_LEFT, ViewStep::Scroll, -1, 0}, {ID_VIEW_SCROLL_RIGHT, ViewStep::Scroll, 1, 0},
    {ID_VIEW_SCROLL_UP, ViewStep::Scroll, 0, -1},  {ID_VIEW_SCROLL_DOWN, ViewStep::Scroll, 0, 1},
    {ID_VIEW_ZOOM_OUT, ViewStep::Zoom, 12, 0},     {ID_VIEW_ZOOM_IN, ViewStep::Zoom, 8, 0},
    {ID_VIEW_ZOOM_FIT, ViewStep::Zoom, 0, 0},      {ID_VIEW_TURN_DOWN, ViewStep::Turn, 1, 0},
    {ID_VIEW_TURN_UP, ViewStep::Turn, -1, 0},      {ID_VIEW_TURN_RIGHT, ViewStep::Turn, 0, 1},
    {ID_VIEW_TURN_LEFT, ViewStep::Turn, 0, -1},    {ID_VIEW_PLANE_5, ViewStep::Plane, 5, 0},
    {ID_VIEW_PLANE_6, ViewStep::Plane, 6, 0},      {ID_VIEW_PLANE_7, ViewStep::Plane, 7, 0},
    {ID_VIEW_PLANE_8, ViewStep::Plane, 8, 0},
};
constexpr long kFirstMachinePlane = 5, kLastMachinePlane = 8;

// A range of one ID, because OnViewCommand serves many commands and has to be given the ID to find
// its row in kViewSteps.
template <UINT Id>
constexpr TxMsgMapEntry stepCommand()
{
    return msgmap::OnCommandRange<&CTxshellView::OnViewCommand>(Id, Id);
}
template <UINT Id>
constexpr TxMsgMapEntry stepUpdate()
{
    return msgmap::OnUpdateRange<&CTxshellView::OnUpdateViewCommand>(Id, Id);
}

// The command IDs do not follow the plane numbers, so ranges are used just where the IDs run on.
// The last range goes from 32953 to 32955 and so holds planes 7, 6 and 8; plane 6 (32954) needs no
// entry of its own. Planes 5 to 8 share the scroll and zoom handler but have a stricter update
// handler.
constexpr TxMsgMapEntry kViewMap[] = {
    msgmap::OnCommandRange<&CTxshellView::OnViewCommand>(ID_VIEW_PLANE_0, ID_VIEW_PLANE_3),
    msgmap::OnUpdateRange<&CTxshellView::OnUpdateViewCommand>(ID_VIEW_PLANE_0, ID_VIEW_PLANE_3),
    msgmap::OnCommandRange<&CTxshellView::OnViewCommand>(ID_VIEW_SCROLL_LEFT, ID_VIEW_SCROLL_DOWN),
    msgmap::OnUpdateRange<&CTxshellView::OnUpdateViewCommand>(ID_VIEW_SCROLL_LEFT, ID_VIEW_SCROLL_DOWN),
    stepCommand<ID_VIEW_ZOOM_OUT>(),   stepUpdate<ID_VIEW_ZOOM_OUT>(),   stepCommand<ID_VIEW_ZOOM_IN>(),
    stepUpdate<ID_VIEW_ZOOM_IN>(),     stepCommand<ID_VIEW_ZOOM_FIT>(),  stepUpdate<ID_VIEW_ZOOM_FIT>(),
    stepCommand<ID_VIEW_TURN_RIGHT>(), stepUpdate<ID_VIEW_TURN_RIGHT>(), stepCommand<ID_VIEW_TURN_LEFT>(),
    stepUpdate<ID_VIEW_TURN_LEFT>(),   stepCommand<ID_VIEW_TURN_UP>(),   stepUpdate<ID_VIEW_TURN_UP>(),
    stepCommand<ID_VIEW_TURN_DOWN>(),  stepUpdate<ID_VIEW_TURN_DOWN>(),
    msgmap::OnCommand<&CTxshellView::OnToggleShade>(ID_VIEW_TOGGLE_SHADE),
    msgmap::OnUpdate<&CTxshellView::OnUpdateToggleShade>(ID_VIEW_TOGGLE_SHADE),
    msgmap::OnCommand<&CTxshellView::OnToggleFine>(ID_VIEW_TOGGLE_FINE),
    msgmap::OnUpdate<&CTxshellView::OnUpdateToggleFine>(ID_VIEW_TOGGLE_FINE),
    msgmap::OnCommand<&CTxshellView::OnToggleRevolved>(ID_VIEW_TOGGLE_REVOLVED),
    msgmap::OnUpdate<&CTxshellView::OnUpdateToggleRevolved>(ID_VIEW_TOGGLE_REVOLVED),
    msgmap::OnCommandRange<&CTxshellView::OnToggleToolPath>(ID_VIEW_TOGGLE_TOOL_PATH_20, ID_VIEW_TOGGLE_TOOL_PATH_20),
    msgmap::OnUpdateRange<&CTxshellView::OnUpdateToggleToolPath>(ID_VIEW_TOGGLE_TOOL_PATH_20,
                                                               ID_VIEW_TOGGLE_TOOL_PATH_20),
    msgmap::OnCommandRange<&CTxshellView::OnToggleToolPath>(ID_VIEW_TOGGLE_TOOL_PATH_40, ID_VIEW_TOGGLE_TOOL_PATH_40),
    msgmap::OnUpdateRange<&CTxshellView::OnUpdateToggleToolPath>(ID_VIEW_TOGGLE_TOOL_PATH_40,
                                                               ID_VIEW_TOGGLE_TOOL_PATH_40),
    msgmap::OnCommand<&CTxshellView::OnToggleMachine>(ID_VIEW_TOGGLE_MACHINE),
    msgmap::OnUpdate<&CTxshellView::OnUpdateToggleMachine>(ID_VIEW_TOGGLE_MACHINE),
    stepCommand<ID_VIEW_PLANE_5>(),
    msgmap::OnUpdateRange<&CTxshellView::OnUpdateMachinePlane>(ID_VIEW_PLANE_5, ID_VIEW_PLANE_5),
    msgmap::OnCommandRange<&CTxshellView::OnViewCommand>(ID_VIEW_PLANE_7, ID_VIEW_PLANE_8),
    msgmap::OnUpdateRange<&CTxshellView::OnUpdateMachinePlane>(ID_VIEW_PLANE_7, ID_VIEW_PLANE_8),
};

// Both ranges include their ends. WM_PAINT, WM_SIZE, WM_CLOSE and WM_NCACTIVATE lie outside them,
// so a binding cannot swallow the messages the window itself depends on.
bool isInput(UINT message)
{
    return (message >= WM_KEYDOWN && message <= 0x109) || (message >= WM_MOUSEMOVE && message <= 0x20E);
}

} // namespace

// Unbind may have run before; it leaves -1, no peer and no window behind, so a second call does
// nothing.
CTxshellView::~CTxshellView() { Unbind(); }

const TxMessageMap* CTxshellView::GetThisMessageMap()
{
    // Commands not found in kViewMap go on to the map of CWnd.
    static constexpr TxMessageMap map{&CWnd::GetThisMessageMap, kViewMap};
    return &map;
}

void CTxshellView::OnViewCommand(UINT id)
{
    // An ID without a row does nothing. The IDs in the table differ, so at most one row acts
    // although the loop runs on after a match.
    for (const ViewStep& step : kViewSteps) {
        if (step.id != id)
            continue;
        // Without a frame the step is 10: ID_VIEW_TURN_UP then turns by (-10, 0) and
        // ID_VIEW_TURN_RIGHT by (0, 10).
        const long turn = m_pMainFrame ? m_pMainFrame->m_lRotateStep : 10;
        switch (step.kind) {
        case ViewStep::Plane: SetPlane(step.a); break;
        case ViewStep::Scroll: guiScrollKeyTxView(m_lViewNo, step.a, step.b); break;
        case ViewStep::Zoom: guiZoomKeyTxView(m_lViewNo, step.a); break;
        case ViewStep::Turn: guiRotateKeyTxView(m_lViewNo, step.a * turn, step.b * turn); break;
        }
    }
}

bool CTxshellView::Frozen() const
{
    // frozen while a continuous run holds the view's operation locks
    return m_pMainFrame && (m_pMainFrame->App().UiBusyFlags & kBusyContinuousRun) && m_lLockFlags;
}

bool CTxshellView::TileStockEdition() const
{
    // False without a frame, which SetDisplayFlags relies on before it reads a member of the
    // frame.
    return m_pMainFrame && (m_pMainFrame->App().m_dwEdition & (kEditionQor | kEditionRx5));
}

void CTxshellView::OnUpdateViewCommand(CCmdUI* cmdUI) { cmdUI->Enable(m_lViewNo >= 0 && !Frozen()); }

// ---- display toggles --------------------------------------------------------------------

void CTxshellView::SetDisplayFlags(long word)
{
    // The machine bit is missing on purpose from the bits taken: it changes through
    // SetMachineShow, which also has to deal with the plane and the locks.
    constexpr long kTaken = kDispShaded | kDispRevolved | kDispToolPath20 | kDispToolPath40;
    const bool tileStock = TileStockEdition();
    // Example: flags 0x0C and word 0x2B. Clearing the five bits leaves 0x04, the word adds 0x23,
    // giving 0x27. With tile stock the fine bit follows, 0x2F; without it the revolved bit goes as
    // well, leaving 0x25.
    m_lDispFlags = (m_lDispFlags & ~(kTaken | kDispFine)) | (word & kTaken);
    if (tileStock)
        m_lDispFlags |= word & kDispFine;
    // The edition is tested first, so the frame is read only when TileStockEdition has found one.
    if (!tileStock || !m_pMainFrame->m_bRevolvedAvailable)
        m_lDispFlags &= ~kDispRevolved;
    guiSetShadeTxView(m_lViewNo, m_lDispFlags & kDispShaded);
    // Reads the shading back before the flag word goes to guiSetShowToolPath, so that word carries
    // what the engine accepted and not what was asked for.
    UpdateShadeState();
    guiSetShowToolPath(m_lViewNo, m_lDispFlags);
    if (tileStock) {
        guiSetShowFine(m_lViewNo, (m_lDispFlags & kDispFine) ? 1 : 0);
        guiSetShowRvlMode(m_lViewNo, m_lDispFlags & kDispRevolved);
        // Asked again after the fine and revolved calls, so the shaded bit and the pick refusal
        // rest on the engine's latest answer.
        UpdateShadeState();
    }
    OnPaint();
}

long CTxshellView::UpdateShadeState()
{
    const long shaded = guiGetShadeTxView(m_lViewNo);
    // Exactly 1 counts as shaded; any other answer clears the bit.
    m_lDispFlags = shaded == 1 ? (m_lDispFlags | kDispShaded) : (m_lDispFlags & ~kDispShaded);
    // With neither of the two pick tools chosen, the refusal stays as it was.
    bool refused = (m_lPickMode & kBindPickRefused) != 0;
    // Measuring needs the plain shaded display. Example: pick mode 0x100000, engine answer 1 and
    // flags 0x05: the machine bit is set, so picks are refused until the model is hidden. The
    // solid-display tool objects to the machine model alone, and measuring wins if both bits are
    // set.
    if (m_lPickMode & kPickToolMeasure)
        refused = shaded != 1 || (m_lDispFlags & (kDispRevolved | kDispMachine));
    else if (m_lPickMode & kPickToolSolidDisplay)
        refused = (m_lDispFlags & kDispMachine) != 0;
    m_lPickMode = refused ? (m_lPickMode | kBindPickRefused) : (m_lPickMode & ~kBindPickRefused);
    return shaded;
}

void CTxshellView::SetShade(bool on)
{
    // A provisional value: UpdateShadeState overwrites the bit with the engine's answer, so a
    // request the engine did not follow does not stay in the flags.
    m_lDispFlags = on ? (m_lDispFlags | kDispShaded) : (m_lDispFlags & ~kDispShaded);
    guiSetShadeTxView(m_lViewNo, on ? 1 : 0);
    UpdateShadeState();
    OnPaint();
}

// Needs a frame. It does not draw the final state itself, so a caller paints afterwards, as
// OnToggleMachine does.
void CTxshellView::SetMachineShow(bool show)
{
    m_lDispFlags = show ? (m_lDispFlags | kDispMachine) : (m_lDispFlags & ~kDispMachine);
    const CTxshellApp& app = m_pMainFrame->App();
    // Planes 5 to 8 are offered only while the model is shown, so a view hiding the model in these
    // editions falls back to 32952 - 32949 = plane 3.
    if (!show && (app.m_dwEdition & (kEditionBrenmo | kEditionKestal)) && m_lPlane >= kFirstMachinePlane &&
        m_lPlane <= kLastMachinePlane)
        SetPlane(ID_VIEW_PLANE_3 - ID_VIEW_PLANE_0);
    guiSetVmShowMode(m_lViewNo, m_lDispFlags);
    // while the collision replay runs, only the views of the model may be turned
    if (app.UiViewFlags & kViewLocksUnlockedViews)
        m_lLockFlags = show ? (m_lLockFlags & ~kViewOperationLocks) : (m_lLockFlags | kViewOperationLocks);
    // Argument 0 fits the view again, after the engine has been told whether the model belongs to
    // the scene.
    guiZoomKeyTxView(m_lViewNo, 0);
    UpdateShadeState(); // measuring and the section display refuse picks on the model
}

void CTxshellView::OnToggleMachine()
{
    SetMachineShow(!(m_lDispFlags & kDispMachine));
    m_pMainFrame->RefreshToolPathPane(); // its boxes are offered while the path is drawn
    OnPaint();
}

void CTxshellView::OnUpdateToggleMachine(CCmdUI* cmdUI)
{
    UpdateDisplayToggle(cmdUI, m_pMainFrame->MachineModelLoaded(), kDispMachine);
}

void CTxshellView::OnUpdateMachinePlane(CCmdUI* cmdUI)
{
    // The same test as for the other view commands, plus the machine bit, since these planes
    // belong to the model's directions.
    cmdUI->Enable(m_lViewNo >= 0 && !Frozen() && (m_lDispFlags & kDispMachine));
}

void CTxshellView::OnToggleShade()
{
    // started with "grdump", Ctrl with the toggle writes the graphics report instead
    if (m_pMainFrame->App().m_bGraphicDump && GetKeyState(VK_CONTROL) < 0) {
        m_pMainFrame->OnCmdMsg(ID_GRAPHIC_ENV_REPORT, CN_COMMAND, nullptr);
        // Leaves before SetShade, so asking for the report does not change the shading.
        return;
    }
    SetShade(!(m_lDispFlags & kDispShaded));
}

void CTxshellView::OnToggleFine()
{
    // Tested here as well as in the update handler, because a command can arrive without the menu
    // state having been refreshed.
    if (m_pMainFrame->App().UiBusyFlags & kBusyOneBlock)
        return;
    m_lDispFlags ^= kDispFine;
    guiSetShowFine(m_lViewNo, (m_lDispFlags & kDispFine) ? 1 : 0);
    OnPaint();
}

void CTxshellView::OnToggleRevolved()
{
    m_lDispFlags ^= kDispRevolved;
    guiSetShowRvlMode(m_lViewNo, (m_lDispFlags & kDispRevolved) ? 1 : 0);
    // The revolved display bars measuring, so the pick refusal has to be worked out again whenever
    // this bit flips.
    UpdateShadeState();
    OnPaint();
}

void CTxshellView::OnToggleToolPath(UINT id)
{
    if (m_pMainFrame->App().UiBusyFlags & kBusyOneBlock)
        return;
    // The message map sends just the two tool-path IDs here, so whatever is not the first one
    // means bit 0x40. The engine gets the whole flag word, not the single bit.
    m_lDispFlags ^= id == ID_VIEW_TOGGLE_TOOL_PATH_20 ? kDispToolPath20 : kDispToolPath40;
    guiSetShowToolPath(m_lViewNo, m_lDispFlags);
    m_pMainFrame->RefreshToolPathPane(); // its boxes are offered while the path is drawn
    OnPaint();
}

void CTxshellView::OnUpdateToggleShade(CCmdUI* cmdUI) { UpdateDisplayToggle(cmdUI, true, kDispShaded); }

void CTxshellView::OnUpdateToggleFine(CCmdUI* cmdUI)
{
    const CTxshellApp& app = m_pMainFrame->App();
    cmdUI->SetCheck((m_lDispFlags & kDispFine) ? 1 : 0);
    // A busy word above 0xFFFF disables the toggle: 0x10000 does, 0x0001 does not. Fine display is
    // also offered only on a shaded view, the same condition the UM_VIEW_TOGGLE_FINE message
    // checks.
    cmdUI->Enable(m_lViewNo >= 0 && app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & kViewFrozenDisplay) &&
                  TileStockEdition() && (m_lDispFlags & kDispShaded));
}

void CTxshellView::OnUpdateToggleRevolved(CCmdUI* cmdUI)
{
    const bool available = m_pMainFrame->m_bRevolvedAvailable != FALSE;
    // This update handler changes state: when the revolved display stops being available, the next
    // menu update switches it off. The toggle clears the bit, so the following updates do not
    // repeat it.
    if (!available && (m_lDispFlags & kDispRevolved))
        OnToggleRevolved(); // the engine leaves the revolved display too
    UpdateDisplayToggle(cmdUI, available, kDispRevolved);
}

void CTxshellView::UpdateDisplayToggle(CCmdUI* cmdUI, bool available, long bit)
{
    cmdUI->SetCheck(available && (m_lDispFlags & bit) ? 1 : 0);
    cmdUI->Enable(available && m_lViewNo >= 0 && !Frozen() && !(m_pMainFrame->App().UiViewFlags & kViewFrozenDisplay));
}

void CTxshellView::OnUpdateToggleToolPath(CCmdUI* cmdUI)
{
    const CTxshellApp& app = m_pMainFrame->App();
    const long bit = cmdUI->m_nID == ID_VIEW_TOGGLE_TOOL_PATH_20 ? kDispToolPath20 : kDispToolPath40;
    cmdUI->SetCheck((m_lDispFlags & bit) ? 1 : 0);
    // Unlike the other toggles, the tool path is not offered while the machine model is shown.
    cmdUI->Enable(m_lViewNo >= 0 && app.UiBusyFlags <= 0xFFFF && !(m_lDispFlags & kDispMachine) &&
                  !(app.UiViewFlags & kViewFrozenDisplay));
}

BOOL CTxshellView::Create(CMainFrame& frame, TxFramePeer& framePeer, std::string* error)
{
    // Set before the native window exists, because window messages reach WindowProc from then on
    // and it looks at the frame.
    m_pMainFrame = &frame;
    m_lPickMode = frame.m_lPickMode;
    // The order is fixed: the native handle, then the peer made for it, then the engine view on
    // the peer's surface. After a failure the destructor's Unbind removes whatever was made.
    if (!CreateHandle())
        return FALSE;
    m_pPeer = framePeer.CreateView(*this, L"", error);
    if (!m_pPeer)
        return FALSE;
    int width = 0, height = 0;
    m_pPeer->Size(&width, &height);
    m_lViewNo = guiInitTxView(GetSafeHwnd(), m_pPeer->Surface(), width, height, nullptr);
    if (m_lViewNo < 0) {
        if (error)
            *error = "the engine has no free view";
        // Any negative answer becomes -1, the value for an unbound view; the peer goes too, since
        // no engine view uses its surface.
        m_lViewNo = -1;
        m_pPeer.reset();
        return FALSE;
    }
    // the engine reuses a closed view's number, so the title can only follow it from here
    const std::wstring title = L"View: " + std::to_wstring(m_lViewNo + 1);
    SetWindowText(title.c_str());
    m_pPeer->SetTitle(title);
    guiSetActiveTxView(m_lViewNo);
    SetDisplayFlags(static_cast<long>(Options().defaultViewShowFlags)); // as the options set it
    UpdateShadeState();
    // SetPlane ignores a negative plane, so a negative default is raised to 0; otherwise the view
    // would get neither a plane nor its first paint from here.
    SetPlane(std::max(0L, guiGetDefaultPlaneTxView(m_lViewNo)));
    return TRUE;
}

void CTxshellView::SetPlane(long plane)
{
    if (plane < 0 || m_lViewNo < 0)
        return;
    // The plane is remembered only when the engine answers 0, so m_lPlane names the plane really
    // shown. The paint follows in both cases.
    if (guiSetPlaneTxView(m_lViewNo, plane) == 0)
        m_lPlane = plane;
    else if (m_pMainFrame && m_pMainFrame->m_wndMessage.IsCreated())
        m_pMainFrame->m_wndMessage.UpdateMessages();
    OnPaint();
}

void CTxshellView::Unbind()
{
    // The engine lets go of the view first, while the peer with the surface it draws on still
    // exists.
    if (m_lViewNo >= 0)
        guiTermTxView(m_lViewNo);
    // Cleared before the window is destroyed, so a late paint or size message finds no view and is
    // dropped by OnPaint and OnSize.
    m_lViewNo = -1;
    m_pPeer.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

long CTxshellView::BindingFlags() const
{
    const CTxshellApp& app = m_pMainFrame->App();
    // Works on a copy: the refusal added for a locked run is not stored in m_lPickMode and
    // vanishes as soon as the busy bit does.
    long flags = m_lPickMode;
    if (app.UiBusyFlags & kBusyGuiLocked)
        flags |= kBindPickRefused;
    // The locks count only during a simulation run or while the program locks views; at other
    // times they stay in m_lLockFlags without effect on the input.
    if ((app.UiBusyFlags & kBusySimulationRun) || (app.UiViewFlags & kViewLocksViews))
        flags |= static_cast<long>(m_lLockFlags);
    return flags;
}

LRESULT CTxshellView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (isInput(message) && CTxKeyMouseBind::m_pCurrent && m_pMainFrame) {
        const long handled = CTxKeyMouseBind::m_pCurrent->HandleMessage(GetSafeHwnd(), message, wParam, lParam,
                                                                  m_pMainFrame->GetSafeHwnd(), BindingFlags(), m_lViewNo);
        // An answer of -1 means no binding took the message, and it goes on to the handling below;
        // anything else ends it here.
        if (handled != -1)
            return 0;
    }
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case UM_VIEW_TOGGLE_FINE:
        // Fine display is switched only on a shaded view; otherwise the message is used up without
        // a change.
        if (m_lDispFlags & kDispShaded) {
            m_lDispFlags ^= kDispFine;
            guiSetShowFine(m_lViewNo, (m_lDispFlags & kDispFine) ? 1 : 0);
            OnPaint();
        }
        return 0;
    case UM_VIEW_TOGGLE_SHADE: OnToggleShade(); return 0;
    case WM_NCACTIVATE:
        // Activates the view only if it is not the active one already, so activation does not call
        // itself again in a circle.
        if (wParam && m_pMainFrame && m_pMainFrame->MDIGetActive() != this)
            m_pMainFrame->MDIActivate(this); // the view commands go to this view from now on
        return 0;
    case WM_CLOSE:
        // the frame lets the view go after this message, not inside it
        if (m_pMainFrame)
            m_pMainFrame->PostMessage(UM_CLOSE_VIEW, static_cast<WPARAM>(m_lViewNo), 0);
        return 0;
    // The size is packed into one value: lParam 0x02580320 gives the width 0x0320 = 800 and the
    // height 0x0258 = 600.
    case WM_SIZE: OnSize(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CTxshellView::OnPaint()
{
    // The toggles call this directly too, so while one of these busy bits is set they change the
    // engine's state and leave the drawing to the engine.
    if (m_lViewNo < 0 || !m_pMainFrame || (m_pMainFrame->App().UiBusyFlags & kBusyEngineDraws))
        return;
    guiDrawTxView(m_lViewNo);
}

void CTxshellView::OnSize(int width, int height)
{
    // Sizes that arrive before binding are dropped without loss, as Create asks the peer for the
    // size when it binds.
    if (m_lViewNo >= 0)
        guiSetSizeTxView(m_lViewNo, width, height);
}

// ---- pictures and printing -------------------------------------------------------------------

namespace {

// Keeps the view's picture in memory.
class MemorySink : public PlatImageSink {
public:
    // Keeps a reference to the caller's buffer, which has to outlive the sink.
    explicit MemorySink(std::vector<uint8_t>& rgba) : m_rgba(rgba) {}
    bool Write(int width, int height, const uint8_t* rgba) override
    {
        // Copies the pixels, four bytes each, so the result does not depend on how long the engine
        // keeps its buffer. The casts come before the product, which is therefore not worked out
        // in int.
        m_rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return true;
    }
    const std::string& Error() const override { return m_error; }

private:
    std::vector<uint8_t>& m_rgba;
    std::string m_error;
};

// The long side of a printed picture in pixels: the engine draws it off-screen, and a page's
// full resolution (some 5000 pixels at 600 dots an inch) would hold far more than the view.
constexpr int kMostPrintPixels = 2400;

} // namespace

bool CTxshellView::DrawPicture(int width, int height, long mode, std::vector<uint8_t>& rgba) const
{
    MemorySink sink(rgba);
    // The engine answers 0 for success. An empty size is turned away before it is asked, and the
    // buffer is replaced only when the engine writes to the sink.
    return width > 0 && height > 0 && guiPrintTxView(m_lViewNo, &sink, mode, width, height) == 0;
}

bool CTxshellView::PrintViewImage(CTxPrintDevice& device) const
{
    int w = 0, h = 0;
    // Without a peer both sizes stay 0 and the check below returns false.
    if (m_pPeer)
        m_pPeer->Size(&w, &h);
    const double pageWidth = device.GetDeviceCaps(HORZRES), pageHeight = device.GetDeviceCaps(VERTRES);
    if (w <= 0 || h <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return false;
    // as large as the page takes it, the proportions kept
    double width = pageWidth, height = pageWidth / w * h, top = 0;
    // Compares the proportions without dividing. A view of 600 x 1200 on a page of 4800 x 6800 is
    // narrower than the page, so the height is 6800 and the width 3400. A view of 800 x 600 fills
    // the width, 4800 x 3600, and starts at (6800 - 3600) / 2 = 1600.
    if (w * pageHeight < pageWidth * h) {
        height = pageHeight;
        width = pageHeight / h * w;
    } else if (height < pageHeight) {
        top = (pageHeight - height) / 2;
    }
    // Shrinks the drawn picture, not the printed area: 4800 x 3600 gives 2400 / 4800 = 0.5, so
    // 2400 x 1800 pixels are drawn and the device stretches them. A smaller print is not enlarged.
    const double scale = std::min(1.0, kMostPrintPixels / std::max(width, height));
    // At least one pixel each way, since a very thin view could round down to 0, which DrawPicture
    // refuses.
    const int pictureWidth = std::max(1, static_cast<int>(width * scale));
    const int pictureHeight = std::max(1, static_cast<int>(height * scale));
    std::vector<uint8_t> rgba;
    // The picture has to be drawn first, as it fills the buffer the device reads; if it fails, the
    // device is not called.
    return DrawPicture(pictureWidth, pictureHeight, kPrintAsPlot, rgba) &&
           device.DrawImage(0, static_cast<int>(top), static_cast<int>(width), static_cast<int>(height), pictureWidth,
                            pictureHeight, rgba.data());
}
