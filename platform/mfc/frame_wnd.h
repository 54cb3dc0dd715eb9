// Windows as command targets. For now only what command routing needs: a frame knows its
// active child frame and its parent, and a command goes to the active child first, then
// to the frame itself, then (from the top frame) to the application.
#pragma once
#include "mfc/cmd_target.h"

class CWnd : public TxDynamic<CWnd, CCmdTarget, "CWnd"> {};

class CFrameWnd : public TxDynamic<CFrameWnd, CWnd, "CFrameWnd"> {
public:
    ~CFrameWnd() override;

    // Makes child the active child frame (null: none). The child must outlive its
    // activation or be deactivated first.
    void SetActiveChild(CFrameWnd* child);
    CFrameWnd* GetActiveChild() const { return m_pActiveChild; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, bool probeOnly = false) override;

private:
    CFrameWnd* m_pActiveChild = nullptr;
    CFrameWnd* m_pParentFrame = nullptr;
};
