// Plain text dragged from any program onto an editor view goes into the program at the
// drop point as one undo step; a drop back into the text being dragged only moves the
// caret. Nothing is taken while a run or a job holds the program.
#pragma once
#include "view.h"

class CTarvex;
class TxNcUiState;

class CNcOleDropTarget : public COleDropTarget {
public:
    CNcOleDropTarget(CTarvex& view, const TxNcUiState* state) : m_view(view), m_pState(state) {}

    DROPEFFECT OnDragEnter(CView* window, const std::wstring* text, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CView* window, const std::wstring* text, DWORD keyState, CPoint point) override;
    void OnDragLeave(CView* window) override;
    BOOL OnDrop(CView* window, const std::wstring& text, DROPEFFECT effect, CPoint point) override;

    // The clipboard format of the current drag: 13 (text) or 0.
    int AcceptedFormat() const { return m_nFormat; }

private:
    bool Blocked() const;
    DROPEFFECT Offer(DWORD keyState, CPoint point);

    CTarvex& m_view;
    const TxNcUiState* m_pState;
    int m_nFormat = 0;
};
