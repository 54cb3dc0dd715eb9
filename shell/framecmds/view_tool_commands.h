// The view tools: the measuring window in its own pick mode (opened and closed by one
// command, fed with every pick of the views), the ruler, the section display, the
// collation of measured points with the cut height grid, and the user views.
#pragma once
#include <memory>

#include "app/frame_command_group.h"

class CMeasureMain;
class CRuler;
class CSolidDisp;

class CViewToolCommands : public TxFrameCommandGroup<CViewToolCommands> {
public:
    explicit CViewToolCommands(TxFrameCore& core);
    ~CViewToolCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    void PickModeChanged(long mode, long leaving) override;
    void PickTaken(long mode) override;

    // The windows in their slots, null when none is open. A closed window is kept until the
    // next one replaces it, since it closes from inside its own handler.
    CMeasureMain* MeasureWindow() const;
    CRuler* RulerWindow() const;
    CSolidDisp* SolidDispWindow() const;
    // The measuring window closed with the frame's window.
    void LastWindowsClosing() override;

private:
    // The measuring window: opened in its pick mode, or closed when the mode is on.
    void OnMeasure();
    void OnUpdateMeasure(CCmdUI* cmdUI);
    // The measuring pick mode left: its window closes and its slot and bit are cleared.
    void CloseMeasureWindow();
    // The second pick operation of a view: the measuring window's other element.
    LRESULT OnPickOther(WPARAM, LPARAM);
    void OnMeasureCollate();
    void OnSectionInfo();
    void OnZHeight();
    // The user views of the active view; on OK the settings file keeps them.
    void OnUserViews();
    // The grid-stock tools: a grid edition, no job and no command-line batch.
    void OnUpdateGridTool(CCmdUI* cmdUI);
    // The ruler's window opened in its slot, or raised.
    void OnRuler();
    void OnUpdateRuler(CCmdUI* cmdUI);
    // The section display opened in its slot, or raised; pick non-zero presses its pick
    // button and enters the section pick mode.
    void OpenSolidDisp(int pick);
    // The section display ends: its slot and bit are cleared and its pick mode is left.
    void EndSolidDispPick();
    void OnSolidDisp();
    void OnSolidDispPick();
    void OnUpdateSolidDisp(CCmdUI* cmdUI);
    void OnUpdateSolidDispPick(CCmdUI* cmdUI);
    // No run or job holds the window.
    bool Free() const;
    // The active view's number, else the first view's; -1 without a view.
    long ViewNumber() const;

    std::unique_ptr<CMeasureMain> m_pMeasure;
    std::unique_ptr<CSolidDisp> m_pSolidDisp;
    std::unique_ptr<CRuler> m_pRuler;
};
