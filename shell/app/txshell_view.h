// CTxshellView: the window of a child frame into which the engine draws the 3D scene. It
// draws nothing itself: it is bound to one engine view on its native window's surface,
// hands paint and size to the engine, and offers every key and mouse message to the key
// and mouse bindings first.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "window_peer.h"

class CMainFrame;
class CTxPrintDevice;

// The view's own commands: planes, and scrolling, zooming and turning by steps.
constexpr UINT ID_VIEW_PLANE_0 = 32949;
constexpr UINT ID_VIEW_PLANE_3 = 32952;
// The planes of the machine model's directions, offered while the view shows the model.
constexpr UINT ID_VIEW_PLANE_5 = 32941;
constexpr UINT ID_VIEW_PLANE_6 = 32954;
constexpr UINT ID_VIEW_PLANE_7 = 32953;
constexpr UINT ID_VIEW_PLANE_8 = 32955;
constexpr UINT ID_VIEW_SCROLL_LEFT = 32960;
constexpr UINT ID_VIEW_SCROLL_RIGHT = 32961;
constexpr UINT ID_VIEW_SCROLL_UP = 32962;
constexpr UINT ID_VIEW_SCROLL_DOWN = 32963;
constexpr UINT ID_VIEW_ZOOM_OUT = 32958;
constexpr UINT ID_VIEW_ZOOM_IN = 32959;
constexpr UINT ID_VIEW_ZOOM_FIT = 32880;
// The first of the view's two angles tilts it (as Ctrl+Up and Ctrl+Down do), the second
// turns it about the upright (as Ctrl+Left and Ctrl+Right do).
constexpr UINT ID_VIEW_TURN_DOWN = 33183;
constexpr UINT ID_VIEW_TURN_UP = 32957;
constexpr UINT ID_VIEW_TURN_RIGHT = 33185;
constexpr UINT ID_VIEW_TURN_LEFT = 32956;
// Display toggles of one view.
constexpr UINT ID_VIEW_TOGGLE_SHADE = 32876;
constexpr UINT ID_VIEW_TOGGLE_MACHINE = 32908;
constexpr UINT ID_VIEW_TOGGLE_FINE = 32968;
constexpr UINT ID_VIEW_TOGGLE_REVOLVED = 32967;
constexpr UINT ID_VIEW_TOGGLE_TOOL_PATH_20 = 32925;
constexpr UINT ID_VIEW_TOGGLE_TOOL_PATH_40 = 32995;

// Display-flag bits of a view.
constexpr long kDispShaded = 0x01;
constexpr long kDispRevolved = 0x02;
constexpr long kDispMachine = 0x04;
constexpr long kDispFine = 0x08;
constexpr long kDispToolPath20 = 0x20;
constexpr long kDispToolPath40 = 0x40;
// A view's operation locks (rotate, scroll, zoom, switch), set and cleared together.
constexpr unsigned long kViewOperationLocks = 0xF0000000;

class CTxshellView : public TxDynamic<CTxshellView, CWnd, "CTxshellView"> {
public:
    ~CTxshellView() override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    void OnViewCommand(UINT id);
    void OnUpdateViewCommand(CCmdUI* cmdUI);
    void OnToggleShade();
    void OnToggleFine();
    void OnToggleRevolved();
    void OnToggleToolPath(UINT id);
    void OnToggleMachine();
    void OnUpdateToggleMachine(CCmdUI* cmdUI);
    void OnUpdateMachinePlane(CCmdUI* cmdUI);
    void OnUpdateToggleShade(CCmdUI* cmdUI);
    void OnUpdateToggleFine(CCmdUI* cmdUI);
    void OnUpdateToggleRevolved(CCmdUI* cmdUI);
    void OnUpdateToggleToolPath(CCmdUI* cmdUI);

    // Makes the native window in the frame's peer and binds it to an engine view, titled
    // by that view's number; FALSE (with the reason) when there is no window, surface or
    // free view.
    BOOL Create(CMainFrame& frame, TxFramePeer& framePeer, std::string* error);
    void Unbind();
    // Turns the view to a standard plane (0-13) or user view (14-113), fitted to the works;
    // a refused plane keeps the last one and shows the engine's message in the pane.
    void SetPlane(long plane);
    // Takes the shading, revolved, fine and tool-path bits of a display word and hands them
    // to the engine (once, after binding).
    void SetDisplayFlags(long word);
    // Shading (or not) as the engine has it now: the shaded bit and the picking-refused bit
    // of the measuring and solid-display pick tools follow it; returns the engine's answer.
    long UpdateShadeState();
    // Shading of this view on or off, in the engine too.
    void SetShade(bool on);
    // The machine model shown in this view or not, fitted again. In the editions without
    // tile stock a view leaving the model also leaves the model's planes (for plane 3).
    void SetMachineShow(bool show);
    // The message flags handed to the bindings, as the run state makes them.
    long BindingFlags() const;

    TxViewPeer* Peer() const { return m_pPeer.get(); }
    // The view drawn again at width x height (guiPrintTxView's mode) as RGBA rows from the
    // top; false (with the engine's message) when it cannot be drawn.
    bool DrawPicture(int width, int height, long mode, std::vector<uint8_t>& rgba) const;
    // The tool path's plot printed on the device's open page: the view's picture as large as
    // the page takes it with its proportions kept, from the left edge, centred down when it
    // is wider than the page; false when it cannot be drawn or the device refuses it.
    bool PrintViewImage(CTxPrintDevice& device) const;

    CMainFrame* m_pMainFrame = nullptr;
    long m_lViewNo = -1;
    long m_lDispFlags = 0;
    long m_lPickMode = 0;
    long m_lPlane = 0;
    unsigned long m_lLockFlags = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    bool Frozen() const;
    bool TileStockEdition() const;
    // A display toggle: checked by its bit, offered unless the view is frozen; without what
    // it shows (available false) unchecked and disabled.
    void UpdateDisplayToggle(CCmdUI* cmdUI, bool available, long bit);
    void OnSize(int width, int height);

    std::unique_ptr<TxViewPeer> m_pPeer;
};
